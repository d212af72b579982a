#include "network/AnalizzaReti.h"

#include "core/Database.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "network/AnalisiReti.h"
#include "network/NumeriReteSulDisegno.h"
#include "network/PercorsoLavoro.h"
#include "network/PosizioneCentrale.h"
#include "network/core/PercorsoRete.h"
#include "platform/cad/DrawingControl.h"

#include <QStringList>
#include <utility>

namespace AnalisiDisegno {

namespace {

constexpr std::int16_t ReteAndata = 2;
constexpr std::int16_t ReteRitorno = 3;
constexpr int Rosso = 1;

void avvisa(const QString& testo) {
    messageBox(testo, QString(), MsgBox::OkOnly, MsgBox::Exclamation);
}

// The walk's pipes in red, in the order the walk accepts them. Nothing is painted while the walk runs,
// so they are highlighted together when it ends: one reading of the plan's blocks and layers for
// thousands of pipes instead of one for each.
class EvidenzaSulDisegno : public EvidenzaPercorso {
public:
    explicit EvidenzaSulDisegno(DrawingControl& dbc) : dbc_(dbc) {}
    ~EvidenzaSulDisegno() override {
        try {
            mostra();
        } catch (...) {
            // A failure that ended the walk is already on its way to the user.
        }
    }
    EvidenzaSulDisegno(const EvidenzaSulDisegno&) = delete;
    EvidenzaSulDisegno& operator=(const EvidenzaSulDisegno&) = delete;
    void Evidenzia(const QString& idGrafico) override { ids_ << idGrafico; }
    void mostra() {
        if (!ids_.isEmpty()) {
            const QStringList ids = std::exchange(ids_, {});
            dbc_.HighlightEntities(ids, Rosso);
        }
    }

private:
    DrawingControl& dbc_;
    QStringList ids_;
};

// Whatever ends the analysis, the pipe grid shows the rows the job holds afterwards: a failure rolls
// them back to the previous analysis's.
class GrigliaRiletta {
public:
    explicit GrigliaRiletta(FinestraAnalisi& f) : f_(f) {}
    ~GrigliaRiletta() {
        if (!fatto_) {
            try {
                f_.AggiornaGriglia();
            } catch (...) {
                // The failure that ended the analysis is already on its way to the user.
            }
        }
    }
    void fatto() { fatto_ = true; }
    GrigliaRiletta(const GrigliaRiletta&) = delete;
    GrigliaRiletta& operator=(const GrigliaRiletta&) = delete;

private:
    FinestraAnalisi& f_;
    bool fatto_ = false;
};

} // namespace

void AnalizzaRete(ContestoAnalisi& c, const PercorsoRete& percorso, std::int32_t& prossimo,
                  std::unique_ptr<TrattiDalNodo>& radice, std::int16_t codiceRete) {
    const bool andata = codiceRete == ReteAndata;
    double x = 0, y = 0;
    if (!CentraleTermica::PosizioneCentrale(c.dbc, c.mainPath, x, y)) {
        // A tree left from before would let the calculation size pipes this analysis never saw.
        radice = std::make_unique<TrattiDalNodo>();
        avvisa(modLingua::Testo(674));
        return;
    }
    DrawingCursor::OpenDatabase aperto(c.dbc, c.mainPath);
    radice = std::make_unique<TrattiDalNodo>();
    EvidenzaSulDisegno evidenza(c.dbc);
    const PercorsoRete::Esito esito = percorso.CostruisciRamo(x, y, codiceRete, prossimo, *radice, &evidenza);
    evidenza.mostra();
    PercorsoLavoro::SegnaPassate(c.lavoro, esito.segnate);

    if (esito.incompleto) {
        radice = std::make_unique<TrattiDalNodo>();
        avvisa(modLingua::Testo(andata ? 669 : 671) + QLatin1Char('\n') + modLingua::Testo(670));
    } else {
        // Every pipe leaving the boiler room starts at node 1; the numbers further on are one count.
        std::int32_t prossimoNodo = 2;
        for (TrattoRete& tratto : *radice) {
            tratto.CompattaDiramazione();
            tratto.AssegnaNumerazioneEstremi(1, prossimoNodo);
        }
        RigheCalcolo::CreaTrattiCalcolo(c.lavoro, *radice);

        const QString strato = andata ? QStringLiteral("NUMERIANDATA") : QStringLiteral("NUMERIRITORNO");
        c.dbc.SetCurrentLayer(strato);
        c.dbc.SetCurrentTextStyle(strato);
        NumeriReteSulDisegno numeri(c.dbc);
        bool primo = true;
        for (const TrattoRete& tratto : *radice) {
            // The boiler room's number once, however many pipes leave it.
            tratto.VisualizzaNumerazioneEstremi(primo, 0.2 * c.unitaDisegno, c.dimTestoRete * c.unitaDisegno,
                                                numeri);
            primo = false;
        }
        c.finestra.AggiornaGriglia();
        avvisa(modLingua::Testo(andata ? 672 : 673));
    }
    // Closing writes the numbers; the redraw then shows them, and clears the walk's highlights.
    aperto.close();
    c.finestra.RidisegnaTutto();
}

void AnalizzaReti(ContestoAnalisi& c, RigheCalcolo::RadiciRete& radici) {
    GrigliaRiletta griglia(c.finestra);
    Transaction transazione(c.lavoro);
    RigheCalcolo::CancellaAnalisiPrecedente(c.dbc, c.mainPath, c.lavoro);

    // Both walks work on one reading of the job.
    const LineeInMemoria linee = PercorsoLavoro::LeggiLinee(c.lavoro);
    const TerminaliInMemoria terminali = PercorsoLavoro::LeggiTerminali(c.lavoro);
    const PercorsoRete percorso(linee, terminali, c.unitaDisegno);

    std::int32_t prossimo = 1;
    std::unique_ptr<TrattiDalNodo> andata, ritorno;
    c.finestra.MostraRete(0);
    AnalizzaRete(c, percorso, prossimo, andata, ReteAndata);
    RigheCalcolo::AzzeraPassato(c.lavoro);
    c.finestra.MostraRete(1);
    AnalizzaRete(c, percorso, prossimo, ritorno, ReteRitorno);

    AnalisiReti::Salva(c.lavoro, {andata.get(), ritorno.get(), radici[2].get()});
    transazione.commit();
    radici[0] = std::move(andata);
    radici[1] = std::move(ritorno);
    griglia.fatto();
    c.finestra.MostraRete(0);
}

} // namespace AnalisiDisegno
