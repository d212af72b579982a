#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Database;
class DrawingStore;
struct PlanContext;

// Removing drawn pipes from a job: by kind from the building menu, or the pipes a window picked on the
// plan takes. Both work on the pipes' DatiTubi rows and their LINE entities in the main drawing
// database. Every selection by kind or id is a bound value. (One pipe by its id, and the pipes ending
// on a unit's attachments, are PipeDeletion's.)
namespace CancellazioneTubi {

// The four commands by kind: all pipes, the paired (supply and return drawn as one), the supply and
// the return pipes.
enum class Tipo { Tutte, AndataRitorno, Andata, Ritorno };

// What a command by kind asks and removes.
struct ComandoPerTipo {
    int testoConferma;               // the question asked before anything goes
    int tipologia;                   // the DatiTubi.Tipologia removed; 0 all rows
    std::vector<const char*> layers; // the layers whose entities are erased, the number layers included
};
const ComandoPerTipo& Comando(Tipo tipo);

// Whether the job has any stored pipe: without one the commands by kind ask nothing.
bool CiSonoTubi(Database& job);

// Removes the pipes of the kind: every calculation row and the kind's DatiTubi rows, then in the main
// drawing database at `mainPath` every entity on the command's layers (the pipe lines and the network
// numbers), except the boiler room's insert of block CENTRALE, which the paired layer also holds;
// one Pack. A layer the database lacks erases nothing. Rows and drawing change in one transaction,
// nested in the caller's; the database is left closed. The analysed trees are the caller's to reset
// after the commit. Nothing is trapped.
void CancellaTubiPerTipo(DrawingStore& dbc, const QString& mainPath, Database& job, Tipo tipo);

// The ids of the pipe lines the window takes, once per line taken, in key order: the LINE entities of
// layers ANDATARITORNO, ANDATA and RITORNO (never ABBINATI) whose bounding box has its smaller or its
// larger corner in the window, bounds included (not their end points). On the database open in `dbc`.
QStringList LineeNellaFinestra(DrawingStore& dbc, double x1, double y1, double x2, double y2);

// The window deletion: the lines the window takes shown red, then question 787; on Yes each pipe once
// (rows, then its lines marked deleted) as one step in its own transaction nested in the caller's, one
// Pack at the end, then `azzeraAnalisi` (the analyses reset). True when it ran to its end, nothing
// taken or No included. Failures go through the error box labelled "Cancella Tubazioni
// Selezionate": Retry runs the failed pipe's step again; Ignore gives false at once, the pipes already
// deleted staying deleted and the analyses not reset; Abort ends the program.
bool CancellaTubazioniSelezionate(PlanContext& ctx, Database& job, double x1, double y1, double x2, double y2,
                                  const std::function<void()>& azzeraAnalisi);

} // namespace CancellazioneTubi
