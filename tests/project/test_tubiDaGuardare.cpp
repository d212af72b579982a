// Pipes as a designer draws them, through the window: a building with one zone and two unit heaters,
// the boiler room placed from the pipe page's tool bar, a supply-and-return pipe from it to a free
// point, and supply and return pipes from that pipe to each unit; one end clicked on nothing is
// refused. VENTILARI_SCREENSHOTS names a folder for a picture of the window.
#include "../drawing/ui/DialogDriver.h"
#include "ProgettoFixture.h"
#include "core/Database.h"
#include "drawing/ui/mSettaAreaDisegno.h"
#include "platform/cad/DrawingControl.h"
#include "project/BarraTubi.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "shell/kit/sdBarEX.h"
#include "support/DrawingReader.h"
#include "support/ScriptedUserInterface.h"
#include "support/VentilaroDisegnato.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

TEST_F(ProgettoTest, PipesDrawnFromThePipePagesToolBarReachTheBoilerRoomAndBothUnits) {
    ScriptedUiScope ui;
    mProgetto* w = apri(false);
    w->resize(1200, 800);
    w->show();
    MenuProgetto& menu = *w->pagineFinestra().menu();
    const auto voce = [&](const char* nome) { return menu.azione(QLatin1String(nome)); };
    // A drawing area of 42 x 27 m, so that the whole plan is the building.
    {
        DialogDriver d(w->dialogoArea(), {[&] {
                           w->dialogoArea().txtLatoX->setText(QStringLiteral("42"));
                           w->dialogoArea().txtLatoY->setText(QStringLiteral("27"));
                           w->dialogoArea().cmdOK_Click();
                       }});
        voce("mnSettaAreaDisegno")->trigger();
    }
    w->pagineFinestra().sdOptions_BtnClick(1);
    DrawingControl& dbc = *w->DBC();
    const auto clic = [&](double x, double y) {
        emit dbc.MouseMove(x, y);
        emit dbc.Click(1, x, y);
    };
    const double u = w->piano().Disegno().UnitaDisegno;
    const auto m = [u](double metri) { return metri * u; };

    // The building, 40 x 25 m, and one zone over it.
    voce("mnDisegnaLocale")->trigger();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 25.0}, {0.0, 25.0}}) {
        clic(m(x), m(y));
    }
    ui->answerPopup(QStringLiteral("mnChiudiLocale"));
    emit dbc.Click(2, 0, m(25));
    voce("mnCreaZona")->trigger();
    clic(m(0.5), m(0.5));
    clic(m(39.5), m(24.5));
    auto db = JobDatabase::open(JobFiles::jobDatabasePath(cartella));
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiZone")).toInt(), 1);
    const QString zona = db->scalar(QStringLiteral("SELECT id_grafico FROM DatiZone")).toString().trimmed();

    // Two wall unit heaters with their attachments ("R" return, "A" supply) and labels.
    struct Unita {
        QString ritorno, mandata;
        QPointF r, a;
    };
    std::vector<Unita> unita;
    {
        DrawingStore termo;
        termo.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoTERMO);
        termo.SetCurrentLayer(zona);
        int numero = 1;
        for (double x : {10.0, 30.0}) {
            const VentilaroDisegnato v =
                disegnaVentilaro(termo, m(x), m(20), u, 0.2, QStringLiteral("1,%1").arg(numero));
            db->exec(
                QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                               "id_graficoAttacco2, id_graficoTesto, id_graficoZona, NumeroVentilaro, "
                               "BlockName) VALUES (?, ?, ?, ?, ?, ?, 'VENTILAROP')"),
                {v.simbolo, v.ritorno, v.mandata, v.testo, zona, numero});
            unita.push_back({v.ritorno, v.mandata, v.r, v.a});
            ++numero;
        }
    }

    // The pipe page: the boiler room placed near the bottom wall.
    w->pagineFinestra().sdOptions_BtnClick(5);
    ASSERT_EQ(w->PaginaAttiva, 7);
    sdBarEX* barra = w->pagineFinestra().barraTubi().tlbFunzioniTubi();
    dbc.queueInput(DrawingControl::InputPoint, m(20), m(3));
    barra->BtnClick(0, QString());
    w->RidisegnaTutto();
    dbc.Zoom(0);
    QApplication::processEvents();

    const auto termina = [&] {
        ui->answerPopup(QStringLiteral("mnTerminaIns"));
        emit dbc.Click(2, 0, 0);
        EXPECT_EQ(w->editor().StatoComando(), 0);
    };
    // Supply and return from the boiler room up to the middle of the building.
    barra->BtnClick(1, QString());
    clic(m(20.2), m(3.3));
    clic(m(20), m(12));
    termina();
    // To each unit: the supply from the paired pipe's end, the return from a point along it (which
    // splits it there), each with a corner under the unit.
    for (const Unita& un : unita) {
        barra->BtnClick(2, QString());
        clic(m(20), m(12.1));
        clic(un.a.x() + m(0.05), un.a.y());
        clic(un.a.x(), m(12));
        termina();
        barra->BtnClick(3, QString());
        clic(m(19.9), m(un.r.x() < m(20) ? 8 : 10));
        clic(un.r.x(), un.r.y() - m(0.05));
        clic(un.r.x(), m(un.r.x() < m(20) ? 8 : 10));
        termina();
    }
    // A supply pipe started on nothing: refused, the command waits for its start.
    barra->BtnClick(2, QString());
    clic(m(36), m(5));
    EXPECT_EQ(w->editor().StatoComando(), 25);
    w->mnZoomAdatta_Click();
    emit dbc.MouseMove(m(36), m(6));
    QApplication::processEvents();

    EXPECT_TRUE(ui->boxes().empty());
    // Five pipes drawn, the paired one split in three by the two returns' starts.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT id_grafico) FROM DatiTubi")).toInt(), 7);
    for (const Unita& un : unita) {
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT TipoNodoI FROM DatiTubi WHERE id_graficoNodoF = ? AND "
                                            "Tipologia = 2"),
                             {un.mandata})
                      .toInt(),
                  5);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT TipoNodoI FROM DatiTubi WHERE id_graficoNodoF = ? AND "
                                            "Tipologia = 3"),
                             {un.ritorno})
                      .toInt(),
                  5);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubi WHERE TipoNodoI = 4")).toInt(), 1);

    const QString cartellaImmagini = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    const auto foto = [&](const char* nome) {
        if (!cartellaImmagini.isEmpty()) {
            QDir().mkpath(cartellaImmagini);
            w->grab().save(QStringLiteral("%1/%2.png").arg(cartellaImmagini, QLatin1String(nome)));
        }
    };
    foto("tubi-pagina-7");

    // The boiler room from its popup: turned a quarter, the paired pipe's start on its new connection
    // point; turned back to 0 and made oblong, the start again on the point.
    QTest::qWait(600);       // the refused point's pause
    emit dbc.Click(2, 0, 0); // the refused supply pipe's command ends
    const auto popup = [&](const char* voce) {
        ui->answerPopup(QLatin1String(voce));
        emit dbc.Click(2, m(20.5), m(2.5));
        EXPECT_EQ(w->editor().selezione().IdCentraleSelezionata.isEmpty(), false) << voce;
    };
    const auto inizioPaired = [&] {
        Query q = db->query(QStringLiteral("SELECT VX1, VY1 FROM DatiTubi WHERE TipoNodoI = 4"));
        return q.next() ? QPointF(q.number(QStringLiteral("VX1")), q.number(QStringLiteral("VY1")))
                        : QPointF();
    };
    popup("mnRuotaCentrale");
    EXPECT_EQ(inizioPaired(), QPointF(m(20) + m(1.1), m(3)));
    QApplication::processEvents();
    foto("centrale-ruotata");
    for (int i = 0; i < 3; ++i) {
        popup("mnRuotaCentrale");
    }
    EXPECT_EQ(inizioPaired(), QPointF(m(20), m(4.1)));
    popup("mnScalaCentrale");
    emit dbc.MouseMove(m(22.5), m(3.8));
    QApplication::processEvents();
    foto("centrale-fantasma");
    emit dbc.Click(1, m(22.5), m(3.8));
    EXPECT_NEAR(inizioPaired().y(), m(3) + 1.1 * m(0.8), 1e-6);
    EXPECT_NEAR(inizioPaired().x(), m(20), 1e-6);
    QApplication::processEvents();
    foto("centrale-ridimensionata");
    EXPECT_TRUE(ui->boxes().empty());
}
