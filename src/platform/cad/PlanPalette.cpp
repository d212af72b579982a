/*
 * Holds the table that turns colour indexes into colours. The default table is built once, on
 * first use, and each new palette starts as its own copy, so changing one palette leaves the
 * defaults and the other palettes alone.
 */
#include "platform/cad/PlanPalette.h"

namespace {

std::array<QRgb, PlanPalette::Size> buildDefaults() {
    std::array<QRgb, PlanPalette::Size> table{};
    // 1 to 14: the colours the object-properties dialog offers, in its order; 7 is black because the
    // plan is drawn on white.
    const QRgb named[15] = {
        qRgb(0, 0, 0),   qRgb(255, 0, 0),   qRgb(255, 255, 0), qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 0, 0),     qRgb(128, 0, 0),   qRgb(128, 128, 0),
        qRgb(0, 128, 0), qRgb(0, 128, 128), qRgb(0, 0, 128),   qRgb(128, 0, 128), qRgb(255, 255, 255),
    };
    for (int i = 0; i < 15; ++i) {
        table[i] = named[i];
    }
    // 15 and 16: the two greys; 17 to 255: twelve hues in four shades each, then a grey ramp.
    table[15] = qRgb(128, 128, 128);
    table[16] = qRgb(192, 192, 192);
    int index = 17;
    for (int shade = 0; shade < 4 && index < PlanPalette::Size; ++shade) {
        const int value = 255 - shade * 48;
        const int saturation = shade % 2 == 0 ? 255 : 128;
        // Steps of 15 degrees give 24 hues a shade, so the four shades fill 96 entries, 17 to 112,
        // with brightness 255, 207, 159 and 111.
        for (int hue = 0; hue < 360 && index < PlanPalette::Size; hue += 15) {
            table[index++] = QColor::fromHsv(hue, saturation, value).rgb();
        }
    }
    const int greys = PlanPalette::Size - index;
    for (int i = 0; index < PlanPalette::Size; ++i) {
        // The 143 entries left, 113 to 255, run evenly from black (i = 0) to white (i = 142, 142 *
        // 255 / 142 = 255).
        const int level = greys > 1 ? i * 255 / (greys - 1) : 0;
        table[index++] = qRgb(level, level, level);
    }
    return table;
}

} // namespace

const std::array<QRgb, PlanPalette::Size>& PlanPalette::defaults() {
    static const auto table = buildDefaults();
    return table;
}

PlanPalette::PlanPalette() : colours_(defaults()) {}

QColor PlanPalette::color(int index) const {
    if (index < 0 || index >= Size) {
        // An index outside the table, such as an unresolved 256, takes whatever entry 7 holds now,
        // which setColor may have changed.
        index = Black;
    }
    return QColor::fromRgb(colours_[static_cast<std::size_t>(index)]);
}

void PlanPalette::setColor(int index, const QColor& color) {
    if (index >= 0 && index < Size) {
        colours_[static_cast<std::size_t>(index)] = color.rgb();
    }
}
