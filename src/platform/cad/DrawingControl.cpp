#include "platform/cad/DrawingControl.h"

#include "core/AppError.h"
#include "core/JobFiles.h"
#include "platform/cad/DrawingViewPort.h"
#include "platform/cad/PlanGeometry.h"

#include <QEventLoop>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace {

// Zoom in and out change the scale by this factor about the centre of the view.
constexpr double ZoomFactor = 2.0;
// Extents are shown with this share of free border around them.
constexpr double ExtentsMargin = 0.05;
constexpr std::size_t MaxZoomHistory = 64;
// A press and release farther apart than this (pixels) is a dragged window, not a click.
constexpr double DragPixels = 3.0;

QRectF withMargin(const QRectF& r) {
    const double mx = std::max(r.width() * ExtentsMargin, 1e-6);
    const double my = std::max(r.height() * ExtentsMargin, 1e-6);
    return r.adjusted(-mx, -my, mx, my);
}

} // namespace

DrawingControl::DrawingControl(QObject* parent) : QObject(parent) {}

DrawingControl::~DrawingControl() {
    cancelInput();
}

// ---------------------------------------------------------------- view

void DrawingControl::Redraw() {
    if (isOpen()) {
        // Unchanged records take their shapes from the passes already painted instead of being read
        // again, or from the passes the last ClearView took away; an insert from those only with the
        // same layers shown, because its members follow the visibility of their own layers.
        PaintedIndex painted;
        painted.build(passes_);
        if (recycledIndex_.empty() && !recycled_.empty()) {
            recycledIndex_.build(recycled_);
        }
        ShapeList pass;
        PlanShapeBuilder builder(*table(), drawingFile());
        builder.setMinimumPixels(&minimumPixels_);
        builder.addVisible(
            pass, qHash(openPath()),
            [&](std::uint64_t key, ShapeList& out) {
                auto [list, source] = painted.find(key);
                if (list == nullptr) {
                    std::tie(list, source) = recycledIndex_.find(key);
                    if (source != nullptr && source->insert && source->visibility != builder.visibility()) {
                        return false;
                    }
                }
                if (list == nullptr) {
                    return false;
                }
                out.copySource(*list, *source);
                return true;
            },
            &recordKeys_[openPath()]);
        // A record painted again unchanged covers its earlier picture: the earlier copy is dropped, so
        // the plan's layer-by-layer redraw paints each entity once and translucent fills do not darken.
        std::vector<std::uint64_t> keys;
        keys.reserve(pass.sources.size());
        for (const ShapeSource& source : pass.sources) {
            keys.push_back(source.key);
        }
        std::sort(keys.begin(), keys.end());
        for (ShapeList& earlier : passes_) {
            earlier.removeSources(keys);
        }
        passes_.push_back(std::move(pass));
    }
    emit sceneChanged();
}

void DrawingControl::RedrawGrid(double spacing) {
    const std::size_t before = passes_.size();
    Redraw();
    if (passes_.size() > before) {
        passes_.back().gridSpacing = spacing;
    }
}

void DrawingControl::ClearView(int /*mode*/) {
    // Kept for the next passes to take unchanged records' shapes from: the plan is cleared and painted
    // again after most of its commands, with few records changed.
    if (std::any_of(passes_.begin(), passes_.end(),
                    [](const ShapeList& pass) { return !pass.sources.empty(); })) {
        recycledIndex_.clear();
        recycled_ = std::move(passes_);
    }
    passes_.clear();
    overlay_.clear();
    overlayKeys_.clear();
    highlighted_.clear();
    // The loaded picture goes; colour, size and placement of the background stay.
    background_.raster = QImage();
    background_.rasterRect = {};
    background_.vector.clear();
    emit sceneChanged();
}

QRectF DrawingControl::extents() const {
    ShapeList all;
    bool any = false;
    QRectF r;
    auto add = [&](const QRectF& b) {
        r = any ? r.united(b.normalized()) : b.normalized();
        if (r.width() == 0 && r.height() == 0) {
            r = r.adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
        }
        any = true;
    };
    for (const ShapeList& pass : passes_) {
        if (pass.hasBounds) {
            add(pass.bounds);
        }
    }
    for (const OverlayItem& item : overlay_) {
        if (item.shapes.hasBounds) {
            add(item.shapes.bounds);
        }
    }
    if (background_.hasArea) {
        add(background_.area);
    }
    if (!background_.raster.isNull()) {
        add(background_.rasterRect);
    }
    if (background_.vector.hasBounds) {
        add(background_.vector.bounds);
    }
    return any ? r : QRectF(0, 0, 100, 100);
}

const PlanView& DrawingControl::view() const {
    if (!viewSet_) {
        view_ = PlanView::fit(withMargin(extents()), viewportSize_);
    }
    view_.size = viewportSize_;
    return view_;
}

void DrawingControl::setViewportSize(QSize size) {
    if (size.isEmpty() || size == viewportSize_) {
        return;
    }
    viewportSize_ = size;
    emit sceneChanged();
}

void DrawingControl::setView(const PlanView& v, bool remember) {
    if (remember) {
        history_.push_back(view());
        if (history_.size() > MaxZoomHistory) {
            history_.erase(history_.begin());
        }
    }
    view_ = v;
    view_.size = viewportSize_;
    viewSet_ = true;
    emit sceneChanged();
}

void DrawingControl::SetMinimumBlockPixels(const QString& block, double pixels) {
    if (pixels > 0) {
        minimumPixels_.insert(block, pixels);
    } else {
        minimumPixels_.remove(block);
    }
}

std::optional<PlanView> DrawingControl::userView() const {
    return viewSet_ ? std::optional<PlanView>(view_) : std::nullopt;
}

void DrawingControl::restoreUserView(const std::optional<PlanView>& v) {
    if (v) {
        setView(*v, false);
        return;
    }
    viewSet_ = false;
    emit sceneChanged();
}

void DrawingControl::Zoom(int mode) {
    PlanView v = view();
    switch (mode) {
    case 1:
        v.scale *= ZoomFactor;
        setView(v, true);
        break;
    case -1:
        v.scale /= ZoomFactor;
        setView(v, true);
        break;
    case 0:
        setView(PlanView::fit(withMargin(extents()), viewportSize_), true);
        break;
    case 2: {
        const InputResult first = waitForPoint(QString(), false, {}, 2);
        if (first.code != InputPoint) {
            break;
        }
        const InputResult second = waitForPoint(QString(), true, first.point, 2, true);
        if (second.code != InputPoint) {
            break;
        }
        const QRectF window = QRectF(first.point, second.point).normalized();
        if (window.width() > 0 && window.height() > 0) {
            setView(PlanView::fit(window, viewportSize_), true);
        }
        break;
    }
    case -2:
        if (!history_.empty()) {
            const PlanView previous = history_.back();
            history_.pop_back();
            setView(previous, false);
        }
        break;
    default:
        break;
    }
}

void DrawingControl::pan(QPointF pixelDelta) {
    PlanView v = view();
    v.centre -= QPointF(pixelDelta.x() / v.scale, -pixelDelta.y() / v.scale);
    setView(v, false);
}

QString DrawingControl::drawingFile() const {
    return JobFiles::dbfPath(openPath());
}

QByteArray DrawingControl::overlayKey(const QString& id) const {
    return (openPath() + QChar(0x1f) + id.trimmed()).toUtf8();
}

ShapeList DrawingControl::entityShapes(const QString& id) const {
    ShapeList shapes;
    if (isOpen()) {
        PlanShapeBuilder builder(*table(), drawingFile());
        builder.setMinimumPixels(&minimumPixels_);
        builder.addEntity(id.trimmed().toUtf8(), shapes);
    }
    return shapes;
}

void DrawingControl::DrawEntity(const QString& id, int mode) {
    if (toggle(id, entityShapes(id), mode)) {
        emit overlayChanged();
    }
}

void DrawingControl::DrawEntities(const QStringList& ids, int mode) {
    if (!isOpen()) {
        return;
    }
    // One builder reads the blocks and layers once for all the entities.
    PlanShapeBuilder builder(*table(), drawingFile());
    builder.setMinimumPixels(&minimumPixels_);
    bool changed = false;
    for (const QString& id : ids) {
        ShapeList shapes;
        builder.addEntity(id.trimmed().toUtf8(), shapes);
        changed = toggle(id, std::move(shapes), mode) || changed;
    }
    if (changed) {
        emit overlayChanged();
    }
}

bool DrawingControl::toggle(const QString& id, ShapeList shapes, int mode) {
    if (shapes.empty()) {
        return false;
    }
    OverlayItem item;
    item.shapes = std::move(shapes);
    item.mode = mode;
    const QByteArray key = "X" + QByteArray::number(mode) + overlayKey(id);
    // Painting the same thing again takes it away, as exclusive-or drawing does on a screen.
    for (std::size_t i = 0; i < overlay_.size(); ++i) {
        if (overlayKeys_[i] == key && overlay_[i].shapes == item.shapes) {
            removeOverlayAt(i);
            return true;
        }
    }
    overlay_.push_back(std::move(item));
    overlayKeys_.push_back(key);
    return true;
}

void DrawingControl::HighlightEntity(const QString& id, int colour) {
    highlight(id, entityShapes(id), colour);
    emit overlayChanged();
}

void DrawingControl::HighlightEntities(const QStringList& ids, int colour) {
    // One builder reads the blocks and layers once for all the entities.
    std::optional<PlanShapeBuilder> builder;
    if (isOpen()) {
        builder.emplace(*table(), drawingFile());
    }
    for (const QString& id : ids) {
        ShapeList shapes;
        if (builder) {
            builder->addEntity(id.trimmed().toUtf8(), shapes);
        }
        highlight(id, std::move(shapes), colour);
    }
    emit overlayChanged();
}

void DrawingControl::highlight(const QString& id, ShapeList shapes, int colour) {
    OverlayItem item;
    item.shapes = std::move(shapes);
    item.mode = std::abs(colour) == PlanPalette::ByLayer ? 256 : colour;
    const QByteArray key = "H" + overlayKey(id);
    // An entity highlighted again takes its earlier highlight's place, found by its key: a walk of the
    // network highlights thousands of pipes, some of them twice.
    const auto earlier = highlighted_.constFind(key);
    if (earlier != highlighted_.cend()) {
        const std::size_t at = *earlier;
        if (!item.shapes.empty()) {
            overlay_[at] = std::move(item);
            return;
        }
        removeOverlayAt(at);
        return;
    }
    if (!item.shapes.empty()) {
        highlighted_.insert(key, overlay_.size());
        overlay_.push_back(std::move(item));
        overlayKeys_.push_back(key);
    }
}

void DrawingControl::removeOverlayAt(std::size_t at) {
    highlighted_.remove(overlayKeys_[at]);
    overlay_.erase(overlay_.begin() + static_cast<std::ptrdiff_t>(at));
    overlayKeys_.erase(overlayKeys_.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t& place : highlighted_) {
        if (place > at) {
            --place;
        }
    }
}

// ---------------------------------------------------------------- input

void DrawingControl::queueInput(int code, double x, double y) {
    queuedInput_.push_back({code, QPointF(x, y)});
}

DrawingControl::InputResult DrawingControl::waitForPoint(const QString& prompt, bool rubber, QPointF anchor,
                                                         int style, bool acceptDrag) {
    if (!queuedInput_.empty()) {
        const InputResult result = queuedInput_.front();
        queuedInput_.pop_front();
        return result;
    }
    // Without a window on screen nobody can answer; a second input while one runs is refused.
    if (!viewPort_ || !viewPort_->isViewPortVisible() || modalLoop_) {
        return {};
    }
    modalResult_ = {};
    modalAcceptDrag_ = acceptDrag;
    rubberOn_ = rubber;
    rubberFrom_ = anchor;
    rubberTo_ = anchor;
    rubberStyle_ = style;
    emit promptChanged(prompt);
    viewPort_->focusViewPort();
    QEventLoop loop;
    modalLoop_ = &loop;
    // The owner of the control must not delete it during the input (the project window waits for the
    // pick to end before it closes); should it happen all the same, nothing of it is touched after.
    const QPointer<DrawingControl> vivo(this);
    loop.exec();
    if (!vivo) {
        return {};
    }
    modalLoop_ = nullptr;
    modalAcceptDrag_ = false;
    if (rubberOn_) {
        rubberOn_ = false;
        emit overlayChanged();
    }
    emit promptChanged(QString());
    return modalResult_;
}

void DrawingControl::GetPoint(const QString& prompt, double& x, double& y) {
    const InputResult result = waitForPoint(prompt, false, {}, 0);
    lastInputCode_ = result.code;
    if (result.code == InputPoint) {
        x = result.point.x();
        y = result.point.y();
    }
}

void DrawingControl::GetSecondPoint(const QString& prompt, double& x2, double& y2, double x1, double y1,
                                    int style) {
    const InputResult result = waitForPoint(prompt, true, QPointF(x1, y1), style);
    lastInputCode_ = result.code;
    if (result.code == InputPoint) {
        x2 = result.point.x();
        y2 = result.point.y();
    }
}

void DrawingControl::cancelInput() {
    if (modalLoop_) {
        modalResult_ = {};
        modalLoop_->quit();
    }
}

void DrawingControl::escapePressed() {
    if (modalLoop_) {
        cancelInput();
    } else {
        emit EscapePressed();
    }
}

void DrawingControl::mousePressed(int button, QPointF pixel) {
    const QPointF world = toWorld(pixel);
    if (button == 1) {
        dragPressed_ = true;
        dragPressPixel_ = pixel;
    }
    if (modalLoop_) {
        // During a modal input the click answers it and raises no Click.
        if (button == 1) {
            modalResult_ = {InputPoint, world};
            modalLoop_->quit();
        } else if (button == 2) {
            cancelInput();
        }
        return;
    }
    if (button == 1 || button == 2) {
        emit Click(button, world.x(), world.y());
    }
}

void DrawingControl::mouseReleased(int button, QPointF pixel) {
    if (button != 1) {
        return;
    }
    const bool dragged = dragPressed_ && QLineF(pixel, dragPressPixel_).length() > DragPixels;
    dragPressed_ = false;
    if (modalLoop_ && modalAcceptDrag_ && dragged) {
        modalResult_ = {InputPoint, toWorld(pixel)};
        modalLoop_->quit();
    }
}

void DrawingControl::mouseMoved(QPointF pixel) {
    const QPointF world = toWorld(pixel);
    if (rubberOn_) {
        rubberTo_ = world;
        emit overlayChanged();
    }
    emit MouseMove(world.x(), world.y());
}

bool DrawingControl::rubberBand(QPointF& from, QPointF& to, int& style) const {
    if (!rubberOn_) {
        return false;
    }
    from = rubberFrom_;
    to = rubberTo_;
    style = rubberStyle_;
    return true;
}

void DrawingControl::SetPickAperture(int pixels) {
    pickAperture_ = std::max(0, pixels);
}

void DrawingControl::FindNearest(double x, double y, long fromRecord) {
    if (!isOpen()) {
        throw AppError(ErrorCodes::DrawingNotOpen, QStringLiteral("Nessun database di disegno aperto"));
    }
    const DrawingTable& table = *this->table();
    const QPointF at(x, y);
    const double tolerance = pickAperture_ / view().scale;
    PlanShapeBuilder builder(table, drawingFile());
    builder.setMinimumPixels(&minimumPixels_);
    std::vector<std::pair<double, DrawingTable::RecNo>> candidates;
    for (DrawingTable::RecNo rec = 0; rec < table.size(); ++rec) {
        if (table.isDeleted(rec) || table.rawField(rec, DrawingField::Section) != "E") {
            continue;
        }
        ShapeList shapes;
        builder.addRecord(rec, shapes);
        const double d = PlanGeometry::distanceTo(shapes, at);
        if (d <= tolerance) {
            candidates.emplace_back(d, rec);
        }
    }
    std::sort(candidates.begin(), candidates.end());
    DrawingTable::RecNo result = DrawingTable::NoRecord;
    if (fromRecord <= 0) {
        if (!candidates.empty()) {
            result = candidates.front().second;
        }
    } else {
        const auto previous = static_cast<DrawingTable::RecNo>(fromRecord - 1);
        const auto it = std::find_if(candidates.begin(), candidates.end(),
                                     [&](const auto& c) { return c.second == previous; });
        if (it != candidates.end() && it + 1 != candidates.end()) {
            result = (it + 1)->second;
        }
    }
    setSearchResult(result);
}

void DrawingControl::SetSearchPolygon(const QString& id) {
    searchPolygon_.clear();
    searchPolygonId_ = id.trimmed().toUtf8();
    if (!isOpen()) {
        return;
    }
    const DrawingTable& table = *this->table();
    const auto [first, last] = table.keyRange(DrawingSection::Vertex, searchPolygonId_);
    for (std::size_t pos = first; pos < last; ++pos) {
        const auto rec = table.atPosition(pos);
        if (!table.isDeleted(rec)) {
            searchPolygon_.emplace_back(table.number(rec, DrawingField::VX1),
                                        table.number(rec, DrawingField::VY1));
        }
    }
}

void DrawingControl::SearchInPolygon(int mode, long fromRecord) {
    if (!isOpen()) {
        throw AppError(ErrorCodes::DrawingNotOpen, QStringLiteral("Nessun database di disegno aperto"));
    }
    const DrawingTable& table = *this->table();
    PlanShapeBuilder builder(table, drawingFile());
    builder.setMinimumPixels(&minimumPixels_);
    DrawingTable::RecNo result = DrawingTable::NoRecord;
    for (auto rec = static_cast<DrawingTable::RecNo>(std::max(0L, fromRecord)); rec < table.size(); ++rec) {
        if (table.isDeleted(rec) || table.rawField(rec, DrawingField::Section) != "E" ||
            table.rawField(rec, DrawingField::Id) == searchPolygonId_) {
            continue;
        }
        ShapeList shapes;
        builder.addRecord(rec, shapes);
        const auto points = PlanGeometry::samplePoints(shapes);
        if (points.empty()) {
            continue;
        }
        const auto inside = [&](QPointF p) { return PlanGeometry::insidePolygon(p, searchPolygon_); };
        const bool hit = mode == 1 ? std::all_of(points.begin(), points.end(), inside)
                                   : std::any_of(points.begin(), points.end(), inside);
        if (hit) {
            result = rec;
            break;
        }
    }
    setSearchResult(result);
}

void DrawingControl::SetCursorMode(int mode) {
    cursorMode_ = mode;
    emit cursorChanged();
}

void DrawingControl::SetCursorIcon(const QString& /*text*/, const QPixmap& icon, int mode) {
    cursorIcon_ = icon;
    cursorMode_ = mode;
    emit cursorChanged();
}

void DrawingControl::attachViewPort(DrawingViewPort* viewPort) {
    viewPort_ = viewPort;
    if (viewPort_) {
        viewPort_->repaintViewPort();
    }
}

// ---------------------------------------------------------------- palette

void DrawingControl::GetPaletteColor(int index, int& red, int& green, int& blue) const {
    const QColor c = palette_.color(index);
    red = c.red();
    green = c.green();
    blue = c.blue();
}

void DrawingControl::SetPaletteColor(int index, int red, int green, int blue) {
    palette_.setColor(index,
                      QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255)));
    emit sceneChanged();
}

// ---------------------------------------------------------------- painting

PlanScene DrawingControl::scene() const {
    PlanScene s;
    s.background = &background_;
    s.backgroundShown = backgroundShown_;
    s.passes = &passes_;
    s.overlay = &overlay_;
    s.palette = &palette_;
    return s;
}

void DrawingControl::render(QPainter& painter, const QRectF& clip, bool withOverlay) const {
    RenderOptions options;
    options.clip = clip;
    options.overlay = false; // painted below, with the rubber band
    renderPlan(painter, scene(), view(), options);
    if (withOverlay) {
        renderOverlay(painter, clip);
    }
}

void DrawingControl::renderOverlay(QPainter& painter, const QRectF& clip, bool items) const {
    const PlanView& v = view();
    const QRectF device = clip.isEmpty() ? QRectF(v.origin, v.size) : clip;
    if (items) {
        const QRectF visible = QRectF(v.toWorld(device.bottomLeft() + QPointF(-4, 4)),
                                      v.toWorld(device.topRight() + QPointF(4, -4)))
                                   .normalized();
        for (const OverlayItem& item : overlay_) {
            renderShapes(painter, item.shapes, v, palette_, 1.0, visible,
                         item.mode == 256 || item.mode == -256 ? -1 : item.mode, item.mode == -256);
        }
    }
    QPointF from, to;
    int style = 0;
    if (rubberBand(from, to, style)) {
        painter.save();
        painter.setClipRect(device);
        QPen pen(Qt::black, 0, Qt::DashLine);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF a = v.toPixel(from);
        const QPointF b = v.toPixel(to);
        if (style == 2) {
            painter.drawRect(QRectF(a, b).normalized());
        } else {
            painter.drawLine(a, b);
        }
        painter.restore();
    }
}

QImage DrawingControl::renderImage() const {
    QImage image(viewportSize_, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    render(painter);
    return image;
}
