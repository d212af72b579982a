#include "EditorFixture.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/PosizioniRuotate.h"
#include "network/core/TrattoRete.h"
#include "platform/cad/DrawingStore.h"
#include "project/editor/NetworkPipeServices.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Tubi.h"
#include "project/editor/comandi/Ventilari.h"
#include "support/AvanzamentoAnnullato.h"
#include "support/ScriptedUserInterface.h"

using modLingua::Testo;

namespace {

// The editor with the real pipe services on the job's plan, one unit per metre.
class NetworkPipeServicesTest : public EditorTest {
protected:
    NetworkPipeServicesTest() {
        RigheCalcolo::NuoveRadici(radici);
        editor.setPipeServices(std::make_unique<NetworkPipeServices>(editor, host, radici));
        piano.Disegno().UnitaDisegno = 1;
        piano.Disegno().DimTestoTermo = 0.2;
    }

    // Every stored row of the pipe: its last line's end and the nodes.
    QStringList righe(const QString& id) {
        QStringList result;
        Query q =
            piano.database()->query(QStringLiteral("SELECT OrdineTubo, OrdineSegmento, VX1, VY1, VX2, VY2, "
                                                   "id_graficoNodoI, TipoNodoI, id_graficoNodoF, TipoNodoF "
                                                   "FROM DatiTubi WHERE id_grafico = ? ORDER BY rowid"),
                                    {id});
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i) {
                fields << q.value(i).toString();
            }
            result << fields.join(QLatin1Char(' '));
        }
        return result;
    }

    // Stores the drawn supply pipe's rows between two free points.
    void salvaTraPuntiLiberi(QString tubo) {
        NodoTubo libero;
        libero.IdGraficoNodo = QStringLiteral("-1");
        libero.DBGraficoNodo = QStringLiteral("*");
        libero.TipoNodo = CodiceTipoNodo::PuntoLibero;
        TuboInCorso disegnato;
        disegnato.nodi = {libero, libero};
        int tipo = 2;
        editor.tubi().SalvaTubo(disegnato, tubo, tipo);
    }

    // The id of the pipe stored last: its rows are the last written.
    QString ultimoTubo() {
        return piano.database()
            ->scalar(QStringLiteral("SELECT id_grafico FROM DatiTubi ORDER BY rowid DESC LIMIT 1"))
            .toString();
    }

    RigheCalcolo::RadiciRete radici;
};

} // namespace

TEST_F(NetworkPipeServicesTest, EndingAPipeStoresItsRowsWithTheNodesOfTheDrawing) {
    host.pagina = 7;
    NodoTubo inizio, fine;
    inizio.IdGraficoNodo = QStringLiteral("c1");
    inizio.DBGraficoNodo = QStringLiteral("DBCMain");
    inizio.TipoNodo = CodiceTipoNodo::Centrale;
    fine.IdGraficoNodo = QStringLiteral("-1");
    fine.DBGraficoNodo = QStringLiteral("*");
    fine.TipoNodo = CodiceTipoNodo::PuntoLibero;
    editor.ArmaComando(std::make_unique<ComandoTubo>(editor, CircuitoTubo::AndataRitorno,
                                                     std::vector<NodoTubo>{inizio, fine}, QPointF(110, 100)));
    editor.contesto().Curr_X_Click = 100;
    editor.contesto().Curr_Y_Click = 100;
    host.popupAnswers = {QStringLiteral("mnTerminaIns")};
    editor.DBC_Click(2, 0, 0);

    const QString id = ultimoTubo();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(righe(id), QStringList{"1 1 100 100 110 100 c1 4 -1 1"});
    EXPECT_TRUE(editor.tubi().NodoGiaCollegato(QStringLiteral("c1"), QStringLiteral("DBCMain")));
    EXPECT_GT(host.pipeGridRefreshes, 0);
}

TEST_F(NetworkPipeServicesTest, TurningAUnitByItsPopupDragsThePipeOnItsAttachment) {
    host.pagina = 4;
    // A wall unit at (5, 5) with its attachments where the geometry puts them.
    PosizioniRuotate::Posizioni p{5, 5, 5, 5, 5, 5};
    double rotazioneTesto = 0;
    PosizioniRuotate::CalcolaPosizioniRuotate(5, 5, p, 0, 5, 5, 5, 5, false, rotazioneTesto, 1,
                                              QStringLiteral("VENTILAROP"), 0.2);
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), 5, 5, 1, 1, 0, QString());
    const QString unita = dbc.CurrentId().trimmed();
    dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), p.XAttacco1, p.YAttacco1, 1, 1, 0,
                    QStringLiteral("R"));
    const QString ritorno = dbc.CurrentId().trimmed();
    dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), p.XAttacco2, p.YAttacco2, 1, 1, 0,
                    QStringLiteral("A"));
    const QString mandata = dbc.CurrentId().trimmed();
    dbc.AddText(QString(), p.XTesto, p.YTesto, QStringLiteral("C"), 0.2, 0, rotazioneTesto,
                QStringLiteral("1,1"));
    const QString testo = dbc.CurrentId().trimmed();
    dbc.OpenDrawingDb(QString());
    piano.database()->exec(
        QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                       "id_graficoAttacco2, id_graficoTesto, BlockName) VALUES (?, ?, ?, ?, ?)"),
        {unita, ritorno, mandata, testo, QStringLiteral("VENTILAROP")});

    // A supply pipe from (0, 20) to the supply attachment, stored as the pipe commands store it.
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("ANDATA"));
    dbc.AddLine(QString(), 0, 20, p.XAttacco2, 20);
    const QString tubo = dbc.CurrentId().trimmed();
    dbc.AddLine(tubo, p.XAttacco2, 20, p.XAttacco2, p.YAttacco2);
    dbc.OpenDrawingDb(QString());
    NodoTubo inizio, fine;
    inizio.IdGraficoNodo = QStringLiteral("-1");
    inizio.DBGraficoNodo = QStringLiteral("*");
    inizio.TipoNodo = CodiceTipoNodo::PuntoLibero;
    fine.IdGraficoNodo = mandata;
    fine.DBGraficoNodo = QStringLiteral("DBCTermo");
    fine.TipoNodo = CodiceTipoNodo::AttaccoVentilaro;
    TuboInCorso disegnato;
    disegnato.nodi = {inizio, fine};
    QString id = tubo;
    int tipo = 2;
    editor.tubi().SalvaTubo(disegnato, id, tipo);

    // Pick the unit with a right click, then turn it from its popup.
    editor.DBC_Click(2, 5, 5);
    ASSERT_EQ(editor.selezione().IdVentilaroSelezionato.trimmed(), unita);
    editor.ImpostaPopupAppenaMostrato(false);
    ComandoRuotaVentilari(editor, RotazioneVentilari::Comando::P90).esegui();

    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    dbc.Seek(QStringLiteral("E") + mandata);
    const QPointF attacco(dbc.GetField(QStringLiteral("VX1")).toDouble(),
                          dbc.GetField(QStringLiteral("VY1")).toDouble());
    dbc.OpenDrawingDb(QString());
    ASSERT_NE(attacco, QPointF(p.XAttacco2, p.YAttacco2));
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
    dbc.Seek(QStringLiteral("E") + tubo);
    dbc.Skip(1);
    EXPECT_EQ(QPointF(dbc.GetField(QStringLiteral("VX2")).toDouble(),
                      dbc.GetField(QStringLiteral("VY2")).toDouble()),
              attacco);
    dbc.OpenDrawingDb(QString());
    const QStringList rows = righe(tubo);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("%1 %2 -1 1 %3 3")
                                     .arg(formatRound(attacco.x(), 3))
                                     .arg(formatRound(attacco.y(), 3))
                                     .arg(mandata)))
        << rows[1].toStdString();
}

TEST_F(NetworkPipeServicesTest, ResettingTheAnalysesGivesThreeEmptyRootsAndAnEmptyGrid) {
    radici[0]->Add();
    piano.database()->exec(QStringLiteral("INSERT INTO DatiTubiCalcolo (Nodi) VALUES ('1 - 2')"));
    TrattiDalNodo* vecchia = radici[0].get();
    editor.tubi().AzzeraAnalisiReti();
    EXPECT_EQ(piano.database()->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo")).toInt(), 0);
    EXPECT_NE(radici[0].get(), vecchia);
    for (const auto& radice : radici) {
        EXPECT_EQ(radice->Count(), 0);
    }
    EXPECT_EQ(host.pipeGridRefreshes, 1);
}

namespace {

// Draws a line on the layer of the main database under `id` (a new one when empty); gives its id.
QString linea(DrawingControl& dbc, const QString& main, const char* layer, QPointF a, QPointF b,
              QString id = {}) {
    dbc.OpenDrawingDb(main);
    dbc.SetCurrentLayer(QLatin1String(layer));
    dbc.AddLine(id, a.x(), a.y(), b.x(), b.y());
    id = dbc.CurrentId().trimmed();
    dbc.OpenDrawingDb(QString());
    return id;
}

} // namespace

TEST_F(NetworkPipeServicesTest, TheMultipleConnectionPicksALineThenConnectsTheHeatersInTheWindow) {
    ScriptedUiScope ui;
    host.pagina = 7;
    piano.Disegno().UnitaDisegno = 100;
    const QString main = piano.percorsi().NomeDBGraficoMAIN;
    // A two-line supply main from a free point, stored; a paired line elsewhere on ABBINATI only.
    QString tubo = linea(dbc, main, "ANDATA", {0, 0}, {1000, 0});
    linea(dbc, main, "ANDATA", {1000, 0}, {1000, 3000}, tubo);
    linea(dbc, main, "ABBINATI", {3000, 0}, {3000, 1000});
    salvaTraPuntiLiberi(tubo);
    // Two wall heaters beside the second line, their supply attachments 0.5 m to the right of centre.
    QStringList mandate;
    for (double y : {1000.0, 2000.0}) {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), 1300, y, 100, 100, 0, QString());
        const QString unita = dbc.CurrentId().trimmed();
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 1250, y - 50, 1, 1, 0, QStringLiteral("R"));
        const QString ritorno = dbc.CurrentId().trimmed();
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 1350, y - 50, 1, 1, 0, QStringLiteral("A"));
        mandate << dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        piano.database()->exec(QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, "
                                              "id_graficoAttacco1, id_graficoAttacco2) VALUES (?, ?, ?)"),
                               {unita, ritorno, mandate.last()});
    }

    Avvii::mnCollegamentoMultiplo(editor);
    ASSERT_EQ(editor.StatoComando(), 45);
    // Near the ABBINATI line only, then 31 units from the supply line: nothing (text 790) each time.
    for (QPointF punto : {QPointF(3010, 500), QPointF(1031, 500)}) {
        ui->answer(MsgBox::Ok);
        editor.DBC_Click(1, punto.x(), punto.y());
        EXPECT_EQ(editor.StatoComando(), 45);
        ASSERT_FALSE(ui->boxes().empty());
        EXPECT_EQ(ui->boxes().back().text, Testo(790));
    }
    // 29 units from the second line: that line is picked, its ends marked.
    editor.DBC_Click(1, 1029, 500);
    ASSERT_EQ(editor.StatoComando(), 46);
    const TuboInCorso scelto = editor.comando<ComandoCollegaVentilari>()->tubo();
    const NodoTubo& nodo0 = scelto.nodi.at(0);
    EXPECT_EQ(nodo0.IdGraficoNodo, tubo);
    EXPECT_EQ(nodo0.TipoNodo, CodiceTipoNodo::SuTuboAndata);
    EXPECT_EQ(nodo0.LayerNodo, QStringLiteral("ANDATA"));
    EXPECT_EQ((QStringList{nodo0.XPrimoPunto, nodo0.YPrimoPunto, nodo0.XSecondoPunto, nodo0.YSecondoPunto}),
              (QStringList{"1000", "0", "1000", "3000"}));
    ASSERT_TRUE(scelto.lineaColpita);
    EXPECT_EQ(scelto.lineaColpita->VY2, 3000);

    // The window over both heaters: two supply branches, the main in three parts.
    editor.DBC_Click(1, 1100, 500);
    ASSERT_EQ(editor.StatoComando(), 47);
    const int prima = host.pipeGridRefreshes;
    ui->answer(MsgBox::Ok);
    editor.DBC_Click(1, 1500, 2500);
    EXPECT_EQ(editor.StatoComando(), 0);
    // The run's closing message: both connections made, nothing left out or laid over another pipe.
    EXPECT_EQ(ui->boxes().back().text, Testo(894).arg(2).arg(2));
    EXPECT_GT(host.pipeGridRefreshes, prima);
    for (const QString& mandata : mandate) {
        EXPECT_TRUE(editor.tubi().NodoGiaCollegato(mandata, QStringLiteral("DBCTermo")))
            << mandata.toStdString();
    }
    EXPECT_EQ(piano.database()
                  ->scalar(QStringLiteral("SELECT COUNT(DISTINCT id_grafico) FROM DatiTubi WHERE "
                                          "DBGraficoNodoF <> 'DBCTermo'"))
                  .toInt(),
              3);
    EXPECT_TRUE(righe(tubo).isEmpty());

    // Again over the same heaters, the main picked anew: nothing left to connect (text 792), back to
    // the window's first corner.
    Avvii::mnCollegamentoMultiplo(editor);
    editor.DBC_Click(1, 1029, 500);
    ASSERT_EQ(editor.StatoComando(), 46);
    editor.DBC_Click(1, 1100, 500);
    ui->answer(MsgBox::Ok);
    editor.DBC_Click(1, 1500, 2500);
    EXPECT_EQ(ui->boxes().back().text, Testo(792));
    EXPECT_EQ(editor.StatoComando(), 46);
}

// A user who stops the connection once its progress is up: the run ends with the step that holds
// the click put back, so the job's database and drawings are byte for byte as before, and no
// message follows.
TEST_F(NetworkPipeServicesTest, AStoppedMultipleConnectionLeavesTheJobAsItWas) {
    struct UtenteCheAnnulla : ProgressDisplay {
        int& mostrato;
        explicit UtenteCheAnnulla(int& m) : mostrato(m) {}
        void started() override {}
        void show(const QString&, int) override { ++mostrato; }
        bool cancelRequested() override { return mostrato > 0; }
        void finished() override {}
    };
    int mostrato = 0;
    host.avanzamento = [&mostrato] { return std::make_unique<UtenteCheAnnulla>(mostrato); };
    // Each reading of the clock a quarter of a second on: the progress is up at the second connection.
    const AvanzamentoAnnullato orologio;

    ScriptedUiScope ui;
    host.pagina = 7;
    piano.Disegno().UnitaDisegno = 100;
    const QString main = piano.percorsi().NomeDBGraficoMAIN;
    QString tubo = linea(dbc, main, "ANDATA", {1000, 0}, {1000, 4000});
    salvaTraPuntiLiberi(tubo);
    for (double y : {1000.0, 2000.0, 3000.0}) {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), 1300, y, 100, 100, 0, QString());
        const QString unita = dbc.CurrentId().trimmed();
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 1350, y - 50, 1, 1, 0, QStringLiteral("A"));
        const QString mandata = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        piano.database()->exec(QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, "
                                              "id_graficoAttacco2) VALUES (?, ?)"),
                               {unita, mandata});
    }
    Avvii::mnCollegamentoMultiplo(editor);
    editor.DBC_Click(1, 1029, 500);
    ASSERT_EQ(editor.StatoComando(), 46);
    editor.DBC_Click(1, 1100, 500);
    ASSERT_EQ(editor.StatoComando(), 47);
    // The plan as the page shows it (the layers' visibility is stored with them), on the disk.
    piano.RidisegnaTutto();
    DrawingStore::FlushAllDrawingDbs();
    const auto prima = lavoroSuDisco(cartella());

    const std::size_t messaggi = ui->boxes().size();
    EXPECT_NO_THROW(runCommand([&] { editor.DBC_Click(1, 1500, 3500); }));
    EXPECT_EQ(editor.StatoComando(), 47) << "the window's second corner is asked for again";
    EXPECT_EQ(host.avanzamentiMostrati, QStringList{Testo(839)});
    EXPECT_EQ(mostrato, 1);
    EXPECT_EQ(ui->boxes().size(), messaggi) << "a stop is no failure and has no outcome to tell";
    DrawingStore::FlushAllDrawingDbs();
    EXPECT_EQ(fileCambiati(prima, lavoroSuDisco(cartella())), QString());
    EXPECT_FALSE(editor.tubi().NodoGiaCollegato(tubo, QStringLiteral("DBCMain")));
}
