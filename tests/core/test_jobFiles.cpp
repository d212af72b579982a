#include "core/JobFiles.h"

#include <gtest/gtest.h>

TEST(JobFiles, NamesEveryFileOfAJobFolder) {
    EXPECT_EQ(JobFiles::jobFileNames(),
              (QStringList{"PrjVentilari.dat", "DBCMain.dbf", "DBCMain.ndx", "DBCAppoggio.dbf",
                           "DBCAppoggio.ndx", "DBCGrid.dbf", "DBCGrid.ndx", "DBCTermo.dbf", "DBCTermo.ndx"}));
    EXPECT_EQ(JobFiles::drawingDatabaseNames(),
              (QStringList{"DBCMain", "DBCAppoggio", "DBCGrid", "DBCTermo"}));
}

TEST(JobFiles, PathsWithOrWithoutTheFinalSlash) {
    for (const char* folder : {"/lavori/Capannone 3", "/lavori/Capannone 3/"}) {
        const QString f = QString::fromUtf8(folder);
        EXPECT_EQ(JobFiles::jobDatabasePath(f), "/lavori/Capannone 3/PrjVentilari.dat");
        const QStringList paths = JobFiles::jobFilePaths(f);
        ASSERT_EQ(paths.size(), 9);
        EXPECT_EQ(paths.first(), "/lavori/Capannone 3/PrjVentilari.dat");
        EXPECT_EQ(paths.last(), "/lavori/Capannone 3/DBCTermo.ndx");
        const QString base = JobFiles::drawingBasePath(f, QStringLiteral("DBCTermo"));
        EXPECT_EQ(base, "/lavori/Capannone 3/DBCTermo");
        EXPECT_EQ(JobFiles::dbfPath(base), "/lavori/Capannone 3/DBCTermo.dbf");
        EXPECT_EQ(JobFiles::ndxPath(base), "/lavori/Capannone 3/DBCTermo.ndx");
    }
}
