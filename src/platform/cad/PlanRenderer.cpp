/*
 * Paints a plan scene through a QPainter, converting world coordinates to device pixels itself
 * instead of setting a painter transform. renderPlan works out the clip and the part of the world
 * it shows, then paints surround, background, passes and overlay in that order, so later layers
 * cover earlier ones. Each shape list goes through renderShapes, which skips what lies outside the
 * visible world, gathers lines of one pen into batches and changes the pen only when needed. The
 * painter's state is restored on the way out, also when a progress step throws.
 */
#include "platform/cad/PlanRenderer.h"

#include "core/Progress.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPaintEngine>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Texts smaller than this on the device are not drawn: they would be unreadable specks, and skipping
// them keeps the whole-plan view fast.
constexpr double MinTextPixels = 3.0;
// A font's em is about 1.4 times its capital height, and a text's height on the plan is its capitals'.
constexpr double EmPerHeight = 1.4;

// A long painting (a print) is counted, and may be stopped, every this many shapes.
constexpr std::size_t ShapesPerStep = 1024;

// The painter's state, given back however the painting ends.
class SavedState {
public:
    explicit SavedState(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~SavedState() { painter_.restore(); }
    // A copy would restore the painter a second time for a single save.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    QPainter& painter_;
};

// Touching edges count as overlapping. QRectF::intersects would not do here: it rejects rectangles
// without width or height, which are the bounds of vertical and horizontal lines.
bool overlaps(const QRectF& a, const QRectF& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

Qt::PenStyle dashStyle(int lineCode) {
    switch (lineCode) {
    case -1:
        return Qt::DashLine;
    case -2:
        return Qt::DotLine;
    case -3:
        return Qt::DashDotLine;
    case -4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

QPen penFor(const QColor& colour, int lineCode, double penScale) {
    // Code 0 is the thinnest line the device draws; 1..10 add a screen pixel each.
    double width = lineCode > 0 ? (1.0 + lineCode) * penScale : (penScale > 1.5 ? 0.5 * penScale : 0.0);
    QPen pen(colour, width, dashStyle(lineCode), Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(width == 0.0);
    return pen;
}

} // namespace

PlanView PlanView::fit(const QRectF& world, QSizeF size, QPointF origin) {
    PlanView view;
    view.size = size;
    view.origin = origin;
    view.centre = world.center();
    // The floor keeps a world without width or height from dividing by zero; the other side then
    // decides the scale. A world of 200 by 100 on 800 by 600 pixels gives min(4, 6) = 4, so it
    // fits whole.
    const double w = std::max(world.width(), 1e-9);
    const double h = std::max(world.height(), 1e-9);
    view.scale = std::min(size.width() / w, size.height() / h);
    // A device of size zero would give scale 0, and toWorld divides by the scale.
    if (!std::isfinite(view.scale) || view.scale <= 0) {
        view.scale = 1.0;
    }
    return view;
}

void renderShapes(QPainter& painter, const ShapeList& list, const PlanView& view, const PlanPalette& palette,
                  double penScale, const QRectF& visibleWorld, int forcedColour, bool xorMode,
                  Progress* progress) {
    if (list.empty() || (list.hasBounds && !overlaps(list.bounds, visibleWorld))) {
        if (progress != nullptr) {
            // The skipped shapes are still counted, so the stage reaches its total.
            progress->step(static_cast<std::int64_t>(list.shapes.size()));
        }
        return;
    }
    // The raster operation is used only on the raster paint engine; on other devices the shapes
    // are painted normally.
    const bool rasterXor =
        xorMode && painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    SavedState saved(painter);
    if (rasterXor) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // Blended edge pixels would not cancel out when the shape is painted a second time.
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    auto colourOf = [&](int index) {
        QColor colour = palette.color(forcedColour >= 0 ? forcedColour : index);
        if (rasterXor) {
            // Against white this gives the colour itself; painting it again gives the white back.
            colour = QColor::fromRgb(colour.rgb() ^ 0x00ffffff);
        }
        return colour;
    };

    // The value -1000 means that no pen is set yet. These two follow the pen really set on the
    // painter, while batchColour and batchLine describe the waiting lines; flush updates the first
    // pair so that usePen does not trust a stale pen.
    int penColour = -1000, penLine = -1000;
    std::vector<QLineF> batch;
    int batchColour = -1000, batchLine = -1000;
    auto flush = [&] {
        if (!batch.empty()) {
            painter.setPen(penFor(colourOf(batchColour), batchLine, penScale));
            penColour = batchColour;
            penLine = batchLine;
            painter.drawLines(batch.data(), static_cast<int>(batch.size()));
            batch.clear();
        }
    };
    auto usePen = [&](int colour, int line) {
        if (colour != penColour || line != penLine) {
            painter.setPen(penFor(colourOf(colour), line, penScale));
            penColour = colour;
            penLine = line;
        }
    };
    QFont font(QStringLiteral("Sans Serif"));
    int fontPixels = -1;
    QPolygonF polygon;

    // Inserts of a block with a minimum size that the zoom would draw smaller grow about their
    // insertion point to that size: the factor and the point of each of their shapes.
    std::vector<std::pair<double, QPointF>> ingrandite;
    for (const ShapeSource& source : list.sources) {
        if (source.minimumPixels <= 0 || source.count <= 0) {
            continue;
        }
        QRectF estensione;
        for (int i = source.first; i < source.first + source.count; ++i) {
            estensione = estensione.united(list.shapes[static_cast<std::size_t>(i)].bounds);
        }
        const double pixels = std::max(estensione.width(), estensione.height()) * view.scale;
        // A block 2 units wide at scale 3 covers 6 pixels; with a minimum of 12 its factor is 2. A
        // block without extent gives 0 pixels and is left alone, as its factor would divide by
        // zero.
        if (pixels > 0 && pixels < source.minimumPixels) {
            // The table is filled with factor 1 at the first enlarged insert and stays empty when
            // there is none. Later calls keep the factors already stored, since the size no longer
            // changes.
            ingrandite.resize(list.shapes.size(), {1.0, QPointF()});
            for (int i = source.first; i < source.first + source.count; ++i) {
                ingrandite[static_cast<std::size_t>(i)] = {source.minimumPixels / pixels, source.anchor};
            }
        }
    }
    std::size_t indice = 0;
    double fattore = 1;
    QPointF centro;
    // Reads fattore and centro by reference, so both must be set for the current shape before it
    // is called. The enlargement is done in world units: with factor 2, a point 1 unit from the
    // anchor moves to 2 units from it.
    const auto toPixel = [&](QPointF world) {
        return view.toPixel(fattore == 1 ? world : centro + (world - centro) * fattore);
    };

    for (const PlanShape& shape : list.shapes) {
        const std::size_t questo = indice++;
        // Counted before the visibility test, so shapes out of view are steps too. For 2500 shapes
        // this reports 1024 twice and the end of the function adds the remaining 452.
        if (progress != nullptr && questo % ShapesPerStep == ShapesPerStep - 1) {
            progress->step(ShapesPerStep);
        }
        if (!overlaps(shape.bounds, visibleWorld)) {
            continue;
        }
        std::tie(fattore, centro) =
            questo < ingrandite.size() ? ingrandite[questo] : std::pair{1.0, QPointF()};
        const QPointF* p = list.points.data() + shape.first;
        if (shape.kind == PlanShape::Line) {
            if (shape.colour != batchColour || shape.lineCode != batchLine) {
                flush();
                batchColour = shape.colour;
                batchLine = shape.lineCode;
            }
            // The points are converted now, because fattore and centro will belong to another
            // shape by the time the batch is painted.
            batch.emplace_back(toPixel(p[0]), toPixel(p[1]));
            continue;
        }
        // Lines waiting in the batch are painted later; a shape of the same pen may go first, since
        // the picture is the same whatever their order.
        if (shape.colour != batchColour || shape.lineCode != batchLine) {
            flush();
        }
        switch (shape.kind) {
        case PlanShape::Polyline:
        case PlanShape::Outline:
        case PlanShape::Fill: {
            polygon.resize(shape.count);
            for (int i = 0; i < shape.count; ++i) {
                polygon[i] = toPixel(p[i]);
            }
            usePen(shape.colour, shape.lineCode);
            if (shape.kind == PlanShape::Fill) {
                QColor fill = colourOf(shape.colour);
                // A translucent fill lets the plan show through, but in exclusive-or mode blending
                // would stop a second painting from restoring the picture.
                if (!rasterXor) {
                    fill.setAlpha(64);
                }
                painter.setBrush(fill);
                painter.drawPolygon(polygon);
                // The brush must be cleared, or the next outline or circle would be filled as
                // well.
                painter.setBrush(Qt::NoBrush);
            } else if (shape.kind == PlanShape::Outline) {
                painter.drawPolygon(polygon);
            } else {
                painter.drawPolyline(polygon);
            }
            break;
        }
        case PlanShape::Circle: {
            usePen(shape.colour, shape.lineCode);
            const double r = shape.size * fattore * view.scale;
            if (r < 1.0) {
                painter.drawPoint(toPixel(p[0])); // a circle smaller than a pixel is a dot
            } else {
                painter.drawEllipse(toPixel(p[0]), r, r);
            }
            break;
        }
        case PlanShape::Point: {
            const QPointF at = toPixel(p[0]);
            // The mark keeps its device size at any zoom: 2 by 2 pixels at penScale 1, 6 by 6 at
            // penScale 3.
            const double half = std::max(1.0, penScale);
            painter.fillRect(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half),
                             colourOf(shape.colour));
            break;
        }
        case PlanShape::Text: {
            const double pixels = shape.size * view.scale;
            if (pixels < MinTextPixels || shape.text < 0) {
                break;
            }
            // Capitals 10 pixels high need a font of 14 pixels. The font is changed only when this
            // rounded size differs from the last one used.
            const int size = std::max(1, static_cast<int>(std::lround(pixels * EmPerHeight)));
            if (size != fontPixels) {
                font.setPixelSize(size);
                painter.setFont(font);
                fontPixels = size;
            }
            usePen(shape.colour, 0);
            const QString& text = list.texts[static_cast<std::size_t>(shape.text)];
            const QPointF at = toPixel(p[0]);
            double dx = 0;
            if (shape.centred) {
                // Half the text's width to the left: a text 40 pixels wide starts 20 pixels before
                // its point.
                dx = -QFontMetricsF(font, painter.device()).horizontalAdvance(text) / 2;
            }
            if (shape.rotation == 0) {
                painter.drawText(QPointF(at.x() + dx, at.y()), text);
            } else {
                // The font and pen are set before this save, so the restore below does not undo
                // what fontPixels and penColour record.
                painter.save();
                painter.translate(at);
                // The plan's angles run anticlockwise and QPainter's clockwise, hence the minus
                // sign. The centring offset is applied after the rotation, so it runs along the
                // text.
                painter.rotate(-shape.rotation);
                painter.drawText(QPointF(dx, 0), text);
                painter.restore();
            }
            break;
        }
        case PlanShape::Line:
            break;
        }
    }
    // The last batch has no later shape to trigger its painting.
    flush();
    if (progress != nullptr) {
        progress->step(static_cast<std::int64_t>(list.shapes.size() % ShapesPerStep));
    }
}

void renderPlan(QPainter& painter, const PlanScene& scene, const PlanView& view,
                const RenderOptions& options) {
    const QRectF device(view.origin, view.size);
    const QRectF clip = options.clip.isEmpty() ? device : options.clip.intersected(device);
    SavedState saved(painter);
    painter.setClipRect(clip);
    // The world visible through the clip, a little larger so thick lines at the edge are whole.
    const double margin = 4.0 * options.penScale;
    // World y grows upwards, so the clip's bottom left corner gives the smallest x and y and its
    // top right corner the largest.
    const QRectF visible = QRectF(view.toWorld(clip.bottomLeft() + QPointF(-margin, margin)),
                                  view.toWorld(clip.topRight() + QPointF(margin, -margin)))
                               .normalized();
    if (options.surround) {
        painter.fillRect(clip, PlanSurroundColour);
    }
    // The palette must be present, while background, passes and overlay may each be null and are
    // then left out.
    const PlanPalette& palette = *scene.palette;
    if (scene.background) {
        const PlanBackground& bg = *scene.background;
        if (bg.hasArea) {
            painter.fillRect(
                QRectF(view.toPixel(bg.area.topLeft()), view.toPixel(bg.area.bottomRight())).normalized(),
                bg.colour);
        } else if (options.surround) {
            painter.fillRect(clip, bg.colour);
        }
        if (scene.backgroundShown) {
            if (!bg.raster.isNull()) {
                const QRectF target =
                    QRectF(view.toPixel(QPointF(bg.rasterRect.left(), bg.rasterRect.bottom())),
                           view.toPixel(QPointF(bg.rasterRect.right(), bg.rasterRect.top())))
                        .normalized();
                painter.drawImage(target, bg.raster);
            }
            renderShapes(painter, bg.vector, view, palette, options.penScale, visible);
        }
    }
    if (scene.passes) {
        for (const ShapeList& pass : *scene.passes) {
            if (pass.gridSpacing > 0 && pass.gridSpacing * view.scale < MinGridPixels * options.penScale) {
                continue;
            }
            renderShapes(painter, pass, view, palette, options.penScale, visible, -1, false,
                         options.progress);
        }
    }
    if (options.overlay && scene.overlay) {
        for (const OverlayItem& item : *scene.overlay) {
            if (item.mode == -256) {
                renderShapes(painter, item.shapes, view, palette, options.penScale, visible, -1, true);
            } else {
                // Mode 256 turns into -1, which keeps each shape's own colour; mode 1, for
                // example, paints the whole item in palette colour 1.
                renderShapes(painter, item.shapes, view, palette, options.penScale, visible,
                             item.mode == 256 ? -1 : item.mode);
            }
        }
    }
}
