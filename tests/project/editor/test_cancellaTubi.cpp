/*
 * Checks how pipes are deleted from a job: by kind, by picking one from its popup, and by a window
 * drawn on the plan. The fixture draws pipes and stores their rows, then plants an analysis that a
 * successful deletion has to clear. Each test runs a command with scripted answers to its message
 * boxes and compares the drawing, the job tables and the calculation trees afterwards. A pipe is
 * several lines and as many DatiTubi rows under one shared id, so the checks look at both sides.
 */
#include "EditorFixture.h"
#include "core/modLingua.h"
#include "network/PosizioneCentrale.h"
#include "network/TubiDisegnati.h"
#include "network/core/TrattoRete.h"
#include "project/editor/NetworkPipeServices.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Tubi.h"
#include "support/ScriptedUserInterface.h"

#include <QSet>

using modLingua::Testo;

namespace {

// A new job's plan with the real pipe services, one unit per metre; pipes drawn and stored as the pipe
// commands store them, and an analysis standing in the job: calculation rows, saved segments, a
// balancing-valve list, a non-empty supply tree and the network numbers on the plan.
class CancellaTubiTest : public EditorTest {
protected:
    CancellaTubiTest() {
        RigheCalcolo::NuoveRadici(radici);
        editor.setPipeServices(std::make_unique<NetworkPipeServices>(editor, host, radici));
        piano.Disegno().UnitaDisegno = 1;
        host.pagina = 7;
    }

    // A pipe through the points on the layer, stored as kind `tipologia` from the boiler room to a free
    // point; its id.
    QString tubo(const char* layer, std::vector<QPointF> punti, int tipologia) {
        // The first line is added with an empty id and the later ones with the id read back from
        // it, so the whole polyline is one pipe: three points give two lines under one id. The end
        // nodes are fixed values, taken neither from the points nor from the block centrale()
        // inserts.
        const QString main = piano.percorsi().NomeDBGraficoMAIN;
        dbc.OpenDrawingDb(main);
        dbc.SetCurrentLayer(QLatin1String(layer));
        QString id;
        // Written as i + 1 < size because size() is unsigned: size() - 1 would wrap round on an
        // empty list.
        for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
            dbc.AddLine(id, punti[i].x(), punti[i].y(), punti[i + 1].x(), punti[i + 1].y());
            id = dbc.CurrentId().trimmed();
        }
        NodoTubo inizio, fine;
        inizio.IdGraficoNodo = QStringLiteral("c1");
        inizio.DBGraficoNodo = QStringLiteral("DBCMain");
        inizio.TipoNodo = CodiceTipoNodo::Centrale;
        fine.IdGraficoNodo = QStringLiteral("-1");
        fine.DBGraficoNodo = QStringLiteral("*");
        fine.TipoNodo = CodiceTipoNodo::PuntoLibero;
        TubiDisegnati::SalvaTubo(dbc, main, *piano.database(), id, tipologia, inizio, fine);
        dbc.OpenDrawingDb(QString());
        return id;
    }

    // No pipe, no entity on the plan, empty trees: each case of a table starts afresh.
    void svuota() {
        // The analysis tables are not emptied here. A case that deletes nothing leaves its rows
        // behind and the next analisi() adds to them, which does no harm because analisiAzzerate()
        // asks for a count of exactly 0.
        piano.database()->exec(QStringLiteral("DELETE FROM DatiTubi"));
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.Seek(QStringLiteral("E"));
        // Walks the entity records only and stops at the first record of another section, so the
        // layer records that perLayer() reads for names remain.
        for (; !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == QLatin1String("E"); dbc.Skip(1)) {
            dbc.DeleteRecord();
        }
        // Packing waits until the walk is over, since it would move the records the loop is
        // stepping through.
        dbc.Pack();
        dbc.OpenDrawingDb(QString());
        RigheCalcolo::NuoveRadici(radici);
    }

    // Leaves something in each place analisiAzzerate() looks at, plus one number text on each of
    // the two number layers, which only perLayer() can see.
    void analisi() {
        Database& job = *piano.database();
        job.exec(QStringLiteral("INSERT INTO DatiTubiCalcolo (Nodi) VALUES ('1 - 2')"));
        job.exec(QStringLiteral("INSERT INTO DatiAnalisiReti (ID_Padre, QualeRete) VALUES (-1, 0)"));
        job.exec(QStringLiteral("INSERT INTO StampaDPBilanciamento (Tratto_andata) VALUES ('1 - 2')"));
        radici[0]->Add();
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        for (const char* layer : {"NUMERIANDATA", "NUMERIRITORNO"}) {
            dbc.SetCurrentLayer(QLatin1String(layer));
            dbc.AddText(QString(), 1, 1, QStringLiteral("C"), 0.2, 0, 0, QStringLiteral("1"));
        }
        dbc.OpenDrawingDb(QString());
    }

    // The boiler room's insert on the paired layer, as placing it leaves it.
    QString centrale(double x, double y) {
        // The block shares its layer with the paired pipes, so a command that clears those pipes
        // has to tell lines from this insert: the ANDATARITORNO:1 left after deleting everything
        // is the boiler room.
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), x, y, 1, 1, 0, QString());
        const QString id = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        return id;
    }

    // A missing value would read as 0, so this suits COUNT queries, which return a row even when
    // nothing matches.
    int conta(const char* sql, const QVariantList& valori = {}) {
        return piano.database()->scalar(QLatin1String(sql), valori).toInt();
    }

    // The entities left on each layer, as "LAYER:count" for the layers that hold any, sorted.
    QStringList perLayer() {
        // Entities carry the id of their layer, not its name, so a first pass over the layer
        // records builds the id-to-name map and a second one counts the entities. QMap iterates by
        // ascending key, which gives the order the expected lists are written in.
        QMap<QString, QString> nomi;
        QMap<QString, int> conteggi;
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.UseKeyOrder();
        dbc.Seek(QStringLiteral("L"));
        for (; !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == QLatin1String("L"); dbc.Skip(1)) {
            nomi[dbc.GetField(QStringLiteral("ID")).trimmed()] =
                dbc.GetField(QStringLiteral("DESCR")).trimmed();
        }
        dbc.Seek(QStringLiteral("E"));
        for (; !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == QLatin1String("E"); dbc.Skip(1)) {
            ++conteggi[nomi.value(dbc.GetField(QStringLiteral("LAYER")).trimmed())];
        }
        dbc.OpenDrawingDb(QString());
        QStringList result;
        for (auto it = conteggi.cbegin(); it != conteggi.cend(); ++it) {
            result << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
        }
        return result;
    }

    // Whether the analyses were reset: no calculation row, saved segment or valve, empty roots.
    bool analisiAzzerate() {
        // True only when all four places are empty. A false result therefore proves that the reset
        // did not complete, not that the whole analysis still stands.
        return conta("SELECT COUNT(*) FROM DatiTubiCalcolo") == 0 &&
               conta("SELECT COUNT(*) FROM DatiAnalisiReti") == 0 &&
               conta("SELECT COUNT(*) FROM StampaDPBilanciamento") == 0 && radici[0]->Count() == 0;
    }

    // Each pipe of the plan: the line count and the row count of the id.
    QStringList tubi(const QStringList& ids) {
        QStringList result;
        for (const QString& id : ids) {
            int linee = 0;
            dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
            dbc.UseKeyOrder();
            dbc.Seek(QStringLiteral("E") + id);
            for (; dbc.Found() && !dbc.Eof() && dbc.GetField(QStringLiteral("ID")).trimmed() == id;
                 dbc.Skip(1)) {
                ++linee;
            }
            dbc.OpenDrawingDb(QString());
            result << QStringLiteral("%1 lines %2 rows")
                          .arg(linee)
                          .arg(conta("SELECT COUNT(*) FROM DatiTubi WHERE id_grafico = ?", {id}));
        }
        return result;
    }

    // The trees handed to the pipe services; analisi() adds a node to the first one, and a
    // command's reset is seen here as its Count() going back to 0.
    RigheCalcolo::RadiciRete radici;
};

} // namespace

// The plan holds numbers and an analysis but no pipe. The command must stop before its question,
// so no answer is scripted, and it must leave the numbers and the analysis alone.
TEST_F(CancellaTubiTest, WithoutStoredPipesTheCommandsByKindAskNothing) {
    ScriptedUiScope ui;
    analisi();
    Avvii::mnCancellaTubiTutti(editor);
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_FALSE(analisiAzzerate());
    EXPECT_EQ(perLayer(), (QStringList{"NUMERIANDATA:1", "NUMERIRITORNO:1"}));
}

// Each command is run twice on the same plan, first answered No and then Yes, so the second run
// also shows that the refusal left everything in place.
TEST_F(CancellaTubiTest, EachKindTakesItsPipesAndTheNumbersAndTheAnalysesGo) {
    struct Caso {
        void (*comando)(PlanEditor&);
        int testo;
        QStringList restano;   // the entities left on each layer
        QStringList tipologie; // the kinds of the pipes left
    } casi[] = {
        {&Avvii::mnCancellaTubiTutti, 622, {"ANDATARITORNO:1"}, {}},
        {&Avvii::mnCancellaTubiAR,
         620,
         {"ABBINATI:1", "ANDATA:2", "ANDATARITORNO:1", "RITORNO:1"},
         {"2", "3", "3"}},
        {&Avvii::mnCancellaTubiA, 619, {"ABBINATI:1", "ANDATARITORNO:2", "RITORNO:1"}, {"1", "3", "3"}},
        {&Avvii::mnCancellaTubiR, 621, {"ANDATA:2", "ANDATARITORNO:2"}, {"1", "2"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        Database& job = *piano.database();
        svuota();

        const QString boiler = centrale(0, 0);
        // Four pipes of kinds 1, 2, 3 and 3, the second with two lines. The kind decides, not the
        // layer: the ABBINATI pipe is stored as kind 3, so mnCancellaTubiR takes it along with the
        // RITORNO one and leaves kinds 1 and 2.
        tubo("ANDATARITORNO", {{0, 0}, {10, 0}}, 1);
        tubo("ANDATA", {{10, 0}, {10, 10}, {20, 10}}, 2);
        tubo("RITORNO", {{10, 0}, {10, -10}}, 3);
        tubo("ABBINATI", {{20, -10}, {20, -20}}, 3);
        analisi();

        // No: nothing changes.
        ScriptedUiScope ui;
        ui->answer(MsgBox::No);
        const QStringList prima = perLayer();
        c.comando(editor);
        ASSERT_EQ(ui->boxes().size(), 1u);
        const MessageBoxRequest& domanda = ui->boxes()[0];
        EXPECT_EQ(domanda.text, Testo(c.testo));
        EXPECT_TRUE(domanda.title.isEmpty());
        EXPECT_EQ(domanda.buttons, MsgBox::YesNo);
        EXPECT_EQ(domanda.icon, MsgBox::Question);
        // The second button of a Yes/No box is No, so accepting the default deletes nothing.
        EXPECT_EQ(domanda.defaultButton, 2);
        EXPECT_EQ(perLayer(), prima);
        EXPECT_FALSE(analisiAzzerate());

        ui->answer(MsgBox::Yes);
        // Read after the refused run, so that any increase belongs to the confirmed one.
        const int aggiornamenti = host.pipeGridRefreshes;
        const int ridisegni = host.redraws;
        c.comando(editor);
        EXPECT_EQ(perLayer(), c.restano);
        // There is one row per line, so grouping by id brings each pipe down to a single kind: the
        // two rows of the ANDATA pipe give one "2", while the two separate pipes of kind 3 give
        // "3" twice.
        QStringList tipologie = [&] {
            QStringList t;
            Query q = job.query(
                QStringLiteral("SELECT MIN(Tipologia) AS t FROM DatiTubi GROUP BY id_grafico ORDER BY t"));
            while (q.next()) {
                t << q.value(0).toString();
            }
            return t;
        }();
        EXPECT_EQ(tipologie, c.tipologie);
        EXPECT_TRUE(analisiAzzerate());
        EXPECT_GT(host.pipeGridRefreshes, aggiornamenti);
        EXPECT_GT(host.redraws, ridisegni);
        // The boiler room stays where it was placed, and the analysis still finds it.
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.Seek(QStringLiteral("E") + boiler);
        EXPECT_TRUE(dbc.Found());
        dbc.OpenDrawingDb(QString());
        double x = -1, y = -1;
        EXPECT_TRUE(CentraleTermica::PosizioneCentrale(dbc, piano.percorsi().NomeDBGraficoMAIN, x, y));
    }
}

TEST_F(CancellaTubiTest, ThePopupDeletesThePickedPipeWholeWithoutAskingAndResetsTheAnalyses) {
    ScriptedUiScope ui;
    const QString tubo1 = tubo("ANDATA", {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, 2);
    const QString tubo2 = tubo("ANDATA", {{0, 20}, {10, 20}}, 2);
    analisi();
    // A right click on the middle line opens the pipe's popup; its item deletes all three lines.
    host.popupAnswers = {QStringLiteral("mnCancellaTubo")};
    // The point is 0.1 away from the line between (10, 0) and (10, 10). The popup is answered
    // during this call, so its answer has to be queued beforehand.
    editor.DBC_Click(2, 10.1, 5);
    ASSERT_EQ(editor.selezione().IdTuboSelezionato.trimmed(), tubo1);
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_EQ(tubi({tubo1, tubo2}), (QStringList{"0 lines 0 rows", "1 lines 1 rows"}));
    EXPECT_TRUE(analisiAzzerate());
    // Nothing picked: nothing happens.
    editor.selezione().IdTuboSelezionato.clear();
    // Run directly because the popup route would pick a pipe first; with an empty selection the
    // command must leave the remaining pipe untouched.
    ComandoCancellaTuboScelto(editor).esegui();
    EXPECT_EQ(tubi({tubo2}), QStringList{"1 lines 1 rows"});
}

// In the first case the window holds the line's end (0, 10) but neither (0, 0) nor (10, 10), the
// lowest and highest corners of its box, and nothing is taken. In the second it holds (10, 0), so
// the pipe goes. The window of no width shows that the borders count: x = 5 is taken, x = 6 is
// not.
TEST_F(CancellaTubiTest, TheWindowTakesTheLinesWhoseBoxHasACornerInIt) {
    struct Caso {
        const char* what;
        std::vector<std::pair<const char*, std::vector<QPointF>>> tubi; // layer, points
        QPointF a, b;                                                   // the window
        QList<int> presi;                                               // the pipes deleted
    } casi[] = {
        {"a diagonal line's end in the window, no corner of its box",
         {{"ANDATA", {{0, 10}, {10, 0}}}},
         {-1, 9},
         {1, 11},
         {}},
        {"a horizontal line with one end inside", {{"RITORNO", {{0, 0}, {10, 0}}}}, {8, -1}, {12, 1}, {0}},
        {"a crossing line with both ends outside", {{"ANDATA", {{0, 0}, {10, 0}}}}, {4, -1}, {6, 1}, {}},
        {"one line takes the whole pipe",
         {{"ANDATARITORNO", {{0, 0}, {10, 0}, {10, 10}}}, {"ANDATA", {{30, 0}, {40, 0}}}},
         {9, 9},
         {11, 11},
         {0}},
        {"ABBINATI only: no question", {{"ABBINATI", {{0, 0}, {10, 0}}}}, {-1, -1}, {11, 1}, {}},
        {"the corners in the other order", {{"RITORNO", {{0, 0}, {10, 0}}}}, {12, 1}, {8, -1}, {0}},
        {"a window of no width on a vertical line",
         {{"ANDATA", {{5, 0}, {5, 10}}}, {"ANDATA", {{6, 0}, {6, 10}}}},
         {5, -1},
         {5, 1},
         {0}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.what);
        svuota();
        QStringList ids;
        for (const auto& [layer, punti] : c.tubi) {
            // All the pipes get kind 2, so only the layer can explain why the ABBINATI one is
            // passed over although the window covers it.
            ids << tubo(layer, punti, 2);
        }
        analisi();

        ScriptedUiScope ui;
        // An answer is queued only where a question is due; the other cases must end without any
        // box.
        if (!c.presi.isEmpty()) {
            ui->answer(MsgBox::Yes);
        }
        Avvii::mnCancellazioneMultipla(editor);
        // The two clicks give opposite corners in either order, and the second one runs the
        // deletion and ends the command, which brings its state back to 0.
        editor.DBC_Click(1, c.a.x(), c.a.y());
        editor.DBC_Click(1, c.b.x(), c.b.y());
        EXPECT_EQ(editor.StatoComando(), 0);
        if (c.presi.isEmpty()) {
            EXPECT_TRUE(ui->boxes().empty());
            EXPECT_FALSE(analisiAzzerate());
        } else {
            ASSERT_EQ(ui->boxes().size(), 1u);
            EXPECT_EQ(ui->boxes()[0].text, Testo(787));
            EXPECT_EQ(ui->boxes()[0].title, Testo(67));
            EXPECT_EQ(ui->boxes()[0].defaultButton, 2);
            EXPECT_TRUE(analisiAzzerate());
        }
        for (int i = 0; i < ids.size(); ++i) {
            const bool preso = c.presi.contains(i);
            const QString atteso = preso
                                       ? QStringLiteral("0 lines 0 rows")
                                       : QStringLiteral("%1 lines %1 rows").arg(c.tubi[i].second.size() - 1);
            EXPECT_EQ(tubi({ids[i]}), QStringList{atteso}) << i;
        }
    }
}

TEST_F(CancellaTubiTest, NoToTheWindowQuestionDeletesNothing) {
    const QString id = tubo("ANDATA", {{0, 0}, {10, 0}}, 2);
    analisi();
    ScriptedUiScope ui;
    ui->answer(MsgBox::No);
    // Called without the clicks. The result is true even though nothing was deleted: a refusal is
    // a normal end, unlike the ignored error in the next test, which gives false.
    EXPECT_TRUE(editor.tubi().CancellaTubazioniSelezionate(-1, -1, 11, 1));
    EXPECT_EQ(tubi({id}), QStringList{"1 lines 1 rows"});
    EXPECT_FALSE(analisiAzzerate());
}

TEST_F(CancellaTubiTest, AFailureOnTheSecondOfThreePipesLeavesItWholeUnderIgnoreAndRetryEndsTheRun) {
    QStringList ids;
    for (double y : {0.0, 10.0, 20.0}) {
        ids << tubo("ANDATA", {{0, y}, {10, y}, {10, y + 5}}, 2);
    }
    analisi();
    // The trigger makes the database refuse to delete the rows of the second pipe only, so the run
    // fails after the first pipe is gone and before the third is reached.
    piano.database()->exec(
        QStringLiteral("CREATE TRIGGER guasto BEFORE DELETE ON DatiTubi WHEN OLD.id_grafico = "
                       "'%1' BEGIN SELECT RAISE(ABORT, 'bloccato'); END")
            .arg(ids[1]));
    {
        ScriptedUiScope ui;
        ui->answer(MsgBox::Yes);
        // The first answer is for the question, the second for the error box the trigger causes.
        ui->answer(MsgBox::Ignore);
        EXPECT_FALSE(editor.tubi().CancellaTubazioniSelezionate(-1, -1, 11, 30));
        ASSERT_EQ(ui->boxes().size(), 2u);
        EXPECT_TRUE(ui->boxes()[1].text.contains(QStringLiteral("CANCELLA TUBAZIONI SELEZIONATE")))
            << ui->boxes()[1].text.toStdString();
    }
    // The first pipe stays deleted, the second keeps both its lines and its rows, and the third
    // was never tried. The analysis still stands, because a run that breaks off does not reach the
    // reset.
    EXPECT_EQ(tubi(ids), (QStringList{"0 lines 0 rows", "2 lines 2 rows", "2 lines 2 rows"}));
    EXPECT_FALSE(analisiAzzerate());

    {
        // A new scope starts with no boxes, so the question is again number 1 and the error number
        // 2.
        ScriptedUiScope ui;
        ui->answer(MsgBox::Yes);
        ui->answer(MsgBox::Retry);
        // The trigger is dropped while the error box is up, so the retry meets no obstacle and the
        // run goes on through the two pipes still there to the reset.
        ui->onBox([&] {
            if (ui->boxes().size() == 2) {
                piano.database()->exec(QStringLiteral("DROP TRIGGER guasto"));
            }
        });
        EXPECT_TRUE(editor.tubi().CancellaTubazioniSelezionate(-1, -1, 11, 30));
    }
    EXPECT_EQ(tubi(ids), (QStringList{"0 lines 0 rows", "0 lines 0 rows", "0 lines 0 rows"}));
    EXPECT_TRUE(analisiAzzerate());
}
