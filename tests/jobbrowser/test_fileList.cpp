// Listing, marking and sorting of the browser's file list, on temporary trees.
#include "BrowserDriver.h"
#include "BrowserFixture.h"
#include "core/JobFiles.h"
#include "jobbrowser/CFileListCtrl.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using driver::rowNames;
using driver::rowOf;
using ::testing::ElementsAre;

namespace {

// A list in job-folder mode looking for the job file.
std::unique_ptr<CFileListCtrl> jobList() {
    // Job-folder mode is not switched on here. The helper relies on m_bJobFolders being true in a
    // new list, and the file-mode test has to set it to false by hand.
    auto list = std::make_unique<CFileListCtrl>();
    list->AddFindName(QString::fromLatin1(JobFiles::JobDatabaseName));
    // The details test expects this text in the type column of a job row.
    list->m_findDescriptions << QStringLiteral("Progetto Ventilari");
    return list;
}

// Plain UTF-8 strings can be compared with the char literals inside ElementsAre and are readable
// when a match fails.
std::vector<std::string> names(const CFileListCtrl& list) {
    std::vector<std::string> result;
    for (const QString& name : rowNames(list)) {
        result.push_back(name.toStdString());
    }
    return result;
}

} // namespace

TEST(FileList, MarksJobFoldersWhateverTheCaseOfTheJobFile) {
    TempTree tree;
    tree.job("Upper", "PrjVentilari.dat");
    tree.job("lower", "prjventilari.dat");
    tree.job("Shout", "PRJVENTILARI.DAT");
    tree.folder("Plain");
    tree.folder("Decoy/PrjVentilari.dat"); // a folder named like the job file marks nothing
    tree.file("PrjVentilari.dat", 5);      // nor does the job file itself, outside a folder
    auto list = jobList();
    ASSERT_TRUE(list->ListFolder(tree.root()));

    // Images expected here: 0 for an ordinary folder, 1 for an ordinary file, 2 for a match of the
    // first find name. Item data is -1 on a match and 0 otherwise.
    struct Case {
        const char* name;
        int image;
        int itemData;
    };
    for (const Case& c : {Case{"Upper", 2, -1}, Case{"lower", 2, -1}, Case{"Shout", 2, -1},
                          Case{"Plain", 0, 0}, Case{"Decoy", 0, 0}, Case{"PrjVentilari.dat", 1, 0}}) {
        const int row = rowOf(*list, QString::fromLatin1(c.name));
        // Stops the test when the row is missing, so that the image and item data are not asked
        // for a negative row.
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(list->rowImage(row), c.image) << c.name;
        EXPECT_EQ(list->rowItemData(row), c.itemData) << c.name;
    }
}

TEST(FileList, FileModeMarksFilesByExtensionAndNoFolder) {
    TempTree tree;
    tree.job("Job");
    // The find name is ".ppp", so this match also shows that case is ignored in file mode.
    tree.file("plan.PPP");
    tree.file("notes.txt");
    // The find name must close the file name: ".ppp" in the middle does not count, so this one
    // stays an ordinary file.
    tree.file("archive.ppp.bak");
    CFileListCtrl list;
    list.m_bJobFolders = false;
    list.AddFindName(QStringLiteral(".ppp"));
    ASSERT_TRUE(list.ListFolder(tree.root()));
    // This folder does hold a job file, yet in file mode it is treated like any other folder.
    EXPECT_EQ(list.rowItemData(rowOf(list, "Job")), 0);
    EXPECT_EQ(list.rowImage(rowOf(list, "plan.PPP")), 2);
    EXPECT_EQ(list.rowItemData(rowOf(list, "plan.PPP")), -1);
    EXPECT_EQ(list.rowImage(rowOf(list, "notes.txt")), 1);
    EXPECT_EQ(list.rowImage(rowOf(list, "archive.ppp.bak")), 1);

    // Only matching files: the others leave the list, folders stay.
    ASSERT_TRUE(list.SetOnlyMatching(true));
    EXPECT_THAT(names(list), ElementsAre("Job", "plan.PPP"));
}

TEST(FileList, SecondFindNameAndTheFilter) {
    TempTree tree;
    tree.job("Old", "Old.job");
    tree.job("New");
    auto list = jobList();
    // The image follows the position of the find name: 2 for the first, 3 for this second one.
    list->AddFindName(QStringLiteral("Old.job"));
    ASSERT_TRUE(list->ListFolder(tree.root()));
    EXPECT_EQ(list->rowImage(rowOf(*list, "Old")), 3);
    EXPECT_EQ(list->rowImage(rowOf(*list, "New")), 2);

    // With the filter on find name 0 the folder holding Old.job falls back to an ordinary folder.
    // No ListFolder call follows, so SetFindFilter itself has to bring the rows up to date.
    list->SetFindFilter(0, true);
    EXPECT_EQ(list->rowImage(rowOf(*list, "Old")), 0);
    EXPECT_EQ(list->rowImage(rowOf(*list, "New")), 2);
}

TEST(FileList, SortsEachBlockByNameWithoutRegardToCase) {
    TempTree tree;
    // The accented name is split in two literals because a hex escape swallows all hex digits
    // after it, and the two letters "cc" would be taken as part of \xa0.
    for (const char* name : {"cherry", "Banana", "apple", "Zeta", "alpha", "_under", "10",
                             "\xc3\xa0"
                             "ccent"}) {
        tree.file(QString::fromUtf8(name));
    }
    for (const char* name : {"zdir", "Adir", "mdir"}) {
        tree.folder(QString::fromLatin1(name));
    }
    auto list = jobList();
    ASSERT_TRUE(list->ListFolder(tree.root()));
    // Names compare as if in lower case, by character code: '_' (0x5F) comes before 'a' (0x61),
    // though it would come after 'Z' (0x5A). The accented a (0xE0) therefore follows "Zeta"
    // instead of standing beside "alpha".
    EXPECT_THAT(names(*list), ElementsAre("Adir", "mdir", "zdir", "10", "_under", "alpha", "apple", "Banana",
                                          "cherry", "Zeta",
                                          "\xc3\xa0"
                                          "ccent"));

    // The flag swaps the two blocks but does not mix them: folders stay together, now after the
    // files. It is set before ListFolder, which builds the rows in the new order.
    list->m_bDirsFirst = false;
    ASSERT_TRUE(list->ListFolder(tree.root()));
    EXPECT_THAT(names(*list), ElementsAre("10", "_under", "alpha", "apple", "Banana", "cherry", "Zeta",
                                          "\xc3\xa0"
                                          "ccent",
                                          "Adir", "mdir", "zdir"));
}

TEST(FileList, ListsHiddenEntriesAndManyEntriesInOrder) {
    TempTree tree;
    tree.file(".hidden");
    tree.job(".hiddenJob");
    for (int k = 0; k < 600; ++k) {
        // Padding to four digits makes name order equal number order: f0002 comes before f0010,
        // while f10 would come before f2.
        tree.file(QStringLiteral("f%1").arg(k, 4, 10, QLatin1Char('0')));
    }
    auto list = jobList();
    ASSERT_TRUE(list->ListFolder(tree.root()));
    // 600 numbered files plus the hidden file and the hidden job. The job is a folder and takes
    // row 0, ".hidden" leads the files at row 1, so file k is at row 2 + k.
    ASSERT_EQ(list->rowCount(), 602);
    EXPECT_EQ(list->rowName(0), ".hiddenJob");
    EXPECT_EQ(list->rowItemData(0), -1);
    EXPECT_EQ(list->rowName(1), ".hidden");
    for (int k = 0; k < 600; ++k) {
        ASSERT_EQ(list->rowName(2 + k), QStringLiteral("f%1").arg(k, 4, 10, QLatin1Char('0')));
    }
}

TEST(FileList, DetailsColumnsShowSizeTypeAndTime) {
    TempTree tree;
    tree.job("Job");
    tree.folder("Plain");
    struct Size {
        const char* name;
        qint64 bytes;
        const char* shown;
    };
    // A KB is 1000 bytes here, rounded down but shown as at least 1: 999 gives 1, 1999 gives 1,
    // 2000 gives 2. The last size does not fit in 32 bits, so a narrowed size would show up.
    const Size sizes[] = {{"empty", 0, "1 KB"},
                          {"small", 999, "1 KB"},
                          {"almost", 1999, "1 KB"},
                          {"two", 2000, "2 KB"},
                          {"huge", 5368709120LL, "5368709 KB"}}; // sparse: takes no room
    for (const Size& s : sizes) {
        tree.file(QString::fromLatin1(s.name), s.bytes);
    }
    auto list = jobList();
    list->SetDetailsView();
    ASSERT_TRUE(list->ListFolder(tree.root()));
    for (const Size& s : sizes) {
        EXPECT_EQ(list->rowText(rowOf(*list, s.name), 1), QString::fromLatin1(s.shown)) << s.name;
        EXPECT_EQ(list->rowText(rowOf(*list, s.name), 2), "File");
    }
    EXPECT_EQ(list->rowText(rowOf(*list, "Plain"), 1), "");
    EXPECT_EQ(list->rowText(rowOf(*list, "Plain"), 2), "Directory");
    EXPECT_EQ(list->rowText(rowOf(*list, "Job"), 2), "Progetto Ventilari");
    // Only the shape is checked, since the time depends on when the tree was made.
    const QRegularExpression time(QStringLiteral(R"(^\d\d/\d\d/\d\d \d\d\.\d\d$)"));
    EXPECT_TRUE(time.match(list->rowText(rowOf(*list, "Job"), 3)).hasMatch())
        << list->rowText(0, 3).toStdString();
    EXPECT_EQ(list->columnHeader(0), "Nome");
    EXPECT_EQ(list->columnHeader(3), "Modificato");
}

TEST(FileList, RefusesWhatIsNoReadableFolderAndKeepsItsRows) {
    TempTree tree;
    tree.file("a.txt");
    tree.folder("sub");
    auto list = jobList();
    ASSERT_TRUE(list->ListFolder(tree.root()));
    // Attached after the good listing, so the count covers the refused calls alone.
    QSignalSpy listed(list.get(), &CFileListCtrl::folderListed);
    // "sub" does exist in the listed folder, but a relative path is refused all the same.
    for (const QString& bad : {QString(), QStringLiteral("sub"), tree.path("missing"), tree.path("a.txt")}) {
        EXPECT_FALSE(list->ListFolder(bad)) << bad.toStdString();
    }
    EXPECT_EQ(listed.count(), 0);
    EXPECT_EQ(list->GetFolder(), tree.root());
    EXPECT_EQ(list->rowCount(), 2);
}

TEST(FileList, EmptyFolderStillReportsTheListing) {
    TempTree tree;
    auto list = jobList();
    QSignalSpy listed(list.get(), &CFileListCtrl::folderListed);
    ASSERT_TRUE(list->ListFolder(tree.path("")));
    EXPECT_EQ(list->rowCount(), 0);
    // A host waiting for the signal hears of an empty folder too.
    EXPECT_EQ(listed.count(), 1);
    EXPECT_EQ(list->GetFolder(), tree.root()); // always with its closing '/'
}

TEST(FileList, UpListsTheParentAndStaysAtTheRoot) {
    TempTree tree;
    tree.folder("a/b");
    auto list = jobList();
    ASSERT_TRUE(list->ListFolder(tree.path("a/b")));
    list->GoUp();
    EXPECT_EQ(list->GetFolder(), tree.path("a/"));
    // The root has no parent, so GoUp must leave the folder as it is.
    ASSERT_TRUE(list->ListFolder(QStringLiteral("/")));
    list->GoUp();
    EXPECT_EQ(list->GetFolder(), "/");
}

TEST(FileList, BrowsingNeverChangesTheCurrentDirectory) {
    TempTree tree;
    tree.folder("a/b");
    tree.job("a/Job");
    // Taken before the list exists, so a change made at any later step is caught at the end.
    const QString before = QDir::currentPath();
    auto list = jobList();
    list->show();
    ASSERT_TRUE(list->ListFolder(tree.path("a")));
    list->setCurrentRow(rowOf(*list, "b"));
    list->openCurrent();
    EXPECT_EQ(list->GetFolder(), tree.path("a/b/"));
    driver::key(*list, Qt::Key_Backspace);
    EXPECT_EQ(list->GetFolder(), tree.path("a/"));
    list->SetDetailsView();
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(FileList, SwitchingViewsListsAgainAndClearsTheCurrentItem) {
    TempTree tree;
    tree.job("Job");
    auto list = jobList();
    ASSERT_TRUE(list->ListFolder(tree.root()));
    list->setCurrentRow(0);
    ASSERT_EQ(list->GetCurrentName(), "Job");
    // Attached after the first listing: the two switches below must give one signal each.
    QSignalSpy listed(list.get(), &CFileListCtrl::folderListed);
    list->SetDetailsView();
    EXPECT_EQ(list->m_nView, CFileListCtrl::DetailsView);
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(list->SetListView());
    EXPECT_EQ(list->m_nView, CFileListCtrl::ListView);
    EXPECT_EQ(listed.count(), 2);
}
