// Connecting and deleting pipes on the pipe page of the window, through its menus and clicks: three unit
// heaters beside the second line of a two-line supply-and-return main are connected to it, then a window
// over part of the network deletes the pipes it takes, then "Solo Ritorno" the return pipes.
// VENTILARI_SCREENSHOTS names a folder for pictures of each stage.
#include "../support/ScriptedUserInterface.h"
#include "../support/VentilaroDisegnato.h"
#include "ProgettoFixture.h"
#include "core/Database.h"
#include "core/modLingua.h"
#include "network/TubiDisegnati.h"
#include "platform/cad/DrawingControl.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "project/PagineProgetto.h"
#include "project/editor/PlanEditor.h"

#include <QAction>
#include <QApplication>

using modLingua::Testo;

TEST_F(ProgettoTest, UnitsAreConnectedToAPickedMainAndPipesDeletedByWindowAndByKind) {
    ScriptedUiScope ui;
    mProgetto* w = apri(false);
    w->resize(1200, 800);
    w->show();
    MenuProgetto& menu = *w->pagineFinestra().menu();
    const auto voce = [&](const char* nome) { return menu.azione(QLatin1String(nome)); };
    DrawingControl& dbc = *w->DBC();
    PianoLavoro& piano = w->piano();
    const double u = piano.Disegno().UnitaDisegno;
    const QString main = piano.percorsi().NomeDBGraficoMAIN;
    auto db = piano.database();

    // The boiler room, and a paired main from it: 4 m down, then 24 m along the hall.
    dbc.OpenDrawingDb(main);
    dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
    dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), 2 * u, 20 * u, u, u, 0, QString());
    const QString centrale = dbc.CurrentId().trimmed();
    dbc.AddLine(QString(), 2 * u, 19 * u, 2 * u, 15 * u);
    const QString tubo = dbc.CurrentId().trimmed();
    dbc.AddLine(tubo, 2 * u, 15 * u, 26 * u, 15 * u);
    dbc.OpenDrawingDb(QString());
    NodoTubo inizio, fine;
    inizio.IdGraficoNodo = centrale;
    inizio.DBGraficoNodo = QStringLiteral("DBCMain");
    inizio.TipoNodo = CodiceTipoNodo::Centrale;
    fine.IdGraficoNodo = QStringLiteral("-1");
    fine.DBGraficoNodo = QStringLiteral("*");
    fine.TipoNodo = CodiceTipoNodo::PuntoLibero;
    ASSERT_EQ(TubiDisegnati::SalvaTubo(dbc, main, *db, tubo, 1, inizio, fine), 2);
    dbc.OpenDrawingDb(QString());

    // Three wall heaters 2 m above the second line, drawn as the unit layout draws them.
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    for (double x : {8.0, 14.0, 20.0}) {
        const VentilaroDisegnato v = disegnaVentilaro(dbc, x * u, 17 * u, u, piano.Disegno().DimTestoTermo);
        db->exec(QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                                "id_graficoAttacco2, BlockName) VALUES (?, ?, ?, 'VENTILAROP')"),
                 {v.simbolo, v.ritorno, v.mandata});
    }
    dbc.OpenDrawingDb(QString());

    w->pagineFinestra().sdOptions_BtnClick(PagineProgetto::PulsanteDellaPagina(7));
    w->RidisegnaTutto();
    // The view on the network, as the zoom window would show it.
    dbc.queueInput(DrawingControl::InputPoint, 0, 8 * u);
    dbc.queueInput(DrawingControl::InputPoint, 28 * u, 26 * u);
    dbc.Zoom(2);
    QApplication::processEvents();
    const QString cartellaImmagini = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    const auto foto = [&](const char* nome) {
        if (!cartellaImmagini.isEmpty()) {
            QApplication::processEvents();
            QDir().mkpath(cartellaImmagini);
            w->grab().save(QStringLiteral("%1/%2.png").arg(cartellaImmagini, QLatin1String(nome)));
        }
    };
    const auto clic = [&](double x, double y) {
        emit dbc.MouseMove(x * u, y * u);
        emit dbc.Click(1, x * u, y * u);
    };
    const auto conta = [&](const char* sql) { return db->scalar(QLatin1String(sql)).toInt(); };

    // The multiple connection: the second line, then a window over the three heaters.
    ASSERT_TRUE(voce("mnCollegamentoMultiplo")->isEnabled());
    voce("mnCollegamentoMultiplo")->trigger();
    clic(10, 15.1);
    ASSERT_EQ(w->editor().StatoComando(), 46);
    clic(6, 16);
    ui->answer(MsgBox::Ok);
    clic(22, 18.5);
    // The run's closing message: every connection asked for made.
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes()[0].text.startsWith(Testo(894).arg(6).arg(6)))
        << ui->boxes()[0].text.toStdString();
    EXPECT_EQ(w->editor().StatoComando(), 0);
    foto("collegamento-multiplo");
    // A branch per attachment: three return and three supply branches, on their layers.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM DatiTubi WHERE DBGraficoNodoF = 'DBCTermo' AND Tipologia = 3"), 3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM DatiTubi WHERE DBGraficoNodoF = 'DBCTermo' AND Tipologia = 2"), 3);
    // The main in one part more than the distinct feet on it, every part still paired.
    const int piedi = conta("SELECT COUNT(DISTINCT VX1) FROM DatiTubi WHERE DBGraficoNodoF = 'DBCTermo'");
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT id_grafico) FROM DatiTubi WHERE Tipologia = 1"), piedi + 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM DatiTubi WHERE Tipologia = 1 AND Lunghezza = 0"), 0);

    // A window over the middle heater's branches and the main below it: the lines it takes go red under
    // the question, and on Yes their pipes go whole.
    const int tubiPrima = conta("SELECT COUNT(DISTINCT id_grafico) FROM DatiTubi");
    voce("mnCancellazioneMultipla")->trigger();
    clic(12.5, 14.5);
    ui->answer(MsgBox::Yes);
    ui->onBox([&] { foto("cancellazione-finestra-domanda"); });
    clic(15.5, 16.5);
    ui->onBox({});
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(ui->boxes()[1].text, Testo(787));
    foto("cancellazione-finestra-dopo");
    const int tubiDopo = conta("SELECT COUNT(DISTINCT id_grafico) FROM DatiTubi");
    EXPECT_LT(tubiDopo, tubiPrima);
    EXPECT_GT(tubiDopo, 0);

    // "Solo Ritorno": the return branches go, the paired main and the supply branches stay.
    ui->answer(MsgBox::Yes);
    voce("mnCancellaTubiR")->trigger();
    ASSERT_EQ(ui->boxes().size(), 3u);
    EXPECT_EQ(ui->boxes()[2].text, Testo(621));
    foto("cancellazione-solo-ritorno");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM DatiTubi WHERE Tipologia = 3"), 0);
    EXPECT_GT(conta("SELECT COUNT(*) FROM DatiTubi WHERE Tipologia = 2"), 0);
    EXPECT_GT(conta("SELECT COUNT(*) FROM DatiTubi WHERE Tipologia = 1"), 0);
}
