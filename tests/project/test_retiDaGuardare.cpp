// A network as a designer makes it, through the window: three zones, six unit heaters and a door unit,
// the boiler room; a paired main drawn by hand, the heaters connected automatically along it, the door
// unit by hand; analysed and calculated, the job closed and reopened, a unit moved, calculated again.
// VENTILARI_SCREENSHOTS names a folder for pictures of pages 7 and 8, the boxes and the valve list.
#include "../drawing/ui/DialogDriver.h"
#include "ProgettoFixture.h"
#include "core/Database.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/ui/mSettaAreaDisegno.h"
#include "network/ui/mDpBilanciamento.h"
#include "platform/cad/DrawingControl.h"
#include "project/BarraCalcoli.h"
#include "project/BarraTubi.h"
#include "project/GriglieFinestra.h"
#include "project/MenuProgetto.h"
#include "project/PaginaCalcolo.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "shell/kit/sdBarEX.h"
#include "support/ScriptedUserInterface.h"
#include "support/VentilaroDisegnato.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlTableModel>
#include <QTimer>
#include <iostream>

namespace {

// Answers every box as a user who goes on would (Yes, else OK), keeping its text and a picture of the
// window under it.
class UtenteCheProsegue : public ScriptedUserInterface {
public:
    int messageBox(const MessageBoxRequest& r) override {
        testi << r.text;
        std::cout << "BOX " << testi.size() << ": " << r.text.toStdString() << "\n";
        if (finestra && !cartella.isEmpty()) {
            QApplication::processEvents();
            finestra->grab().save(QStringLiteral("%1/box-%2.png").arg(cartella).arg(++foto));
        }
        answer(r.buttons == MsgBox::YesNo || r.buttons == MsgBox::YesNoCancel ? MsgBox::Yes : MsgBox::Ok);
        return ScriptedUserInterface::messageBox(r);
    }
    QWidget* finestra = nullptr;
    QString cartella;
    QStringList testi;
    int foto = 0;
};

} // namespace

TEST_F(ProgettoTest, ANetworkDrawnConnectedAnalysedCalculatedReopenedAndMovedToLookAt) {
    auto interfaccia = std::make_unique<UtenteCheProsegue>();
    UtenteCheProsegue* ui = interfaccia.get();
    std::unique_ptr<UserInterface> prima = setUserInterface(std::move(interfaccia));
    ui->cartella = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
        buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
    if (!ui->cartella.isEmpty()) {
        QDir().mkpath(ui->cartella);
    }
    mProgetto* w = nullptr;
    const auto apriFinestra = [&](bool esistente) {
        w = apri(esistente);
        w->resize(1400, 900);
        w->show();
        ui->finestra = w;
    };
    const auto foto = [&](const char* nome) {
        if (!ui->cartella.isEmpty()) {
            QApplication::processEvents();
            w->grab().save(QStringLiteral("%1/%2.png").arg(ui->cartella, QLatin1String(nome)));
        }
    };
    apriFinestra(false);
    MenuProgetto* menu = w->pagineFinestra().menu();
    const auto voce = [&](const char* nome) { return menu->azione(QLatin1String(nome)); };
    {
        DialogDriver d(w->dialogoArea(), {[&] {
                           w->dialogoArea().txtLatoX->setText(QStringLiteral("62"));
                           w->dialogoArea().txtLatoY->setText(QStringLiteral("42"));
                           w->dialogoArea().cmdOK_Click();
                       }});
        voce("mnSettaAreaDisegno")->trigger();
    }
    w->pagineFinestra().sdOptions_BtnClick(1);
    DrawingControl* dbc = w->DBC();
    const auto clic = [&](double x, double y) {
        emit dbc->MouseMove(x, y);
        emit dbc->Click(1, x, y);
    };
    const double u = w->piano().Disegno().UnitaDisegno;
    const auto m = [u](double metri) { return metri * u; };

    // The building, 60 x 40 m, and three zones side by side.
    voce("mnDisegnaLocale")->trigger();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {60.0, 0.0}, {60.0, 40.0}, {0.0, 40.0}}) {
        clic(m(x), m(y));
    }
    ui->answerPopup(QStringLiteral("mnChiudiLocale"));
    emit dbc->Click(2, 0, m(40));
    for (double x0 : {0.0, 20.0, 40.0}) {
        voce("mnCreaZona")->trigger();
        clic(m(x0 + 0.5), m(0.5));
        clic(m(x0 + 19.5), m(39.5));
    }
    auto db = JobDatabase::open(JobFiles::jobDatabasePath(cartella));
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiZone")).toInt(), 3);
    QStringList zone;
    {
        Query q = db->query(QStringLiteral("SELECT id_grafico FROM DatiZone ORDER BY rowid"));
        while (q.next()) {
            zone << q.value(0).toString().trimmed();
        }
    }

    // Six wall heaters at 32 m, two a zone, their attachments below; a door unit at the right wall.
    QPointF uspa, uspr;
    {
        DrawingStore termo;
        termo.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoTERMO);
        int n = 0;
        for (double x : {8.0, 16.0, 24.0, 36.0, 44.0, 52.0}) {
            const int z = int(x / 20);
            termo.SetCurrentLayer(zone[z]);
            ++n;
            const QString numero = QStringLiteral("%1,%2").arg(z + 1).arg(n % 2 == 1 ? 1 : 2);
            const VentilaroDisegnato v = disegnaVentilaro(termo, m(x), m(32), u, 0.2, numero);
            const qint64 dati = db->insert(
                QStringLiteral("INSERT INTO DatiVentilari (PortataAcqua, \"DP Ventilaro\", NumeroVentilari, "
                               "ContH2O) VALUES (?, 1200, 1, 2.5)"),
                {800 + 100 * n});
            db->exec(
                QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoVentilaro, "
                               "id_graficoAttacco1, id_graficoAttacco2, id_graficoTesto, id_graficoZona, "
                               "NumeroVentilaro, NumeroVentilaroSuDisegno, BlockName) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'VENTILAROP')"),
                {dati, v.simbolo, v.ritorno, v.mandata, v.testo, zone[z], n, numero});
        }
        termo.SetCurrentLayer(zone[2]);
        termo.InsertBlock(QString(), QStringLiteral("VENTILAROSBP"), m(57), m(32), u, u, 0, QString());
        const QString porta = termo.CurrentId().trimmed();
        uspa = {m(56.8), m(31.5)};
        uspr = {m(57.2), m(31.5)};
        termo.InsertBlock(QString(), QStringLiteral("ATTACCO"), uspa.x(), uspa.y(), u, u, 0,
                          QStringLiteral("USPA"));
        const QString a = termo.CurrentId().trimmed();
        termo.InsertBlock(QString(), QStringLiteral("ATTACCO"), uspr.x(), uspr.y(), u, u, 0,
                          QStringLiteral("USPR"));
        const QString r = termo.CurrentId().trimmed();
        db->exec(QStringLiteral("INSERT INTO DatiUSP (id_graficoUSP, id_graficoAttacco1, id_graficoAttacco2, "
                                "id_graficoZona, DpUSP, PortataUSP, NumeroVentilaroSuDisegno, ContH2O) "
                                "VALUES (?, ?, ?, ?, 900, 1500, 'P1', 4)"),
                 {porta, a, r, zone[2]});
    }

    // The pipe page: the boiler room near the bottom wall, a paired main up to 26 m and along it.
    w->pagineFinestra().sdOptions_BtnClick(5);
    ASSERT_EQ(w->PaginaAttiva, 7);
    sdBarEX* barra = w->pagineFinestra().barraTubi().tlbFunzioniTubi();
    dbc->queueInput(DrawingControl::InputPoint, m(30), m(3));
    barra->BtnClick(0, QString());
    w->RidisegnaTutto();
    dbc->Zoom(0);
    const auto termina = [&] {
        ui->answerPopup(QStringLiteral("mnTerminaIns"));
        emit dbc->Click(2, 0, 0);
        EXPECT_EQ(w->editor().StatoComando(), 0);
    };
    barra->BtnClick(1, QString());
    clic(m(30.2), m(3.3));
    clic(m(30), m(26));
    termina();
    barra->BtnClick(1, QString());
    clic(m(30), m(26.05));
    clic(m(5), m(26));
    termina();
    barra->BtnClick(1, QString());
    clic(m(30.05), m(26));
    clic(m(55), m(26));
    termina();
    foto("1-dorsale");

    // The heaters connected automatically: left of the riser, then right of it with the door unit,
    // whose connections lie past the main's end.
    const auto collega = [&](QPointF tubo, QPointF a, QPointF b) {
        voce("mnCollegamentoMultiplo")->trigger();
        clic(tubo.x(), tubo.y());
        clic(a.x(), a.y());
        clic(b.x(), b.y());
    };
    collega({m(15), m(26.1)}, {m(3), m(27)}, {m(29), m(34)});
    foto("2-collegati-sinistra");
    collega({m(45), m(26.1)}, {m(31), m(27)}, {m(59), m(34)});
    foto("3-collegati-destra");
    // Each run says what it made; the door unit, past the main's end, is left out and named. A wall
    // heater at 0 degrees has its attachments one above the other: over a main below it, its supply
    // branch runs over its return branch, and the run names it.
    ASSERT_EQ(ui->testi.size(), 2);
    EXPECT_TRUE(ui->testi[0].startsWith(modLingua::Testo(894).arg(6).arg(6)));
    EXPECT_TRUE(ui->testi[1].startsWith(modLingua::Testo(894).arg(6).arg(8)));
    EXPECT_TRUE(
        ui->testi[1].contains(modLingua::Testo(954).arg(QStringLiteral("P1"), QStringLiteral("2.20"))));
    EXPECT_TRUE(ui->testi[1].contains(modLingua::Testo(956)));
    emit dbc->Click(2, 0, 0); // the connection's window asked again: given up
    // The door unit by hand: supply from the main's end, return from a point along it.
    barra->BtnClick(2, QString());
    clic(m(55), m(26.05));
    clic(uspa.x() + m(0.05), uspa.y());
    clic(uspa.x(), m(26));
    termina();
    barra->BtnClick(3, QString());
    clic(m(54), m(26.1));
    clic(uspr.x(), uspr.y() - m(0.05));
    clic(m(54), m(29));
    clic(uspr.x(), m(29));
    termina();
    w->mnZoomAdatta_Click();
    foto("4-pagina-7");

    // Page 8: analysed and calculated; the supply, the return, the valve list.
    const auto elencoValvole = [&](const char* nome) {
        QTimer::singleShot(0, [&, nome] {
            auto* d = dynamic_cast<mDpBilanciamento*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            QApplication::processEvents();
            if (!ui->cartella.isEmpty()) {
                d->grab().save(QStringLiteral("%1/%2.png").arg(ui->cartella, QLatin1String(nome)));
            }
            d->close();
        });
        w->pagineFinestra().barraCalcoli()->btnDPBilComplessivi()->click();
    };
    const auto calcola = [&](const char* prefisso) {
        w->pagineFinestra().sdOptions_BtnClick(6);
        ASSERT_EQ(w->PaginaAttiva, 8);
        BarraCalcoli* calcoli = w->pagineFinestra().barraCalcoli();
        ASSERT_NE(calcoli, nullptr);
        calcoli->tlbCalcoli_BtnClick(1);
        foto((QByteArray(prefisso) + "-andata").constData());
        w->pagineFinestra().paginaCalcolo()->Option3()->click();
        foto((QByteArray(prefisso) + "-ritorno").constData());
        w->pagineFinestra().paginaCalcolo()->Option2()->click();
        elencoValvole((QByteArray(prefisso) + "-valvole").constData());
    };
    w->pagineFinestra().sdOptions_BtnClick(6);
    w->pagineFinestra().paginaCalcolo()->AnalizzaReti();
    calcola("5-calcolo");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo WHERE TipoDiRete = 2")).toInt(),
              13);

    // Closed and reopened: page 8 as it was saved.
    w->close();
    apriFinestra(true);
    w->pagineFinestra().sdOptions_BtnClick(6);
    foto("6-riaperto-8");
    EXPECT_EQ(w->DataDatiTubazioni()->filter(), QStringLiteral("TipoDiRete = 2"));

    // A unit moved 2 m along the wall on the unit page, then calculated again.
    w->pagineFinestra().sdOptions_BtnClick(3);
    ASSERT_EQ(w->PaginaAttiva, 4);
    dbc = w->DBC();
    ui->answerPopup(QStringLiteral("mnSpostaVentilaro"));
    emit dbc->Click(2, m(16), m(32));
    clic(m(14), m(32));
    w->pagineFinestra().sdOptions_BtnClick(5);
    foto("7-spostato-pagina-7");
    calcola("8-ricalcolo");

    setUserInterface(std::move(prima));
}
