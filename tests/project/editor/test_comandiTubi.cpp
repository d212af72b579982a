// The pipe page's tool bar through the editor with the real pipe services: the boiler room placed and
// moved, pipes drawn from the bar with their ends snapped and stored.
#include "EditorFixture.h"
#include "core/modLingua.h"
#include "network/core/TrattoRete.h"
#include "project/editor/NetworkPipeServices.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Tubi.h"
#include "support/DrawingReader.h"
#include "support/ScriptedUserInterface.h"

#include <QPointF>
#include <stdexcept>

using modLingua::Testo;

namespace {

class ComandiTubiTest : public EditorTest {
protected:
    ComandiTubiTest() {
        RigheCalcolo::NuoveRadici(radici);
        editor.setPipeServices(std::make_unique<NetworkPipeServices>(editor, host, radici));
        piano.Disegno().UnitaDisegno = 1;
        host.pagina = 7;
        // The control's pick of the boiler room works in pixels of a view.
        dbc.setViewportSize(QSize(400, 400));
    }

    void pulsante(int indice) {
        editor.eseguiPasso([&] { TabellaComandi::avvia(editor, QStringLiteral("tlbFunzioniTubi"), indice); });
    }

    // The boiler room placed at the point through the bar's first button.
    void posiziona(double x, double y) {
        dbc.queueInput(DrawingControl::InputPoint, x, y);
        pulsante(0);
    }

    std::vector<DrawingRow> centrali() const {
        std::vector<DrawingRow> result;
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("DESCR")).startsWith(QLatin1String("INSERT"))) {
                result.push_back(r);
            }
        }
        return result;
    }

    // The view over the whole plan, as after a zoom to fit: a building 100 m a side, so that the
    // control's pick of the boiler room (20 pixels) is a few metres wide as on a screen.
    void vediTutto() {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
        dbc.AddLine(QString(), 0, 0, 100, 0);
        dbc.AddLine(QString(), 100, 0, 100, 100);
        dbc.Redraw();
        dbc.Zoom(0);
        dbc.OpenDrawingDb(QString());
    }

    QStringList righe(const QString& sql, const QVariantList& valori = {}) {
        QStringList result;
        Query q = piano.database()->query(sql, valori);
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < q.record().count(); ++i) {
                campi << q.value(i).toString();
            }
            result << campi.join(QLatin1Char(' '));
        }
        return result;
    }

    // A pipe from the boiler room (its lines and rows) as the pipe commands store it.
    QString tuboDallaCentrale(const QString& centrale, QPointF da, QPointF a) {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        dbc.AddLine(QString(), da.x(), da.y(), a.x(), a.y());
        const QString id = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        TuboInCorso disegnato;
        disegnato.nodi = {NodoTubo{centrale, QStringLiteral("DBCMain"), CodiceTipoNodo::Centrale},
                          NodoTubo{QStringLiteral("-1"), QStringLiteral("*"), CodiceTipoNodo::PuntoLibero}};
        QString tubo = id;
        int tipo = 1;
        editor.tubi().SalvaTubo(disegnato, tubo, tipo);
        return id;
    }

    // The pipe being drawn, while the pipe command is armed.
    const ComandoTubo& inCorso() const {
        const ComandoTubo* c = editor.comando<ComandoTubo>();
        if (!c) {
            throw std::logic_error("no pipe is being drawn");
        }
        return *c;
    }
    // The id of the pipe stored last: its rows are the last written.
    QString ultimoTubo() {
        return piano.database()
            ->scalar(QStringLiteral("SELECT id_grafico FROM DatiTubi ORDER BY rowid DESC LIMIT 1"))
            .toString();
    }

    QString estremoTubo(const QString& id) {
        const QStringList r =
            righe(QStringLiteral("SELECT VX1, VY1 FROM DatiTubi WHERE id_grafico = ?"), {id});
        return r.value(0);
    }
    QString lineaTubo(const QString& id) {
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("ID")) == id) {
                return summary(r, {"VX1", "VY1"});
            }
        }
        return {};
    }

    RigheCalcolo::RadiciRete radici;
    ScriptedUiScope ui;
};

} // namespace

TEST_F(ComandiTubiTest, TheFirstPlacementInsertsTheBoilerRoomWithoutARedrawOrAJobRow) {
    piano.Disegno().SnapAttivo = true;
    piano.Disegno().PassoHSnap = 5;
    piano.Disegno().PassoVSnap = 5;
    posiziona(11.2, 19.1);
    const auto c = centrali();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(summary(c[0], {"VX1", "VY1", "VX2", "VY2", "RAD"}), QStringLiteral("10 20 1 1 0"));
    const auto layers = drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("L"));
    const auto layer = std::find_if(layers.begin(), layers.end(), [&](const DrawingRow& l) {
        return l.value(QStringLiteral("ID")) == c[0].value(QStringLiteral("LAYER"));
    });
    ASSERT_NE(layer, layers.end());
    EXPECT_EQ(layer->value(QStringLiteral("DESCR")), QStringLiteral("ANDATARITORNO"));
    EXPECT_EQ(host.redraws, 0);
    EXPECT_EQ(host.prompts, (QStringList{Testo(663), QString()}));
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_EQ(piano.database()->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubi")).toInt(), 0);
    EXPECT_FALSE(dbc.isOpen());
}

TEST_F(ComandiTubiTest, EscOrTheRightButtonPlacesNothing) {
    dbc.queueInput(DrawingControl::InputCancelled);
    pulsante(0);
    EXPECT_TRUE(centrali().empty());
    EXPECT_EQ(host.prompts.last(), QString());

    posiziona(10, 10);
    dbc.queueInput(DrawingControl::InputCancelled);
    pulsante(0);
    ASSERT_EQ(centrali().size(), 1u);
    EXPECT_EQ(summary(centrali()[0], {"VX1", "VY1"}), QStringLiteral("10 10"));
    EXPECT_EQ(host.prompts.last(), QString());
}

TEST_F(ComandiTubiTest, ASecondPlacementMovesTheBoilerRoomAndItsPipeEndByOneVector) {
    struct Caso {
        double rad;
        QPointF prima; // the connection point of the insert at (10, 10), scale 2
        QPointF dopo;  // at (20, 12.346)
    } casi[] = {{0, {10, 12.2}, {20, 14.546}}, {90, {7.8, 10}, {17.8, 12.346}}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.rad);
        // Each case on a fresh plan: the boiler room turned and scaled as a user may have left it.
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), 10, 10, 2, 2, caso.rad, QString());
        const QString centrale = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        const QString tubo = tuboDallaCentrale(centrale, caso.prima, {40, 40});
        const int ridisegni = host.redraws;

        posiziona(20, 12.34567);
        const auto c = centrali();
        ASSERT_EQ(c.size(), 1u) << "moved, not added";
        EXPECT_EQ(summary(c[0], {"VX1", "VY1", "VX2", "VY2"}), QStringLiteral("20 12.346 2 2"));
        EXPECT_EQ(c[0].value(QStringLiteral("RAD")).toDouble(), caso.rad);
        EXPECT_EQ(estremoTubo(tubo), QStringLiteral("%1 %2").arg(caso.dopo.x()).arg(caso.dopo.y()));
        EXPECT_EQ(lineaTubo(tubo), QStringLiteral("%1 %2").arg(caso.dopo.x()).arg(caso.dopo.y()));
        EXPECT_GT(host.redraws, ridisegni);

        // Take this case's boiler room and pipe away.
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        for (const QString& id : {centrale, tubo}) {
            dbc.Seek(QStringLiteral("E") + id);
            dbc.DeleteRecord();
        }
        dbc.Pack();
        dbc.OpenDrawingDb(QString());
        piano.database()->exec(QStringLiteral("DELETE FROM DatiTubi"));
    }
}

TEST_F(ComandiTubiTest, PipesDrawnFromTheBarAreSnappedStoredAndRefused) {
    posiziona(10, 10);
    const QString centrale = centrali()[0].value(QStringLiteral("ID"));
    // A unit heater's attachments in the unit-heater drawing.
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 40, 30, 1, 1, 0, QStringLiteral("R"));
    const QString ritorno = dbc.CurrentId().trimmed();
    dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 42, 30, 1, 1, 0, QStringLiteral("A"));
    dbc.OpenDrawingDb(QString());
    vediTutto();

    // The supply-and-return pipe: from the boiler room to a free point, through one corner.
    pulsante(1);
    EXPECT_EQ(editor.StatoComando(), 22);
    EXPECT_EQ(host.prompts.last(), Testo(664));
    EXPECT_EQ(inCorso().tubo().numeroNodi, 0);
    editor.DBC_Click(1, 10.2, 10.5);
    ASSERT_EQ(editor.StatoComando(), 23);
    EXPECT_EQ(inCorso().inizio(), QPointF(10, 11.1)) << "on its connection point";
    editor.DBC_Click(1, 30, 20);
    ASSERT_EQ(editor.StatoComando(), 24);
    editor.DBC_MouseMove(10, 20);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("tubo 9")));
    editor.DBC_Click(1, 10, 20);
    host.popupAnswers = {QStringLiteral("mnTerminaIns")};
    editor.DBC_Click(2, 0, 0);
    EXPECT_EQ(editor.StatoComando(), 0);
    const QString ar = ultimoTubo();
    EXPECT_EQ(righe(QStringLiteral("SELECT Tipologia, OrdineSegmento, VX1, VY1, VX2, VY2, id_graficoNodoI, "
                                   "TipoNodoI, id_graficoNodoF, DBGraficoNodoF, TipoNodoF FROM DatiTubi "
                                   "WHERE id_grafico = ? ORDER BY rowid"),
                    {ar}),
              (QStringList{QStringLiteral("1 1 10 11.1 10 20 %1 4 -1 * 1").arg(centrale),
                           QStringLiteral("1 2 10 20 30 20 %1 4 -1 * 1").arg(centrale)}));

    // A second pipe at the boiler room: refused with its message, the command keeps its step.
    pulsante(1);
    ui->answer(MsgBox::Ok);
    editor.DBC_Click(1, 10.2, 10.5);
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes().back().text, Testo(667));
    EXPECT_EQ(host.prompts.last(), Testo(667)); // the prompt line says why too
    EXPECT_EQ(editor.StatoComando(), 22);
    host.fireTimers();

    // A return pipe from the paired pipe's end to the unit's return attachment.
    pulsante(3);
    editor.DBC_Click(1, 30.1, 20.1);
    ASSERT_EQ(editor.StatoComando(), 29);
    EXPECT_EQ(inCorso().tubo().nodi[0].TipoNodo, CodiceTipoNodo::SuTuboAndataRitorno);
    EXPECT_EQ(inCorso().tubo().nodi[0].IdGraficoNodo, ar);
    editor.DBC_Click(1, 40.1, 29.9);
    ASSERT_EQ(editor.StatoComando(), 30);
    EXPECT_EQ(inCorso().fine(), QPointF(40, 30));
    host.popupAnswers = {QStringLiteral("mnTerminaIns")};
    editor.DBC_Click(2, 0, 0);
    const QString r = ultimoTubo();
    EXPECT_EQ(righe(QStringLiteral("SELECT Tipologia, VX1, VY1, VX2, VY2, TipoNodoI, id_graficoNodoF, "
                                   "DBGraficoNodoF, TipoNodoF FROM DatiTubi WHERE id_grafico = ?"),
                    {r}),
              QStringList{QStringLiteral("3 30 20 40 30 5 %1 DBCTermo 3").arg(ritorno)});

    // A supply pipe clicked on the return attachment: refused without a message.
    pulsante(2);
    editor.DBC_Click(1, 40.1, 30);
    EXPECT_EQ(editor.StatoComando(), 25);
    EXPECT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(host.beeps, 2);
}

// A pipe being drawn is in the working drawing only: neither its lines nor its rows reach the plan
// until it is ended, and then together; a point clicked twice adds no line of no length.
TEST_F(ComandiTubiTest, APipeBeingDrawnReachesThePlanOnlyWhenEndedLinesAndRowsTogether) {
    posiziona(10, 10);
    vediTutto();
    const QString main = piano.percorsi().NomeDBGraficoMAIN;
    const std::size_t lineePrima = drawingRows(main, QStringLiteral("E")).size();
    const auto tratti = [this] {
        int n = 0;
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("E"))) {
            n += r.value(QStringLiteral("ID")) == QLatin1String("t");
        }
        return n;
    };
    pulsante(1);
    editor.DBC_Click(1, 10.2, 10.5);
    editor.DBC_Click(1, 30, 20);
    editor.DBC_MouseMove(10, 20);
    editor.DBC_Click(1, 10, 20);
    editor.DBC_MouseMove(10, 20);
    editor.DBC_Click(1, 10, 20); // the same point again
    editor.DBC_MouseMove(20, 25);
    editor.DBC_Click(1, 20, 25);
    EXPECT_EQ(drawingRows(main, QStringLiteral("E")).size(), lineePrima);
    EXPECT_EQ(piano.database()->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubi")).toInt(), 0);
    EXPECT_EQ(tratti(), 2);

    host.popupAnswers = {QStringLiteral("mnTerminaIns")};
    editor.DBC_Click(2, 0, 0);
    const QString id = ultimoTubo();
    EXPECT_EQ(righe(QStringLiteral("SELECT OrdineSegmento, VX1, VY1, VX2, VY2 FROM DatiTubi WHERE "
                                   "id_grafico = ? ORDER BY rowid"),
                    {id}),
              (QStringList{"1 10 11.1 10 20", "2 10 20 20 25", "3 20 25 30 20"}));
    EXPECT_EQ(drawingRows(main, QStringLiteral("E")).size(), lineePrima + 3);
    EXPECT_EQ(tratti(), 0);

    // Abandoned half drawn (Esc): nothing of it stays anywhere.
    const QStringList tabella =
        righe(QStringLiteral("SELECT id_grafico, VX1, VY1 FROM DatiTubi ORDER BY rowid"));
    pulsante(3);
    editor.DBC_Click(1, 20.1, 25.1); // a return pipe from the paired pipe's inner vertex
    ASSERT_EQ(editor.StatoComando(), 29);
    editor.DBC_Click(1, 50, 50);
    host.fireTimers();
    editor.TastoEsc();
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_EQ(righe(QStringLiteral("SELECT id_grafico, VX1, VY1 FROM DatiTubi ORDER BY rowid")), tabella);
    EXPECT_EQ(drawingRows(main, QStringLiteral("E")).size(), lineePrima + 3);
    EXPECT_EQ(tratti(), 0);
}

// A pipe joined at a point of another splits that one only when it is ended: abandoned after its
// start click, the other pipe stays whole.
TEST_F(ComandiTubiTest, APipeJoinedMidwaySplitsTheOtherOnlyWhenEnded) {
    posiziona(10, 10);
    const QString centrale = centrali()[0].value(QStringLiteral("ID"));
    const QString dorsale = tuboDallaCentrale(centrale, {10, 11.1}, {50, 11.1});
    vediTutto();
    const QStringList prima = righe(QStringLiteral("SELECT id_grafico, VX1, VY1, VX2, VY2 FROM DatiTubi"));
    pulsante(1);
    editor.DBC_Click(1, 30, 11.2);
    ASSERT_EQ(editor.StatoComando(), 23);
    editor.TastoEsc();
    EXPECT_EQ(righe(QStringLiteral("SELECT id_grafico, VX1, VY1, VX2, VY2 FROM DatiTubi")), prima);

    pulsante(1);
    editor.DBC_Click(1, 30, 11.2);
    editor.DBC_Click(1, 30, 30);
    EXPECT_EQ(righe(QStringLiteral("SELECT id_grafico, VX1, VY1, VX2, VY2 FROM DatiTubi")), prima);
    host.popupAnswers = {QStringLiteral("mnTerminaIns")};
    editor.DBC_Click(2, 0, 0);
    const QString nuovo = ultimoTubo();
    // The main in two pieces at (30, 11.1); the new pipe starts on the piece that ends there.
    const QStringList pezzi =
        righe(QStringLiteral("SELECT id_grafico, VX1, VX2 FROM DatiTubi WHERE id_grafico "
                             "<> ? ORDER BY VX1"),
              {nuovo});
    ASSERT_EQ(pezzi.size(), 2);
    EXPECT_TRUE(pezzi[0].endsWith(QStringLiteral(" 10 30")));
    EXPECT_TRUE(pezzi[1].endsWith(QStringLiteral(" 30 50")));
    EXPECT_EQ(righe(QStringLiteral(
                        "SELECT id_graficoNodoI, TipoNodoI, VX1, VY1 FROM DatiTubi WHERE id_grafico = ?"),
                    {nuovo}),
              QStringList{pezzi[0].section(QLatin1Char(' '), 0, 0) + QStringLiteral(" 5 30 11.1")});
    (void)dorsale;
}

// Every point of a pipe snaps alike: a free end too lies on the snap lattice, while an end on a
// connection is found from the point clicked.
TEST_F(ComandiTubiTest, WithSnapAFreeEndLiesOnTheLattice) {
    posiziona(10, 10);
    vediTutto();
    piano.Disegno().SnapAttivo = true;
    piano.Disegno().PassoHSnap = piano.Disegno().PassoVSnap = 1;
    pulsante(1);
    editor.DBC_Click(1, 10.2, 10.5);
    EXPECT_EQ(inCorso().inizio(), QPointF(10, 11.1));
    editor.DBC_Click(1, 13.981, 57.21);
    EXPECT_EQ(inCorso().fine(), QPointF(14, 57));
}

// A refused click says why on the prompt line, by the command and the ends.
TEST_F(ComandiTubiTest, ARefusedPipeClickSaysWhy) {
    posiziona(10, 10);
    vediTutto();
    const auto rifiuto = [this](int pulsanteTubo, std::vector<QPointF> click, int motivo) {
        host.fireTimers();
        pulsante(pulsanteTubo);
        const int beep = host.beeps;
        for (const QPointF& p : click) {
            host.fireTimers();
            editor.DBC_Click(1, p.x(), p.y());
        }
        EXPECT_EQ(host.beeps, beep + 1);
        EXPECT_EQ(host.prompts.last(), Testo(motivo)) << motivo;
        editor.TastoEsc();
    };
    // A supply pipe from nowhere: why, until the pointer moves on; then the start's prompt again.
    rifiuto(2, {{60, 60}}, 884);
    pulsante(2);
    host.fireTimers();
    editor.DBC_Click(1, 60, 60);
    EXPECT_EQ(host.prompts.last(), Testo(884));
    host.fireTimers();
    editor.DBC_MouseMove(61, 60);
    EXPECT_EQ(host.prompts.last(), Testo(614));
    editor.TastoEsc();
    // A return pipe at the free boiler room.
    rifiuto(3, {{10.2, 10.5}}, 891);
    EXPECT_TRUE(ui->boxes().empty());
    // A paired pipe from a free point to a free point: the box, then why.
    ui->answer(MsgBox::Ok);
    rifiuto(1, {{60, 60}, {70, 60}}, 886);
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes().back().text, Testo(666));
    // A supply pipe at the boiler room a pipe holds: "Centrale già collegata", then where to branch off.
    const QString centrale = centrali()[0].value(QStringLiteral("ID"));
    tuboDallaCentrale(centrale, {10, 11.1}, {50, 11.1});
    ui->answer(MsgBox::Ok);
    rifiuto(2, {{10.2, 10.4}}, 891);
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(ui->boxes().back().text, Testo(667));
}
