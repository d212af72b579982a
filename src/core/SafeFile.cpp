#include "core/SafeFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool commit(QSaveFile& file, QString* reason, Durability durability) {
    if (!file.isOpen()) {
        return fail(file, reason, file.errorString());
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
            *reason = file.errorString();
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
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced) {
        return refuse(syncError);
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        return refuse(errno);
    }
    syncFolderOf(target);
    return true;
}

} // namespace SafeFile
