#pragma once

#include <QString>

class Database;
class DrawingStore;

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

} // namespace PipeDeletion
