// The plan view: painting a large plan and moving a rubber band over it.
#include "BenchApplication.h"
#include "platform/cad/DrawingCanvas.h"
#include "platform/cad/DrawingControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// A plan of 50,000 entities over 1000 x 600 m: 25,000 lines, 12,500 texts and 12,500 inserts of a
// symbol of five members, on a few layers, painted at extents.
struct LargePlan {
    bool started = (application(), true); // the control's members need the application
    QTemporaryDir folder;
    DrawingControl dbc;
    LargePlan() {
        dbc.CreateDrawingDb(folder.filePath(QStringLiteral("DBCMain")));
        dbc.DefineLayer(QStringLiteral("0"), 7, 0);
        dbc.DefineLayer(QStringLiteral("LOCALE"), 7, 3);
        dbc.DefineLayer(QStringLiteral("VESTIZIONE"), 5, 0);
        dbc.DefineLayer(QStringLiteral("TUBI"), 6, 2);
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.BeginBlock(QStringLiteral("VENTILAROSA"));
        dbc.AddLine(QString(), -0.5, -0.5, 0.5, -0.5);
        dbc.AddLine(QString(), 0.5, -0.5, 0.5, 0.5);
        dbc.AddLine(QString(), 0.5, 0.5, -0.5, 0.5);
        dbc.AddLine(QString(), -0.5, 0.5, -0.5, -0.5);
        dbc.AddCircle(QString(), 0, 0, 0.3);
        dbc.EndBlock();
        for (int i = 0; i < 25000; ++i) {
            dbc.SetCurrentLayer(i % 2 ? QStringLiteral("TUBI") : QStringLiteral("LOCALE"));
            const double x = (i * 37) % 1000;
            const double y = (i * 53) % 600;
            dbc.AddLine(QString(), x, y, x + 5 + i % 7, y + (i % 3));
        }
        dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
        for (int i = 0; i < 12500; ++i) {
            dbc.AddText(QString(), (i * 41) % 1000, (i * 29) % 600, QStringLiteral("L"), 0.5, 0, 0.1,
                        QStringLiteral("1,%1 - (VS 42)").arg(i));
            dbc.InsertBlock(QString(), QStringLiteral("VENTILAROSA"), (i * 43) % 1000, (i * 31) % 600, 1, 1,
                            (i % 4) * 90, QString());
        }
        dbc.setViewportSize(QSize(1920, 1080));
        dbc.Redraw();
        dbc.Zoom(0);
    }
};

LargePlan& plan() {
    static LargePlan instance;
    return instance;
}

void BM_RenderLargePlan(benchmark::State& state) {
    LargePlan& p = plan();
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        p.dbc.render(painter, {}, false);
    }
}
BENCHMARK(BM_RenderLargePlan)->Unit(benchmark::kMillisecond);

// The same plan zoomed in four times, so the texts are readable and most entities lie outside.
void BM_RenderLargePlanZoomedIn(benchmark::State& state) {
    LargePlan& p = plan();
    p.dbc.Zoom(1);
    p.dbc.Zoom(1);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        p.dbc.render(painter, {}, false);
    }
    p.dbc.Zoom(-2);
    p.dbc.Zoom(-2);
}
BENCHMARK(BM_RenderLargePlanZoomedIn)->Unit(benchmark::kMillisecond);

// The plan's redraw: the view emptied, then ten passes of the database (as the project window shows
// its layers one by one), then the picture painted.
void BM_RedrawTenPassesAndPaint(benchmark::State& state) {
    LargePlan& p = plan();
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        p.dbc.ClearView(2);
        for (int i = 0; i < 10; ++i) {
            p.dbc.Redraw();
        }
        QPainter painter(&image);
        p.dbc.render(painter, {}, false);
    }
}
BENCHMARK(BM_RedrawTenPassesAndPaint)->Unit(benchmark::kMillisecond);

// One mouse move during a modal window pick over the large plan: the canvas repaints only the strips
// the rubber rectangle leaves and takes, from its kept picture of the plan.
void BM_RubberBandMouseMove(benchmark::State& state) {
    LargePlan& p = plan();
    DrawingCanvas canvas(&p.dbc);
    canvas.resize(1920, 1080);
    canvas.show();
    QApplication::processEvents();
    canvas.repaint();
    QTimer::singleShot(0, &canvas, [&] {
        int i = 0;
        for (auto _ : state) {
            const QPointF at(400 + (i % 200), 300 + (i % 150));
            QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&canvas, &move);
            QCoreApplication::sendPostedEvents(canvas.window(), QEvent::UpdateRequest);
            ++i;
        }
        p.dbc.cancelInput();
    });
    double x = 0, y = 0;
    p.dbc.GetSecondPoint(QString(), x, y, 200, 200, 2);
}
BENCHMARK(BM_RubberBandMouseMove)->Unit(benchmark::kMicrosecond);

} // namespace
