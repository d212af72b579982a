// Files written for the user get the mode a new file gets from the user's umask, and a file written over
// another keeps that file's mode, whichever of the safe paths wrote it.
#include "core/Impostazioni.h"
#include "core/SafeFile.h"
#include "core/cRTF.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : before_(::umask(mask)) {}
    ~UmaskScope() { ::umask(before_); }

private:
    mode_t before_;
};

mode_t modeOf(const QString& path) {
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? (s.st_mode & 07777) : 0;
}

// The three ways a file reaches the user: bytes written whole (DXF, bitmap, settings), a document
// written step by step and committed (the RTF report), a file another writer finished (the printed PDF,
// which the print system makes readable by its owner only).
using Writer = std::function<void(const QString& path)>;

void writeWhole(const QString& path) {
    QString reason;
    ASSERT_TRUE(SafeFile::write(path, QByteArrayLiteral("0\nSECTION\n0\nEOF\n"), &reason))
        << qPrintable(reason);
}

void writeReport(const QString& path) {
    cRTF rtf;
    rtf.AutoOpen = false;
    rtf.OverWrite = true;
    rtf.setFileName(path);
    rtf.CloseRTF();
}

void putFinished(const QString& path) {
    QTemporaryFile finished(path + QStringLiteral(".XXXXXX"));
    finished.setAutoRemove(false);
    ASSERT_TRUE(finished.open());
    finished.write("%PDF-1.4\n%%EOF\n");
    finished.close();
    ASSERT_EQ(modeOf(finished.fileName()), 0600u);
    QString reason;
    ASSERT_TRUE(SafeFile::replaceWith(finished.fileName(), path, &reason)) << qPrintable(reason);
}

} // namespace

TEST(FileModes, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
    ScriptedUiScope ui;
    const std::pair<const char*, Writer> writers[] = {
        {"pianta.dxf", writeWhole}, {"relazione.rtf", writeReport}, {"pianta.pdf", putFinished}};
    // umask, mode of a new file
    const std::pair<mode_t, mode_t> masks[] = {{022, 0644}, {002, 0664}, {077, 0600}};
    for (const auto& [mask, fresh] : masks) {
        UmaskScope umask(mask);
        QTemporaryDir dir;
        for (const auto& [name, write] : writers) {
            SCOPED_TRACE(testing::Message() << name << " umask 0" << std::oct << mask);
            const QString path = dir.filePath(QString::fromLatin1(name));
            write(path);
            EXPECT_EQ(modeOf(path), fresh);

            // Over an existing file: its mode stays, whether the umask would give more or less.
            for (const mode_t existing : {mode_t(0664), mode_t(0640)}) {
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), existing), 0);
                write(path);
                EXPECT_EQ(modeOf(path), existing) << std::oct << existing;
            }
            QFile::remove(path);
        }
    }
}

// The reasons a write fails, as the user reads them: the common causes in the user's language, the
// system's own words for the rest.
TEST(FileFailures, TheCommonCausesSpeakTheUsersLanguage) {
    const std::pair<int, int> cases[] = {
        {EACCES, 965}, {EPERM, 965},   {EROFS, 966}, {ENOSPC, 967},  {EDQUOT, 967},
        {ENOENT, 968}, {ENOTDIR, 968}, {EBUSY, 969}, {ETXTBSY, 969},
    };
    const std::int16_t prima = modGenerale::impostazioni().OffsetLinguaCorrente;
    for (const std::int16_t lingua : {modLingua::OffsetItaliano, modLingua::OffsetInglese}) {
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = lingua;
        for (const auto& [error, testo] : cases) {
            EXPECT_EQ(SafeFile::systemReason(error), modLingua::Testo(testo)) << error << " " << lingua;
        }
    }
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = prima;
    EXPECT_EQ(SafeFile::systemReason(EFBIG), QString::fromLocal8Bit(std::strerror(EFBIG)));

    // A file whose folder is missing, or is a plain file, names the folder; otherwise the given text.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("piano")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(SafeFile::whyNotCreated(dir.filePath(QStringLiteral("manca/a.dxf")), QStringLiteral("x")),
              modLingua::Testo(968));
    EXPECT_EQ(SafeFile::whyNotCreated(dir.filePath(QStringLiteral("piano/a.dxf")), QStringLiteral("x")),
              modLingua::Testo(968));
    EXPECT_EQ(SafeFile::whyNotCreated(dir.filePath(QStringLiteral("a.dxf")), QStringLiteral("x")),
              QStringLiteral("x"));
}
