#pragma once

#include "network/RigheCalcolo.h"
#include "network/core/TuboCatalogo.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

class Database;

// The calculation run of the analysed networks ("Calcola", "Ricalcola") and the change of one
// segment's pipe ("Modifica DN"), below the window: the window gives its roots, the catalogue's pipes
// and the answers of its user, and shows what the run asks it to.
namespace CalcoloReti {

// What the run asks of the project window.
class FinestraCalcolo {
public:
    virtual ~FinestraCalcolo() = default;
    // Some unit heaters are not connected (their drawing ids, in stored order): the window shows them
    // on the plan, asks whether to go on (texts 676 and 677, Yes/No) and redraws the plan. True on Yes.
    virtual bool ContinuaConVentilariNonCollegati(const QStringList& idVentilari) = 0;
    // A network could not be balanced: text 598 (supply) or 599 (return), exclamation icon.
    virtual void ReteNonBilanciata(int testo) = 0;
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

// The run, after the window has reset the trees: the connection check (a No ends it with nothing
// written), the user's corrections from the calculation rows into the trees, then the supply and the
// return network each sized and balanced. A network that balanced gets its calculation rows and its
// pump fields (`PortataPompa` and its head, `PrevalenzaPompa_A` or `_R`; the return network's flow is
// the one kept when both balance); one that did not keeps its earlier rows and head, and the window
// shows 598 or 599. When both balanced the valve list is rebuilt. The writes are one transaction; after
// it the trees are saved with the job. A failure of the writes leaves the job's rows and the trees as
// they were before the run (the trees are read back from their saved copy) and reaches the caller.
EsitoCalcolo BilanciaReti(ContestoCalcolo& c);

// The drawing ids of the unit heaters (stored order) whose return attachment, or whose supply
// attachment when it has one, is the end of no stored pipe at the unit-heater drawing database.
QStringList VentilariNonCollegati(Database& lavoro);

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
