/*
 * Holds the block shapes as plain tables of lines, circles and points, and turns such a table into
 * records of the open drawing database. Each shape is built on the first call of its accessor and
 * kept for the life of the program, so callers get a reference to one shared constant table. Both
 * block definers run the same path: begin the block, add outline, strokes and connection members
 * in that order, end the block, read its id. They differ only in which layer the members land on.
 */
#include "drawing/GeometriaBlocchi.h"

#include "platform/cad/DrawingStore.h"

namespace GeometriaBlocchi {
namespace {

Membro linea(double x1, double y1, double x2, double y2) {
    return {TipoMembro::Linea, x1, y1, x2, y2, false};
}

// A rectangle of half sides a and b round the origin: bottom, right, top, left, in this order.
std::vector<Membro> rettangolo(double a, double b) {
    // Each side starts where the one before it ended. The arguments are half sides: (0.3, 0.5)
    // gives a rectangle 0.6 wide and 1 high.
    return {linea(-a, -b, a, -b), linea(a, -b, a, b), linea(a, b, -a, b), linea(-a, b, -a, -b)};
}

const QString Layer0 = QStringLiteral("0");
const QString LayerLineeVentilari = QStringLiteral("LineeVentilari");

} // namespace

const Blocco& Termostriscia() {
    static const Blocco b{"TERMOSTRISCIA", rettangolo(0.5, 0.5), {}, {}};
    return b;
}

const Blocco& VentorSoffitto() {
    // The strokes start at the corners of the square round the circle, about 0.707 from the
    // centre, so they stay clear of the radius of 0.5.
    static const Blocco b{
        "VENTILAROSC",
        {{TipoMembro::Cerchio, 0, 0, 0.5, 0, false}},
        {linea(0.5, 0.5, 1, 1), linea(0.5, -0.5, 1, -1), linea(-0.5, -0.5, -1, -1), linea(-0.5, 0.5, -1, 1)},
        {}};
    return b;
}

const Blocco& VentorSoffittoTarvo() {
    static const Blocco b{"VENTILAROSA",
                          rettangolo(0.5, 0.5),
                          {linea(0.6, 0.6, 1.1, 1.1), linea(0.6, -0.6, 1.1, -1.1),
                           linea(-0.6, -0.6, -1.1, -1.1), linea(-0.6, 0.6, -1.1, 1.1)},
                          {}};
    return b;
}

const Blocco& VentorParete() {
    // Three strokes spread evenly over the unit's front of 1 m: one third in double precision.
    static const double terzo = 1.0 / 3.0;
    // The strokes run from x = 0.5 to 0.8, starting 0.2 beyond the outline's right side at x =
    // 0.3: the unit blows towards positive x, and an insert's rotation has to count from there.
    static const Blocco b{
        "VENTILAROP",
        rettangolo(0.3, 0.5),
        {linea(0.5, terzo, 0.8, terzo), linea(0.5, 0, 0.8, 0), linea(0.5, -terzo, 0.8, -terzo)},
        {}};
    return b;
}

const Blocco& VentorUSP() {
    // Three air-flow strokes on each side of the door.
    static const Blocco b{"VENTILAROSBP",
                          rettangolo(0.5, 0.5),
                          {linea(0.6, -0.3, 1.1, -0.3), linea(-0.6, -0.3, -1.1, -0.3), linea(0.6, 0, 1.1, 0),
                           linea(-0.6, 0, -1.1, 0), linea(0.6, 0.3, 1.1, 0.3), linea(-0.6, 0.3, -1.1, 0.3)},
                          {}};
    return b;
}

const Blocco& Attacco() {
    // The connection point is the insertion point.
    static const Blocco b{"ATTACCO",
                          {},
                          {},
                          {{TipoMembro::Cerchio, 0, 0, 0.1, 0, true}, {TipoMembro::Punto, 0, 0, 0, 0, true}}};
    return b;
}

const Blocco& Pilastro() {
    static const Blocco b{"PILASTRO", rettangolo(0.25, 0.25), {}, {}};
    return b;
}

const Blocco& Centrale() {
    // The circle of radius 0.1 round y = 1.1 just touches the top side at y = 1; the point marks
    // its centre.
    static const Blocco b{
        "CENTRALE",
        rettangolo(1, 1),
        {},
        {{TipoMembro::Cerchio, 0, 1.1, 0.1, 0, false}, {TipoMembro::Punto, 0, 1.1, 0, 0, false}}};
    return b;
}

const std::vector<const Blocco*>& Simboli() {
    static const std::vector<const Blocco*> elenco{&Termostriscia(), &VentorSoffitto(),
                                                   &VentorSoffittoTarvo(), &VentorParete(), &VentorUSP()};
    return elenco;
}

void AggiungiMembri(DrawingStore& dbc, const std::vector<Membro>& membri) {
    for (const Membro& m : membri) {
        switch (m.tipo) {
        case TipoMembro::Linea:
            dbc.AddLine(QString(), m.x1, m.y1, m.x2, m.y2);
            break;
        case TipoMembro::Cerchio:
            dbc.AddCircle(QString(), m.x1, m.y1, m.x2);
            break;
        case TipoMembro::Punto:
            dbc.AddPoint(QString(), m.x1, m.y1);
            break;
        }
        // This must directly follow the add, since the field is written to the member just
        // created.
        if (m.coloreZero) {
            dbc.SetField(QStringLiteral("ECOLOR"), QStringLiteral("0"));
        }
    }
}

QString DefinisciSimbolo(DrawingStore& dbc, const Blocco& blocco) {
    // A symbol with strokes leaves "LineeVentilari" current, so without this the next symbol's
    // outline would land on that layer.
    dbc.SetCurrentLayer(Layer0);
    dbc.BeginBlock(QLatin1String(blocco.nome));
    AggiungiMembri(dbc, blocco.contorno);
    if (!blocco.tratti.empty()) {
        dbc.SetCurrentLayer(LayerLineeVentilari);
        AggiungiMembri(dbc, blocco.tratti);
    }
    // No layer change here: connection members would follow the strokes' layer, but the five
    // symbols have none.
    AggiungiMembri(dbc, blocco.connessione);
    dbc.EndBlock();
    return dbc.CurrentId().trimmed();
}

QString DefinisciBlocco(DrawingStore& dbc, const Blocco& blocco) {
    dbc.BeginBlock(QLatin1String(blocco.nome));
    AggiungiMembri(dbc, blocco.contorno);
    AggiungiMembri(dbc, blocco.tratti);
    AggiungiMembri(dbc, blocco.connessione);
    dbc.EndBlock();
    return dbc.CurrentId().trimmed();
}

void DefinisciStileTesto(DrawingStore& dbc, const QString& nome) {
    dbc.DefineTextStyle(nome, QStringLiteral("Arial"), 400, 0, 1.0);
}

} // namespace GeometriaBlocchi
