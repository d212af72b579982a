#include "drawing/PipeSplitting.h"

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PlanContext.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingRecord.h"

#include <cmath>

namespace PipeSplitting {

namespace {

using DrawingCursor::field;
using DrawingCursor::inSection;

// The drawing database a split node lies in, and its node type (a split point).
const QLatin1String DatabaseNodoSpezzatura("DBCMain");
constexpr int TipoNodoSpezzatura = 0;

QString trimmedId(const DrawingStore& dbc) {
    return dbc.GetField(QStringLiteral("ID")).trimmed();
}

// Marks every entity of the id deleted, from the seek on; the marks stay visible until Pack.
void deleteEntities(DrawingStore& dbc, const QString& id) {
    if (!DrawingCursor::seekEntity(dbc, id)) {
        return;
    }
    while (inSection(dbc, QStringLiteral("E")) && trimmedId(dbc) == id) {
        dbc.DeleteRecord();
        dbc.Skip(1);
    }
}

// A coordinate as the rows keep it: written with three decimals and read back.
double stored(double value) {
    return formatRound(value, 3);
}

} // namespace

bool LeggiSegmentiTubo(PlanContext& ctx, const QString& path, const QString& idTubo, SegmentiTubo& segmenti,
                       double x, double y, bool fineSegmento, int& spezzoni, double u) {
    DrawingStore& dbc = ctx.dbc;
    DrawingCursor::closeDatabase(dbc);
    DrawingCursor::OpenDatabase open(dbc, path);
    dbc.UseKeyOrder();
    const QString id = idTubo.trimmed();
    if (!DrawingCursor::seekEntity(dbc, id)) {
        open.close();
        return false;
    }
    const double tolerance = PlaneGeometry::CoincidenceMetres * u;
    const auto coincides = [&](double px, double py) {
        return std::abs(px - x) <= tolerance && std::abs(py - y) <= tolerance;
    };

    SegmentiTubo read;
    int count = 1;
    bool found = false;
    // Index of the segment whose end began piece 2 in end mode: when it is the pipe's last segment the
    // point is the pipe's own end, and nothing is split.
    std::size_t splitAtEnd = 0;
    bool splitAtEndSet = false;
    for (; inSection(dbc, QStringLiteral("E")) && trimmedId(dbc) == id; dbc.Skip(1)) {
        SegmentoTubo s{field(dbc, "VX1"), field(dbc, "VY1"), field(dbc, "VX2"), field(dbc, "VY2"), 0};
        if (fineSegmento) {
            s.Spezzone = count;
            if (coincides(s.VX2, s.VY2)) {
                found = true;
                if (count == 1) {
                    count = 2;
                    splitAtEnd = read.size();
                    splitAtEndSet = true;
                }
            }
        } else if (coincides(s.VX1, s.VY1)) {
            found = found || !read.empty();
            if (read.empty()) {
                s.Spezzone = 0; // the pipe already starts at the point
            } else {
                count = 2;
                s.Spezzone = count;
            }
        } else {
            s.Spezzone = count;
        }
        read.push_back(s);
    }
    if (splitAtEndSet && splitAtEnd + 1 == read.size()) {
        count = 1; // the pipe already ends at the point
    }
    open.close();
    segmenti = std::move(read);
    spezzoni = count;
    return found;
}

void RinumeraSegmenti(SegmentiTubo& segmenti) {
    if (segmenti.size() < 2) {
        return;
    }
    SegmentiTubo reordered;
    reordered.reserve(segmenti.size());
    bool moved = false;
    for (std::size_t i = 0; i + 1 < segmenti.size(); ++i) {
        if (!moved && i > 0 && segmenti[i].Spezzone != segmenti[i - 1].Spezzone) {
            reordered.push_back(segmenti.back());
            moved = true;
        }
        reordered.push_back(segmenti[i]);
    }
    if (!moved) {
        reordered.push_back(segmenti.back());
    }
    segmenti = std::move(reordered);
}

std::optional<EstremiTubo> CancellaDatiTubo(PlanContext& ctx, const QString& path, const QString& jobPath,
                                            const QString& idTubo) {
    const QString id = idTubo.trimmed();
    DrawingStore& dbc = ctx.dbc;
    {
        DrawingCursor::OpenDatabase open(dbc, path);
        dbc.UseKeyOrder();
        deleteEntities(dbc, id);
        dbc.Pack();
        open.close();
    }

    const std::shared_ptr<Database> job = JobDatabase::open(jobPath);
    Transaction transaction(*job);
    std::optional<EstremiTubo> estremi;
    Query first =
        job->query(QStringLiteral("SELECT id_graficoNodoI, DBGraficoNodoI, TipoNodoI, id_graficoNodoF, "
                                  "DBGraficoNodoF, TipoNodoF, Tipologia FROM DatiTubi "
                                  "WHERE id_grafico = ? ORDER BY rowid LIMIT 1"),
                   {id});
    if (first.next()) {
        EstremiTubo e;
        e.IdGraficoNodoI = first.text(QStringLiteral("id_graficoNodoI"));
        e.DBGraficoNodoI = first.text(QStringLiteral("DBGraficoNodoI"));
        e.TipoNodoI = static_cast<int>(first.number(QStringLiteral("TipoNodoI")));
        e.IdGraficoNodoF = first.text(QStringLiteral("id_graficoNodoF"));
        e.DBGraficoNodoF = first.text(QStringLiteral("DBGraficoNodoF"));
        e.TipoNodoF = static_cast<int>(first.number(QStringLiteral("TipoNodoF")));
        e.Tipologia = static_cast<int>(first.number(QStringLiteral("Tipologia")));
        estremi = e;
        job->exec(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico = ?"), {id});
    }
    transaction.commit();
    return estremi;
}

QString RiscriviTuboSpezzato(PlanContext& ctx, const QString& path, const QString& jobPath,
                             const QString& layer, const EstremiTubo& estremi, const SegmentiTubo& segmenti,
                             bool fineSegmento, QStringList* idPezzi) {
    // Piece 0 is the one before the point, piece 1 the one after it.
    const auto piece = [](const SegmentoTubo& s) { return s.Spezzone >= 2 ? 1 : 0; };
    QString ids[2];
    DrawingStore& dbc = ctx.dbc;
    {
        DrawingCursor::OpenDatabase open(dbc, path);
        dbc.SetCurrentLayer(layer);
        for (const SegmentoTubo& s : segmenti) {
            QString& id = ids[piece(s)];
            dbc.AddLine(id, s.VX1, s.VY1, s.VX2, s.VY2);
            if (id.isEmpty()) {
                id = dbc.CurrentId().trimmed();
                if (idPezzi) {
                    idPezzi->append(id);
                }
            }
        }
        open.close();
    }

    const std::shared_ptr<Database> job = JobDatabase::open(jobPath);
    Transaction transaction(*job);
    const QVariant highest = job->scalar(QStringLiteral("SELECT MAX(OrdineTubo) FROM DatiTubi"));
    const std::int32_t primo = highest.isNull() ? 1 : static_cast<std::int32_t>(Query::numberOf(highest)) + 1;

    // The nodes of each piece: the old outer node, and a split node naming the other piece.
    const QVariantList nodi[2] = {
        {estremi.IdGraficoNodoI, estremi.DBGraficoNodoI, estremi.TipoNodoI, ids[1], DatabaseNodoSpezzatura,
         TipoNodoSpezzatura},
        {ids[0], DatabaseNodoSpezzatura, TipoNodoSpezzatura, estremi.IdGraficoNodoF, estremi.DBGraficoNodoF,
         estremi.TipoNodoF},
    };
    int current = -1;
    std::int32_t ordineSegmento = 1;
    for (const SegmentoTubo& s : segmenti) {
        const int p = piece(s);
        if (p != current) {
            current = p;
            ordineSegmento = 1;
        }
        QVariantList values{
            ids[p],         estremi.Tipologia, primo + p,
            ordineSegmento, stored(s.VX1),     stored(s.VY1),
            stored(s.VX2),  stored(s.VY2),     PlaneGeometry::Distanza(s.VX1, s.VY1, s.VX2, s.VY2)};
        values << nodi[p];
        job->exec(QStringLiteral("INSERT INTO DatiTubi (id_grafico, Tipologia, OrdineTubo, OrdineSegmento, "
                                 "VX1, VY1, VX2, VY2, Lunghezza, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, "
                                 "id_graficoNodoF, DBGraficoNodoF, TipoNodoF) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
        ++ordineSegmento;
    }
    transaction.commit();
    return fineSegmento ? ids[0] : ids[1];
}

bool HaRigheTubo(const QString& jobPath, const QString& idTubo) {
    const std::shared_ptr<Database> job = JobDatabase::open(jobPath);
    return job
        ->scalar(QStringLiteral("SELECT 1 FROM DatiTubi WHERE id_grafico = ? LIMIT 1"), {idTubo.trimmed()})
        .isValid();
}

SpezzaturaTubo::SpezzaturaTubo(DrawingStore& dbc, const QString& path, const QString& jobPath,
                               const QString& idTubo)
    : dbc_(dbc), path_(path), idTubo_(idTubo.trimmed()) {
    const long here = dbc_.RecordNumber();
    if (DrawingCursor::seekEntity(dbc_, idTubo_)) {
        for (; inSection(dbc_, QStringLiteral("E")) && trimmedId(dbc_) == idTubo_; dbc_.Skip(1)) {
            QStringList fields;
            for (const DrawingFieldSpec& spec : DrawingFields) {
                fields << dbc_.GetField(QLatin1String(spec.name));
            }
            records_.push_back(fields);
        }
    }
    dbc_.GoToRecord(here);
    job_ = JobDatabase::open(jobPath);
    transaction_ = std::make_unique<Transaction>(*job_);
}

SpezzaturaTubo::~SpezzaturaTubo() {
    if (committed_) {
        return;
    }
    try {
        transaction_->rollback();
    } catch (...) {
        // The transaction ends with its scope whatever happens; the first failure is already on its way.
    }
    try {
        ripristina();
    } catch (...) {
        // As above: the failure that ended the split is the one the caller hears of.
    }
}

void SpezzaturaTubo::commit() {
    transaction_->commit();
    committed_ = true;
}

void SpezzaturaTubo::ripristina() {
    DrawingCursor::OpenDatabase open(dbc_, path_);
    dbc_.UseKeyOrder();
    deleteEntities(dbc_, idTubo_);
    for (const QString& id : std::as_const(idPezzi_)) {
        deleteEntities(dbc_, id);
    }
    // Each kept record comes back whole: a line added under the old id, then every field as it was. The
    // line is added on layer "0", which every database holds, so that no layer is made by the way.
    const QString layer = dbc_.currentLayer();
    dbc_.SetCurrentLayer(QStringLiteral("0"));
    for (const QStringList& fields : records_) {
        dbc_.AddLine(idTubo_, 0, 0, 0, 0);
        for (std::size_t f = 0; f < DrawingFields.size(); ++f) {
            const auto which = static_cast<DrawingField>(f);
            if (which != DrawingField::Section && which != DrawingField::Id) {
                dbc_.SetField(QLatin1String(DrawingFields[f].name), fields[static_cast<int>(f)]);
            }
        }
    }
    dbc_.SetCurrentLayer(layer);
    dbc_.Pack();
    open.close();
}

} // namespace PipeSplitting
