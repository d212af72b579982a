#pragma once

#include "network/RigheCalcolo.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class Database;
class DrawingControl;
class PercorsoRete;
class Progress;

// The analysis of the drawn pipes into the supply and the return network ("Analizza rete"): from the
// boiler room's connection point along the stored pipe lines, each network walked, shaped, written as
// calculation rows and numbered on the plan, its outcome reported in a message box.
namespace AnalisiDisegno {

// What the project window does around the analysis.
class FinestraAnalisi {
public:
    virtual ~FinestraAnalisi() = default;
    // Runs `corpo` as one step of the user on the plan: the job's rows and the drawings it changes are
    // kept together or not at all, even under a kill; a failure puts both back before it reaches the
    // caller.
    virtual void EseguiPasso(const std::function<void()>& corpo) = 0;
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

// The whole command. The previous analysis is cleared (calculation rows, valve list, node numbers),
// then the supply network (code 2) and the return network (code 3) are analysed in turn; the visited
// marks of DatiTubi end as the return walk leaves them (those of its lines only).
// Without a boiler room both networks are emptied (text 674 for each). The trees replace roots 0 and 1
// and are saved with the job (DatiAnalisiReti): saved trees always name the current calculation rows.
// All of it (rows, node numbers on the plan, saved trees) is one step of the plan: a kill or a failure
// leaves the job with the earlier analysis whole, its numbers included, and a failure reaches the caller
// with the roots as they were. Only once the step is made does the page show each network in turn, its
// walk highlighted and its outcome in a box; when both networks were analysed, one more box names the
// units connected to one network only (872); and the supply network at the end.
// Each network's part is a stage of `progress`, checked between the parts; a stop there
// (ProgressCancelled) leaves the step, so the job and the roots stay as they were, and the progress
// ends before the first box.
void AnalizzaReti(ContestoAnalisi& c, RigheCalcolo::RadiciRete& radici, Progress& progress);
void AnalizzaReti(ContestoAnalisi& c, RigheCalcolo::RadiciRete& radici);

// What the analysis of one network has to tell once it is stored.
struct EsitoRete {
    QString messaggio;       // the box: 674; 669/671 and 670 or 871; or 672/673
    QStringList evidenziati; // the drawing ids of the pipes the walk took, in the order it took them
    bool righe = false;      // rows were written (the grid has something new to show)
    std::vector<std::int64_t> segnate; // the DatiTubi keys of the lines the walk took
};

// One network into `radice` (replaced), with the walk `percorso` over the job's lines; `prossimo` is the
// running segment number the two networks share. Nothing is shown: the outcome says what to show.
// Without a boiler room (674), when no segment survives at the boiler room (669/671 and 670), or when a
// pipe closes a ring (669/671, 871 and each such pipe's ends in metres), the root is left empty and
// nothing written; otherwise (672/673) the rows and node numbers are written.
// Every segment leaving the boiler room is compacted and numbered, from node 1 with one counter.
// The walk's visited marks are not written: the outcome names the lines it took.
EsitoRete AnalizzaRete(ContestoAnalisi& c, const PercorsoRete& percorso, std::int32_t& prossimo,
                       std::unique_ptr<TrattiDalNodo>& radice, std::int16_t codiceRete);

} // namespace AnalisiDisegno
