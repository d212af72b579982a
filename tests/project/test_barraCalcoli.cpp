// The pipe-calculation page's tools: the bar tlbCalcoli (analysis, "Calcola", "Ricalcola", "Modifica DN",
// pump data) and the balancing-valve list, driven through the handlers a click reaches.
// VENTILARI_SCREENSHOTS names a folder for pictures of the page and its dialogs.
#include "../support/AvanzamentoAnnullato.h"
#include "../support/ModalDriver.h"
#include "../support/ScriptedUserInterface.h"
#include "ProgettoFixture.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "network/RigheCalcolo.h"
#include "network/ui/mCambiaDiametro.h"
#include "network/ui/mDpBilanciamento.h"
#include "platform/cad/DrawingStore.h"
#include "platform/grid/DataGrid.h"
#include "project/BarraCalcoli.h"
#include "project/GriglieFinestra.h"
#include "project/ImmaginiTubi.h"
#include "project/PaginaCalcolo.h"
#include "project/PagineFinestra.h"
#include "shell/kit/sdBarEX.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlTableModel>
#include <QTableWidget>

using modLingua::Testo;

namespace {

// Each test starts from a new job in a visible window. Those that need analysed networks call
// tee(), which builds them by hand instead of running an analysis, and queue their answers in ui
// before the click that asks.
class BarraCalcoliTest : public ProgettoTest {
protected:
    void SetUp() override {
        w = apri(false);
        w->resize(1200, 800);
        w->show();
        cartellaFoto = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
        modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
            buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
    }

    PaginaCalcolo& pagina() { return *w->pagineFinestra().paginaCalcolo(); }
    BarraCalcoli& barra() { return *w->pagineFinestra().barraCalcoli(); }

    // A tee analysed on both networks (main 8 m, two unit heaters), its rows written and its units drawn
    // with a pipe at each attachment, as an analysis leaves a job.
    void tee() {
        Database& db = *w->database();
        auto& radici = w->retiAnalizzate();
        for (int rete = 0; rete < 2; ++rete) {
            // Networks are indexed 0 and 1 in memory but stored under codes 2 and 3. The supply is
            // index 0 and code 2, so the tests read its rows with riga(2, ...).
            const std::int16_t codice = std::int16_t(rete + 2);
            const QString lato = rete == 0 ? QStringLiteral("s") : QStringLiteral("r");
            TrattoRete& main = radici[std::size_t(rete)]->Add();
            main.TipoDiTratto = codice;
            main.Lunghezza = 8;
            main.Curve = 1.5;
            main.TipoNodoCollegato = -1;
            main.TrattiAValle = std::make_unique<TrattiDalNodo>();
            // The first unit has the greater drop (550 against 380) and the longer pipe with
            // curves, so the second branch has pressure to spare. That is why the tests expect the
            // balancing valve there. The flows add up to the 1500 expected at the pump.
            const double portate[] = {1000, 500}, dp[] = {550, 380}, lunghezze[] = {6, 3}, curve[] = {1.5, 0};
            for (int u = 0; u < 2; ++u) {
                TrattoRete& t = main.TrattiAValle->Add();
                t.TipoDiTratto = codice;
                t.TrattoTerminale = true;
                t.PortataAValle = portate[u];
                t.DPTerminale = dp[u];
                t.Lunghezza = lunghezze[u];
                t.Curve = curve[u];
                t.TipoNodoCollegato = 0;
                // The same ids, A1s and A2s for the supply and A1r and A2r for the return, are
                // written below as the attachments of the drawn units. Both places must form them
                // alike, or the sections no longer match the drawing.
                t.IDGraficoNodoEstremo = QStringLiteral("A%1").arg(u + 1) + lato;
                t.NumeroEstremoCollegato = QString::number(u + 1);
            }
            std::int32_t prossimo = 2;
            // The ends are numbered before the rows are written, because the tests find a row by
            // its Nodi text. The second branch leaves node 2 and ends at unit 2, hence "2 - 2".
            main.AssegnaNumerazioneEstremi(1, prossimo);
            RigheCalcolo::CreaTrattiCalcolo(db, *radici[std::size_t(rete)]);
        }
        for (int u = 1; u <= 2; ++u) {
            db.exec(
                QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                               "id_graficoAttacco2) VALUES (?, ?, ?)"),
                {QStringLiteral("V%1").arg(u), QStringLiteral("A%1r").arg(u), QStringLiteral("A%1s").arg(u)});
            for (const char* lato : {"r", "s"}) {
                db.exec(QStringLiteral(
                            "INSERT INTO DatiTubi (id_graficoNodoF, DBGraficoNodoF) VALUES (?, 'DBCTermo')"),
                        {QStringLiteral("A%1%2").arg(u).arg(QLatin1String(lato))});
            }
        }
        w->pagineFinestra().sdOptions_BtnClick(6);
        // A fatal assertion in a helper returns from the helper only. The test that called tee()
        // would go on, without the settings made below.
        ASSERT_EQ(w->PaginaAttiva, 8);
        w->piano().Disegno().DpLineareTubi = 10;
        pagina().Option2_Click();
    }

    void foto(const char* nome) {
        if (!cartellaFoto.isEmpty()) {
            QDir().mkpath(cartellaFoto);
            // Pending layout and paint events are handled first, so that the picture shows the
            // page as it now stands.
            QApplication::processEvents();
            w->grab().save(QStringLiteral("%1/%2.png").arg(cartellaFoto, QLatin1String(nome)));
        }
    }

    // A dialog is a window of its own and does not appear in a grab of the project window, so it
    // is grabbed directly.
    void fotoDi(QWidget& dialogo, const char* nome) {
        if (!cartellaFoto.isEmpty()) {
            QDir().mkpath(cartellaFoto);
            dialogo.grab().save(QStringLiteral("%1/%2.png").arg(cartellaFoto, QLatin1String(nome)));
        }
    }

    QVariant riga(int rete, const char* nodi, const char* campo) {
        // A column name cannot be a bound parameter, so campo is put into the text of the query,
        // while the network code and the nodes are bound.
        return w->database()->scalar(
            QStringLiteral("SELECT %1 FROM DatiTubiCalcolo WHERE TipoDiRete = ? AND Nodi = ?").arg(campo),
            {rete, QLatin1String(nodi)});
    }

    mProgetto* w = nullptr;
    ScriptedUiScope ui;
    QString cartellaFoto;
};

TEST_F(BarraCalcoliTest, TheBarHasItsFiveButtonsAndTheListButton) {
    w->pagineFinestra().sdOptions_BtnClick(6);
    ASSERT_EQ(w->PaginaAttiva, 8);
    EXPECT_TRUE(barra().tlbCalcoli()->isVisible());
    EXPECT_EQ(barra().tlbCalcoli()->NumBottoni(), 4); // the last button's index
    EXPECT_EQ(barra().btnDPBilComplessivi()->text(), Testo(248));
    EXPECT_TRUE(pagina().frmOpzioniCalcolo()->isAncestorOf(barra().tlbCalcoli()));
    // Pictures 5 to 9 are drawn, each its own.
    QList<QImage> immagini;
    for (int n = 5; n <= 9; ++n) {
        const QImage i = imlTubiImages(n).toImage();
        EXPECT_NE(i, QImage(i.size(), i.format())) << n;
        // Each picture is compared with those already collected, so two indexes that give the same
        // image fail here.
        EXPECT_FALSE(immagini.contains(i)) << n;
        immagini << i;
    }
    foto("calcolo-barra");
}

// Without tee() neither network has been analysed, and buttons 1 and 2 must both answer with the
// same notice. The boxes pile up over the loop, so the last one is the one to look at.
TEST_F(BarraCalcoliTest, CalcolaNeedsBothNetworks) {
    w->pagineFinestra().sdOptions_BtnClick(6);
    for (int pulsante : {1, 2}) {
        ui->answer(MsgBox::Ok);
        barra().tlbCalcoli_BtnClick(pulsante);
        ASSERT_FALSE(ui->boxes().empty());
        EXPECT_EQ(ui->boxes().back().text, Testo(662));
        EXPECT_EQ(ui->boxes().back().icon, MsgBox::Information);
    }
}

TEST_F(BarraCalcoliTest, CalcolaWritesTheRowsPumpAndValvesAndShowsTheSupply) {
    tee();
    // The return network is put on show first. Otherwise the supply would already be displayed,
    // and the checks that the calculation switches to it would pass by themselves.
    pagina().Option3_Click();
    ui->answer(MsgBox::Yes); // 661 + 660
    barra().tlbCalcoli_BtnClick(1);
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, Testo(661) + QLatin1Char('\n') + Testo(660));
    EXPECT_EQ(ui->boxes()[0].defaultButton, 2); // No: the manual changes would go
    // Of these 185, 170 is the difference between the drops of the two units, 550 - 380.
    EXPECT_EQ(riga(2, "2 - 2", "DPBil").toDouble(), 185);
    EXPECT_EQ(generale("PortataPompa").toDouble(), 1500);
    // The window's general-data row was read again: the page holds the new flow.
    EXPECT_EQ(w->DataDatiGenerali()->record(0).value(QStringLiteral("PortataPompa")).toDouble(), 1500);
    EXPECT_EQ(w->ReteVisualizzata, 0);
    EXPECT_TRUE(pagina().Option2()->isChecked());
    foto("calcolo-dopo");
}

TEST_F(BarraCalcoliTest, ModificaDNImposesTheChosenPipeOnTheCurrentRow) {
    tee();
    ui->answer(MsgBox::Yes);
    barra().tlbCalcoli_BtnClick(1);
    grid::DataGrid& griglia = *w->griglie().grdDatiTubi();
    griglia.caricaTutto();
    int r = 0;
    while (r < griglia.righe() && griglia.valore(r, QStringLiteral("Nodi")).toString() != "2 - 2") {
        ++r;
    }
    // The search stops at the row count when no row has these nodes, so this check keeps a missing
    // row from being selected.
    ASSERT_LT(r, griglia.righe());
    griglia.setRigaCorrente(r);
    QString scelto;
    // The click on button 3 does not return while the dialog is open. The steps are therefore
    // queued beforehand and run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<mCambiaDiametro*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QApplication::processEvents();
        fotoDi(*d, "modifica-dn");
        // The last pipe of the list is taken, and the text of its first column is kept to compare
        // with the DN written to the row.
        d->grdDatiTubi->setCurrentCell(d->grdDatiTubi->rowCount() - 1, 0);
        scelto = d->grdDatiTubi->item(d->grdDatiTubi->rowCount() - 1, 0)->text();
        d->cmdOK->click();
    });
    barra().tlbCalcoli_BtnClick(3);
    EXPECT_EQ(riga(2, "2 - 2", "DNTubo").toString(), scelto);
    // The choice must reach the network in memory as well as the table. Item(1) is the main and
    // Item(2) below it the second branch, the same section as row "2 - 2".
    EXPECT_TRUE(w->GetTrattiRete(0)->Item(1).TrattiAValle->Item(2).TuboImposto);
    EXPECT_EQ(griglia.rigaCorrente(), r);
}

TEST_F(BarraCalcoliTest, ModificaDNWithNoRowSelectedSaysToPickOne) {
    tee();
    ui->answer(MsgBox::Yes);
    barra().tlbCalcoli_BtnClick(1);
    w->griglie().grdDatiTubi()->setRigaCorrente(-1);
    // The calculation has already shown its question, so the new notice is counted from here.
    const std::size_t prima = ui->boxes().size();
    ui->answer(MsgBox::Ok);
    barra().tlbCalcoli_BtnClick(3);
    ASSERT_EQ(ui->boxes().size(), prima + 1);
    EXPECT_EQ(ui->boxes().back().text, modLingua::Testo(883));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // no pipe dialog
}

TEST_F(BarraCalcoliTest, TheValveListShowsTheSupplyAndMovesThePipeGrid) {
    tee();
    ui->answer(MsgBox::Yes);
    barra().tlbCalcoli_BtnClick(1);
    // Leaving the return network on show makes the check inside the dialog meaningful: opening the
    // list has to bring the supply back.
    pagina().Option3_Click();
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<mDpBilanciamento*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(w->ReteVisualizzata, 0); // the supply network first
        EXPECT_EQ(d->grdBilanciamenti->righe(), 1);
        // The list holds one valve, that of the second branch. Making its row current must move
        // the pipe grid behind the dialog to "2 - 2", which is checked after the dialog has
        // closed.
        d->grdBilanciamenti->setRigaCorrente(0);
        fotoDi(*d, "valvole");
        d->close();
    });
    barra().btnDPBilComplessivi()->click();
    grid::DataGrid& griglia = *w->griglie().grdDatiTubi();
    EXPECT_EQ(griglia.valore(griglia.rigaCorrente(), QStringLiteral("Nodi")).toString(), "2 - 2");
}

} // namespace

// The user stops "Calcola" once its progress is up: no row, pump field or valve is written, the job's
// files are byte for byte as before, and no box follows the question.
TEST_F(BarraCalcoliTest, AStoppedCalculationLeavesTheJobAsItWas) {
    tee();
    // Drawing changes still held in memory are written out before the files are read. Otherwise
    // the flush at the end would write what tee() and the window left pending, and it would look
    // like a change made by the calculation.
    DrawingStore::FlushAllDrawingDbs();
    const QString cartella = QFileInfo(w->database()->path()).absolutePath();
    const auto prima = lavoroSuDisco(cartella);
    {
        AvanzamentoAnnullato utente;
        ui->answer(MsgBox::Yes); // 661 + 660
        runCommand([&] { barra().tlbCalcoli_BtnClick(1); });
        EXPECT_EQ(utente.titolo, Testo(591));
    }
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, Testo(661) + QLatin1Char('\n') + Testo(660));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The row itself exists, written by tee(), but its balancing drop is filled in only by a
    // calculation that finishes.
    EXPECT_TRUE(riga(2, "2 - 2", "DPBil").isNull());
    // The second flush brings to disk whatever the stopped command may have left in memory, so
    // that the comparison sees it too.
    DrawingStore::FlushAllDrawingDbs();
    EXPECT_EQ(fileCambiati(prima, lavoroSuDisco(cartella)), QString());
}
