#pragma once

#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingControl.h"

// The ghost copies of the moves in the working database: each mouse move puts the ghost at the
// cursor, the left click takes it away and changes the real object, the right click only takes it
// away.
namespace Copie {

// The ghosts are drawn in their own colour; the same draw again takes the image away.
constexpr int ColoreProprio = 256;

// On the open working database: the ghost's old image goes, `cambia` rewrites its record, the new
// image is shown. False when the ghost is not there.
template <typename Cambia> bool ridisegnaCopia(DrawingControl& dbc, const QString& id, Cambia cambia) {
    if (!DrawingCursor::seekEntity(dbc, id)) {
        return false;
    }
    dbc.SetCurrentLayer(QStringLiteral("0"));
    dbc.DrawEntity(id, ColoreProprio);
    cambia();
    dbc.DrawEntity(id, ColoreProprio);
    return true;
}

// On the open working database: the ghost leaves the view and the database. False when missing.
inline bool cancellaCopia(DrawingControl& dbc, const QString& id, bool togliImmagine) {
    if (!DrawingCursor::seekEntity(dbc, id)) {
        return false;
    }
    if (togliImmagine) {
        dbc.DrawEntity(id, ColoreProprio);
    }
    dbc.DeleteRecord();
    return true;
}

} // namespace Copie
