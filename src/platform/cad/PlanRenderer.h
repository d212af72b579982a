#pragma once

#include "platform/cad/PlanPalette.h"
#include "platform/cad/PlanShapes.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <vector>

class Progress;

// Where the drawing lies on a device: the world point at the centre of the device and the number of
// device pixels per drawing unit; y grows upwards in the world and downwards on the device.
struct PlanView {
    QPointF centre{0, 0};
    double scale = 1.0; // pixels per drawing unit
    QSizeF size{800, 600};
    QPointF origin{0, 0}; // device point of the top-left corner of the area painted

    QPointF toPixel(QPointF world) const {
        return {origin.x() + size.width() / 2 + (world.x() - centre.x()) * scale,
                origin.y() + size.height() / 2 - (world.y() - centre.y()) * scale};
    }
    QPointF toWorld(QPointF pixel) const {
        return {centre.x() + (pixel.x() - origin.x() - size.width() / 2) / scale,
                centre.y() - (pixel.y() - origin.y() - size.height() / 2) / scale};
    }
    QRectF visibleWorld() const {
        const double w = size.width() / scale;
        const double h = size.height() / scale;
        return {centre.x() - w / 2, centre.y() - h / 2, w, h};
    }
    // The view that shows the world rectangle whole and centred on a device of that size.
    static PlanView fit(const QRectF& world, QSizeF size, QPointF origin = {0, 0});
    bool operator==(const PlanView&) const = default;
};

// The background of the plan: a coloured area (the white sheet of a plan without background), a
// raster picture stretched over its rectangle, or a vector drawing in its own coordinates.
struct PlanBackground {
    QColor colour = Qt::white;
    bool hasArea = false;
    QRectF area; // world
    QImage raster;
    QRectF rasterRect; // world
    ShapeList vector;
};

// An entity painted above the passes: drawn by DrawEntity or HighlightEntity.
struct OverlayItem {
    ShapeList shapes;
    int mode = 256; // -256 exclusive-or, 256 own colour, otherwise the palette index to paint it in
};

// Everything a view shows, in painting order.
struct PlanScene {
    const PlanBackground* background = nullptr;
    bool backgroundShown = true;
    const std::vector<ShapeList>* passes = nullptr;
    const std::vector<OverlayItem>* overlay = nullptr;
    const PlanPalette* palette = nullptr;
};

// The one render function: draws a scene to any painter (screen, image, printer, PDF). penScale is
// device pixels per screen pixel (1 on screen; dpi / 96 on a printer), so line codes keep their
// weight on paper. With surround the device outside the area is painted grey, as on screen.
struct RenderOptions {
    double penScale = 1.0;
    bool surround = true;
    bool overlay = true;
    QRectF clip; // device rectangle to paint; empty: the whole view
    // Each shape of the passes painted is a step of its stage (the user may stop the painting there:
    // ProgressCancelled leaves the painter as it found it).
    Progress* progress = nullptr;
};
void renderPlan(QPainter& painter, const PlanScene& scene, const PlanView& view,
                const RenderOptions& options);

// Draws shapes; forcedColour >= 0 paints every shape in that palette colour; xorMode combines them
// with what is below by exclusive-or where the device allows it (images), so painting twice restores.
// Each shape is a step of progress, when given.
void renderShapes(QPainter& painter, const ShapeList& shapes, const PlanView& view,
                  const PlanPalette& palette, double penScale, const QRectF& visibleWorld,
                  int forcedColour = -1, bool xorMode = false, Progress* progress = nullptr);

inline const QColor PlanSurroundColour{0xc0, 0xc0, 0xc0};

// Closer than this (screen pixels) a grid's lines would cover the plan instead of helping to read it.
inline constexpr double MinGridPixels = 4.0;
