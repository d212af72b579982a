/*
 * Exercises the main window, its start-up through Main and the about box, mostly by calling
 * handlers and triggering actions directly. ShellScope saves the program-wide settings and job
 * operations and removes the settings file, so a test can replace them freely and read the file's
 * presence as proof of a write. FakeProject takes the place of a project window and records the
 * calls it receives, while ScriptedUiScope supplies the answers to message boxes and records boxes
 * and opened addresses. Answers must be queued before the action that raises the box.
 */
#include "ShellFixture.h"
#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/modLingua.h"
#include "shell/Avvio.h"
#include "shell/mAbout.h"
#include "shell/mMain.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Hidden actions are left out and separators become "-", so one list comparison checks order,
// texts and doubled separators together.
QStringList visibleMenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (action->isVisible()) {
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
    }
    return texts;
}

// The named entry must be one that opens a submenu, since callers use the result without a check.
QMenu* menuOf(const mMain& window, const char* name) {
    return window.voceMenu(QLatin1String(name))->menu();
}

} // namespace

TEST(mMainCommandLine, TheFolderIsTakenWholeWithoutQuotesAndMadeAbsolute) {
    struct Case {
        QString line;
        QString folder;
    };
    // Outer quotes, blanks at the ends and a final slash go, while the space inside "Capannone 1"
    // stays. A relative path is resolved against the current folder, but an empty one stays empty
    // and does not turn into that folder.
    const Case cases[] = {
        {"\"/tmp/Lavori/Capannone 1\"", "/tmp/Lavori/Capannone 1"},
        {"  /tmp/Lavori/Capannone 1  ", "/tmp/Lavori/Capannone 1"},
        {"/tmp/Lavori/Job1/", "/tmp/Lavori/Job1"},
        {"Lavori/Job1", QDir::currentPath() + "/Lavori/Job1"},
        {"\"\"", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mMain::cartellaDaRigaDiComando(c.line), c.folder) << c.line.toStdString();
    }
}

TEST(mMainCommandLine, TheJobOpensAtTheFirstActivationOnly) {
    ShellScope scope;
    scope.recordOpenedJobs();
    ScriptedUiScope ui;
    mMain window("\"/tmp/Lavori/Capannone 1\"");
    EXPECT_TRUE(scope.opened.isEmpty()) << "nothing opens before the window is activated";
    // The activation handler is called directly; a window system may activate a window many times,
    // and only the first may open the job.
    window.Form_Activate();
    window.Form_Activate();
    window.Form_Activate();
    EXPECT_EQ(scope.opened, QStringList{"/tmp/Lavori/Capannone 1"});
    EXPECT_TRUE(ui->boxes().empty());
}

TEST(mMainCommandLine, AFailedOpeningIgnoredInTheErrorBoxIsNotTriedAgain) {
    ShellScope scope;
    int attempts = 0;
    comandiLavoro().ApriLavoro = [&](const QString&) {
        ++attempts;
        // The operation fails each time it is called, so a second attempt would raise the counter
        // to 2 and ask for an answer that is not queued.
        throw AppError(ErrorCodes::FileNotFound, "PrjVentilari.dat");
    };
    ScriptedUiScope ui;
    ui->answer(MsgBox::Ignore);
    mMain window("/tmp/Lavori/Missing");
    window.Form_Activate();
    window.Form_Activate();
    EXPECT_EQ(attempts, 1);
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes()[0].text.contains("ATTIVAZIONE"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the normal pointer is back";
    // The rest of the activation still ran after Ignore.
    EXPECT_EQ(menuOf(window, "mnFile")->title(), modLingua::Testo(183));
}

TEST(mMainCommandLine, AbortInTheErrorBoxEndsTheProgramWithoutWritingTheSettings) {
    ShellScope scope;
    comandiLavoro().ApriLavoro = [](const QString&) { throw AppError(ErrorCodes::PathNotFound, "/tmp/x"); };
    ScriptedUiScope ui;
    // Two boxes appear in turn: the error box, answered with Abort, and then the closing message.
    ui->answer(MsgBox::Abort);
    ui->answer(MsgBox::Ok); // "Chiusura del programma"
    mMain window("/tmp/x");
    // The ending reaches the test as an exception thrown through Form_Activate, which lets the
    // checks below still run.
    EXPECT_THROW(window.Form_Activate(), ProgramTerminated);
    EXPECT_TRUE(ui->terminated());
    EXPECT_FALSE(QFile::exists(modGenerale::percorsoFileImpostazioni()));
}

TEST(mMainRecentJobs, TheMenuListsTheSettingsEntriesWithoutGaps) {
    ShellScope scope;
    scope.recordOpenedJobs();
    // The empty entry and "x" get no item, so "/jobs/R&D", third in the settings, becomes number
    // 2. Its ampersand is doubled in the text because Qt takes a single one as the mark of a
    // shortcut key.
    modGenerale::impostazioniModificabili().LavoriRecenti = {"/jobs/A", "", "/jobs/R&D", "x"};
    mMain window;
    window.Form_Activate();
    const QStringList expected{modLingua::Testo(184), modLingua::Testo(185), "-",
                               "&1 /jobs/A",          "&2 /jobs/R&&D",       "-",
                               modLingua::Testo(190)};
    EXPECT_EQ(visibleMenuTexts(menuOf(window, "mnFile")), expected);

    // The names count from 0 and the numbers shown from 1. The folder passed on has its single
    // ampersand, so it does not come from the menu text.
    window.voceMenu("mnRecenti1")->trigger();
    EXPECT_EQ(scope.opened, QStringList{"/jobs/R&D"}) << "the second item opens the second listed entry";

    // A new list replaces the old items at the next activation.
    modGenerale::impostazioniModificabili().LavoriRecenti = {"/jobs/B", "/jobs/A", "", ""};
    // The menu follows the settings only at an activation; the change above is not visible before
    // this call.
    window.Form_Activate();
    EXPECT_EQ(window.voceMenu("mnRecenti0")->text(), "&1 /jobs/B");
    EXPECT_EQ(window.voceMenu("mnRecenti1")->text(), "&2 /jobs/A");
    EXPECT_FALSE(window.voceMenu("mnRecenti2")->isVisible());
}

TEST(mMainRecentJobs, NoRecentJobsLeaveOneSeparatorBeforeEsci) {
    ShellScope scope;
    modGenerale::impostazioniModificabili().LavoriRecenti = {"", "", "", ""};
    mMain window;
    window.Form_Activate();
    // With no recent items their own separator must go too, or two would stand in a row before the
    // last entry.
    const QStringList expected{modLingua::Testo(184), modLingua::Testo(185), "-", modLingua::Testo(190)};
    EXPECT_EQ(visibleMenuTexts(menuOf(window, "mnFile")), expected);
}

TEST(mMainJobCommands, HiddenWithoutAJobAndShownWhileOneIsOpen) {
    ShellScope scope;
    mMain window;
    const QStringList always{"esci", "nuovo", "apri", "separatore1", "help"};
    const QStringList zoom{"separatore2", "Zoom In",       "Zoom Out",
                           "Zoom Adatta", "Zoom Finestra", "Zoom Precedente"};
    const QStringList jobItems{"mnFinestra", "mnChiudi", "mnRigaCh", "mnSalva", "mnSalvaNome", "mnStampa"};
    // Job commands and zoom keys are two separate switches: the print key and the menu entries
    // follow the first, the zoom keys with their separator the second.
    auto check = [&](bool job, bool zoomShown) {
        for (const QString& key : always) {
            EXPECT_TRUE(window.pulsante(key)->isVisible()) << key.toStdString();
        }
        EXPECT_EQ(window.pulsante("stampa")->isVisible(), job);
        EXPECT_FALSE(window.pulsante("salva")->isVisible()) << "the save button is never shown";
        for (const QString& key : zoom) {
            EXPECT_EQ(window.pulsante(key)->isVisible(), zoomShown) << key.toStdString();
        }
        for (const QString& name : jobItems) {
            EXPECT_EQ(window.voceMenu(name)->isVisible(), job) << name.toStdString();
        }
    };
    {
        SCOPED_TRACE("at start");
        check(false, false);
    }
    window.MostraComandiProgetto(true);
    {
        SCOPED_TRACE("job open");
        check(true, false);
    }
    window.MostraPulsantiZoom(true);
    {
        SCOPED_TRACE("drawing page");
        check(true, true);
    }
    // Both switches are turned off here, because each call covers only its own group.
    window.MostraComandiProgetto(false);
    window.MostraPulsantiZoom(false);
    {
        SCOPED_TRACE("last job closed");
        check(false, false);
    }
}

TEST(mMainJobCommands, ToolbarKeysActOnTheActiveProjectWindow) {
    ShellScope scope;
    ScriptedUiScope ui;
    mMain window;
    window.show();
    auto* project = new FakeProject;
    window.aggiungiFinestraProgetto(project);
    project->show();
    // The keys act on the active subwindow, so the project is made active explicitly and this is
    // asserted before a key is triggered.
    window.areaMdi()->setActiveSubWindow(project);
    ASSERT_EQ(window.progettoAttivo(), project);

    for (const char* key : {"Zoom In", "Zoom Out", "Zoom Adatta", "Zoom Finestra", "Zoom Precedente"}) {
        window.pulsante(key)->trigger();
    }
    const QStringList expected{"mnZoomIn_Click", "mnZoomOut_Click", "mnZoomAdatta_Click",
                               "mnZoomFinestra_Click", "mnZoomPrecedente_Click"};
    EXPECT_EQ(project->calls, expected);
    // Cleared between the parts, so each comparison sees only the calls of its own command.
    project->calls.clear();
    window.MostraComandiProgetto(true);
    ASSERT_TRUE(window.pulsante("stampa")->isEnabled());
    window.pulsante("stampa")->trigger();
    EXPECT_EQ(project->calls, QStringList{"StampaRelazioni"});
    project->calls.clear();
    window.mnSalvaNome_Click();
    EXPECT_EQ(project->calls, QStringList{"mnSalvaConNome_Click"});
}

TEST(mMainProjectWindows, TheActiveProjectWindowsMenusStandInTheMainMenusPlace) {
    ShellScope scope;
    mMain window;
    window.show();
    // The actions are remembered by address, so the last check proves that the same menus return
    // and not rebuilt copies.
    const QList<QAction*> ownMenus = window.menuBar()->actions();
    ASSERT_EQ(ownMenus.size(), 4);

    auto* project = new FakeProject;
    window.aggiungiFinestraProgetto(project);
    project->show();
    window.areaMdi()->setActiveSubWindow(project);
    EXPECT_EQ(window.menuBar()->actions(), QList<QAction*>{project->menu()->menuAction()});

    // By default closing only hides a subwindow; with this attribute it is destroyed, and project
    // must not be used after the deletion.
    project->setAttribute(Qt::WA_DeleteOnClose);
    project->close();
    // No event loop is running in the test, and processEvents alone does not carry out deferred
    // deletions, so they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.menuBar()->actions(), ownMenus);
}

TEST(mMainProjectWindows, TheWindowMenuListsTheProjectWindows) {
    ShellScope scope;
    mMain window;
    window.show();
    auto* first = new FakeProject;
    first->setWindowTitle("Capannone 1");
    auto* second = new FakeProject;
    second->setWindowTitle("Magazzino");
    for (FakeProject* p : {first, second}) {
        window.aggiungiFinestraProgetto(p);
        p->show();
    }
    // The second window is made active so that its entry is the checked one, and picking the first
    // entry later is a real change.
    window.areaMdi()->setActiveSubWindow(second);
    QMenu* menu = menuOf(window, "mnFinestra");
    window.elencaFinestre(menu);
    window.elencaFinestre(menu); // listing again replaces the entries
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "&1 Capannone 1");
    EXPECT_EQ(actions[1]->text(), "&2 Magazzino");
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_TRUE(actions[2]->isSeparator());
    // Two windows, one separator and four arrangement items make seven; a list that grew on the
    // second call would exceed that.
    EXPECT_EQ(actions.size(), 3 + 4) << "the list, a separator and the four arrangement items";
    actions[0]->trigger();
    EXPECT_EQ(window.areaMdi()->currentSubWindow(), first);
}

TEST(mMainExit, TheSettingsAreWrittenOnlyWhenNoProjectWindowRemains) {
    ShellScope scope;
    ScriptedUiScope ui;
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 1000;
    mMain window;
    window.show();
    auto* project = new FakeProject;
    // The fake ignores the close event while this is set, but still counts the request.
    project->refuseClose = true;
    window.aggiungiFinestraProgetto(project);
    project->show();

    // QWidget::close returns false when the close event was ignored, which is how the main window
    // reports that it stays.
    EXPECT_FALSE(window.close()) << "a project window that stays open keeps the program open";
    EXPECT_EQ(project->closeRequests, 1) << "every project window is asked first";
    EXPECT_FALSE(QFile::exists(modGenerale::percorsoFileImpostazioni()));
    EXPECT_TRUE(window.isVisible());

    project->refuseClose = false;
    // The second attempt asks the project again, hence two requests in total, and this time the
    // settings are written.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(project->closeRequests, 2);
    QFile file(modGenerale::percorsoFileImpostazioni());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The value is the language offset set at the start of the test, so the file holds the current
    // settings and not the defaults.
    EXPECT_TRUE(file.readAll().contains("LINGUA=1000"));
}

TEST(mMainExit, TheJobTablesAnswerDecidesWhetherAProjectIsStillOpen) {
    ShellScope scope;
    bool anyOpen = true;
    // The variable is captured by reference, so changing it later changes the answer. No project
    // window is added, which leaves this answer as the only thing that can hold the window open.
    comandiLavoro().CiSonoProgettiAperti = [&] { return anyOpen; };
    mMain window;
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(QFile::exists(modGenerale::percorsoFileImpostazioni()));
    anyOpen = false;
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(QFile::exists(modGenerale::percorsoFileImpostazioni()));
}

TEST(mMainWeb, TheWebPanelOpensTheSiteOnADoubleClickOnly) {
    ShellScope scope;
    ScriptedUiScope ui;
    mMain window;
    window.show();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the result can be checked on the next
    // line.
    QApplication::sendEvent(window.pannelloWeb(), &click);
    EXPECT_TRUE(ui->openedUrls().empty());
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.pannelloWeb(), &doubleClick);
    ASSERT_EQ(ui->openedUrls().size(), 1u);
    EXPECT_EQ(ui->openedUrls()[0].host(), mMain::IndirizzoWebProduttore);
}

TEST(mAboutBox, UntranslatedCaptionLinksAndOk) {
    ShellScope scope;
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 1000;
    ScriptedUiScope ui;
    mAbout box;
    // The caption stays Italian although the language offset is 1000.
    EXPECT_EQ(box.windowTitle(), "Informazioni su Ventilari");
    // The signals carry an empty link, so the addresses opened must come from the constants of the
    // classes and not from the label's text.
    emit box.lblWebProduttore->linkActivated(QString());
    emit box.lblWebSoftware->linkActivated(QString());
    ASSERT_EQ(ui->openedUrls().size(), 2u);
    EXPECT_EQ(ui->openedUrls()[0].host(), mMain::IndirizzoWebProduttore);
    EXPECT_EQ(ui->openedUrls()[1].host(), mAbout::IndirizzoWebSoftware);
    box.show();
    // The button both closes the box and sets its result, which shows that it is accepted and not
    // merely hidden.
    box.btnOK->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(mMainProjectWindows, TilingPlacesTheWindowsDownOrAcrossTheArea) {
    ShellScope scope;
    mMain window;
    window.resize(900, 700);
    window.show();
    auto* first = new FakeProject;
    auto* second = new FakeProject;
    for (FakeProject* p : {first, second}) {
        window.aggiungiFinestraProgetto(p);
        p->show();
    }
    // Measured once the windows are shown, since the layout of the main window decides how much
    // room the area has.
    const QSize area = window.areaMdi()->viewport()->size();

    window.mnAffOr_Click();
    // Two windows halve the area with integer division: at a height of 601 the first is 300 high
    // and the second starts at 300.
    EXPECT_EQ(first->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(second->geometry().top(), area.height() / 2);
    EXPECT_EQ(second->geometry().width(), area.width());

    // The same halving along the width: the windows stand side by side, each with the full height
    // of the area.
    window.mnAffVert_Click();
    EXPECT_EQ(first->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(second->geometry().left(), area.width() / 2);
    EXPECT_EQ(second->geometry().height(), area.height());
}

TEST(mMainLook, TheProgramsWindowsCarryItsOwnIcon) {
    ShellScope scope;
    ScriptedUiScope ui;
    QPointer<mMain> principale;
    // The callback hands over the main window once it is open. The QPointer becomes null by itself
    // if the window is destroyed, so it can be tested at any time.
    Main(QString(), [&](mMain& aperta) { principale = &aperta; });
    QElapsedTimer attesa;
    attesa.start();
    // The window may open only after Main has returned, so events are processed in short turns
    // until it appears or 20 seconds have passed.
    while (!principale && attesa.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_FALSE(principale.isNull()) << "the main window did not open";
    // Not the toolkit's: the program's unit-heater tile, blue at its centre top.
    const QImage icona = principale->windowIcon().pixmap(64, 64).toImage();
    ASSERT_FALSE(icona.isNull());
    EXPECT_EQ(icona.size(), QSize(64, 64));
    // In a picture 64 pixels wide this is the middle column, four rows below the top edge.
    const QColor bordo = icona.pixelColor(32, 4);
    // The margin of 60 rules out a grey or white pixel, whose red and blue are about equal.
    EXPECT_GT(bordo.blue(), bordo.red() + 60) << "the tile is blue";
    // Equal cache keys mean that both are the same icon, not merely two that look alike.
    EXPECT_EQ(principale->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey())
        << "every window takes the program's icon";
    // The window outlives Main, so it is deleted here, while the scopes that guard the settings
    // and the message boxes still exist.
    delete principale.data();
}

TEST(mMainLook, ADisabledPrintButtonLooksDisabled) {
    ShellScope scope;
    ScriptedUiScope ui;
    mMain principale;
    principale.show();
    // The print key is hidden without a job, so the job commands are shown before its button is
    // pictured.
    principale.MostraComandiProgetto(true);
    QAction* stampa = principale.pulsante(QStringLiteral("stampa"));
    auto* barra = principale.findChild<QToolBar*>();
    QWidget* pulsante = barra->widgetForAction(stampa);
    // widgetForAction returns null for an action that the tool bar does not hold.
    ASSERT_NE(pulsante, nullptr);
    stampa->setEnabled(false);
    // How dark the button's picture is: the sum of the darkness of its pixels.
    auto scurezza = [&] {
        // Lets the change of state reach the button before its picture is taken.
        QApplication::processEvents();
        const QImage immagine = pulsante->grab().toImage();
        qint64 somma = 0;
        for (int y = 0; y < immagine.height(); ++y) {
            for (int x = 0; x < immagine.width(); ++x) {
                // White adds 0 and black 255, so a fainter picture gives a smaller sum.
                somma += 255 - qGray(immagine.pixel(x, y));
            }
        }
        return somma;
    };
    const qint64 disabilitato = scurezza();
    stampa->setEnabled(true);
    const qint64 abilitato = scurezza();
    // The disabled sum must be less than half of the enabled one: 1000 would pass against 2001 but
    // not against 2000. The same button is measured twice, so size and background are alike in
    // both.
    EXPECT_LT(disabilitato * 2, abilitato) << "the disabled picture is clearly fainter";
}
