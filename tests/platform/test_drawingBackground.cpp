/*
 * Checks what the drawing control paints: the plain sheet, a picture behind the plan, palette
 * colours and zone fills, and how unusable background files are reported. The painting tests set
 * up the control, zoom to the extents, render an image and sample it at world points. pixelAt
 * converts those points with the control's present view, so the view must not change between
 * rendering and sampling.
 */
#include "ViewFixture.h"
#include "core/AppError.h"
#include "support/Errors.h"
#include "support/Files.h"

#include <QFile>
#include <QPainter>
#include <cstring>

// The white sheet of a plan without background: size in pixels placed on the drawing by two pairs.
// ClearView keeps it; zoom to extents shows it whole when nothing is drawn.
TEST_F(ViewTest, BackgroundSheetIsPlacedByTwoPixelWorldPairsAndSurvivesClearView) {
    dbc.SetBackgroundColor(255, 255, 0);
    dbc.SetBackgroundSize(55, 55);
    // Each pair is a pixel followed by its world point: (0, 0) lies at (0, 100) and (50, 50) at
    // (100, 0). Pixel y runs down while world y runs up.
    dbc.SetBackgroundPlacement(0, 0, 0, 100, 50, 50, 100, 0);
    dbc.ClearView(0);
    dbc.Zoom(0);
    const QRectF e = dbc.extents();
    EXPECT_NEAR(e.left(), 0, 1e-9);
    // World y grows upwards, so top(), the smaller y of the rectangle, is the sheet's lower edge.
    EXPECT_NEAR(e.top(), -10, 1e-9); // 55 pixels of 2 units each from y = 100 down
    EXPECT_NEAR(e.right(), 110, 1e-9);
    EXPECT_NEAR(e.bottom(), 100, 1e-9);
    const QImage image = dbc.renderImage();
    EXPECT_EQ(pixelAt(image, 50, 50), 0xffff00u);
    // The corner of the view lies outside the sheet and shows the surround colour.
    EXPECT_EQ(image.pixel(0, 0) & 0xffffff, PlanSurroundColour.rgb() & 0xffffff);
}

TEST_F(ViewTest, RasterBackgroundIsStretchedOverItsPlacementAndDroppedByClearView) {
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The right half turns blue, so a mirrored or unstretched picture would show up in the
    // samples.
    for (int y = 0; y < 10; ++y) {
        for (int x = 5; x < 10; ++x) {
            picture.setPixel(x, y, qRgb(0, 0, 255));
        }
    }
    const QString file = folder.filePath(QStringLiteral("pianta.bmp"));
    ASSERT_TRUE(picture.save(file, "BMP"));

    // The handle serves only to ask for the size. Once closed, it yields a negative width, and the
    // loading below starts again from the file.
    const int handle = dbc.OpenExternalDrawing(file);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(dbc.GetRasterWidth(handle), 10);
    EXPECT_EQ(dbc.GetRasterHeight(handle), 10);
    dbc.CloseExternalDrawing(handle);
    EXPECT_LT(dbc.GetRasterWidth(handle), 0);

    // Nine pixels span 100 units, so the seam between the colours falls near x = 55; the samples
    // at 20 and 80 lie well clear of it.
    dbc.SetBackgroundPlacement(0, 0, 0, 100, 9, 9, 100, 0);
    dbc.LoadRasterBackground(file);
    dbc.Zoom(0);
    QImage image = dbc.renderImage();
    EXPECT_EQ(pixelAt(image, 20, 50), Red);
    EXPECT_EQ(pixelAt(image, 80, 50), Blue);

    dbc.ShowBackground(0);
    EXPECT_EQ(pixelAt(dbc.renderImage(), 20, 50), White);
    // Shown again first, so that the white after ClearView comes from dropping the picture and not
    // from its being hidden.
    dbc.ShowBackground(1);
    dbc.ClearView(2);
    EXPECT_EQ(pixelAt(dbc.renderImage(), 20, 50), White);
}

// Missing, damaged and DWG files fail with a clear error or a negative handle; nothing crashes.
TEST_F(ViewTest, BadBackgroundFilesFailClearly) {
    const QString missing = folder.filePath(QStringLiteral("manca.bmp"));
    const QString garbage = folder.filePath(QStringLiteral("rotto.bmp"));
    const QString garbageDxf = folder.filePath(QStringLiteral("rotto.dxf"));
    const QString dwg = folder.filePath(QStringLiteral("pianta.dwg"));
    QByteArray noise;
    for (int i = 0; i < 4000; ++i) {
        // The bytes follow a fixed formula, so each run tests the same damaged files.
        noise.append(static_cast<char>((i * 7919 + 13) % 251));
    }
    // The file starts with the BMP signature, so its first two bytes look right and the damage
    // lies behind them. The DWG file below gets its own signature in the same way.
    writeFileBytes(garbage, "BM" + noise);
    writeFileBytes(garbageDxf, noise);
    writeFileBytes(dwg, "AC1015" + noise);

    EXPECT_TRUE(throwsAppError(
        ErrorCodes::FileNotFound, [&] { dbc.LoadRasterBackground(missing); }, missing));
    EXPECT_TRUE(throwsAppError(
        ErrorCodes::DrawingImport, [&] { dbc.LoadRasterBackground(garbage); }, garbage));
    EXPECT_TRUE(throwsAppError(ErrorCodes::DrawingImport, [&] {
        dbc.AttachVectorBackground(QString(), garbageDxf, QStringLiteral("BK_Vect"));
    }));
    // Caught by hand because the message matters here: it must name the DWG format.
    try {
        dbc.AttachVectorBackground(QString(), dwg, QStringLiteral("BK_Vect"));
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("DWG")));
    }
    // A picture whose header claims 40000 x 40000 pixels is refused before it is read.
    const QString huge = folder.filePath(QStringLiteral("enorme.bmp"));
    // A valid picture of one pixel, so that the altered size is the only thing wrong with the
    // file.
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    ASSERT_TRUE(tiny.save(huge, "BMP"));
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::ReadWrite));
    // These 26 bytes reach just past the width at offset 18 and the height at offset 22, the two
    // fields overwritten below. At 4 bytes a pixel, the claimed size would need 6.4 GB.
    QByteArray header = hugeFile.read(26);
    const qint32 side = 40000;
    std::memcpy(header.data() + 18, &side, 4);
    std::memcpy(header.data() + 22, &side, 4);
    hugeFile.seek(0);
    hugeFile.write(header);
    hugeFile.close();
    EXPECT_TRUE(throwsAppError(
        ErrorCodes::DrawingImport, [&] { dbc.LoadRasterBackground(huge); }, huge));

    // Unlike the loading calls, this one reports failure through its result. Only the missing file
    // is held to exactly -1; for the others any negative value will do.
    EXPECT_EQ(dbc.OpenExternalDrawing(missing), -1);
    EXPECT_LT(dbc.OpenExternalDrawing(garbage), 0);
    EXPECT_LT(dbc.OpenExternalDrawing(garbageDxf), 0);
    EXPECT_LT(dbc.OpenExternalDrawing(dwg), 0);
    EXPECT_LT(dbc.OpenExternalDrawing(QString()), 0);
}

// Rewriting the palette changes every colour painted: the plan print's black pens.
TEST_F(ViewTest, PaletteColoursEveryPaintedEntity) {
    int r = 0, g = 0, b = 0;
    dbc.GetPaletteColor(1, r, g, b);
    EXPECT_EQ(QColor(r, g, b), QColor(Qt::red));
    dbc.GetPaletteColor(7, r, g, b);
    EXPECT_EQ(QColor(r, g, b), QColor(Qt::black));

    dbc.DefineLayer(QStringLiteral("ZONA"), 3, 4);
    dbc.SetCurrentLayer(QStringLiteral("ZONA"));
    dbc.AddLine(QString(), 0, 50, 100, 50);
    dbc.Redraw();
    dbc.Zoom(0);
    EXPECT_EQ(pixelAt(dbc.renderImage(), 50, 50), 0x00ff00u);
    // No Redraw or Zoom follows the change, so the line already drawn must take its new colour
    // when the image is rendered.
    for (int i = 1; i < 256; ++i) {
        dbc.SetPaletteColor(i, 0, 0, 0);
    }
    EXPECT_EQ(pixelAt(dbc.renderImage(), 50, 50), Black);
}

// A zone (polygon code 1) is a translucent fill of its colour with its outline; code 7 only the outline.
TEST_F(ViewTest, ZonePolygonsAreFilledAndOutlinesAreNot) {
    dbc.SetCurrentColor(5);
    for (const int code : {1, 7}) {
        dbc.BeginPolygon(QString(), code, QString());
        // The second square is shifted by 60, so the two do not overlap and the samples at x = 20
        // and x = 80 are their centres.
        const double x0 = code == 1 ? 0 : 60;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 40.0}, {40.0, 40.0}, {40.0, 0.0}}) {
            // Four corners are enough: the first is not repeated, and no call ends the polygon
            // before the next one begins.
            dbc.AddVertex(x0 + x, y);
        }
    }
    dbc.Redraw();
    dbc.Zoom(0);
    const QImage image = dbc.renderImage();
    const QColor inside(pixelAt(image, 20, 20));
    EXPECT_GT(inside.blue(), inside.red()); // tinted blue
    // Opaque blue would have no red at all; the white behind the fill supplies it.
    EXPECT_GT(inside.red(), 100);           // but translucent
    EXPECT_EQ(pixelAt(image, 80, 20), White);
}
