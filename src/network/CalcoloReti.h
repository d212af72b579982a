#pragma once

#include "network/RigheCalcolo.h"
#include "network/core/TuboCatalogo.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

class Database;
class Progress;

// The calculation run of the analysed networks ("Calcola", "Ricalcola") and the change of one
// segment's pipe ("Modifica DN"), below the window: the window gives its roots, the catalogue's pipes
// and the answers of its user, and shows what the run asks it to.
namespace CalcoloReti {

// What the run asks of the project window.
class FinestraCalcolo {
public:
    virtual ~FinestraCalcolo() = default;
    // Some units (heaters, door units) are on no network (their drawing ids, in stored order): the window
    // shows them on the plan, asks whether to go on (texts 676 and 677, Yes/No) and redraws the plan. True on
    // Yes.
    virtual bool ContinuaConVentilariNonCollegati(const QStringList& idVentilari) = 0;
    // Some units are connected to one network only (their drawing ids and drawing numbers, in stored
    // order): the window shows them on the plan and says the calculation is not made (texts 873, 872).
    virtual void UnitaCollegateDaUnLato(const QStringList& idUnita, const QStringList& numeri) = 0;
    // A network could not be balanced: text 598 (supply) or 599 (return), exclamation icon, and on the
    // next line `tratto` (the segment no catalogue pipe suits, by its nodes and flow; empty when the run
    // names none).
    virtual void ReteNonBilanciata(int testo, const QString& tratto) = 0;
    // After the run's writes: the window reads the general data again (the pump fields changed) and
    // shows the supply network.
    virtual void CalcoloEseguito() = 0;
};

struct ContestoCalcolo {
    Database& lavoro;
    std::span<const TuboCatalogo> tubi; // the catalogue's pipes in stored order
    double dpLineare;                   // the job's design linear pressure drop, daPa/m
    RigheCalcolo::RadiciRete& radici;
    FinestraCalcolo& finestra;
};

// What a run did: stopped at the connection check, and which networks balanced.
struct EsitoCalcolo {
    bool eseguito = false;
    bool andata = false;
    bool ritorno = false;
};

// The run, after the window has reset the trees: the connection check of the units against the trees
// (a unit on one network only ends it with nothing written; units on neither are left out on Yes, and a
// No ends it with nothing written), the user's corrections from the calculation rows into the trees, then the
// supply and the return network each sized and balanced. A network that balanced gets its calculation rows;
// one that did not keeps its earlier rows and gets back its tree as saved with them, and the window shows 598
// or 599 naming the segment no catalogue pipe suits. The pump fields (`PortataPompa`, `PrevalenzaPompa_A`,
// `PrevalenzaPompa_R`) and the valve list belong to a calculation of both networks: written when both
// balanced, emptied otherwise, so that no earlier run's pump outlives its calculation. The rows, the
// pump fields, the valve list and the saved trees are one transaction: a kill or a failure leaves them
// all as before the run; a failure reads the trees back from their saved copy and reaches the caller.
// Once the questions are answered, the sizing and the writing are a stage of `progress`, checked
// between networks and before the commit; a stop there (ProgressCancelled) rolls the transaction back
// and reads the trees back as a failure does. The progress ends before the boxes that follow.
EsitoCalcolo BilanciaReti(ContestoCalcolo& c, Progress& progress);
EsitoCalcolo BilanciaReti(ContestoCalcolo& c);

// A drawn unit (heater or door unit) and the analysed networks that reach it.
struct UnitaRaggiunta {
    QString idGrafico;       // its symbol on the unit-heater drawing
    QString numero;          // its drawing number
    bool dueAttacchi = true; // it has a supply and a return attachment
    bool andata = false;     // a terminal segment of the supply tree ends at one of its attachments
    bool ritorno = false;    // the same for the return tree
    // On one network only: the calculation would size one side of it and count its flow once.
    bool daUnLato() const { return dueAttacchi && andata != ritorno; }
    bool nonCollegata() const { return !andata && !ritorno; }
};

// Every drawn unit heater (DatiGraficiVentilari), then every door unit (DatiUSP), in stored order, with
// the networks of the roots 0 (supply) and 1 (return) that reach it.
std::vector<UnitaRaggiunta> UnitaRaggiunte(Database& lavoro, const RigheCalcolo::RadiciRete& radici);

// The lengths, length corrections and further bends of every calculation row (Null as 0) into the
// segment of the trees with the row's key; rows of no segment are passed over.
void CaricaCorrezioniReti(Database& lavoro, const RigheCalcolo::RadiciRete& radici);

// Empties the balancing-valve list and writes it again from the calculation rows of the unit heaters
// (see ValvoleBilanciamento), in the caller's transaction.
void CreaTabellaDPBilanciamento(Database& lavoro);

// Imposes the catalogue pipe `idTubo` (nominal diameter `dnTubo`) on the segment keyed `idTratto` of
// root `rete`: the tree marks it imposed, its calculation row shows the new diameter, and the trees are
// saved with the job, in one transaction. The row's other values wait for the next run. False, with
// nothing changed, when the root holds no such segment.
bool ImponiTubo(Database& lavoro, RigheCalcolo::RadiciRete& radici, int rete, std::int32_t idTratto,
                std::int32_t idTubo, const QString& dnTubo);

} // namespace CalcoloReti
