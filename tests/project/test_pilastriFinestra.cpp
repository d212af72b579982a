// The pillar commands reached through the project window's menu on the building page: the side bar
// and the plan menus locked while a point is awaited and given back as they were.
#include "ProgettoFixture.h"
#include "platform/cad/DrawingControl.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "shell/kit/sdBar.h"
#include "support/DrawingReader.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// The 4 in the test's expected total is the length of this list, so a menu added here changes that
// total too.
constexpr const char* MenuBloccati[] = {"mnModifica", "mnLocale", "mnZone", "mnDisegno"};

// Gives the pillars as "x y" texts in the order the reader returns the rows, so comparing the list
// checks both positions and order. Rows whose LAYER is not "3" are skipped.
QStringList pilastri(const QString& main) {
    QStringList p;
    for (const DrawingRow& r : drawingRows(main, QStringLiteral("E"))) {
        if (r.value(QStringLiteral("LAYER")) == QLatin1String("3")) {
            p << summary(r, {"VX1", "VY1"});
        }
    }
    return p;
}

} // namespace

TEST_F(ProgettoTest, ThePillarCommandsRunFromTheMenuUnderTheWindowsLock) {
    // Set before the window opens, because the building page shows mnPilastri only when the
    // outline counts as drawn.
    scriviGenerale("LocaleDisegnato", 1);
    mProgetto* w = apri(false);
    {
        DrawingStore s;
        s.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoMAIN);
        s.SetCurrentLayer(QStringLiteral("LOCALE"));
        s.BeginPolygon(QString(), 7, QString());
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 9.7}, {20.3, 9.7}, {20.3, 0.0}}) {
            s.AddVertex(x, y);
        }
    }
    w->resize(1000, 700);
    w->show();
    w->sdOptions()->BtnClick(1, QString());
    MenuProgetto& menu = *w->pagineFinestra().menu();
    ASSERT_TRUE(menu.azione(QStringLiteral("mnPilastri"))->isVisible());
    for (const char* voce : {"mnDisegnaPilastri", "mnCancellaPilastri", "mnSpostaPilastro"}) {
        EXPECT_TRUE(menu.azione(QLatin1String(voce))->isEnabled()) << voce;
    }
    // SNAP switched on as the user does it; the snap lattice is the new job's: 1 m from the origin.
    QTest::mouseClick(w->pagineFinestra().lblSnap(), Qt::LeftButton);
    ASSERT_TRUE(w->piano().Disegno().SnapAttivo);
    DrawingControl& dbc = *w->DBC();
    dbc.queueInput(DrawingControl::InputPoint, -2, -2);
    dbc.queueInput(DrawingControl::InputPoint, 24, 14);
    dbc.Zoom(2);
    w->RidisegnaTutto();

    sdBar* bar = w->sdOptions();
    std::vector<bool> prima;
    // NumBottoni() is used as the last index, not as the count, so the loops include it and there
    // is one button more than it says.
    for (qint16 i = 0; i <= bar->NumBottoni(); ++i) {
        prima.push_back(bar->BottoneAbilitato(i));
    }
    const QString cartellaImmagini = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    const auto foto = [&](const char* nome) {
        if (!cartellaImmagini.isEmpty()) {
            QDir().mkpath(cartellaImmagini);
            w->grab().save(QStringLiteral("%1/%2.png").arg(cartellaImmagini, QLatin1String(nome)));
        }
    };

    // A row of pillars with SNAP on and one point outside; the last input waits for the user.
    for (const auto& [x, y] : {std::pair{2.3, 2.2}, {5.4, 2.1}, {8.2, 1.8}, {11.1, 2.4}, {26.0, 5.0}}) {
        dbc.queueInput(DrawingControl::InputPoint, x, y);
    }
    int bloccati = 0;
    // Armed before the command is triggered, because trigger() does not return while a point is
    // awaited. The callback runs inside that wait, counts what is locked and cancels the input,
    // which lets the command end.
    QTimer::singleShot(0, [&] {
        for (qint16 i = 0; i <= bar->NumBottoni(); ++i) {
            bloccati += !bar->BottoneAbilitato(i);
        }
        for (const char* nome : MenuBloccati) {
            bloccati += !menu.menu(QLatin1String(nome))->isEnabled();
        }
        foto("pilastri-posati");
        dbc.cancelInput();
    });
    ScriptedUiScope ui;
    menu.azione(QStringLiteral("mnDisegnaPilastri"))->trigger();
    EXPECT_EQ(bloccati, bar->NumBottoni() + 1 + 4);
    // SNAP takes each coordinate to the nearest metre: 5.4, 2.1 becomes 5 2 and 8.2, 1.8 becomes 8
    // 2. The point at x = 26 lies beyond the outline's 20.3 and leaves no pillar.
    EXPECT_EQ(pilastri(w->piano().percorsi().NomeDBGraficoMAIN), (QStringList{"2 2", "5 2", "8 2", "11 2"}));

    // One moved up, one deleted.
    dbc.queueInput(DrawingControl::InputPoint, 5, 2);
    // The first point picks the pillar and this one gives its new place: 5.2, 6.9 snaps to 5 7.
    dbc.queueInput(DrawingControl::InputPoint, 5.2, 6.9);
    menu.azione(QStringLiteral("mnSpostaPilastro"))->trigger();
    dbc.queueInput(DrawingControl::InputPoint, 8, 2);
    menu.azione(QStringLiteral("mnCancellaPilastri"))->trigger();
    EXPECT_EQ(pilastri(w->piano().percorsi().NomeDBGraficoMAIN), (QStringList{"2 2", "5 7", "11 2"}));
    foto("pilastri-spostato-cancellato");
    EXPECT_TRUE(ui->boxes().empty());

    for (qint16 i = 0; i <= bar->NumBottoni(); ++i) {
        // Compared with the state stored before the commands, not with true, since a button may
        // have been disabled already.
        EXPECT_EQ(bar->BottoneAbilitato(i), prima[i]) << i;
    }
    for (const char* nome : MenuBloccati) {
        EXPECT_TRUE(menu.menu(QLatin1String(nome))->isEnabled()) << nome;
    }
}
