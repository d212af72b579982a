#pragma once

#include <QPointF>
#include <QString>

class DrawingStore;

// Where the pipes of the boiler room connect. The boiler room is an insert of the block "CENTRALE" in
// the main drawing database; the block's member "POINT" is the connection point in block units, which
// the insert's scale stretches and its rotation turns about the insertion point. The boiler room only
// ever stands at a quarter turn (PlanPicking::QuartoDiGiroCentrale reads any other angle as 0).
namespace BoilerRoomConnection {

// On the open database: the "POINT" member of the first block named "CENTRALE", block units; (0, 0)
// when the block or the member is missing, so that the pipe ends then follow the insertion point.
// The database is left in key order, its cursor wherever the search ended.
QPointF blockConnectionPoint(DrawingStore& dbc);

// On the open database: the "POINT" member of the block with that id, block units; (0, 0) without
// one. Only the block's own members are searched. The cursor is left wherever the search ended.
QPointF pointMember(DrawingStore& dbc, const QString& blockId);

// The connection point on the plan of a boiler room inserted at (x, y) with scale (sx, sy) and
// rotation `rotation` (degrees): (x, y) + R(px·sx, py·sy), R the quarter turn of the rotation.
QPointF connectionPoint(double x, double y, double sx, double sy, double rotation, const QPointF& blockPoint);

// The scale that makes the boiler room centred on (cx, cy) reach the cursor (x, y) with its sides:
// the distances along the plan's axes, exchanged when the block's X axis lies along the plan's Y axis
// (90 and 270 degrees). No limit: a cursor on a centre line gives 0 on that axis.
QPointF resizedScale(double cx, double cy, double x, double y, double rotation);

// What placing the boiler room did: the insert's id; whether an existing one was moved, and then its
// connection point before and after; a new one's connection point is `after`.
struct Placement {
    QString id;
    bool moved = false;
    QPointF before, after;
};

// On the open main database: puts the boiler room at (x, y). Without one (no insert of the first block
// "CENTRALE" in key order), a new insert on layer "ANDATARITORNO", scale u both ways, rotation 0. With
// one, the first insert in key order moves there, its insertion point stored with three decimals
// ("0.000") and its scale and rotation kept; the connection point after the move is the one of the
// stored point. Pipe ends are the caller's.
Placement place(DrawingStore& dbc, double x, double y, double u);

// What a quarter turn of the boiler room did: whether the insert was found, its angle as stored before
// (to put back), and its connection point before and after the turn.
struct QuarterTurn {
    bool found = false;
    QString oldRad;
    double newRad = 0;
    QPointF before, after;
};

// On the open main database: turns the boiler-room insert `id` by a quarter, clockwise as its popup
// does: 0, 270, 180, 90, 0. An angle that is not a quarter turn counts as 0 (as for its connection
// point), so the turn writes 270 and the pipe end leaves from the point at 0. The block's "POINT" is
// the first CENTRALE block's (the insertion point without one). Nothing is written for a missing id.
QuarterTurn turnQuarter(DrawingStore& dbc, const QString& id);

} // namespace BoilerRoomConnection
