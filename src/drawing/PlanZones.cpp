#include "drawing/PlanZones.h"

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/PipeDeletion.h"
#include "drawing/PlanContext.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingRecord.h"
#include "platform/cad/DrawingTable.h"
#include "platform/cad/DrawingTableCache.h"

#include <QVariant>

namespace PlanZones {

using namespace DrawingCursor;

namespace {

// A zone rectangle is a polygon of this code with this many vertices.
constexpr int ZonePolygonCode = 1;
constexpr std::size_t ZoneVertices = 4;
// By layer: the rectangle takes the line style of layer ZONA.
constexpr int LineStyleByLayer = 256;

// The job rows of the zone with drawing id z, in the order the cascade goes: per drawn unit its
// pipes and its row, then the group row, then the zone row. A missing group skips the units.
void cancellaRigheZona(DrawingStore& dbc, Database& job, const QString& z) {
    const QVariant group = job.scalar(
        QStringLiteral("SELECT ID FROM DatiVentilari WHERE id_grafico = ? ORDER BY rowid LIMIT 1"), {z});
    if (group.isValid()) {
        struct Unit {
            qint64 rowid;
            QString attacco1, attacco2;
        };
        std::vector<Unit> units;
        Query drawn = job.query(QStringLiteral("SELECT rowid, id_graficoAttacco1, id_graficoAttacco2 "
                                               "FROM DatiGraficiVentilari WHERE ID_Ventilaro = ? "
                                               "ORDER BY rowid"),
                                {group});
        while (drawn.next()) {
            // A unit without a second attachment has it Null: no pipe can end there.
            units.push_back({drawn.value(0).toLongLong(), drawn.text(QStringLiteral("id_graficoAttacco1")),
                             drawn.text(QStringLiteral("id_graficoAttacco2"))});
        }
        for (const Unit& unit : units) {
            PipeDeletion::CancellaTrattoDiTubo(dbc, job, unit.attacco1, unit.attacco2);
            job.exec(QStringLiteral("DELETE FROM DatiGraficiVentilari WHERE rowid = ?"), {unit.rowid});
        }
        job.exec(QStringLiteral("DELETE FROM DatiVentilari WHERE ID = ?"), {group});
    }
    job.exec(QStringLiteral("DELETE FROM DatiZone WHERE rowid = "
                            "(SELECT rowid FROM DatiZone WHERE id_grafico = ? ORDER BY rowid LIMIT 1)"),
             {z});
}

// The zones last read, with the content of the table they came from (DrawingTable::contentVersion,
// which no other content of any table shares): the zone command reads them at both corners, and the
// plan rarely changes in between.
struct ZoneLette {
    std::uint64_t versione = 0;
    std::vector<VerticePoligono> zone;
};
ZoneLette& ultimeLette() {
    static ZoneLette lette;
    return lette;
}

} // namespace

std::vector<VerticePoligono> LeggiZone(PlanContext& ctx, const QString& path) {
    DrawingControl& dbc = ctx.dbc;
    openDatabase(dbc, path);
    std::vector<VerticePoligono> zones = LeggiZone(dbc);
    closeDatabase(dbc);
    return zones;
}

std::vector<VerticePoligono> LeggiZone(const DrawingStore& dbc) {
    // Read from the table itself, in key order: through the cursor's named fields the walk of a plan
    // of a thousand zones takes much of the time a zone's click may take.
    const DrawingTable& tabella = *dbc.table();
    ZoneLette& lette = ultimeLette();
    if (lette.versione == tabella.contentVersion()) {
        return lette.zone;
    }
    const std::uint64_t versione = tabella.contentVersion();
    std::vector<VerticePoligono> zones;
    int n = 0;
    const auto [primo, ultimo] = tabella.sectionRange(DrawingSection::Entity);
    for (std::size_t pos = primo; pos < ultimo; ++pos) {
        const DrawingTable::RecNo rec = tabella.atPosition(pos);
        if (tabella.rawField(rec, DrawingField::Layer).trimmed() != ZoneLayerNumber) {
            continue;
        }
        const QByteArray id = tabella.rawField(rec, DrawingField::Id).trimmed();
        const auto [da, a] = tabella.keyRange(DrawingSection::Vertex, id);
        if (a - da != ZoneVertices) {
            continue;
        }
        const QString idZona = QString::fromUtf8(id);
        const QString number = QString::number(++n);
        for (std::size_t v = da; v < a; ++v) {
            const DrawingTable::RecNo vertice = tabella.atPosition(v);
            zones.push_back({number, tabella.number(vertice, DrawingField::VX1),
                             tabella.number(vertice, DrawingField::VY1), idZona});
        }
    }

    if (zones.empty()) {
        zones.resize(1);
    }
    lette.versione = 0; // kept only once whole
    lette.zone = zones;
    lette.versione = versione;
    return zones;
}

QString DisegnaRettangoloZona(PlanContext& ctx, const QString& path, double x, double y) {
    DrawingControl& dbc = ctx.dbc;
    for (const char* scratch : {"a", "b", "c", "d"}) {
        DrawingRecords::CancellaEntitaGrafica(dbc, ctx.NomeDBGraficoAPP, QLatin1String(scratch));
    }
    openDatabase(dbc, path);
    const QString id = AggiungiRettangoloZona(dbc, {ctx.Curr_X_Click, ctx.Curr_Y_Click}, {x, y});
    closeDatabase(dbc);
    return id;
}

QString AggiungiRettangoloZona(DrawingStore& dbc, QPointF a, QPointF b) {
    dbc.SetCurrentLayer(QStringLiteral("ZONA"));
    dbc.SetCurrentLineStyle(LineStyleByLayer);
    dbc.BeginPolygon(QString(), ZonePolygonCode, QString());
    const QString id = dbc.CurrentId();
    dbc.AddVertex(a.x(), a.y());
    dbc.AddVertex(a.x(), b.y());
    dbc.AddVertex(b.x(), b.y());
    dbc.AddVertex(b.x(), a.y());
    return id;
}

bool CancellaZona(PlanContext& ctx, const QString& path, double x, double y, QString& id) {
    DrawingControl& dbc = ctx.dbc;
    const std::vector<VerticePoligono> zones = LeggiZone(ctx, path);

    QString z;
    for (std::size_t k = 0; k + ZoneVertices <= zones.size(); k += ZoneVertices) {
        const VerticePoligono& a = zones[k];
        const VerticePoligono& b = zones[k + 2];
        if (PlaneGeometry::PuntoInternoRettangolo(x, y, a.X, a.Y, b.X, b.Y) == 1) {
            z = a.IdGrafico.trimmed();
            break;
        }
    }
    if (z.isEmpty()) {
        return false;
    }

    // The plan stays open while the job rows go, because the pipe lines leave it with their rows. It
    // is written before anything changes, so that on a failure dropping its unwritten changes puts the
    // rectangle and the lines back as they were.
    openDatabase(dbc, path);
    try {
        dbc.FlushDrawingDb();
        dbc.Seek(QStringLiteral("E") + z);
        if (dbc.Found()) {
            dbc.DeleteRecord();
        }
        dbc.Seek(QStringLiteral("P") + z);
        while (dbc.Found() && inSection(dbc, QStringLiteral("P")) &&
               dbc.GetField(QStringLiteral("ID")).trimmed() == z) {
            dbc.DeleteRecord();
            dbc.Skip(1);
        }
        dbc.Pack();

        const std::shared_ptr<Database> job = JobDatabase::open(ctx.NomeFileLavoro);
        Transaction transaction(*job);
        cancellaRigheZona(dbc, *job, z);
        transaction.commit();
    } catch (...) {
        DrawingTableCache::instance().discard(path);
        closeDatabase(dbc);
        throw;
    }
    closeDatabase(dbc);
    id = z;

    if (ctx.AggiornaModelli) {
        ctx.AggiornaModelli();
    }
    return true;
}

} // namespace PlanZones
