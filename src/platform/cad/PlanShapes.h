#pragma once

#include "platform/cad/DrawingTable.h"

#include <QByteArray>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

// What the view paints, in drawing units with y up: the drawing's entities turned into plain shapes
// (inserts expanded, colours and line codes resolved against the layers). A Redraw pass, a toggled or
// highlighted entity and a vector background are each one ShapeList.
struct PlanShape {
    enum Kind : unsigned char { Line, Polyline, Outline, Fill, Circle, Point, Text };
    Kind kind = Line;
    bool centred = false; // text: centred on its point instead of starting there
    short colour = 7;     // palette index 1..255
    short lineCode = 0;   // 0 thinnest, 1..10 wider, -1..-4 dash types
    int first = 0;        // into ShapeList::points (lines: 2 points, polylines and polygons: count)
    int count = 0;
    int text = -1;       // into ShapeList::texts
    double size = 0;     // circle radius, text height
    double rotation = 0; // text, degrees counter-clockwise
    QRectF bounds;
};

// The shapes that one record gave, with a key naming the record and its content.
struct ShapeSource {
    std::uint64_t key = 0;
    int first = 0;
    int count = 0;
    bool insert = false; // the record inserts a block
    // Of an insert of a block with a minimum size on screen: that size in pixels, and the insertion
    // point the shapes grow about where they would be drawn smaller.
    double minimumPixels = 0;
    QPointF anchor;
    // Of an insert: the layers shown when its shapes were made (PlanShapeBuilder::visibility), which
    // its members follow and its key does not hold.
    std::uint64_t visibility = 0;
    // The record the shapes were made from (addVisible).
    DrawingTable::RecNo rec = DrawingTable::NoRecord;
};

struct ShapeList {
    std::vector<PlanShape> shapes;
    std::vector<ShapeSource> sources; // filled by PlanShapeBuilder::addVisible
    std::vector<QPointF> points;
    std::vector<QString> texts;
    QRectF bounds; // of everything, valid when hasBounds
    bool hasBounds = false;
    // A regular grid: the distance of its lines in drawing units (0: not a grid). A view leaves the
    // grid out where its lines would come closer than MinGridPixels.
    double gridSpacing = 0;

    bool empty() const { return shapes.empty(); }
    void clear();
    // Drops the shapes of the sources whose key is among the keys (sorted).
    void removeSources(const std::vector<std::uint64_t>& sortedKeys);
    // Appends a copy of the shapes another list holds for one of its sources.
    void copySource(const ShapeList& from, const ShapeSource& source);
    void addLine(QPointF a, QPointF b, int colour, int lineCode);
    void addPath(PlanShape::Kind kind, const std::vector<QPointF>& points, int colour, int lineCode);
    void addCircle(QPointF centre, double radius, int colour, int lineCode);
    void addPoint(QPointF at, int colour);
    void addText(QPointF at, const QString& text, double height, double rotation, bool centred, int colour);
    bool operator==(const ShapeList& other) const;
    void extend(const QRectF& r);
};

// The keys addVisible gave the entity records of one table (without the salt and the layers' styles,
// which are mixed in at each pass), kept while no record other than a layer changes
// (DrawingTable::contentVersion): the plan's layer-by-layer redraw, and the next redraw of a plan that
// did not change, do not read and hash every record again.
struct RecordKeys {
    std::uint64_t version = 0;
    std::vector<std::uint64_t> keys;
    std::vector<bool> known;
};

// Shapes already painted, found by their record's key (ShapeSource::key).
class PaintedIndex {
public:
    // Indexes the sources of the lists; of equal keys, the one listed last is found. The lists must stay
    // as they are while the index is used.
    void build(const std::vector<ShapeList>& lists);
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    // The list and the source holding the key's shapes; nulls when none does.
    std::pair<const ShapeList*, const ShapeSource*> find(std::uint64_t key) const;

private:
    struct Entry {
        std::uint64_t key;
        const ShapeList* list;
        const ShapeSource* source;
    };
    std::vector<Entry> entries_;
};

// How many records the inserts of one drawing may expand to. Blocks may insert blocks (a block that
// inserts itself stops at a depth), so a file of a few kilobytes can stand for billions of shapes: the
// expansion is allowed a number in proportion to the file's size, and past it the drawing is refused
// as damaged rather than filling the memory.
class ExpansionLimit {
public:
    static constexpr std::uint64_t PerByte = 200;
    static constexpr std::uint64_t Most = 5'000'000;

    // The limit of a file of that many bytes; the file (its path) and the error number name a refusal.
    ExpansionLimit(std::uint64_t fileBytes, QString file, int errorNumber);
    // Counts records reached through an insert; past the limit an AppError naming the file.
    void count(std::uint64_t records) {
        used_ += std::min(records, limit_ + 1);
        if (used_ > limit_) {
            refuse();
        }
    }
    std::uint64_t limit() const { return limit_; }

private:
    [[noreturn]] void refuse() const;

    std::uint64_t limit_;
    std::uint64_t used_ = 0;
    QString file_;
    int errorNumber_;
};

// Reads entity records of a drawing table into shapes. Block definitions and layers are read once
// per builder, so build one for each snapshot of the table.
class PlanShapeBuilder {
public:
    // The inserts are expanded within a limit of the table's own size; `file` names the table's file
    // in the refusal.
    explicit PlanShapeBuilder(const DrawingTable& table, const QString& file = QString());
    // The same, within a limit shared with other builders (one reading of a file, over several builders).
    PlanShapeBuilder(const DrawingTable& table, ExpansionLimit& limit);
    // The table with its layers shown as they were when layersShown took them (the layers themselves
    // unchanged since but for being shown or hidden).
    PlanShapeBuilder(const DrawingTable& table, const QString& file, const std::vector<bool>& shown);
    // Which of the table's layers are shown, for the constructor above.
    static std::vector<bool> layersShown(const DrawingTable& table);
    // The same with the layers named in `hidden` hidden and then those in `shown` shown (names as the
    // store looks them up: trimmed, any case, the last definition of a name), the table left as it is.
    static std::vector<bool> layersShown(const DrawingTable& table, const QStringList& hidden,
                                         const QStringList& shown);

    // Every entity (section E, not deleted) on a visible layer, in record order. Each record's shapes
    // are listed in out.sources under a key made of the salt, the record number and its content.
    // reuse, when given, may supply a record's shapes for its key (a copy of an earlier snapshot of the
    // same unchanged record) and returns whether it did. keys, when given, keeps the records' keys
    // from one call to the next on the same table.
    void addVisible(ShapeList& out, std::uint64_t salt = 0,
                    const std::function<bool(std::uint64_t key, ShapeList& out)>& reuse = {},
                    RecordKeys* keys = nullptr) const;
    // The entity records with that id (all of them: ids may be shared), whatever their layer.
    void addEntity(const QByteArray& id, ShapeList& out) const;
    // The same for each of many ids (trimmed), found in one walk of the entities: `each` gets the
    // shapes of ids[i] with i, in the order of the ids.
    void addEntities(const std::vector<QByteArray>& ids,
                     const std::function<void(std::size_t i, ShapeList&& shapes)>& each) const;
    // One entity record.
    void addRecord(DrawingTable::RecNo rec, ShapeList& out) const;

    // Blocks (by name) whose inserts are drawn at least that many pixels across; none by default. The
    // map is not copied: it must outlive the builder.
    void setMinimumPixels(const QHash<QString, double>* byBlockName) { minimumPixels_ = byBlockName; }
    // Polygons of the entity ids listed (trimmed) are drawn as outlines in their layer's line, whatever
    // their code and line: how a print shows the zones. The set is not copied: it must outlive the builder.
    void setOutlined(const QSet<QByteArray>* ids) { outlined_ = ids; }

    // Colour of an entity record itself, resolved (for painting it in its own colour).
    bool layerVisible(const QByteArray& layerNumber) const;
    // Which layers are shown, as one number.
    std::uint64_t visibility() const { return visibilityHash_; }
    // The layers' colours and lines, as one number.
    std::uint64_t styles() const { return stylesHash_; }
    // The key addVisible gives an entity record with that salt.
    std::uint64_t entityKey(DrawingTable::RecNo rec, std::uint64_t salt) const {
        return recordKey(rec) ^ saltedStyles(salt);
    }
    // One entity record as addVisible lists it: its shapes and its source.
    void addVisibleRecord(DrawingTable::RecNo rec, std::uint64_t key, ShapeList& out) const;
    // The key of an entity record before the salt and the styles: its row, its number, and what else
    // it shows (a polygon's vertices, the blocks an insert draws).
    std::uint64_t recordKey(DrawingTable::RecNo rec) const;
    // What the salt and the layers' styles add to a record's key.
    std::uint64_t saltedStyles(std::uint64_t salt) const;

private:
    struct LayerStyle {
        int colour = 7;
        int lineCode = 0;
        bool visible = true;
    };
    LayerStyle layer(const QByteArray& number) const;
    LayerStyle layerOfRow(const char* row) const;
    double number(DrawingTable::RecNo rec, DrawingField field) const;
    void addRecordAt(DrawingTable::RecNo rec, const QTransform& place, double scale, double turn,
                     int blockColour, int blockLine, int depth, bool isMember, ShapeList& out) const;
    std::vector<QPointF> polygonVertices(const QByteArray& id) const;
    // For an insert record of a block with a minimum size: that size and the insertion point, in
    // `source`; nothing otherwise.
    void noteMinimum(DrawingTable::RecNo rec, ShapeSource& source) const;
    // The entity records at those key positions (one id's).
    void addEntityAt(std::pair<std::size_t, std::size_t> positions, ShapeList& out) const;
    // How many records an insert of the block at that depth reaches, inner inserts included (hidden
    // layers counted too): known before anything is expanded, so a refusal costs nothing.
    std::uint64_t reachedThrough(const QByteArray& blockId, int depth) const;

    ExpansionLimit& expansion() const { return sharedLimit_ ? *sharedLimit_ : ownLimit_; }
    void readLayers(const std::vector<bool>* shown);

    const DrawingTable& table_;
    mutable ExpansionLimit ownLimit_;
    ExpansionLimit* sharedLimit_ = nullptr;
    std::unordered_map<QByteArray, LayerStyle> layers_;
    std::vector<LayerStyle> layersByNumber_; // the same, for the usual small numbers
    std::vector<bool> knownNumber_;
    std::uint64_t stylesHash_ = 0; // of the layers' colours and lines: a change makes every record new
    std::uint64_t visibilityHash_ = 0;
    std::uint64_t blocksHash() const;
    mutable std::uint64_t blocksHash_ = 0;
    mutable std::unordered_map<QByteArray, std::vector<std::uint64_t>> reached_; // by block, then depth
    mutable bool blocksHashed_ = false;
    const QHash<QString, double>* minimumPixels_ = nullptr;
    const QSet<QByteArray>* outlined_ = nullptr;
};

// The Redraws of one table painted one after the other, each by its builder (the layers it shows),
// made at once: one by one, each Redraw would paint every record of a layer it shows, taking the
// shapes from the pass before, and drop the earlier copy. So a record ends in the last pass that shows
// its layer, with the shapes the first one makes (an insert's members follow the layers shown then).
// `paint` is called for each entity record painted, in record order, with the first and the last of
// the builders that show it.
void forEachLayeredRecord(
    const DrawingTable& table, const std::vector<PlanShapeBuilder>& builders,
    const std::function<void(DrawingTable::RecNo rec, std::size_t first, std::size_t last)>& paint);
