#pragma once

#include "drawing/SegmentoTubo.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class Database;
class DrawingStore;
class Transaction;
struct PlanContext;

// Splitting a drawn pipe in two at a point, so that another pipe can join it there. A pipe is the LINE
// entities of one id in the main drawing database, in drawing order (the end of each segment is the
// start of the next), and one DatiTubi row per segment; every row carries the pipe's kind and its two
// end nodes. A split writes both pieces under new ids, each with its own rows: the piece before the
// point ends on a split node (type 0, "DBCMain") naming the other piece, the piece after it starts on
// one. Nothing is trapped: a failure of the control or of the job database reaches the caller, and a
// split run inside a SpezzaturaTubo is then undone whole.
//
// Coordinates are drawing units, u the drawing units per metre; `path` is the drawing database
// (folder/NAME) and `jobPath` the job database. Each procedure opens what it needs and leaves the
// drawing database closed.
namespace PipeSplitting {

// The end nodes and the kind a pipe's rows carry.
struct EstremiTubo {
    QString IdGraficoNodoI, DBGraficoNodoI;
    int TipoNodoI = 0;
    QString IdGraficoNodoF, DBGraficoNodoF;
    int TipoNodoF = 0;
    int Tipologia = 0;
};

// Reads the pipe's segments into `segmenti` and marks the pieces a split at (x, y) would make. First
// it closes whatever the control has open. A segment end coincides with the point when it lies within
// 0.001·u of it on both axes. In end mode (fineSegmento) segment ends are compared, otherwise segment
// starts; the first segment that coincides (other than at the pipe's own start or end) begins piece 2,
// and the segments after it stay in piece 2 even when the pipe passes the point again. `spezzoni` is
// then 2 when the point is an inner vertex of the pipe and 1 otherwise; a split is due exactly when
// the result is true and spezzoni is above 1.
// True when a segment coincides (at the pipe's own start in start mode excepted). An id with no
// entity gives false and leaves the list and the count as they were.
bool LeggiSegmentiTubo(PlanContext& ctx, const QString& path, const QString& idTubo, SegmentiTubo& segmenti,
                       double x, double y, bool fineSegmento, int& spezzoni, double u);

// A split at the foot of a perpendicular appends the remainder of the cut segment after the pipe's
// other segments. This puts it back in place: the list's last segment moves to the head of piece 2
// (it stays last when the cut segment was the last one), so that consecutive segments join again.
void RinumeraSegmenti(SegmentiTubo& segmenti);

// The pipe's line entities go from the drawing database (then Pack), and its DatiTubi rows from the
// job; the end nodes and kind of the first row (stored order) are given back, or nothing when the pipe
// has no rows.
std::optional<EstremiTubo> CancellaDatiTubo(PlanContext& ctx, const QString& path, const QString& jobPath,
                                            const QString& idTubo);

// Draws the pieces of `segmenti` as LINE entities on the layer `layer`, each piece under a new id the
// control gives (read back after each line), and appends their DatiTubi rows in one transaction:
// OrdineTubo the table's highest + 1 and + 2 (1 and 2 when it is empty), OrdineSegmento from 1 in
// each piece, coordinates rounded to three decimals, Lunghezza from the unrounded ones, the old kind,
// the old outer nodes and the split nodes. Segments of piece 2 and above go to the second piece, the
// others to the first. Returns the first piece's id in end mode, else the second's. Each new id is
// appended to `idPezzi`, when given, as soon as it is known (what an undo removes).
QString RiscriviTuboSpezzato(PlanContext& ctx, const QString& path, const QString& jobPath,
                             const QString& layer, const EstremiTubo& estremi, const SegmentiTubo& segmenti,
                             bool fineSegmento, QStringList* idPezzi = nullptr);

// Whether the job holds DatiTubi rows of the pipe: a pipe without rows is not split (there are no end
// nodes to copy to its pieces).
bool HaRigheTubo(const QString& jobPath, const QString& idTubo);

// A split of one pipe that happens whole or not at all. Made on the drawing database open in the
// control, before the first change of the pipe's lines: it keeps a copy of every record of the pipe
// (every field, in key order; the control's cursor is left where it was) and begins a transaction on
// the job database, nested in one the caller holds. The split's procedures then run inside it; pass
// idPezzi() to RiscriviTuboSpezzato. commit() keeps the split. A scope that ends without commit (a
// failure on its way, or a split that did not happen) rolls the job back, opens the drawing database,
// deletes the lines of the new pieces and whatever lines the old id still has (a shortened segment, a
// remainder), puts the kept records back under the old id, packs and closes it.
class SpezzaturaTubo {
public:
    SpezzaturaTubo(DrawingStore& dbc, const QString& path, const QString& jobPath, const QString& idTubo);
    ~SpezzaturaTubo();
    SpezzaturaTubo(const SpezzaturaTubo&) = delete;
    SpezzaturaTubo& operator=(const SpezzaturaTubo&) = delete;

    QStringList& idPezzi() { return idPezzi_; }
    void commit();

private:
    void ripristina();

    DrawingStore& dbc_;
    QString path_;
    QString idTubo_;
    std::vector<QStringList> records_; // the pipe's records, each its fields in DrawingField order
    QStringList idPezzi_;
    std::shared_ptr<Database> job_;
    std::unique_ptr<Transaction> transaction_;
    bool committed_ = false;
};

} // namespace PipeSplitting
