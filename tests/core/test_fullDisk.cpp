// A write that fails part-way (a full disk, here a file size limit) leaves the previous file as it
// was and reports the system's reason; nothing is ever emptied behind a "done".
#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/ProfileFile.h"
#include "core/SafeFile.h"
#include "core/cRTF.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Nothing but the files the test made: no temporary file left behind.
QStringList entries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

const QString TooLarge = QStringLiteral("File too large");

} // namespace

TEST(FullDisk, SafeWriteKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dati.txt"));
    writeAll(path, "old content\n");
    {
        FileSizeLimit limit(64);
        QString reason;
        // Small enough to sit in the write buffer until the end: the failure shows only at the flush.
        EXPECT_FALSE(SafeFile::write(path, QByteArray(1000, 'x'), &reason));
        EXPECT_EQ(reason, TooLarge);
    }
    EXPECT_EQ(readAll(path), "old content\n");
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("dati.txt")});

    QString reason;
    EXPECT_TRUE(SafeFile::write(path, QByteArray(1000, 'y'), &reason)) << qPrintable(reason);
    EXPECT_EQ(readAll(path), QByteArray(1000, 'y'));
}

TEST(FullDisk, SettingsFileIsKeptWhenItCannotBeWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ventilari.ini"));
    writeAll(path, "[PERCORSI]\nLAVORI=/lavori/\n");
    ProfileFile file = ProfileFile::load(path);
    file.setValue(QStringLiteral("PERCORSI"), QStringLiteral("LAVORI"), QString(500, QLatin1Char('a')));
    try {
        FileSizeLimit limit(100);
        file.save(path);
        FAIL() << "the write cannot have succeeded";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(path));
        EXPECT_TRUE(error.message().contains(TooLarge)) << qPrintable(error.message());
    }
    EXPECT_EQ(readAll(path), "[PERCORSI]\nLAVORI=/lavori/\n");
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("ventilari.ini")});
}

TEST(FullDisk, OldReportIsKeptWhenTheNewOneCannotBeWritten) {
    ScriptedUiScope ui;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relazione.rtf"));
    writeAll(path, "{\\rtf1 old report}");
    try {
        FileSizeLimit limit(200);
        cRTF rtf;
        rtf.AutoOpen = false;
        rtf.OverWrite = true;
        rtf.setFileName(path);
        rtf.CloseRTF();
        FAIL() << "the report cannot have been written";
    } catch (const AppError& error) {
        EXPECT_EQ(error.number(), ErrorCodes::DocumentWrite);
        EXPECT_TRUE(error.message().contains(TooLarge)) << qPrintable(error.message());
    }
    EXPECT_EQ(readAll(path), "{\\rtf1 old report}");
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("relazione.rtf")});
}

// A line break in a value would become lines of their own in the settings file: the value is not
// stored and the key keeps what it had.
TEST(ProfileFile, AValueWithALineBreakIsNotStored) {
    ProfileFile file;
    EXPECT_TRUE(file.setValue(QStringLiteral("RECENTI"), QStringLiteral("RECENTE1"), QStringLiteral("/a")));
    for (const char* value : {"/lavori/due\nrighe", "/x\r", "\n[PERCORSI]\nLAVORI=/altrove"}) {
        EXPECT_FALSE(
            file.setValue(QStringLiteral("RECENTI"), QStringLiteral("RECENTE1"), QString::fromUtf8(value)));
    }
    EXPECT_EQ(file.lines(), (QStringList{QStringLiteral("[RECENTI]"), QStringLiteral("RECENTE1=/a")}));
}
