#include "ViewFixture.h"
#include "platform/cad/DrawingCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <climits>

namespace {

// Two crossing lines on layers of different colours, drawn thick enough to sample.
void crossingLines(DrawingControl& dbc, QString& redId, QString& blueId) {
    dbc.DefineLayer(QStringLiteral("ROSSO"), 1, 4);
    dbc.DefineLayer(QStringLiteral("BLU"), 5, 4);
    dbc.SetCurrentLayer(QStringLiteral("ROSSO"));
    dbc.AddLine(QString(), 0, 50, 100, 50);
    redId = dbc.CurrentId();
    dbc.SetCurrentLayer(QStringLiteral("BLU"));
    dbc.AddLine(QString(), 50, 0, 50, 100);
    blueId = dbc.CurrentId();
}

} // namespace

// Each Redraw adds a pass of the layers visible at that moment; later passes paint over earlier
// ones, and ClearView empties them.
TEST_F(ViewTest, RedrawAccumulatesPassesOfTheVisibleLayersInOrder) {
    QString red, blue;
    crossingLines(dbc, red, blue);
    dbc.HideLayer(QStringLiteral("ROSSO"));
    dbc.Redraw();
    dbc.ShowLayer(QStringLiteral("ROSSO"));
    dbc.HideLayer(QStringLiteral("BLU"));
    dbc.Redraw();

    ASSERT_EQ(dbc.passes().size(), 2u);
    ASSERT_EQ(dbc.passes()[0].shapes.size(), 1u);
    EXPECT_EQ(dbc.passes()[0].shapes[0].colour, 5);
    ASSERT_EQ(dbc.passes()[1].shapes.size(), 1u);
    EXPECT_EQ(dbc.passes()[1].shapes[0].colour, 1);

    dbc.Zoom(0);
    const QImage image = dbc.renderImage();
    EXPECT_EQ(pixelAt(image, 50, 50), Red); // the later pass lies on top
    EXPECT_EQ(pixelAt(image, 50, 20), Blue);
    EXPECT_EQ(pixelAt(image, 20, 50), Red);
    EXPECT_EQ(pixelAt(image, 20, 20), White);

    // Passes are snapshots: a record changed after the Redraw does not move the painted line.
    dbc.Seek(QStringLiteral("E") + red);
    dbc.SetField(QStringLiteral("VY1"), QStringLiteral("10"));
    EXPECT_EQ(pixelAt(dbc.renderImage(), 20, 50), Red);

    dbc.ClearView(2);
    EXPECT_TRUE(dbc.passes().empty());
    EXPECT_EQ(pixelAt(dbc.renderImage(), 50, 50), White);
}

// Inserts are expanded with their scale and rotation; members on layer "0" take the insert's colour.
TEST_F(ViewTest, InsertsAreDrawnWithScaleRotationAndTheInsertsColour) {
    dbc.DefineLayer(QStringLiteral("SIMBOLI"), 7, 0);
    dbc.SetCurrentLayer(QStringLiteral("0"));
    dbc.BeginBlock(QStringLiteral("ATTACCO"));
    dbc.SetCurrentColor(0);
    dbc.AddLine(QString(), 0, 0, 1, 0);
    dbc.EndBlock();
    dbc.SetCurrentLayer(QStringLiteral("SIMBOLI"));
    dbc.SetCurrentColor(4);
    dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 10, 10, 20, 20, 90, QString());
    dbc.Redraw();

    ASSERT_EQ(dbc.passes().size(), 1u);
    const ShapeList& pass = dbc.passes()[0];
    ASSERT_EQ(pass.shapes.size(), 1u);
    EXPECT_EQ(pass.shapes[0].colour, 4);
    EXPECT_NEAR(pass.points[0].x(), 10, 1e-9);
    EXPECT_NEAR(pass.points[0].y(), 10, 1e-9);
    EXPECT_NEAR(pass.points[1].x(), 10, 1e-9); // turned by 90 degrees: (1, 0) x 20 goes up
    EXPECT_NEAR(pass.points[1].y(), 30, 1e-9);
}

// A block given a minimum size on screen is drawn at least that many pixels across however far the
// view is zoomed out, about its insertion point, also when highlighted on its own; zoomed in it is as
// large as the zoom makes it, and other blocks keep their size, however close.
TEST_F(ViewTest, ABlockWithAMinimumSizeIsNeverDrawnSmallerThanIt) {
    dbc.SetCurrentLayer(QStringLiteral("0"));
    for (const char* blocco : {"PILASTRO", "ALTRO"}) {
        dbc.BeginBlock(QLatin1String(blocco));
        dbc.AddLine(QString(), -0.25, -0.25, 0.25, -0.25);
        dbc.AddLine(QString(), 0.25, -0.25, 0.25, 0.25);
        dbc.AddLine(QString(), 0.25, 0.25, -0.25, 0.25);
        dbc.AddLine(QString(), -0.25, 0.25, -0.25, -0.25);
        dbc.EndBlock();
    }
    dbc.InsertBlock(QString(), QStringLiteral("PILASTRO"), 50, 50, 1, 1, 0, QString());
    const QString pilastro = dbc.CurrentId();
    dbc.InsertBlock(QString(), QStringLiteral("ALTRO"), 150, 50, 1, 1, 0, QString());
    // The extents, far from both: about one pixel a unit.
    dbc.AddLine(QString(), 0, 0, 200, 0);
    dbc.AddLine(QString(), 0, 200, 200, 200);
    dbc.SetMinimumBlockPixels(QStringLiteral("PILASTRO"), 6);
    // The width in pixels of what is painted dark within 12 pixels of the world point.
    const auto larghezza = [&](const QImage& image, double x, double y) {
        const QPoint c = dbc.toPixel(QPointF(x, y)).toPoint();
        int sinistra = INT_MAX, destra = INT_MIN;
        for (int py = c.y() - 12; py <= c.y() + 12; ++py) {
            for (int px = c.x() - 12; px <= c.x() + 12; ++px) {
                if (image.rect().contains(px, py) && qGray(image.pixel(px, py)) < 128) {
                    sinistra = std::min(sinistra, px);
                    destra = std::max(destra, px);
                }
            }
        }
        return destra >= sinistra ? destra - sinistra + 1 : 0;
    };
    dbc.Redraw();
    dbc.Zoom(0);
    ASSERT_LT(0.5 * dbc.view().scale, 2);
    const QImage lontano = dbc.renderImage();
    EXPECT_GE(larghezza(lontano, 50, 50), 6);
    EXPECT_LE(larghezza(lontano, 50, 50), 8);
    EXPECT_LE(larghezza(lontano, 150, 50), 2);
    // Highlighted on its own, on a view with nothing else painted.
    dbc.ClearView(0);
    dbc.HighlightEntity(pilastro, 7);
    EXPECT_GE(larghezza(dbc.renderImage(), 50, 50), 6);
    // Zoomed in to 20 pixels a unit on a window 10 units across round each block: both are 10 pixels,
    // as the zoom makes them, the one with a minimum as well as the one without.
    dbc.Redraw();
    for (const double x : {50.0, 150.0}) {
        SCOPED_TRACE(x);
        dbc.queueInput(DrawingControl::InputPoint, x - 5, 45);
        dbc.queueInput(DrawingControl::InputPoint, x + 5, 55);
        dbc.Zoom(2);
        const int vicino = larghezza(dbc.renderImage(), x, 50);
        EXPECT_GE(vicino, 10);
        EXPECT_LE(vicino, 12);
    }
}

// Drawing an entity twice in the same mode gives the picture back, whatever the mode.
TEST_F(ViewTest, DrawEntityTogglesAndRestoresThePictureInEveryMode) {
    QString red, blue;
    crossingLines(dbc, red, blue);
    dbc.HideLayer(QStringLiteral("BLU"));
    dbc.Redraw();
    dbc.Zoom(0);
    const QImage before = dbc.renderImage();
    for (const int mode : {-256, 256, 1}) {
        SCOPED_TRACE(mode);
        dbc.DrawEntity(blue, mode);
        const QImage drawn = dbc.renderImage();
        EXPECT_NE(drawn, before);
        EXPECT_NE(pixelAt(drawn, 50, 20), White);
        if (mode != -256) {
            EXPECT_EQ(pixelAt(drawn, 50, 20), mode == 1 ? Red : Blue);
        } else {
            EXPECT_EQ(pixelAt(drawn, 50, 20), Blue); // exclusive-or on white gives the colour itself
        }
        dbc.DrawEntity(blue, mode);
        EXPECT_EQ(dbc.renderImage(), before);
    }
    // A changed record drawn again is a new picture; drawing the old place again still removes it.
    dbc.DrawEntity(blue, -256);
    dbc.Seek(QStringLiteral("E") + blue);
    dbc.SetField(QStringLiteral("VX1"), QStringLiteral("70"));
    dbc.SetField(QStringLiteral("VX2"), QStringLiteral("70"));
    dbc.DrawEntity(blue, -256);
    EXPECT_EQ(dbc.overlay().size(), 2u);
    dbc.DrawEntity(blue, -256);
    EXPECT_EQ(dbc.overlay().size(), 1u);
    dbc.ClearView(0);
    EXPECT_TRUE(dbc.overlay().empty());
}

TEST_F(ViewTest, HighlightPaintsAboveThePassesUntilClearViewEvenWhenNotPainted) {
    QString red, blue;
    crossingLines(dbc, red, blue);
    dbc.HideLayer(QStringLiteral("BLU"));
    dbc.Redraw();
    dbc.Zoom(0);
    dbc.HighlightEntity(blue, 1); // on a hidden layer: never painted by a pass
    EXPECT_EQ(pixelAt(dbc.renderImage(), 50, 20), Red);
    dbc.HighlightEntity(blue, 256); // its own colour back
    EXPECT_EQ(pixelAt(dbc.renderImage(), 50, 20), Blue);
    EXPECT_EQ(dbc.overlay().size(), 1u);
    dbc.HighlightEntity(QStringLiteral("nessuno"), 1);
    EXPECT_EQ(dbc.overlay().size(), 1u);
    dbc.ClearView(2);
    EXPECT_EQ(pixelAt(dbc.renderImage(), 50, 20), White);
}

// The list forms paint each entity as the single calls do.
TEST_F(ViewTest, DrawingOrHighlightingAListActsOnEachEntityAsOneCallWould) {
    QString red, blue;
    crossingLines(dbc, red, blue);
    dbc.Redraw();
    dbc.Zoom(0);
    const QImage before = dbc.renderImage();
    dbc.DrawEntities({red, blue, QStringLiteral("nessuno")}, 1);
    EXPECT_EQ(dbc.overlay().size(), 2u);
    dbc.DrawEntity(blue, 1); // the single call takes the listed image away
    EXPECT_EQ(dbc.overlay().size(), 1u);
    dbc.DrawEntities({red}, 1);
    EXPECT_EQ(dbc.renderImage(), before);

    dbc.HighlightEntities({red, blue}, 1);
    EXPECT_EQ(pixelAt(dbc.renderImage(), 50, 20), Red);
    dbc.HighlightEntity(blue, 256); // replaces its listed highlight
    EXPECT_EQ(pixelAt(dbc.renderImage(), 50, 20), Blue);
    EXPECT_EQ(dbc.overlay().size(), 2u);
    dbc.ClearView(2);
    dbc.HighlightEntities({blue}, 1); // after the view was cleared, a fresh highlight
    EXPECT_EQ(dbc.overlay().size(), 1u);
}

TEST_F(ViewTest, PixelAndWorldPointsRoundTripAfterZoomsAndPans) {
    dbc.AddLine(QString(), 0, 0, 1000, 500);
    dbc.Redraw();
    dbc.Zoom(0);
    const PlanView extents = dbc.view();
    EXPECT_NEAR(extents.centre.x(), 500, 1e-9);
    EXPECT_NEAR(extents.centre.y(), 250, 1e-9);
    // y grows upwards: the world's top edge is at a smaller pixel row than its bottom.
    EXPECT_LT(dbc.toPixel({0, 500}).y(), dbc.toPixel({0, 0}).y());

    dbc.Zoom(1);
    EXPECT_NEAR(dbc.view().scale, extents.scale * 2, 1e-12);
    EXPECT_NEAR(dbc.view().centre.x(), 500, 1e-9);
    dbc.pan(QPointF(30, -10));
    dbc.Zoom(-1);
    for (const QPointF p : {QPointF(0, 0), QPointF(123.25, -7.5), QPointF(1000, 500)}) {
        const QPointF back = dbc.toWorld(dbc.toPixel(p));
        EXPECT_NEAR(back.x(), p.x(), 1e-9);
        EXPECT_NEAR(back.y(), p.y(), 1e-9);
    }
    // Previous zoom walks back through the history.
    dbc.Zoom(-2);
    dbc.Zoom(-2);
    EXPECT_NEAR(dbc.view().scale, extents.scale, 1e-12);
    EXPECT_NEAR(dbc.view().centre.x(), 500, 1e-9);
    dbc.Zoom(-2);
    dbc.Zoom(-2); // nothing left: unchanged
    EXPECT_GT(dbc.view().scale, 0);
}

TEST_F(ViewTest, ZoomWindowTakesTwoPointsAndEscCancels) {
    dbc.AddLine(QString(), 0, 0, 1000, 1000);
    dbc.Redraw();
    dbc.Zoom(0);
    const PlanView before = dbc.view();
    dbc.queueInput(DrawingControl::InputPoint, 100, 100);
    dbc.queueInput(DrawingControl::InputCancelled);
    dbc.Zoom(2);
    EXPECT_EQ(dbc.view().scale, before.scale);

    dbc.queueInput(DrawingControl::InputPoint, 300, 100);
    dbc.queueInput(DrawingControl::InputPoint, 100, 300);
    dbc.Zoom(2);
    EXPECT_NEAR(dbc.view().centre.x(), 200, 1e-9);
    EXPECT_NEAR(dbc.view().scale, 1.0, 1e-12); // 200 units on 200 pixels
    dbc.Zoom(-2);
    EXPECT_NEAR(dbc.view().scale, before.scale, 1e-12);
}

TEST_F(ViewTest, ModalInputTakesQueuedAnswersAndCancelsWithoutAWindow) {
    double x = 1, y = 2;
    dbc.queueInput(DrawingControl::InputPoint, 5, 6);
    dbc.GetPoint(QString(), x, y);
    EXPECT_EQ(dbc.LastInputCode(), 13);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);

    dbc.queueInput(DrawingControl::InputCancelled);
    dbc.GetSecondPoint(QString(), x, y, 0, 0, 2);
    EXPECT_EQ(dbc.LastInputCode(), 27);
    EXPECT_EQ(x, 5);

    dbc.GetPoint(QString(), x, y); // nobody to answer
    EXPECT_EQ(dbc.LastInputCode(), 27);
}

namespace {
void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPointF at) {
    QMouseEvent event(type, at, w->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}
// Shows the canvas and waits until it is on screen, so its paints really happen.
void showExposed(QWidget& w) {
    w.show();
    for (int i = 0; i < 200 && !(w.windowHandle() && w.windowHandle()->isExposed()); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QApplication::processEvents();
}
} // namespace

// A real click on the canvas answers GetPoint in drawing units and raises no Click; a right click
// or closing the window cancels.
TEST_F(ViewTest, ModalInputAnswersASyntheticClickOnTheCanvas) {
    dbc.AddLine(QString(), 0, 0, 100, 100);
    dbc.Redraw();
    DrawingCanvas canvas(&dbc);
    canvas.resize(200, 200);
    canvas.show();
    dbc.Zoom(0);
    int clicks = 0;
    QStringList prompts;
    QObject::connect(&dbc, &DrawingControl::Click, [&](int, double, double) { ++clicks; });
    QObject::connect(&dbc, &DrawingControl::promptChanged, [&](const QString& p) { prompts << p; });

    const QPointF pixel(50, 150);
    const QPointF expected = dbc.toWorld(pixel);
    QTimer::singleShot(0, &canvas,
                       [&] { sendMouse(&canvas, QEvent::MouseButtonPress, Qt::LeftButton, pixel); });
    double x = 0, y = 0;
    dbc.GetPoint(QStringLiteral("Selezionare un punto"), x, y);
    EXPECT_EQ(dbc.LastInputCode(), 13);
    EXPECT_NEAR(x, expected.x(), 1e-9);
    EXPECT_NEAR(y, expected.y(), 1e-9);
    EXPECT_EQ(clicks, 0);
    ASSERT_GE(prompts.size(), 2);
    EXPECT_EQ(prompts.first(), QStringLiteral("Selezionare un punto"));
    EXPECT_TRUE(prompts.last().isEmpty());

    QTimer::singleShot(0, &canvas,
                       [&] { sendMouse(&canvas, QEvent::MouseButtonPress, Qt::RightButton, pixel); });
    dbc.GetSecondPoint(QString(), x, y, 0, 0, 2);
    EXPECT_EQ(dbc.LastInputCode(), 27);

    QTimer::singleShot(0, &canvas, [&] { canvas.close(); });
    dbc.GetPoint(QString(), x, y);
    EXPECT_EQ(dbc.LastInputCode(), 27);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ViewTest, ClicksAndMovesAreRaisedInDrawingUnitsWithYUp) {
    dbc.AddLine(QString(), 0, 0, 100, 100);
    dbc.Redraw();
    DrawingCanvas canvas(&dbc);
    canvas.resize(200, 200);
    canvas.show();
    dbc.Zoom(0);
    std::vector<std::tuple<int, double, double>> clicks;
    std::vector<QPointF> moves;
    QObject::connect(&dbc, &DrawingControl::Click,
                     [&](int b, double x, double y) { clicks.emplace_back(b, x, y); });
    QObject::connect(&dbc, &DrawingControl::MouseMove, [&](double x, double y) { moves.emplace_back(x, y); });
    sendMouse(&canvas, QEvent::MouseButtonPress, Qt::RightButton, QPointF(100, 20));
    sendMouse(&canvas, QEvent::MouseMove, Qt::NoButton, QPointF(100, 180));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(std::get<0>(clicks[0]), 2);
    EXPECT_NEAR(std::get<1>(clicks[0]), 50, 1e-9);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_GT(std::get<2>(clicks[0]), moves[0].y()); // higher on screen, larger y
}

// The painted plan is kept: a mouse move that only moves a rubber band repaints no pass.
TEST_F(ViewTest, RubberBandMovesDoNotRepaintThePlan) {
    dbc.AddLine(QString(), 0, 0, 100, 100);
    dbc.Redraw();
    DrawingCanvas canvas(&dbc);
    canvas.resize(200, 200);
    showExposed(canvas);
    dbc.Zoom(0);
    int paints = -1;
    QTimer::singleShot(0, &canvas, [&] {
        canvas.repaint();
        paints = canvas.basePaints();
        for (int i = 0; i < 5; ++i) {
            sendMouse(&canvas, QEvent::MouseMove, Qt::NoButton, QPointF(100 + i * 10, 100));
            canvas.repaint();
        }
        sendMouse(&canvas, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(150, 120));
    });
    double x = 0, y = 0;
    dbc.GetSecondPoint(QString(), x, y, 0, 0, 2);
    EXPECT_EQ(dbc.LastInputCode(), 13);
    EXPECT_GE(paints, 1);
    EXPECT_EQ(canvas.basePaints(), paints);
}

// The plan's redraw paints the main database once per layer shown, each pass holding the layers
// before it again: an unchanged record is painted once, so a translucent zone does not darken, while
// a record changed between passes keeps its earlier picture too.
TEST_F(ViewTest, ARecordRepaintedUnchangedIsPaintedOnce) {
    dbc.SetCurrentColor(3);
    dbc.BeginPolygon(QStringLiteral("zona"), 1, QString());
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 100.0}, {100.0, 100.0}, {100.0, 0.0}}) {
        dbc.AddVertex(x, y);
    }
    dbc.SetCurrentColor(256);
    dbc.AddLine(QStringLiteral("linea"), 10, 10, 90, 10);
    dbc.Redraw();
    dbc.Zoom(0);
    const QRgb once = pixelAt(dbc.renderImage(), 50, 50);
    dbc.Redraw();
    dbc.Redraw();
    EXPECT_EQ(pixelAt(dbc.renderImage(), 50, 50), once);
    ASSERT_EQ(dbc.passes().size(), 3u);
    EXPECT_TRUE(dbc.passes()[0].shapes.empty());
    EXPECT_EQ(dbc.passes()[2].shapes.size(), 2u);

    dbc.Seek(QStringLiteral("Elinea"));
    dbc.SetField(QStringLiteral("VY1"), QStringLiteral("20"));
    dbc.Redraw();
    EXPECT_EQ(dbc.passes()[2].shapes.size(), 1u); // the old line stays where it was painted
    EXPECT_EQ(dbc.passes()[3].shapes.size(), 2u);

    // A change of a layer's colour or of a polygon's vertex is a new picture, never an old copy.
    dbc.ClearView(0);
    dbc.Redraw();
    dbc.DefineLayer(QStringLiteral("0"), 5, 0);
    dbc.Seek(QStringLiteral("Pzona"));
    dbc.SetField(QStringLiteral("VX1"), QStringLiteral("-50"));
    dbc.Redraw();
    const ShapeList& last = dbc.passes().back();
    ASSERT_EQ(last.shapes.size(), 2u);
    EXPECT_EQ(last.shapes[1].colour, 5);
    EXPECT_EQ(last.points[static_cast<std::size_t>(last.shapes[0].first)].x(), -50);
    EXPECT_EQ(dbc.passes()[0].shapes.size(), 2u);
}

// Zoom to a window dragged with the left button on the canvas; the canvas shows what the render
// function draws.
TEST_F(ViewTest, ZoomWindowByDraggingOnTheCanvas) {
    dbc.AddLine(QString(), 0, 0, 1000, 1000);
    dbc.Redraw();
    DrawingCanvas canvas(&dbc);
    canvas.resize(200, 200);
    showExposed(canvas);
    dbc.Zoom(0);
    const QPointF from = dbc.toWorld(QPointF(50, 50));
    const QPointF to = dbc.toWorld(QPointF(150, 150));
    QTimer::singleShot(0, &canvas, [&] {
        sendMouse(&canvas, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(50, 50));
        QTimer::singleShot(0, &canvas, [&] {
            sendMouse(&canvas, QEvent::MouseMove, Qt::LeftButton, QPointF(100, 100));
            sendMouse(&canvas, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(150, 150));
        });
    });
    dbc.Zoom(2);
    EXPECT_NEAR(dbc.view().centre.x(), (from.x() + to.x()) / 2, 1e-6);
    EXPECT_NEAR(dbc.view().scale * std::abs(to.x() - from.x()), 200, 1e-6);

    const QImage shown = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage rendered = dbc.renderImage();
    ASSERT_EQ(shown.size(), rendered.size());
    EXPECT_EQ(shown, rendered);
}

// A grid whose lines would lie closer than a few pixels blacks the plan out: the view leaves it out
// until the zoom spreads its lines, and a plain pass of the same lines is always painted.
TEST_F(ViewTest, AGridPassIsLeftOutWhereItsLinesWouldComeCloserThanFourPixels) {
    for (int x = 0; x <= 100; ++x) {
        dbc.AddLine(QString(), x, 0, x, 100);
    }
    dbc.RedrawGrid(1);
    ASSERT_EQ(dbc.passes().size(), 1u);
    // Zoom -> pixels between lines -> painted.
    dbc.Zoom(0);
    const double apart = dbc.view().scale;
    ASSERT_LT(apart, MinGridPixels);
    EXPECT_EQ(pixelAt(dbc.renderImage(), 50, 50), White) << apart;
    dbc.Zoom(1);
    dbc.Zoom(1);
    ASSERT_GE(dbc.view().scale, MinGridPixels);
    EXPECT_NE(pixelAt(dbc.renderImage(), 50, 50), White);

    dbc.ClearView(0);
    dbc.Redraw();
    dbc.Zoom(-1);
    dbc.Zoom(-1);
    EXPECT_NE(pixelAt(dbc.renderImage(), 50, 50), White) << "not a grid";
}

// A highlight given again replaces the earlier one in its place, also after exclusive-or images before
// it came and went.
TEST_F(ViewTest, AHighlightGivenAgainReplacesItsOwnAmongTogglesAndOtherHighlights) {
    QString red, blue;
    crossingLines(dbc, red, blue);
    dbc.Redraw();
    dbc.Zoom(0);
    dbc.DrawEntity(red, -256); // an exclusive-or image first
    dbc.HighlightEntity(red, 3);
    dbc.HighlightEntity(blue, 4);
    dbc.DrawEntity(red, -256); // the image goes: the highlights move up one place
    ASSERT_EQ(dbc.overlay().size(), 2u);
    dbc.HighlightEntity(blue, 1);
    dbc.HighlightEntity(red, 2);
    ASSERT_EQ(dbc.overlay().size(), 2u);
    EXPECT_EQ(dbc.overlay()[0].mode, 2);  // red
    EXPECT_EQ(dbc.overlay()[1].mode, 1);  // blue
    dbc.Seek(QStringLiteral("E") + blue); // blue is deleted: its highlight goes with it
    dbc.DeleteRecord();
    dbc.Pack();
    dbc.HighlightEntity(blue, 5);
    ASSERT_EQ(dbc.overlay().size(), 1u);
    dbc.HighlightEntity(red, 6);
    ASSERT_EQ(dbc.overlay().size(), 1u);
    EXPECT_EQ(dbc.overlay()[0].mode, 6);
}
