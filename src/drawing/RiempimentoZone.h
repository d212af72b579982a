#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class DrawingStore;

// The fill codes of the zone polygons in the main drawing database. A zone is drawn with code "1"
// (filled) on the building-and-zones page and with code "7" (outline only) on the other drawing
// pages; a highlighted zone gets "1" alone. Rewriting a polygon also sets its line style to "256"
// (by layer) and empties its text.
namespace RiempimentoZone {

inline const QString CodicePieno = QStringLiteral("1");
inline const QString CodiceContorno = QStringLiteral("7");

// Gives every zone of the list (the DatiZone rows' id_grafico, in their order) the code. An id not
// in the database is skipped; an entity of that id that is not a polygon is reported with the box
// "Errore" and left as it is, and the others go on. The database is packed and closed on return.
void ImpostaCodiceZone(DrawingStore& dbc, const QString& pathMain, const QStringList& idZone,
                       const QString& codice);

// Gives the one entity with that id the code, whatever it is; an id not found changes nothing. The
// database is packed and closed on return.
void ImpostaCodiceZona(DrawingStore& dbc, const QString& pathMain, const QString& idZona,
                       const QString& codice);

// The highlight of a grid's current zone in one opening of the main drawing database (one write): the
// zone highlighted before (when there is one) goes back to the outline code, the new zone (none when
// the grid has no current row) gets the filled code; each rewrite as ImpostaCodiceZona's. An id not in
// the database changes nothing.
void EvidenziaZona(DrawingStore& dbc, const QString& pathMain, const QString& precedente,
                   const std::optional<QString>& nuovo);

} // namespace RiempimentoZone
