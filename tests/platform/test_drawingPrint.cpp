#include "ViewFixture.h"
#include "core/AppError.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace {

// An image at 72 dots per inch: one pixel is one point, the unit of the device rectangle.
QImage pointImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(72 / 0.0254));
    image.setDotsPerMeterY(qRound(72 / 0.0254));
    return image;
}

void outline(DrawingControl& dbc, double w, double h) {
    dbc.SetCurrentLineStyle(4);
    dbc.BeginPolygon(QString(), 7, QString());
    dbc.AddVertex(0, 0);
    dbc.AddVertex(0, h);
    dbc.AddVertex(w, h);
    dbc.AddVertex(w, 0);
    dbc.Redraw();
}

bool dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

// The plan print's fitted case: a device of 3000 x 2000 points and a window twice as wide as high
// give the whole width and the band from 250 to 1750.
TEST_F(ViewTest, PrintWindowFitPlacesTheWindowOnTheDeviceRectangle) {
    outline(dbc, 200, 100);
    QImage page = pointImage(3000, 2000);
    QPainter painter(&page);
    dbc.SetOutputDC(&painter);
    dbc.SetPrintOptionA(0);
    dbc.SetPrintOptionB(1);
    EXPECT_EQ(dbc.GetDeviceSize(4, 3), 3000);
    EXPECT_EQ(dbc.GetDeviceSize(4, 4), 2000);
    dbc.PrintWindowFit(250, 0, 1750, 3000, 0, 0, 200, 100, 1);
    dbc.EndDeviceOutput(0);
    painter.end();

    EXPECT_TRUE(dark(page, 1, 1000));    // left side at x 0
    EXPECT_TRUE(dark(page, 2998, 1000)); // right side at x 3000
    EXPECT_TRUE(dark(page, 1500, 251));  // top side at y 250
    EXPECT_TRUE(dark(page, 1500, 1749)); // bottom side at y 1750
    EXPECT_FALSE(dark(page, 1500, 240));
    EXPECT_FALSE(dark(page, 1500, 1760));
    EXPECT_FALSE(dark(page, 1500, 1000));
}

// True to scale: 10 m at 1:100 is 100 mm on paper, 283.46 points, from the given top-left corner.
TEST_F(ViewTest, PrintWindowIsTrueToScale) {
    outline(dbc, 10, 10);
    QImage page = pointImage(1000, 1000);
    QPainter painter(&page);
    dbc.SetOutputDC(&painter);
    dbc.PrintWindow(100, 50, 0, 0, 10, 10, 1, 100);
    dbc.EndDeviceOutput(0);
    painter.end();
    EXPECT_TRUE(dark(page, 51, 200));
    EXPECT_TRUE(dark(page, 332, 200)); // the side at 333.46, cut at the window's edge
    EXPECT_FALSE(dark(page, 340, 200));
    EXPECT_TRUE(dark(page, 200, 101));
    EXPECT_TRUE(dark(page, 200, 382));
    EXPECT_FALSE(dark(page, 200, 390));
    EXPECT_FALSE(dark(page, 45, 200));

    // Without a device, or with a window of no size, the print fails clearly.
    EXPECT_THROW(dbc.PrintWindow(0, 0, 0, 0, 10, 10, 1, 100), AppError);
    QImage other = pointImage(100, 100);
    QPainter p2(&other);
    dbc.SetOutputDC(&p2);
    EXPECT_THROW(dbc.PrintWindowFit(0, 0, 100, 100, 0, 0, 10, 0, 1), AppError);
    EXPECT_THROW(dbc.PrintWindow(0, 0, 0, 0, 10, 10, 1, 0), AppError);
}

// A PDF print: the device size is the page's in points, and the file is written.
TEST_F(ViewTest, PrintsToAPdfPage) {
    outline(dbc, 200, 100);
    dbc.SetCurrentLineStyle(256);
    dbc.AddText(QString(), 100, 50, QStringLiteral("C"), 5, 0, 0.1, QStringLiteral("Pianta"));
    dbc.Redraw();
    const QString file = folder.filePath(QStringLiteral("pianta.pdf"));
    {
        QPdfWriter writer(file);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        writer.setResolution(300);
        QPainter painter(&writer);
        dbc.SetOutputDC(&painter);
        const long width = dbc.GetDeviceSize(4, 3);
        const long height = dbc.GetDeviceSize(4, 4);
        EXPECT_NEAR(width, 842, 2);
        EXPECT_NEAR(height, 595, 2);
        dbc.PrintWindowFit(0, 0, height, width, 0, 0, 200, 100, 1);
        dbc.EndDeviceOutput(0);
    }
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    EXPECT_TRUE(content.startsWith("%PDF"));
    EXPECT_GT(content.size(), 1000);
}

TEST_F(ViewTest, CopyViewToClipboardPutsTheViewAsAnImage) {
    outline(dbc, 200, 100);
    dbc.CopyViewToClipboard();
    const QImage image = QGuiApplication::clipboard()->image();
    EXPECT_EQ(image.size(), QSize(200, 200));
}
