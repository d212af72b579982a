/*
 * Turns the entity records of a drawing table into flat lists of shapes that a view can paint,
 * with blocks expanded and colours and line codes resolved against the layers. A builder reads the
 * layers when it is constructed; each record then goes through addRecordAt, which adds shapes to a
 * ShapeList and calls itself for the members of an inserted block. Shapes refer to shared point
 * and text arrays by index, so copying them between lists means renumbering. addVisible lists each
 * record it adds under a key made from its content, which lets unchanged records be found again in
 * lists already painted. Before a block is expanded its size is counted against an ExpansionLimit,
 * and exceeding that limit throws.
 */
#include "platform/cad/PlanShapes.h"

#include "core/AppError.h"
#include "platform/cad/PlanPalette.h"

#include <QLineF>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Inserts inside inserts are followed this deep; a block that inserts itself stops there.
constexpr int MaxBlockDepth = 8;

// Reads points[0] before the loop, so count must be at least 1. addPath returns early on an empty
// path for this reason.
QRectF boundsOf(const QPointF* points, int count) {
    double x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x());
        x1 = std::max(x1, points[i].x());
        y0 = std::min(y0, points[i].y());
        y1 = std::max(y1, points[i].y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Written out because QRectF::united ignores a null rectangle, and the box of a single point has
// no width and no height. With united, a lone point would not widen the extents of a list.
QRectF unite(const QRectF& a, const QRectF& b) {
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

// Kind of an entity from the first ten characters of DESCR, as the program recognises them.
enum class RecordKind { Line, Polygon, Insert, Text, Point, Circle, Other };

// The tests are not all of the same kind. LINE, POLYGON, INSERT and CIRCLE must begin the field,
// TEXT may stand anywhere in it, and POINT must be the whole of it once trimmed. So MTEXT is a
// text, while POLYLINE and POINTS fall through to Other and draw nothing.
RecordKind kindOf(QByteArrayView descr) {
    const QByteArrayView kind = descr.first(std::min<qsizetype>(descr.size(), DrawingKindWidth));
    if (kind.startsWith("LINE")) {
        return RecordKind::Line;
    }
    if (kind.startsWith("POLYGON")) {
        return RecordKind::Polygon;
    }
    if (kind.startsWith("INSERT")) {
        return RecordKind::Insert;
    }
    if (kind.contains("TEXT")) {
        return RecordKind::Text;
    }
    if (kind.trimmed() == "POINT") {
        return RecordKind::Point;
    }
    if (kind.startsWith("CIRCLE")) {
        return RecordKind::Circle;
    }
    return RecordKind::Other;
}

// DESCR past the kind: an insert's block, a text's justification, a polygon's code.
QByteArrayView kindParameter(QByteArrayView descr) {
    // sliced needs a start within the view, hence the length test; a description with nothing
    // after its kind gives an empty parameter.
    return descr.size() > DrawingKindWidth ? descr.sliced(DrawingKindWidth).trimmed() : QByteArrayView();
}

// Out of range codes go to the nearest end: 12 becomes 10 and -7 becomes -4.
int clampLineCode(int code) {
    return std::clamp(code, -4, 10);
}

// The sign is dropped, so -3 paints as 3. Unlike line codes, a number out of range does not go to
// the nearest end: 0 and 300 both become Black.
int clampColour(int colour) {
    colour = std::abs(colour);
    return colour >= 1 && colour <= 255 ? colour : PlanPalette::Black;
}

} // namespace

void ShapeList::clear() {
    shapes.clear();
    points.clear();
    texts.clear();
    bounds = {};
    hasBounds = false;
}

// The first rectangle replaces the bounds instead of being united with them; otherwise the default
// rectangle at the origin would pull the extents of a distant drawing to 0,0.
void ShapeList::extend(const QRectF& r) {
    bounds = hasBounds ? unite(bounds, r) : r;
    hasBounds = true;
}

// The keys must be sorted ascending, as the binary search relies on it. The list is rebuilt from
// the sources that stay, because taking shapes out of the middle would shift the indices of
// everything after them. Where no key matches, which includes a list without sources, nothing is
// touched.
void ShapeList::removeSources(const std::vector<std::uint64_t>& sortedKeys) {
    const auto listed = [&](const ShapeSource& s) {
        return std::binary_search(sortedKeys.begin(), sortedKeys.end(), s.key);
    };
    if (std::none_of(sources.begin(), sources.end(), listed)) {
        return;
    }
    ShapeList kept;
    for (const ShapeSource& source : sources) {
        if (!listed(source)) {
            kept.copySource(*this, source);
        }
    }
    *this = std::move(kept);
}

// Three kinds of index are moved to this list's ends: the source's first shape, each shape's first
// point and its text. A source of 2 shapes at 4, copied into a list already holding 10, gets first
// = 10 and keeps its count. The other list must not be this one, since inserting a vector's own
// range into itself is undefined.
void ShapeList::copySource(const ShapeList& from, const ShapeSource& source) {
    ShapeSource copied = source;
    copied.first = static_cast<int>(shapes.size());
    for (int i = 0; i < source.count; ++i) {
        PlanShape shape = from.shapes[static_cast<std::size_t>(source.first + i)];
        const int firstPoint = static_cast<int>(points.size());
        points.insert(points.end(), from.points.begin() + shape.first,
                      from.points.begin() + shape.first + shape.count);
        shape.first = firstPoint;
        if (shape.text >= 0) {
            texts.push_back(from.texts[static_cast<std::size_t>(shape.text)]);
            shape.text = static_cast<int>(texts.size()) - 1;
        }
        extend(shape.bounds);
        shapes.push_back(shape);
    }
    sources.push_back(copied);
}

// Entries hold pointers into the lists and their source vectors, so growing or moving either
// leaves them dangling until the next build.
void PaintedIndex::build(const std::vector<ShapeList>& lists) {
    entries_.clear();
    for (const ShapeList& list : lists) {
        for (const ShapeSource& source : list.sources) {
            entries_.push_back({source.key, &list, &source});
        }
    }
    // The sort has to be stable: equal keys stay in the order of the lists, and find relies on the
    // last of them being the latest.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

std::pair<const ShapeList*, const ShapeSource*> PaintedIndex::find(std::uint64_t key) const {
    // upper_bound lands just past the last entry not above the key, so the entry before it is the
    // latest one with that key, if the key is there at all. The test against begin comes first
    // because there is no entry before it.
    const auto after = std::upper_bound(entries_.begin(), entries_.end(), key,
                                        [](std::uint64_t k, const Entry& e) { return k < e.key; });
    if (after == entries_.begin() || (after - 1)->key != key) {
        return {nullptr, nullptr};
    }
    return {(after - 1)->list, (after - 1)->source};
}

// The index of the first point is taken before the points are appended, and the bounds are
// measured on the stored points after. The other add methods take the index in the same order.
void ShapeList::addLine(QPointF a, QPointF b, int colour, int lineCode) {
    PlanShape shape;
    shape.kind = PlanShape::Line;
    shape.colour = static_cast<short>(colour);
    shape.lineCode = static_cast<short>(lineCode);
    shape.first = static_cast<int>(points.size());
    shape.count = 2;
    points.push_back(a);
    points.push_back(b);
    shape.bounds = boundsOf(&points[shape.first], 2);
    extend(shape.bounds);
    shapes.push_back(shape);
}

void ShapeList::addPath(PlanShape::Kind kind, const std::vector<QPointF>& path, int colour, int lineCode) {
    if (path.empty()) {
        return;
    }
    PlanShape shape;
    shape.kind = kind;
    shape.colour = static_cast<short>(colour);
    shape.lineCode = static_cast<short>(lineCode);
    shape.first = static_cast<int>(points.size());
    shape.count = static_cast<int>(path.size());
    points.insert(points.end(), path.begin(), path.end());
    shape.bounds = boundsOf(&points[shape.first], shape.count);
    extend(shape.bounds);
    shapes.push_back(shape);
}

// A negative radius counts as its absolute value, which keeps the box from having a negative
// width. The only point stored is the centre; the radius travels in size.
void ShapeList::addCircle(QPointF centre, double radius, int colour, int lineCode) {
    PlanShape shape;
    shape.kind = PlanShape::Circle;
    shape.colour = static_cast<short>(colour);
    shape.lineCode = static_cast<short>(lineCode);
    shape.first = static_cast<int>(points.size());
    shape.count = 1;
    shape.size = std::abs(radius);
    points.push_back(centre);
    shape.bounds = QRectF(centre.x() - shape.size, centre.y() - shape.size, 2 * shape.size, 2 * shape.size);
    extend(shape.bounds);
    shapes.push_back(shape);
}

void ShapeList::addPoint(QPointF at, int colour) {
    PlanShape shape;
    shape.kind = PlanShape::Point;
    shape.colour = static_cast<short>(colour);
    shape.first = static_cast<int>(points.size());
    shape.count = 1;
    points.push_back(at);
    // A box without extent, which still counts in the extents because extend uses the local unite.
    shape.bounds = QRectF(at, QSizeF(0, 0));
    extend(shape.bounds);
    shapes.push_back(shape);
}

// The point is the lower left corner of the text, or the middle of its lower edge when centred,
// with y up. The string goes to texts and the shape keeps its index.
void ShapeList::addText(QPointF at, const QString& text, double height, double rotation, bool centred,
                        int colour) {
    PlanShape shape;
    shape.kind = PlanShape::Text;
    shape.colour = static_cast<short>(colour);
    shape.first = static_cast<int>(points.size());
    shape.count = 1;
    shape.text = static_cast<int>(texts.size());
    shape.size = std::abs(height);
    shape.rotation = rotation;
    shape.centred = centred;
    points.push_back(at);
    texts.push_back(text);
    // A box of the usual proportions of a plain font: wide enough for picking and extents.
    const double width = shape.size * 0.6 * std::max<qsizetype>(1, text.size());
    const double left = centred ? -width / 2 : 0;
    const QRectF local(left, 0, width, shape.size);
    // QTransform applies the last call first: the box is turned about its own origin and then
    // moved to the point. mapRect returns the upright rectangle around the turned box, which is
    // larger than the text at slanted angles.
    shape.bounds = QTransform().translate(at.x(), at.y()).rotate(rotation).mapRect(local);
    extend(shape.bounds);
    shapes.push_back(shape);
}

// Compares what is painted, in order: the same shapes added in another order are not equal.
// Sources, bounds and grid spacing are left out, so lists made under different keys can still be
// equal.
bool ShapeList::operator==(const ShapeList& other) const {
    if (shapes.size() != other.shapes.size() || points != other.points || texts != other.texts) {
        return false;
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const PlanShape& a = shapes[i];
        const PlanShape& b = other.shapes[i];
        if (a.kind != b.kind || a.colour != b.colour || a.lineCode != b.lineCode || a.first != b.first ||
            a.count != b.count || a.size != b.size || a.rotation != b.rotation || a.centred != b.centred) {
            return false;
        }
    }
    return true;
}

// A file of 10,000 bytes may expand to 2,000,000 records, and from 25,000 bytes on the cap of
// 5,000,000 holds. A size of 0 counts as 1 byte, which allows 200.
ExpansionLimit::ExpansionLimit(std::uint64_t fileBytes, QString file, int errorNumber)
    : limit_(std::min(Most, std::max<std::uint64_t>(fileBytes, 1) * PerByte)), file_(std::move(file)),
      errorNumber_(errorNumber) {}

void ExpansionLimit::refuse() const {
    throw AppError(
        errorNumber_,
        QStringLiteral("Il disegno %1 è danneggiato: i suoi blocchi inseriti uno nell'altro danno più "
                       "di %2 entità")
            .arg(file_.isEmpty() ? QStringLiteral("in memoria") : file_)
            .arg(limit_));
}

// Delegates to the constructor that reads the layers and sets up a limit of its own; once the
// shared pointer is set, expansion() returns the shared limit and the own one stays idle.
PlanShapeBuilder::PlanShapeBuilder(const DrawingTable& table, ExpansionLimit& limit)
    : PlanShapeBuilder(table) {
    sharedLimit_ = &limit;
}

// The table stands for a file of its rows and a header. Read at every pass of a redraw: the layers'
// fields are read in place.
PlanShapeBuilder::PlanShapeBuilder(const DrawingTable& table, const QString& file)
    : table_(table), ownLimit_(table.rows().size() + 1024, file, ErrorCodes::DrawingFormat) {
    readLayers(nullptr);
}

PlanShapeBuilder::PlanShapeBuilder(const DrawingTable& table, const QString& file,
                                   const std::vector<bool>& shown)
    : table_(table), ownLimit_(table.rows().size() + 1024, file, ErrorCodes::DrawingFormat) {
    readLayers(&shown);
}

// One flag for each layer that is not deleted, in section order. Deleted layers take no place in
// the list, and readLayers counts in the same way, so the two must skip the same records to stay
// aligned. The mark for a hidden layer is a Text field of exactly H.
std::vector<bool> PlanShapeBuilder::layersShown(const DrawingTable& table) {
    std::vector<bool> shown;
    const auto [first, last] = table.sectionRange(DrawingSection::Layer);
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table.atPosition(pos);
        if (!table.isDeleted(rec)) {
            shown.push_back(table.fieldView(rec, DrawingField::Text) != "H");
        }
    }
    return shown;
}

std::vector<bool> PlanShapeBuilder::layersShown(const DrawingTable& table, const QStringList& hidden,
                                                const QStringList& shown) {
    std::vector<bool> result = layersShown(table);
    // Each name's place among the layers; a name defined again names its last definition.
    QHash<QString, std::size_t> places;
    const auto [first, last] = table.sectionRange(DrawingSection::Layer);
    // Counts only layers that are not deleted, so that a place found here indexes the flags made
    // by the other overload.
    std::size_t nth = 0;
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table.atPosition(pos);
        if (!table.isDeleted(rec)) {
            places.insert(table.field(rec, DrawingField::Descr).trimmed().toCaseFolded(), nth++);
        }
    }
    const auto set = [&](const QStringList& names, bool visible) {
        // Names that match no layer are passed over. A name in both lists ends up shown, because
        // the shown list is applied second.
        for (const QString& name : names) {
            const auto place = places.constFind(name.trimmed().toCaseFolded());
            if (place != places.constEnd()) {
                result[place.value()] = visible;
            }
        }
    };
    set(hidden, false);
    set(shown, true);
    return result;
}

// Works out once for each layer which builders show it, since the answer is the same for all
// records of that layer. With three builders where only the last two show a layer, its records are
// painted with first = 1 and last = 2; a layer shown by none gets 3, 3 and its records are
// skipped. A builder between first and last does not necessarily show the layer.
void forEachLayeredRecord(const DrawingTable& table, const std::vector<PlanShapeBuilder>& builders,
                          const std::function<void(DrawingTable::RecNo, std::size_t, std::size_t)>& paint) {
    // The first and the last builder that show each layer (none: first past the end).
    std::unordered_map<QByteArray, std::pair<std::size_t, std::size_t>> shownBy;
    const DrawingTable::RecNo count = table.size();
    const char* rows = table.rows().data();
    const int sectionOffset = drawingFieldSpec(DrawingField::Section).offset;
    for (DrawingTable::RecNo rec = 0; rec < count; ++rec) {
        const char* row = rows + static_cast<std::size_t>(rec) * DrawingRecordLength;
        if (row[0] == '*' || row[sectionOffset] != DrawingSection::Entity) {
            continue;
        }
        const QByteArray layer = table.rawField(rec, DrawingField::Layer);
        auto shown = shownBy.find(layer);
        if (shown == shownBy.end()) {
            std::pair<std::size_t, std::size_t> firstLast{builders.size(), builders.size()};
            for (std::size_t b = 0; b < builders.size(); ++b) {
                if (builders[b].layerVisible(layer)) {
                    if (firstLast.first == builders.size()) {
                        firstLast.first = b;
                    }
                    firstLast.second = b;
                }
            }
            shown = shownBy.emplace(layer, firstLast).first;
        }
        const auto [first, last] = shown->second;
        if (first < builders.size()) {
            paint(rec, first, last);
        }
    }
}

// Fills the styles by layer id and, beside them, a table indexed by number for quick lookup. Where
// an id occurs twice the later record overwrites the earlier one in both.
void PlanShapeBuilder::readLayers(const std::vector<bool>* shown) {
    const DrawingTable& table = table_;
    const auto [first, last] = table.sectionRange(DrawingSection::Layer);
    layers_.reserve(last - first);
    std::size_t read = 0;
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table.atPosition(pos);
        if (table.isDeleted(rec)) {
            continue;
        }
        const std::size_t nth = read++;
        const QByteArrayView id = table.fieldView(rec, DrawingField::Id);
        const QByteArrayView colourText = table.fieldView(rec, DrawingField::EColor);
        const QByteArrayView lineText = table.fieldView(rec, DrawingField::ELine);
        // Visibility stays out of this hash: showing or hiding a layer then leaves the record keys
        // as they were, and shapes already made can be used again. It has its own hash below,
        // which addVisibleRecord stores with inserts.
        stylesHash_ = ((stylesHash_ * 31 + qHash(id)) * 31 + qHash(colourText)) * 31 + qHash(lineText);
        LayerStyle style;
        style.colour = clampColour(colourText.toInt());
        style.lineCode = clampLineCode(lineText.toInt());
        // A layer beyond the end of the given flags, such as one appended after they were taken,
        // falls back on its own field.
        style.visible = shown != nullptr && nth < shown->size()
                            ? (*shown)[nth]
                            : table.fieldView(rec, DrawingField::Text) != "H";
        visibilityHash_ = (visibilityHash_ * 31 + qHash(id)) * 2 + (style.visible ? 1 : 0);
        const QByteArrayView number = id.trimmed();
        layers_[number.toByteArray()] = style;
        bool ok = false;
        const int n = number.toInt(&ok);
        // The bound keeps one large layer number from growing the table; such layers are found
        // through the map. Numbers skipped over stay unknown: with layers 1 and 5 the table has 6
        // places, of which 0, 2, 3 and 4 are not marked as known.
        if (ok && n >= 0 && n < 4096) {
            if (static_cast<std::size_t>(n) >= layersByNumber_.size()) {
                layersByNumber_.resize(static_cast<std::size_t>(n) + 1);
                knownNumber_.resize(static_cast<std::size_t>(n) + 1, false);
            }
            layersByNumber_[static_cast<std::size_t>(n)] = style;
            knownNumber_[static_cast<std::size_t>(n)] = true;
        }
    }
}

// Hashes the rows of all blocks and their members once, on first use, and keeps the result for the
// life of the builder. As one number stands for all blocks, a change in any of them gives every
// insert a new key, even those of other blocks.
std::uint64_t PlanShapeBuilder::blocksHash() const {
    if (!blocksHashed_) {
        const char* rows = table_.rows().data();
        for (const char section : {DrawingSection::Block, DrawingSection::BlockMember}) {
            const auto [first, last] = table_.sectionRange(section);
            for (std::size_t pos = first; pos < last; ++pos) {
                const char* row =
                    rows + static_cast<std::size_t>(table_.atPosition(pos)) * DrawingRecordLength;
                blocksHash_ = blocksHash_ * 31 + qHash(QByteArrayView(row, DrawingRecordLength));
            }
        }
        blocksHashed_ = true;
    }
    return blocksHash_;
}

// The layer of a record read straight from its row: a number written left-aligned in the field.
PlanShapeBuilder::LayerStyle PlanShapeBuilder::layerOfRow(const char* row) const {
    // Reads the number without allocating, as this runs for each entity of a pass. Text that is
    // not wholly a number, or a number not in the table, is looked up by its text instead.
    const DrawingFieldSpec& spec = drawingFieldSpec(DrawingField::Layer);
    const char* p = row + spec.offset;
    const char* end = p + spec.width;
    while (p < end && *p == ' ') {
        ++p;
    }
    while (end > p && end[-1] == ' ') {
        --end;
    }
    int n = 0;
    const auto [ptr, ec] = std::from_chars(p, end, n);
    if (ec == std::errc() && ptr == end && p != end && n >= 0 &&
        static_cast<std::size_t>(n) < knownNumber_.size() && knownNumber_[static_cast<std::size_t>(n)]) {
        return layersByNumber_[static_cast<std::size_t>(n)];
    }
    return layer(QByteArray(p, end - p));
}

// Numbers are stored as plain decimal text; anything else goes through the program's number reader.
double PlanShapeBuilder::number(DrawingTable::RecNo rec, DrawingField field) const {
    const DrawingFieldSpec& spec = drawingFieldSpec(field);
    const char* p = table_.rows().data() + static_cast<std::size_t>(rec) * DrawingRecordLength + spec.offset;
    const char* end = p + spec.width;
    while (p < end && *p == ' ') {
        ++p;
    }
    while (end > p && end[-1] == ' ') {
        --end;
    }
    if (p == end) {
        // A blank field reads as 0 and is not handed to the slower reader.
        return 0.0;
    }
    double value = 0;
    // The fixed format stops at an exponent, and from_chars takes no leading plus sign. In both
    // cases the text is not used up to its end, and the table's own reader decides.
    const auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::fixed);
    if (ec == std::errc() && ptr == end) {
        return value;
    }
    return table_.number(rec, field);
}

// A layer that is not defined gets the default style, which is visible, so entities on an unknown
// layer are still drawn.
PlanShapeBuilder::LayerStyle PlanShapeBuilder::layer(const QByteArray& number) const {
    const auto it = layers_.find(number.trimmed());
    return it == layers_.end() ? LayerStyle{} : it->second;
}

bool PlanShapeBuilder::layerVisible(const QByteArray& layerNumber) const {
    return layer(layerNumber).visible;
}

// The record number is mixed in so that two identical rows at different places get different keys.
// A polygon also takes in the rows of its vertices, in order, and an insert the hash of the
// blocks, because either can change what is drawn while the record's own row stays the same.
std::uint64_t PlanShapeBuilder::recordKey(DrawingTable::RecNo rec) const {
    const char* rows = table_.rows().data();
    const char* row = rows + static_cast<std::size_t>(rec) * DrawingRecordLength;
    std::uint64_t key =
        qHash(QByteArrayView(row, DrawingRecordLength)) ^ (std::uint64_t(rec) * 0x9E3779B97F4A7C15ULL);
    const char* kind = row + drawingFieldSpec(DrawingField::Descr).offset;
    if (std::memcmp(kind, "POLYGON", 7) == 0) {
        const auto [vFirst, vLast] =
            table_.keyRange(DrawingSection::Vertex, table_.rawField(rec, DrawingField::Id).trimmed());
        for (std::size_t pos = vFirst; pos < vLast; ++pos) {
            const char* vertex =
                rows + static_cast<std::size_t>(table_.atPosition(pos)) * DrawingRecordLength;
            key = key * 31 + qHash(QByteArrayView(vertex, DrawingRecordLength));
        }
    } else if (std::memcmp(kind, "INSERT", 6) == 0) {
        key ^= blocksHash();
    }
    return key;
}

// Each visible record either comes from reuse or is expanded afresh. A reuse that returns true
// must itself have added the shapes and their source to the list, because nothing more is done for
// that record here.
void PlanShapeBuilder::addVisible(ShapeList& out, std::uint64_t salt,
                                  const std::function<bool(std::uint64_t, ShapeList&)>& reuse,
                                  RecordKeys* keys) const {
    const DrawingTable::RecNo count = table_.size();
    const char* rows = table_.rows().data();
    const int sectionOffset = drawingFieldSpec(DrawingField::Section).offset;
    // A change of content drops all the kept keys at once. A key is worked out again only when its
    // record is next met on a visible layer, so known has to be tested before keys is read.
    if (keys != nullptr && keys->version != table_.contentVersion()) {
        keys->version = table_.contentVersion();
        keys->keys.assign(count, 0);
        keys->known.assign(count, false);
    }
    if (keys != nullptr && keys->keys.size() < count) {
        // Layers appended since: their records are no entities, the others kept their numbers.
        keys->keys.resize(count, 0);
        keys->known.resize(count, false);
    }
    const std::uint64_t styles = saltedStyles(salt);
    for (DrawingTable::RecNo rec = 0; rec < count; ++rec) {
        const char* row = rows + static_cast<std::size_t>(rec) * DrawingRecordLength;
        // The two tests on single bytes come first and spare the layer lookup for rows that are no
        // live entities.
        if (row[0] == '*' || row[sectionOffset] != DrawingSection::Entity || !layerOfRow(row).visible) {
            continue;
        }
        std::uint64_t key = 0;
        if (keys != nullptr && keys->known[rec]) {
            key = keys->keys[rec];
        } else {
            key = recordKey(rec);
            if (keys != nullptr) {
                // Stored before the styles are mixed in, so the kept keys remain good when the
                // salt or a layer's colour changes.
                keys->keys[rec] = key;
                keys->known[rec] = true;
            }
        }
        key ^= styles;
        if (reuse && reuse(key, out)) {
            continue;
        }
        addVisibleRecord(rec, key, out);
    }
}

// The key is taken as given, with salt and styles already in it. The source spans whatever
// addRecord appended, so it is listed even with a count of 0, as for a record of a kind that draws
// nothing.
void PlanShapeBuilder::addVisibleRecord(DrawingTable::RecNo rec, std::uint64_t key, ShapeList& out) const {
    const char* row = table_.rows().data() + static_cast<std::size_t>(rec) * DrawingRecordLength;
    const int first = static_cast<int>(out.shapes.size());
    addRecord(rec, out);
    const bool insert = std::memcmp(row + drawingFieldSpec(DrawingField::Descr).offset, "INSERT", 6) == 0;
    ShapeSource source{
        key, first, static_cast<int>(out.shapes.size()) - first, insert, 0, {}, insert ? visibilityHash_ : 0};
    source.rec = rec;
    if (insert) {
        noteMinimum(rec, source);
    }
    out.sources.push_back(source);
}

// The salt and the layers' colours and lines make every key new when they change. Mixed, so that two
// salts never give two records' keys the same distance.
std::uint64_t PlanShapeBuilder::saltedStyles(std::uint64_t salt) const {
    // Every step can be undone (a shift and xor, or a multiplication by an odd number modulo
    // 2^64), so two different values of salt ^ stylesHash_ never end in the same number.
    std::uint64_t styles = (salt ^ stylesHash_) + 0x9E3779B97F4A7C15ULL;
    styles = (styles ^ (styles >> 30)) * 0xBF58476D1CE4E5B9ULL;
    styles = (styles ^ (styles >> 27)) * 0x94D049BB133111EBULL;
    return styles ^ (styles >> 31);
}

// Goes from the insert to its block by id, then from the block to its name, which must match the
// map's key exactly in case. If any step finds nothing, the source keeps a minimum of 0. The
// anchor is the insertion point as stored, which is right for records drawn at the top level, the
// only ones that get here.
void PlanShapeBuilder::noteMinimum(DrawingTable::RecNo rec, ShapeSource& source) const {
    if (minimumPixels_ == nullptr || minimumPixels_->isEmpty()) {
        return;
    }
    const QByteArray blockId = table_.rawField(rec, DrawingField::Descr).mid(DrawingKindWidth).trimmed();
    const std::size_t pos = table_.seek(DrawingSection::Block, blockId);
    if (pos == DrawingTable::NoPosition) {
        return;
    }
    const QString name =
        QString::fromUtf8(table_.rawField(table_.atPosition(pos), DrawingField::Descr)).trimmed();
    const auto found = minimumPixels_->constFind(name);
    if (found != minimumPixels_->constEnd()) {
        source.minimumPixels = found.value();
        source.anchor = QPointF(number(rec, DrawingField::VX1), number(rec, DrawingField::VY1));
    }
}

void PlanShapeBuilder::addEntity(const QByteArray& id, ShapeList& out) const {
    addEntityAt(table_.keyRange(DrawingSection::Entity, id.trimmed()), out);
}

// An id without records still gets its call, with an empty list, so the receiver can count on one
// call for each id.
void PlanShapeBuilder::addEntities(const std::vector<QByteArray>& ids,
                                   const std::function<void(std::size_t, ShapeList&&)>& each) const {
    const auto ranges = table_.keyRanges(DrawingSection::Entity, ids);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ShapeList shapes;
        addEntityAt(ranges[i], shapes);
        each(i, std::move(shapes));
    }
}

void PlanShapeBuilder::addEntityAt(std::pair<std::size_t, std::size_t> positions, ShapeList& out) const {
    const auto [first, last] = positions;
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table_.atPosition(pos);
        if (!table_.isDeleted(rec)) {
            const int shapes = static_cast<int>(out.shapes.size());
            addRecord(rec, out);
            // An insert shown on its own (a highlight) keeps its minimum size too.
            ShapeSource source{0, shapes, static_cast<int>(out.shapes.size()) - shapes, true, 0};
            noteMinimum(rec, source);
            if (source.minimumPixels > 0) {
                out.sources.push_back(source);
            }
        }
    }
}

void PlanShapeBuilder::addRecord(DrawingTable::RecNo rec, ShapeList& out) const {
    // Top level: no displacement, scale 1, no turn. The block colour and line passed are
    // placeholders, since they are read only for members.
    addRecordAt(rec, QTransform(), 1.0, 0.0, PlanPalette::Black, 0, 0, false, out);
}

// Counts by recursion and remembers the result for each block and depth. The depth matters because
// expansion is cut off at MaxBlockDepth: a block whose single member inserts itself counts 1 at
// depth 8, 2 at depth 7 and so on up to 8 at depth 1. Remembering keeps the work small where the
// totals are huge: ten such members would otherwise mean walking the block again for every one of
// millions of paths.
std::uint64_t PlanShapeBuilder::reachedThrough(const QByteArray& blockId, int depth) const {
    if (depth > MaxBlockDepth) {
        return 0;
    }
    std::vector<std::uint64_t>& byDepth = reached_[blockId];
    if (byDepth.empty()) {
        byDepth.assign(MaxBlockDepth + 1, UINT64_MAX); // not counted yet
    }
    std::uint64_t& known = byDepth[static_cast<std::size_t>(depth)];
    if (known != UINT64_MAX) {
        return known;
    }
    // Sums stop growing far past any limit, so no count wraps round.
    constexpr std::uint64_t Enough = std::uint64_t(1) << 60;
    std::uint64_t records = 0;
    const auto [first, last] = table_.keyRange(DrawingSection::BlockMember, blockId);
    for (std::size_t pos = first; pos < last && records < Enough; ++pos) {
        const auto member = table_.atPosition(pos);
        if (table_.isDeleted(member)) {
            continue;
        }
        records += 1;
        const QByteArray descr = table_.rawField(member, DrawingField::Descr);
        // The same cut-off as in addRecordAt, where an insert at this depth draws nothing. The two
        // have to change together, or the count would no longer match what is expanded.
        if (depth < MaxBlockDepth && kindOf(descr) == RecordKind::Insert) {
            records += std::min(Enough, reachedThrough(descr.mid(DrawingKindWidth).trimmed(), depth + 1));
        }
    }
    // The reference is looked up again: the inner counts may have grown the map.
    reached_[blockId][static_cast<std::size_t>(depth)] = std::min(records, Enough);
    return std::min(records, Enough);
}

// Takes the vertex records filed under the polygon's own id, in key order; that order is the path
// of the outline.
std::vector<QPointF> PlanShapeBuilder::polygonVertices(const QByteArray& id) const {
    std::vector<QPointF> vertices;
    const auto [first, last] = table_.keyRange(DrawingSection::Vertex, id);
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table_.atPosition(pos);
        if (!table_.isDeleted(rec)) {
            vertices.emplace_back(number(rec, DrawingField::VX1), number(rec, DrawingField::VY1));
        }
    }
    return vertices;
}

// Place, scale and turn carry the sum of all the inserts around the record. Points go through the
// transform, while sizes and text angles are stored as plain numbers and need scale and turn
// separately.
void PlanShapeBuilder::addRecordAt(DrawingTable::RecNo rec, const QTransform& place, double scale,
                                   double turn, int blockColour, int blockLine, int depth, bool isMember,
                                   ShapeList& out) const {
    // The fields are read in place: a highlight or a redraw reads thousands of records.
    const QByteArrayView layerNumber = table_.fieldView(rec, DrawingField::Layer).trimmed();
    const LayerStyle style = layer(QByteArray::fromRawData(layerNumber.data(), layerNumber.size()));
    // The layer is checked only for members. Records at the top level were already filtered by
    // addVisible, or were asked for by id and are shown whatever their layer. Layer 0 is exempt
    // because its members go with the insert.
    if (isMember && !style.visible && layerNumber != "0") {
        return;
    }
    // Members drawn on layer "0" take the insert's colour and line, as in every CAD program: the
    // attachments of a unit heater are one block shown in the colour of each insert.
    const bool inherits = isMember && layerNumber == "0";
    const QByteArrayView colourText = table_.fieldView(rec, DrawingField::EColor).trimmed();
    int colour = colourText.isEmpty() ? PlanPalette::ByLayer : colourText.toInt();
    // In an insert of colour 3, a member on layer 0 with a blank colour becomes 3, a member on
    // another layer with a blank colour takes that layer's colour, and a member with its own
    // colour 6 stays 6.
    if (colour == PlanPalette::ByLayer) {
        colour = inherits ? blockColour : style.colour;
    } else if (colour == PlanPalette::ByBlock) {
        colour = isMember ? blockColour : style.colour;
    }
    colour = clampColour(colour);
    const QByteArrayView lineText = table_.fieldView(rec, DrawingField::ELine).trimmed();
    int lineCode = lineText.isEmpty() ? 256 : lineText.toInt();
    // Clamping has to wait until this marker is resolved: clampLineCode would turn 256 into 10,
    // the widest line.
    if (lineCode == 256) {
        lineCode = inherits ? blockLine : style.lineCode;
    }
    lineCode = clampLineCode(lineCode);

    const QByteArrayView descr = table_.fieldView(rec, DrawingField::Descr);
    auto number = [&](DrawingField field) { return this->number(rec, field); };
    switch (kindOf(descr)) {
    case RecordKind::Line:
        out.addLine(place.map(QPointF(number(DrawingField::VX1), number(DrawingField::VY1))),
                    place.map(QPointF(number(DrawingField::VX2), number(DrawingField::VY2))), colour,
                    lineCode);
        break;
    case RecordKind::Circle:
        out.addCircle(place.map(QPointF(number(DrawingField::VX1), number(DrawingField::VY1))),
                      number(DrawingField::Rad) * scale, colour, lineCode);
        break;
    case RecordKind::Point:
        out.addPoint(place.map(QPointF(number(DrawingField::VX1), number(DrawingField::VY1))), colour);
        break;
    case RecordKind::Text: {
        const QByteArrayView parameter = kindParameter(descr);
        // For a text, Rad holds the height and VX2 the angle. The angles of the surrounding
        // inserts are added to it; a parameter beginning with C centres the text.
        out.addText(place.map(QPointF(number(DrawingField::VX1), number(DrawingField::VY1))),
                    table_.field(rec, DrawingField::Text), number(DrawingField::Rad) * scale,
                    number(DrawingField::VX2) + turn, parameter.startsWith('C'), colour);
        break;
    }
    case RecordKind::Polygon: {
        auto vertices = polygonVertices(table_.rawField(rec, DrawingField::Id));
        for (QPointF& v : vertices) {
            v = place.map(v);
        }
        bool filled = kindParameter(descr) == "1";
        // Only polygons of the drawing itself are looked up; a member is left alone even if its id
        // is in the set.
        if (outlined_ != nullptr && !isMember &&
            outlined_->contains(table_.rawField(rec, DrawingField::Id).trimmed())) {
            filled = false;
            lineCode = clampLineCode(style.lineCode);
        }
        // A fill needs at least three vertices. Two are drawn as an outline, one as a point, and
        // none gives no shape, since addPath ignores an empty path.
        if (filled && vertices.size() >= 3) {
            out.addPath(PlanShape::Fill, vertices, colour, lineCode);
        } else if (vertices.size() == 1) {
            out.addPoint(vertices.front(), colour);
        } else {
            out.addPath(PlanShape::Outline, vertices, colour, lineCode);
        }
        break;
    }
    case RecordKind::Insert: {
        if (depth >= MaxBlockDepth) {
            break;
        }
        const QByteArray blockId = kindParameter(descr).toByteArray();
        // Counted only at the top, since reachedThrough already includes the inner inserts and
        // counting again below would charge them twice. It comes before any member is added, so a
        // refusal leaves no half-expanded block in the list. The total runs on across calls:
        // drawing the same insert again is charged again.
        if (depth == 0) {
            expansion().count(reachedThrough(blockId, 1));
        }
        const double sx = number(DrawingField::VX2);
        const double sy = number(DrawingField::VY2);
        const double rotation = number(DrawingField::Rad);
        // For an insert, VX2 and VY2 are the scales and Rad the rotation. A member point is scaled
        // first, then turned, then moved: with scale 2, rotation 90 and insertion at 10,0, the
        // point 1,0 goes to 2,0, then 0,2, then 10,2.
        const QTransform local = QTransform()
                                     .translate(number(DrawingField::VX1), number(DrawingField::VY1))
                                     .rotate(rotation)
                                     .scale(sx, sy);
        // In Qt's order the left factor applies first: a point goes from the member's block into
        // this one, then through the inserts around it. Swapping the two would misplace nested
        // blocks.
        const QTransform combined = local * place;
        // Circles and text heights have a single size, so with unequal scales the larger one
        // counts: scales of 2 and -3 enlarge them by 3, and a circle stays a circle.
        const double memberScale = scale * std::max(std::abs(sx), std::abs(sy));
        const auto [first, last] = table_.keyRange(DrawingSection::BlockMember, blockId);
        for (std::size_t pos = first; pos < last; ++pos) {
            const auto member = table_.atPosition(pos);
            if (!table_.isDeleted(member)) {
                // Passes on the insert's resolved colour and line, so a chain of members on layer
                // 0 carries the outermost insert's colour all the way down.
                addRecordAt(member, combined, memberScale, turn + rotation, colour, lineCode, depth + 1, true,
                            out);
            }
        }
        break;
    }
    case RecordKind::Other:
        break;
    }
}
