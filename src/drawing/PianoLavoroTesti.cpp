// The plan's text heights applied to the texts already drawn, as one plan operation: each drawing is
// opened once, however many texts and labels change in it.
#include "core/Database.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PianoLavoro.h"
#include "drawing/PosizioniRuotate.h"
#include "platform/cad/DrawingControl.h"

using namespace DrawingCursor;

namespace {

// On the open main drawing: the network numbers, every entity on the two number layers, take the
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

// On the open unit-heater drawing: every text, door-unit labels among them, takes the height. True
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

// On the open unit-heater drawing: each unit heater's label and attachments placed for the text
// height `dimTesto` (metres), the label keeping its side of the unit.
void ricollocaEtichette(DrawingStore& dbc, Database& db, double u, double dimTesto) {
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
        if (!seekEntity(dbc, riga.IdSimbolo)) {
            continue;
        }
        const double x = field(dbc, "VX1"), y = field(dbc, "VY1");
        double rotazione = field(dbc, "RAD");
        if (rotazione == 360) {
            rotazione = 0;
        }
        const PosizioniRuotate::Etichetta testo = PosizioniRuotate::LeggiEtichetta(dbc, riga.IdTesto);
        double rotazioneTesto = testo.rotazione;
        PosizioniRuotate::Posizioni p;
        if (PosizioniRuotate::CalcolaPosizioniRuotate(x, y, p, rotazione, testo.x, testo.y, x, y, true,
                                                      rotazioneTesto, u, riga.BlockName, dimTesto)) {
            PosizioniRuotate::Precedenti prec;
            PosizioniRuotate::LeggiPosizioniAttacchi(dbc, riga, p, rotazioneTesto, prec);
        }
    }
}

} // namespace

void PianoLavoro::AggiornaDimensioneTesti() {
    const ImpostazioniDisegno& d = disegno_;
    const double u = d.UnitaDisegno;

    // The unit-heater drawing first: the redraw that follows paints the main drawing first, and finds
    // it still open.
    DrawingControl& termo = apri(DisegnoPiano::Termo);
    bool scritto = altezzaTestiTermo(termo, d.DimTestoTermo * u);
    if (db_) {
        ricollocaEtichette(termo, *db_, u, d.DimTestoTermo);
    }
    lascia();

    scritto = altezzaNumeriRete(apri(DisegnoPiano::Main), d.DimTestoRete * u) || scritto;
    lascia();

    if (scritto) {
        RidisegnaTutto();
    }
}
