/*
 * Finds the boiler room's connection point by two searches in key order: section N yields the id
 * of the block, section E the insert that names that id. The public function chooses how the
 * database is reached and copies the point out only when both searches succeed.
 */
#include "network/PosizioneCentrale.h"

#include "drawing/BoilerRoomConnection.h"
#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingStore.h"

#include <optional>

namespace CentraleTermica {

namespace {

using DrawingCursor::field;
using DrawingCursor::inSection;

QString text(const DrawingStore& dbc, const char* name) {
    return dbc.GetField(QLatin1String(name)).trimmed();
}

std::optional<QPointF> connessione(DrawingStore& dbc) {
    dbc.UseKeyOrder();
    QString blockId;
    dbc.Seek(QStringLiteral("N"));
    for (; inSection(dbc, QStringLiteral("N")); dbc.Skip(1)) {
        if (text(dbc, "DESCR") == QLatin1String("CENTRALE")) {
            blockId = text(dbc, "ID");
            break;
        }
    }
    if (blockId.isEmpty()) {
        return std::nullopt;
    }
    const QPointF member = BoilerRoomConnection::pointMember(dbc, blockId);
    // An insert's DESCR is the word INSERT padded to ten characters, then the block's id: block 7
    // is looked for as "INSERT    7".
    const QString insert = QStringLiteral("INSERT    ") + blockId;
    dbc.Seek(QStringLiteral("E"));
    for (; inSection(dbc, QStringLiteral("E")); dbc.Skip(1)) {
        if (text(dbc, "DESCR") == insert) {
            return BoilerRoomConnection::connectionPoint(field(dbc, "VX1"), field(dbc, "VY1"),
                                                         field(dbc, "VX2"), field(dbc, "VY2"),
                                                         field(dbc, "RAD"), member);
        }
    }
    return std::nullopt;
}

} // namespace

bool PosizioneCentrale(DrawingStore& dbc, const QString& mainPath, double& x, double& y) {
    std::optional<QPointF> point;
    // A database already open at this path is searched in place, because the other branch ends by
    // closing it. The current record is left where the search stopped.
    if (dbc.isOpen() && dbc.openPath() == mainPath) {
        dbc.SelectWorkArea(1);
        point = connessione(dbc);
    } else {
        DrawingCursor::OpenDatabase open(dbc, mainPath);
        point = connessione(dbc);
        open.close();
    }
    if (!point) {
        return false;
    }
    x = point->x();
    y = point->y();
    return true;
}

} // namespace CentraleTermica
