/*
 * Builds the names and paths of a job folder's files by joining text; nothing here looks at the
 * disk, so a returned path need not exist. The lists and the session-file test are derived from
 * the same name functions, so a name changed there changes everywhere.
 */
#include "core/JobFiles.h"

#include "core/modGenerale.h"

namespace JobFiles {

QStringList drawingDatabaseNames() {
    return {QStringLiteral("DBCMain"), QStringLiteral("DBCAppoggio"), QStringLiteral("DBCGrid"),
            QStringLiteral("DBCTermo")};
}

QString jobDatabasePath(const QString& folder) {
    return modGenerale::AggiungiBarra(folder) + QLatin1String(JobDatabaseName);
}

QString drawingBasePath(const QString& folder, const QString& name) {
    return modGenerale::AggiungiBarra(folder) + name;
}

QString dbfPath(const QString& basePath) {
    return basePath + QStringLiteral(".dbf");
}
QString ndxPath(const QString& basePath) {
    return basePath + QStringLiteral(".ndx");
}
QString cpgPath(const QString& basePath) {
    return basePath + QStringLiteral(".cpg");
}

QString stepPath(const QString& basePath) {
    return dbfPath(basePath) + QLatin1String(StepSuffix);
}

QString stepJournalPath(const QString& folder) {
    return modGenerale::AggiungiBarra(folder) + QLatin1String(StepJournalName);
}

QString lockPath(const QString& folder) {
    return modGenerale::AggiungiBarra(folder) + QLatin1String(LockFileName);
}

// Names are matched exactly, letter case included. The hyphen after the database name catches
// PrjVentilari.dat-journal or PrjVentilari.dat-wal but not PrjVentilari.dat itself.
bool isSessionFile(const QString& relativeName) {
    if (relativeName == QLatin1String(LockFileName) ||
        relativeName.startsWith(QLatin1String(JobDatabaseName) + QLatin1Char('-'))) {
        return true;
    }
    // A bare name serves as base path here, giving names relative to the folder such as
    // DBCMain.dbf.tmp. Step files end in .step, so they do not match and stay part of the job.
    for (const QString& name : drawingDatabaseNames()) {
        for (const QString& file : {dbfPath(name), ndxPath(name)}) {
            if (relativeName == file + QStringLiteral(".tmp")) {
                return true;
            }
        }
    }
    return false;
}

// One database and four drawings of three files each: 13 names.
QStringList jobFileNames() {
    QStringList names{QLatin1String(JobDatabaseName)};
    for (const QString& name : drawingDatabaseNames()) {
        names << dbfPath(name) << ndxPath(name) << cpgPath(name);
    }
    return names;
}

QStringList jobFilePaths(const QString& folder) {
    QStringList paths;
    for (const QString& name : jobFileNames()) {
        paths << modGenerale::AggiungiBarra(folder) + name;
    }
    return paths;
}

} // namespace JobFiles
