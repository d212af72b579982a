/*
 * Drives the options dialog mOpzioni through its widgets and then reads back what it changed: the
 * shared settings in modGenerale, the DatiGenerali row of a job database, and the message boxes
 * that ScriptedUiScope recorded. A usual case writes the settings, gives the dialog a job with
 * setPathProgetto, loads it, edits some boxes and ends with OK. The settings must be written
 * before loading, because loading fills the widgets from them. The answer to a message box must be
 * queued before the click that raises it.
 */
#include "ShellFixture.h"
#include "core/Impostazioni.h"
#include "core/modLingua.h"
#include "shell/TabellaProgetti.h"
#include "shell/mGestioneProgetti.h"
#include "shell/mMain.h"
#include "shell/mOpzioni.h"
#include "support/JobFixture.h"
#include "support/ScriptedUserInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Compared with the box text as a whole, so a change of wording in the dialog has to be made here
// too.
const QString kPathQuestion = QStringLiteral("Sono state apportate delle modifiche ai percorsi del "
                                             "programma. Si vuole salvare le modifiche apportate?");

// A job whose DatiGenerali row holds the given linear pressure drop.
struct JobWithPressureDrop : JobFixture {
    // The UPDATE has no WHERE clause, so it writes whatever rows the table has; it does not insert
    // one. The value is bound as a parameter, which keeps decimal separators out of the SQL text.
    explicit JobWithPressureDrop(double dp) {
        open()->exec(QStringLiteral("UPDATE DatiGenerali SET DpLineareTubi = ?"), {dp});
    }
    // Asks the database instead of the dialog, so a test sees what was really saved. A NULL would
    // come out as 0 here, so the test of a missing drop asks isNull instead.
    double stored() {
        return open()->scalar(QStringLiteral("SELECT DpLineareTubi FROM DatiGenerali")).toDouble();
    }
};

// The array follows the order of the dialog's txtPerc boxes: index 2 is the user archive, index 4
// the jobs folder. paths() must list the fields in this same order, or the comparisons would mix
// up settings.
void setPaths(const std::array<QString, 6>& paths) {
    Impostazioni& s = modGenerale::impostazioniModificabili();
    s.PercorsoInstallazione = paths[0];
    s.PercorsoArchivioComponenti = paths[1];
    s.PercorsoArchivioUtente = paths[2];
    s.PercorsoGuida = paths[3];
    s.PercorsoLavori = paths[4];
    s.PercorsoMaster = paths[5];
}

// Returns copies, so that one comparison covers all six settings and also catches a change to a
// path the test did not touch.
std::array<QString, 6> paths() {
    const Impostazioni& s = modGenerale::impostazioni();
    return {s.PercorsoInstallazione,  s.PercorsoArchivioComponenti,
            s.PercorsoArchivioUtente, s.PercorsoGuida,
            s.PercorsoLavori,         s.PercorsoMaster};
}

// The folders already end in a separator and entries 1 and 2 are files, so the final-separator
// rule has nothing to add here. A difference from this array therefore means that an edit was
// stored.
const std::array<QString, 6> kStartPaths{"/opt/ventilari/",
                                         "/opt/ventilari/archivi/ArchVentilari.dat",
                                         "/opt/ventilari/archivi/ArchVentilari.dat",
                                         "/opt/ventilari/help/",
                                         "/home/u/lavori/",
                                         "/opt/ventilari/Master/"};

} // namespace

TEST(mOpzioni, TheLanguageListIsFixedAndTheCalculationTabNeedsAJob) {
    ShellScope scope;
    // The names and titles below are compared in the current language, so the test must not
    // inherit an offset from elsewhere.
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 0;
    mOpzioni fromMain;
    // With an empty job path only two pages are built; the job path given to the second dialog
    // further down brings the third.
    fromMain.setPathProgetto(QString());
    fromMain.setProgettoAperto(false);
    fromMain.Form_Load();
    // Names and offsets pair up by position and are compared letter for letter. Items 0 and 3 both
    // carry offset 0, so "Deustch" uses the Italian texts, and a search by offset cannot tell the
    // two apart.
    const QStringList names{"Italiano", "English", "Français", "Deustch", "Español", "Czeck"};
    const QList<int> offsets{0, 1000, 2000, 0, 4000, 9000};
    ASSERT_EQ(fromMain.cmbLingua->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(fromMain.cmbLingua->itemText(i), names[i]);
        EXPECT_EQ(fromMain.cmbLingua->itemData(i).toInt(), offsets[i]);
    }
    EXPECT_EQ(fromMain.cmbLingua->currentText(), "Italiano");
    ASSERT_EQ(fromMain.tabOpzioni->count(), 2);
    EXPECT_EQ(fromMain.tabOpzioni->tabText(0), modLingua::Testo(695));
    EXPECT_EQ(fromMain.tabOpzioni->tabText(1), modLingua::Testo(696));
    EXPECT_EQ(fromMain.windowTitle(), modLingua::Testo(1));
    // The dialog has not been shown, so isVisible would be false for every box; isHidden is true
    // just for a box that was hidden explicitly.
    EXPECT_TRUE(fromMain.txtPerc[2]->isHidden()) << "the user archive box is kept but not shown";

    JobWithPressureDrop job(10);
    FakeProject project(job.path);
    mOpzioni fromProject;
    fromProject.setPathProgetto(job.path);
    fromProject.SetProgetto(&project);
    fromProject.Form_Load();
    ASSERT_EQ(fromProject.tabOpzioni->count(), 3);
    EXPECT_EQ(fromProject.tabOpzioni->tabText(2), modLingua::Testo(697));
    EXPECT_TRUE(project.calls.isEmpty()) << "loading relabels only the dialog";
}

TEST(mOpzioni, LoadingSelectsTheFirstItemWithTheCurrentOffset) {
    ShellScope scope;
    // Offset 0 belongs to items 0 and 3, and the first one wins. Offset 3000 belongs to no item:
    // the list then has no selection, its text is empty, and the setting still keeps 3000.
    const std::pair<int, QString> cases[] = {{0, "Italiano"}, {9000, "Czeck"}, {4000, "Español"}, {3000, ""}};
    for (const auto& [offset, item] : cases) {
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = static_cast<std::int16_t>(offset);
        mOpzioni dialog;
        dialog.Form_Load();
        EXPECT_EQ(dialog.cmbLingua->currentText(), item) << offset;
        EXPECT_EQ(modGenerale::impostazioni().OffsetLinguaCorrente, offset) << "loading changes no language";
    }
}

TEST(mOpzioni, ALanguageChangeRelabelsTheMainWindowAtOnceAndCancelKeepsIt) {
    ShellScope scope;
    ScriptedUiScope ui;
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 0;
    // The window must be built while the offset is still 0, so that its menus start in Italian and
    // the later English texts prove a relabelling.
    mMain window;
    ASSERT_EQ(window.voceMenu("mnFile")->menu()->title(), modLingua::TestoInLingua(183, 0));
    // A text's key is the language offset plus its number, so the English text 184 has key 1184.
    // Without it there is nothing to compare, and the test is skipped instead of failing.
    if (!modLingua::EsisteVoce(1000 + 184)) {
        GTEST_SKIP() << "the string table has no English texts";
    }
    mOpzioni dialog(&window, &window);
    dialog.setPathProgetto(QString());
    dialog.setProgettoAperto(false);
    dialog.Form_Load();
    // Changing the index is enough: the setting, the dialog and the window's menus and buttons all
    // change here, before any OK.
    dialog.cmbLingua->setCurrentIndex(1); // English
    EXPECT_EQ(modGenerale::impostazioni().OffsetLinguaCorrente, 1000);
    EXPECT_EQ(dialog.windowTitle(), modLingua::TestoInLingua(1, 1000));
    EXPECT_EQ(dialog.btnAnnulla->text(), modLingua::TestoInLingua(532, 1000));
    EXPECT_EQ(window.voceMenu("mnNuovo")->text(), modLingua::TestoInLingua(184, 1000));
    EXPECT_EQ(window.pulsante("esci")->toolTip(), modLingua::TestoInLingua(684, 1000));
    dialog.btnAnnulla_Click();
    EXPECT_EQ(modGenerale::impostazioni().OffsetLinguaCorrente, 1000) << "Cancel does not undo the language";
    // Activating the window again must not bring the old language back after Cancel.
    window.Form_Activate();
    EXPECT_EQ(window.voceMenu("mnFile")->menu()->title(), modLingua::TestoInLingua(183, 1000));
    EXPECT_TRUE(ui->boxes().empty());
}

TEST(mOpzioni, ALanguageChangeRelabelsEveryOpenJobAndConvertsOnlyTheCallersJob) {
    ShellScope scope;
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 0;
    JobWithPressureDrop job(10);
    FakeProject project(job.path);
    FakeProject other(job.path);
    TabellaProgetti& tabella = TabellaProgetti::instance();
    // The table is shared by the whole process, so windows left by another test would get in the
    // way of the calls counted here.
    tabella.Azzera();
    for (FakeProject* finestra : {&project, &other}) {
        // The free slot is asked for anew in each round, after the previous window has taken its
        // own, so the two windows do not land in the same slot.
        tabella.Assegna(tabella.SlotProgettoLibero(), finestra, job.path);
    }
    mOpzioni dialog(&project);
    dialog.setPathProgetto(job.path);
    dialog.SetProgetto(&project);
    // Showing the dialog also loads it, so there is no separate Form_Load call.
    dialog.show();
    // The user picks from the list with the keyboard: End gives the last item, Czeck.
    QTest::keyClick(dialog.cmbLingua, Qt::Key_End);
    ASSERT_EQ(dialog.cmbLingua->currentText(), QStringLiteral("Czeck"));
    dialog.cmbLingua->setCurrentIndex(3); // Deustch: the Italian texts
    // Each change first relabels the window and then converts its job from the old offset to the
    // new one. Picking Czeck goes from 0 to 9000, and picking item 3 goes from 9000 back to 0.
    const QStringList expected{"CambiaLingua", "ConvertiLavoroPerLingua 0 9000", "CambiaLingua",
                               "ConvertiLavoroPerLingua 9000 0"};
    EXPECT_EQ(project.calls, expected);
    // The other window speaks the new language too; its job is converted when it is next opened.
    EXPECT_EQ(other.calls, QStringList({"CambiaLingua", "CambiaLingua"}));
    EXPECT_EQ(modGenerale::impostazioni().OffsetLinguaCorrente, 0);
    // The table holds pointers to the two local windows, so it is emptied before they go out of
    // scope.
    tabella.Azzera();
}

TEST(mOpzioni, ChangedPathsAreStoredOnlyAfterYesToTheQuestion) {
    ShellScope scope;
    setPaths(kStartPaths);
    modGenerale::impostazioniModificabili().AperturaAutomaticaDocumenti = true;
    JobWithPressureDrop job(10);
    {
        ScriptedUiScope ui;
        ui->answer(MsgBox::No);
        mOpzioni dialog;
        dialog.setPathProgetto(job.path);
        dialog.Form_Load();
        EXPECT_FALSE(dialog.percorsiModificati()) << "filling the boxes is no edit";
        // Typed without a final separator; after Yes it is stored as "/srv/lavori/".
        dialog.txtPerc[4]->setText("/srv/lavori");
        dialog.chkAutoOpen->setChecked(false);
        dialog.txtDpLin->setText("25");
        dialog.btnOK_Click();
        ASSERT_EQ(ui->boxes().size(), 1u);
        EXPECT_EQ(ui->boxes()[0].text, kPathQuestion);
        EXPECT_EQ(ui->boxes()[0].title, "Ventilari");
        EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::YesNo);
        EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << "No closes the dialog";
        // The question speaks only of the paths, yet No drops the whole set of edits: path, flag
        // and pressure drop. The question therefore has to come before anything is written.
        EXPECT_EQ(paths(), kStartPaths);
        EXPECT_TRUE(modGenerale::impostazioni().AperturaAutomaticaDocumenti);
        EXPECT_EQ(job.stored(), 10.0) << "No also drops the pressure drop";
    }
    {
        // The same three edits again on a fresh dialog. No left the settings and the job as they
        // were, so the answer is the only difference between the two blocks.
        ScriptedUiScope ui;
        ui->answer(MsgBox::Yes);
        mOpzioni dialog;
        dialog.setPathProgetto(job.path);
        dialog.Form_Load();
        dialog.txtPerc[4]->setText("/srv/lavori");
        dialog.chkAutoOpen->setChecked(false);
        dialog.txtDpLin->setText("25");
        dialog.btnOK_Click();
        EXPECT_EQ(ui->boxes().size(), 1u);
        EXPECT_EQ(modGenerale::impostazioni().PercorsoLavori, "/srv/lavori/");
        EXPECT_FALSE(modGenerale::impostazioni().AperturaAutomaticaDocumenti);
        EXPECT_EQ(job.stored(), 25.0);
    }
}

TEST(mOpzioni, TheFlagOrThePressureDropAloneAreStoredWithoutAQuestion) {
    ShellScope scope;
    setPaths(kStartPaths);
    modGenerale::impostazioniModificabili().AperturaAutomaticaDocumenti = false;
    JobWithPressureDrop job(10);
    ScriptedUiScope ui;
    mOpzioni dialog;
    dialog.setPathProgetto(job.path);
    dialog.Form_Load();
    // The flag starts as false, so a stored true can only come from the partly ticked state.
    dialog.chkAutoOpen->setCheckState(Qt::PartiallyChecked);
    dialog.txtDpLin->setText("15");
    dialog.btnOK_Click();
    // No answer was queued, because without a changed path OK must not ask anything.
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_TRUE(modGenerale::impostazioni().AperturaAutomaticaDocumenti) << "a greyed box counts as ticked";
    EXPECT_EQ(job.stored(), 15.0);
    EXPECT_EQ(paths(), kStartPaths);
}

TEST(mOpzioni, ThePressureDropKeepsItsPrecision) {
    ShellScope scope;
    struct Case {
        double stored;
        QString shown;
        QString typed; // empty: left as shown
        double saved;
    };
    // An untouched 12.5 must not be rounded on its way through the box, and a whole 10 shows
    // without decimals. "12,5" is read as 12.5, so a comma works as the decimal separator, and the
    // spaces around 12 are ignored.
    const Case cases[] = {
        {12.5, "12.5", "", 12.5}, {12.5, "12.5", "12,5", 12.5}, {10, "10", " 12 ", 12},
        {7.25, "7.25", "", 7.25}, {10, "10", "", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        JobWithPressureDrop job(c.stored);
        ScriptedUiScope ui;
        mOpzioni dialog;
        dialog.setPathProgetto(job.path);
        dialog.Form_Load();
        EXPECT_EQ(dialog.txtDpLin->text(), c.shown);
        // An empty entry means no typing at all, so this table cannot test a box that the user
        // cleared; the refusal test does that.
        if (!c.typed.isEmpty()) {
            dialog.txtDpLin->setText(c.typed);
        }
        dialog.btnOK_Click();
        EXPECT_DOUBLE_EQ(job.stored(), c.saved);
    }
}

// The user types the drop into the visible box and clicks OK: a text that is not a number above 0 is
// named, the box shows the stored drop again, nothing is stored (paths and flag included) and the
// dialog stays open for a good value.
TEST(mOpzioni, APressureDropThatIsNotANumberAboveZeroIsRefusedAtOk) {
    ShellScope scope;
    setPaths(kStartPaths);
    modGenerale::impostazioniModificabili().AperturaAutomaticaDocumenti = true;
    JobWithPressureDrop job(10);
    ScriptedUiScope ui;
    mOpzioni dialog;
    dialog.setPathProgetto(job.path);
    dialog.show();
    // The drop is on the third page, which must be the current one for its box to be visible and
    // take the focus and keys as a user's would.
    dialog.tabOpzioni->setCurrentIndex(2);
    const struct {
        const char* typed;
        // Reason 857 goes with texts that read as a number but are not above 0, reason 855 with
        // texts that do not read as one, including a number followed by a unit and an emptied box.
        int reason;
    } refused[] = {{"-5", 857}, {"0", 857}, {"abc", 855}, {"12 daPa/m", 855}, {"", 855}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        dialog.txtDpLin->setFocus();
        // Select all and Delete really empty the box, so the last case, which types nothing,
        // leaves it empty.
        QTest::keyClick(dialog.txtDpLin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(dialog.txtDpLin, Qt::Key_Delete);
        QTest::keyClicks(dialog.txtDpLin, QString::fromUtf8(r.typed));
        // Unticked in each round so that the check at the end of the loop can tell whether a
        // refused OK still stored the flag.
        dialog.chkAutoOpen->setChecked(false);
        ui->answer(MsgBox::Ok);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        ASSERT_FALSE(ui->boxes().empty());
        // The message is text 540 and the reason on a second line.
        EXPECT_EQ(ui->boxes().back().text, modLingua::Testo(540) + "\n" + modLingua::Testo(r.reason));
        EXPECT_EQ(ui->boxes().back().icon, MsgBox::Exclamation);
        EXPECT_TRUE(dialog.isVisible());
        // The box goes back to the stored 10, not to the text that was refused.
        EXPECT_EQ(dialog.txtDpLin->text(), "10");
        EXPECT_EQ(dialog.tabOpzioni->currentIndex(), 2);
        EXPECT_EQ(job.stored(), 10.0);
        EXPECT_TRUE(modGenerale::impostazioni().AperturaAutomaticaDocumenti);
    }
    // Typing over the selection replaces the 10, so no Delete is needed here.
    QTest::keyClick(dialog.txtDpLin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.txtDpLin, "15,5");
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(job.stored(), 15.5);
    // One box for each of the five refusals and none for the good value.
    EXPECT_EQ(ui->boxes().size(), std::size(refused));
}

// A job that has no pressure drop yet shows an empty box; OK leaves it so without a message.
TEST(mOpzioni, AnEmptyPressureDropLeftAsLoadedIsNoFault) {
    ShellScope scope;
    JobFixture job;
    // NULL, not 0: the dialog must show an empty box, and OK must not turn the missing value into
    // a number.
    job.open()->exec(QStringLiteral("UPDATE DatiGenerali SET DpLineareTubi = NULL"));
    ScriptedUiScope ui;
    mOpzioni dialog;
    dialog.setPathProgetto(job.path);
    dialog.Form_Load();
    EXPECT_EQ(dialog.txtDpLin->text(), QString());
    dialog.btnOK_Click();
    // The same empty text is refused with reason 855 when the job holds a drop. It passes here
    // because the box still shows what was loaded.
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_TRUE(job.open()->scalar(QStringLiteral("SELECT DpLineareTubi FROM DatiGenerali")).isNull());
}

TEST(mOpzioni, OnlyFolderSettingsGetAFinalSeparator) {
    ShellScope scope;
    setPaths(kStartPaths);
    ScriptedUiScope ui;
    // The paths below differ from the loaded ones, so OK asks its question once and needs this
    // answer.
    ui->answer(MsgBox::Yes);
    mOpzioni dialog;
    dialog.Form_Load();
    // Entries 0 and 5 are folders without a separator and gain one; entry 4 already has it and
    // must not get a second. Entries 1 and 2 are files and stay as typed. The empty entry 3 stays
    // empty, since a separator alone would make it the root folder.
    const std::array<QString, 6> typed{"/usr/share/ventilari", "/data/cat.dat", "/data/utente.dat", "",
                                       "/srv/lavori/",         "/srv/master"};
    for (int i = 0; i < 6; ++i) {
        // Box 2 is hidden from the user, but its text is stored like the others.
        dialog.txtPerc[i]->setText(typed[i]);
    }
    dialog.btnOK_Click();
    const std::array<QString, 6> expected{"/usr/share/ventilari/", "/data/cat.dat", "/data/utente.dat", "",
                                          "/srv/lavori/",          "/srv/master/"};
    EXPECT_EQ(paths(), expected);
}

TEST(mOpzioni, AJobWithoutGeneralDataFailsTheLoadingWithItsPath) {
    ShellScope scope;
    JobFixture job;
    job.open()->exec(QStringLiteral("DELETE FROM DatiGenerali"));
    mOpzioni dialog;
    dialog.setPathProgetto(job.path);
    QString message;
    // The load must raise an error, not show empty or zero values for a row that is not there, and
    // the message has to name the job concerned.
    EXPECT_NE(errorNumber([&] { dialog.Form_Load(); }, &message), 0);
    EXPECT_TRUE(message.contains(job.path));
}

TEST(mOpzioni, TheDefaultJobsFolderIsMadeAtFirstUseOrTheDialogSaysWhyNot) {
    ShellScope scope;
    ScriptedUiScope ui;
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString lavori = documenti + "/Ventilari/";
    modGenerale::impostazioniModificabili().PercorsoLavori = lavori;
    // A folder left from before would make the checks pass for nothing, so it is removed here and
    // again between the blocks.
    QDir(lavori).removeRecursively();
    {
        // The new/open dialog is the first use.
        mGestioneProgetti apertura;
        apertura.ImpostaBrowser(false);
        EXPECT_TRUE(QFileInfo(lavori).isDir());
    }
    QDir(lavori).removeRecursively();
    {
        mOpzioni dialog;
        dialog.show();
        EXPECT_TRUE(QFileInfo(lavori).isDir()) << "or the options dialog";
        EXPECT_TRUE(dialog.lblCartellaLavori->isHidden());
    }
    QDir(lavori).removeRecursively();

    // A file stands where the folder should be: the paths page says so, and OK says it again.
    {
        // The name is the folder's own without the final slash. The QFile closes at the end of
        // this block, but the file stays on disk and keeps the folder from being made.
        QFile inMezzo(documenti + "/Ventilari");
        ASSERT_TRUE(inMezzo.open(QIODevice::WriteOnly));
    }
    {
        mOpzioni dialog;
        dialog.show();
        // The label sits on the paths page; isVisible is true only while that page is the current
        // one.
        dialog.tabOpzioni->setCurrentIndex(1);
        EXPECT_TRUE(dialog.lblCartellaLavori->isVisible());
        EXPECT_TRUE(dialog.lblCartellaLavori->text().startsWith(modLingua::Testo(880)));
        EXPECT_TRUE(dialog.lblCartellaLavori->text().contains(lavori));
        ui->answer(MsgBox::Ok);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        ASSERT_EQ(ui->boxes().size(), 1u);
        EXPECT_EQ(ui->boxes()[0].text, dialog.lblCartellaLavori->text());
        // A folder that cannot be made is reported, but OK must not clear or replace the setting.
        EXPECT_EQ(modGenerale::impostazioni().PercorsoLavori, lavori) << "the path is kept as it is";
    }
    QFile::remove(documenti + "/Ventilari");

    // A folder the user named is never made behind their back.
    modGenerale::impostazioniModificabili().PercorsoLavori = documenti + "/Altrove/";
    // This folder is missing too, but it is not the default one, so the dialog neither makes it
    // nor shows the warning label.
    mOpzioni dialog;
    dialog.show();
    EXPECT_FALSE(QFileInfo::exists(documenti + "/Altrove"));
    EXPECT_TRUE(dialog.lblCartellaLavori->isHidden());
}
