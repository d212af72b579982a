#include "drawing/PipeConnection.h"

#include "drawing/BoilerRoomConnection.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PipeSplitting.h"
#include "drawing/PlanContext.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingTable.h"
#include "platform/cad/PlanShapes.h"

#include <QPolygonF>

namespace PipeConnection {

namespace {

using DrawingCursor::field;
using DrawingCursor::inSection;
using PlaneGeometry::Distanza;

const QLatin1String Centrale("CENTRALE");
const QLatin1String Attacco("ATTACCO");
const QLatin1String DoorUnitFamily("USP");

// The pick apertures of the boiler room's search, in pixels: wide while it runs, then the usual one.
constexpr int CentraleAperture = 20;
constexpr int UsualAperture = 6;

QString text(const DrawingStore& dbc, const char* name) {
    return dbc.GetField(QLatin1String(name)).trimmed();
}

// The id of the first block definition ("N") or layer ("L"), in key order, with that name; empty when
// none.
QString firstIdNamed(DrawingStore& dbc, const QString& section, const QString& name) {
    dbc.Seek(section);
    for (; inSection(dbc, section); dbc.Skip(1)) {
        if (text(dbc, "DESCR") == name) {
            return text(dbc, "ID");
        }
    }
    return {};
}

// Whether the boiler-room insert with that id is among the entities the control's nearest-entity
// search finds at the point. The cursor is left on whatever the search ended at.
bool centraleAtPoint(DrawingControl& dbc, const QString& id, double x, double y) {
    dbc.SetPickAperture(CentraleAperture);
    dbc.FindNearest(x, y, 0);
    bool hit = false;
    while (dbc.Found()) {
        if (dbc.CurrentId().trimmed() == id) {
            hit = true;
            break;
        }
        dbc.FindNearest(x, y, dbc.RecordNumber());
    }
    dbc.SetPickAperture(UsualAperture);
    return hit;
}

// Whether the point lies within the box of the insert's shapes (its symbol on the plan).
bool dentroIlSimbolo(const DrawingTable& table, DrawingTable::RecNo rec, double x, double y) {
    ShapeList forme;
    PlanShapeBuilder(table).addRecord(rec, forme);
    if (forme.points.empty()) {
        return false;
    }
    return QPolygonF(QList<QPointF>(forme.points.begin(), forme.points.end())).boundingRect().contains(x, y);
}

} // namespace

QString TrovaPuntoAttacco(PlanContext& ctx, const QString& path, double u, const QString& blocco,
                          const QString& tipo, double& x, double& y, bool& tipoErrato) {
    DrawingControl& dbc = ctx.dbc;
    tipoErrato = false;
    DrawingCursor::OpenDatabase open(dbc, path);
    dbc.UseKeyOrder();
    const QString blockId = firstIdNamed(dbc, QStringLiteral("N"), blocco);
    if (blockId.isEmpty()) {
        open.close();
        return {};
    }
    const QPointF point = BoilerRoomConnection::pointMember(dbc, blockId);
    const bool centrale = blocco == Centrale;
    const bool attacco = blocco == Attacco;
    const QString insert = QStringLiteral("INSERT    ") + blockId;
    const double reach = PlaneGeometry::PickDistanceMetres * u;

    // The entities are read from the table itself: through the cursor's named fields the walk of a
    // large plan takes longer than a click may.
    const DrawingTable& table = *dbc.table();
    const QByteArray insertBytes = insert.toUtf8();
    QString result;
    const auto [first, last] = table.sectionRange('E');
    for (std::size_t pos = first; pos < last; ++pos) {
        const DrawingTable::RecNo rec = table.atPosition(pos);
        if (table.rawField(rec, DrawingField::Descr).trimmed() != insertBytes) {
            continue;
        }
        const QString id = table.field(rec, DrawingField::Id).trimmed();
        // Only the boiler room turns its connection point; other symbols' attachments are never rotated.
        const QPointF at = BoilerRoomConnection::connectionPoint(
            table.number(rec, DrawingField::VX1), table.number(rec, DrawingField::VY1),
            table.number(rec, DrawingField::VX2), table.number(rec, DrawingField::VY2),
            centrale ? table.number(rec, DrawingField::Rad) : 0, point);
        if (centrale) {
            // A user aims a pipe at the connection circle, which lies outside the symbol's square, or
            // clicks inside the square, far from its sides at a close zoom: both take the boiler room,
            // as a click the control's pick finds on the symbol does.
            if (Distanza(x, y, at.x(), at.y()) >= reach && !dentroIlSimbolo(table, rec, x, y) &&
                !centraleAtPoint(dbc, id, x, y)) {
                continue;
            }
            result = id;
        } else if (Distanza(x, y, at.x(), at.y()) < reach) {
            if (!attacco) {
                result = id;
            } else {
                const QString kind = table.field(rec, DrawingField::Text).trimmed();
                if (kind.contains(DoorUnitFamily) == tipo.contains(DoorUnitFamily)) {
                    if (kind == tipo) {
                        result = id;
                    } else {
                        tipoErrato = true;
                    }
                }
            }
        } else {
            continue;
        }
        // The first symbol in reach ends the search, whether it was taken or not.
        if (!result.isEmpty()) {
            x = at.x();
            y = at.y();
        }
        break;
    }
    open.close();
    return result;
}

AggancioTubo AgganciaTubo(PlanContext& ctx, const QString& path, double u, const QString& layer,
                          const QString& jobPath, double& x, double& y, bool perpendicolare, bool spezza) {
    DrawingControl& dbc = ctx.dbc;
    AggancioTubo found;
    DrawingCursor::OpenDatabase open(dbc, path);
    dbc.UseKeyOrder();
    const QString layerNo = firstIdNamed(dbc, QStringLiteral("L"), layer);
    if (layerNo.isEmpty()) {
        open.close();
        return found;
    }

    const double reach = PlaneGeometry::PickDistanceMetres * u;
    double px = x, py = y;
    // The lines are read from the table itself, as the attachments are; the hit line becomes the
    // current record for the split.
    const DrawingTable& table = *dbc.table();
    const QByteArray layerBytes = layerNo.toUtf8();
    const auto [first, last] = table.sectionRange('E');
    for (std::size_t pos = first; pos < last; ++pos) {
        const DrawingTable::RecNo rec = table.atPosition(pos);
        if (table.rawField(rec, DrawingField::Layer).trimmed() != layerBytes ||
            table.rawField(rec, DrawingField::Descr).trimmed() != "LINE") {
            continue;
        }
        const SegmentoTubo line{table.number(rec, DrawingField::VX1), table.number(rec, DrawingField::VY1),
                                table.number(rec, DrawingField::VX2), table.number(rec, DrawingField::VY2),
                                0};
        if (Distanza(x, y, line.VX1, line.VY1) < reach) {
            found.esito = 2;
            px = line.VX1;
            py = line.VY1;
        } else if (Distanza(x, y, line.VX2, line.VY2) < reach) {
            found.esito = 1;
            px = line.VX2;
            py = line.VY2;
        } else if (perpendicolare && PlaneGeometry::PiedePerpendicolare(line.VX1, line.VY1, line.VX2,
                                                                        line.VY2, x, y, u, px, py)) {
            found.esito = 3;
        }
        if (found.esito != -1) {
            found.idTubo = table.field(rec, DrawingField::Id).trimmed();
            found.linea = line;
            dbc.setCurrentRecord(rec);
            break;
        }
    }
    if (found.esito == -1) {
        open.close();
        return found;
    }
    x = px;
    y = py;
    if (!spezza || !PipeSplitting::HaRigheTubo(jobPath, found.idTubo)) {
        open.close();
        return found;
    }

    // From here on the pipe changes whole or not at all; the hit line is still the current record.
    PipeSplitting::SpezzaturaTubo scope(dbc, path, jobPath, found.idTubo);
    const bool fineSegmento = found.esito != 2;
    if (found.esito == 3) {
        dbc.SetCurrentLayer(layer);
        DrawingCursor::setNumber(dbc, "VX2", x);
        DrawingCursor::setNumber(dbc, "VY2", y);
        dbc.AddLine(found.idTubo, x, y, found.linea.VX2, found.linea.VY2);
    }
    SegmentiTubo segmenti;
    int spezzoni = 0;
    if (PipeSplitting::LeggiSegmentiTubo(ctx, path, found.idTubo, segmenti, x, y, fineSegmento, spezzoni,
                                         u) &&
        spezzoni > 1) {
        if (found.esito == 3) {
            PipeSplitting::RinumeraSegmenti(segmenti);
        }
        const std::optional<PipeSplitting::EstremiTubo> estremi =
            PipeSplitting::CancellaDatiTubo(ctx, path, jobPath, found.idTubo);
        // The rows were there a moment ago; should they be gone, the scope puts the lines back.
        if (estremi) {
            found.idNuovo = PipeSplitting::RiscriviTuboSpezzato(ctx, path, jobPath, layer, *estremi, segmenti,
                                                                fineSegmento, &scope.idPezzi());
            scope.commit();
        }
    } else if (found.esito != 3) {
        scope.commit(); // the point is one of the pipe's own ends: nothing changed
    }
    // A foot that split nothing leaves the scope uncommitted: the shortening is undone.
    open.close();
    return found;
}

} // namespace PipeConnection
