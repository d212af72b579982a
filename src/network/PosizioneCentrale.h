#pragma once

#include <QString>

class DrawingStore;

namespace CentraleTermica {

// Where the boiler room's pipes connect, in drawing units: the first insert in key order of the first
// block definition named "CENTRALE" in the main drawing database at `mainPath` (folder/NAME), its
// "POINT" member (0, 0 without one) placed by the insert's point, scale and rotation. A rotation that is
// not a quarter turn reads as 0, as the boiler room's pick box and pipe snapping read it, so the
// analysis starts where the pipes were snapped. False, x and y untouched, when there is no such block or
// no insert of it. The database is opened and closed here, unless it is already open at that path, in
// which case it stays open (only read).
bool PosizioneCentrale(DrawingStore& dbc, const QString& mainPath, double& x, double& y);

} // namespace CentraleTermica
