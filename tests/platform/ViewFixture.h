#pragma once

#include "core/JobFiles.h"
#include "platform/cad/DrawingControl.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A drawing control without a window on a fresh database of its own, with a 200 x 200 pixel view.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbc.CreateDrawingDb(JobFiles::drawingBasePath(folder.path(), QStringLiteral("DBCMain")));
        dbc.setViewportSize(QSize(200, 200));
    }
    // The colour of the view at a world point.
    QRgb pixelAt(const QImage& image, double x, double y) const {
        const QPointF p = dbc.toPixel(QPointF(x, y));
        return image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y())) & 0xffffff;
    }
    QString lastId() const { return dbc.CurrentId(); }

    QTemporaryDir folder;
    DrawingControl dbc;
};

inline constexpr QRgb Red = 0xff0000;
inline constexpr QRgb Blue = 0x0000ff;
inline constexpr QRgb Black = 0x000000;
inline constexpr QRgb White = 0xffffff;
