#pragma once

#include <QString>

class Database;
class DrawingStore;
struct PlanContext;

namespace PipeDeletion {

// The drawing database whose symbols carry the attachments of unit heaters and door units, as the
// pipe rows name it in DBGraficoNodoI and DBGraficoNodoF.
inline constexpr const char* UnitDatabaseName = "DBCTermo";

// Removes the pipes that end on either attachment of one drawn unit: every DatiTubi row whose start
// node or end node is (DBCTermo, attacco1 or attacco2). An empty attachment id matches nothing, so rows
// whose node id is empty stay. For each selected row, in stored order: the DatiTubiCalcolo rows with
// its id_grafico go, the first line entity with that id goes from the drawing database open in `dbc`
// (then Pack, so the next row's seek finds the next line), and the row goes. A pipe of n lines thus
// loses all n, and a pipe between two attachments of one unit goes once.
//
// It opens and closes no drawing database, redraws nothing and leaves the network analyses alone; it
// begins no transaction, so it is whole or not at all inside the caller's. Returns the number of
// distinct pipes (drawing ids) removed: a caller that removed any resets the analyses after its
// commit. Nothing is trapped.
int CancellaTrattoDiTubo(DrawingStore& dbc, Database& job, const QString& attacco1, const QString& attacco2);

// Removes the pipe that ends on one node of a door unit: the first DatiTubi row (stored order) whose
// start or end is that node id in that drawing database (id and database at the same end) names it.
// Its E records go from the main database open in `dbc`, which is then packed, and with them its
// rows; when none of its lines is on the plan the rows stay. At most one pipe goes. Neither the
// calculation rows nor the analyses are touched: a caller that removed a pipe resets the analyses
// after its commit. No transaction of its own: it is whole or not at all inside the caller's. True
// when a pipe went.
bool CancellaTuboUSP(DrawingStore& dbc, Database& job, const QString& idNodo, const QString& database);

// Deletes a drawn pipe whole: its DatiTubi rows, then its LINE entities in the drawing database at
// `path` (folder/NAME), packed and closed. Both happen in one transaction on the job database, so a
// failure before the drawing is packed leaves the rows. With `ridisegna` the crosshair of the working
// database goes too (without drawing it away); redrawing the plan is the caller's. An id with no rows
// or lines deletes nothing.
void CancellaTubo(PlanContext& ctx, const QString& path, const QString& jobPath, const QString& idTubo,
                  bool ridisegna);

// The same on the drawing database open in `dbc`, inside the caller's transaction: the rows go and
// the lines are marked deleted, but the database is neither packed nor closed, so a caller deleting
// many pipes packs once.
void CancellaTuboSenzaCompattare(DrawingStore& dbc, Database& job, const QString& idTubo);

} // namespace PipeDeletion
