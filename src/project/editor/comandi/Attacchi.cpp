// Units on the plan: placing a unit's label and attachments again and its pipe ends after a move or a
// turn.
#include "project/editor/comandi/Attacchi.h"

#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PipeServices.h"

#include <cmath>
#include <limits>

using PosizioniRuotate::RigaSimbolo;

void ricollocaAttorno(PianoLavoro& piano, const RigaSimbolo& riga, double x, double y, double rotazione,
                      double xRif, double yRif, bool mantieniLato,
                      std::vector<SpostamentoAttacco>& spostamenti) {
    const PlanContext& ctx = piano.contestoAttuale();
    DrawingControl& dbc = piano.DBC();
    const PosizioniRuotate::Etichetta testo = PosizioniRuotate::LeggiEtichetta(dbc, riga.IdTesto);
    double rotazioneTesto = testo.rotazione;
    PosizioniRuotate::Posizioni p;
    if (!PosizioniRuotate::CalcolaPosizioniRuotate(x, y, p, rotazione, testo.x, testo.y, xRif, yRif,
                                                   mantieniLato, rotazioneTesto, ctx.UnitaDisegno,
                                                   riga.BlockName, ctx.DimTestoTermo)) {
        return;
    }
    // An attachment whose record is missing keeps the marker: it gives no pipe end to move.
    constexpr double assente = std::numeric_limits<double>::quiet_NaN();
    PosizioniRuotate::Precedenti prec{assente, assente, assente, assente};
    PosizioniRuotate::LeggiPosizioniAttacchi(dbc, riga, p, rotazioneTesto, prec);
    if (!std::isnan(prec.XPrecAttacco1)) {
        spostamenti.push_back(
            {riga.IdAttacco1, prec.XPrecAttacco1, prec.YPrecAttacco1, p.XAttacco1, p.YAttacco1});
    }
    if (!std::isnan(prec.XPrecAttacco2)) {
        spostamenti.push_back(
            {riga.IdAttacco2, prec.XPrecAttacco2, prec.YPrecAttacco2, p.XAttacco2, p.YAttacco2});
    }
}

void spostaTubiAttacchi(PipeServices& tubi, const std::vector<SpostamentoAttacco>& spostamenti) {
    // Run with the unit-heater database closed: the pipe network opens the databases it works on.
    const QString termo = PianoLavoro::NomeDisegno(PianoLavoro::DisegnoPiano::Termo);
    for (const SpostamentoAttacco& s : spostamenti) {
        const QString id = s.id.trimmed();
        if (!id.isEmpty() && tubi.NodoGiaCollegato(id, termo)) {
            tubi.AggiornaTubiCollegati(id, termo, s.xPrec, s.yPrec, s.xNuovo, s.yNuovo);
        }
    }
}
