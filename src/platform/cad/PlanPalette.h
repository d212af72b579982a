#pragma once

#include <QColor>
#include <array>

// The 256 colours of the drawing control. Every colour painted on the plan (entity, layer, fill,
// highlight, vector background) is an index into this table, looked up when the picture is painted,
// so rewriting the table changes the next painting: the plan print makes black or white pens that way.
// Index 0 stands for "the colour of the insert" and 256 for "the colour of the layer"; both are
// resolved to a real index before anything is painted.
class PlanPalette {
public:
    static constexpr int Size = 256;
    static constexpr int ByBlock = 0;
    static constexpr int ByLayer = 256;
    static constexpr int Red = 1;
    static constexpr int Black = 7;

    PlanPalette();

    QColor color(int index) const;
    void setColor(int index, const QColor& color);
    // The table as it is when a control is created.
    static const std::array<QRgb, Size>& defaults();
    bool operator==(const PlanPalette&) const = default;

private:
    std::array<QRgb, Size> colours_;
};
