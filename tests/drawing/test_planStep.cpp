// One step of the user over the job rows and the drawing databases: both kept, or both as before,
// whichever store fails and whenever it fails.
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "drawing/PlanStep.h"
#include "platform/cad/DbaseFile.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/DrawingTableCache.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

class PlanStepTest : public ::testing::Test {
protected:
    PlanStepTest() {
        main = JobFiles::drawingBasePath(dir.path(), QStringLiteral("DBCMain"));
        termo = JobFiles::drawingBasePath(dir.path(), QStringLiteral("DBCTermo"));
        for (const QString& p : {main, termo}) {
            dbc.CreateDrawingDb(p);
            dbc.AddLine(QString(), 0, 0, 1, 1);
            dbc.OpenDrawingDb(QString());
        }
        const QString file = dir.filePath(QStringLiteral("lavoro.dat"));
        JobDatabase::createFromSchema(file);
        db = JobDatabase::open(file);
        db->exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        db->exec(QStringLiteral("CREATE TABLE zona (id INTEGER PRIMARY KEY)"));
        // A row naming a zone that does not exist is refused only when the transaction commits.
        db->exec(QStringLiteral("CREATE TABLE riga (zona INTEGER REFERENCES zona(id) "
                                "DEFERRABLE INITIALLY DEFERRED)"));
    }
    ~PlanStepTest() override {
        DbaseFile::setRenameFunction({});
        for (const QString& p : {main, termo}) {
            DrawingTableCache::instance().discard(p);
        }
    }

    // The step's work: a row and a line in each drawing database.
    void lavora(int zona) {
        db->exec(QStringLiteral("INSERT INTO riga (zona) VALUES (?)"), {zona});
        for (const QString& p : {main, termo}) {
            dbc.OpenDrawingDb(p);
            dbc.AddLine(QString(), 5, 5, 6, 6);
            dbc.OpenDrawingDb(QString());
        }
    }
    // The entities of a drawing database, from memory or (fromDisk) read again from its files.
    long entita(const QString& path, bool fromDisk) {
        if (fromDisk) {
            DrawingTableCache::instance().discard(path);
        }
        DrawingStore reader;
        reader.OpenDrawingDb(path);
        long n = 0;
        for (reader.Seek(QStringLiteral("E"));
             !reader.Eof() && reader.GetField(QStringLiteral("SECTION")) == "E"; reader.Skip()) {
            ++n;
        }
        return n;
    }
    long righe() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM riga")).toLongLong(); }

    QTemporaryDir dir;
    QString main, termo;
    DrawingStore dbc;
    std::shared_ptr<Database> db;
};

} // namespace

TEST_F(PlanStepTest, ACommittedStepKeepsRowsAndDrawingsOnDisk) {
    db->exec(QStringLiteral("INSERT INTO zona (id) VALUES (1)"));
    {
        PlanStep passo(db, {main, termo});
        lavora(1);
        // Inside the step nothing has reached the files yet.
        EXPECT_EQ(entita(main, false), 2);
        passo.commit();
    }
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(entita(main, true), 2);
    EXPECT_EQ(entita(termo, true), 2);
}

TEST_F(PlanStepTest, AFailureAnywhereLeavesRowsAndDrawingsAsBeforeInMemoryAndOnDisk) {
    struct Caso {
        const char* nome;
        const char* fileCheFallisce; // a drawing file whose write fails at the commit, or none
        bool rigaRifiutata;          // the job transaction's commit fails
        bool lanciaPrima;            // the step's own work fails before the commit
    } casi[] = {
        {"the work fails half-way", nullptr, false, true},
        {"the first drawing's write fails", "DBCMain.dbf", false, false},
        {"the second drawing's write fails after the first was written", "DBCTermo.dbf", false, false},
        {"the rows' commit fails after both drawings were written", nullptr, true, false},
    };
    db->exec(QStringLiteral("INSERT INTO zona (id) VALUES (1)"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString fallisce = QLatin1String(c.fileCheFallisce);
        DbaseFile::setRenameFunction([fallisce](const QString& from, const QString& to) {
            return (fallisce.isEmpty() || !to.endsWith(fallisce)) &&
                   std::rename(qPrintable(from), qPrintable(to)) == 0;
        });
        EXPECT_ANY_THROW({
            PlanStep passo(db, {main, termo});
            lavora(c.rigaRifiutata ? 99 : 1);
            if (c.lanciaPrima) {
                throw std::runtime_error("the command failed");
            }
            passo.commit();
        });
        DbaseFile::setRenameFunction({});
        EXPECT_EQ(righe(), 0);
        for (const QString& p : {main, termo}) {
            EXPECT_EQ(entita(p, false), 1) << qPrintable(p);
            EXPECT_EQ(entita(p, true), 1) << qPrintable(p);
        }
    }
    // The next step works.
    {
        PlanStep passo(db, {main, termo});
        lavora(1);
        passo.commit();
    }
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(entita(main, true), 2);
    EXPECT_EQ(entita(termo, true), 2);
}

TEST_F(PlanStepTest, ADrawingThatDoesNotExistYetIsLeftOutAndAClosedStepWritesAtOnceAgain) {
    const QString griglia = JobFiles::drawingBasePath(dir.path(), QStringLiteral("DBCGrid"));
    {
        PlanStep passo(nullptr, {main, griglia, QString()});
        passo.commit();
    }
    EXPECT_FALSE(DrawingTableCache::instance().isWriteDeferred(main));
    // Outside a step a close writes the file again.
    dbc.OpenDrawingDb(main);
    dbc.AddLine(QString(), 2, 2, 3, 3);
    dbc.OpenDrawingDb(QString());
    EXPECT_EQ(entita(main, true), 2);
}
