/*
 * Runs the folder operations on a real job folder in a temporary directory: emptying it, copying
 * it and deleting it. The thread through the tests is what must survive: the user's own files,
 * earlier backups, and whatever a symbolic link points to. The file outside the folder, read back
 * after an operation, shows that a link was not followed. Failures come back as false or as an
 * AppError, depending on the answer queued for the error box.
 */
#include "core/AppError.h"
#include "core/FolderOperations.h"
#include "core/JobFiles.h"
#include "support/Files.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace FolderOperations;

namespace {

// A missing file reads as "<missing>", apart from an empty one.
QByteArray readFile(const QString& path) {
    return QFile::exists(path) ? fileBytes(path) : QByteArray("<missing>");
}

// QFileInfo::exists follows links, so a link whose target is gone would count as absent. The
// second check makes such a leftover link count as present.
bool exists(const QString& path) {
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// A job folder with every job file, a file and a subfolder of the user's, and a link that names a
// file outside the folder.
struct JobFolder {
    // root must stay the first member: members are initialised in declaration order, and both
    // paths below are built from it. Its destructor removes the whole tree.
    QTemporaryDir root;
    QString job = root.filePath(QStringLiteral("Lavori/Job1"));
    QString outside = root.filePath(QStringLiteral("outside.txt"));

    JobFolder() {
        for (const QString& name : JobFiles::jobFileNames()) {
            // Each job file holds its own name as content, so a copy that mixed up two files would
            // be noticed.
            writeFileBytes(job + QLatin1Char('/') + name, name.toUtf8());
        }
        writeFileBytes(job + QStringLiteral("/appunti.txt"), "note");
        writeFileBytes(job + QStringLiteral("/Sfondi/pianta.dxf"), "dxf");
        writeFileBytes(outside, "keep me");
        QFile::link(outside, job + QStringLiteral("/link.txt"));
    }
};

} // namespace

TEST(CancellaTutto, DeletesTheJobFilesAndKeepsTheUsersOwn) {
    JobFolder f;
    // The journal is not written by the fixture, yet it has to go together with the data file it
    // belongs to.
    writeFileBytes(f.job + QStringLiteral("/PrjVentilari.dat-journal"), "stale journal");
    CancellaTutto(f.job);
    for (const QString& name : JobFiles::jobFileNames()) {
        EXPECT_FALSE(exists(f.job + QLatin1Char('/') + name)) << name.toStdString();
    }
    EXPECT_FALSE(exists(f.job + QStringLiteral("/PrjVentilari.dat-journal")));
    EXPECT_EQ(readFile(f.job + QStringLiteral("/appunti.txt")), "note");
    EXPECT_EQ(readFile(f.job + QStringLiteral("/Sfondi/pianta.dxf")), "dxf");
    EXPECT_TRUE(QFileInfo(f.job + QStringLiteral("/link.txt")).isSymLink());
    EXPECT_EQ(readFile(f.outside), "keep me");
}

TEST(CancellaTutto, RemovesALinkNamedLikeAJobFileButNotWhatItNames) {
    JobFolder f;
    const QString dbf = f.job + QStringLiteral("/DBCMain.dbf");
    // QFile::link does not overwrite, so the real file must go before a link can take its name.
    QFile::remove(dbf);
    ASSERT_TRUE(QFile::link(f.outside, dbf));
    CancellaTutto(f.job);
    EXPECT_FALSE(exists(dbf));
    EXPECT_EQ(readFile(f.outside), "keep me");
}

TEST(CancellaTutto, AFolderWithoutJobFilesIsLeftAlone) {
    QTemporaryDir root;
    writeFileBytes(root.filePath(QStringLiteral("altro.txt")), "x");
    EXPECT_NO_THROW(CancellaTutto(root.path()));
    EXPECT_EQ(readFile(root.filePath(QStringLiteral("altro.txt"))), "x");
}

TEST(CopiaCartella, CopiesTheTreeAndKeepsLinksAsLinks) {
    JobFolder f;
    const QString target = f.job + QStringLiteral(".10");
    QString copiedTo;
    ASSERT_TRUE(CopiaCartella(f.job, target, &copiedTo));
    EXPECT_EQ(copiedTo, target);
    for (const QString& name : JobFiles::jobFileNames()) {
        EXPECT_EQ(readFile(target + QLatin1Char('/') + name), name.toUtf8());
    }
    EXPECT_EQ(readFile(target + QStringLiteral("/Sfondi/pianta.dxf")), "dxf");
    const QFileInfo link(target + QStringLiteral("/link.txt"));
    EXPECT_TRUE(link.isSymLink());
    // The copied link still points to the original file outside, not to a copy of it.
    EXPECT_EQ(link.symLinkTarget(), QFileInfo(f.outside).absoluteFilePath());
    EXPECT_EQ(readFile(f.outside), "keep me");
    // The source is unchanged.
    EXPECT_EQ(readFile(f.job + QStringLiteral("/PrjVentilari.dat")), "PrjVentilari.dat");
}

TEST(CopiaCartella, ATakenNameGivesTheNextFreeOne) {
    JobFolder f;
    const QString target = f.job + QStringLiteral(".10");
    writeFileBytes(target + QStringLiteral("/PrjVentilari.dat"), "earlier backup");
    // A plain file takes a name just as a folder does. With the plain target and \" (2)\" in use,
    // the first free name is \" (3)\".
    writeFileBytes(target + QStringLiteral(" (2)"), "a file, not a folder");

    QString copiedTo;
    ASSERT_TRUE(CopiaCartella(f.job, target, &copiedTo));
    EXPECT_EQ(copiedTo, target + QStringLiteral(" (3)"));
    EXPECT_EQ(readFile(target + QStringLiteral("/PrjVentilari.dat")), "earlier backup");
    EXPECT_EQ(readFile(target + QStringLiteral(" (2)")), "a file, not a folder");
    EXPECT_EQ(readFile(copiedTo + QStringLiteral("/PrjVentilari.dat")), "PrjVentilari.dat");

    // The copy just made now holds \" (3)\", so the same call moves on to \" (4)\".
    ASSERT_TRUE(CopiaCartella(f.job, target, &copiedTo));
    EXPECT_EQ(copiedTo, target + QStringLiteral(" (4)"));
}

TEST(CopiaCartella, RefusesAMissingSourceAndATargetInsideTheSource) {
    JobFolder f;
    EXPECT_FALSE(
        CopiaCartella(f.root.filePath(QStringLiteral("nessuna")), f.root.filePath(QStringLiteral("b"))));
    // A target below the source would make the copy part of what is being copied. The call must
    // refuse before it creates anything, which the next line checks.
    EXPECT_FALSE(CopiaCartella(f.job, f.job + QStringLiteral("/Sfondi/copia")));
    EXPECT_FALSE(exists(f.job + QStringLiteral("/Sfondi/copia")));
}

TEST(CopiaCartella, AFailureHalfWayLeavesNoHalfCopy) {
    JobFolder f;
    // A named pipe is no file that can be copied: the copy fails after it has begun.
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.job + QStringLiteral("/zz_pipe")).constData(), 0600), 0);
    const QString target = f.job + QStringLiteral(".10");
    EXPECT_FALSE(CopiaCartella(f.job, target));
    EXPECT_FALSE(exists(target));
    EXPECT_EQ(readFile(f.outside), "keep me");
}

TEST(DirKill, DeletesTheTreeButNothingALinkNames) {
    JobFolder f;
    const QString otherFolder = f.root.filePath(QStringLiteral("altro"));
    writeFileBytes(otherFolder + QStringLiteral("/dato.txt"), "other");
    // A link to a folder is the risky case for a recursive delete: descending into it would empty
    // the other folder. Only the link itself may go.
    ASSERT_TRUE(QFile::link(otherFolder, f.job + QStringLiteral("/linkCartella")));
    EXPECT_TRUE(DirKill(f.job, 0));
    EXPECT_FALSE(exists(f.job));
    EXPECT_EQ(readFile(f.outside), "keep me");
    EXPECT_EQ(readFile(otherFolder + QStringLiteral("/dato.txt")), "other");
}

TEST(DirKill, AFailureShowsTheBoxAndIgnoreGivesFalse) {
    QTemporaryDir root;
    const QString missing = root.filePath(QStringLiteral("nessuna"));
    ScriptedUiScope ui;
    // The folder is missing on both attempts: Retry runs the deletion again and brings up a second
    // box, then Ignore gives up with false.
    ui->answer(MsgBox::Retry);
    ui->answer(MsgBox::Ignore);
    EXPECT_FALSE(DirKill(missing, 0));
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_TRUE(ui->boxes()[0].text.contains(QStringLiteral("DIRKILL")));
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::AbortRetryIgnore);
}

TEST(DirKill, AbortPassesTheFailureToTheCallerInsteadOfEndingTheProgram) {
    QTemporaryDir root;
    ScriptedUiScope ui;
    ui->answer(MsgBox::Abort);
    // Abort hands the AppError to the caller here, so no fatal-exit box appears and one answer is
    // enough.
    EXPECT_THROW(DirKill(root.filePath(QStringLiteral("nessuna")), 0), AppError);
    EXPECT_FALSE(ui->terminated());
}
