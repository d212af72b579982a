#include "core/JobLock.h"

#include "core/AppError.h"
#include "core/ErrorCodes.h"
#include "core/FolderOperations.h"
#include "core/JobFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <map>

struct JobLock::File {
    explicit File(const QString& path) : lock(path) {}
    QLockFile lock;
};

namespace {

// This program's holds, by canonical folder: a job opened again while its window is still closing
// shares the hold instead of locking itself out.
std::map<QString, std::weak_ptr<JobLock>>& holds() {
    static std::map<QString, std::weak_ptr<JobLock>> map;
    return map;
}

QString keyOf(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

} // namespace

JobLock::JobLock(QString folder, std::unique_ptr<File> file)
    : folder_(std::move(folder)), file_(std::move(file)) {}

JobLock::~JobLock() {
    file_->lock.unlock();
    holds().erase(keyOf(folder_));
}

std::shared_ptr<JobLock> JobLock::acquire(const QString& folderData) {
    const QString folder = FolderOperations::WithoutTrailingSlash(folderData);
    const QString key = keyOf(folder);
    if (auto held = holds()[key].lock()) {
        return held;
    }
    const QString path = JobFiles::lockPath(folder);
    auto file = std::make_unique<File>(path);
    // Never stale by age: a job stays open for days. A lock whose process is gone (same computer) is
    // stale and taken over by tryLock.
    file->lock.setStaleLockTime(0);
    bool locked = file->lock.tryLock(0);
    if (!locked && file->lock.error() == QLockFile::LockFailedError) {
        // A lock naming this very program, which holds no such job, came with a copied folder: stale.
        qint64 pid = 0;
        QString host;
        QString application;
        if (file->lock.getLockInfo(&pid, &host, &application) && pid == QCoreApplication::applicationPid() &&
            host == QSysInfo::machineHostName() && file->lock.removeStaleLockFile()) {
            locked = file->lock.tryLock(0);
        }
    }
    if (!locked) {
        if (file->lock.error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host;
            QString application;
            file->lock.getLockInfo(&pid, &host, &application);
            const QDateTime since = QFileInfo(path).lastModified();
            throw JobHeldElsewhere(
                ErrorCodes::PermissionDenied,
                QStringLiteral("Il lavoro %1 è aperto in un altro programma (computer %2, processo %3, "
                               "dalle %4): non può essere aperto qui finché non viene chiuso là.")
                    .arg(QDir::toNativeSeparators(folder), host.isEmpty() ? QStringLiteral("?") : host)
                    .arg(pid)
                    .arg(since.toString(QStringLiteral("HH:mm 'del' dd/MM/yyyy"))));
        }
        const QFileInfo info(folder);
        const bool protectedFolder = info.isDir() && !info.isWritable();
        throw AppError(protectedFolder ? ErrorCodes::PermissionDenied : ErrorCodes::PathFileAccess,
                       protectedFolder
                           ? QStringLiteral("La cartella del lavoro %1 è protetta da scrittura: impossibile "
                                            "modificare il lavoro.")
                                 .arg(QDir::toNativeSeparators(folder))
                           : QStringLiteral("Impossibile creare il file di blocco del lavoro %1.").arg(path));
    }
    std::shared_ptr<JobLock> lock(new JobLock(folder, std::move(file)));
    holds()[key] = lock;
    return lock;
}
