// The boiler room's popup through the editor on a real job with the real pipe services: the boiler
// room placed from the tool bar, a pipe stored on its connection point, the items chosen from the
// popup of a right click on page 7.
#include "EditorFixture.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "network/core/TrattoRete.h"
#include "project/editor/NetworkPipeServices.h"
#include "project/editor/comandi/Centrale.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "support/DrawingReader.h"
#include "support/ScriptedUserInterface.h"

#include <QPointF>

using modLingua::Testo;

namespace {

class PopupCentrale : public EditorTest {
protected:
    PopupCentrale() {
        RigheCalcolo::NuoveRadici(radici);
        editor.setPipeServices(std::make_unique<NetworkPipeServices>(editor, host, radici));
        host.pagina = 7;
    }

    // The boiler room placed at (X, Y) from the tool bar at u drawing units per metre.
    void posiziona(double u) {
        piano.Disegno().UnitaDisegno = u;
        dbc.queueInput(DrawingControl::InputPoint, X, Y);
        editor.eseguiPasso([&] { Avvii::PosizionaCentrale(editor); });
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("DESCR")).startsWith(QLatin1String("INSERT"))) {
                centrale = r.value(QStringLiteral("ID"));
            }
        }
        ASSERT_FALSE(centrale.isEmpty());
    }

    // A supply-and-return pipe from `da` on the boiler room to a free point, stored.
    void tubo(QPointF da) {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        dbc.AddLine(QString(), da.x(), da.y(), X + 5000, Y + 5000);
        idTubo = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        TuboInCorso disegnato;
        disegnato.nodi = {NodoTubo{centrale, QStringLiteral("DBCMain"), CodiceTipoNodo::Centrale},
                          NodoTubo{QStringLiteral("-1"), QStringLiteral("*"), CodiceTipoNodo::PuntoLibero}};
        QString id = idTubo;
        int tipo = 1;
        editor.tubi().SalvaTubo(disegnato, id, tipo);
    }

    // The item chosen from the popup of a right click on the boiler room, below and right of its
    // centre (the pipes leave it upwards).
    void voce(const char* nome) {
        host.popupAnswers = {QLatin1String(nome)};
        const DrawingRow c = insert();
        editor.DBC_Click(
            2, c.value(QStringLiteral("VX1")).toDouble() + 0.3 * c.value(QStringLiteral("VX2")).toDouble(),
            c.value(QStringLiteral("VY1")).toDouble() - 0.3 * c.value(QStringLiteral("VY2")).toDouble());
        ASSERT_EQ(editor.selezione().IdCentraleSelezionata, centrale);
    }

    DrawingRow insert() const {
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("ID")) == centrale) {
                return r;
            }
        }
        return {};
    }
    void scriviInsert(const char* campo, const QString& valore) {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.Seek(QStringLiteral("E") + centrale);
        dbc.SetField(QLatin1String(campo), valore);
        dbc.OpenDrawingDb(QString());
    }
    // The pipe's start in the drawing and in its row.
    QPointF inizioLinea() const {
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("ID")) == idTubo) {
                return {r.value(QStringLiteral("VX1")).toDouble(), r.value(QStringLiteral("VY1")).toDouble()};
            }
        }
        return {};
    }
    QPointF inizioRiga() const {
        Query q = piano.database()->query(
            QStringLiteral("SELECT VX1, VY1 FROM DatiTubi WHERE id_grafico = ?"), {idTubo});
        return q.next() ? QPointF(q.number(QStringLiteral("VX1")), q.number(QStringLiteral("VY1")))
                        : QPointF();
    }
    QStringList tabella() const {
        QStringList result;
        Query q = piano.database()->query(QStringLiteral("SELECT * FROM DatiTubi ORDER BY rowid"));
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < q.record().count(); ++i) {
                campi << q.value(i).toString();
            }
            result << campi.join(QLatin1Char('|'));
        }
        return result;
    }
    std::vector<DrawingRow> appoggio() const {
        return drawingRows(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("E"));
    }

    static constexpr double X = 1000, Y = 2000;
    RigheCalcolo::RadiciRete radici;
    ScriptedUiScope ui;
    QString centrale, idTubo;
};

} // namespace

TEST_F(PopupCentrale, FourQuarterTurnsComeBackAndThePipeEndFollowsTheConnectionPoint) {
    posiziona(100);
    tubo({X, Y + 110});
    const QPointF attesi[] = {{X + 110, Y}, {X, Y - 110}, {X - 110, Y}, {X, Y + 110}};
    const char* angoli[] = {"270", "180", "90", "0"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(angoli[i]);
        voce("mnRuotaCentrale");
        EXPECT_EQ(insert().value(QStringLiteral("RAD")), QLatin1String(angoli[i]));
        EXPECT_EQ(summary(insert(), {"VX1", "VY1"}), QStringLiteral("1000 2000"));
        EXPECT_EQ(inizioLinea(), attesi[i]);
        EXPECT_EQ(inizioRiga(), attesi[i]);
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_FALSE(editor.PopupAppenaMostrato());
    }
    EXPECT_EQ(editor.selezione().IdCentraleSelezionata, centrale);
}

TEST_F(PopupCentrale, AfterAResizeTheTurnUsesTheYScaleForTheBlocksYOffset) {
    posiziona(1);
    tubo({X, Y + 1.1});
    piano.Disegno().SnapAttivo = true;
    // Resized from the popup to an oblong shape: the click is taken as it is, not snapped.
    voce("mnScalaCentrale");
    EXPECT_EQ(editor.StatoComando(), 31);
    EXPECT_EQ(host.prompts.last(), Testo(626));
    editor.DBC_MouseMove(X + 2.3, Y + 4.6);
    editor.DBC_Click(1, X + 2.3, Y + 4.6);
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_EQ(summary(insert(), {"VX1", "VY1"}), QStringLiteral("1000 2000"));
    EXPECT_NEAR(insert().value(QStringLiteral("VX2")).toDouble(), 2.3, 1e-9);
    EXPECT_NEAR(insert().value(QStringLiteral("VY2")).toDouble(), 4.6, 1e-9);
    EXPECT_NEAR(inizioRiga().y(), Y + 1.1 * 4.6, 1e-9);
    for (int i = 0; i < 3; ++i) {
        voce("mnRuotaCentrale");
    }
    EXPECT_EQ(insert().value(QStringLiteral("RAD")), QStringLiteral("90"));
    EXPECT_NEAR(inizioLinea().x(), X - 1.1 * 4.6, 1e-9);
    EXPECT_NEAR(inizioLinea().y(), Y, 1e-9);
}

TEST_F(PopupCentrale, AnAngleOffTheQuarterTurnsIsTakenAsZero) {
    posiziona(100);
    tubo({X, Y + 110});
    scriviInsert("RAD", QStringLiteral("45"));
    voce("mnRuotaCentrale");
    EXPECT_EQ(insert().value(QStringLiteral("RAD")), QStringLiteral("270"));
    EXPECT_EQ(inizioRiga(), QPointF(X + 110, Y));
}

TEST_F(PopupCentrale, ABlockWithoutItsPointTurnsAboutThePipeEndOnItsInsertionPoint) {
    posiziona(100);
    // The block's "POINT" member taken away: the connection point is the insertion point.
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
    dbc.UseKeyOrder();
    for (dbc.Seek(QStringLiteral("B"));
         !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == QLatin1String("B"); dbc.Skip(1)) {
        if (dbc.GetField(QStringLiteral("DESCR")).trimmed() == QLatin1String("POINT")) {
            dbc.DeleteRecord();
        }
    }
    dbc.Pack();
    dbc.OpenDrawingDb(QString());
    tubo({X, Y});
    voce("mnRuotaCentrale");
    EXPECT_EQ(insert().value(QStringLiteral("RAD")), QStringLiteral("270"));
    EXPECT_EQ(inizioLinea(), QPointF(X, Y));
    EXPECT_EQ(inizioRiga(), QPointF(X, Y));
}

TEST_F(PopupCentrale, WithoutPipesATurnChangesNoRow) {
    posiziona(100);
    // A pipe that starts elsewhere: not on the boiler room.
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("ANDATA"));
    dbc.AddLine(QString(), X, Y + 110, X, Y + 500);
    QString id = dbc.CurrentId().trimmed();
    dbc.OpenDrawingDb(QString());
    TuboInCorso libero;
    libero.nodi = {NodoTubo{QStringLiteral("-1"), QStringLiteral("*"), CodiceTipoNodo::PuntoLibero},
                   NodoTubo{QStringLiteral("-1"), QStringLiteral("*"), CodiceTipoNodo::PuntoLibero}};
    int tipo = 2;
    editor.tubi().SalvaTubo(libero, id, tipo);
    const QStringList prima = tabella();
    voce("mnRuotaCentrale");
    EXPECT_EQ(insert().value(QStringLiteral("RAD")), QStringLiteral("270"));
    EXPECT_EQ(tabella(), prima);
}

TEST_F(PopupCentrale, MoveAndResizeAreArmedWithAGhostThatARightClickTakesAway) {
    posiziona(1);
    piano.Disegno().SnapAttivo = true;
    const QString prima = summary(insert(), {"VX1", "VY1", "VX2", "VY2", "RAD"});
    struct Caso {
        const char* voce;
        int stato;
        int prompt;
        const char* dopo; // the insert after a left click at (X + 2.3, Y + 4.6)
    } casi[] = {{"mnSpostaCentrale", 32, 627, "1002 2005 1 1"},
                {"mnScalaCentrale", 31, 626, "1002 2005 2.3 4.6"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        voce(c.voce);
        EXPECT_EQ(editor.StatoComando(), c.stato);
        EXPECT_EQ(host.prompts.last(), Testo(c.prompt));
        ASSERT_EQ(appoggio().size(), 1u);
        ASSERT_NE(editor.comando<ComandoCentrale>(), nullptr);
        EXPECT_EQ(summary(appoggio()[0], {"ID", "VX1", "VY1", "VX2", "VY2", "RAD"}),
                  editor.comando<ComandoCentrale>()->idCopia() + QLatin1Char(' ') +
                      summary(insert(), {"VX1", "VY1", "VX2", "VY2", "RAD"}));
        editor.DBC_Click(2, X, Y);
        EXPECT_TRUE(appoggio().empty());
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_EQ(host.prompts.last(), QString());
        EXPECT_EQ(summary(insert(), {"VX1", "VY1", "VX2", "VY2", "RAD"}), prima);
    }
    // Then armed again and ended with a left click off the snap lattice: the move snaps, the resize not.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        const double xPrima = insert().value(QStringLiteral("VX1")).toDouble();
        const double yPrima = insert().value(QStringLiteral("VY1")).toDouble();
        voce(c.voce);
        editor.DBC_Click(1, X + 2.3, Y + 4.6);
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_TRUE(appoggio().empty());
        if (c.stato == 32) {
            EXPECT_EQ(summary(insert(), {"VX1", "VY1", "VX2", "VY2"}), QLatin1String(c.dopo));
        } else {
            // Measured from the moved boiler room's centre.
            EXPECT_EQ(summary(insert(), {"VX1", "VY1"}), QStringLiteral("%1 %2").arg(xPrima).arg(yPrima));
            EXPECT_NEAR(insert().value(QStringLiteral("VX2")).toDouble(), 0.3, 1e-9);
            EXPECT_NEAR(insert().value(QStringLiteral("VY2")).toDouble(), 0.4, 1e-9);
        }
    }
}

// The deletion asks nothing; the analysis made from the boiler room goes, and its pipes, kept with
// their rows, are shown and counted: a boiler room placed again with its connection on their end takes
// them back.
TEST_F(PopupCentrale, DeletionResetsTheAnalysesAndANewBoilerRoomOnThePipeEndTakesItBack) {
    posiziona(100);
    tubo({X, Y + 110});
    Database& job = *piano.database();
    job.exec(QStringLiteral("INSERT INTO DatiTubiCalcolo (LunghezzaTot) VALUES (3)"));
    editor.DBC_MouseMove(X, Y); // the page's crosshair in the working database
    ASSERT_FALSE(appoggio().empty());
    const QStringList righe = tabella();
    ui->answer(MsgBox::Ok);
    voce("mnCancellaCentrale");
    EXPECT_TRUE(insert().isEmpty());
    EXPECT_EQ(tabella(), righe);
    EXPECT_EQ(inizioLinea(), QPointF(X, Y + 110));
    EXPECT_TRUE(appoggio().empty());
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, Testo(893).arg(1));
    EXPECT_EQ(job.scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo")).toInt(), 0);
    EXPECT_EQ(editor.selezione().IdCentraleSelezionata, centrale);
    // The item again, its boiler room gone meanwhile: nothing happens.
    const int ridisegni = host.redraws;
    ComandoRuotaCentrale(editor).esegui();
    ComandoCancellaCentrale(editor).esegui();
    ComandoCentrale::avvia(editor, ComandoCentrale::Modifica::Sposta);
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_EQ(host.redraws, ridisegni);
    // Placed again from the tool bar, its connection point on the pipe's start: one boiler room, and
    // the pipe starts on it.
    const QString vecchia = centrale;
    posiziona(100);
    EXPECT_NE(centrale, vecchia);
    int inserti = 0;
    for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
        inserti += r.value(QStringLiteral("DESCR")).startsWith(QLatin1String("INSERT"));
    }
    EXPECT_EQ(inserti, 1);
    EXPECT_EQ(
        job.scalar(QStringLiteral("SELECT id_graficoNodoI FROM DatiTubi WHERE id_grafico = ?"), {idTubo})
            .toString(),
        centrale);
    EXPECT_TRUE(editor.tubi().NodoGiaCollegato(centrale, QStringLiteral("DBCMain")));
}

TEST_F(PopupCentrale, AnItemWithoutAPickedBoilerRoomDoesNothing) {
    posiziona(100);
    const QString prima = summary(insert(), {"VX1", "VY1", "VX2", "VY2", "RAD"});
    editor.selezione().IdCentraleSelezionata.clear();
    for (const char* nome :
         {"mnSpostaCentrale", "mnScalaCentrale", "mnRuotaCentrale", "mnCancellaCentrale"}) {
        editor.ImpostaPopupAppenaMostrato(true);
        editor.EseguiVocePopup(QLatin1String(nome));
        EXPECT_FALSE(editor.PopupAppenaMostrato());
        EXPECT_EQ(editor.StatoComando(), 0) << nome;
    }
    EXPECT_EQ(summary(insert(), {"VX1", "VY1", "VX2", "VY2", "RAD"}), prima);
    EXPECT_TRUE(appoggio().empty());
}

TEST_F(PopupCentrale, AFailedPipeEndMoveLeavesTheAngleAndTheRowsAsTheyWere) {
    posiziona(100);
    tubo({X, Y + 110});
    piano.database()->exec(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON DatiTubi "
                                          "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    const QStringList righe = tabella();
    ui->answer(MsgBox::Ok);
    runCommand([&] { voce("mnRuotaCentrale"); });
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes().back().text.contains(QStringLiteral("disco pieno")));
    EXPECT_EQ(insert().value(QStringLiteral("RAD")), QStringLiteral("0"));
    EXPECT_EQ(inizioLinea(), QPointF(X, Y + 110));
    EXPECT_EQ(tabella(), righe);
    EXPECT_EQ(editor.StatoComando(), 0);
}
