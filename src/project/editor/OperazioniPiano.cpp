// The drawing operations of the plan editor: arrows, markers, removal of working entities, text
// heights.
#include "core/Database.h"
#include "drawing/DrawingCursor.h"
#include "drawing/ImpostazioniDisegno.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/PosizioniRuotate.h"

#include <cmath>

using namespace DrawingCursor;

namespace {

constexpr double Pi = 3.14159265358979;
// Half the opening of an arrow head: 35 degrees.
constexpr double MezzaApertura = 109.95574287564266 / 180;

// The direction of the line from (x1, y1) to (x2, y2), radians in [0, 2π); a line of no length
// points right.
double direzione(double x1, double y1, double x2, double y2) {
    if (x2 == x1) {
        if (y2 > y1) {
            return Pi / 2;
        }
        return y2 < y1 ? 9.42477796076937 / 2 : 0;
    }
    const double g = std::abs(y2 - y1) / std::abs(x2 - x1);
    if (x2 > x1) {
        if (y2 > y1) {
            return std::atan(g);
        }
        return y2 < y1 ? 6.28318530717958 - std::atan(g) : 0;
    }
    if (y2 > y1) {
        return Pi - std::atan(g);
    }
    return y2 < y1 ? std::atan(g) + Pi : Pi;
}

} // namespace

void PlanEditor::DisegnaFreccia(double x1, double y1, double x2, double y2) {
    const PlanContext& ctx = contesto();
    const double theta = direzione(x1, y1, x2, y2);
    const double L = ctx.UnitaDisegno;
    const double c = std::cos(theta), s = std::sin(theta), t = std::tan(MezzaApertura);
    const double b1x = x2 - L * c + L * t * s, b1y = y2 - L * s - L * t * c;
    const double b2x = x2 - L * c - L * t * s, b2y = y2 - L * s + L * t * c;
    // The shaft, then tip, first barb, tip, second barb: the line to the first barb goes there and back.
    piano_.AggiungiLinee(QStringLiteral("VESTIZIONE"), QString(),
                         {{x1, y1, x2, y2}, {x2, y2, b1x, b1y}, {b1x, b1y, x2, y2}, {x2, y2, b2x, b2y}});
}

void PlanEditor::DisegnaMarcatore(const QString& id, double x, double y) {
    const PlanContext& ctx = contesto();
    const double h = 0.5 * ctx.UnitaDisegno;
    openDatabase(dbc_, ctx.NomeDBGraficoAPP);
    // Markers may share an id (each further point of a pipe): the image of those already drawn goes
    // first, and all of them are shown again as one, so that one draw takes them all away.
    dbc_.Seek(QStringLiteral("E") + id);
    if (dbc_.Found()) {
        dbc_.DrawEntity(id, 1);
    }
    dbc_.AddLine(id, x - h, y + h, x + h, y - h);
    dbc_.AddLine(id, x + h, y + h, x - h, y - h);
    dbc_.DrawEntity(id, 1);
    closeDatabase(dbc_);
}

void PlanEditor::CancellaEntitaAppoggio(const QString& id) {
    openDatabase(dbc_, contesto().NomeDBGraficoAPP);
    dbc_.Seek(QStringLiteral("E") + id);
    if (dbc_.Found()) {
        // The same draw again takes the entity's image off the view before its records go.
        dbc_.DrawEntity(id, 1);
        while (!dbc_.Eof() && dbc_.GetField(QStringLiteral("ID")).trimmed() == id) {
            dbc_.DeleteRecord();
            dbc_.Skip(1);
        }
        dbc_.Pack();
    }
    closeDatabase(dbc_);
}

namespace {

// On the open main database: the network numbers, every entity on the two number layers, take the
// height. True when one was written.
bool altezzaNumeriRete(DrawingStore& dbc, double altezza) {
    QString andata, ritorno;
    dbc.Seek(QStringLiteral("L"));
    for (; inSection(dbc, QStringLiteral("L")); dbc.Skip(1)) {
        const QString nome = dbc.GetField(QStringLiteral("DESCR")).trimmed();
        if (nome == QLatin1String("NUMERIANDATA")) {
            andata = dbc.GetField(QStringLiteral("ID")).trimmed();
        } else if (nome == QLatin1String("NUMERIRITORNO")) {
            ritorno = dbc.GetField(QStringLiteral("ID")).trimmed();
        }
    }
    bool scritto = false;
    if (!andata.isEmpty() || !ritorno.isEmpty()) {
        dbc.Seek(QStringLiteral("E"));
        for (; inSection(dbc, QStringLiteral("E")); dbc.Skip(1)) {
            const QString layer = dbc.GetField(QStringLiteral("LAYER")).trimmed();
            if ((!andata.isEmpty() && layer == andata) || (!ritorno.isEmpty() && layer == ritorno)) {
                setNumber(dbc, "RAD", altezza);
                scritto = true;
            }
        }
    }
    return scritto;
}

// On the open unit-heater database: every text, door-unit labels among them, takes the height. True
// when one was written.
bool altezzaTestiTermo(DrawingStore& dbc, double altezza) {
    bool scritto = false;
    dbc.Seek(QStringLiteral("E"));
    for (; inSection(dbc, QStringLiteral("E")); dbc.Skip(1)) {
        if (dbc.GetField(QStringLiteral("DESCR")).trimmed().startsWith(QLatin1String("TEXT"))) {
            setNumber(dbc, "RAD", altezza);
            scritto = true;
        }
    }
    return scritto;
}

// On the open unit-heater database: each unit heater's label and attachments placed for the text
// height `dimTesto` (metres), the label keeping its side of the unit.
void ricollocaEtichette(DrawingControl& dbc, Database& db, double u, double dimTesto) {
    Query righe = db.query(
        QStringLiteral("SELECT id_graficoVentilaro, id_graficoAttacco1, id_graficoAttacco2, id_graficoTesto, "
                       "BlockName FROM DatiGraficiVentilari ORDER BY rowid"));
    while (righe.next()) {
        PosizioniRuotate::RigaSimbolo riga;
        riga.IdSimbolo = righe.text(QStringLiteral("id_graficoVentilaro")).trimmed();
        riga.IdAttacco1 = righe.text(QStringLiteral("id_graficoAttacco1")).trimmed();
        riga.IdAttacco2 = righe.text(QStringLiteral("id_graficoAttacco2")).trimmed();
        riga.IdTesto = righe.text(QStringLiteral("id_graficoTesto")).trimmed();
        riga.BlockName = righe.text(QStringLiteral("BlockName")).trimmed();
        if (riga.IdSimbolo.isEmpty()) {
            continue;
        }
        dbc.Seek(QStringLiteral("E") + riga.IdSimbolo);
        if (!dbc.Found()) {
            continue;
        }
        const double x = field(dbc, "VX1"), y = field(dbc, "VY1");
        double rotazione = field(dbc, "RAD");
        if (rotazione == 360) {
            rotazione = 0;
        }
        double xTesto = 0, yTesto = 0, rotazioneTesto = 0;
        if (!riga.IdTesto.isEmpty()) {
            dbc.Seek(QStringLiteral("E") + riga.IdTesto);
            if (dbc.Found()) {
                xTesto = field(dbc, "VX1");
                yTesto = field(dbc, "VY1");
                rotazioneTesto = field(dbc, "VX2");
            }
        }
        PosizioniRuotate::Posizioni p;
        if (PosizioniRuotate::CalcolaPosizioniRuotate(x, y, p, rotazione, xTesto, yTesto, x, y, true,
                                                      rotazioneTesto, u, riga.BlockName, dimTesto)) {
            PosizioniRuotate::Precedenti prec;
            PosizioniRuotate::LeggiPosizioniAttacchi(dbc, riga, p, rotazioneTesto, prec);
        }
    }
}

} // namespace

void PlanEditor::AggiornaDimensioneTesti() {
    const PlanContext& ctx = contesto();
    const ImpostazioniDisegno& d = piano_.Disegno();
    const double u = d.UnitaDisegno;

    openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
    bool scritto = altezzaNumeriRete(dbc_, d.DimTestoRete * u);
    closeDatabase(dbc_);

    openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
    scritto = altezzaTestiTermo(dbc_, d.DimTestoTermo * u) || scritto;
    // With the database open once: a close per row would write the whole file each time.
    if (const auto db = piano_.database()) {
        ricollocaEtichette(dbc_, *db, u, d.DimTestoTermo);
    }
    closeDatabase(dbc_);

    if (scritto) {
        piano_.RidisegnaTutto();
    }
}
