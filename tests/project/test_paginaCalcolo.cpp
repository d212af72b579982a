// The pipe-calculation page of a project window: its tool frame with the two views, the analysis of the
// drawn pipes through the page, the pump data and the units of the pipe grid.
// VENTILARI_SCREENSHOTS names a folder for pictures of the page.
#include "../support/AvanzamentoAnnullato.h"
#include "../support/ModalDriver.h"
#include "../support/ScriptedUserInterface.h"
#include "ProgettoFixture.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "network/PosizioneCentrale.h"
#include "network/ui/mDatiPompa.h"
#include "network/ui/mUnitaDiMisura.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/PlanShapes.h"
#include "project/BarraCalcoli.h"
#include "project/GriglieFinestra.h"
#include "project/PaginaCalcolo.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineF>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTimer>

namespace {

// A user interface that takes a picture of the window whenever a message box is up, as the user
// sees the plan under it.
class InterfacciaFoto : public ScriptedUserInterface {
public:
    int messageBox(const MessageBoxRequest& r) override {
        if (finestra && !cartella.isEmpty()) {
            QApplication::processEvents();
            finestra->grab().save(
                QStringLiteral("%1/%2.png").arg(cartella).arg(nome + QString::number(++foto)));
        }
        return ScriptedUserInterface::messageBox(r);
    }
    QWidget* finestra = nullptr;
    QString cartella, nome;
    int foto = 0;
};

class PaginaCalcoloTest : public ProgettoTest {
protected:
    void SetUp() override {
        w = apri(false);
        w->resize(1200, 800);
        w->show();
        u = w->piano().Disegno().UnitaDisegno;
        main = w->piano().percorsi().NomeDBGraficoMAIN;
        auto interfaccia = std::make_unique<InterfacciaFoto>();
        ui = interfaccia.get();
        ui->finestra = w;
        ui->cartella = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
        precedente = setUserInterface(std::move(interfaccia));
    }
    void TearDown() override { setUserInterface(std::move(precedente)); }

    void foto(const char* nome) {
        if (!ui->cartella.isEmpty()) {
            QDir().mkpath(ui->cartella);
            QApplication::processEvents();
            w->grab().save(QStringLiteral("%1/%2.png").arg(ui->cartella, QLatin1String(nome)));
        }
    }

    // The boiler room at (10 m, 10 m), then a pipe of the kind through the points (metres from its
    // connection point), drawn and stored with its end node.
    void centrale() {
        DrawingControl& dbc = *w->DBC();
        dbc.SelectWorkArea(1);
        dbc.OpenDrawingDb(main);
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), 10 * u, 10 * u, u, u, 0, QString());
        dbc.OpenDrawingDb(QString());
        double x = 0, y = 0;
        ASSERT_TRUE(CentraleTermica::PosizioneCentrale(dbc, main, x, y));
        P = {x, y};
    }
    void tubo(int tipologia, std::vector<QPointF> punti, const QString& nodoF = {}, int tipoF = 3) {
        DrawingControl& dbc = *w->DBC();
        dbc.SelectWorkArea(1);
        dbc.OpenDrawingDb(main);
        dbc.SetCurrentLayer(QLatin1String(tipologia == 1   ? "ANDATARITORNO"
                                          : tipologia == 2 ? "ANDATA"
                                                           : "RITORNO"));
        QString id;
        for (QPointF& p : punti) {
            p = P + p * u;
        }
        Database& job = *w->database();
        const int ordine =
            job.scalar(QStringLiteral("SELECT IFNULL(MAX(OrdineTubo), 0) + 1 FROM DatiTubi")).toInt();
        std::vector<QString> ids;
        for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
            dbc.AddLine(id, punti[i].x(), punti[i].y(), punti[i + 1].x(), punti[i + 1].y());
            id = dbc.CurrentId().trimmed();
        }
        dbc.OpenDrawingDb(QString());
        for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
            job.exec(QStringLiteral(
                         "INSERT INTO DatiTubi (id_grafico, Tipologia, OrdineTubo, OrdineSegmento, VX1, "
                         "VY1, VX2, VY2, Lunghezza, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, "
                         "id_graficoNodoF, DBGraficoNodoF, TipoNodoF) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '-1', '*', 1, ?, ?, ?)"),
                     {id, tipologia, ordine, int(i + 1), punti[i].x(), punti[i].y(), punti[i + 1].x(),
                      punti[i + 1].y(), QLineF(punti[i], punti[i + 1]).length(),
                      nodoF.isEmpty() ? QStringLiteral("-1") : nodoF,
                      nodoF.isEmpty() ? QStringLiteral("*") : QStringLiteral("DBCTermo"),
                      nodoF.isEmpty() ? 1 : tipoF});
        }
    }

    // Two unit heaters and a door unit: a paired main, then supply and return branches; the supply
    // network has one node more than the return network.
    void impianto() {
        centrale();
        Database& job = *w->database();
        for (int n = 1; n <= 2; ++n) {
            const qint64 g =
                job.insert(QStringLiteral("INSERT INTO DatiVentilari (PortataAcqua, \"DP Ventilaro\", "
                                          "NumeroVentilari, ContH2O) VALUES (500, 900, 2, 1.5)"));
            job.exec(
                QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoAttacco1, "
                               "id_graficoAttacco2, NumeroVentilaroSuDisegno) VALUES (?, ?, ?, ?)"),
                {g, QStringLiteral("R%1").arg(n), QStringLiteral("A%1").arg(n), QStringLiteral("%1").arg(n)});
        }
        job.exec(
            QStringLiteral("INSERT INTO DatiUSP (id_graficoAttacco1, id_graficoAttacco2, DpUSP, PortataUSP, "
                           "NumeroVentilaroSuDisegno, ContH2O) VALUES ('UA1', 'UR1', 600, 800, 'P1', 4)"));
        tubo(1, {{0, 0}, {0, -5}, {10, -5}});
        tubo(2, {{10, -5}, {10, 0}}); // supply to a node of its own
        tubo(2, {{10, 0}, {12, 0}}, QStringLiteral("A1"));
        tubo(2, {{10, 0}, {10, 3}}, QStringLiteral("A2"));
        tubo(2, {{10, -5}, {20, -5}}, QStringLiteral("UA1"), 8);
        tubo(3, {{10, -5}, {12, -7}}, QStringLiteral("R1"));
        tubo(3, {{10, -5}, {10, -9}}, QStringLiteral("R2"));
        tubo(3, {{10, -5}, {20, -6}}, QStringLiteral("UR1"), 8);
    }

    void paginaCalcolo() {
        w->pagineFinestra().sdOptions_BtnClick(6);
        ASSERT_EQ(w->PaginaAttiva, 8);
    }

    void analizza() {
        ui->answer(MsgBox::Ok);
        ui->answer(MsgBox::Ok);
        ui->nome = QStringLiteral("analisi-");
        runCommand([&] { pagina().AnalizzaReti(); });
        EXPECT_EQ(ui->pendingAnswers(), 0u);
    }

    PaginaCalcolo& pagina() { return *w->pagineFinestra().paginaCalcolo(); }

    // The network codes of the rows the pipe grid lists.
    QSet<int> retiInGriglia() {
        QSet<int> reti;
        QSqlTableModel* m = w->DataDatiTubazioni();
        for (int r = 0; r < m->rowCount(); ++r) {
            reti.insert(m->record(r).value(QStringLiteral("TipoDiRete")).toInt());
        }
        return reti;
    }

    // The texts the plan shows.
    int testiVisibili() {
        int n = 0;
        for (const ShapeList& pass : w->DBC()->passes()) {
            n += int(pass.texts.size());
        }
        return n;
    }

    mProgetto* w = nullptr;
    InterfacciaFoto* ui = nullptr;
    std::unique_ptr<UserInterface> precedente;
    double u = 1;
    QString main;
    QPointF P;
};

} // namespace

TEST_F(PaginaCalcoloTest, ThePageShowsItsFrameWithTheSupplyViewSelected) {
    QWidget* frame = pagina().frmOpzioniCalcolo();
    w->pagineFinestra().sdOptions_BtnClick(4); // page 7
    EXPECT_FALSE(frame->isVisible());
    paginaCalcolo();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(pagina().Option2()->isChecked());
    EXPECT_EQ(pagina().Option2()->text(), modLingua::Testo(246));
    EXPECT_EQ(pagina().Option3()->text(), modLingua::Testo(247));
    EXPECT_FALSE(pagina().btnAndata()->isVisible());
    EXPECT_FALSE(pagina().btnRitorno()->isVisible());
    // The grid lists the supply network's rows under its caption from the first opening of the page.
    EXPECT_EQ(w->DataDatiTubazioni()->filter(), QStringLiteral("TipoDiRete = 2"));
    EXPECT_EQ(w->griglie().lblDatiTubi()->text(), modLingua::Testo(600));
    EXPECT_EQ(w->griglie().btnUnitaDiMisura()->text(), modLingua::Testo(515));
    w->pagineFinestra().sdOptions_BtnClick(4);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(PaginaCalcoloTest, AnAnalysisFromThePageShowsTheSupplyNetworkAndTheViewsSwitch) {
    impianto();
    paginaCalcolo();
    analizza();
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(ui->boxes()[0].text, modLingua::Testo(672));
    EXPECT_EQ(ui->boxes()[1].text, modLingua::Testo(673));
    EXPECT_EQ(w->GetTrattiRete(0)->Count(), 1);
    EXPECT_EQ(w->GetTrattiRete(1)->Count(), 1);
    EXPECT_EQ(w->griglie().IdTrattoEvidenziato(), 0);

    // The supply view: its rows, its title, its numbers.
    EXPECT_TRUE(pagina().Option2()->isChecked());
    EXPECT_EQ(w->ReteVisualizzata, 0);
    EXPECT_EQ(retiInGriglia(), QSet<int>{2});
    EXPECT_EQ(w->DataDatiTubazioni()->rowCount(), 5);
    EXPECT_EQ(w->griglie().lblDatiTubi()->text(), modLingua::Testo(600));
    EXPECT_TRUE(w->piano().Disegno().MostraNumeriAndata);
    EXPECT_FALSE(w->piano().Disegno().MostraNumeriRitorno);
    EXPECT_EQ(testiVisibili(), 3); // nodes 1, 2, 3
    foto("calcolo-andata");

    // The user chooses the return network.
    pagina().Option3()->click();
    EXPECT_EQ(w->ReteVisualizzata, 1);
    EXPECT_EQ(retiInGriglia(), QSet<int>{3});
    EXPECT_EQ(w->DataDatiTubazioni()->rowCount(), 4);
    EXPECT_EQ(w->griglie().lblDatiTubi()->text(), modLingua::Testo(602));
    EXPECT_FALSE(w->piano().Disegno().MostraNumeriAndata);
    EXPECT_TRUE(w->piano().Disegno().MostraNumeriRitorno);
    EXPECT_EQ(testiVisibili(), 2); // nodes 1, 2
    foto("calcolo-ritorno");

    pagina().Option2()->click();
    EXPECT_EQ(w->ReteVisualizzata, 0);
    EXPECT_EQ(retiInGriglia(), QSet<int>{2});

    // Back on the page after the return network was shown: the supply network again.
    pagina().Option3()->click();
    w->pagineFinestra().sdOptions_BtnClick(4);
    paginaCalcolo();
    EXPECT_TRUE(pagina().Option2()->isChecked());
    EXPECT_EQ(w->ReteVisualizzata, 0);
    EXPECT_EQ(retiInGriglia(), QSet<int>{2});
    EXPECT_EQ(w->griglie().lblDatiTubi()->text(), modLingua::Testo(600));
}

// A reopened job lists every calculation row until a view filters them: page 8 shows the ticked
// network alone and says which it is, so that a correction never reaches the other network's row.
TEST_F(PaginaCalcoloTest, AReopenedJobsPage8ListsOneNetworkUnderItsCaption) {
    impianto();
    paginaCalcolo();
    analizza();
    w->close();
    w = apri(true);
    w->resize(1200, 800);
    w->show();
    ui->finestra = w;
    EXPECT_EQ(retiInGriglia(), (QSet<int>{2, 3})); // the job as it opens
    paginaCalcolo();
    EXPECT_TRUE(pagina().Option2()->isChecked());
    EXPECT_EQ(retiInGriglia(), QSet<int>{2});
    EXPECT_EQ(w->DataDatiTubazioni()->rowCount(), 5);
    EXPECT_EQ(w->griglie().lblDatiTubi()->text(), modLingua::Testo(600));
    EXPECT_TRUE(w->piano().Disegno().MostraNumeriAndata);
    foto("riaperto-andata");
    pagina().Option3()->click();
    EXPECT_EQ(retiInGriglia(), QSet<int>{3});
    EXPECT_EQ(w->DataDatiTubazioni()->rowCount(), 4);
    EXPECT_EQ(w->griglie().lblDatiTubi()->text(), modLingua::Testo(602));
    foto("riaperto-ritorno");
}

// An analysis follows the drawn network. A plan step that changes the network throws the analysis away
// in that step, with its node numbers and pump; a step that changes something else keeps it. "Calcola"
// and "Ricalcola" then say the analysis is stale and offer a new one, Yes by default, and never compute
// on the old trees; so does a unit's flow changed outside the plan.
TEST_F(PaginaCalcoloTest, AChangedNetworkMakesTheAnalysisStaleAndTheCalculationOffersANewOne) {
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
        buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
    impianto();
    paginaCalcolo();
    w->piano().Disegno().DpLineareTubi = 10;
    analizza();
    Database& job = *w->database();
    BarraCalcoli& barra = *w->pagineFinestra().barraCalcoli();
    const auto righe = [&job] {
        return job.scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo")).toInt();
    };
    job.exec(QStringLiteral("UPDATE DatiGenerali SET PortataPompa = 1847, PrevalenzaPompa_A = 1, "
                            "PrevalenzaPompa_R = 2"));

    w->editor().eseguiPasso([&] { job.exec(QStringLiteral("UPDATE DatiGenerali SET Note = 'x'")); });
    EXPECT_EQ(w->GetTrattiRete(0)->Count(), 1);
    EXPECT_EQ(righe(), 9);
    w->piano().RidisegnaTutto();
    EXPECT_EQ(testiVisibili(), 3);

    // The branch to unit 2 moved by a metre.
    w->editor().eseguiPasso([&] {
        job.exec(QStringLiteral("UPDATE DatiTubi SET VX2 = VX2 + ? WHERE id_graficoNodoF = 'A2'"), {u});
    });
    EXPECT_EQ(w->GetTrattiRete(0)->Count(), 0);
    EXPECT_EQ(w->GetTrattiRete(1)->Count(), 0);
    EXPECT_EQ(righe(), 0);
    EXPECT_EQ(job.scalar(QStringLiteral("SELECT COUNT(*) FROM DatiAnalisiReti")).toInt(), 0);
    EXPECT_TRUE(job.scalar(QStringLiteral("SELECT PortataPompa FROM DatiGenerali")).isNull());
    w->piano().RidisegnaTutto();
    EXPECT_EQ(testiVisibili(), 0);

    for (const int pulsante : {1, 2}) { // "Calcola", "Ricalcola": No leaves everything as it is
        const std::size_t prima = ui->boxes().size();
        ui->answer(MsgBox::No);
        runCommand([&] { barra.tlbCalcoli_BtnClick(pulsante); });
        ASSERT_EQ(ui->boxes().size(), prima + 1) << pulsante;
        EXPECT_EQ(ui->boxes().back().text, modLingua::Testo(874));
        EXPECT_EQ(ui->boxes().back().buttons, MsgBox::YesNo);
        EXPECT_EQ(ui->boxes().back().defaultButton, 1);
        EXPECT_EQ(righe(), 0);
    }
    // Yes: the network is analysed again (its two boxes), then "Ricalcola" computes on the new trees.
    ui->answer(MsgBox::Yes);
    ui->answer(MsgBox::Ok);
    ui->answer(MsgBox::Ok);
    runCommand([&] { barra.tlbCalcoli_BtnClick(2); });
    EXPECT_EQ(ui->pendingAnswers(), 0u);
    EXPECT_EQ(w->GetTrattiRete(0)->Count(), 1);
    EXPECT_EQ(righe(), 9);

    // A unit's flow changed on its page, not on the plan: the calculation still sees it.
    job.exec(QStringLiteral("UPDATE DatiVentilari SET PortataAcqua = 600"));
    const std::size_t prima = ui->boxes().size();
    ui->answer(MsgBox::No);
    runCommand([&] { barra.tlbCalcoli_BtnClick(2); });
    ASSERT_EQ(ui->boxes().size(), prima + 1);
    EXPECT_EQ(ui->boxes().back().text, modLingua::Testo(874));
}

TEST_F(PaginaCalcoloTest, ThePumpDialogShowsTheStoredFlowTheSummedHeadAndTheWaterContent) {
    impianto();
    paginaCalcolo();
    analizza();
    Database& job = *w->database();
    // The main, 15 m, at 20 mm: 4.71 dm³; the units 2 × 1.5 + 2 × 1.5 + 4 dm³.
    job.exec(QStringLiteral("UPDATE DatiTubiCalcolo SET DITubo = 0"));
    job.exec(
        QStringLiteral("UPDATE DatiTubiCalcolo SET DITubo = 20 WHERE ID_Tratto = (SELECT MIN(ID_Tratto) FROM "
                       "DatiTubiCalcolo)"));
    job.exec(QStringLiteral("UPDATE DatiGenerali SET PortataPompa = 1800.4, PrevalenzaPompa_A = 1200, "
                            "PrevalenzaPompa_R = 800"));
    EXPECT_NEAR(w->CalcolaContH2O(), 10 + 15 * 10 * 3.14159265358979 * 0.04 / 4, 1e-9);

    QString portata, prevalenza, contenuto, titolo;
    bool mostrato = false;
    QTimer::singleShot(0, [&] {
        QApplication::processEvents();
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto* p = dynamic_cast<mDatiPompa*>(d);
        ASSERT_NE(p, nullptr);
        mostrato = true;
        titolo = p->windowTitle();
        portata = p->lblPortata->text();
        prevalenza = p->lblPrevalenza->text();
        contenuto = p->lblContH2O->text();
        foto("dati-pompa");
        if (!ui->cartella.isEmpty()) {
            p->grab().save(ui->cartella + QStringLiteral("/dialogo-pompa.png"));
        }
        p->cmdOK->click();
    });
    pagina().MostraDatiPompa();
    ASSERT_TRUE(mostrato);
    EXPECT_EQ(titolo, modLingua::Testo(20));
    EXPECT_EQ(portata, "1800");
    EXPECT_EQ(prevalenza, "2000");
    EXPECT_EQ(contenuto, "15"); // 10 dm³ of units and 4.71 dm³ of pipe
}

TEST_F(PaginaCalcoloTest, TheUnitsButtonShowsTheUnitsOfThePipeGrid) {
    paginaCalcolo();
    QStringList righe;
    QString titolo;
    QTimer::singleShot(0, [&] {
        QApplication::processEvents();
        auto* d = dynamic_cast<mUnitaDiMisura*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        titolo = d->windowTitle();
        for (QLabel* l : d->frmMisure->findChildren<QLabel*>()) {
            righe << l->text();
        }
        if (!ui->cartella.isEmpty()) {
            d->grab().save(ui->cartella + QStringLiteral("/dialogo-unita.png"));
        }
        d->cmdOK->click();
    });
    w->griglie().btnUnitaDiMisura()->click();
    EXPECT_EQ(titolo, modLingua::Testo(515));
    EXPECT_EQ(righe, (QStringList{modLingua::Testo(516), "m", modLingua::Testo(517), "m",
                                  modLingua::Testo(518), "--", modLingua::Testo(519), "kg/h",
                                  modLingua::Testo(520), "m/s", modLingua::Testo(521), "daPa"}));
}

// The user stops an analysis once its progress is up: the earlier analysis stays whole, rows, node
// numbers and saved trees, byte for byte in the job's files, and no box follows.
TEST_F(PaginaCalcoloTest, AStoppedAnalysisLeavesTheJobAsItWas) {
    impianto();
    paginaCalcolo();
    analizza();
    DrawingStore::FlushAllDrawingDbs();
    const QString cartella = QFileInfo(w->database()->path()).absolutePath();
    const auto prima = lavoroSuDisco(cartella);
    const std::size_t messaggi = ui->boxes().size();
    {
        AvanzamentoAnnullato utente;
        runCommand([&] { pagina().AnalizzaReti(); });
        EXPECT_EQ(utente.titolo, modLingua::Testo(590));
    }
    EXPECT_EQ(ui->boxes().size(), messaggi);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is the normal one again";
    EXPECT_EQ(w->GetTrattiRete(0)->Count(), 1);
    EXPECT_EQ(w->GetTrattiRete(1)->Count(), 1);
    DrawingStore::FlushAllDrawingDbs();
    EXPECT_EQ(fileCambiati(prima, lavoroSuDisco(cartella)), QString());
}
