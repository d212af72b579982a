#include "project/DatabaseGrafici.h"

#include "platform/cad/DrawingStore.h"

#include <vector>

namespace DatabaseGrafici {
namespace {

struct Linea {
    double x1, y1, x2, y2;
};

// A square of half side a: bottom, right, top, left, in this order.
std::vector<Linea> quadrato(double a, double b) {
    return {{-a, -b, a, -b}, {a, -b, a, b}, {a, b, -a, b}, {-a, b, -a, -b}};
}
std::vector<Linea> quadrato(double a) {
    return quadrato(a, a);
}

// A symbol of the unit-heater database and of the working database's ghost copies: its outline on
// layer "0" (lines, or a circle round the insertion point) and its air-flow strokes.
struct Simbolo {
    const char* nome;
    std::vector<Linea> contorno;
    double raggioCerchio; // 0: no circle
    std::vector<Linea> tratti;
};

const std::vector<Simbolo>& simboli() {
    static const std::vector<Simbolo> elenco = [] {
        const double terzo = 1.0 / 3.0;
        return std::vector<Simbolo>{
            {"TERMOSTRISCIA", quadrato(0.5), 0, {}},
            {"VENTILAROSC",
             {},
             0.5,
             {{0.5, 0.5, 1, 1}, {0.5, -0.5, 1, -1}, {-0.5, -0.5, -1, -1}, {-0.5, 0.5, -1, 1}}},
            {"VENTILAROSA",
             quadrato(0.5),
             0,
             {{0.6, 0.6, 1.1, 1.1},
              {0.6, -0.6, 1.1, -1.1},
              {-0.6, -0.6, -1.1, -1.1},
              {-0.6, 0.6, -1.1, 1.1}}},
            {"VENTILAROP",
             quadrato(0.3, 0.5),
             0,
             {{0.5, terzo, 0.8, terzo}, {0.5, 0, 0.8, 0}, {0.5, -terzo, 0.8, -terzo}}},
            {"VENTILAROSBP",
             quadrato(0.5),
             0,
             {{0.6, -0.3, 1.1, -0.3},
              {-0.6, -0.3, -1.1, -0.3},
              {0.6, 0, 1.1, 0},
              {-0.6, 0, -1.1, 0},
              {0.6, 0.3, 1.1, 0.3},
              {-0.6, 0.3, -1.1, 0.3}}},
        };
    }();
    return elenco;
}

const QString Layer0 = QStringLiteral("0");
const QString LayerLineeVentilari = QStringLiteral("LineeVentilari");

void linee(DrawingStore& dbc, const std::vector<Linea>& elenco) {
    for (const Linea& l : elenco) {
        dbc.AddLine(QString(), l.x1, l.y1, l.x2, l.y2);
    }
}

// Defines one symbol block: its outline with layer "0" current, then its strokes on LineeVentilari.
// Gives the block's id.
QString definisciSimbolo(DrawingStore& dbc, const Simbolo& s) {
    dbc.SetCurrentLayer(Layer0);
    dbc.BeginBlock(QLatin1String(s.nome));
    linee(dbc, s.contorno);
    if (s.raggioCerchio > 0) {
        dbc.AddCircle(QString(), 0, 0, s.raggioCerchio);
    }
    if (!s.tratti.empty()) {
        dbc.SetCurrentLayer(LayerLineeVentilari);
        linee(dbc, s.tratti);
    }
    dbc.EndBlock();
    return dbc.CurrentId().trimmed();
}

void definisciStile(DrawingStore& dbc, const QString& nome) {
    // The arguments every text style of the program is defined with.
    dbc.DefineTextStyle(nome, QStringLiteral("Arial"), 400, 0, 1.0);
}

void crea(DrawingStore& dbc, const QString& path) {
    dbc.SelectWorkArea(1);
    dbc.CreateDrawingDb(path, 50);
}

void apri(DrawingStore& dbc, const QString& path) {
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(path);
}

void chiudi(DrawingStore& dbc) {
    dbc.OpenDrawingDb(QString());
}

} // namespace

BlocchiMain CreaDatabaseMain(DrawingStore& dbc, const QString& path) {
    struct DefinizioneLayer {
        int colore;
        int linea;
    };
    // Colour and line code of each layer of LayerMain, in the same order.
    static constexpr DefinizioneLayer definizioni[] = {{1, 0}, {7, 3}, {6, 0}, {10, 0}, {3, 0},
                                                       {7, 0}, {5, 2}, {6, 2}, {4, 2},  {8, 2},
                                                       {6, 1}, {4, 1}, {7, 1}};
    static_assert(std::size(definizioni) == std::size(LayerMain));

    crea(dbc, path);
    for (std::size_t i = 0; i < std::size(LayerMain); ++i) {
        dbc.DefineLayer(QLatin1String(LayerMain[i]), definizioni[i].colore, definizioni[i].linea);
    }
    chiudi(dbc);

    BlocchiMain blocchi;
    apri(dbc, path);
    dbc.SetCurrentLayer(QStringLiteral("PILASTRO"));
    dbc.BeginBlock(QStringLiteral("PILASTRO"));
    linee(dbc, quadrato(0.25));
    dbc.EndBlock();
    blocchi.pilastro = dbc.CurrentId().trimmed();
    chiudi(dbc);

    apri(dbc, path);
    dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
    dbc.BeginBlock(QStringLiteral("CENTRALE"));
    linee(dbc, quadrato(1));
    dbc.AddCircle(QString(), 0, 1.1, 0.1);
    dbc.AddPoint(QString(), 0, 1.1); // where the pipes of the boiler room connect
    dbc.EndBlock();
    blocchi.centrale = dbc.CurrentId().trimmed();

    definisciStile(dbc, QStringLiteral("STILE1"));
    definisciStile(dbc, QStringLiteral("NUMERIANDATA"));
    definisciStile(dbc, QStringLiteral("NUMERIRITORNO"));
    chiudi(dbc);
    return blocchi;
}

void CreaDatabaseAppoggio(DrawingStore& dbc, const QString& path) {
    crea(dbc, path);
    dbc.DefineLayer(QStringLiteral("LINEA"), 1, 0);
    dbc.DefineLayer(QStringLiteral("CROCE"), 3, 0);
    dbc.DefineLayer(LayerLineeVentilari, 7, 1);

    dbc.SetCurrentLayer(Layer0);
    dbc.BeginBlock(QStringLiteral("CENTRALE"));
    linee(dbc, quadrato(1));
    dbc.EndBlock();
    for (const Simbolo& s : simboli()) {
        definisciSimbolo(dbc, s);
    }
    chiudi(dbc);
}

void CreaDatabaseGrid(DrawingStore& dbc, const QString& path) {
    crea(dbc, path);
    dbc.DefineLayer(Layer0, 3, 0);
    chiudi(dbc);
}

BlocchiTermo CreaDatabaseTermo(DrawingStore& dbc, const QString& path) {
    crea(dbc, path);
    dbc.DefineLayer(Layer0, 7, 0);
    dbc.DefineLayer(QStringLiteral("NUMERITERMOSTRISCE"), 7, 1);
    dbc.DefineLayer(LayerLineeVentilari, 7, 1);

    BlocchiTermo ids;
    QString* const destinazioni[] = {&ids.termostriscia, &ids.ventorSoffitto, &ids.ventorSoffittoTarvo,
                                     &ids.ventorParete, &ids.ventorUSP};
    static_assert(std::size(destinazioni) == 5);
    for (std::size_t i = 0; i < simboli().size(); ++i) {
        *destinazioni[i] = definisciSimbolo(dbc, simboli()[i]);
    }

    // ATTACCO is begun with no layer chosen, so its members land on the layer still current
    // (LineeVentilari); their colour "0" is what the attachment searches and the export expect.
    dbc.BeginBlock(QStringLiteral("ATTACCO"));
    dbc.AddCircle(QString(), 0, 0, 0.1);
    dbc.SetField(QStringLiteral("ECOLOR"), QStringLiteral("0"));
    dbc.AddPoint(QString(), 0, 0); // the connection point is the insertion point
    dbc.SetField(QStringLiteral("ECOLOR"), QStringLiteral("0"));
    dbc.EndBlock();
    ids.attacco = dbc.CurrentId().trimmed();

    definisciStile(dbc, QStringLiteral("NUMERITERMO"));
    ids.stileTesto = dbc.CurrentId().trimmed();
    chiudi(dbc);
    return ids;
}

} // namespace DatabaseGrafici
