#pragma once

#include "drawing/SegmentoTubo.h"
#include "network/NodoTubo.h"
#include "network/StatoTubo.h"
#include "network/TuboInCorso.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Database;
struct PlanContext;

// Where the two ends of a pipe being drawn may lie, and what each end touches. A pipe command
// (supply and return, supply, return) snaps its start and end clicks to the boiler
// room, an attachment of a unit heater or door unit, an existing pipe (split there) or, for the paired
// pipe only, a free point, and records the node. Which targets each command tries, in which order,
// and which start and end go together are the rules below.
//
// Coordinates are drawing units; the plan's main and unit-heater drawing databases are reached
// through the context's control and left closed; the job database is the plan's open connection.
// Refusals are no errors: they are told with their message boxes and answered false. A failure of the
// drawing control or of the job database goes on to the caller.
namespace EstremiTubo {

// What one snapping attempt, or the whole chain, ended with.
struct Aggancio {
    bool agganciato = false;           // a node was found and accepted: `nodo` is to be appended
    bool rifiutato = false;            // a target was found but not accepted (a message may have been shown)
    QString id;                        // the target's drawing id; empty when refused or nothing was found
    NodoTubo nodo;                     // the node to append when agganciato
    std::optional<SegmentoTubo> linea; // the pipe line hit, as read before any split
    bool righeCambiate = false;        // a pipe was split: the pipe grid is to read its rows again
    int motivo = 0;                    // when not taken, the text saying why, for the prompt line
};

// The chain of attempts of the armed command for a click at (x, y), already on the snap lattice when
// SNAP is on. Each attempt that finds a target ends the chain: accepted (true, x and y on the node)
// or refused (false). An attempt that finds nothing passes on; after the last the result is false.
// Only the return command's first attempt (a paired "ABB" attachment) ends it on success alone. While
// the points between are drawn nothing is tried.
//   supply and return: boiler room; attachment "AR"; pipe on ANDATARITORNO, RITORNO, ANDATA; door
//          unit "USPAR"; free point.
//   supply: attachment "A"; pipe on ANDATARITORNO, ANDATA; door unit "USPA".
//   return: attachment "ABB"; pipe on ANDATARITORNO, RITORNO; attachment "R"; door unit "USPR".
// No attachment carries "AR" or "USPAR": those searches meet an attachment of another label of their
// family and so refuse a paired pipe at any attachment, silently.
// A point not taken gets the text saying why (`motivo`): the refusal's own for a taken target, the
// pair of ends that do not go together for text 666, and otherwise what the command's ends may be. A
// supply or return pipe aimed at the boiler room is told to branch off the paired pipe, after the box
// "Centrale già collegata" when a pipe holds the boiler room already.
Aggancio AgganciaEstremoTubo(PlanContext& ctx, Database& job, const TuboInCorso& tubo, double& x, double& y);

// The attempts. Each answers whether it found a target (id not empty, or refused) and whether it took
// it. Already-connected targets are refused first, with their message; then, for the end node only
// (numeroNodi 1), the start node's kind k must go with the target (text 666 otherwise):
//   boiler room: k < 4 (node kind 4); a taken one: text 667.
//   unit attachment "ABB": k 2, another attachment of the same unit (kind 2 with the unit's number);
//     other labels: k not 3 (kind 3); a taken one: text 668.
//   door-unit attachment "USPR"/"USPA": k 5, 6 or 7 (kind 8, unit 1); a taken one: text 818. These
//     two messages have no icon, all the others the warning icon.
//   pipe on ANDATARITORNO: always (5); on ANDATA: k not 4 nor 7 (6); on RITORNO: k not 4 nor 6 (7).
//   free point: k not 1 nor 3 (id "-1", database "*", kind 1).
Aggancio AgganciaCentrale(PlanContext& ctx, Database& job, const TuboInCorso& tubo, double& x, double& y);
Aggancio AgganciaAttaccoVentilaro(PlanContext& ctx, Database& job, const TuboInCorso& tubo,
                                  const QString& etichetta, double& x, double& y);
Aggancio AgganciaAttaccoUSP(PlanContext& ctx, Database& job, const TuboInCorso& tubo,
                            const QString& etichetta, double& x, double& y);
// Onto a pipe of the layer: an end, else a vertex, else the foot of the perpendicular
// (PipeConnection::AgganciaTubo); with `spezza` the pipe is split there before its compatibility is
// tested, so a refused end leaves the other pipe split at the point (its network unchanged). The node
// names the piece that meets the point after a split, else the pipe. The pipe commands' chains split
// nothing: their node keeps the click for SpezzaTuboDelNodo.
Aggancio AgganciaTuboEsistente(PlanContext& ctx, const TuboInCorso& tubo, bool perpendicolare,
                               const QString& layer, double& x, double& y, bool spezza);
Aggancio AgganciaPuntoLibero(const TuboInCorso& tubo);

// The split a node on a pipe waits for (NodoTubo::PuntoSpezzatura): the pipe it lies on is split at
// the point, as the click found it, and the node then names the piece that meets the point. Called
// when the new pipe is stored, before its own lines are in the plan. True when a pipe was split (the
// pipe grid reads its rows again); nothing happens for a node without a waiting split.
bool SpezzaTuboDelNodo(PlanContext& ctx, NodoTubo& nodo);

// Appends the node to the pipe's list (node `numeroNodi`, then counted). A pipe has two ends: a third
// node is a fault of the caller and raises the subscript error (9), the list unchanged.
void AggiungiNodo(std::vector<NodoTubo>& nodi, std::int16_t& numeroNodi, const NodoTubo& nodo);

// The number of the unit heater owning the attachment (DatiGraficiVentilari.NumeroVentilaro of the
// first row naming it as attachment 1 or 2); -1 when no row does.
std::int16_t NumeroVentilaroDaAttacco(Database& job, const QString& idAttacco);

// The pipe layer of the command and the pipe's kind (DatiTubi.Tipologia). A pipe that starts at a
// paired attachment goes on "ABBINATI" as a return (3) whatever the command; otherwise, while the
// points between are drawn, supply and return "ANDATARITORNO" 1, supply "ANDATA" 2, return "RITORNO"
// 3; before that no layer and 0.
LayerTubo LayerTuboCorrente(const TuboInCorso& tubo);

} // namespace EstremiTubo
