#include "project/ComprimiLavoro.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "core/JobFiles.h"
#include "platform/zip/ZipFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace ComprimiLavoro {

namespace {

// Removes the zips' folders at the program's end (static destruction runs at a normal exit).
struct CartelleDaRimuovere {
    QStringList cartelle;
    ~CartelleDaRimuovere() {
        for (const QString& c : cartelle) {
            QDir(c).removeRecursively();
        }
    }
};
CartelleDaRimuovere& cartelleDaRimuovere() {
    static CartelleDaRimuovere c;
    return c;
}

// Copies the job folder's files (subfolders included) into `a`, the job database by backup.
void copiaCartella(const QString& da, const QString& a) {
    QDir sorgente(da);
    QDirIterator it(da, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relativo = sorgente.relativeFilePath(file);
        // The database's journal or write-ahead files belong to the open connection (the backup
        // already holds everything committed); the lock and temporary files are the session's too.
        if (JobFiles::isSessionFile(relativo)) {
            continue;
        }
        const QString copia = QDir(a).filePath(relativo);
        if (!QDir().mkpath(QFileInfo(copia).absolutePath())) {
            throw AppError(ErrorCodes::PathFileAccess, copia);
        }
        if (relativo == QLatin1String(JobFiles::JobDatabaseName)) {
            // The backup holds everything committed, even while the window has the job open.
            Database::open(file, Database::Access::ReadOnly)->backupTo(copia);
        } else if (!QFile::copy(file, copia)) {
            throw AppError(ErrorCodes::PathFileAccess, QStringLiteral("Copia di %1 non riuscita").arg(file));
        }
    }
}

} // namespace

QString ComprimiCartella(const QString& cartellaLavoro, const QString& nome) {
    const QFileInfo info(cartellaLavoro);
    if (!info.isDir()) {
        throw AppError(ErrorCodes::PathNotFound, QDir::toNativeSeparators(cartellaLavoro));
    }
    // A folder of its own for each zip: no name an earlier run or another user chose can be reused.
    QTemporaryDir temporanea(QDir(QDir::tempPath()).filePath(QStringLiteral("ventilari-mail-XXXXXX")));
    if (!temporanea.isValid()) {
        throw AppError(ErrorCodes::PathFileAccess, temporanea.errorString());
    }
    const QString copia = temporanea.filePath(nome);
    const QString zip = temporanea.filePath(nome + QStringLiteral(".zip"));
    try {
        if (!QDir().mkpath(copia)) {
            throw AppError(ErrorCodes::PathFileAccess, copia);
        }
        copiaCartella(info.absoluteFilePath(), copia);
        ZipFolder::zipFolder(copia, nome, zip);
    } catch (...) {
        temporanea.remove();
        throw;
    }
    QDir(copia).removeRecursively();
    temporanea.setAutoRemove(false);
    cartelleDaRimuovere().cartelle << temporanea.path();
    return zip;
}

QStringList CartelleTemporanee() {
    return cartelleDaRimuovere().cartelle;
}

} // namespace ComprimiLavoro
