// One step of the user over the job rows and the drawing databases: both kept, or both as before,
// whichever store fails and whenever it fails.
#include "core/Database.h"
#include "core/JobFiles.h"
#include "drawing/PlanStep.h"
#include "platform/cad/DbaseFile.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/DrawingTableCache.h"
#include "support/PlanFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The plan of a new job whose main and unit-heater drawings hold one line each, and two tables of its
// own in the job database.
class PlanStepTest : public ::testing::Test, protected PlanFixture {
protected:
    PlanStepTest() : PlanFixture(Lavoro::Schema) {
        for (const QString& p : {main, termo}) {
            dbc.OpenDrawingDb(p);
            dbc.AddLine(QString(), 0, 0, 1, 1);
            dbc.OpenDrawingDb(QString());
        }
        db->exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        db->exec(QStringLiteral("CREATE TABLE zona (id INTEGER PRIMARY KEY)"));
        // A row naming a zone that does not exist is refused only when the transaction commits.
        db->exec(QStringLiteral("CREATE TABLE riga (zona INTEGER REFERENCES zona(id) "
                                "DEFERRABLE INITIALLY DEFERRED)"));
    }
    ~PlanStepTest() override { DbaseFile::setRenameFunction({}); }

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

    const QString main = piano.percorsi().NomeDBGraficoMAIN;
    const QString termo = piano.percorsi().NomeDBGraficoTERMO;
    const std::shared_ptr<Database>& db = piano.database();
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

TEST_F(PlanStepTest, AFailureBeforeTheRowsCommitLeavesRowsAndDrawingsAsBeforeInMemoryAndOnDisk) {
    // A folder planted where the step writes a file makes that write fail, as a full disk would.
    const QString journal = JobFiles::stepJournalPath(cartella());
    struct Caso {
        const char* nome;
        QString ostacolo;   // the file whose write fails, or none
        bool rigaRifiutata; // the job transaction's commit fails
        bool lanciaPrima;   // the step's own work fails before the commit
    } casi[] = {
        {"the work fails half-way", {}, false, true},
        {"the first drawing cannot be staged", JobFiles::stepPath(main), false, false},
        {"the second drawing cannot be staged after the first was", JobFiles::stepPath(termo), false, false},
        {"the journal cannot be written", journal, false, false},
        {"the rows' commit fails after the drawings and the journal were written", {}, true, false},
    };
    db->exec(QStringLiteral("INSERT INTO zona (id) VALUES (1)"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (!c.ostacolo.isEmpty()) {
            ASSERT_TRUE(QDir().mkdir(c.ostacolo));
        }
        EXPECT_ANY_THROW({
            PlanStep passo(db, {main, termo});
            lavora(c.rigaRifiutata ? 99 : 1);
            if (c.lanciaPrima) {
                throw std::runtime_error("the command failed");
            }
            passo.commit();
        });
        if (!c.ostacolo.isEmpty()) {
            ASSERT_TRUE(QDir().rmdir(c.ostacolo));
        }
        EXPECT_EQ(righe(), 0);
        for (const QString& p : {main, termo}) {
            EXPECT_EQ(entita(p, false), 1) << qPrintable(p);
            EXPECT_EQ(entita(p, true), 1) << qPrintable(p);
            EXPECT_FALSE(QFileInfo::exists(JobFiles::stepPath(p)));
        }
        EXPECT_FALSE(QFileInfo::exists(journal));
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
    EXPECT_FALSE(QFileInfo::exists(journal));
}

// Once the rows are committed the step holds: a drawing that cannot be put in place then is completed
// from its staged file, by the next step or at the next opening.
TEST_F(PlanStepTest, ADrawingThatCannotBePutInPlaceAfterTheRowsCommittedIsCompletedLater) {
    db->exec(QStringLiteral("INSERT INTO zona (id) VALUES (1)"));
    DbaseFile::setRenameFunction([](const QString& from, const QString& to) {
        return !to.endsWith(QStringLiteral("DBCTermo.dbf")) &&
               std::rename(qPrintable(from), qPrintable(to)) == 0;
    });
    EXPECT_ANY_THROW({
        PlanStep passo(db, {main, termo});
        lavora(1);
        passo.commit();
    });
    EXPECT_EQ(righe(), 1);
    EXPECT_TRUE(QFileInfo::exists(JobFiles::stepJournalPath(cartella())));
    EXPECT_TRUE(QFileInfo::exists(JobFiles::stepPath(termo)));
    DbaseFile::setRenameFunction({});
    // The job opened again: the step completed before anything is read.
    PlanStep::CompletaPassoInterrotto(cartella(), db.get());
    EXPECT_EQ(entita(main, true), 2);
    EXPECT_EQ(entita(termo, true), 2);
    EXPECT_FALSE(QFileInfo::exists(JobFiles::stepJournalPath(cartella())));
    EXPECT_FALSE(QFileInfo::exists(JobFiles::stepPath(termo)));
}

// What a step cut short can leave in the job folder, settled at the opening.
TEST_F(PlanStepTest, TheOpeningCompletesOrUndoesWhatAStepLeft) {
    const QString journal = JobFiles::stepJournalPath(cartella());
    const qint64 versione = db->scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
    // A staged main drawing with three entities, as a step writes it before its journal.
    const auto staged = [&] {
        DrawingStore scratch;
        scratch.CreateDrawingDb(main);
        for (int i = 0; i < 3; ++i) {
            scratch.AddLine(QString(), i, 0, i, 1);
        }
        scratch.OpenDrawingDb(QString());
        QFile::rename(JobFiles::dbfPath(main), JobFiles::stepPath(main));
        DrawingTableCache::instance().discard(main);
        // The main drawing as it was: one entity.
        DrawingStore before;
        before.CreateDrawingDb(main);
        before.AddLine(QString(), 0, 0, 1, 1);
        before.OpenDrawingDb(QString());
        DrawingTableCache::instance().discard(main);
    };
    const auto scrivi = [&](const QByteArray& text) {
        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    const QByteArray mark = QByteArray::number(versione + 1);
    struct Caso {
        const char* nome;
        QByteArray journal; // empty: none
        bool rowsCommitted;
        long entitaDopo;
    } casi[] = {
        {"staged, no journal yet: the step never happened", {}, false, 1},
        {"journal whole, rows committed: completed", "Ventilari passo 1\nrighe " + mark + "\nDBCMain\nfine\n",
         true, 3},
        {"journal whole, rows not committed: undone",
         "Ventilari passo 1\nrighe " + mark + "\nDBCMain\nfine\n", false, 1},
        {"journal without rows: completed", "Ventilari passo 1\nrighe -\nDBCMain\nfine\n", false, 3},
        {"journal cut short: undone", "Ventilari passo 1\nrighe -\nDBCMain\n", false, 1},
        {"journal naming a file of no job: undone, nothing else touched",
         "Ventilari passo 1\nrighe -\n../DBCMain\nfine\n", false, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        staged();
        if (!c.journal.isEmpty()) {
            scrivi(c.journal);
        }
        db->exec(QStringLiteral("PRAGMA user_version = %1").arg(c.rowsCommitted ? versione + 1 : versione));
        PlanStep::CompletaPassoInterrotto(cartella(), db.get());
        EXPECT_EQ(entita(main, true), c.entitaDopo);
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_FALSE(QFileInfo::exists(JobFiles::stepPath(main)));
    }
}

TEST_F(PlanStepTest, ADrawingThatDoesNotExistYetIsLeftOutAndAClosedStepWritesAtOnceAgain) {
    const QString griglia = JobFiles::drawingBasePath(cartella(), QStringLiteral("DBCGrid"));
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
