// Reading, copying and deleting folder trees.
#include "BrowserFixture.h"
#include "core/JobFiles.h"
#include "jobbrowser/CDirTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Every entry under a folder, relative, sorted: "dir/", "dir/file", "link@" (links not followed).
QStringList contents(const QString& folder) {
    QStringList result;
    const QDir root(folder);
    // Walks depth first, with paths kept relative to the starting folder. The lambda calls itself
    // through the std::function, hence the capture by reference. The folder and sub are simply
    // joined, so the folder passed in must end with '/'.
    std::function<void(const QString&)> walk = [&](const QString& sub) {
        const QFileInfoList infos =
            QDir(folder + sub)
                .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
        for (const QFileInfo& info : infos) {
            const QString relative = sub + info.fileName();
            // Links are asked about first because isDir() follows them: a link to a folder would
            // otherwise be listed as a folder and its target walked too.
            if (info.isSymLink()) {
                result << relative + QLatin1Char('@');
            } else if (info.isDir()) {
                result << relative + QLatin1Char('/');
                walk(relative + QLatin1Char('/'));
            } else {
                result << relative;
            }
        }
    };
    walk(QString());
    // Sorts the full relative paths, so two trees compare equal whatever order they were walked
    // in. Capitals sort before small letters: "PrjVentilari.dat" comes before "dangling@".
    result.sort();
    return result;
}

} // namespace

TEST(DirTree, ScansWithOrWithoutTheTrailingSlash) {
    TempTree tree;
    tree.job("Job");
    tree.file("Job/sub/deep.txt");
    tree.folder("Job/empty");
    for (const QString& path : {tree.path("Job"), tree.path("Job/")}) {
        CDirTree dirTree;
        dirTree.ScanDirectory(path);
        ASSERT_TRUE(dirTree.isScanned());
        // The parent is the same for both spellings of the path, and it ends with '/'.
        EXPECT_EQ(dirTree.parentDir(), tree.root());
        EXPECT_EQ(dirTree.root().name(), "Job");
        // Counts direct children only: the folders "sub" and "empty", and the job file. "deep.txt"
        // belongs to "sub" and is not counted here.
        EXPECT_EQ(dirTree.root().subDirs().size(), 2u);
        EXPECT_EQ(dirTree.root().files().size(), 1u);
    }
    // A path to a file is not scanned, and without a scan both the delete and the copy refuse by
    // returning false.
    CDirTree notAFolder;
    notAFolder.ScanDirectory(tree.path("Job/PrjVentilari.dat"));
    EXPECT_FALSE(notAFolder.isScanned());
    EXPECT_FALSE(notAFolder.DeleteDirectory());
    EXPECT_FALSE(notAFolder.CopyDirectory(tree.path("x"), QString()));
}

TEST(DirTree, CopiesEverythingIncludingHiddenAndEmptyFolders) {
    TempTree tree;
    tree.job("Job");
    tree.file("Job/.hidden", 3);
    tree.file("Job/a/b/c.txt", 1234);
    tree.folder("Job/empty");
    CDirTree dirTree;
    dirTree.ScanDirectory(tree.path("Job"));
    // An empty name keeps the source folder's own name, so the copy lands in "made/Job".
    ASSERT_TRUE(dirTree.CopyDirectory(tree.path("made"), QString())); // destination created
    EXPECT_EQ(contents(tree.path("made/Job/")), contents(tree.path("Job/")));
    EXPECT_EQ(QFileInfo(tree.path("made/Job/a/b/c.txt")).size(), 1234);

    // One scan can serve several copies. A given name replaces that of the top folder only; the
    // entries below keep theirs.
    ASSERT_TRUE(dirTree.CopyDirectory(tree.path("made"), QStringLiteral("Other")));
    EXPECT_EQ(contents(tree.path("made/Other/")), contents(tree.path("Job/")));
    // Never into an existing folder of that name.
    EXPECT_FALSE(dirTree.CopyDirectory(tree.path("made"), QStringLiteral("Other")));
    EXPECT_EQ(contents(tree.path("made/Other/")), contents(tree.path("Job/")));
}

// A copy of an open job is a job nobody has open: its lock (and the session's other working files)
// stay behind, in the job copied and in a job inside a copied folder.
TEST(DirTree, ACopyLeavesTheLockAndTheSessionsFilesBehind) {
    TempTree tree;
    tree.job("Lavori/Job");
    tree.job("Lavori/Job/Dentro");
    for (const char* folder : {"Lavori/Job/", "Lavori/Job/Dentro/"}) {
        tree.file(QString::fromLatin1(folder) + JobFiles::LockFileName, 40);
        tree.file(QString::fromLatin1(folder) + "PrjVentilari.dat-journal", 8);
        tree.file(QString::fromLatin1(folder) + "DBCMain.dbf.tmp", 8);
        tree.file(QString::fromLatin1(folder) + "DBCMain.dbf", 8);
    }
    // Each pass copies two jobs. "Lavori/Job" holds itself and "Dentro"; "Lavori" holds both of
    // them one level down. The counts of 2 below therefore fit both passes.
    for (const char* copied : {"Lavori/Job", "Lavori"}) {
        SCOPED_TRACE(copied);
        CDirTree dirTree;
        dirTree.ScanDirectory(tree.path(copied));
        ASSERT_TRUE(dirTree.CopyDirectory(tree.path("copie"), QStringLiteral("Copia")));
        const QStringList made = contents(tree.path("copie/Copia/"));
        EXPECT_TRUE(made.filter(QStringLiteral("lock")).isEmpty()) << made.join(' ').toStdString();
        EXPECT_TRUE(made.filter(QStringLiteral(".tmp")).isEmpty());
        EXPECT_TRUE(made.filter(QStringLiteral("-journal")).isEmpty());
        // The filter matches any part of a path, so a "DBCMain.dbf.tmp" left in the copy would
        // raise the count above 2. The journal would do the same to the job file's count on the
        // next line.
        EXPECT_EQ(made.filter(QStringLiteral("DBCMain.dbf")).size(), 2);
        EXPECT_EQ(made.filter(QStringLiteral("PrjVentilari.dat")).size(), 2);
        // The next pass copies to the same name, and a copy into an existing folder is refused.
        QDir(tree.path("copie/Copia")).removeRecursively();
    }
}

TEST(DirTree, LinksAreCopiedAndDeletedAsLinks) {
    TempTree tree;
    tree.job("Job");
    tree.file("outside/precious.txt", 10);
    // Three kinds of link: to a folder, to a file and to nothing. QFile::link takes the target
    // first and the link's own path second.
    ASSERT_TRUE(QFile::link(tree.path("outside"), tree.path("Job/toFolder")));
    ASSERT_TRUE(QFile::link(tree.path("outside/precious.txt"), tree.path("Job/toFile")));
    ASSERT_TRUE(QFile::link(tree.path("nowhere"), tree.path("Job/dangling")));

    CDirTree dirTree;
    dirTree.ScanDirectory(tree.path("Job"));
    ASSERT_TRUE(dirTree.CopyDirectory(tree.root(), QStringLiteral("Copy")));
    // Had the link to the folder been followed, the list would show "toFolder/" and
    // "toFolder/precious.txt" instead of "toFolder@".
    EXPECT_EQ(contents(tree.path("Copy/")),
              QStringList({"PrjVentilari.dat", "dangling@", "toFile@", "toFolder@"}));
    EXPECT_EQ(QFileInfo(tree.path("Copy/toFolder")).symLinkTarget(), tree.path("outside"));

    // Both the original and the copy hold links to the outside folder, so both deletions must
    // remove the links and leave their targets alone.
    for (const QString& job : {QStringLiteral("Job"), QStringLiteral("Copy")}) {
        CDirTree doomed;
        doomed.ScanDirectory(tree.path(job));
        EXPECT_TRUE(doomed.DeleteDirectory()) << job.toStdString();
        EXPECT_FALSE(tree.exists(job));
    }
    EXPECT_TRUE(tree.exists("outside/precious.txt"));
}

TEST(DirTree, JobFolderThatIsItselfALinkLosesOnlyTheLink) {
    TempTree tree;
    tree.job("real/Job");
    ASSERT_TRUE(QFile::link(tree.path("real/Job"), tree.path("Shortcut")));
    CDirTree dirTree;
    dirTree.ScanDirectory(tree.path("Shortcut"));
    ASSERT_TRUE(dirTree.isScanned());
    // The scan accepts a link to a folder, but the deletion must stop at the link itself: the real
    // job keeps its files.
    EXPECT_TRUE(dirTree.DeleteDirectory());
    EXPECT_FALSE(tree.exists("Shortcut"));
    EXPECT_TRUE(tree.exists("real/Job/PrjVentilari.dat"));
}

TEST(DirTree, CopyIntoItsOwnSubfolderCopiesTheTreeOnce) {
    TempTree tree;
    tree.job("Job");
    tree.file("Job/sub/data.txt", 7);
    CDirTree dirTree;
    dirTree.ScanDirectory(tree.path("Job"));
    // The destination lies inside the source. The copy works from what the scan read, so the new
    // "sub/Job" is not copied into itself: the expected list has "sub/Job/sub/" but no
    // "sub/Job/sub/Job/".
    ASSERT_TRUE(dirTree.CopyDirectory(tree.path("Job/sub"), QString()));
    EXPECT_EQ(contents(tree.path("Job/")),
              QStringList({"PrjVentilari.dat", "sub/", "sub/Job/", "sub/Job/PrjVentilari.dat", "sub/Job/sub/",
                           "sub/Job/sub/data.txt", "sub/data.txt"}));
}

TEST(DirTree, FailedCopyLeavesNothingBehindAndSaysWhat) {
    TempTree tree;
    tree.job("Job");
    tree.file("Job/a/first.txt", 5);
    // A named pipe cannot be copied as a file: the copy fails part way.
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.path("Job/pipe")).constData(), 0600), 0);
    CDirTree dirTree;
    dirTree.ScanDirectory(tree.path("Job"));
    QString failure;
    EXPECT_FALSE(dirTree.CopyDirectory(tree.path("new"), QString(), &failure));
    // The folder "new" did not exist before the call, so it has to go together with the partial
    // copy.
    EXPECT_FALSE(tree.exists("new")); // neither the copy nor the folder made for it
    // The message names the source entry that could not be copied, not its destination.
    EXPECT_TRUE(failure.contains(tree.path("Job/pipe"))) << failure.toStdString();
    EXPECT_TRUE(tree.exists("Job/a/first.txt"));
}

TEST(DirTree, FailedDeleteStopsAndNamesWhatFailed) {
    TempTree tree;
    tree.job("Job");
    tree.file("Job/a/one.txt");
    tree.file("Job/b/two.txt");
    CDirTree dirTree;
    dirTree.ScanDirectory(tree.path("Job"));
    // The snapshot is stale: a file read by the scan is gone before the delete reaches it.
    ASSERT_TRUE(QFile::remove(tree.path("Job/b/two.txt")));
    QString failure;
    EXPECT_FALSE(dirTree.DeleteDirectory(&failure));
    EXPECT_TRUE(failure.contains(tree.path("Job/b/two.txt"))) << failure.toStdString();
    // The deletion ends at the first failure, with the job file still in place, so the folder is
    // still a job. What became of "Job/a" is not checked.
    EXPECT_TRUE(tree.exists("Job/PrjVentilari.dat"));
    EXPECT_TRUE(tree.exists("Job/b"));
}
