#pragma once

#include "network/RigheCalcolo.h"

#include <QString>
#include <cstdint>

class Database;
class DrawingControl;
class PercorsoRete;

// The analysis of the drawn pipes into the supply and the return network ("Analizza rete"): from the
// boiler room's connection point along the stored pipe lines, each network walked, shaped, written as
// calculation rows and numbered on the plan, its outcome reported in a message box.
namespace AnalisiDisegno {

// What the project window does around the analysis.
class FinestraAnalisi {
public:
    virtual ~FinestraAnalisi() = default;
    // The page shows a network, its option selected: 0 supply, 1 return (the grid's rows, the title, the
    // numbers layer shown, a redraw).
    virtual void MostraRete(int rete) = 0;
    // No pipe segment highlighted any more, and the pipe grid reads its rows again.
    virtual void AggiornaGriglia() = 0;
    virtual void RidisegnaTutto() = 0;
};

struct ContestoAnalisi {
    DrawingControl& dbc;
    QString mainPath; // the main drawing database, folder/NAME
    Database& lavoro;
    double unitaDisegno; // drawing units per metre
    double dimTestoRete; // height of the node numbers, m
    FinestraAnalisi& finestra;
};

// The whole command. The previous analysis is cleared (visited marks, calculation rows, valve list,
// node numbers), then the supply network (code 2) and the return network (code 3) are analysed in turn,
// the page showing each while it is analysed and the supply network at the end. Without a boiler room
// both networks are emptied (text 674 for each). The trees replace roots 0 and 1 and are saved with the
// job (DatiAnalisiReti) at once: saved trees always name the current calculation rows. The job's rows
// change in one transaction: a failure reaches the caller with the job's rows, the roots and the saved
// trees as they were (the plan keeps what was drawn on it).
void AnalizzaReti(ContestoAnalisi& c, RigheCalcolo::RadiciRete& radici);

// One network into `radice` (replaced), with the walk `percorso` over the job's lines; `prossimo` is the
// running segment number the two networks share. Shown: 674 without a boiler room; 669/671 and 670 when
// no segment survives at the boiler room (the root then empty, nothing written); otherwise 672/673
// after the rows and numbers are written. Every segment leaving the boiler room is compacted and
// numbered, from node 1 with one counter.
void AnalizzaRete(ContestoAnalisi& c, const PercorsoRete& percorso, std::int32_t& prossimo,
                  std::unique_ptr<TrattiDalNodo>& radice, std::int16_t codiceRete);

} // namespace AnalisiDisegno
