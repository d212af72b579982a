#include "network/AnalizzaReti.h"

#include "core/Database.h"
#include "core/Progress.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "network/AnalisiReti.h"
#include "network/CalcoloReti.h"
#include "network/NumeriReteSulDisegno.h"
#include "network/PercorsoLavoro.h"
#include "network/PosizioneCentrale.h"
#include "network/core/PercorsoRete.h"
#include "platform/cad/DrawingControl.h"

#include <QStringList>

namespace AnalisiDisegno {

namespace {

constexpr std::int16_t ReteAndata = 2;
constexpr std::int16_t ReteRitorno = 3;
constexpr int Rosso = 1;

void avvisa(const QString& testo) {
    messageBox(testo, QString(), MsgBox::OkOnly, MsgBox::Exclamation);
}

// The walk's pipes, in the order the walk accepts them: highlighted together once the analysis is
// stored, one reading of the plan's blocks and layers for thousands of pipes instead of one for each.
class EvidenzaRaccolta : public EvidenzaPercorso {
public:
    void Evidenzia(const QString& idGrafico) override { ids << idGrafico; }
    QStringList ids;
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

EsitoRete AnalizzaRete(ContestoAnalisi& c, const PercorsoRete& percorso, std::int32_t& prossimo,
                       std::unique_ptr<TrattiDalNodo>& radice, std::int16_t codiceRete) {
    const bool andata = codiceRete == ReteAndata;
    EsitoRete esitoRete;
    double x = 0, y = 0;
    // A tree left from before would let the calculation size pipes this analysis never saw.
    radice = std::make_unique<TrattiDalNodo>();
    if (!CentraleTermica::PosizioneCentrale(c.dbc, c.mainPath, x, y)) {
        esitoRete.messaggio = modLingua::Testo(674);
        return esitoRete;
    }
    DrawingCursor::OpenDatabase aperto(c.dbc, c.mainPath);
    EvidenzaRaccolta evidenza;
    const PercorsoRete::Esito esito = percorso.CostruisciRamo(x, y, codiceRete, prossimo, *radice, &evidenza);
    esitoRete.evidenziati = std::move(evidenza.ids);
    esitoRete.segnate = esito.segnate;

    if (!esito.anelli.empty()) {
        // A ring has no flow direction the sizing could follow: the network waits until the designer
        // takes one pipe of each ring away. Only the ring pipes stay highlighted, to be found.
        radice = std::make_unique<TrattiDalNodo>();
        esitoRete.evidenziati.clear();
        QStringList tubi;
        const auto metri = [&c](double x, double y) {
            return QStringLiteral("(%1; %2)")
                .arg(formatNumber(x / c.unitaDisegno, 2), formatNumber(y / c.unitaDisegno, 2));
        };
        for (const PercorsoRete::Anello& a : esito.anelli) {
            esitoRete.evidenziati << a.idGrafico;
            tubi << metri(a.xStart, a.yStart) + QStringLiteral(" - ") + metri(a.xStop, a.yStop);
        }
        esitoRete.messaggio = modLingua::Testo(andata ? 669 : 671) + QLatin1Char('\n') +
                              modLingua::Testo(871) + QLatin1Char('\n') + tubi.join(QLatin1Char('\n'));
    } else if (esito.incompleto) {
        radice = std::make_unique<TrattiDalNodo>();
        esitoRete.messaggio =
            modLingua::Testo(andata ? 669 : 671) + QLatin1Char('\n') + modLingua::Testo(670);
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
        numeri.Scrivi();
        esitoRete.righe = true;
        esitoRete.messaggio = modLingua::Testo(andata ? 672 : 673);
    }
    aperto.close();
    return esitoRete;
}

void AnalizzaReti(ContestoAnalisi& c, RigheCalcolo::RadiciRete& radici) {
    Progress silenzioso;
    AnalizzaReti(c, radici, silenzioso);
}

void AnalizzaReti(ContestoAnalisi& c, RigheCalcolo::RadiciRete& radici, Progress& progress) {
    GrigliaRiletta griglia(c.finestra);
    progress.stage(modLingua::Testo(981));
    // Both walks work on one reading of the job.
    const LineeInMemoria linee = PercorsoLavoro::LeggiLinee(c.lavoro);
    const TerminaliInMemoria terminali = PercorsoLavoro::LeggiTerminali(c.lavoro);
    const PercorsoRete percorso(linee, terminali, c.unitaDisegno);

    std::unique_ptr<TrattiDalNodo> andata, ritorno;
    EsitoRete esiti[2];
    // The old numbers go, the new rows, numbers and trees come, in one step: no box waits for the user
    // while the job holds half of it.
    c.finestra.EseguiPasso([&] {
        Transaction transazione(c.lavoro);
        RigheCalcolo::CancellaAnalisiPrecedente(c.dbc, c.mainPath, c.lavoro);
        std::int32_t prossimo = 1;
        progress.check();
        esiti[0] = AnalizzaRete(c, percorso, prossimo, andata, ReteAndata);
        progress.stage(modLingua::Testo(982));
        progress.check();
        esiti[1] = AnalizzaRete(c, percorso, prossimo, ritorno, ReteRitorno);
        // Each walk starts with no line marked and the return walk comes last: its marks are the ones
        // that stay. They are written once, over the last analysis's, rewriting only the rows whose mark
        // changes.
        PercorsoLavoro::SegnaSolePassate(c.lavoro, esiti[1].segnate);
        progress.stage(modLingua::Testo(983));
        progress.check();
        AnalisiReti::Salva(c.lavoro, {andata.get(), ritorno.get(), radici[2].get()});
        progress.check();
        transazione.commit();
    });
    progress.done();
    radici[0] = std::move(andata);
    radici[1] = std::move(ritorno);
    griglia.fatto();

    for (int rete = 0; rete < 2; ++rete) {
        const EsitoRete& esito = esiti[rete];
        c.finestra.MostraRete(rete);
        if (!esito.evidenziati.isEmpty()) {
            DrawingCursor::OpenDatabase aperto(c.dbc, c.mainPath);
            c.dbc.HighlightEntities(esito.evidenziati, Rosso);
            aperto.close();
        }
        if (esito.righe) {
            c.finestra.AggiornaGriglia();
        }
        avvisa(esito.messaggio);
        // The redraw clears the walk's highlights.
        c.finestra.RidisegnaTutto();
    }
    // With one network not analysed every unit would read as connected on one side: the note is for
    // two analysed networks that disagree.
    QStringList unLato;
    if (radici[0]->Count() > 0 && radici[1]->Count() > 0) {
        for (const CalcoloReti::UnitaRaggiunta& u : CalcoloReti::UnitaRaggiunte(c.lavoro, radici)) {
            if (u.daUnLato()) {
                unLato << u.numero;
            }
        }
    }
    if (!unLato.isEmpty()) {
        avvisa(modLingua::Testo(872).arg(unLato.join(QStringLiteral(", "))));
    }
    c.finestra.MostraRete(0);
}

} // namespace AnalisiDisegno
