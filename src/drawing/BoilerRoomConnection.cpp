/*
 * Finds where the pipes meet the boiler-room symbol and keeps that point right while the symbol is
 * placed, moved, resized or turned. The block table gives the id of the first CENTRALE block, that
 * id leads to its POINT member, and connectionPoint carries the member through scale, quarter turn
 * and insertion point to plan coordinates. Placing and turning return the connection point before
 * and after the change, so a caller can shift pipe ends. All database functions share one cursor,
 * so fields of the insert must be read or written before another lookup moves it.
 */
#include "drawing/BoilerRoomConnection.h"

#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PlanPicking.h"
#include "platform/cad/DrawingStore.h"

#include <cmath>

namespace BoilerRoomConnection {

using DrawingCursor::field;
using DrawingCursor::inSection;

QPointF blockConnectionPoint(DrawingStore& dbc) {
    QString blockId;
    dbc.UseKeyOrder();
    dbc.Seek(QStringLiteral("N"));
    for (; inSection(dbc, QStringLiteral("N")); dbc.Skip(1)) {
        if (dbc.GetField(QStringLiteral("DESCR")).trimmed() == QLatin1String("CENTRALE")) {
            blockId = dbc.GetField(QStringLiteral("ID")).trimmed();
            break;
        }
    }
    // This second search moves the cursor from the N records to the B records, so callers finish
    // with their own record first.
    return blockId.isEmpty() ? QPointF() : pointMember(dbc, blockId);
}

QPointF pointMember(DrawingStore& dbc, const QString& blockId) {
    if (blockId.isEmpty()) {
        return {};
    }
    // The members of one block follow each other under its id: the search stops at the next block, so
    // a block without the member never borrows another block's point.
    dbc.Seek(QStringLiteral("B") + blockId);
    for (; inSection(dbc, QStringLiteral("B")) && dbc.GetField(QStringLiteral("ID")).trimmed() == blockId;
         dbc.Skip(1)) {
        if (dbc.GetField(QStringLiteral("DESCR")).trimmed() == QLatin1String("POINT")) {
            return {field(dbc, "VX1"), field(dbc, "VY1")};
        }
    }
    return {};
}

// The block point is scaled before it is turned, so sx and sy follow the block's own axes. For
// point (2, 1), scale 10 by 10 and insertion (100, 50), a is 20 and b is 10: rotation 0 gives
// (120, 60), 90 gives (90, 70) and 270 gives (110, 30).
QPointF connectionPoint(double x, double y, double sx, double sy, double rotation,
                        const QPointF& blockPoint) {
    const double a = blockPoint.x() * sx, b = blockPoint.y() * sy;
    switch (PlanPicking::QuartoDiGiroCentrale(rotation)) {
    case 90:
        return {x - b, y + a};
    case 180:
        return {x - a, y - b};
    case 270:
        return {x + b, y - a};
    default:
        return {x + a, y + b};
    }
}

QPointF resizedScale(double cx, double cy, double x, double y, double rotation) {
    const double dx = std::abs(cx - x), dy = std::abs(cy - y);
    const int quarter = PlanPicking::QuartoDiGiroCentrale(rotation);
    // With centre (100, 100) and cursor (130, 110) the distances are 30 and 10; at 90 degrees the
    // scale becomes (10, 30).
    return quarter == 90 || quarter == 270 ? QPointF(dy, dx) : QPointF(dx, dy);
}

Placement place(DrawingStore& dbc, double x, double y, double u) {
    const QLatin1String centrale("CENTRALE");
    dbc.UseKeyOrder();
    QString blockId;
    dbc.Seek(QStringLiteral("N"));
    for (; inSection(dbc, QStringLiteral("N")); dbc.Skip(1)) {
        if (dbc.GetField(QStringLiteral("DESCR")).trimmed() == centrale) {
            blockId = dbc.GetField(QStringLiteral("ID")).trimmed();
            break;
        }
    }
    const QPointF point = pointMember(dbc, blockId);
    const QString insert = QStringLiteral("INSERT    ") + blockId;
    Placement placement;
    dbc.Seek(QStringLiteral("E"));
    // Without a CENTRALE block there is no insert to look for, and the loop is skipped so that a
    // new one is added.
    for (; !blockId.isEmpty() && inSection(dbc, QStringLiteral("E")); dbc.Skip(1)) {
        if (dbc.GetField(QStringLiteral("DESCR")).trimmed() == insert) {
            placement.id = dbc.GetField(QStringLiteral("ID")).trimmed();
            break;
        }
    }
    if (placement.id.isEmpty()) {
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        dbc.InsertBlock(QString(), centrale, x, y, u, u, 0, QString());
        placement.id = dbc.CurrentId().trimmed();
        placement.after = connectionPoint(x, y, u, u, 0, point);
        return placement;
    }
    placement.moved = true;
    // The cursor still stands on the insert found above. The old position must be read before VX1
    // and VY1 are overwritten, or before would equal after.
    const double sx = field(dbc, "VX2"), sy = field(dbc, "VY2"), rotation = field(dbc, "RAD");
    placement.before = connectionPoint(field(dbc, "VX1"), field(dbc, "VY1"), sx, sy, rotation, point);
    // The point as stored, so the pipe end lands where the symbol's point is read back.
    const QString vx = modGenerale::NumeroInTesto(formatNumber(x, 3));
    const QString vy = modGenerale::NumeroInTesto(formatNumber(y, 3));
    dbc.SetField(QStringLiteral("VX1"), vx);
    dbc.SetField(QStringLiteral("VY1"), vy);
    placement.after = connectionPoint(modGenerale::ValoreNumerico(vx), modGenerale::ValoreNumerico(vy), sx,
                                      sy, rotation, point);
    return placement;
}

QuarterTurn turnQuarter(DrawingStore& dbc, const QString& id) {
    QuarterTurn turn;
    dbc.UseKeyOrder();
    if (!DrawingCursor::seekEntity(dbc, id.trimmed())) {
        return turn;
    }
    turn.found = true;
    // Position, scale and angle are read, and the new angle written, while the cursor is on the
    // insert; blockConnectionPoint below moves it away.
    const double x = field(dbc, "VX1"), y = field(dbc, "VY1"), sx = field(dbc, "VX2"), sy = field(dbc, "VY2");
    turn.oldRad = dbc.GetField(QStringLiteral("RAD"));
    const double rad = modGenerale::ValoreNumerico(turn.oldRad);
    const int quarter = PlanPicking::QuartoDiGiroCentrale(rad);
    // Counting 0 as 360 keeps the result within 0 to 270: 0 becomes 270, and 90 becomes 0.
    turn.newRad = (quarter == 0 ? 360 : quarter) - 90;
    DrawingCursor::setNumber(dbc, "RAD", turn.newRad);
    const QPointF point = blockConnectionPoint(dbc);
    turn.before = connectionPoint(x, y, sx, sy, rad, point);
    turn.after = connectionPoint(x, y, sx, sy, turn.newRad, point);
    return turn;
}

} // namespace BoilerRoomConnection
