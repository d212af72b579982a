#include "platform/cad/PlanShapes.h"

#include "platform/cad/PlanPalette.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace {

// Inserts inside inserts are followed this deep; a block that inserts itself stops there.
constexpr int MaxBlockDepth = 8;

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

QRectF unite(const QRectF& a, const QRectF& b) {
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

// Kind of an entity from the first ten characters of DESCR, as the program recognises them.
enum class RecordKind { Line, Polygon, Insert, Text, Point, Circle, Other };

RecordKind kindOf(const QByteArray& descr) {
    const QByteArray kind = descr.left(DrawingKindWidth);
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

int clampLineCode(int code) {
    return std::clamp(code, -4, 10);
}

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

void ShapeList::extend(const QRectF& r) {
    bounds = hasBounds ? unite(bounds, r) : r;
    hasBounds = true;
}

void ShapeList::append(const ShapeList& other) {
    const int pointBase = static_cast<int>(points.size());
    const int textBase = static_cast<int>(texts.size());
    points.insert(points.end(), other.points.begin(), other.points.end());
    texts.insert(texts.end(), other.texts.begin(), other.texts.end());
    shapes.reserve(shapes.size() + other.shapes.size());
    for (PlanShape shape : other.shapes) {
        shape.first += pointBase;
        if (shape.text >= 0) {
            shape.text += textBase;
        }
        shapes.push_back(shape);
    }
    if (other.hasBounds) {
        extend(other.bounds);
    }
}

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
    shape.bounds = QRectF(at, QSizeF(0, 0));
    extend(shape.bounds);
    shapes.push_back(shape);
}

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
    shape.bounds = QTransform().translate(at.x(), at.y()).rotate(rotation).mapRect(local);
    extend(shape.bounds);
    shapes.push_back(shape);
}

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

PlanShapeBuilder::PlanShapeBuilder(const DrawingTable& table) : table_(table) {
    const auto [first, last] = table.sectionRange(DrawingSection::Layer);
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table.atPosition(pos);
        if (table.isDeleted(rec)) {
            continue;
        }
        LayerStyle style;
        const int colour = table.field(rec, DrawingField::EColor).toInt();
        style.colour = clampColour(colour);
        style.lineCode = clampLineCode(table.field(rec, DrawingField::ELine).toInt());
        style.visible = table.rawField(rec, DrawingField::Text) != "H";
        layers_[table.rawField(rec, DrawingField::Id).trimmed()] = style;
    }
}

PlanShapeBuilder::LayerStyle PlanShapeBuilder::layer(const QByteArray& number) const {
    const auto it = layers_.find(number.trimmed());
    return it == layers_.end() ? LayerStyle{} : it->second;
}

bool PlanShapeBuilder::layerVisible(const QByteArray& layerNumber) const {
    return layer(layerNumber).visible;
}

void PlanShapeBuilder::addVisible(ShapeList& out) const {
    const DrawingTable::RecNo count = table_.size();
    for (DrawingTable::RecNo rec = 0; rec < count; ++rec) {
        if (table_.isDeleted(rec) || table_.rawField(rec, DrawingField::Section) != "E") {
            continue;
        }
        if (!layer(table_.rawField(rec, DrawingField::Layer)).visible) {
            continue;
        }
        addRecord(rec, out);
    }
}

void PlanShapeBuilder::addEntity(const QByteArray& id, ShapeList& out) const {
    const auto [first, last] = table_.keyRange(DrawingSection::Entity, id.trimmed());
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table_.atPosition(pos);
        if (!table_.isDeleted(rec)) {
            addRecord(rec, out);
        }
    }
}

void PlanShapeBuilder::addRecord(DrawingTable::RecNo rec, ShapeList& out) const {
    addRecordAt(rec, QTransform(), 1.0, 0.0, PlanPalette::Black, 0, 0, false, out);
}

std::vector<QPointF> PlanShapeBuilder::polygonVertices(const QByteArray& id) const {
    std::vector<QPointF> vertices;
    const auto [first, last] = table_.keyRange(DrawingSection::Vertex, id);
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table_.atPosition(pos);
        if (!table_.isDeleted(rec)) {
            vertices.emplace_back(table_.number(rec, DrawingField::VX1), table_.number(rec, DrawingField::VY1));
        }
    }
    return vertices;
}

void PlanShapeBuilder::addRecordAt(DrawingTable::RecNo rec, const QTransform& place, double scale, double turn,
                                   int blockColour, int blockLine, int depth, bool isMember,
                                   ShapeList& out) const {
    const QByteArray layerNumber = table_.rawField(rec, DrawingField::Layer).trimmed();
    const LayerStyle style = layer(layerNumber);
    if (isMember && !style.visible && layerNumber != "0") {
        return;
    }
    // Members drawn on layer "0" take the insert's colour and line, as in every CAD program: the
    // attachments of a unit heater are one block shown in the colour of each insert.
    const bool inherits = isMember && layerNumber == "0";
    const QByteArray colourText = table_.rawField(rec, DrawingField::EColor).trimmed();
    int colour = colourText.isEmpty() ? PlanPalette::ByLayer : colourText.toInt();
    if (colour == PlanPalette::ByLayer) {
        colour = inherits ? blockColour : style.colour;
    } else if (colour == PlanPalette::ByBlock) {
        colour = isMember ? blockColour : style.colour;
    }
    colour = clampColour(colour);
    const QByteArray lineText = table_.rawField(rec, DrawingField::ELine).trimmed();
    int lineCode = lineText.isEmpty() ? 256 : lineText.toInt();
    if (lineCode == 256) {
        lineCode = inherits ? blockLine : style.lineCode;
    }
    lineCode = clampLineCode(lineCode);

    const QByteArray descr = table_.rawField(rec, DrawingField::Descr);
    auto number = [&](DrawingField field) { return table_.number(rec, field); };
    switch (kindOf(descr)) {
    case RecordKind::Line:
        out.addLine(place.map(QPointF(number(DrawingField::VX1), number(DrawingField::VY1))),
                    place.map(QPointF(number(DrawingField::VX2), number(DrawingField::VY2))), colour, lineCode);
        break;
    case RecordKind::Circle:
        out.addCircle(place.map(QPointF(number(DrawingField::VX1), number(DrawingField::VY1))),
                      number(DrawingField::Rad) * scale, colour, lineCode);
        break;
    case RecordKind::Point:
        out.addPoint(place.map(QPointF(number(DrawingField::VX1), number(DrawingField::VY1))), colour);
        break;
    case RecordKind::Text: {
        const QByteArray parameter = descr.mid(DrawingKindWidth).trimmed();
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
        const bool filled = descr.mid(DrawingKindWidth).trimmed() == "1";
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
        const QByteArray blockId = descr.mid(DrawingKindWidth).trimmed();
        const double sx = number(DrawingField::VX2);
        const double sy = number(DrawingField::VY2);
        const double rotation = number(DrawingField::Rad);
        const QTransform local = QTransform()
                                     .translate(number(DrawingField::VX1), number(DrawingField::VY1))
                                     .rotate(rotation)
                                     .scale(sx, sy);
        const QTransform combined = local * place;
        const double memberScale = scale * std::max(std::abs(sx), std::abs(sy));
        const auto [first, last] = table_.keyRange(DrawingSection::BlockMember, blockId);
        for (std::size_t pos = first; pos < last; ++pos) {
            const auto member = table_.atPosition(pos);
            if (!table_.isDeleted(member)) {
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
