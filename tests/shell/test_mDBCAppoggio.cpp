/*
 * Runs the job conversion on real database and drawing files in a temporary folder and checks what
 * it leaves behind. The fixture builds an old job with its drawings and installs mDBCAppoggio as
 * the graphic steps. A test then queues the answers to the message boxes and calls
 * ControlloVersioneLavoro. A successful conversion is checked through the ids in DatiGenerali and
 * the blocks read back from the drawings, a failed one by comparing the folder's bytes with a copy
 * taken just before.
 */
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "core/modConversione.h"
#include "platform/cad/DrawingStore.h"
#include "shell/mDBCAppoggio.h"
#include "support/JobFixture.h"
#include "support/OldJobFixture.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Blocco {
    QString id;
    int membri = 0;
};

// The block definitions of a drawing database by name, with the number of their member records.
std::map<QString, Blocco> blocchi(const QString& base) {
    DrawingStore s;
    s.OpenDrawingDb(base);
    std::map<QString, Blocco> result;
    // The walk counts on the N records standing next to each other: it starts at the first one and
    // ends at the first record of another section.
    s.Seek(QStringLiteral("N"));
    while (!s.Eof() && s.GetField(QStringLiteral("SECTION")) == QLatin1String("N")) {
        // Two definitions with the same name share one entry, and the one read later leaves its id
        // there.
        result[s.GetField(QStringLiteral("DESCR")).trimmed()].id = s.GetField(QStringLiteral("ID")).trimmed();
        s.Skip(1);
    }
    for (auto& [name, b] : result) {
        // Members are found by section letter plus block id. The loop compares both fields again
        // on each record, so the count stops where another block's members begin.
        s.Seek(QStringLiteral("B") + b.id);
        while (s.Found() && !s.Eof() && s.GetField(QStringLiteral("SECTION")) == QLatin1String("B") &&
               s.GetField(QStringLiteral("ID")).trimmed() == b.id) {
            ++b.membri;
            s.Skip(1);
        }
    }
    s.OpenDrawingDb(QString());
    return result;
}

// Maps file names to whole contents, so comparing two results reveals a file that was added,
// removed or changed. Subfolders are not entered.
std::map<QString, QByteArray> folderBytes(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        files[name] = fileBytes(folder + QLatin1Char('/') + name);
    }
    return files;
}

// The order of the members matters: root must exist before job is derived from it, and job before
// db.
struct RealDrawingsFixture : ::testing::Test {
    QTemporaryDir root;
    QString job = root.filePath(QStringLiteral("Job1"));
    QString db = JobFiles::jobDatabasePath(job);
    QString pilastro;
    QString centrale;
    ScriptedUiScope ui;

    // Builds the job database and four drawings, and keeps the ids of the plan's blocks for the
    // tests to compare with.
    void makeJob(OldJob::Kind kind, const QString& versione = {}) {
        QDir().mkpath(job);
        OldJob::make(db, kind, versione);
        DrawingStore s;
        s.CreateDrawingDb(JobFiles::drawingBasePath(job, QStringLiteral("DBCMain")));
        for (const QString& name :
             {QStringLiteral("PILASTRO"), QStringLiteral("CENTRALE"), QStringLiteral("PILASTRO")}) {
            s.BeginBlock(name);
            s.AddLine(QString(), 0, 0, 1, 1);
            // The id is kept trimmed, the same form blocchi returns. PILASTRO comes up twice, so
            // the third pass overwrites the id of the first and pilastro names the later block.
            s.EndBlock();
            (name == QLatin1String("CENTRALE") ? centrale : pilastro) = s.CurrentId().trimmed();
        }
        // These drawings start without blocks, so a VENTILAROSBP found in them later was put there
        // by the conversion.
        for (const QString& name :
             {QStringLiteral("DBCAppoggio"), QStringLiteral("DBCGrid"), QStringLiteral("DBCTermo")}) {
            s.CreateDrawingDb(JobFiles::drawingBasePath(job, name));
        }
        s.OpenDrawingDb(QString());
    }

    void SetUp() override {
        // The steps are passed as a factory that builds a new mDBCAppoggio on each call.
        modConversione::ImpostaPassiGrafici([] { return std::make_unique<mDBCAppoggio>(); });
        modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
            buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
    }
    // The factory is program-wide, so it is replaced here to keep it out of later tests.
    void TearDown() override { modConversione::ImpostaPassiGrafici({}); }
};

} // namespace

TEST_F(RealDrawingsFixture, TheFullConversionAddsTheDoorUnitBlockAndFindsThePlantAndPillarBlocks) {
    makeJob(OldJob::Kind::NoVersionRecord);
    // Answers are queued before the call because the conversion asks its question while it runs.
    ui->answer(MsgBox::Yes);
    ASSERT_TRUE(modConversione::ControlloVersioneLavoro(job, db));

    auto d = JobDatabase::open(db);
    Query g = d->query(
        QStringLiteral("SELECT IDBloccoCentrale, IDBloccoPilastro, IDBloccoVentorUSP FROM DatiGenerali"));
    ASSERT_TRUE(g.next());
    EXPECT_EQ(g.text(QStringLiteral("IDBloccoCentrale")), centrale);
    EXPECT_EQ(g.text(QStringLiteral("IDBloccoPilastro")), pilastro); // the later of the two
    const auto termo = blocchi(JobFiles::drawingBasePath(job, QStringLiteral("DBCTermo")));
    ASSERT_EQ(termo.count(QStringLiteral("VENTILAROSBP")), 1u);
    // The id in the job database is the one the block has in DBCTermo; for DBCAppoggio only the
    // presence and the ten members are checked.
    EXPECT_EQ(termo.at(QStringLiteral("VENTILAROSBP")).id, g.text(QStringLiteral("IDBloccoVentorUSP")));
    EXPECT_EQ(termo.at(QStringLiteral("VENTILAROSBP")).membri, 10);
    const auto appoggio = blocchi(JobFiles::drawingBasePath(job, QStringLiteral("DBCAppoggio")));
    ASSERT_EQ(appoggio.count(QStringLiteral("VENTILAROSBP")), 1u);
    EXPECT_EQ(appoggio.at(QStringLiteral("VENTILAROSBP")).membri, 10);

    DrawingStore s;
    s.OpenDrawingDb(JobFiles::drawingBasePath(job, QStringLiteral("DBCTermo")));
    // Without this flag the loop would pass even if no layer had the name.
    bool layer = false;
    for (const auto& l : s.layers()) {
        if (l.name == QLatin1String("LineeVentilari")) {
            layer = true;
            EXPECT_EQ(l.colour, 7);
            EXPECT_EQ(l.lineCode, 1);
        }
    }
    EXPECT_TRUE(layer);
}

TEST_F(RealDrawingsFixture, APlanWithoutTheBlocksLeavesTheIdsEmpty) {
    makeJob(OldJob::Kind::Version20, QStringLiteral("2.0"));
    DrawingStore s;
    // Creating DBCMain again replaces the plan made by makeJob with one that holds no blocks.
    s.CreateDrawingDb(JobFiles::drawingBasePath(job, QStringLiteral("DBCMain")));
    s.OpenDrawingDb(QString());
    ui->answer(MsgBox::Yes);
    ASSERT_TRUE(modConversione::ControlloVersioneLavoro(job, db));
    auto d = JobDatabase::open(db);
    // In SQLite joining NULL gives NULL, so a result of "|" shows that both columns hold empty
    // text and not NULL.
    EXPECT_EQ(
        d->scalar(QStringLiteral("SELECT IDBloccoCentrale || '|' || IDBloccoPilastro FROM DatiGenerali"))
            .toString(),
        QStringLiteral("|"));
}

TEST_F(RealDrawingsFixture, AFailureAfterTheDrawingsWereWrittenPutsEveryFileBack) {
    makeJob(OldJob::Kind::Version1, QStringLiteral("1.5"));
    {
        // The version stamp, the conversion's last change, fails.
        auto d = Database::open(db);
        d->exec(QStringLiteral(
            "CREATE TRIGGER guasto BEFORE UPDATE ON _Info BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    }
    // Taken after the inner block has closed its connection, so the trigger belongs to the state
    // that must come back.
    const auto before = folderBytes(job);
    ui->answer(MsgBox::Yes);
    // Yes accepts the conversion, Ignore answers the error box raised when the trigger aborts the
    // update.
    ui->answer(MsgBox::Ignore);
    EXPECT_FALSE(modConversione::ControlloVersioneLavoro(job, db));
    EXPECT_TRUE(ui->boxes().back().text.contains(QStringLiteral("CONVERSIONE LAVORO")));
    EXPECT_EQ(folderBytes(job), before);
    // Nothing of the failed conversion is left in memory either.
    EXPECT_EQ(blocchi(JobFiles::drawingBasePath(job, QStringLiteral("DBCTermo")))
                  .count(QStringLiteral("VENTILAROSBP")),
              0u);
    // Compared again because blocchi has opened DBCTermo in between, and reading must not change
    // the files either.
    EXPECT_EQ(folderBytes(job), before);
}

TEST_F(RealDrawingsFixture, AFailedShortConversionLeavesEvenTheRebuiltPlanIndexOut) {
    makeJob(OldJob::Kind::Version20, QStringLiteral("2.0"));
    // The index is gone before the copy is taken, so an index rebuilt by the conversion and left
    // behind would show up as an extra file.
    QFile::remove(JobFiles::ndxPath(JobFiles::drawingBasePath(job, QStringLiteral("DBCMain"))));
    {
        auto d = Database::open(db);
        d->exec(QStringLiteral(
            "CREATE TRIGGER guasto BEFORE UPDATE ON _Info BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    }
    const auto before = folderBytes(job);
    ui->answer(MsgBox::Yes);
    ui->answer(MsgBox::Ignore);
    EXPECT_FALSE(modConversione::ControlloVersioneLavoro(job, db));
    EXPECT_EQ(folderBytes(job), before);
}
