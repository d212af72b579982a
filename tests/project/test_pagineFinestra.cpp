/*
 * Drives a whole project window and checks what changes when its side bar switches pages. A test
 * opens a job, presses a side bar button, menu item or label, and then compares three places: the
 * window's state, its widgets and the DatiGenerali row on disk. Moving to a drawing page saves the
 * general data page, so many checks depend on the order of typing, switching and reading.
 * Language, settings and the host of the window are shared by the program and must be set before
 * the step that reads them. Dialogs are answered by a script, so an answer has to be queued before
 * the action that opens the box.
 */
#include "OspiteStato.h"
#include "ProgettoFixture.h"
#include "core/AppError.h"
#include "core/ErrorCodes.h"
#include "core/JobDatabase.h"
#include "core/TestiFissi.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingControl.h"
#include "project/BarraTubi.h"
#include "project/FrameDatiGenerali.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Tubi.h"
#include "shell/kit/PictureButtonBar.h"
#include "shell/kit/sdBar.h"
#include "shell/kit/sdBarEX.h"
#include "shell/mMain.h"
#include "shell/modLavori.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <map>
#include <optional>

namespace {

// Shortcuts to the parts of a window that the tests inspect over and over, so that each test can
// name a menu item or button directly.
class PagineTest : public ProgettoTest {
protected:
    PagineFinestra& pagine(mProgetto* w) { return w->pagineFinestra(); }
    // Asks the action for its own flag, not for a drawn menu, so it works although most tests
    // never show the window.
    bool visibile(mProgetto* w, const char* nome) {
        return pagine(w).menu()->azione(QLatin1String(nome))->isVisible();
    }
    // pulsante is the zero-based number of the side bar button and not the page: button 1 opens
    // page 2, but button 5 opens page 7 and button 6 page 8.
    bool abilitato(mProgetto* w, int pulsante) {
        return w->sdOptions()->BottoneAbilitato(static_cast<qint16>(pulsante));
    }
    // The labels used as switches have no click() of their own, so a left press is sent to them.
    // sendEvent returns after the handler has run, which allows checking the result on the next
    // line.
    void clic(QWidget* w) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
};

} // namespace

TEST_F(PagineTest, OpeningShowsPageOneWithItsMenus) {
    mProgetto* w = apri(false);
    EXPECT_EQ(w->PaginaAttiva, 1);
    EXPECT_TRUE(w->sdOptions()->BottonePremuto(0));
    EXPECT_EQ(w->pagine()->currentWidget(), w->frmAzioni(0));
    // Page 1 has no plan, so the menus that act on one are hidden as soon as the window opens and
    // not only after the first page change.
    for (const char* nascosto :
         {"mnLocale", "mnZone", "mnZoom", "mnDisegno", "mnCollegamenti", "mnImpostaGriglia",
          "mnSettaAreaDisegno", "mnMostraSfondo", "mnSelezioneMultiplaVentilari"}) {
        EXPECT_FALSE(visibile(w, nascosto)) << nascosto;
    }
    EXPECT_TRUE(visibile(w, "mnOpzioni"));
    EXPECT_EQ(pagine(w).lblDatiGenerali()->text(), modLingua::Testo(214));
    // The window's menu bar: File, Modifica, Edificio, Zone, Disegno, Zoom, Collegamenti, Help.
    EXPECT_EQ(w->menuFinestra().size(), 8);
    EXPECT_EQ(w->menuFinestra().front()->objectName(), QStringLiteral("mnFile"));
    EXPECT_TRUE(pagine(w).menu()->azione(QStringLiteral("mnStampa"))->isEnabled());
}

// The plan pages share one control but not its view: each keeps the view it was left with, and fits
// the plan when shown for the first time (pages 7 and 8 too, each its own).
TEST_F(PagineTest, EachPlanPageKeepsItsOwnViewAndFitsThePlanWhenFirstShown) {
    mProgetto* w = apri(false);
    DrawingControl& dbc = *w->DBC();
    // The view as a text, easy to compare and to read in a failure. The control has no user view
    // as long as it fits the plan, which becomes "fit".
    const auto vista = [&] {
        const std::optional<PlanView> v = dbc.userView();
        return v ? QStringLiteral("%1 %2 x%3").arg(v->centre.x()).arg(v->centre.y()).arg(v->scale)
                 : QStringLiteral("fit");
    };
    // Each step is a button, the page it opens and the zoom direction. Neighbouring pages zoom in
    // opposite directions, so a view carried over from the page before would not match. The last
    // step goes back to page 1, so round two enters the plan pages from there.
    const struct {
        int pulsante;
        int pagina;
        int zoom; // the zoom the page is left with: Zoom(zoom), 0 none
    } passi[] = {{1, 2, 1}, {3, 4, -1}, {5, 7, 1}, {6, 8, -1}, {0, 1, 0}};
    std::map<int, QString> lasciate;
    // The first round expects each page to fit the plan and records the view it is left with; the
    // second expects exactly that view back.
    for (int giro = 0; giro < 2; ++giro) {
        for (const auto& p : passi) {
            SCOPED_TRACE(QStringLiteral("page %1, round %2").arg(p.pagina).arg(giro).toStdString());
            w->sdOptions()->BtnClick(p.pulsante, QString());
            ASSERT_EQ(w->PaginaAttiva, p.pagina);
            // Page 1 does not show the plan, so there is no view to compare; it only takes part in
            // the switching.
            if (p.pagina == 1) {
                continue;
            }
            EXPECT_EQ(vista(), giro == 0 ? QStringLiteral("fit") : lasciate[p.pagina]);
            if (giro == 0) {
                // Two steps of zoom give the page a user view of its own, which is what must be
                // found again in the next round.
                dbc.Zoom(p.zoom);
                dbc.Zoom(p.zoom);
                lasciate[p.pagina] = vista();
            }
        }
    }
    // A new area: every page fits the new plan.
    w->pagineFinestra().AdattaViste();
    EXPECT_EQ(vista(), QStringLiteral("fit"));
    // The loop ended on page 1, and page 7 was left zoomed. That it now fits shows that
    // AdattaViste also drops the views kept for pages not on screen.
    w->sdOptions()->BtnClick(5, QString());
    EXPECT_EQ(vista(), QStringLiteral("fit"));
}

TEST_F(PagineTest, DrawingPagesSaveTheGeneralDataAndPageOneSavesNothing) {
    mProgetto* w = apri(false);
    FrameDatiGenerali* frame = pagine(w).frameDatiGenerali();
    // Only the box changes here; the row still has the old building until the next button leaves
    // the page.
    frame->txtEdificio()->setText(QStringLiteral("Officina"));
    w->sdOptions()->BtnClick(1, QString());
    EXPECT_EQ(w->PaginaAttiva, 2);
    EXPECT_EQ(generale("Edificio1").toString(), QStringLiteral("Officina"));
    // From page 2 on the stack holds a container with the frames inside it, whereas on page 1 the
    // frame itself is the current widget. isAncestorOf is false for a widget and itself, so it
    // can't replace the comparison used for page 1.
    EXPECT_EQ(w->pagine()->currentWidget()->isAncestorOf(w->frmAzioni(1)), true);
    EXPECT_FALSE(w->DBC()->userView()) << "shown for the first time, the page fits the plan";
    EXPECT_EQ(w->RiempimentoZoneCorrente, QStringLiteral("1"));
    EXPECT_EQ(pagine(w).lblDatiGenerali()->text(), modLingua::Testo(653));
    EXPECT_TRUE(visibile(w, "mnLocale"));
    EXPECT_TRUE(visibile(w, "mnDisegno"));
    EXPECT_TRUE(visibile(w, "mnZoom"));
    EXPECT_FALSE(visibile(w, "mnZone")); // no outline yet
    EXPECT_FALSE(w->EvidenziaZona);

    // Back to page 1: nothing is written.
    w->sdOptions()->BtnClick(0, QString());
    // The text stays in the box unsaved: pressing button 0 while already on page 1 writes nothing.
    // It reaches the row only when page 8 is opened below, where "non salvato" is expected.
    frame->txtEdificio()->setText(QStringLiteral("non salvato"));
    w->sdOptions()->BtnClick(0, QString());
    EXPECT_EQ(generale("Edificio1").toString(), QStringLiteral("Officina"));
    EXPECT_FALSE(visibile(w, "mnZoom"));

    // Page 8 shows the pipe grid and is the calculation page; page 3 highlights zones.
    w->sdOptions()->BtnClick(6, QString());
    EXPECT_EQ(w->PaginaAttiva, 8);
    EXPECT_TRUE(w->PaginaCalcoloAperta);
    // isHidden tests the frame's own flag. isVisible would be false for both frames here, because
    // the window has not been shown.
    EXPECT_FALSE(w->frmAzioni(4)->isHidden());
    EXPECT_TRUE(w->frmAzioni(2)->isHidden());
    EXPECT_EQ(generale("Edificio1").toString(), QStringLiteral("non salvato"));
    w->sdOptions()->BtnClick(2, QString());
    EXPECT_EQ(w->PaginaAttiva, 3);
    EXPECT_FALSE(w->PaginaCalcoloAperta);
    EXPECT_TRUE(w->EvidenziaZona);
    EXPECT_FALSE(w->frmAzioni(2)->isHidden());
    EXPECT_EQ(w->RiempimentoZoneCorrente, QStringLiteral("7"));
}

TEST_F(PagineTest, ZonePagesFollowTheZonesAndKeepTheirStateThroughRelabelling) {
    // The row must be filled before the window opens, because the buttons get their first state
    // from it. The outline is marked as drawn, and the stored states ask for the zone pages to be
    // enabled.
    scriviGenerale("LocaleDisegnato", 1);
    scriviGenerale("StatoBtn3", 1);
    scriviGenerale("StatoBtn4", 1);
    scriviGenerale("StatoBtn7", 1);
    mProgetto* w = apri(false); // a new job keeps these fields of its row
    // The outline is drawn and there is no zone: the zone pages are locked whatever was stored.
    EXPECT_FALSE(abilitato(w, 2));
    EXPECT_FALSE(abilitato(w, 3));
    EXPECT_FALSE(abilitato(w, 4));
    // Page 7 does not depend on zones, so its button stays usable while the three before it are
    // locked.
    EXPECT_TRUE(abilitato(w, 5));
    // With an outline the zone menu is offered on page 2; in a job without one it stays hidden on
    // the same page.
    w->sdOptions()->BtnClick(1, QString());
    EXPECT_TRUE(visibile(w, "mnZone"));
    EXPECT_TRUE(visibile(w, "mnPilastri"));

    auto& s = modGenerale::impostazioniModificabili();
    // Texts are numbered by language: the offset is added to the number of the text. With 9000,
    // text 653 of page 2 becomes entry 9653, and 225 becomes 9225.
    s.OffsetLinguaCorrente = 9000;
    w->CambiaLingua();
    // Relabelling goes through all the buttons again, and must not unlock the zone pages or lose
    // the pressed button on the way.
    EXPECT_FALSE(abilitato(w, 2));
    EXPECT_FALSE(abilitato(w, 3));
    EXPECT_FALSE(abilitato(w, 4));
    EXPECT_TRUE(abilitato(w, 1));
    EXPECT_TRUE(w->sdOptions()->BottonePremuto(1)); // page 2 stays the pressed one
    EXPECT_EQ(pagine(w).lblDatiGenerali()->text(), modLingua::Voce(9653));
    EXPECT_EQ(pagine(w).frameDatiGenerali()->cmbFluido()->itemText(0), modLingua::Voce(9225));
    EXPECT_EQ(pagine(w).menu()->menu(QStringLiteral("mnFile"))->title(), modLingua::Voce(9183));
    // The grid label depends on its state as well as on the language: 239 with the grid on and 595
    // with it off, each plus 9000.
    EXPECT_EQ(pagine(w).lblGriglia()->text(),
              modLingua::Voce(w->piano().Disegno().GrigliaAttiva ? 9239 : 9595));
}

TEST_F(PagineTest, SteamLocksThePipeCalculation) {
    scriviGenerale("Fluido", 1);
    mProgetto* w = apri(true);
    EXPECT_FALSE(abilitato(w, 6));
    // Steam locks only the calculation, button 6. The page where the pipes are drawn remains open.
    EXPECT_TRUE(abilitato(w, 5));
    QComboBox* fluido = pagine(w).frameDatiGenerali()->cmbFluido();
    fluido->setCurrentIndex(0);
    // Setting the index in code does not emit Qt's activated signal, as a choice by the user
    // would, so the handler is called here directly.
    pagine(w).frameDatiGenerali()->cmbFluido_Click();
    EXPECT_TRUE(abilitato(w, 6));
}

TEST_F(PagineTest, GridSwitchIsStoredAndRelabelled) {
    mProgetto* w = apri(false);
    w->sdOptions()->BtnClick(1, QString());
    // The starting state is read and not assumed, so the test holds whichever way a new job has
    // its grid. From on, the row must get 0 and the label 595; from off, 1 and 239.
    const bool prima = w->piano().Disegno().GrigliaAttiva;
    clic(pagine(w).lblGriglia());
    EXPECT_EQ(w->piano().Disegno().GrigliaAttiva, !prima);
    EXPECT_EQ(generale("StatoGriglia").toInt(), prima ? 0 : 1);
    EXPECT_EQ(pagine(w).lblGriglia()->text(), modLingua::Testo(prima ? 595 : 239));
    // Here the row is compared with the window's own state after the click: what counts is that
    // the two agree.
    clic(pagine(w).lblSnap());
    EXPECT_EQ(generale("StatoSnap").toInt(), w->piano().Disegno().SnapAttivo ? 1 : 0);
    clic(pagine(w).lblORTHO());
    EXPECT_EQ(generale("StatoORTHO").toInt(), w->piano().Disegno().OrthoAttivo ? 1 : 0);
}

TEST_F(PagineTest, OpeningAJobOfAnotherLanguageConvertsItsTexts) {
    // Takes the archive from the build directory, so the result does not depend on the path
    // configured for the program.
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
        buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
    {
        // In a block of its own, so that this handle is gone before the window opens the same job.
        auto db = JobDatabase::open(JobFiles::jobDatabasePath(cartella));
        db->exec(
            QStringLiteral("INSERT INTO DatiVentilari (Posizione, Velocita) VALUES ('a parete', 'singola')"));
        // The job says offset 0 and the program is set to 1000 below. That difference is what
        // starts the conversion on opening.
        db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = 0"));
    }
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 1000;
    mProgetto* w = apri(true);
    EXPECT_EQ(generale("OffsetLingua").toInt(), 1000);
    auto db = JobDatabase::open(JobFiles::jobDatabasePath(cartella));
    // The stored words have become entries 1104 and 1706, in the range that starts at the new
    // offset 1000. They are read through a second connection, so the conversion must have reached
    // the file.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Posizione FROM DatiVentilari")).toString(),
              modLingua::Voce(1104));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Velocita FROM DatiVentilari")).toString(),
              modLingua::Voce(1706));
    EXPECT_EQ(pagine(w).frameDatiGenerali()->cmbFluido()->currentIndex(), 0);
}

TEST_F(PagineTest, BackgroundFileFoundAgainOrGivenUp) {
    mProgetto* w = apri(false);
    ScriptedUiScope ui;
    // An existing file: no dialog, nothing written.
    QString esistente = JobFiles::jobDatabasePath(cartella);
    EXPECT_TRUE(pagine(w).ControllaFileDiSfondo(esistente, false));
    EXPECT_EQ(esistente, JobFiles::jobDatabasePath(cartella));
    EXPECT_TRUE(ui->fileDialogs().empty());

    // Missing vector drawing, a file chosen (with blanks around it): stored with the window's option.
    w->piano().Disegno().OpzioneSfondo = 3;
    w->piano().Disegno().AreaDimensionata = true;
    ui->answerFile(QStringLiteral("  /tmp/pianta.dxf  "));
    QString file = dir.filePath(QStringLiteral("manca.dwg"));
    EXPECT_TRUE(pagine(w).ControllaFileDiSfondo(file, true));
    // The path comes back trimmed in the variable passed in, and the same trimmed text is stored.
    EXPECT_EQ(file, QStringLiteral("/tmp/pianta.dxf"));
    ASSERT_EQ(ui->fileDialogs().size(), 1u);
    EXPECT_EQ(ui->fileDialogs()[0].title, modLingua::Testo(575));
    // The dialog opens on DXF, the vector drawing this platform reads.
    EXPECT_TRUE(
        ui->fileDialogs()[0].filter.section(QStringLiteral(";;"), 0, 0).contains(QStringLiteral("*.dxf")));
    EXPECT_EQ(ui->fileDialogs()[0].defaultSuffix, QStringLiteral("dxf"));
    EXPECT_EQ(generale("OpzioneSfondo").toInt(), 3);
    EXPECT_EQ(generale("NomeFileSfondo").toString(), QStringLiteral("/tmp/pianta.dxf"));
    EXPECT_EQ(generale("AreaDimensionata").toInt(), 1);

    // Cancelled: the job has no background; the window keeps its option.
    ui->answerFile(QString());
    file.clear();
    // The result is true even after a cancel, so it does not tell whether there is a file. The
    // caller has to look at the path, which is empty then.
    EXPECT_TRUE(pagine(w).ControllaFileDiSfondo(file, false));
    EXPECT_TRUE(file.isEmpty());
    // The row goes back to option 1 with no name, while the window keeps 3. From here on the two
    // differ on purpose, so don't derive one from the other.
    EXPECT_EQ(generale("OpzioneSfondo").toInt(), 1);
    EXPECT_EQ(generale("NomeFileSfondo").toString(), QString());
    EXPECT_EQ(w->piano().Disegno().OpzioneSfondo, 3);
}

TEST_F(PagineTest, MailCommandZipsTheJobWithThePageStillBeingEditedAndHandsItToXdgEmail) {
    // Holds a substitute for the mail command, so no mail program starts, and the file where it
    // notes its arguments.
    QTemporaryDir bin;
    const QString registro = bin.filePath(QStringLiteral("argomenti.txt"));
    {
        QFile f(bin.filePath(QStringLiteral("xdg-email")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script appends one argument per line, which keeps blanks inside an argument intact.
        // As it appends, a second call would raise the count of six checked below.
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                    .arg(registro)
                    .toUtf8());
        // Closing flushes the script and must come before it is run: Linux refuses to execute a
        // file that is still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // The substitute's directory comes first so that it is found before an installed xdg-email.
    // The system directories stay behind it for the shell and other tools the command may need.
    // The old value is put back once the process has ended.
    qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
    mProgetto* w = apri(false);
    w->show();
    // Typed and not yet saved: the page is written only when it is left or the window closes.
    QTest::keyClicks(pagine(w).frameDatiGenerali()->txtEdificio(), QStringLiteral("Magazzino nord"));
    ScriptedUiScope ui;
    pagine(w).menu()->azione(QStringLiteral("mnMandaMail"))->trigger();
    // The process is a child of the application and not of the window, so closing the window does
    // not end the mail program.
    QProcess* p = QCoreApplication::instance()->findChild<QProcess*>();
    ASSERT_NE(p, nullptr);
    // The arguments are complete only when the script has ended; processing events afterwards lets
    // the handlers waiting for that run before the checks.
    p->waitForFinished(10000);
    QCoreApplication::processEvents();
    qputenv("PATH", path);

    QFile f(registro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList argomenti = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three options, each followed by its value: the subject is at 1, the body at 3 and the
    // attached zip at 5. The ASSERT protects the indexing below.
    ASSERT_EQ(argomenti.size(), 6);
    EXPECT_EQ(argomenti[1], QStringLiteral("Invio progetto ventilari: Capannone"));
    EXPECT_EQ(argomenti[3], QStringLiteral("Progetto ventilari"));
    EXPECT_TRUE(argomenti[5].endsWith(QStringLiteral("/Capannone.zip")));
    EXPECT_TRUE(QFile::exists(argomenti[5]));
    // Neither a failure nor a question was shown on the way.
    EXPECT_TRUE(ui->boxes().empty());

    // The job database inside the zip holds the typed building.
    QTemporaryDir estratto;
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-q"), argomenti[5], QStringLiteral("-d"), estratto.path()});
    // Only the look inside the zip needs this tool. The checks above have already run, so a
    // machine without it still tests the command itself.
    if (!unzip.waitForStarted(5000)) {
        GTEST_SKIP() << "unzip is not installed";
    }
    ASSERT_TRUE(unzip.waitForFinished(10000));
    // The zip contains the job's folder and not its bare files, so the database is looked for
    // under Capannone.
    auto db = JobDatabase::open(JobFiles::jobDatabasePath(estratto.filePath(QStringLiteral("Capannone"))));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Edificio1 FROM DatiGenerali")).toString(),
              QStringLiteral("Magazzino nord"));
}

TEST_F(PagineTest, AbortInTheErrorBoxSavesTheOpenJobsAndEndsWithoutWritingTheSettings) {
    // Installs the program's commands, which an Abort needs in order to reach the open windows and
    // close them.
    modLavori::InstallaComandi();
    mProgetto* w = apri(false);
    QPointer<mProgetto> finestra(w);
    w->show();
    QTest::keyClicks(pagine(w).frameDatiGenerali()->txtIndirizzo(), QStringLiteral("Via Dora 12"));
    const QString fileImpostazioni = modGenerale::percorsoFileImpostazioni();
    // Without the old file, its existence at the end would prove a write. The setting changed next
    // makes sure that there would be something new to save.
    QFile::remove(fileImpostazioni);
    modGenerale::impostazioniModificabili().UltimoProgettista = QStringLiteral("non scritto");

    ScriptedUiScope ui;
    // Answers are used in the order queued: the error box takes Abort, then the closing notice
    // takes Ok.
    ui->answer(MsgBox::Abort);
    ui->answer(MsgBox::Ok); // "Chiusura del programma"
    TrappedOperation operazione(QStringLiteral("Prova"));
    // step catches the AppError and shows the box. After Abort it does not return to the caller
    // but throws ProgramTerminated, so code following a step never runs on.
    EXPECT_THROW(operazione.step([] { throw AppError(ErrorCodes::FileNotFound); }), ProgramTerminated);
    EXPECT_TRUE(ui->terminated());
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(ui->boxes()[1].text, TestiFissi::ChiusuraProgramma);
    // The window closed the normal way: its page is in the job, its slot is free.
    EXPECT_EQ(generale("Indirizzo1").toString(), QStringLiteral("Via Dora 12"));
    EXPECT_FALSE(TabellaProgetti::instance().CiSonoProgettiAperti());
    EXPECT_FALSE(QFile::exists(fileImpostazioni)) << "an Abort never writes the settings";
    // The closing handler is global, so an empty one is put back lest later tests run with it.
    modGenerale::ImpostaChiusuraFinestre({});
}

TEST_F(PagineTest, TabLeavesTheNotesBoxWithoutTypingIntoTheJob) {
    mProgetto* w = apri(false);
    w->show();
    // hasFocus is true only in the active window, so without this the focus checks would fail
    // whatever Tab does.
    QApplication::setActiveWindow(w);
    QPlainTextEdit* note = pagine(w).frameDatiGenerali()->Text1();
    note->setFocus();
    QTest::keyClicks(note, QStringLiteral("Solo giorni feriali"));
    // A QPlainTextEdit normally takes Tab as a character. The text must be unchanged and the focus
    // gone, otherwise a tab would end up in the job's notes.
    QTest::keyClick(note, Qt::Key_Tab);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Solo giorni feriali"));
    EXPECT_FALSE(note->hasFocus());
    // Sent to whichever widget received the focus, so the test does not fix what follows the notes
    // in the tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(note->hasFocus()) << "Shift+Tab comes back to the notes";
}

TEST_F(PagineTest, ExitClosesOnlyThisWindowAfterSavingItsPage) {
    mProgetto* w = apri(false);
    QPointer<mProgetto> finestra(w);
    pagine(w).frameDatiGenerali()->txtIndirizzo()->setText(QStringLiteral("Via Po 3"));
    pagine(w).menu()->azione(QStringLiteral("mnEsci"))->trigger();
    // The closed window is deleted later, by a posted event. No event loop runs in the test, so
    // the deletion is carried out here; only then does the QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(finestra.isNull());
    // Closing wrote the page like any other close of the window.
    EXPECT_EQ(generale("Indirizzo1").toString(), QStringLiteral("Via Po 3"));
    EXPECT_FALSE(TabellaProgetti::instance().CiSonoProgettiAperti());
}

TEST_F(PagineTest, ZoomButtonsFollowThePage) {
    // A real main window as host, because the zoom buttons belong to it and not to the project
    // window. It must be set before the job opens, since the window finds its host then.
    mMain principale;
    ospite = &principale;
    mProgetto* w = apri(false);
    EXPECT_FALSE(principale.pulsante(QStringLiteral("Zoom In"))->isVisible());
    w->sdOptions()->BtnClick(5, QString());
    EXPECT_EQ(w->PaginaAttiva, 7);
    EXPECT_TRUE(principale.pulsante(QStringLiteral("Zoom In"))->isVisible());
    EXPECT_TRUE(principale.pulsante(QStringLiteral("Zoom Precedente"))->isVisible());
    // The separator goes with the buttons, so that no stray line is left in the bar when they are
    // hidden.
    EXPECT_TRUE(principale.pulsante(QStringLiteral("separatore2"))->isVisible());
    EXPECT_TRUE(visibile(w, "mnCollegamenti"));
    w->sdOptions()->BtnClick(0, QString());
    EXPECT_FALSE(principale.pulsante(QStringLiteral("Zoom In"))->isVisible());
    EXPECT_FALSE(visibile(w, "mnCollegamenti"));
}

TEST_F(PagineTest, QuickSelectionSavesThePageFirstAndKeepsWhatItStored) {
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
        buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
    mProgetto* w = apri(false);
    FrameDatiGenerali* frame = pagine(w).frameDatiGenerali();
    frame->txtProg()->setText(QStringLiteral("Ing. Neri"));
    bool mostrata = false;
    // The dialog stores its own choices in the job's row, then the user closes it.
    QTimer::singleShot(0, [&] {
        QWidget* dialogo = QApplication::activeModalWidget();
        mostrata = dialogo != nullptr;
        EXPECT_EQ(generale("Progettista1").toString(), QStringLiteral("Ing. Neri"));
        scriviGenerale("DpLineareTubi", 33);
        // Without a dialog there is nothing to close; the missing dialog is reported after the
        // click through mostrata.
        if (dialogo) {
            dialogo->close();
        }
    });
    frame->cmdSelezioneRapida()->click();
    EXPECT_TRUE(mostrata);
    // The page still holds the values it read before the dialog. 33 survives only if returning
    // from the dialog does not write those back.
    EXPECT_EQ(generale("DpLineareTubi").toInt(), 33);
    EXPECT_EQ(generale("Progettista1").toString(), QStringLiteral("Ing. Neri"));
}

TEST_F(PagineTest, TheMultipleSelectionItemArmsTheWindowOnThePlan) {
    mProgetto* w = apri(false);
    w->sdOptions()->BtnClick(1, QString());
    QAction* voce = pagine(w).menu()->azione(QStringLiteral("mnSelezioneMultiplaVentilari"));
    // trigger() has no effect on a disabled action, so a locked item should fail here and not as a
    // wrong state below.
    ASSERT_TRUE(voce->isEnabled());
    ASSERT_TRUE(voce->isVisible());
    voce->trigger();
    EXPECT_EQ(w->editor().StatoComando(), 37);
}

// Every plan command of the menus and tool bars, started on a read-only job: refused with the same
// beep and message, nothing armed, no question or picker, nothing asked on the plan.
TEST_F(PagineTest, OnAReadOnlyJobTheToolBarsRefuseTheirCommandsAsTheMenusDo) {
    ScriptedUiScope ui;
    // A host that keeps the last status message, which is where the refusal appears; no message
    // box is involved.
    OspiteStato host;
    ospite = &host;
    mProgetto* w = apri(false, true);
    ASSERT_TRUE(w->piano().SolaLettura());
    // Were a command to ask for a point all the same, the input would end at once instead of waiting.
    w->DBC()->queueInput(DrawingControl::InputCancelled);
    // The side bar's button of each tool bar's page.
    const struct Pagina {
        const char* barra;
        int pulsante;
    } pagineBarre[] = {{"tlbFunzioniTubi", 5}, {"tlbFunzioniUSP", 4}};
    // Runs through the table of commands itself, so a command added there is tested without
    // touching this test.
    for (const VoceComando& v : TabellaComandi::voci()) {
        SCOPED_TRACE(std::string(v.nome) + " " + std::to_string(v.pulsante));
        // Every command is refused with the same text, so a message left by the previous one would
        // hide a command that says nothing.
        host.stato.clear();
        // A negative button number marks a menu command, whose name is that of the action.
        // Otherwise the name is that of a tool bar and the number is its button.
        if (v.pulsante < 0) {
            // As on the page that offers it.
            QAction* voce = pagine(w).menu()->azione(QLatin1String(v.nome));
            voce->setEnabled(true);
            voce->trigger();
        } else {
            // The bar's page has to be opened first. A bar missing from pagineBarre stays on
            // whatever page is open and is then caught by the visibility check.
            for (const Pagina& p : pagineBarre) {
                if (qstrcmp(p.barra, v.nome) == 0) {
                    w->sdOptions()->BtnClick(static_cast<qint16>(p.pulsante), QString());
                }
            }
            auto* barra = w->findChild<PictureButtonBar*>(QLatin1String(v.nome));
            ASSERT_NE(barra, nullptr);
            // Relative to w, because the window itself is never shown: true if the bar would
            // appear together with it.
            ASSERT_TRUE(barra->isVisibleTo(w)) << "a button the user can reach";
            // Emits the signal of a pressed button, so the window's connection is tested too and
            // not only the command behind it.
            emit barra->BtnClick(static_cast<qint16>(v.pulsante), QString());
        }
        EXPECT_EQ(host.stato, TestiFissi::ComandoSolaLettura);
        // A refused command must leave nothing behind: neither armed in the editor nor waiting for
        // a point in the control.
        EXPECT_FALSE(w->editor().ComandoArmato());
        EXPECT_FALSE(w->DBC()->inModalInput());
    }
    EXPECT_TRUE(ui->boxes().empty());
    // host is local to this test, so the shared pointer must not keep its address after the end.
    ospite = nullptr;
}

TEST_F(PagineTest, ThePipePageShowsItsToolBarWhoseButtonsArmThePipeCommands) {
    mProgetto* w = apri(false);
    BarraTubi& barra = pagine(w).barraTubi();
    sdBarEX* tlb = barra.tlbFunzioniTubi();
    ASSERT_EQ(tlb->NumBottoni(), 3);
    // Four labels although NumBottoni gives 3: label 0 has text 586 and label 3 text 589.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tlb->label(static_cast<qint16>(i))->text(), modLingua::Testo(586 + i)) << i;
    }
    EXPECT_EQ(tlb->CaptionTitle(), modLingua::Testo(243));
    w->sdOptions()->BtnClick(5, QString());
    EXPECT_TRUE(barra.frmOpzioniTubi()->isVisibleTo(w));
    struct Caso {
        int pulsante;
        int stato;
    } casi[] = {{1, 22}, {2, 25}, {3, 28}, {7, 28}};
    // The commands are pressed one after another without ending the one before, so each must take
    // the place of the last. Button 7 has no label of its own, and the state is still 28 after it.
    for (const Caso& c : casi) {
        tlb->BtnClick(static_cast<qint16>(c.pulsante), QString());
        EXPECT_EQ(w->editor().StatoComando(), c.stato) << c.pulsante;
    }
    ASSERT_NE(w->editor().comando<ComandoTubo>(), nullptr);
    // Armed but without a node: pressing the button has not started a pipe yet.
    EXPECT_EQ(w->editor().comando<ComandoTubo>()->tubo().numeroNodi, 0);
    // The length of the pipe side being drawn shows in the frame.
    w->editor().host().MostraLunghezza(PlanHost::Lunghezza::Tubo, true, 12);
    EXPECT_EQ(barra.lblTubiLato()->text(), QStringLiteral("12"));
    // Page 2 has no pipe tools, so the frame must go when the page changes, even with a pipe
    // command armed.
    w->sdOptions()->BtnClick(1, QString());
    EXPECT_FALSE(barra.frmOpzioniTubi()->isVisibleTo(w));
}
