#pragma once

#include "platform/grid/DataGrid.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class Database;
class DrawingStore;

// The data grids under the plan: the zone grid (page 3), the unit-heater grid (page 4) and the pipe
// grid (page 8). Their columns and captions, the cell styles, the pipe grid's two corrections and the
// highlight of a pipe segment, as plain functions the window calls.
namespace GriglieDati {

// A column of a grid with the string-table number of its caption (0: a hidden column, no caption).
struct ColonnaGriglia {
    const char* nome;
    const char* campo;
    int testo;
    bool nascosta = false;
    const char* formato = "";
    bool modificabile = false;
};

// The rows of the unit-heater grid: each unit heater with its zone's name, description and demand, in
// the zones' stored order.
inline constexpr const char* SqlDatiVentilari =
    "SELECT DatiVentilari.*, DatiZone.Zona, DatiZone.Descrizione, DatiZone.Fabbisogno "
    "FROM DatiZone INNER JOIN DatiVentilari ON DatiZone.ID = DatiVentilari.id_zona "
    "ORDER BY DatiZone.rowid, DatiVentilari.rowid";

const QList<ColonnaGriglia>& ColonneZone();
const QList<ColonnaGriglia>& ColonneVentilari();
const QList<ColonnaGriglia>& ColonneTubi();

// The grid's columns with their captions in the current language.
QList<grid::Colonna> Colonne(const QList<ColonnaGriglia>& colonne);
// Gives the grid's columns their captions in the current language again, by column name.
void Rititola(grid::DataGrid& griglia, const QList<ColonnaGriglia>& colonne);

// The style sets of the grids, by name: "Verde" and "Rosso" of the unit-heater grid, "Imposto" and
// "Libero" of the pipe grid.
inline const QString StileVerde = QStringLiteral("Verde");
inline const QString StileRosso = QStringLiteral("Rosso");
inline const QString StileImposto = QStringLiteral("Imposto");
inline const QString StileLibero = QStringLiteral("Libero");
// Defines the grid's style sets.
void DefinisciStiliVentilari(grid::DataGrid& griglia);
void DefinisciStiliTubi(grid::DataGrid& griglia);

// The demand cell of a unit-heater row: red when the demand is above the group's total output, green
// otherwise (equal included). Values read as stored numbers (Null and "" as 0).
QString StileFabbisogno(const QVariant& fabbisogno, const QVariant& resaTotale);
// The pipe name and size cells of a pipe row: imposed by the user or chosen by the sizing.
QString StileTubo(const QVariant& tuboImposto);
// The style function of each grid: only the cells named above are styled.
grid::DataGrid::StileCelle StileCelleVentilari(const grid::DataGrid& griglia);
grid::DataGrid::StileCelle StileCelleTubi(const grid::DataGrid& griglia);

// Writes a typed correction (CorrLunghezza or AltreCurve) into the segment's row: a decimal comma or
// point, an empty text stores 0. A text that is not a number is refused with AppError 13 and nothing
// is written; any other field is refused too.
void ScriviCorrezione(Database& db, qint64 idTratto, const QString& campo, const QString& testo);

// The highlight of the current pipe segment: with the main drawing database open in work area 1, the
// lines of the segment highlighted before go back to their own colour (256), then the lines of the new
// segment (DatiIDGraficiTubi) are painted red (1). Returns the segment now highlighted: the new one when
// it has lines, else the one before. No current row (nuovo empty): only the old lines go back.
using Evidenzia = std::function<void(const QString& id, int colore)>;
qint64 EvidenziaTratto(DrawingStore& dbc, Database& db, const QString& pathMain, qint64 precedente,
                       std::optional<qint64> nuovo, const Evidenzia& evidenzia);

} // namespace GriglieDati
