// The pipe page's tool bar through the editor with the real pipe services: the boiler room placed and
// moved, pipes drawn from the bar with their ends snapped and stored.
#include "EditorFixture.h"
#include "core/modLingua.h"
#include "network/core/TrattoRete.h"
#include "project/editor/ComandiTubi.h"
#include "project/editor/NetworkPipeServices.h"
#include "support/DrawingReader.h"
#include "support/ScriptedUserInterface.h"

#include <QPointF>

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
        editor.eseguiPasso([&] { ComandiTubi::tlbFunzioniTubi_BtnClick(editor, indice); });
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
        editor.tuboInCorso().NodiTuboCorrente = {
            NodoTubo{centrale, QStringLiteral("DBCMain"), CodiceTipoNodo::Centrale},
            NodoTubo{QStringLiteral("-1"), QStringLiteral("*"), CodiceTipoNodo::PuntoLibero}};
        QString tubo = id;
        int tipo = 1;
        editor.tubi().SalvaTubo(tubo, tipo);
        return id;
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
    EXPECT_EQ(editor.tuboInCorso().NumeroNodiTuboCorrente, 0);
    editor.DBC_Click(1, 10.2, 10.5);
    ASSERT_EQ(editor.StatoComando(), 23);
    EXPECT_EQ(QPointF(editor.tuboInCorso().PrimoPuntoX, editor.tuboInCorso().PrimoPuntoY), QPointF(10, 11.1))
        << "on its connection point";
    editor.DBC_Click(1, 30, 20);
    ASSERT_EQ(editor.StatoComando(), 24);
    editor.DBC_MouseMove(10, 20);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("tubo 9")));
    editor.DBC_Click(1, 10, 20);
    host.popupAnswers = {QStringLiteral("mnTerminaIns")};
    editor.DBC_Click(2, 0, 0);
    EXPECT_EQ(editor.StatoComando(), 0);
    const QString ar = editor.tuboInCorso().IdPolilinea;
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
    EXPECT_EQ(host.prompts.last(), Testo(610));
    EXPECT_EQ(editor.StatoComando(), 22);
    host.fireTimers();

    // A return pipe from the paired pipe's end to the unit's return attachment.
    pulsante(3);
    editor.DBC_Click(1, 30.1, 20.1);
    ASSERT_EQ(editor.StatoComando(), 29);
    EXPECT_EQ(editor.tuboInCorso().NodiTuboCorrente[0].TipoNodo, CodiceTipoNodo::SuTuboAndataRitorno);
    EXPECT_EQ(editor.tuboInCorso().NodiTuboCorrente[0].IdGraficoNodo, ar);
    editor.DBC_Click(1, 40.1, 29.9);
    ASSERT_EQ(editor.StatoComando(), 30);
    EXPECT_EQ(QPointF(editor.tuboInCorso().SecondoPuntoX, editor.tuboInCorso().SecondoPuntoY),
              QPointF(40, 30));
    host.popupAnswers = {QStringLiteral("mnTerminaIns")};
    editor.DBC_Click(2, 0, 0);
    const QString r = editor.tuboInCorso().IdPolilinea;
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
