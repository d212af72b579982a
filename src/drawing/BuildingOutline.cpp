/*
 * Reads, draws, closes and edits the building outline, and keeps the scratch lines that follow the
 * cursor between clicks. Most operations come in pairs: one overload or helper works on a database
 * already open, and a wrapper taking the plan context opens and closes it around that. Scratch
 * lines are drawn exclusive-or, so each must be drawn once after every placement and once more at
 * the same ends before it moves or goes. The last state of those lines is also input: closing an
 * outline reads the end of line "a", and applying a dragged side reads line "b".
 */
#include "drawing/BuildingOutline.h"

#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PlanContext.h"
#include "drawing/PlanRules.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingTable.h"

#include <cmath>

namespace BuildingOutline {

using namespace DrawingCursor;

namespace {

constexpr int XorMode = -256;
// The outline, the dressing rectangles and the temporary polygon are polygons of this code.
constexpr int OutlinePolygonCode = 7;
// The last point of an outline counts as level with the first within this many drawing units.
constexpr double ClosingBand = 0.5;

// Makes the scratch entity current; false when it does not exist.
bool seekEntity(DrawingControl& dbc, const QString& id) {
    // Entity keys are the letter E and the id, so "a" is sought as "Ea". On success the cursor
    // stays on the record, ready for its fields to be read, set or deleted.
    dbc.Seek(QStringLiteral("E") + id);
    return dbc.Found();
}

// Deletes the first record of the key (section letter and id), if any.
void deleteFirst(DrawingControl& dbc, const QString& key) {
    dbc.Seek(key);
    if (dbc.Found()) {
        // Packing at once lets a repeated call with the same key reach the next record, which the
        // vertex cleanup in PuntoInternoLocali relies on.
        dbc.DeleteRecord();
        dbc.Pack();
    }
}

// One scratch line to show: its fixed entity id and the two ends it should have.
struct Segment {
    const char* id;
    double x1, y1, x2, y2;
};

// Each scratch line: if it exists it is erased where it is and given its new ends, otherwise it is
// created on `layer`. The caller draws them again afterwards.
void placeLines(DrawingControl& dbc, const char* layer, std::initializer_list<Segment> lines) {
    for (const Segment& s : lines) {
        const QString id = QLatin1String(s.id);
        if (seekEntity(dbc, id)) {
            // The erasing draw must see the old ends, so it precedes the field changes. The second
            // seek then puts the cursor back on this record, wherever drawing left it.
            dbc.DrawEntity(id, XorMode);
            seekEntity(dbc, id);
            setNumber(dbc, "VX1", s.x1);
            setNumber(dbc, "VY1", s.y1);
            setNumber(dbc, "VX2", s.x2);
            setNumber(dbc, "VY2", s.y2);
        } else {
            // The layer matters only on creation; a line that already exists keeps the one it was
            // stored with.
            dbc.SetCurrentLayer(QLatin1String(layer));
            dbc.AddLine(id, s.x1, s.y1, s.x2, s.y2);
        }
    }
}

// Completes a placeLines call and must name the same ids. A line left out would be off the view,
// and the erasing draw of the next update would then show it at its old place.
void drawLines(DrawingControl& dbc, std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
        dbc.DrawEntity(QLatin1String(id), XorMode);
    }
}

} // namespace

std::vector<VerticePoligono> LeggiPoligoniLocali(PlanContext& ctx, const QString& path) {
    DrawingControl& dbc = ctx.dbc;
    openDatabase(dbc, path);
    std::vector<VerticePoligono> vertices = LeggiPoligoniLocali(dbc);
    closeDatabase(dbc);
    return vertices;
}

std::vector<VerticePoligono> LeggiPoligoniLocali(DrawingStore& dbc) {
    std::vector<VerticePoligono> vertices;
    // The outline last read, with the content of the table it came from (DrawingTable::contentVersion,
    // which no other content of any table shares): the zone command reads it at both corners.
    static std::uint64_t versioneLetta = 0;
    static std::vector<VerticePoligono> letti;
    // Version 0 stands for no table and never matches, so the records are then always read.
    const std::uint64_t versione = dbc.table() != nullptr ? dbc.table()->contentVersion() : 0;
    // A hit returns before key order or cursor is touched, so callers cannot count on where this
    // function leaves either. An outline found empty is remembered like any other.
    if (versione != 0 && versione == versioneLetta) {
        return letti;
    }
    dbc.UseKeyOrder();
    QString polygonId;
    dbc.Seek(QStringLiteral("E"));
    while (inSection(dbc, QStringLiteral("E"))) {
        if (dbc.GetField(QStringLiteral("LAYER")).trimmed() == QLatin1String("1")) {
            polygonId = dbc.GetField(QStringLiteral("ID")).trimmed();
            break;
        }
        dbc.Skip(1);
    }
    if (!polygonId.isEmpty()) {
        // The vertices are the P records carrying the polygon's id. They are taken in key order
        // until the id changes, and that order defines the sides for the other functions.
        dbc.Seek(QStringLiteral("P") + polygonId);
        while (inSection(dbc, QStringLiteral("P")) &&
               dbc.GetField(QStringLiteral("ID")).trimmed() == polygonId) {
            vertices.push_back(
                {dbc.GetField(QStringLiteral("ID")), field(dbc, "VX1"), field(dbc, "VY1"), {}});
            dbc.Skip(1);
        }
    }
    // Should the copy into letti throw, the version stays 0 and the next call reads the table
    // again instead of returning a partial outline.
    versioneLetta = 0; // kept only once whole
    letti = vertices;
    versioneLetta = versione;
    return vertices;
}

std::optional<std::vector<QPointF>> ContornoDaChiudere(PlanContext& ctx,
                                                       const std::vector<VerticePoligono>& vertices) {
    DrawingControl& dbc = ctx.dbc;
    // The rubber line's end is where the cursor last was: whether the user went across or up last
    // decides which corner closes the outline.
    double yEnd = 0;
    // The rubber line is in the working database, not in the one that holds the outline. If there
    // is no line "a", yEnd stays 0.
    dbc.OpenDrawingDb(ctx.NomeDBGraficoAPP);
    if (seekEntity(dbc, QStringLiteral("a"))) {
        yEnd = field(dbc, "VY2");
    }
    closeDatabase(dbc);
    return ContornoDaChiudere(yEnd, vertices);
}

std::optional<std::vector<QPointF>> ContornoDaChiudere(double yEnd,
                                                       const std::vector<VerticePoligono>& vertices) {
    std::vector<QPointF> cliccati;
    for (const VerticePoligono& v : vertices) {
        cliccati.emplace_back(v.X, v.Y);
    }
    return PlanRules::ChiusuraContorno(cliccati, yEnd, ClosingBand);
}

bool ChiudiPoligonoLocale(PlanContext& ctx, const QString& path,
                          const std::vector<VerticePoligono>& vertices) {
    DrawingControl& dbc = ctx.dbc;
    // The closing must be worked out before line "a" is deleted below, because its end decides the
    // last corner.
    const std::optional<std::vector<QPointF>> contorno = ContornoDaChiudere(ctx, vertices);
    dbc.OpenDrawingDb(ctx.NomeDBGraficoAPP);
    deleteFirst(dbc, QStringLiteral("Ea"));
    closeDatabase(dbc);

    openDatabase(dbc, path);
    if (contorno) {
        ScriviContorno(dbc, *contorno);
        return true;
    }
    // No simple polygon came out, so the clicked points are stored in their order without any
    // added corner.
    std::vector<QPointF> cliccati;
    for (const VerticePoligono& v : vertices) {
        cliccati.emplace_back(v.X, v.Y);
    }
    ScriviContorno(dbc, cliccati);
    return false;
}

// The layer is set before the polygon begins, and the vertices are added in the order given, which
// is the order LeggiPoligoniLocali later walks.
void ScriviContorno(DrawingStore& dbc, const std::vector<QPointF>& contorno) {
    dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
    dbc.BeginPolygon(QString(), OutlinePolygonCode, QString());
    for (const QPointF& p : contorno) {
        dbc.AddVertex(p.x(), p.y());
    }
}

int CancellaLatiIncompiuti(DrawingStore& dbc, const QString& path) {
    OpenDatabase aperto(dbc, path);
    QString numero;
    // Entity records hold the layer's number rather than its name, so LOCALE is first translated.
    // If the database has no such layer, nothing is deleted and the result is 0.
    for (const auto& layer : dbc.layers()) {
        if (layer.name.trimmed() == QLatin1String("LOCALE")) {
            numero = layer.number.trimmed();
        }
    }
    int cancellati = 0;
    if (!numero.isEmpty()) {
        dbc.UseKeyOrder();
        for (dbc.Seek(QStringLiteral("E")); inSection(dbc, QStringLiteral("E")); dbc.Skip(1)) {
            // The closed outline is on the same layer and is told apart by its description, which
            // starts with POLYGON; everything else on the layer goes.
            if (dbc.GetField(QStringLiteral("LAYER")).trimmed() == numero &&
                !dbc.GetField(QStringLiteral("DESCR")).startsWith(QLatin1String("POLYGON"))) {
                dbc.DeleteRecord();
                ++cancellati;
            }
        }
        // Packing waits until the walk is over, so that the records are not rearranged under the
        // cursor, and is skipped when nothing was deleted.
        if (cancellati > 0) {
            dbc.Pack();
        }
    }
    aperto.close();
    return cancellati;
}

int PuntoInternoLocali(PlanContext& ctx, const QString& path, double x, double y, int mode) {
    DrawingControl& dbc = ctx.dbc;
    // The outline is copied to memory and its database closed first, because the same control then
    // opens the working database for the search.
    const std::vector<VerticePoligono> outline = LeggiPoligoniLocali(ctx, path);
    if (outline.size() < 3) {
        return 0; // no outline, or one that encloses nothing
    }
    dbc.OpenDrawingDb(ctx.NomeDBGraficoAPP);
    int result = 0;
    try {
        result = PuntoInternoLocali(dbc, outline, x, y, mode);
    } catch (...) {
        // The search's failure is what the caller must hear; a second one while closing would only
        // hide it.
        try {
            closeDatabase(dbc);
        } catch (...) {
        }
        throw;
    }
    closeDatabase(dbc);
    return result;
}

int PuntoInternoLocali(DrawingControl& appoggio, const std::vector<VerticePoligono>& outline, double x,
                       double y, int mode) {
    if (outline.size() < 3) {
        return 0;
    }
    DrawingControl& dbc = appoggio;
    QString pointId, polygonId;
    // Removes the temporary point and polygon from the working database.
    const auto cleanUp = [&] {
        // An id is filled only once its record exists, so after a failure halfway only what was
        // created is removed. Each call deletes one record: an outline of four vertices takes one
        // call for the polygon entity and four for its vertices. Calls for vertices never added
        // find nothing and do no harm.
        if (!polygonId.isEmpty()) {
            deleteFirst(dbc, QStringLiteral("E") + polygonId);
            for (std::size_t i = 0; i < outline.size(); ++i) {
                deleteFirst(dbc, QStringLiteral("P") + polygonId);
            }
        }
        if (!pointId.isEmpty()) {
            deleteFirst(dbc, QStringLiteral("E") + pointId);
        }
    };

    int result = 0;
    try {
        dbc.AddPoint(QString(), x, y);
        // The new id is taken from the current record, so it must be read before BeginPolygon
        // makes another record current.
        pointId = dbc.GetField(QStringLiteral("ID"));
        dbc.BeginPolygon(QString(), OutlinePolygonCode, QString());
        polygonId = dbc.GetField(QStringLiteral("ID"));
        for (const VerticePoligono& v : outline) {
            dbc.AddVertex(v.X, v.Y);
        }

        dbc.SetSearchPolygon(polygonId);
        dbc.SearchInPolygon(mode, 0);
        // The working database may also hold scratch lines that the search reports. Each further
        // search starts from the record of the last hit, until the temporary point turns up or
        // nothing more is found.
        while (dbc.Found()) {
            if (dbc.GetField(QStringLiteral("ID")) == pointId) {
                result = 1;
                break;
            }
            dbc.SearchInPolygon(mode, dbc.RecordNumber());
        }
    } catch (...) {
        // The step's failure is what the caller must hear; a second one while cleaning up would
        // only hide it.
        try {
            cleanUp();
        } catch (...) {
        }
        throw;
    }
    // This stands outside the try block, so a failure of the cleanup itself reaches the caller and
    // does not start a second cleanup.
    cleanUp();
    return result;
}

int TrovaLatoParete(double& x, double& y, const std::vector<VerticePoligono>& vertices,
                    std::vector<VerticePoligono>& side, double tolerance) {
    const std::size_t count = vertices.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = i + 1 < count ? i + 1 : 0;
        const VerticePoligono& a = vertices[i];
        const VerticePoligono& b = vertices[next];
        // Only an axis-parallel side snaps: moving a point onto the vertical or horizontal line
        // through a slanted side's first vertex would take it off the wall.
        bool hit = false;
        // The ends are excluded, so a point level with a corner does not match this side. With a
        // side from (0, 0) to (100, 0) and tolerance 5, the point (40, 3) becomes (40, 0), while
        // (100, 3) is not on it.
        if (a.X == b.X && std::abs(x - a.X) < tolerance && PlaneGeometry::Minimo(a.Y, b.Y) < y &&
            y < PlaneGeometry::Massimo(a.Y, b.Y)) {
            x = a.X;
            hit = true;
        } else if (a.Y == b.Y && std::abs(y - a.Y) < tolerance && PlaneGeometry::Minimo(a.X, b.X) < x &&
                   x < PlaneGeometry::Massimo(a.X, b.X)) {
            y = a.Y;
            hit = true;
        }
        if (!hit) {
            continue;
        }
        std::size_t from = i, to = next;
        // Only a horizontal first side can be reported as the closing one, since on a vertical one
        // the snapped x equals both vertices' x. With vertices (20, 10) and (100, 10), tolerance 5
        // and point (22, 11), the compared value is 20, which is neither 100 nor 10, so the last
        // vertex and vertex 0 are returned. At x = 60 the compared value is 10 and side 0-1 stays.
        if (i == 0 && count > 1) {
            const VerticePoligono& v0 = vertices[0];
            const VerticePoligono& v1 = vertices[1];
            const double compared = std::abs(x - v0.X) < tolerance ? v0.X : v0.Y;
            if (compared != v1.X && compared != v1.Y) {
                from = count - 1;
                to = 0;
            }
        }
        // Five elements are what AggiornaRettangoloOrtogonale requires. It expects the side's ends
        // in elements 2 and 3, whereas they are put in 1 and 2 here, so the caller has to
        // rearrange them and add the neighbours.
        if (side.size() < 5) {
            side.resize(5);
        }
        side[1] = {QString::number(from), vertices[from].X, vertices[from].Y, vertices[from].IdGrafico};
        side[2] = {QString::number(to), vertices[to].X, vertices[to].Y, vertices[to].IdGrafico};
        return 1;
    }
    return 0;
}

void AggiornaLineaElastica(PlanContext& ctx, const QString& path, double& x, double& y, int angleSnap) {
    DrawingControl& dbc = ctx.dbc;
    openDatabase(dbc, path);
    AggiornaLineaElastica(dbc, {ctx.Curr_X_Click, ctx.Curr_Y_Click}, x, y, angleSnap);
    closeDatabase(dbc);
}

void AggiornaLineaElastica(DrawingControl& dbc, QPointF da, double& x, double& y, int angleSnap) {
    dbc.UseKeyOrder();
    // The snap comes before the line is touched and changes x and y themselves, so the stored end
    // and the caller's point agree.
    if (angleSnap == -1) {
        PlaneGeometry::AgganciaAngolo45(da.x(), da.y(), x, y);
    }
    // An existing line only has its free end moved; its start stays where it was created, and da
    // is used only for a new line.
    if (seekEntity(dbc, QStringLiteral("a"))) {
        dbc.DrawEntity(QStringLiteral("a"), XorMode);
        seekEntity(dbc, QStringLiteral("a"));
        setNumber(dbc, "VX2", x);
        setNumber(dbc, "VY2", y);
    } else {
        dbc.SetCurrentLayer(QStringLiteral("LINEA"));
        dbc.AddLine(QStringLiteral("a"), da.x(), da.y(), x, y);
    }
    // Both branches end with this one draw: it shows a new line, or the moved one after its old
    // image was erased.
    dbc.DrawEntity(QStringLiteral("a"), XorMode);
}

void AggiornaRettangoloElastico(PlanContext& ctx, const QString& /*path*/, double x, double y) {
    DrawingControl& dbc = ctx.dbc;
    dbc.OpenDrawingDb(ctx.NomeDBGraficoAPP);
    AggiornaRettangoloElastico(dbc, {ctx.Curr_X_Click, ctx.Curr_Y_Click}, x, y);
    closeDatabase(dbc);
}

void AggiornaRettangoloElastico(DrawingControl& dbc, QPointF da, double x, double y) {
    const double cx = da.x();
    const double cy = da.y();
    dbc.SetCurrentLayer(QStringLiteral("LINEA"));
    // The four sides run round from the click. From (10, 20) to a cursor at (40, 60), "a" goes up
    // to (10, 60), "b" across to (40, 60), "c" down to (40, 20) and "d" back to the click.
    placeLines(dbc, "LINEA",
               {{"a", cx, cy, cx, y}, {"b", cx, y, x, y}, {"c", x, y, x, cy}, {"d", x, cy, cx, cy}});
    drawLines(dbc, {"a", "b", "c", "d"});
}

void CancellaElastico(DrawingControl& dbc, bool dallaVista) {
    static const char* const ids[] = {"a", "b", "c", "d"};
    // Drawing goes by id and needs the stored ends, so it must happen before the records are
    // deleted.
    if (dallaVista) {
        for (const char* id : ids) {
            dbc.DrawEntity(QLatin1String(id), XorMode);
        }
    }
    bool cancellati = false;
    for (const char* id : ids) {
        // The first record of each id, as each was added once.
        if (seekEntity(dbc, QLatin1String(id))) {
            dbc.DeleteRecord();
            cancellati = true;
        }
    }
    if (cancellati) {
        dbc.Pack();
    }
}

// On success the cursor is left on line "a"; PrendiLineaElastica deletes the current record on the
// strength of that.
std::optional<std::array<double, 4>> LeggiLineaElastica(DrawingControl& dbc) {
    dbc.UseKeyOrder();
    if (!seekEntity(dbc, QStringLiteral("a"))) {
        return std::nullopt;
    }
    return std::array<double, 4>{field(dbc, "VX1"), field(dbc, "VY1"), field(dbc, "VX2"), field(dbc, "VY2")};
}

std::optional<std::array<double, 4>> PrendiLineaElastica(DrawingControl& dbc) {
    const auto linea = LeggiLineaElastica(dbc);
    if (linea) {
        // The cursor is on it.
        dbc.DeleteRecord();
        dbc.Pack();
    }
    return linea;
}

void DisegnaCroce(PlanContext& ctx, const QString& path, double x, double y, double startX, double startY,
                  double lengthH, double lengthV) {
    DrawingControl& dbc = ctx.dbc;
    dbc.OpenDrawingDb(path);
    dbc.UseKeyOrder();
    // Each line follows one cursor coordinate: "z" takes y and "w" takes x. With startX 0, lengthH
    // 500 and y 30, "z" runs from (0, 30) to (500, 30).
    placeLines(dbc, "CROCE", {{"z", startX, y, startX + lengthH, y}, {"w", x, startY, x, startY + lengthV}});
    drawLines(dbc, {"z", "w"});
    closeDatabase(dbc);
}

void AggiornaRettangoloOrtogonale(PlanContext& ctx, const QString& path,
                                  const std::vector<VerticePoligono>& side, double x, double y) {
    if (side.size() < 5) {
        return; // no side was found to drag
    }
    DrawingControl& dbc = ctx.dbc;
    const VerticePoligono &p1 = side[1], &p2 = side[2], &p3 = side[3], &p4 = side[4];
    // A side whose ends differ in x is treated as horizontal and moves in y. For ends (0, 50) and
    // (80, 50) and a cursor at y = 70, "b" becomes (0, 70) to (80, 70), while "a" and "c" stretch
    // from the fixed outer vertices to its new ends.
    const bool movesInY = p2.X != p3.X;
    dbc.OpenDrawingDb(path);
    if (movesInY) {
        placeLines(dbc, "LINEA",
                   {{"a", p1.X, p1.Y, p2.X, y}, {"b", p2.X, y, p3.X, y}, {"c", p3.X, y, p4.X, p4.Y}});
    } else {
        placeLines(dbc, "LINEA",
                   {{"a", p1.X, p1.Y, x, p2.Y}, {"b", x, p2.Y, x, p3.Y}, {"c", x, p3.Y, p4.X, p4.Y}});
    }
    closeDatabase(dbc);
    dbc.OpenDrawingDb(path);
    drawLines(dbc, {"a", "b", "c"});
    closeDatabase(dbc);
}

void ModificaPoligonoLocale(PlanContext& ctx, const QString& path) {
    DrawingControl& dbc = ctx.dbc;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    dbc.OpenDrawingDb(ctx.NomeDBGraficoAPP);
    // The dragged position exists only in line "b", so it must be read before the drag lines are
    // removed below. Its first end came from side[2] and its second from side[3], and they go to
    // "mod1" and "mod2" in that order.
    if (seekEntity(dbc, QStringLiteral("b"))) {
        x1 = field(dbc, "VX1");
        y1 = field(dbc, "VY1");
        x2 = field(dbc, "VX2");
        y2 = field(dbc, "VY2");
    }
    closeDatabase(dbc);
    std::vector<VerticePoligono>& outline = ctx.VerticiModificaLocale;
    for (std::size_t i = 1; i < outline.size(); ++i) {
        if (outline[i].Nome.compare(QLatin1String("mod1"), Qt::CaseInsensitive) == 0) {
            outline[i].X = x1;
            outline[i].Y = y1;
        } else if (outline[i].Nome.compare(QLatin1String("mod2"), Qt::CaseInsensitive) == 0) {
            outline[i].X = x2;
            outline[i].Y = y2;
        }
    }
    DrawingRecords::CancellaRettangoloTemporaneo(dbc, ctx.NomeDBGraficoAPP);
    DrawingRecords::CancellaLayerTemporaneo(dbc, path);
    // No database is open here: the control keeps the layer for the open the writer makes.
    dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
    DrawingRecords::ScriviPoligonoLocale(dbc, path, outline);
}

void DisegnaRettangoloVestizione(PlanContext& ctx, const QString& path, double x, double y) {
    DrawingControl& dbc = ctx.dbc;
    // The scratch rectangle is in the working database, so it is removed there before the database
    // at path is opened for the lasting one.
    for (const char* id : {"a", "b", "c", "d"}) {
        DrawingRecords::CancellaEntitaGrafica(dbc, ctx.NomeDBGraficoAPP, QLatin1String(id));
    }
    openDatabase(dbc, path);
    AggiungiRettangoloVestizione(dbc, {ctx.Curr_X_Click, ctx.Curr_Y_Click}, {x, y});
    closeDatabase(dbc);
}

void AggiungiRettangoloVestizione(DrawingStore& dbc, QPointF a, QPointF b) {
    dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
    dbc.BeginPolygon(QString(), OutlinePolygonCode, QString());
    // The corners follow the same way round as the rubber rectangle: from (10, 20) to (40, 60)
    // they are (10, 20), (10, 60), (40, 60) and (40, 20). Two opposite corners in any arrangement
    // will do.
    dbc.AddVertex(a.x(), a.y());
    dbc.AddVertex(a.x(), b.y());
    dbc.AddVertex(b.x(), b.y());
    dbc.AddVertex(b.x(), a.y());
}

} // namespace BuildingOutline
