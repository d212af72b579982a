// A plan step killed at any moment: a child process runs steps of each kind (a zone, a unit layout,
// an outline, the plan cleared; a plan filled and its area changed) on a job folder until it is
// killed with SIGKILL at a random moment; after the completion the job's opening runs, the rows and
// the drawings must agree.
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "drawing/PlanStep.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/DrawingTableCache.h"
#include "support/PlanFixture.h"

#include <QDir>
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
template <typename Pronto>
[[noreturn]] void lavoraFinoAllaFine(const Cartella& c, unsigned seme, const Pronto& pronto) {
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
            pronto();
        }
    } catch (...) {
        _exit(2);
    }
}

// The ids of a drawing's entities that `tiene` keeps (it reads the reader's current record).
template <typename Filtro> QSet<QString> entitaDove(const QString& path, const Filtro& tiene) {
    DrawingTableCache::instance().discard(path);
    DrawingStore reader;
    reader.OpenDrawingDbForReading(path);
    QSet<QString> ids;
    for (reader.Seek(QStringLiteral("E")); !reader.Eof() && reader.GetField(QStringLiteral("SECTION")) == "E";
         reader.Skip()) {
        if (tiene(reader)) {
            ids.insert(reader.GetField(QStringLiteral("ID")));
        }
    }
    reader.OpenDrawingDb(QString());
    DrawingTableCache::instance().discard(path);
    return ids;
}

QSet<QString> entita(const QString& path) {
    return entitaDove(path, [](const DrawingStore&) { return true; });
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

// Runs `lavora` (which never returns) in a child process and kills the child with SIGKILL
// `attesaUs` microseconds after it has called `pronto` (its first step done: on a busy machine the
// child's start alone may take longer than any wait); true when the kill, not the child, ended it.
template <typename Lavoro> bool uccisoDopo(int attesaUs, const Lavoro& lavora) {
    int canale[2];
    if (::pipe(canale) != 0) {
        return false;
    }
    const pid_t figlio = fork();
    if (figlio < 0) {
        return false;
    }
    if (figlio == 0) {
        ::close(canale[0]);
        bool detto = false;
        lavora([&] {
            if (!detto) {
                detto = true;
                const char uno = 1;
                (void)!::write(canale[1], &uno, 1);
            }
        });
    }
    ::close(canale[1]);
    char letto = 0;
    (void)!::read(canale[0], &letto, 1); // the child's first step, or its end
    ::close(canale[0]);
    ::usleep(static_cast<useconds_t>(attesaUs));
    ::kill(figlio, SIGKILL);
    int stato = 0;
    return ::waitpid(figlio, &stato, 0) == figlio && WIFSIGNALED(stato);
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
    // Up to 60 ms after the child's first step: each step costs a few with its syncs; most kills fall
    // inside a step's commit, where its syncs make it wait.
    std::uniform_int_distribution<int> attesaUs(0, 60'000);
    int interrotti = 0;
    for (int k = 0; k < Kills; ++k) {
        ASSERT_TRUE(
            uccisoDopo(attesaUs(caso),
                       [&](const auto& pronto) { lavoraFinoAllaFine(c, static_cast<unsigned>(k), pronto); }))
            << "the child ended by itself at kill " << k;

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

namespace {

constexpr int KillsArea = 40;

// A plan as a user fills it (an outline, 10 zones, 200 unit heaters with their rows) in one step, then
// its area changed, over and over until the child is killed.
template <typename Pronto>
[[noreturn]] void cambiaAreaFinoAllaFine(const QString& cartella, unsigned seme, const Pronto& pronto) {
    try {
        DrawingControl dbc;
        PianoLavoro piano(dbc);
        const QString file = JobFiles::jobDatabasePath(cartella);
        piano.Lega(JobDatabase::open(file), file, cartella + QLatin1Char('/'));
        const PianoLavoro::Percorsi& p = piano.percorsi();
        Database& db = *piano.database();
        std::mt19937 caso(seme);
        for (int giro = 0;; ++giro) {
            {
                PlanStep passo(piano.database(), {p.NomeDBGraficoMAIN, p.NomeDBGraficoTERMO});
                dbc.OpenDrawingDb(p.NomeDBGraficoMAIN);
                dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
                dbc.BeginPolygon(QString(), 7, QString());
                for (const auto& [x, y] : {std::pair{1.0, 1.0}, {90.0, 1.0}, {90.0, 60.0}, {1.0, 60.0}}) {
                    dbc.AddVertex(x, y);
                }
                db.exec(QStringLiteral("UPDATE DatiGenerali SET LocaleDisegnato = 1"));
                dbc.SetCurrentLayer(QStringLiteral("ZONA"));
                for (int z = 0; z < 10; ++z) {
                    dbc.BeginPolygon(QString(), 1, QString());
                    const QString id = dbc.CurrentId().trimmed();
                    const double x = 2 + 8.0 * z;
                    for (const auto& [vx, vy] : {std::pair{x, 2.0}, {x, 50.0}, {x + 7, 50.0}, {x + 7, 2.0}}) {
                        dbc.AddVertex(vx, vy);
                    }
                    db.exec(QStringLiteral("INSERT INTO DatiZone (Zona, id_grafico) VALUES (?, ?)"),
                            {z + 1, id});
                }
                dbc.OpenDrawingDb(p.NomeDBGraficoTERMO);
                for (int u = 0; u < 200; ++u) {
                    dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), 3 + (u % 80), 3 + (u / 80) * 10,
                                    1, 1, 0, QString());
                    db.exec(
                        QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, BlockName) "
                                       "VALUES (?, 'VENTILAROP')"),
                        {dbc.CurrentId().trimmed()});
                }
                dbc.OpenDrawingDb(QString());
                passo.commit();
                pronto();
            }
            piano.NuovaArea({1, 1, QString(), 100.0 + double(caso() % 50), 80, 0, 0});
            (void)giro;
        }
    } catch (...) {
        _exit(2);
    }
}

// The ids of the entities of a drawing on the layer numbered `layer`, or (empty layer) of its inserts.
QSet<QString> entitaDelLayer(const QString& path, const QString& layer) {
    QSet<QString> ids;
    for (const QString& id : entitaDove(path, [&](const DrawingStore& r) {
             return layer.isEmpty() ? r.GetField(QStringLiteral("DESCR")).startsWith(QLatin1String("INSERT"))
                                    : r.GetField(QStringLiteral("LAYER")).trimmed() == layer;
         })) {
        ids.insert(id.trimmed());
    }
    return ids;
}

QSet<QString> colonna(Database& db, const char* sql) {
    QSet<QString> valori;
    for (Query q = db.query(QLatin1String(sql)); q.next();) {
        valori.insert(q.value(0).toString().trimmed());
    }
    return valori;
}

} // namespace

// The change of area on a plan with an outline, 10 zones and 200 units, killed at random moments:
// after the opening the job is the plan before the change or the new empty area, never a mix (zone
// rows without rectangles, symbols without rows, the outline flag unlike the outline), and no
// half-written drawing is left beside the job.
TEST(PlanStepKill, AnAreaChangeKilledAtAnyMomentLeavesThePlanBeforeOrAfterIt) {
    PlanFixture f;
    const QString cartella = f.cartella();
    const PianoLavoro::Percorsi p = f.piano.percorsi();
    f.dbc.OpenDrawingDb(QString());
    std::mt19937 caso(20261218);
    std::uniform_int_distribution<int> attesaUs(0, 400'000);
    int interrotti = 0, pieni = 0, vuoti = 0;
    for (int k = 0; k < KillsArea; ++k) {
        for (const QString& path : {p.NomeDBGraficoMAIN, p.NomeDBGraficoTERMO, p.NomeDBGraficoGRID}) {
            DrawingTableCache::instance().discard(path);
        }
        ASSERT_TRUE(uccisoDopo(
            attesaUs(caso),
            [&](const auto& pronto) { cambiaAreaFinoAllaFine(cartella, static_cast<unsigned>(k), pronto); }))
            << "the child ended by itself at kill " << k;

        interrotti += restiDiUnPasso(cartella) ? 1 : 0;
        auto db = Database::open(JobFiles::jobDatabasePath(cartella));
        PlanStep::CompletaPassoInterrotto(cartella, db.get());
        EXPECT_FALSE(restiDiUnPasso(cartella)) << "kill " << k;
        const QSet<QString> zone = colonna(*db, "SELECT id_grafico FROM DatiZone");
        EXPECT_EQ(zone, entitaDelLayer(p.NomeDBGraficoMAIN, QStringLiteral("4"))) << "kill " << k;
        EXPECT_EQ(colonna(*db, "SELECT id_graficoVentilaro FROM DatiGraficiVentilari"),
                  entitaDelLayer(p.NomeDBGraficoTERMO, QString()))
            << "kill " << k;
        const bool contorno = !entitaDelLayer(p.NomeDBGraficoMAIN, QStringLiteral("1")).isEmpty();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT LocaleDisegnato FROM DatiGenerali")).toInt(),
                  int(contorno))
            << "kill " << k;
        const QString bordo =
            db->scalar(QStringLiteral("SELECT IDLineaBordo FROM DatiGenerali")).toString().trimmed();
        if (!bordo.isEmpty()) {
            EXPECT_TRUE(entitaDelLayer(p.NomeDBGraficoMAIN, QStringLiteral("0")).contains(bordo))
                << "kill " << k;
        }
        for (const QString& resto :
             QDir(cartella).entryList({QStringLiteral("DBCMain*.tmp"), QStringLiteral("DBCTermo*.tmp")})) {
            ADD_FAILURE() << "kill " << k << " left " << resto.toStdString();
        }
        (zone.isEmpty() ? vuoti : pieni) += 1;
        if (HasFailure()) {
            return;
        }
    }
    // Kills fell both before and after changes, and some inside a step's commit.
    EXPECT_GT(pieni, 0);
    EXPECT_GT(vuoti, 0);
    EXPECT_GT(interrotti, 0);
}
