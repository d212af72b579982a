// A plan as a designer draws it, through the window: an L-shaped outline, five zones (two of them 2 m
// corridors), pillars and 20 unit heaters, with a 0.05 m grid. At whole-plan zoom the grid would put
// its lines closer than a pixel apart: it is left out, and it comes back once the zoom spreads them.
// VENTILARI_SCREENSHOTS names a folder for pictures of the plan at both zooms.
#include "../drawing/ui/DialogDriver.h"
#include "ProgettoFixture.h"
#include "core/Database.h"
#include "drawing/ui/mPassiGrigliaESnap.h"
#include "drawing/ui/mSettaAreaDisegno.h"
#include "platform/cad/DrawingControl.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "support/DrawingReader.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

namespace {

// The share of the plan's pixels darker than `grigio` (0 black .. 255 white).
double piuScuriDi(const QImage& immagine, int grigio) {
    long n = 0;
    for (int y = 0; y < immagine.height(); ++y) {
        for (int x = 0; x < immagine.width(); ++x) {
            n += qGray(immagine.pixel(x, y)) < grigio;
        }
    }
    return double(n) / (double(immagine.width()) * immagine.height());
}
// Dark pixels, and pixels that are not white (the light grid counts among these).
double scuri(const QImage& immagine) {
    return piuScuriDi(immagine, 96);
}
double segnati(const QImage& immagine) {
    return piuScuriDi(immagine, 245);
}

} // namespace

TEST_F(ProgettoTest, ADenseGridIsLeftOutAtWholePlanZoomAndTheBuildingStaysReadable) {
    ScriptedUiScope ui;
    mProgetto* w = apri(false);
    w->resize(1200, 800);
    w->show();
    MenuProgetto& menu = *w->pagineFinestra().menu();
    const auto voce = [&](const char* nome) { return menu.azione(QLatin1String(nome)); };

    // An area of 50 x 48 m, then a 0.05 m grid on it (961,000 nodes: within the limit).
    {
        DialogDriver d(w->dialogoArea(), {[&] {
                           w->dialogoArea().txtLatoX->setText(QStringLiteral("50"));
                           w->dialogoArea().txtLatoY->setText(QStringLiteral("48"));
                           w->dialogoArea().cmdOK_Click();
                       }});
        voce("mnSettaAreaDisegno")->trigger();
    }
    {
        DialogDriver d(w->dialogoGriglia(), {[&] {
                           w->dialogoGriglia().caselle[0]->setText(QStringLiteral("0.05"));
                           w->dialogoGriglia().caselle[1]->setText(QStringLiteral("0.05"));
                           w->dialogoGriglia().cmdOK_Click();
                       }});
        voce("mnImpostaGriglia")->trigger();
    }
    ASSERT_TRUE(ui->boxes().empty());
    ASSERT_DOUBLE_EQ(w->piano().Disegno().PassoHGrid, 0.05);
    w->piano().Disegno().GrigliaAttiva = true;
    w->pagineFinestra().sdOptions_BtnClick(1);
    DrawingControl& dbc = *w->DBC();
    const auto clic = [&](double x, double y) {
        emit dbc.MouseMove(x, y);
        emit dbc.Click(1, x, y);
    };

    // The L: 48 m wide below, 25 m wide above.
    voce("mnDisegnaLocale")->trigger();
    for (const auto& [x, y] :
         {std::pair{0.0, 0.0}, {48.0, 0.0}, {48.0, 25.0}, {25.0, 25.0}, {25.0, 45.0}, {0.0, 45.0}}) {
        clic(x, y);
    }
    ui->answerPopup(QStringLiteral("mnChiudiLocale"));
    emit dbc.Click(2, 0, 45);
    // Five zones: two 2 m corridors, one between two rooms, one beside the outline.
    const double zone[][4] = {
        {23, 0, 25, 25}, {0, 0, 23, 25}, {25, 0, 48, 25}, {0, 25, 2, 45}, {2, 25, 25, 45}};
    for (const auto& z : zone) {
        voce("mnCreaZona")->trigger();
        clic(z[0], z[1]);
        clic(z[2], z[3]);
    }
    auto db = JobDatabase::open(JobFiles::jobDatabasePath(cartella));
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiZone")).toInt(), 5);
    // Each zone as clicked: the corridors did not collapse onto their neighbours' sides.
    Query lati = db->query(QStringLiteral("SELECT LatoX, LatoY FROM DatiZone ORDER BY rowid"));
    for (const auto& z : zone) {
        ASSERT_TRUE(lati.next());
        EXPECT_DOUBLE_EQ(lati.number(QStringLiteral("LatoX")), z[2] - z[0]);
        EXPECT_DOUBLE_EQ(lati.number(QStringLiteral("LatoY")), z[3] - z[1]);
    }
    // Pillars along the middle of the lower wing.
    for (double x : {8.0, 16.0, 32.0, 40.0}) {
        dbc.queueInput(DrawingControl::InputPoint, x, 12);
    }
    dbc.queueInput(DrawingControl::InputCancelled);
    voce("mnDisegnaPilastri")->trigger();
    // 20 unit heaters, on their zones' layers.
    {
        DrawingStore termo;
        termo.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoTERMO);
        Query z = db->query(QStringLiteral("SELECT id_grafico, Descrizione FROM DatiZone ORDER BY rowid"));
        const int perZona[] = {1, 6, 6, 1, 6};
        for (int k = 0; z.next(); ++k) {
            termo.SetCurrentLayer(z.text(QStringLiteral("id_grafico")));
            for (int i = 0; i < perZona[k]; ++i) {
                const double x = zone[k][0] + (zone[k][2] - zone[k][0]) * (i % 3 + 1) / 4.0;
                const double y = zone[k][1] + (zone[k][3] - zone[k][1]) * (i / 3 + 1) / 3.0;
                termo.InsertBlock(QString(), QStringLiteral("VENTILAROP"), x, y, 1, 1, i % 2 ? 90 : 0,
                                  QString());
            }
        }
    }
    w->RidisegnaTutto();
    dbc.Zoom(0);
    QApplication::processEvents();

    const QString cartellaImmagini = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    const auto foto = [&](const char* nome) {
        if (!cartellaImmagini.isEmpty()) {
            QDir().mkpath(cartellaImmagini);
            w->grab().save(QStringLiteral("%1/%2.png").arg(cartellaImmagini, QLatin1String(nome)));
        }
    };
    // Whole plan: the grid's lines would lie under a pixel apart; the plan is not blacked out.
    ASSERT_FALSE(dbc.passes().empty());
    EXPECT_DOUBLE_EQ(dbc.passes().front().gridSpacing, 0.05);
    EXPECT_LT(0.05 * dbc.view().scale, MinGridPixels);
    EXPECT_LT(scuri(dbc.renderImage()), 0.2);
    foto("piano-intero-griglia-005");

    // Zoomed in until the lines are 4 pixels apart or more: the grid shows.
    const double prima = segnati(dbc.renderImage());
    while (0.05 * dbc.view().scale < MinGridPixels) {
        dbc.Zoom(1);
    }
    QApplication::processEvents();
    EXPECT_GT(segnati(dbc.renderImage()), prima);
    foto("piano-ingrandito-griglia-005");

    // A round trip through the unit-heater page, whose grid leaves the plan less room: the building
    // page comes back with its own view, the unit-heater page fitted the plan when first shown.
    dbc.Zoom(0);
    QApplication::processEvents();
    const PlanView pagina2 = dbc.view();
    foto("pagina2-prima");
    w->pagineFinestra().sdOptions_BtnClick(3);
    QApplication::processEvents();
    EXPECT_EQ(w->PaginaAttiva, 4);
    EXPECT_FALSE(dbc.userView());
    foto("pagina4");
    w->pagineFinestra().sdOptions_BtnClick(1);
    QApplication::processEvents();
    EXPECT_EQ(dbc.view().scale, pagina2.scale);
    EXPECT_EQ(dbc.view().centre, pagina2.centre);
    foto("pagina2-dopo-pagina4");
}
