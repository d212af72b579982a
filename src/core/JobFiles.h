#pragma once

#include <QString>
#include <QStringList>

// The one place that names the files of a job folder. Linux names are case-sensitive, so every part of
// the program (drawing store, save-as, job browser, conversion) asks here instead of spelling a name.
namespace JobFiles {

// The job database's file name.
inline constexpr const char* JobDatabaseName = "PrjVentilari.dat";

// The four drawing databases of a job, in the order the save-as copy writes them.
QStringList drawingDatabaseNames(); // DBCMain, DBCAppoggio, DBCGrid, DBCTermo

// Paths inside a job folder (the folder with or without a trailing '/').
QString jobDatabasePath(const QString& folder);
// The drawing database's base path (folder + name, no extension), as the drawing control opens it.
QString drawingBasePath(const QString& folder, const QString& name);
// The two files of a drawing database given its base path (folder/NAME): NAME.dbf and NAME.ndx.
QString dbfPath(const QString& basePath);
QString ndxPath(const QString& basePath);

// Every file of a job: the job database, then each drawing database's .dbf and .ndx pair.
QStringList jobFileNames();
QStringList jobFilePaths(const QString& folder);

} // namespace JobFiles
