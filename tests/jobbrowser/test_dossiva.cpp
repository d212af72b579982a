// The control as its host sees it: properties, FilePath with its checks, the three events.
#include "BrowserDriver.h"
#include "BrowserFixture.h"
#include "jobbrowser/CBrowseDialog.h"
#include "jobbrowser/CColorStatic.h"
#include "jobbrowser/CDriveCombo.h"
#include "jobbrowser/CFileListCtrl.h"
#include "jobbrowser/CHoverButton.h"
#include "jobbrowser/Dossiva.h"
#include "jobbrowser/DossivaStrings.h"
#include "support/ScriptedUserInterface.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using driver::rowOf;

namespace {

// A control set up as the host does it and showing the tree's root. The setup comes before the
// first listing, so that listing is already made with the job file and the type filter known.
// Declare the TempTree before the Browser in a test: the tree is then destroyed last, and its
// folder exists for as long as the control does.
struct Browser {
    explicit Browser(const TempTree& tree, bool saveMode = false) {
        control.resize(400, 250);
        driver::setUpAsHost(control, saveMode);
        EXPECT_TRUE(control.SetStartDirectory(tree.root()));
    }
    CFileListCtrl& list() { return *control.browseDialog()->list(); }
    // The name must be in the current listing, since rowOf gives -1 for one that is not. A new
    // listing or another type filter can change the rows, so the row is looked up at every call.
    void select(const QString& name) { list().setCurrentRow(rowOf(list(), name)); }

    Dossiva control;
};

// The name and path carried by the k-th signal recorded. There is no range check, so k must be
// below spy.count(); the tests assert the count first where they can.
QStringList args(const QSignalSpy& spy, int k) {
    return {spy.at(k).at(0).toString(), spy.at(k).at(1).toString()};
}

} // namespace

TEST(Dossiva, StartsInTheHomeFolderWithTheListViewChecked) {
    Dossiva control;
    CBrowseDialog& dialog = *control.browseDialog();
    EXPECT_EQ(dialog.list()->GetFolder(), QDir::homePath() + QLatin1Char('/'));
    EXPECT_EQ(dialog.pathLabel()->text(), dialog.list()->GetFolder());
    EXPECT_EQ(dialog.list()->m_nView, CFileListCtrl::ListView);
    EXPECT_TRUE(dialog.listButton()->m_bChecked);
    EXPECT_FALSE(dialog.detailsButton()->m_bChecked);
    // A new control reads back 3, which is how the list view is reported; setting 0 gives the same
    // value.
    EXPECT_EQ(control.ShowType(), 3);
    EXPECT_TRUE(control.LockParentDir());
    EXPECT_FALSE(control.SaveMode());
    EXPECT_EQ(dialog.lookIn()->GetSelectedDrive(), QDir::homePath() + QLatin1Char('/'));
}

TEST(Dossiva, ShowTypeReadsBackAsTheViewInUse) {
    Dossiva control;
    CBrowseDialog& dialog = *control.browseDialog();
    struct Case {
        qint16 set;
        qint16 readBack;
        int view;
    };
    // The value read back is the view in use, not the number set: 0 gives the list view and reads
    // 3, while 1, 2 and -5 all give the details view and read 1. The zeros in between bring the
    // list view back, so that 2 has to switch the view again.
    for (const Case& c : {Case{1, 1, CFileListCtrl::DetailsView}, Case{0, 3, CFileListCtrl::ListView},
                          Case{2, 1, CFileListCtrl::DetailsView}, Case{-5, 1, CFileListCtrl::DetailsView},
                          Case{0, 3, CFileListCtrl::ListView}}) {
        control.setShowType(c.set);
        EXPECT_EQ(control.ShowType(), c.readBack) << c.set;
        EXPECT_EQ(dialog.list()->m_nView, c.view) << c.set;
        // exactly one view button is checked
        EXPECT_NE(dialog.listButton()->m_bChecked, dialog.detailsButton()->m_bChecked) << c.set;
        EXPECT_EQ(dialog.detailsButton()->m_bChecked, c.view == CFileListCtrl::DetailsView);
    }
}

TEST(Dossiva, StartDirectoryThatCannotBeShownKeepsThePreviousFolder) {
    TempTree tree;
    tree.folder("jobs");
    Browser browser(tree);
    ASSERT_TRUE(browser.control.SetStartDirectory(tree.path("jobs")));
    // A missing folder, an empty path and a relative path are all refused, and the list stays on
    // the folder shown before.
    for (const QString& bad : {tree.path("missing"), QString(), QStringLiteral("relative/jobs")}) {
        EXPECT_FALSE(browser.control.SetStartDirectory(bad)) << bad.toStdString();
        EXPECT_EQ(browser.list().GetFolder(), tree.path("jobs/"));
    }
    // The jobs folder is a place of its own and is selected while it is listed.
    EXPECT_EQ(browser.control.browseDialog()->lookIn()->GetSelectedDrive(), tree.path("jobs/"));
}

TEST(Dossiva, PlaceThatCannotBeListedSaysSoAndGoesBack) {
    TempTree tree;
    tree.folder("stick");
    tree.folder("work");
    Browser browser(tree);
    browser.control.SetStartDirectory(tree.path("stick")); // the stick becomes a place
    // Moves to another folder first, so that there is a previous one to go back to when the stick
    // fails.
    ASSERT_TRUE(browser.control.browseDialog()->BrowseTo(tree.path("work"), true));
    ASSERT_TRUE(QDir(tree.path("stick")).removeRecursively()); // the stick is pulled out
    CDriveCombo& places = *browser.control.browseDialog()->lookIn();
    // Choosing the place in the combo still succeeds although its folder is gone. The failure
    // comes out only when the browser tries to list it, in lookInChanged().
    ASSERT_TRUE(places.SelectDrive(tree.path("stick")));
    ScriptedUiScope ui;
    // The answer is queued before the call that opens the box, as the box is answered inside that
    // call.
    ui->answer(MsgBox::Ok);
    browser.control.browseDialog()->lookInChanged();
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, "L'unità selezionata non è pronta.");
    EXPECT_EQ(ui->boxes()[0].title, "Attenzione");
    EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);
    EXPECT_EQ(browser.list().GetFolder(), tree.path("work/"));
}

TEST(Dossiva, FilePathWithoutChecksIsFolderAndName) {
    TempTree tree;
    tree.job("Job");
    // Save mode with an existing job would normally ask to overwrite. setUpAsHost turned the check
    // on exit off, so here the path comes back with no question.
    Browser browser(tree, true);
    ScriptedUiScope ui;                                 // any box would fail the test
    EXPECT_EQ(browser.control.FilePath(), tree.root()); // empty name: the folder itself
    browser.control.setFileName(QStringLiteral("Job"));
    EXPECT_EQ(browser.control.FileName(), "Job");
    EXPECT_EQ(browser.control.FilePath(), tree.path("Job"));
}

TEST(Dossiva, FilePathInSaveModeAsksBeforeOverwriting) {
    TempTree tree;
    tree.job("Job");
    tree.folder("Plain");
    Browser browser(tree, true);
    // Turns back on the check that setUpAsHost turned off.
    browser.control.CheckFileOnExit(true);
    ScriptedUiScope ui;

    browser.control.setFileName(QStringLiteral("New"));
    EXPECT_EQ(browser.control.FilePath(), tree.path("New"));
    EXPECT_TRUE(ui->boxes().empty());

    // A plain folder counts as an existing entry just as a job does. Answering No gives an empty
    // path, which the host must take as no choice made; Yes gives the full path. Two names with
    // two answers each make the four boxes counted below.
    for (const QString& existing : {QStringLiteral("Job"), QStringLiteral("Plain")}) {
        browser.control.setFileName(existing);
        ui->answer(MsgBox::No);
        EXPECT_EQ(browser.control.FilePath(), "") << existing.toStdString();
        ui->answer(MsgBox::Yes);
        EXPECT_EQ(browser.control.FilePath(), tree.path(existing));
    }
    ASSERT_EQ(ui->boxes().size(), 4u);
    EXPECT_EQ(ui->boxes()[0].text,
              "Un file con lo stesso nome esiste già nella directory selezionata.\nSovrascriverlo ?");
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::YesNo);
    EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Question);

    browser.control.setFileName(QString());
    // With the checks on, an empty name gives an empty path. With them off it gives the folder
    // itself, as the test above shows.
    EXPECT_EQ(browser.control.FilePath(), "");
}

TEST(Dossiva, FilePathInOpenModeNeedsAnExistingEntry) {
    TempTree tree;
    tree.job("Job");
    Browser browser(tree, false);
    browser.control.CheckFileOnExit(true);
    ScriptedUiScope ui;
    browser.control.setFileName(QStringLiteral("Job"));
    EXPECT_EQ(browser.control.FilePath(), tree.path("Job"));
    browser.control.setFileName(QStringLiteral("Nothing"));
    ui->answer(MsgBox::Ok);
    EXPECT_EQ(browser.control.FilePath(), "");
    // Only the missing name opened a box; the existing job was accepted silently.
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, "Il file selezionato non esiste");
    EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);
}

TEST(Dossiva, FilePathInFileModeOffersTheDefaultExtension) {
    TempTree tree;
    tree.file("old.ppp");
    // Built without the host setup, which would switch the checks off and look for job folders.
    // Nothing here calls CheckFileOnExit, so the questions below are those a new control asks.
    Dossiva control;
    control.setLockParentDir(false);
    // Given in capitals, yet the names built below end in ".ppp".
    control.setFileToFindExtension(QStringLiteral(".PPP"));
    control.setWorkDescr(QStringLiteral("Plans"));
    control.SetFilesTypeToShow(0);
    control.setSaveMode(true);
    control.setLangOffset(1000);
    control.setWorkDescr(QStringLiteral("Plans")); // the language change emptied the type combo
    control.SetFilesTypeToShow(0);
    ASSERT_TRUE(control.SetStartDirectory(tree.root()));
    ScriptedUiScope ui;

    // A name without an extension gets the default one with no question: "plan" becomes
    // "plan.ppp".
    control.setFileName(QStringLiteral("plan"));
    EXPECT_EQ(control.FilePath(), tree.path("plan.ppp"));
    EXPECT_TRUE(ui->boxes().empty());

    // A different extension is the user's to decide: Yes turns "plan.txt" into "plan.ppp", No
    // leaves it as typed.
    control.setFileName(QStringLiteral("plan.txt"));
    ui->answer(MsgBox::Yes);
    EXPECT_EQ(control.FilePath(), tree.path("plan.ppp"));
    control.setFileName(QStringLiteral("plan.txt"));
    ui->answer(MsgBox::No);
    EXPECT_EQ(control.FilePath(), tree.path("plan.txt"));
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(ui->boxes()[0].text, "The extension assigned to the file is different from the default one\n"
                                   "Replace it with de default extension ?");
    EXPECT_EQ(ui->boxes()[0].title, "Warning");

    // A name that ends up on an existing file asks to overwrite it.
    control.setFileName(QStringLiteral("old"));
    ui->answer(MsgBox::Yes);
    EXPECT_EQ(control.FilePath(), tree.path("old.ppp"));

    // The "all files" entry has no default extension.
    control.SetFilesTypeToShow(1);
    control.setFileName(QStringLiteral("plan.txt"));
    EXPECT_EQ(control.FilePath(), tree.path("plan.txt"));
    // The boxes were last counted before "old", so this shows that its overwrite question did
    // appear: the Yes queued for it was used up.
    EXPECT_EQ(ui->pendingAnswers(), 0u);
}

TEST(Dossiva, FileClickTellsWhichEntryBecameCurrent) {
    TempTree tree;
    tree.job("Job");
    tree.folder("Plain");
    tree.file("loose.txt");
    Browser browser(tree, false);
    // With entry 0 the loose file would not be listed and could not be selected.
    browser.control.SetFilesTypeToShow(1); // all files
    QSignalSpy clicks(&browser.control, &Dossiva::FileClick);

    browser.select("Job");
    browser.select("Plain");
    browser.select("loose.txt");
    browser.control.SetStartDirectory(tree.root()); // a new listing
    // Three selections and one for the new listing, which leaves no entry current and says so with
    // empty texts.
    ASSERT_EQ(clicks.count(), 4);
    EXPECT_EQ(args(clicks, 0), QStringList({"Job", tree.path("Job")}));
    EXPECT_EQ(args(clicks, 1), QStringList({"", ""}));
    // In open mode a loose file is not something to open, so it is reported like a plain folder,
    // with empty texts. In save mode the same file gives its name and path, as the next test
    // shows.
    EXPECT_EQ(args(clicks, 2), QStringList({"", ""}));
    EXPECT_EQ(args(clicks, 3), QStringList({"", ""}));
    EXPECT_EQ(browser.control.FileName(), "");
}

TEST(Dossiva, SaveModeTakesTheNameOfAClickedFile) {
    TempTree tree;
    tree.job("Job");
    tree.folder("Plain");
    tree.file("loose.txt");
    Browser browser(tree, true);
    browser.control.SetFilesTypeToShow(1);
    QString nameSeenByHost;
    // The handler runs while the signal is being sent, so it reads the name box as the host would
    // find it at that moment. Setting the box after the signal would leave the host reading the
    // previous name.
    QObject::connect(&browser.control, &Dossiva::FileClick,
                     [&](const QString&, const QString&) { nameSeenByHost = browser.control.FileName(); });
    QSignalSpy clicks(&browser.control, &Dossiva::FileClick);

    browser.select("loose.txt");
    EXPECT_EQ(args(clicks, 0), QStringList({"loose.txt", tree.path("loose.txt")}));
    EXPECT_EQ(browser.control.FileName(), "loose.txt");
    EXPECT_EQ(nameSeenByHost, "loose.txt"); // the name box already shows it inside the event
    // Moving on to a plain folder must clear the name left by "loose.txt", or the host would save
    // under a name no longer selected.
    browser.select("Plain");
    EXPECT_EQ(args(clicks, 1), QStringList({"", ""}));
    EXPECT_EQ(browser.control.FileName(), "");
    browser.select("Job");
    EXPECT_EQ(args(clicks, 2), QStringList({"Job", tree.path("Job")}));
    EXPECT_EQ(browser.control.FileName(), "Job");
}

TEST(Dossiva, DoubleClickOpensJobsAndFolders) {
    TempTree tree;
    tree.job("Job");
    // "Plain" has no job file of its own, only a job inside it, so it is a folder to enter and not
    // one to open.
    tree.job("Plain/Inner");
    Browser browser(tree);
    browser.control.show();
    QSignalSpy opened(&browser.control, &Dossiva::FileDblClick);
    QSignalSpy clicks(&browser.control, &Dossiva::FileClick);

    driver::doubleClick(browser.list(), driver::rowCentre(browser.list(), rowOf(browser.list(), "Job")));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(args(opened, 0), QStringList({"Job", tree.path("Job")}));

    // A plain folder is listed, and no FileDblClick follows.
    clicks.clear();
    driver::doubleClick(browser.list(), driver::rowCentre(browser.list(), rowOf(browser.list(), "Plain")));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(browser.list().GetFolder(), tree.path("Plain/"));
    // The number of signals sent while the folder changes is left open. What matters is that the
    // last one reports no entry, so the host drops the job chosen before.
    ASSERT_GE(clicks.count(), 1);
    EXPECT_EQ(args(clicks, clicks.count() - 1), QStringList({"", ""}));

    // Enter on the current job opens it as well.
    browser.select("Inner");
    driver::key(browser.list(), Qt::Key_Return);
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(args(opened, 1), QStringList({"Inner", tree.path("Plain/Inner")}));
}

TEST(Dossiva, DoubleClickOnEmptySpaceOpensNothing) {
    TempTree tree;
    tree.job("Job");
    Browser browser(tree);
    browser.control.show();
    browser.select("Job"); // a current item exists, yet empty space is no item
    QSignalSpy opened(&browser.control, &Dossiva::FileDblClick);
    // Runs in the list view (0) and in the details view (1), as each has its own viewport and its
    // own empty space.
    for (int view : {0, 1}) {
        browser.control.setShowType(static_cast<qint16>(view));
        browser.select("Job");
        QWidget* viewport = browser.list().activeView()->viewport();
        // Three pixels in from the bottom right corner. The tree's root holds a single job, so its
        // row ends far above this point.
        driver::doubleClick(browser.list(), QPoint(viewport->width() - 3, viewport->height() - 3));
    }
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(browser.list().GetFolder(), tree.root());
}

// The control must not touch its own members after sending FileDblClick, because the handler may
// already have destroyed it. Both ways of opening a job are tried, by mouse and by key.
TEST(Dossiva, HostMayDestroyTheControlInsideFileDblClick) {
    TempTree tree;
    tree.job("Job");
    for (bool byKey : {false, true}) {
        // On the heap because the handler deletes it; a local object would be destroyed a second
        // time at the end of its scope.
        auto* control = new Dossiva;
        control->resize(400, 250);
        driver::setUpAsHost(*control, false);
        control->SetStartDirectory(tree.root());
        control->show();
        // QPointer turns null when its object is destroyed, so it can be asked about the control
        // after the delete.
        QPointer<Dossiva> guard(control);
        QStringList received;
        QObject::connect(control, &Dossiva::FileDblClick, [&](const QString& name, const QString& path) {
            // Copied before the delete, since the name and path are references and may not outlive
            // the control.
            received = {name, path};
            delete control; // as the host's dialog closes itself here
        });
        CFileListCtrl& list = *control->browseDialog()->list();
        if (byKey) {
            list.setCurrentRow(rowOf(list, "Job"));
            // Sends the press alone and not driver::key, which would then ask the list for its
            // active view to send the release; by that time the list is gone with the control.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(list.activeView(), &press);
        } else {
            driver::doubleClick(list, driver::rowCentre(list, rowOf(list, "Job")));
        }
        EXPECT_TRUE(guard.isNull());
        EXPECT_EQ(received, QStringList({"Job", tree.path("Job")}));
    }
}

TEST(Dossiva, FileMoveNamesTheJobUnderThePointer) {
    TempTree tree;
    tree.job("Job");
    tree.folder("Plain");
    Browser browser(tree);
    browser.control.show();
    QSignalSpy moves(&browser.control, &Dossiva::FileMove);
    CFileListCtrl& list = browser.list();
    // The same point is sent twice on purpose: the signal follows every move, not just a change of
    // row, so the count below is 4. Plain folders and empty space give empty texts.
    driver::moveTo(list, driver::rowCentre(list, rowOf(list, "Job")));
    driver::moveTo(list, driver::rowCentre(list, rowOf(list, "Job")));
    driver::moveTo(list, driver::rowCentre(list, rowOf(list, "Plain")));
    QWidget* viewport = list.activeView()->viewport();
    driver::moveTo(list, QPoint(viewport->width() - 3, viewport->height() - 3));
    ASSERT_EQ(moves.count(), 4);
    EXPECT_EQ(args(moves, 0), QStringList({"Job", tree.path("Job")}));
    EXPECT_EQ(args(moves, 1), QStringList({"Job", tree.path("Job")}));
    EXPECT_EQ(args(moves, 2), QStringList({"", ""}));
    EXPECT_EQ(args(moves, 3), QStringList({"", ""}));
}

TEST(Dossiva, TypeComboFiltersTheList) {
    TempTree tree;
    tree.job("Job");
    tree.file("loose.txt");
    Browser browser(tree);
    QComboBox& types = *browser.control.browseDialog()->typeCombo();
    ASSERT_EQ(types.count(), 2);
    EXPECT_EQ(types.itemText(0), "Progetti Ventilari");
    EXPECT_EQ(types.itemText(1), "Tutti i files (*.*)");
    EXPECT_EQ(rowOf(browser.list(), "loose.txt"), -1); // entry 0: job folders only
    browser.control.SetFilesTypeToShow(1);
    EXPECT_GE(rowOf(browser.list(), "loose.txt"), 0);
    // The filter falls back to the matching entries and not to all files: "Job" is still listed,
    // "loose.txt" is not.
    browser.control.SetFilesTypeToShow(7); // no such entry: nothing selected, matching files only
    EXPECT_EQ(types.currentIndex(), -1);
    EXPECT_EQ(rowOf(browser.list(), "loose.txt"), -1);
    EXPECT_GE(rowOf(browser.list(), "Job"), 0);

    // Every set adds an entry before "all files", even the same text again.
    browser.control.setWorkDescr(QStringLiteral("Progetti Ventilari"));
    EXPECT_EQ(types.count(), 3);
    EXPECT_EQ(types.itemText(2), "Tutti i files (*.*)");
}

TEST(Dossiva, LangOffsetRelabelsTheBrowser) {
    Dossiva control;
    CBrowseDialog& dialog = *control.browseDialog();
    // Puts a second entry in the type combo, so that the count of 1 in the first case shows that
    // the language change really emptied it.
    control.setWorkDescr(QStringLiteral("Progetti Ventilari"));
    control.setShowType(1);
    struct Case {
        qint32 offset;
        const char* lookIn;
        const char* type;
        const char* allFiles;
        const char* nameColumn;
    };
    // Offset 0 comes last, so the check after the loop starts from the Italian labels and can tell
    // that an unknown offset left them alone.
    for (const Case& c : {Case{1000, "Search in:", "File Type:", "All files (*.*)", "Name"},
                          Case{2000, "Recherche in:", "Type de fichier:", "Tous les fichiers (*.*)", "Nom"},
                          Case{3000, "Search in:(de)", "File type:", "All files (*.*)", "Name"},
                          Case{4000, "Search in:(sp)", "File type:", "All files (*.*)", "Name"},
                          Case{0, "Cerca in:", "Tipo file:", "Tutti i files (*.*)", "Nome"}}) {
        control.setLangOffset(c.offset);
        EXPECT_EQ(dialog.labelText(DossivaStrings::LookIn), QString::fromUtf8(c.lookIn)) << c.offset;
        EXPECT_EQ(dialog.labelText(DossivaStrings::FileTypeLabel), QString::fromUtf8(c.type)) << c.offset;
        // the type combo keeps only "all files": descriptions set before are gone
        ASSERT_EQ(dialog.typeCombo()->count(), 1) << c.offset;
        EXPECT_EQ(dialog.typeCombo()->itemText(0), QString::fromUtf8(c.allFiles)) << c.offset;
        EXPECT_EQ(dialog.typeCombo()->currentIndex(), -1);
        EXPECT_EQ(dialog.list()->columnHeader(0), QString::fromUtf8(c.nameColumn)) << c.offset;
    }
    // An offset without texts leaves the labels as they were and the last entry empty.
    control.setLangOffset(9000);
    EXPECT_EQ(dialog.labelText(DossivaStrings::LookIn), "Cerca in:");
    EXPECT_EQ(dialog.typeCombo()->itemText(0), "");
}

TEST(Dossiva, JobIconAddedBeforeTheJobFileStillMarksJobs) {
    TempTree tree;
    tree.job("Job");
    Dossiva control;
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    // The icon comes before the control knows which file marks a job, so it has to be kept and
    // used once the extension is set.
    control.AddIcon(QIcon(blue)); // before any FileToFindExtension
    control.setFileToFindExtension(QString::fromLatin1(JobFiles::JobDatabaseName));
    control.setFileToFindDescription(QStringLiteral("Progetto Ventilari"));
    ASSERT_TRUE(control.SetStartDirectory(tree.root()));
    CFileListCtrl& list = *control.browseDialog()->list();
    const int row = rowOf(list, "Job");
    EXPECT_EQ(list.rowImage(row), 2);
    const QModelIndex index = list.activeView()->model()->index(row, 0);
    // Reads the icon back from the view's model, as the view itself gets it. The pixmap was filled
    // with one colour, so a single pixel at the middle is enough to recognise it.
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
}

TEST(Dossiva, PlacesHoldRootHomeAndTheJobsFolder) {
    TempTree tree;
    tree.folder("jobs/a/b");
    const QList<CDriveCombo::Place> places = CDriveCombo::machinePlaces(tree.path("jobs"));
    // At least three, because a machine may have further places; only the order of the first three
    // is fixed.
    ASSERT_GE(places.size(), 3);
    EXPECT_EQ(places[0].root, "/");
    EXPECT_EQ(places[1].root, QDir::homePath() + QLatin1Char('/'));
    EXPECT_EQ(places[2].root, tree.path("jobs/"));
    for (const CDriveCombo::Place& place : places) {
        EXPECT_TRUE(place.root.startsWith(QLatin1Char('/')) && place.root.endsWith(QLatin1Char('/')));
    }

    CDriveCombo combo;
    combo.setJobsFolder(tree.path("jobs"));
    // "jobs/a/b" lies under both "/" and "jobs/", and the longer root wins. The folder itself need
    // not be a place, only lie below one.
    EXPECT_TRUE(combo.SelectDrive(tree.path("jobs/a/b"))); // the deepest place that holds the folder
    EXPECT_EQ(combo.GetSelectedDrive(), tree.path("jobs/"));
    EXPECT_TRUE(combo.SelectDrive(QStringLiteral("/")));
    EXPECT_EQ(combo.GetSelectedDrive(), "/");
    // A refused path leaves the selection as it was, so "/" is still selected.
    EXPECT_FALSE(combo.SelectDrive(QStringLiteral("jobs/a"))); // a relative path is no place's
    EXPECT_EQ(combo.GetSelectedDrive(), "/");
}
