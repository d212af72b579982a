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

QStringList jobFileNames() {
    QStringList names{QLatin1String(JobDatabaseName)};
    for (const QString& name : drawingDatabaseNames()) {
        names << dbfPath(name) << ndxPath(name);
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
