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
// The files of a drawing database given its base path (folder/NAME): NAME.dbf, NAME.ndx, and NAME.cpg,
// which tells other dBase readers that the texts are UTF-8.
QString dbfPath(const QString& basePath);
QString ndxPath(const QString& basePath);
QString cpgPath(const QString& basePath);

// A plan step in progress: each drawing database's new content is written beside it as NAME.dbf.step
// before anything is put in place, and the step's journal in the job folder names them. Both are part
// of the job until the step is completed or undone (at its end, or at the job's next opening): a copy
// of a job cut short in a step carries them and completes the same step when it is opened.
inline constexpr const char* StepSuffix = ".step";
inline constexpr const char* StepJournalName = "PrjVentilari.passo";
QString stepPath(const QString& basePath);
QString stepJournalPath(const QString& folder);

// The lock file held while a program has the job open. It is no file of the job: never copied, zipped
// or converted with it.
inline constexpr const char* LockFileName = ".PrjVentilari.lock";
QString lockPath(const QString& folder);

// Whether a name inside a job folder (relative to it) is a working file of a session rather than part
// of the job: the lock file, SQLite's journals beside the job database, and a temporary drawing file
// left by an interrupted save. Copies and archives of the job leave these out.
bool isSessionFile(const QString& relativeName);

// Every file of a job: the job database, then each drawing database's .dbf, .ndx and .cpg.
QStringList jobFileNames();
QStringList jobFilePaths(const QString& folder);

} // namespace JobFiles
