// A plan step killed at any moment: a child process runs steps of each kind (a zone, a unit layout,
// an outline, the plan cleared) on a job folder until it is killed with SIGKILL at a random moment;
// after the completion the job's opening runs, the rows and the drawings must agree.
#include "core/Database.h"
#include "core/JobFiles.h"
#include "drawing/PlanStep.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/DrawingTableCache.h"
#include "support/PlanFixture.h"

#include <QFileInfo>
#include <QSet>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Kills = 250;

// A new job's folder, with a table whose rows name the entities they stand for.
struct Cartella : PlanFixture {
    const QString lavoro = piano.percorsi().NomeFileLavoro;
    const QString main = piano.percorsi().NomeDBGraficoMAIN;
    const QString termo = piano.percorsi().NomeDBGraficoTERMO;

    Cartella() : PlanFixture(Lavoro::Schema) {
        // Each row names the entity it stands for, in the drawing database that holds it.
        piano.database()->exec(
            QStringLiteral("CREATE TABLE RigaDisegno (n INTEGER PRIMARY KEY, disegno TEXT, id TEXT)"));
    }
};

// The steps the child runs until it is killed: a zone (one row, one entity in the main drawing), a unit
// layout (four rows, four entities in the unit drawing), an outline (six sides in the main drawing, a
// row each) and the plan cleared (every row and entity of the main drawing gone).
[[noreturn]] void lavoraFinoAllaFine(const Cartella& c, unsigned seme) {
    try {
        auto db = Database::open(c.lavoro);
        DrawingStore dbc;
        std::mt19937 caso(seme);
        for (;;) {
            PlanStep passo(db, {c.main, c.termo});
            const auto aggiungi = [&](const QString& disegno, int quante) {
                dbc.OpenDrawingDb(disegno);
                for (int i = 0; i < quante; ++i) {
                    const qint64 n =
                        db->insert(QStringLiteral("INSERT INTO RigaDisegno (disegno, id) VALUES (?, '')"),
                                   {QFileInfo(disegno).fileName()});
                    const QString id = QStringLiteral("K%1").arg(n);
                    db->exec(QStringLiteral("UPDATE RigaDisegno SET id = ? WHERE n = ?"), {id, n});
                    dbc.AddLine(id, double(n), 0, double(n) + 1, 1);
                }
                dbc.OpenDrawingDb(QString());
            };
            switch (caso() % 4) {
            case 0:
                aggiungi(c.main, 1);
                break;
            case 1:
                aggiungi(c.termo, 4);
                break;
            case 2:
                aggiungi(c.main, 6);
                break;
            default:
                db->exec(QStringLiteral("DELETE FROM RigaDisegno WHERE disegno = 'DBCMain'"));
                dbc.OpenDrawingDb(c.main);
                for (dbc.Seek(QStringLiteral("E"));
                     !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == "E"; dbc.Skip()) {
                    dbc.DeleteRecord();
                }
                dbc.Pack();
                dbc.OpenDrawingDb(QString());
                break;
            }
            passo.commit();
        }
    } catch (...) {
        _exit(2);
    }
}

QSet<QString> entita(const QString& path) {
    DrawingTableCache::instance().discard(path);
    DrawingStore reader;
    reader.OpenDrawingDbForReading(path);
    QSet<QString> ids;
    for (reader.Seek(QStringLiteral("E")); !reader.Eof() && reader.GetField(QStringLiteral("SECTION")) == "E";
         reader.Skip()) {
        ids.insert(reader.GetField(QStringLiteral("ID")));
    }
    reader.OpenDrawingDb(QString());
    DrawingTableCache::instance().discard(path);
    return ids;
}

QSet<QString> righe(Database& db, const char* disegno) {
    QSet<QString> ids;
    for (Query q = db.query(QStringLiteral("SELECT id FROM RigaDisegno WHERE disegno = ?"),
                            {QLatin1String(disegno)});
         q.next();) {
        ids.insert(q.text(QStringLiteral("id")));
    }
    return ids;
}

bool restiDiUnPasso(const QString& folder) {
    if (QFileInfo::exists(JobFiles::stepJournalPath(folder))) {
        return true;
    }
    for (const QString& name : JobFiles::drawingDatabaseNames()) {
        if (QFileInfo::exists(JobFiles::stepPath(JobFiles::drawingBasePath(folder, name)))) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(PlanStepKill, AStepKilledAtAnyMomentIsWholeOrAbsentAfterTheOpening) {
    Cartella c;
    std::mt19937 caso(20261217);
    // Up to 60 ms: the child's start costs a few, each step a few more with its syncs; most kills fall
    // inside a step's commit, where its syncs make it wait.
    std::uniform_int_distribution<int> attesaUs(0, 60'000);
    int interrotti = 0;
    for (int k = 0; k < Kills; ++k) {
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            lavoraFinoAllaFine(c, static_cast<unsigned>(k));
        }
        ::usleep(static_cast<useconds_t>(attesaUs(caso)));
        ::kill(figlio, SIGKILL);
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFSIGNALED(stato)) << "the child ended by itself at kill " << k;

        interrotti += restiDiUnPasso(c.cartella()) ? 1 : 0;
        {
            // The job's opening: SQLite rolls its own journal back, the step is settled.
            auto db = Database::open(c.lavoro);
            PlanStep::CompletaPassoInterrotto(c.cartella(), db.get());
            EXPECT_FALSE(restiDiUnPasso(c.cartella())) << "kill " << k;
            EXPECT_EQ(righe(*db, "DBCMain"), entita(c.main)) << "kill " << k;
            EXPECT_EQ(righe(*db, "DBCTermo"), entita(c.termo)) << "kill " << k;
        }
        if (HasFailure()) {
            return;
        }
    }
    auto db = Database::open(c.lavoro);
    // The children made progress, and some kills fell inside a step's commit.
    EXPECT_GT(db->scalar(QStringLiteral("SELECT COUNT(*) FROM RigaDisegno")).toInt(), 0);
    EXPECT_GT(interrotti, 0);
}
