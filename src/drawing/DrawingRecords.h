#pragma once

#include <QString>
#include <vector>

class DrawingControl;
class DrawingStore;

// One vertex of a polygon as the outline and zone readers hand it on (drawing units).
struct VerticePoligono {
    QString Nome;
    double X = 0;
    double Y = 0;
    QString IdGrafico;
};

// The basic record operations of the drawing module. Each works on the drawing control of the
// project window (passed here as that control) and the database at `path` (folder/NAME). None traps
// errors: a failure of the control reaches the caller.
namespace DrawingRecords {

// Deletes the first entity record with that id (others sharing it stay) and packs; the database is
// left open.
void CancellaEntitaGrafica(DrawingStore& dbc, const QString& path, const QString& id);

// Reads the polygon's vertices into elements 1, 2, ... of the caller's array (element 0 untouched).
// Vertices beyond the array's last element are not read: the array's size is the caller's promise of
// how many it expects.
void LeggiVerticiPoligono(DrawingStore& dbc, const QString& path, const QString& polygonId,
                          std::vector<VerticePoligono>& vertices);

// Writes elements 1 to the last as a new polygon of code 7 on the current layer.
void ScriviPoligonoLocale(DrawingStore& dbc, const QString& path,
                          const std::vector<VerticePoligono>& vertices);

// Deletes every record of layer 2.
void CancellaLayerTemporaneo(DrawingStore& dbc, const QString& path);

// Deletes the scratch entities "a", "b" and "c".
void CancellaRettangoloTemporaneo(DrawingStore& dbc, const QString& path);

// Empties the working database: every entity, and the PILASTRO block with its members.
void SvuotaDatabaseAppoggio(DrawingStore& dbc, const QString& path);
// The same on the working database open in the control, left open.
void SvuotaAppoggioAperto(DrawingStore& dbc);

// Removes the crosshair "z" and "w" of the working database at `path`, when that database exists;
// with `cancella` each line is first drawn away from the view. The database is closed again.
void CancellaCroce(DrawingControl& dbc, const QString& path, bool cancella);
// The same on the open working database, which stays open.
void CancellaCroce(DrawingControl& dbc, bool cancella);

} // namespace DrawingRecords
