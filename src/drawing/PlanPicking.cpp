/*
 * Finds the drawn entity under a point of the plan by walking the records of a drawing database,
 * and deletes the texts inside a window. Section N gives block ids by name, L layer numbers, E the
 * entities and P the vertices of polygons. A search opens the database, turns names into ids,
 * walks E comparing DESCR or Layer before it tests the geometry, and closes the database again.
 * Symbols are hit by a box around their insertion point, lines and polygon sides by a
 * perpendicular foot, which moves the caller's point. The walks rely on the key order set at
 * opening.
 */
#include "drawing/PlanPicking.h"

#include "core/modGenerale.h"
#include "drawing/PlanContext.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace PlanPicking {

namespace {

using PlaneGeometry::Massimo;
using PlaneGeometry::Minimo;
using PlaneGeometry::PiedePerpendicolare;

// Highlight colour of a picked symbol: red.
constexpr int Red = 1;
// The free drawing's layer, by number: its texts are found by it.
const QLatin1String LayerVestizioneNumber("5");

void openDatabase(DrawingControl& dbc, const QString& path) {
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(path);
    dbc.UseKeyOrder();
}

// No scope guard calls this, so each way out of a procedure that opened the database has to, early
// returns included.
void closeDatabase(DrawingControl& dbc) {
    dbc.OpenDrawingDb(QString());
}

// The walk of one section from the record Seek found: true while the current record belongs to it.
bool inSection(const DrawingControl& dbc, const QString& section) {
    return dbc.GetField(QStringLiteral("SECTION")) == section && !dbc.Eof();
}

QString text(const DrawingControl& dbc, const char* name) {
    return dbc.GetField(QLatin1String(name)).trimmed();
}

double number(const DrawingControl& dbc, const char* name) {
    return modGenerale::ValoreNumerico(dbc.GetField(QLatin1String(name)));
}

// The ids of the blocks with these names; a later definition of a name replaces an earlier one, a
// name without a definition gives the empty text.
std::vector<QString> blockIds(DrawingControl& dbc, const QStringList& names) {
    std::vector<QString> ids(static_cast<std::size_t>(names.size()));
    dbc.Seek(QStringLiteral("N"));
    while (inSection(dbc, QStringLiteral("N"))) {
        const auto index = names.indexOf(text(dbc, "DESCR"));
        if (index >= 0) {
            ids[static_cast<std::size_t>(index)] = text(dbc, "ID");
        }
        dbc.Skip(1);
    }
    return ids;
}

// The id of the first block with this name, or the empty text.
QString firstBlockId(DrawingControl& dbc, const QString& name) {
    dbc.Seek(QStringLiteral("N"));
    while (inSection(dbc, QStringLiteral("N"))) {
        if (text(dbc, "DESCR") == name) {
            return text(dbc, "ID");
        }
        dbc.Skip(1);
    }
    return {};
}

// The numbers of the layers with these names, in key order.
QStringList layerNumbers(DrawingControl& dbc, const QStringList& names) {
    QStringList numbers;
    dbc.Seek(QStringLiteral("L"));
    while (inSection(dbc, QStringLiteral("L"))) {
        if (names.contains(text(dbc, "DESCR"))) {
            numbers << text(dbc, "ID");
        }
        dbc.Skip(1);
    }
    return numbers;
}

bool isInsertOf(const QString& descr, const QString& blockId) {
    // The DESCR of an insert is the word INSERT, four spaces and the block id. An empty id stands
    // for a block that is not defined and matches nothing.
    return !blockId.isEmpty() && descr == QStringLiteral("INSERT    ") + blockId;
}

// Whether the point lies in the axis-parallel box of half sides (hx, hy) around the current insert's
// insertion point, borders included.
bool inBox(const DrawingControl& dbc, double x, double y, double hx, double hy) {
    const double cx = number(dbc, "VX1");
    const double cy = number(dbc, "VY1");
    return cx - hx <= x && x <= cx + hx && cy - hy <= y && y <= cy + hy;
}

// The perpendicular-foot test of the current line record against the point, which moves to the foot on
// a hit.
bool hitLine(const DrawingControl& dbc, double& x, double& y, double u) {
    return PiedePerpendicolare(number(dbc, "VX1"), number(dbc, "VY1"), number(dbc, "VX2"), number(dbc, "VY2"),
                               x, y, u, x, y);
}

// The unit and door-unit symbols' pick boxes, as half sides in metres.
struct UnitBox {
    const char* block;
    double halfX;
    double halfY;
};
// The position in this table is what findUnit returns and TrovaApparecchio turns back into a block
// name. The sides are multiplied by u at the test: 0.3 m at 100 units per metre reaches 30 units
// to each side.
constexpr UnitBox UnitBoxes[] = {
    {"VENTILAROSC", 0.5, 0.5}, {"VENTILAROP", 0.3, 0.5}, {"VENTILAROSA", 0.5, 0.5}};
constexpr UnitBox DoorUnitBox = {"VENTILAROSBP", 0.5, 0.5};

// The first insert in key order of one of the boxes' blocks whose box holds the point, trying the boxes
// in their order on each record; -1 when none. The id is set on a hit and emptied before the walk
// when at least one block exists.
template <std::size_t N>
int findUnit(DrawingControl& dbc, const UnitBox (&boxes)[N], double x, double y, double u, QString& id) {
    QStringList names;
    for (const UnitBox& box : boxes) {
        names << QLatin1String(box.block);
    }
    const std::vector<QString> ids = blockIds(dbc, names);
    bool anyBlock = false;
    for (const QString& blockId : ids) {
        anyBlock = anyBlock || !blockId.isEmpty();
    }
    // Leaves before id is cleared, so the caller's value survives when the drawing defines none of
    // the blocks, and the callers' highlight then runs on that value.
    if (!anyBlock) {
        return -1;
    }
    id.clear();
    dbc.Seek(QStringLiteral("E"));
    while (inSection(dbc, QStringLiteral("E"))) {
        const QString descr = text(dbc, "DESCR");
        for (std::size_t i = 0; i < N; ++i) {
            if (isInsertOf(descr, ids[i]) && inBox(dbc, x, y, boxes[i].halfX * u, boxes[i].halfY * u)) {
                id = text(dbc, "ID");
                return static_cast<int>(i);
            }
        }
        dbc.Skip(1);
    }
    return -1;
}

} // namespace

int QuartoDiGiroCentrale(double rotation) {
    // fmod keeps the sign of its argument: 450 gives 90, while -90 stays -90 and needs the turn
    // added below to become 270. The comparison after it is exact, so 45 and 90.5 both end as 0.
    double angle = std::fmod(rotation, 360.0);
    if (angle < 0) {
        angle += 360.0;
    }
    if (angle == 90 || angle == 180 || angle == 270) {
        return static_cast<int>(angle);
    }
    return 0;
}

void TrovaCentrale(PlanContext& ctx, const QString& path, double x, double y, double /*u*/, QString& id) {
    DrawingControl& dbc = ctx.dbc;
    openDatabase(dbc, path);
    id.clear();
    const QString blockId = firstBlockId(dbc, QStringLiteral("CENTRALE"));
    if (!blockId.isEmpty()) {
        dbc.Seek(QStringLiteral("E"));
        while (inSection(dbc, QStringLiteral("E"))) {
            if (isInsertOf(text(dbc, "DESCR"), blockId)) {
                // The half sides come from the insert record itself and are compared with the
                // coordinates directly, so they are not scaled by u as the UnitBoxes are.
                const double sx = number(dbc, "VX2");
                const double sy = number(dbc, "VY2");
                const int quarter = QuartoDiGiroCentrale(number(dbc, "RAD"));
                // A quarter turn exchanges the sides: half sides 3 and 1 at 90 degrees make a box
                // reaching 1 along x and 3 along y.
                const bool swapped = quarter == 90 || quarter == 270;
                if (inBox(dbc, x, y, swapped ? sy : sx, swapped ? sx : sy)) {
                    id = text(dbc, "ID");
                    break;
                }
            }
            dbc.Skip(1);
        }
    }
    closeDatabase(dbc);
}

void TrovaTubo(PlanContext& ctx, const QString& path, double& x, double& y, double u, QString& id) {
    DrawingControl& dbc = ctx.dbc;
    openDatabase(dbc, path);
    id.clear();
    const QStringList pipeLayers =
        layerNumbers(dbc, {QStringLiteral("ANDATARITORNO"), QStringLiteral("ANDATA"),
                           QStringLiteral("RITORNO"), QStringLiteral("ABBINATI")});
    if (!pipeLayers.isEmpty()) {
        dbc.Seek(QStringLiteral("E"));
        while (inSection(dbc, QStringLiteral("E"))) {
            // hitLine has to be the last test, because a hit moves the point; lines on other
            // layers are ruled out before they can do so.
            if (text(dbc, "DESCR") == QLatin1String("LINE") && pipeLayers.contains(text(dbc, "Layer")) &&
                hitLine(dbc, x, y, u)) {
                id = text(dbc, "ID");
                // The walk must end here: x and y now hold the foot on this line, and going on
                // would measure later lines from there.
                break;
            }
            dbc.Skip(1);
        }
    }
    closeDatabase(dbc);
}

void TrovaApparecchio(PlanContext& ctx, const QString& path, double x, double y, QString& id, QString& block,
                      double u) {
    DrawingControl& dbc = ctx.dbc;
    openDatabase(dbc, path);
    block.clear();
    const int found = findUnit(dbc, UnitBoxes, x, y, u, id);
    if (found >= 0) {
        block = QLatin1String(UnitBoxes[found].block);
    }
    dbc.HighlightEntity(id, Red);
    closeDatabase(dbc);
}

void TrovaUSP(PlanContext& ctx, const QString& path, double x, double y, QString& id, double u) {
    DrawingControl& dbc = ctx.dbc;
    openDatabase(dbc, path);
    const UnitBox boxes[] = {DoorUnitBox};
    findUnit(dbc, boxes, x, y, u, id);
    dbc.HighlightEntity(id, Red);
    closeDatabase(dbc);
}

void CancellaTestiInFinestra(PlanContext& ctx, const QString& path, double x1, double y1, double x2,
                             double y2) {
    DrawingControl& dbc = ctx.dbc;
    openDatabase(dbc, path);
    CancellaTestiInFinestra(dbc, x1, y1, x2, y2);
    closeDatabase(dbc);
}

// Expects the database open and in key order, and leaves it open; the overload above adds the
// opening and closing.
void CancellaTestiInFinestra(DrawingControl& dbc, double x1, double y1, double x2, double y2) {
    const double minX = Minimo(x1, x2), maxX = Massimo(x1, x2);
    const double minY = Minimo(y1, y2), maxY = Massimo(y1, y2);
    dbc.Seek(QStringLiteral("E"));
    while (inSection(dbc, QStringLiteral("E"))) {
        if (dbc.GetField(QStringLiteral("DESCR")).contains(QLatin1String("TEXT")) &&
            text(dbc, "Layer") == LayerVestizioneNumber) {
            const double tx = number(dbc, "VX1");
            const double ty = number(dbc, "VY1");
            // Strict on every side: in a window from 3 to 8 a text at x = 8 stays. Only the point
            // in VX1 and VY1 counts, not how far the lettering reaches.
            if (minX < tx && tx < maxX && minY < ty && ty < maxY) {
                dbc.DeleteRecord();
            }
        }
        dbc.Skip(1);
    }
    // One Pack after the walk: until then the deleted records are only marked, so Skip keeps its
    // place among them.
    dbc.Pack();
}

void TrovaVestizione(PlanContext& ctx, const QString& path, double& x, double& y, double u, QString& id,
                     bool& polygon) {
    DrawingControl& dbc = ctx.dbc;
    openDatabase(dbc, path);
    id.clear();
    polygon = false;
    const QStringList layer = layerNumbers(dbc, {QStringLiteral("VESTIZIONE")});
    if (layer.isEmpty()) {
        closeDatabase(dbc);
        return;
    }
    const QString layerNumber = layer.front();

    dbc.Seek(QStringLiteral("E"));
    while (inSection(dbc, QStringLiteral("E"))) {
        if (text(dbc, "DESCR") == QLatin1String("LINE") && text(dbc, "Layer") == layerNumber &&
            hitLine(dbc, x, y, u)) {
            id = text(dbc, "ID");
            closeDatabase(dbc);
            return;
        }
        dbc.Skip(1);
    }

    // The ids are gathered before any polygon is examined, because seeking vertices in section P
    // moves the cursor that this walk of E depends on.
    QStringList polygonIds;
    dbc.Seek(QStringLiteral("E"));
    while (inSection(dbc, QStringLiteral("E"))) {
        if (text(dbc, "DESCR").contains(QLatin1String("POLYGON")) && text(dbc, "Layer") == layerNumber) {
            polygonIds << text(dbc, "ID");
        }
        dbc.Skip(1);
    }

    for (const QString& polygonId : polygonIds) {
        dbc.Seek(QStringLiteral("P") + polygonId);
        // A seek goes by the start of the key, so one for P1 could stop at P12; comparing the id
        // keeps another polygon's vertices out.
        if (!dbc.Found() || !inSection(dbc, QStringLiteral("P")) || text(dbc, "ID") != polygonId) {
            continue;
        }
        const double firstX = number(dbc, "VX1");
        const double firstY = number(dbc, "VY1");
        double lastX = firstX, lastY = firstY;
        int vertices = 1;
        bool matched = false;
        dbc.Skip(1);
        while (inSection(dbc, QStringLiteral("P")) && text(dbc, "ID") == polygonId) {
            const double vx = number(dbc, "VX1");
            const double vy = number(dbc, "VY1");
            ++vertices;
            // Each vertex ends the side begun by the one before. For vertices A, B, C this tests
            // AB and BC, and the step after the loop tests CA.
            if (PiedePerpendicolare(lastX, lastY, vx, vy, x, y, u, x, y)) {
                matched = true;
                break;
            }
            lastX = vx;
            lastY = vy;
            dbc.Skip(1);
        }
        // The side back to the first vertex has no record of its own; a lone vertex has no side to
        // test.
        if (!matched && vertices >= 2) {
            matched = PiedePerpendicolare(firstX, firstY, lastX, lastY, x, y, u, x, y);
        }
        // The loop goes on after a hit, so a later polygon that matches too replaces this id,
        // measured from the foot just found.
        if (matched) {
            id = polygonId;
            polygon = true;
        }
    }
    closeDatabase(dbc);
}

} // namespace PlanPicking
