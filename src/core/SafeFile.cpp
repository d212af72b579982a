#include "core/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace SafeFile {

// The rename is only durable once the folder's entry is: best effort, a folder that cannot be synced
// (some network file systems) still holds the new file after the rename.
void syncFolderOf(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

namespace {

// Qt's error text after a failed write or flush is often only "Unknown error"; the system's errno,
// read right after the failing call, names the cause ("File too large", "No space left on device").
QString failure(const QFileDevice& file, int error) {
    return error != 0 ? systemReason(error) : file.errorString();
}

// The user's file-creation mask. Linux shows it in the process status; elsewhere it is read by setting
// it and putting it back at once.
mode_t creationMask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine(256);
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) {
                    return static_cast<mode_t>(mask);
                }
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The mode the new content of `target` gets: the mode of the file it replaces, or, for a new file, what
// the user's mask leaves of read and write for all. The temporary file the content was written to was
// made private (a printed PDF) or masked twice (the replaced file's mode, masked again), neither of
// which the user asked for.
mode_t modeFor(const QByteArray& target) {
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        return existing.st_mode & 07777;
    }
    return 0666 & ~creationMask();
}

bool fail(QSaveFile& file, QString* reason, const QString& why) {
    file.cancelWriting();
    file.commit(); // discards the temporary file; cancelWriting alone leaves it until destruction
    if (reason) {
        *reason = why;
    }
    return false;
}

} // namespace

namespace {
std::function<std::optional<qint64>(const QString&)>& freeBytesFunction() {
    static std::function<std::optional<qint64>(const QString&)> function;
    return function;
}
} // namespace

std::optional<qint64> freeBytes(const QString& path) {
    if (freeBytesFunction()) {
        return freeBytesFunction()(path);
    }
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(path).constData(), &fs) != 0) {
        return std::nullopt;
    }
    return static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize);
}

void setFreeBytesFunction(std::function<std::optional<qint64>(const QString&)> measure) {
    freeBytesFunction() = std::move(measure);
}

namespace {
ReasonTexts reasonTexts = nullptr;

QString reasonText(int number, int error) {
    return reasonTexts != nullptr ? reasonTexts(number) : QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

void setReasonTexts(ReasonTexts texts) {
    reasonTexts = texts;
}

QString systemReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return reasonText(965, error);
    case EROFS:
        return reasonText(966, error);
    case ENOSPC:
    case EDQUOT:
        return reasonText(967, error);
    case ENOENT:
    case ENOTDIR:
        // A write meets these only when the folder of the file is not there.
        return reasonText(968, error);
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
        return reasonText(969, error);
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString whyNotCreated(const QString& path, const QString& otherwise) {
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat s {};
    if (::stat(folder.constData(), &s) != 0 || !S_ISDIR(s.st_mode)) {
        return systemReason(ENOENT);
    }
    // access() names a read-only disk (EROFS) apart from a folder the user may not write in (EACCES).
    if (::access(folder.constData(), W_OK) != 0) {
        return systemReason(errno);
    }
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    if (::stat(file.constData(), &s) == 0 && ::access(file.constData(), W_OK) != 0) {
        return systemReason(errno);
    }
    return otherwise;
}

bool commit(QSaveFile& file, QString* reason, Durability durability) {
    if (!file.isOpen()) {
        return fail(file, reason, whyNotCreated(file.fileName(), file.errorString()));
    }
    // QSaveFile renames even when its buffered bytes could not be written out, so the flush is checked
    // here, where its error still names the cause.
    if (file.error() != QFileDevice::NoError) {
        return fail(file, reason, file.errorString());
    }
    errno = 0;
    if (!file.flush()) {
        return fail(file, reason, failure(file, errno));
    }
    if (::fchmod(file.handle(), modeFor(QFile::encodeName(file.fileName()))) != 0) {
        return fail(file, reason, systemReason(errno));
    }
    if (durability == Durability::Synced && ::fsync(file.handle()) != 0) {
        return fail(file, reason, systemReason(errno));
    }
    if (!file.commit()) {
        if (reason) {
            *reason = file.errorString();
        }
        return false;
    }
    if (durability == Durability::Synced) {
        syncFolderOf(file.fileName());
    }
    return true;
}

bool write(const QString& path, QByteArrayView bytes, QString* reason, Durability durability) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason) {
            *reason = whyNotCreated(path, file.errorString());
        }
        return false;
    }
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        return fail(file, reason, failure(file, errno));
    }
    return commit(file, reason, durability);
}

bool replaceWith(const QString& finished, const QString& target, QString* reason) {
    const QByteArray from = QFile::encodeName(finished);
    const QByteArray to = QFile::encodeName(target);
    auto refuse = [&](int error) {
        ::unlink(from.constData());
        if (reason) {
            *reason = systemReason(error);
        }
        return false;
    };
    const int fd = ::open(from.constData(), O_RDONLY);
    if (fd < 0) {
        return refuse(errno);
    }
    const bool ready = ::fchmod(fd, modeFor(to)) == 0 && ::fsync(fd) == 0;
    const int readyError = errno;
    ::close(fd);
    if (!ready) {
        return refuse(readyError);
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        return refuse(errno);
    }
    syncFolderOf(target);
    return true;
}

} // namespace SafeFile
