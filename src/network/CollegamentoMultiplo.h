#pragma once

#include "drawing/SegmentoTubo.h"
#include "network/NodoTubo.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class Database;
class Progress;
struct PlanContext;

// The multiple connection: one straight line of an existing pipe is picked, then a window; every
// free attachment of the units the window touches that suits the pipe and whose perpendicular foot
// lies on that line gets a branch from the foot, stored as a pipe of its own, and the picked pipe is
// split at the foot.
//
// The picked pipe travels as node 0 of the node list (its id, "DBCMain", kind 5, 6 or 7, its layer and
// the picked line's two ends as number texts); node 1 is the connection being made. Coordinates are
// drawing units; the context gives the paths, the drawing units per metre and the control.
namespace CollegamentoMultiplo {

// The labels of the error box of the two operations that trap their failures.
inline constexpr const char* EtichettaSpezza = "Spezza tubo da collegare";
inline constexpr const char* EtichettaCollega = "Collega Ventilari Selezionati";

// The path of a node's drawing database: "DBCMain" and "DBCTermo" (trimmed) name the plan's main and
// unit-heater databases; any other name has none (empty), so a stored name never becomes a path.
QString PercorsoNodo(const PlanContext& ctx, const QString& database);

// What one attempt to snap onto a pipe of one layer gave: a node appended to the list (agganciato),
// or a pipe found but refused (rifiutato), and the ends of the line hit.
struct TuboAgganciato {
    bool agganciato = false;
    bool rifiutato = false;
    SegmentoTubo linea;
};
// The attempt on a layer, the point moved onto the pipe on a hit: the pipe bar's snapping onto an
// existing pipe with the perpendicular foot allowed and no split, which appends the pipe to the node
// list (kind 5, 6 or 7 by layer).
using AgganciaTuboEsistente = std::function<TuboAgganciato(const QString& layer, double& x, double& y)>;

// Finds the pipe under the point: the layers ANDATARITORNO, RITORNO and ANDATA in that order (never
// ABBINATI), stopping at the first hit or refusal. On a hit node 0 (as the attempt filled it) must
// name a pipe of its drawing database: then id is its trimmed id and x1, y1, x2, y2 the ends of the
// line hit, and the result is true. id is emptied first. Nothing is trapped.
bool TrovaTuboNelPunto(PlanContext& ctx, const std::vector<NodoTubo>& nodi,
                       const AgganciaTuboEsistente& aggancia, double& x, double& y, QString& id, double& x1,
                       double& x2, double& y1, double& y2);

// Splits the pipe of node 0 at node 1's first point, on the picked line found again among the pipe's
// lines (all four coordinates within 0.01 drawing units of node 0's two points, whatever the scale).
// The line is cut at the point and the remainder added under the same id; the pipe is then written
// again as two pipes, the one from the old start to the point and the one from the point on, each
// ending on a split node naming the other. A point on an end of the line (within 0.001·u) cuts
// nothing: the pipe is split at that vertex when it is an inner one, and left as it is at the pipe's
// own start or end. Whole or not at all: a split that is not made (no such pipe or line, no rows, the
// cut not found again as a split) leaves drawing and rows as they were and gives false.
// True when the branch meets the pipe at a node: then node 0 names the piece that runs from the line's
// first point and its second point is the connection point.
// Failures go through the error box labelled "Spezza tubo da collegare": Retry runs the split again,
// Ignore gives false, Abort ends the program.
bool SpezzaTuboDaCollegare(PlanContext& ctx, std::vector<NodoTubo>& nodi);

// --- the pieces of the connection, on plain values ---

// A window or a unit's box, bounds included.
struct Rettangolo {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};
// The window of two opposite corners.
Rettangolo Finestra(double x1, double y1, double x2, double y2);
// Whether the window takes the unit of that box: a corner of the box in the window, or the box
// across the window's left side, or across its lower side, bounds included. So a box and a window
// that overlap or touch, unless the window lies strictly inside the box.
bool UnitaPresa(const Rettangolo& scatola, const Rettangolo& finestra);

// The branch an attachment gets from a pipe of that node kind: its kind (DatiTubi.Tipologia) and
// layer; none when the pipe does not take that attachment code (compared exactly, after trimming).
struct Ramo {
    int tipologia = 0;
    QString layer;
};
std::optional<Ramo> RamoPerAttacco(CodiceTipoNodo tipoTubo, const QString& codice);

// An attachment offered for connection.
struct Attacco {
    double x = 0, y = 0; // the attachment point
    Ramo ramo;
    QString id;         // the attachment insert's drawing id
    bool porta = false; // of a door unit (else of a unit heater)
    QString unita;      // the unit's insert id
    QString nomeUnita;  // the unit's number on the plan (NumeroVentilaroSuDisegno)
};

// A branch to make: which attachment, and the foot on the picked line.
struct Collegamento {
    std::size_t attacco = 0;
    double xF = 0, yF = 0;
};
// The attachments whose perpendicular foot lies on the picked line P0-P1 (PlaneGeometry::
// PiedeSulSegmento), ordered by the foot's distance to P1, nearest first, equal distances in the
// attachments' order. A line of zero length takes none.
std::vector<Collegamento> OrdineCollegamento(const std::vector<Attacco>& attacchi, double x0, double y0,
                                             double x1, double y1, double u);

// A straight line of the main picked: the pipe (piece) that holds it and its two ends.
struct LineaPrincipale {
    QString idTubo;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// Every line of the main the pipe `idTubo` belongs to: the pipe and the pieces earlier splits made of
// the same pipe (split nodes, kind 0, naming each other), each piece's lines in their order, from the
// stored rows. Pieces whose split ends meet belong to it too, whatever ids their split nodes name.
std::vector<LineaPrincipale> LineeDellaPrincipale(Database& job, const QString& idTubo);

// Where an attachment meets the main: the line (index) whose perpendicular foot it has, the nearest
// such line when several, and the foot; without one, how far (drawing units) its foot falls past the
// nearest end of a line.
struct Piede {
    std::optional<std::size_t> linea;
    double xF = 0, yF = 0;
    double oltre = 0;
};
Piede PiedeSullaPrincipale(const std::vector<LineaPrincipale>& linee, double x, double y, double u);

// A line of a pipe, for the crossing test.
struct Linea {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// Whether the branch from the foot (xF, yF) to the attachment (xA, yA) runs over a line (crossing or
// touching it anywhere but at the foot, or lying along it) or through the inside of a box.
// `tolleranza` in drawing units.
bool RamoSovrapposto(double xF, double yF, double xA, double yA, const std::vector<Linea>& linee,
                     const std::vector<Rettangolo>& scatole, double tolleranza);

// The free attachments of the units the window takes that a pipe of that kind accepts, in scan order
// (units in key order of the unit-heater database, then attachment 1 before 2). Taken units are shown
// red. Passed over silently: a unit without its job row (DatiGraficiVentilari, or DatiUSP for a door
// unit, by the insert's id), an empty attachment id, one missing from the unit-heater database, one
// a stored pipe already ends on. No unit is taken when any of the four unit blocks is not defined.
std::vector<Attacco> AttacchiNellaFinestra(PlanContext& ctx, Database& job, CodiceTipoNodo tipoTubo,
                                           const Rettangolo& finestra);

// A unit of the window left unconnected, and why: its connections' feet fall past the main's ends
// (`oltre`, metres, the farthest), or a connection failed at the split of the main (`oltre` 0).
struct UnitaEsclusa {
    QString id;
    QString nome;
    double oltre = 0;
};
// What a run did: connections made of those asked (the free attachments the picked pipe takes), the
// units left out, and the units whose branches run over another pipe or through another unit's symbol,
// by their number on the plan.
struct EsitoCollegamento {
    int fatti = 0;
    int richiesti = 0;
    std::vector<UnitaEsclusa> escluse;
    QStringList sovrapposti;
};

// Connects the units in the window to the main of the picked pipe (node 0): its every line, the
// pieces of earlier runs included. A unit is connected with all the branches the main takes, or with
// none: one whose connections do not all have their foot on the main is left out whole. Line by line,
// from the foot nearest the line's second point on, each connection draws the branch from the foot to
// the attachment on the branch's layer, stores it as a pipe from node 0 (the piece holding the line)
// to the attachment (node 1: "DBCTermo", kind 3, or 8 for a door unit) and splits the piece at the
// foot, whole or not at all: a connection whose split is not made is undone (branch line and rows),
// not counted, its unit listed, and the run goes on. Failures go through the error box labelled
// "Collega Ventilari Selezionati": the failed connection is undone first; Retry runs it again, Ignore
// ends the run with nothing made (earlier connections stay), Abort ends the program.
// The run counts its connections on `progress`; a stop there (ProgressCancelled) ends it at once and
// leaves what it made to the step that holds the click, which puts it all back.
EsitoCollegamento CollegaVentilariSelezionati(PlanContext& ctx, Database& job, std::vector<NodoTubo>& nodi,
                                              double x1, double y1, double x2, double y2, Progress& progress);
EsitoCollegamento CollegaVentilariSelezionati(PlanContext& ctx, Database& job, std::vector<NodoTubo>& nodi,
                                              double x1, double y1, double x2, double y2);

// The run's closing message: how many connections of how many, the units left out with the reason,
// the units whose branches are to be redrawn by hand.
QString TestoEsito(const EsitoCollegamento& esito);

} // namespace CollegamentoMultiplo
