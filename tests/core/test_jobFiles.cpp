/*
 * Checks the names and paths that make up a job folder, and which names count as working files of
 * a session. It works on text alone and creates no file. A drawing's base path is the folder plus
 * a name without extension, and the dbf, ndx and cpg paths are built from it.
 */
#include "core/JobFiles.h"

#include <gtest/gtest.h>

TEST(JobFiles, NamesEveryFileOfAJobFolder) {
    // One job database plus four drawing databases with three files each: 1 + 4 * 3 = 13, the size
    // the path test expects.
    EXPECT_EQ(JobFiles::jobFileNames(),
              (QStringList{"PrjVentilari.dat", "DBCMain.dbf", "DBCMain.ndx", "DBCMain.cpg", "DBCAppoggio.dbf",
                           "DBCAppoggio.ndx", "DBCAppoggio.cpg", "DBCGrid.dbf", "DBCGrid.ndx", "DBCGrid.cpg",
                           "DBCTermo.dbf", "DBCTermo.ndx", "DBCTermo.cpg"}));
    EXPECT_EQ(JobFiles::drawingDatabaseNames(),
              (QStringList{"DBCMain", "DBCAppoggio", "DBCGrid", "DBCTermo"}));
}

TEST(JobFiles, PathsWithOrWithoutTheFinalSlash) {
    // Both spellings must give the same paths, without a doubled slash.
    for (const char* folder : {"/lavori/Capannone 3", "/lavori/Capannone 3/"}) {
        const QString f = QString::fromUtf8(folder);
        EXPECT_EQ(JobFiles::jobDatabasePath(f), "/lavori/Capannone 3/PrjVentilari.dat");
        const QStringList paths = JobFiles::jobFilePaths(f);
        ASSERT_EQ(paths.size(), 13);
        EXPECT_EQ(paths.first(), "/lavori/Capannone 3/PrjVentilari.dat");
        EXPECT_EQ(paths.last(), "/lavori/Capannone 3/DBCTermo.cpg");
        const QString base = JobFiles::drawingBasePath(f, QStringLiteral("DBCTermo"));
        EXPECT_EQ(base, "/lavori/Capannone 3/DBCTermo");
        EXPECT_EQ(JobFiles::dbfPath(base), "/lavori/Capannone 3/DBCTermo.dbf");
        EXPECT_EQ(JobFiles::ndxPath(base), "/lavori/Capannone 3/DBCTermo.ndx");
        EXPECT_EQ(JobFiles::cpgPath(base), "/lavori/Capannone 3/DBCTermo.cpg");
        EXPECT_EQ(JobFiles::lockPath(f), "/lavori/Capannone 3/.PrjVentilari.lock");
    }
}

// What a copy or an archive of the job leaves out: the working files of a session.
TEST(JobFiles, TellsSessionFilesFromJobFiles) {
    for (const char* name : {".PrjVentilari.lock", "PrjVentilari.dat-journal", "PrjVentilari.dat-wal",
                             "DBCMain.dbf.tmp", "DBCTermo.ndx.tmp"}) {
        EXPECT_TRUE(JobFiles::isSessionFile(QString::fromUtf8(name))) << name;
    }
    // A .tmp ending alone is not enough, and a name with a folder in front does not match.
    for (const char* name : {"PrjVentilari.dat", "DBCMain.dbf", "DBCMain.cpg", "pianta.dxf", "note.tmp",
                             "sub/.PrjVentilari.lock"}) {
        EXPECT_FALSE(JobFiles::isSessionFile(QString::fromUtf8(name))) << name;
    }
}
