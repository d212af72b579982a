// The text heights of the plan: applied to the texts already drawn.
#include "project/editor/DimensioneTesti.h"

#include "core/Database.h"
#include "drawing/DrawingCursor.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PosizioniRuotate.h"

#include <cmath>

using namespace DrawingCursor;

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

void AggiornaDimensioneTesti(PianoLavoro& piano) {
    DrawingControl& dbc = piano.DBC();
    const PlanContext& ctx = piano.contesto();
    const ImpostazioniDisegno& d = piano.Disegno();
    const double u = d.UnitaDisegno;

    openDatabase(dbc, ctx.NomeDBGraficoMAIN);
    bool scritto = altezzaNumeriRete(dbc, d.DimTestoRete * u);
    closeDatabase(dbc);

    openDatabase(dbc, ctx.NomeDBGraficoTERMO);
    scritto = altezzaTestiTermo(dbc, d.DimTestoTermo * u) || scritto;
    // With the database open once: a close per row would write the whole file each time.
    if (const auto db = piano.database()) {
        ricollocaEtichette(dbc, *db, u, d.DimTestoTermo);
    }
    closeDatabase(dbc);

    if (scritto) {
        piano.RidisegnaTutto();
    }
}
