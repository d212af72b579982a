// Delete, copy and paste of job folders from the file list: popup, keys, names of the copies.
#include "BrowserDriver.h"
#include "BrowserFixture.h"
#include "core/JobFiles.h"
#include "jobbrowser/CFileListCtrl.h"
#include "jobbrowser/Dossiva.h"
#include "platform/ui/QtUserInterface.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using driver::rowOf;

namespace {

// Holds a list already showing the root of the tree. The find name goes in before ListFolder, so
// the first listing already marks the jobs. The fixed size leaves blank space below the few rows,
// which popup needs for a click on no row.
struct JobList {
    explicit JobList(const TempTree& tree) {
        list.AddFindName(QString::fromLatin1(JobFiles::JobDatabaseName));
        list.resize(400, 200);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(list.ListFolder(tree.root()));
    }
    void select(const QString& name) { list.setCurrentRow(rowOf(list, name)); }
    QStringList names() const { return driver::rowNames(list); }

    // Right click at a row (-1: on empty space) and choose the command with that text ("" closes the
    // menu); gives the menu's entries as "text" or "text (off)" for a disabled one.
    QStringList popup(int row, const QString& choose) {
        // Stays empty when no menu opens, as the runner is then not called. That is how the tests
        // recognise a click without a popup.
        QStringList shown;
        // The runner takes the place of the menu's own modal loop. It refers to locals of this
        // call, so it has to run before driver::mouse returns, and each call installs a new one.
        list.setPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions()) {
                shown << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
                // A disabled entry cannot be chosen, just as for a user. The null result then
                // stands for a menu closed without a choice.
                if (action->text() == choose && action->isEnabled()) {
                    chosen = action;
                }
            }
            return chosen;
        });
        list.show();
        QWidget* viewport = list.activeView()->viewport();
        const QPoint at =
            row >= 0 ? driver::rowCentre(list, row) : QPoint(viewport->width() - 3, viewport->height() - 3);
        // The press alone must open the menu and carry out the chosen command, since no release is
        // sent.
        driver::mouse(viewport, QEvent::MouseButtonPress, at, Qt::RightButton);
        return shown;
    }

    CFileListCtrl list;
};

} // namespace

TEST(JobCommands, DeleteAsksAndRemovesTheWholeJob) {
    TempTree tree;
    tree.job("Job");
    tree.file("Job/sub/data.txt");
    tree.folder("Plain");
    JobList jobs(tree);
    ScriptedUiScope ui;

    EXPECT_FALSE(jobs.list.DeleteCurrent()); // no current item right after a listing
    jobs.select("Plain");
    EXPECT_FALSE(jobs.list.DeleteCurrent()); // an ordinary folder is no job
    jobs.select("Job");
    // Answering No still gives true: the result says that there was a job to ask about, not that
    // it was deleted.
    ui->answer(MsgBox::No);
    EXPECT_TRUE(jobs.list.DeleteCurrent());
    EXPECT_TRUE(tree.exists("Job/sub/data.txt"));

    ui->answer(MsgBox::Yes);
    EXPECT_TRUE(jobs.list.DeleteCurrent());
    EXPECT_FALSE(tree.exists("Job"));
    EXPECT_EQ(jobs.names(), QStringList({"Plain"}));
    // Two boxes for four calls: the two refused calls above asked nothing. The assertion also
    // protects the indexing below.
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(ui->boxes()[0].text, "Cancellare il progetto selezionato ?");
    EXPECT_EQ(ui->boxes()[0].title, "Attenzione");
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::YesNo);
    EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Question);
}

TEST(JobCommands, DeleteNeverFollowsALinkOutOfTheJob) {
    TempTree tree;
    tree.job("Job");
    tree.file("elsewhere/keep.txt");
    // The link lies inside the job and points at a folder outside it. The delete has to remove the
    // link itself, for walking through it would take keep.txt along.
    ASSERT_TRUE(QFile::link(tree.path("elsewhere"), tree.path("Job/linked")));
    JobList jobs(tree);
    jobs.select("Job");
    ScriptedUiScope ui;
    ui->answer(MsgBox::Yes);
    jobs.list.DeleteCurrent();
    EXPECT_FALSE(tree.exists("Job"));
    EXPECT_TRUE(tree.exists("elsewhere/keep.txt"));
}

TEST(JobCommands, HostCanRefuseTheDeleteOfAnOpenJob) {
    TempTree tree;
    tree.job("Open");
    Dossiva control;
    driver::setUpAsHost(control, false);
    control.SetStartDirectory(tree.root());
    QStringList asked;
    // The answer comes back through the pointer, so the slot must run within the signal. A
    // connection to a lambda without a context object is direct and does that.
    QObject::connect(&control, &Dossiva::deleteRequested, [&](const QString& path, bool* allowed) {
        asked << path;
        *allowed = false;
    });
    CFileListCtrl& list = *control.browseDialog()->list();
    list.setCurrentRow(rowOf(list, "Open"));
    ScriptedUiScope ui; // no question may be shown
    list.DeleteCurrent();
    // The host is given the full path of the job, without a closing '/'.
    EXPECT_EQ(asked, QStringList({tree.path("Open")}));
    EXPECT_TRUE(tree.exists("Open/PrjVentilari.dat"));
    // The host is asked before the user, so a refusal leaves nothing to confirm.
    EXPECT_TRUE(ui->boxes().empty());
}

TEST(JobCommands, PasteIntoTheSameFolderFindsAFreeName) {
    struct Case {
        int langOffset;
        QStringList expected;
    };
    // The rows are in sorted order, not in the order of pasting. The first paste gives "Copia di
    // Job" and the next ones count from 2, but '(' sorts before 'd', so the numbered copies come
    // first.
    const Case cases[] = {
        {0, {"Copia (2) di Job", "Copia (3) di Job", "Copia di Job", "Job", "Plain"}},
        {1000, {"Copy (2) of Job", "Copy (3) of Job", "Copy of Job", "Job", "Plain"}},
    };
    for (const Case& c : cases) {
        TempTree tree;
        tree.job("Job");
        tree.file("Job/data.txt", 12);
        tree.folder("Plain");
        JobList jobs(tree);
        jobs.list.m_nLangOffset = c.langOffset;
        jobs.select("Job");
        ASSERT_TRUE(jobs.list.CopyCurrent());
        EXPECT_EQ(jobs.list.m_strCopied, tree.path("Job"));
        // One copy serves three pastes: pasting does not use up m_strCopied.
        for (int k = 0; k < 3; ++k) {
            jobs.list.PasteCopied();
        }
        EXPECT_EQ(jobs.names(), c.expected) << c.langOffset;
        EXPECT_EQ(QFileInfo(tree.path(c.expected[0] + "/data.txt")).size(), 12);
        // Rows 0 to 3 are the original and its three copies; row 4 is "Plain", which is no job.
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(jobs.list.rowItemData(row), -1) << row; // every copy is a job again
        }
    }
}

TEST(JobCommands, PasteElsewhereKeepsTheNameAndLaterFoldersCanBeUsed) {
    TempTree tree;
    tree.job("src/Job");
    tree.folder("dst");
    JobList jobs(tree);
    ASSERT_TRUE(jobs.list.ListFolder(tree.path("src")));
    jobs.select("Job");
    ASSERT_TRUE(jobs.list.CopyCurrent());
    // The copied job is remembered by its full path, so listing another folder does not lose it.
    // The name is free in dst and stays as it is.
    ASSERT_TRUE(jobs.list.ListFolder(tree.path("dst")));
    jobs.list.PasteCopied();
    // No ListFolder call comes after the paste, so PasteCopied has to show the new job by itself.
    EXPECT_EQ(jobs.names(), QStringList({"Job"}));
    EXPECT_TRUE(tree.exists("dst/Job/PrjVentilari.dat"));
}

TEST(JobCommands, PasteIntoItsOwnSubfolderCopiesOnceAndEnds) {
    TempTree tree;
    tree.job("Job");
    tree.file("Job/sub/data.txt");
    JobList jobs(tree);
    jobs.select("Job");
    ASSERT_TRUE(jobs.list.CopyCurrent());
    // The target lies inside the source. A copy that reads folders while it fills them would meet
    // its own output and go down without end.
    ASSERT_TRUE(jobs.list.ListFolder(tree.path("Job/sub")));
    jobs.list.PasteCopied();
    EXPECT_TRUE(tree.exists("Job/sub/Job/sub/data.txt"));
    EXPECT_TRUE(tree.exists("Job/sub/Job/PrjVentilari.dat"));
    EXPECT_FALSE(tree.exists("Job/sub/Job/sub/Job")); // copied once, not again into the copy
    EXPECT_EQ(jobs.names(), QStringList({"Job", "data.txt"}));
    EXPECT_EQ(jobs.list.rowItemData(0), -1);
}

TEST(JobCommands, PasteCopiesLinksAsLinks) {
    TempTree tree;
    tree.job("Job");
    tree.file("outside/big.bin", 100);
    // The target is outside the job. Following the link would copy big.bin into the new job
    // instead of keeping a reference to it.
    ASSERT_TRUE(QFile::link(tree.path("outside"), tree.path("Job/ref")));
    JobList jobs(tree);
    jobs.select("Job");
    jobs.list.CopyCurrent();
    jobs.list.PasteCopied();
    const QFileInfo copied(tree.path("Copia di Job/ref"));
    EXPECT_TRUE(copied.isSymLink());
    EXPECT_EQ(copied.symLinkTarget(), tree.path("outside"));
}

TEST(JobCommands, PasteOfAJobDeletedMeanwhileDoesNothing) {
    TempTree tree;
    tree.job("Job");
    JobList jobs(tree);
    jobs.select("Job");
    jobs.list.CopyCurrent();
    // Removed behind the list's back: the row is still there and m_strCopied still holds the path.
    ASSERT_TRUE(QDir(tree.path("Job")).removeRecursively());
    ScriptedUiScope ui;
    QSignalSpy listed(&jobs.list, &CFileListCtrl::folderListed);
    EXPECT_FALSE(jobs.list.PasteCopied());
    // Nothing was pasted, so there is no new listing either, and the check below finds no empty
    // folder left under the copy's name.
    EXPECT_EQ(listed.count(), 0);
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST(JobCommands, FailedPasteRemovesItsCopyAndSaysSo) {
    TempTree tree;
    tree.job("Job");
    // A pipe is neither file, folder nor link. Opening one to read waits for a writer, so the copy
    // has to give up on it without hanging.
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.path("Job/pipe")).constData(), 0600), 0);
    JobList jobs(tree);
    jobs.select("Job");
    jobs.list.CopyCurrent();
    ScriptedUiScope ui;
    ui->answer(MsgBox::Ok);
    jobs.list.PasteCopied();
    // The copy is all or nothing: whatever had been copied before the failure is removed again.
    EXPECT_FALSE(tree.exists("Copia di Job"));
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes()[0].text.startsWith("Impossibile copiare il progetto:\n"))
        << ui->boxes()[0].text.toStdString();
    // After the fixed first line the message names the entry that could not be copied, not just
    // the job.
    EXPECT_TRUE(ui->boxes()[0].text.contains(tree.path("Job/pipe")));
    EXPECT_EQ(jobs.names(), QStringList({"Job"}));
}

TEST(JobCommands, PopupOffersWhatFitsWhereTheClickIs) {
    TempTree tree;
    tree.job("Job");
    tree.folder("Plain");
    JobList jobs(tree);

    EXPECT_EQ(jobs.popup(rowOf(jobs.list, "Plain"), ""), QStringList());
    EXPECT_EQ(jobs.popup(-1, ""), QStringList()); // nothing copied: no popup on empty space
    // The entries are noted before the chosen command runs, so paste is still off here. The next
    // popup on the same row shows it enabled.
    EXPECT_EQ(jobs.popup(rowOf(jobs.list, "Job"), "&Copia"),
              QStringList({"&Elimina...", "&Copia", "&Incolla (off)"}));
    EXPECT_EQ(jobs.list.m_strCopied, tree.path("Job"));
    EXPECT_EQ(jobs.popup(rowOf(jobs.list, "Job"), ""), QStringList({"&Elimina...", "&Copia", "&Incolla"}));
    // Empty space has no item to delete or copy, so paste is the only entry, and it goes into the
    // listed folder.
    EXPECT_EQ(jobs.popup(-1, "&Incolla"), QStringList({"&Incolla"}));
    EXPECT_TRUE(tree.exists("Copia di Job/PrjVentilari.dat"));

    ScriptedUiScope ui;
    ui->answer(MsgBox::Yes);
    // The row is looked up again because the paste has put "Copia di Job" above "Job".
    jobs.popup(rowOf(jobs.list, "Copia di Job"), "&Elimina...");
    EXPECT_FALSE(tree.exists("Copia di Job"));

    jobs.list.m_bPopupMenu = false;
    EXPECT_EQ(jobs.popup(rowOf(jobs.list, "Job"), ""), QStringList());
    EXPECT_EQ(jobs.list.GetCurrentName(), "Job"); // the right button still made it current
}

TEST(JobCommands, KeysCopyPasteAndDelete) {
    TempTree tree;
    tree.job("Job");
    tree.folder("Plain");
    JobList jobs(tree);
    jobs.list.show();

    jobs.select("Plain");
    driver::key(jobs.list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(jobs.list.m_strCopied, ""); // an ordinary folder is not kept
    jobs.select("Job");
    driver::key(jobs.list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(jobs.list.m_strCopied, tree.path("Job"));
    driver::key(jobs.list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(tree.exists("Copia di Job"));

    // Without the popup the copy keys do nothing, but Delete still asks and deletes.
    jobs.list.m_bPopupMenu = false;
    // m_strCopied still holds the job, so only the switched-off popup stops this paste. Had it
    // run, the next free name would have been "Copia (2) di Job".
    driver::key(jobs.list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(tree.exists("Copia (2) di Job"));
    jobs.select("Copia di Job");
    ScriptedUiScope ui;
    ui->answer(MsgBox::Yes);
    driver::key(jobs.list, Qt::Key_Delete);
    EXPECT_FALSE(tree.exists("Copia di Job"));
    EXPECT_EQ(ui->boxes().size(), 1u);
}

TEST(JobCommands, EnterOnTheDeleteQuestionKeepsTheJob) {
    TempTree tree;
    tree.job("Job");
    JobList jobs(tree);
    jobs.list.show();
    jobs.select("Job");
    // The program's own message boxes, answered by a key press as a hurried user answers them.
    auto previous = setUserInterface(std::make_unique<QtUserInterface>());
    // Filled from the box that appears. If it stays empty no question was asked, and the job's
    // survival would prove nothing.
    QString domanda;
    QTimer attesa;
    int tentativi = 0;
    // The key press below does not return while the modal box is open. The timer fires inside the
    // box's own event loop and can answer it from there.
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            domanda = box->text();
            // Return presses the default button, so this shows that the default is No.
            QTest::keyClick(box, Qt::Key_Return);
        } else if (++tentativi > 200) {
            attesa.stop(); // no box came: the test fails below instead of hanging
        }
    });
    attesa.start(20);
    driver::key(jobs.list, Qt::Key_Delete);
    attesa.stop();
    // The earlier interface is put back before the checks, so a failure here does not leave real
    // message boxes to later tests.
    setUserInterface(std::move(previous));
    EXPECT_FALSE(domanda.isEmpty()) << "Delete asks first";
    EXPECT_TRUE(tree.exists("Job")) << "Enter answers No";
}

TEST(JobCommands, FileModeCopiesAndDeletesMatchingFiles) {
    TempTree tree;
    tree.file("plan.ppp", 33);
    CFileListCtrl list;
    list.m_bJobFolders = false;
    list.AddFindName(QStringLiteral(".ppp"));
    ASSERT_TRUE(list.ListFolder(tree.root()));
    list.setCurrentRow(0);
    ASSERT_TRUE(list.CopyCurrent());
    list.PasteCopied();
    // The prefix goes before the whole file name, so the extension stays last and the copy still
    // matches ".ppp".
    EXPECT_EQ(QFileInfo(tree.path("Copia di plan.ppp")).size(), 33);
    // The original has moved: "Copia di plan.ppp" sorts first, so row 0 is now the copy and must
    // not be the one deleted.
    list.setCurrentRow(rowOf(list, "plan.ppp"));
    ScriptedUiScope ui;
    ui->answer(MsgBox::Yes);
    list.DeleteCurrent();
    EXPECT_FALSE(tree.exists("plan.ppp"));
    EXPECT_EQ(driver::rowNames(list), QStringList({"Copia di plan.ppp"}));
}
