// The project window's grids under the plan: captions through relabelling, styles on the job's rows,
// the detail buttons and double clicks, the zone highlight on pages 3 and 4 and the pipe highlight
// and corrections on page 8.
#include "ProgettoFixture.h"
#include "core/JobDatabase.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingStore.h"
#include "platform/grid/DataGrid.h"
#include "project/GriglieDati.h"
#include "project/GriglieFinestra.h"
#include "project/PagineFinestra.h"
#include "shell/kit/sdBar.h"
#include "support/DrawingReader.h"
#include "support/ScriptedUserInterface.h"
#include "zonedata/RowCursor.h"
#include "zonedata/ui/mDatiVentilari.h"
#include "zonedata/ui/mDatiZona.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTimer>

namespace {

// Gives each test a project window and a second handle on the same job file. Tests that need rows
// call zone() first, which also fills ids; codici() then reads the fill codes back from the
// drawing file, and ridisegnato() tells whether the window redrew. Changes made through db reach
// the window's models only after a new query, so tests run select(), setQuery() or
// AggiornaModelli() after writing.
class GriglieTest : public ProgettoTest {
protected:
    void SetUp() override {
        // Both settings are written before the window is opened, so that it finds them in the job
        // when it starts.
        scriviGenerale("LocaleDisegnato", 1);
        scriviGenerale("PosizioneInstallazione", 1);
        w = apri(false);
        db = JobDatabase::open(w->NomeFileLavoro());
    }

    GriglieFinestra& griglie() { return w->griglie(); }

    // Three zones drawn on the plan, each with its unit-heater group: demand 1000 W against outputs
    // 1000 W (equal), 800 W (short) and 1500 W.
    void zone() {
        DrawingStore dbc;
        dbc.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        const double resa[] = {1000, 800, 1500};
        for (int i = 0; i < 3; ++i) {
            dbc.BeginPolygon(QString(), 1, QString());
            // BeginPolygon was given no id, so the one the store assigned is read back here. It is
            // trimmed so that it compares equal to the ids in the job's tables and to the trimmed
            // ones in codici().
            ids << dbc.CurrentId().trimmed();
            // Each zone is a 5 by 5 square, which matches the 25 in Sup_pianta. The squares start
            // 10 apart, at x = 0, 10 and 20, so they never touch.
            dbc.AddVertex(i * 10, 0);
            dbc.AddVertex(i * 10, 5);
            dbc.AddVertex(i * 10 + 5, 5);
            dbc.AddVertex(i * 10 + 5, 0);
            // The insert returns the new row's key, which the heater group below stores as
            // id_zona. That key is not the same thing as the zone number i + 1. The demand of 1000
            // is written to the zone row only, not to the heater group.
            const qint64 zona = db->insert(
                "INSERT INTO DatiZone (Zona, Descrizione, id_grafico, Sup_pianta, \"Altezza Locale\", "
                "Temperatura, Fabbisogno) VALUES (?, ?, ?, 25, 6.5, 18, 1000)",
                {i + 1, QStringLiteral("Zona %1").arg(i + 1), ids.last()});
            db->insert("INSERT INTO DatiVentilari (id_zona, id_grafico, Serie, ResaTotale, NumeroVentilari) "
                       "VALUES (?, ?, 'S', ?, 1)",
                       {zona, ids.last(), resa[i]});
        }
        dbc.OpenDrawingDb(QString());
        db->exec("UPDATE DatiGenerali SET StatoBtn3 = 1, StatoBtn4 = 1, StatoBtn7 = 1");
        // The rows were written behind the window's back, so its models have to be queried again
        // before the grids can show them.
        w->pagineFinestra().AggiornaModelli();
    }

    // The fill code of each zone, in zone order.
    QStringList codici() {
        QStringList elenco;
        const auto righe = drawingRows(w->piano().percorsi().NomeDBGraficoMAIN, QStringLiteral("E"));
        // Looping over ids, not over the drawing's rows, keeps the result in zone order whatever
        // order the rows are stored in.
        for (const QString& id : ids) {
            // A zone without a row in the drawing stays "?", so the list keeps its length and each
            // position still belongs to the same zone.
            QString codice = QStringLiteral("?");
            for (const DrawingRow& r : righe) {
                if (r[QStringLiteral("ID")].trimmed() == id) {
                    // The fill code is what follows the first ten characters of DESCR. If several
                    // rows carry the id, the last one counts.
                    codice = r[QStringLiteral("DESCR")].mid(10);
                }
            }
            elenco << codice;
        }
        return elenco;
    }

    // Whether a row change redrew the plan.
    bool ridisegnato() {
        const bool si = !w->DBC()->passes().empty();
        // Clearing here makes each call report only what happened since the previous one. A test
        // still has to call ClearView(0) before the action it checks, or passes left by a page
        // switch would count as well.
        w->DBC()->ClearView(0);
        return si;
    }

    mProgetto* w = nullptr;
    std::shared_ptr<Database> db;
    // Drawing ids in zone order, so ids[i] belongs to zone i + 1. Empty until zone() has run.
    QStringList ids;
};

} // namespace

TEST_F(GriglieTest, FramesGridsAndCaptionsFollowTheLanguageAndSurviveANewQuery) {
    zone();
    EXPECT_EQ(griglie().lblDatiZone()->text(), modLingua::Testo(263));
    EXPECT_EQ(griglie().lblDatiVentilari()->text(), modLingua::Testo(252));
    EXPECT_EQ(griglie().lblDatiTubi()->text(), modLingua::Testo(268));
    EXPECT_EQ(griglie().btnDettaglioZona()->text(), modLingua::Testo(545));
    EXPECT_EQ(griglie().btnDettaglioTermo()->text(), modLingua::Testo(544));
    EXPECT_EQ(griglie().grdDatiZone()->titoliVisibili()[3], modLingua::Voce(265));
    // Hidden columns are left out of the titles: 13 columns less 3 hidden give 10 here, and 14
    // less 2 give 12 for the pipes.
    EXPECT_EQ(griglie().grdDatiVentilari()->titoliVisibili().size(), 10);
    EXPECT_EQ(griglie().grdDatiTubi()->titoliVisibili().size(), 12);
    EXPECT_EQ(griglie().grdDatiZone()->testoCella(0, QStringLiteral("Altezza TS")), QStringLiteral("6.5"));

    // The offset is added to the base caption number, so 265 becomes 1265. Voce is therefore asked
    // for the full number in the checks below.
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 1000;
    w->CambiaLingua();
    w->pagineFinestra().AggiornaModelli(); // a new query keeps the captions
    EXPECT_EQ(griglie().grdDatiZone()->titoliVisibili()[3], modLingua::Voce(1265));
    EXPECT_EQ(griglie().grdDatiVentilari()->titoliVisibili().last(), modLingua::Voce(1262));
    EXPECT_EQ(griglie().grdDatiTubi()->titoliVisibili()[2], modLingua::Voce(1271));
    EXPECT_EQ(griglie().lblDatiZone()->text(), modLingua::Voce(1263));
    EXPECT_EQ(griglie().btnDettaglioTermo()->text(), modLingua::Voce(1544));
}

TEST_F(GriglieTest, DemandCellIsGreenUpToTheOutputAndRedAbove) {
    zone();
    grid::DataGrid* g = griglie().grdDatiVentilari();
    // The style is looked up by the field's position in the model's record, which also counts
    // hidden columns, so the index comes from the record and not from the visible titles.
    const int fabbisogno = w->DataDatiVentilari()->record().indexOf(QStringLiteral("Fabbisogno"));
    const int resa = w->DataDatiVentilari()->record().indexOf(QStringLiteral("ResaTotale"));
    EXPECT_EQ(g->stileCella(0, fabbisogno)->sfondo, QColor(0, 255, 0));
    EXPECT_EQ(g->stileCella(1, fabbisogno)->sfondo, QColor(255, 0, 0));
    EXPECT_EQ(g->stileCella(1, fabbisogno)->testo, QColor(Qt::white));
    EXPECT_EQ(g->stileCella(2, fabbisogno)->sfondo, QColor(0, 255, 0));
    // Only the demand cell is coloured: the output cell of the same short row has no style at all.
    EXPECT_FALSE(g->stileCella(1, resa).has_value());
}

TEST_F(GriglieTest, PageSwitchHighlightsNothingAndRowChangesOnPagesThreeAndFourHighlightOneZone) {
    zone();
    // The button index is one less than the page number here. Code "7" is the plain fill on pages
    // 3 and 4, and "1" marks the highlighted zone.
    w->sdOptions()->BtnClick(2, QString()); // page 3
    EXPECT_EQ(codici(), QStringList({"7", "7", "7"}));
    // Row 0 is already current after the switch and still no zone is highlighted; it takes a row
    // change to do that.
    EXPECT_EQ(griglie().grdDatiZone()->rigaCorrente(), 0);
    EXPECT_TRUE(w->griglie().IdZonaEvidenziata().isEmpty());

    // Drops the passes left by the page switch, so that the redraw check below sees only the row
    // change.
    w->DBC()->ClearView(0);
    griglie().grdDatiZone()->setRigaCorrente(1);
    EXPECT_EQ(codici(), QStringList({"7", "1", "7"}));
    EXPECT_EQ(w->griglie().IdZonaEvidenziata(), ids[1]);
    EXPECT_TRUE(ridisegnato());

    // From a page-3 row to a page-4 row: only the new zone.
    w->sdOptions()->BtnClick(3, QString()); // page 4
    EXPECT_EQ(codici(), QStringList({"7", "7", "7"}));
    griglie().grdDatiVentilari()->setRigaCorrente(2);
    EXPECT_EQ(codici(), QStringList({"7", "7", "1"}));
    EXPECT_EQ(w->griglie().IdZonaEvidenziata(), ids[2]);

    // A change that leaves no current row: the zone goes back, none is highlighted, the id stays.
    w->DBC()->ClearView(0);
    griglie().grdDatiVentilari()->setRigaCorrente(-1);
    EXPECT_EQ(codici(), QStringList({"7", "7", "7"}));
    EXPECT_EQ(w->griglie().IdZonaEvidenziata(), ids[2]);
    EXPECT_TRUE(ridisegnato());

    // Page 2 fills every zone; its row changes do nothing.
    w->sdOptions()->BtnClick(1, QString());
    EXPECT_EQ(codici(), QStringList({"1", "1", "1"}));
    w->DBC()->ClearView(0);
    // On this page "1" is the fill of every zone and not a highlight, so a row change that
    // restored or highlighted a zone here would spoil the codes.
    griglie().grdDatiZone()->setRigaCorrente(2);
    EXPECT_EQ(codici(), QStringList({"1", "1", "1"}));
    EXPECT_FALSE(ridisegnato());

    // Page 1 leaves the codes and the page's code as they were.
    w->sdOptions()->BtnClick(0, QString());
    EXPECT_EQ(codici(), QStringList({"1", "1", "1"}));
    EXPECT_EQ(w->RiempimentoZoneCorrente, QStringLiteral("1"));
}

TEST_F(GriglieTest, HighlightedZoneDeletedMeanwhileStillLetsTheNewOneBeHighlighted) {
    zone();
    w->sdOptions()->BtnClick(2, QString());
    // No polygon has this id, so restoring the old zone finds nothing to change. That must not
    // stop the new zone from being highlighted.
    w->griglie().ImpostaZonaEvidenziata(QStringLiteral("gone"));
    griglie().grdDatiZone()->setRigaCorrente(2);
    EXPECT_EQ(codici(), QStringList({"7", "7", "1"}));
    // A zone whose drawing id is missing from the plan: nothing changes, the plan is still redrawn.
    db->exec("UPDATE DatiZone SET id_grafico = 'nowhere' WHERE Zona = 1");
    w->DataDatiZone()->select();
    w->DBC()->ClearView(0);
    griglie().grdDatiZone()->setRigaCorrente(0);
    // Zone 3 from the step before still goes back to "7", although the new id finds no polygon.
    EXPECT_EQ(codici(), QStringList({"7", "7", "7"}));
    // The new id is kept even though nothing could be highlighted, unlike a change to no current
    // row, which leaves the old id.
    EXPECT_EQ(w->griglie().IdZonaEvidenziata(), QStringLiteral("nowhere"));
    EXPECT_TRUE(ridisegnato());
}

TEST_F(GriglieTest, UnitHeaterDetailWithoutAnInstallationTypeWarnsEvenWithAnEmptyGrid) {
    scriviGenerale("PosizioneInstallazione", 0);
    ScriptedUiScope ui;
    ui->answer(MsgBox::Ok);
    // zone() was not called, so the grid has no rows: the installation type is checked before the
    // current row.
    emit griglie().grdDatiVentilari()->doppioClic();
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, modLingua::Testo(601));
    EXPECT_EQ(ui->boxes()[0].title, modLingua::Testo(67));
    EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::OkOnly);

    // With a type chosen and no rows, nothing at all.
    scriviGenerale("PosizioneInstallazione", 1);
    griglie().btnDettaglioTermo()->click();
    // Still the one box from before: the button without rows neither warns nor opens a form.
    EXPECT_EQ(ui->boxes().size(), 1u);
}

TEST_F(GriglieTest, UnitHeaterDetailHandsTheFormTheCurrentGroupAndTheJob) {
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
        buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
    zone();
    db->exec("UPDATE DatiGenerali SET TMandata = 80, DT = 20");
    w->DataDatiVentilari()->setQuery(QLatin1String(GriglieDati::SqlDatiVentilari),
                                     w->database()->connection());
    // The second row, because a form that simply took the first group would otherwise pass
    // unnoticed.
    griglie().grdDatiVentilari()->setRigaCorrente(1);
    const qint64 id = griglie().grdDatiVentilari()->valore(1, QStringLiteral("ID")).toLongLong();
    bool aperta = false;
    // The click below does not return until the modal form closes, so the checks are queued
    // beforehand and run inside the form's own event loop. The form has to be closed there too, or
    // the test would never go on.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<mDatiVentilari*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        aperta = true;
        // The current group, on the window's own rows and their current row.
        EXPECT_EQ(form->IdTermo(), id);
        ASSERT_NE(form->DataVentilariChiamante(), nullptr);
        EXPECT_EQ(form->DataVentilariChiamante()->key(), id);
        form->close();
    });
    {
        ScriptedUiScope ui;
        griglie().btnDettaglioTermo()->click();
        EXPECT_TRUE(ui->boxes().empty());
    }
    // The checks on the form sit in the queued function, so this confirms that they were really
    // reached.
    EXPECT_TRUE(aperta);
}

TEST_F(GriglieTest, ZoneDetailOpensTheOneRowAndWritesTheBuildingTotalBackOnEveryClose) {
    zone();
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
        buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
    db->exec("DELETE FROM DatiZone WHERE Zona > 1");
    db->exec("UPDATE DatiGenerali SET FabbisognoTotaleEdificio = 4321");
    w->DataDatiZone()->select();
    // With no current row, the double click has to fall back on the only zone left; afterwards
    // that row has become the current one.
    griglie().grdDatiZone()->setRigaCorrente(-1);
    const qint64 id = db->scalar("SELECT ID FROM DatiZone").toLongLong();
    qint64 aperta = -1;
    double totale = -1;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<mDatiZona*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        aperta = form->idZona();
        totale = form->FabbisognoLocale();
        // Another value in the row meanwhile: the form's total is written back over it.
        db->exec("UPDATE DatiGenerali SET FabbisognoTotaleEdificio = 1");
        form->close();
    });
    {
        ScriptedUiScope ui;
        emit griglie().grdDatiZone()->doppioClic();
        EXPECT_TRUE(ui->boxes().empty());
    }
    EXPECT_EQ(aperta, id);
    EXPECT_EQ(totale, 4321);
    EXPECT_EQ(griglie().grdDatiZone()->rigaCorrente(), 0);
    EXPECT_EQ(generale("FabbisognoTotaleEdificio").toDouble(), 4321); // unchanged, still written
    // The window's own model is checked as well as the table: after the form closes, it must not
    // go on showing an earlier total.
    EXPECT_EQ(w->DataDatiGenerali()->record(0).value("FabbisognoTotaleEdificio").toDouble(), 4321);
}

TEST_F(GriglieTest, PipeRowsHighlightTheirLinesOnPageEightAndTakeTheirCorrections) {
    // Supply rows: page 8 lists the supply network's.
    db->execScript("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoDiRete, Nodi, LunghezzaTot, CorrLunghezza, "
                   "AltreCurve, NomeTubo, DNTubo, TuboImposto) VALUES (1, 2, '1-2', 12.345, 0, 2, 'Acciaio', "
                   "'25', 1), (2, 2, '2-3', 3, 0.5, 0, 'Acciaio', '20', 0);"
                   "INSERT INTO DatiIDGraficiTubi VALUES (1, 'P1'), (2, 'P2');");
    w->DataDatiTubazioni()->select();
    {
        // Gives P1 and P2, the line ids stored for the two segments, real lines in the drawing, so
        // that the highlight has something to find.
        DrawingStore dbc;
        dbc.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoMAIN);
        dbc.AddLine(QStringLiteral("P1"), 0, 0, 10, 0);
        dbc.AddLine(QStringLiteral("P2"), 10, 0, 10, 10);
        dbc.OpenDrawingDb(QString());
    }
    grid::DataGrid* g = griglie().grdDatiTubi();
    const QSqlRecord record = w->DataDatiTubazioni()->record();
    // The hidden TuboImposto column decides the colour: row 0 has 1 and gets the imposed style,
    // row 1 has 0 and gets the free one.
    EXPECT_EQ(g->stileCella(0, record.indexOf("NomeTubo"))->sfondo, QColor(0x80, 0xFF, 0x80));
    EXPECT_EQ(g->stileCella(1, record.indexOf("DNTubo"))->sfondo, QColor(0xFF, 0xFF, 0x80));
    EXPECT_FALSE(g->stileCella(0, record.indexOf("Nodi")).has_value());
    EXPECT_EQ(g->testoCella(0, QStringLiteral("LunghezzaTot")), QStringLiteral("12.35"));

    // Not on page 8: nothing.
    g->setRigaCorrente(0);
    EXPECT_EQ(w->griglie().IdTrattoEvidenziato(), 0);

    // Index 6 leads to page 8, so the rule of index plus one that holds for the first pages does
    // not apply here.
    w->sdOptions()->BtnClick(6, QString());
    ASSERT_TRUE(w->PaginaCalcoloAperta);
    g->setRigaCorrente(1);
    EXPECT_EQ(w->griglie().IdTrattoEvidenziato(), 2);
    EXPECT_FALSE(w->DBC()->overlay().empty());
    EXPECT_FALSE(w->DBC()->isOpen());
    // After the reset, the next row change starts from 0 and has no old segment to restore.
    w->AzzeraTrattoEvidenziato();
    EXPECT_EQ(w->griglie().IdTrattoEvidenziato(), 0);
    g->setRigaCorrente(0);
    EXPECT_EQ(w->griglie().IdTrattoEvidenziato(), 1);

    // A correction typed with a comma is stored at once; a word is refused and the cell keeps its value.
    const int corr = record.indexOf("CorrLunghezza");
    EXPECT_TRUE(g->scriviCella(w->DataDatiTubazioni()->index(1, corr), QStringLiteral("1,5")));
    QCoreApplication::processEvents();
    EXPECT_EQ(db->scalar("SELECT CorrLunghezza FROM DatiTubiCalcolo WHERE ID_Tratto = 2").toDouble(), 1.5);
    // valore gives the number itself, while testoCella gives it through the column's 0.00 format,
    // hence 1.5 here and "1.50" below.
    EXPECT_EQ(g->valore(1, QStringLiteral("CorrLunghezza")).toDouble(), 1.5);
    EXPECT_EQ(g->testoCella(1, QStringLiteral("CorrLunghezza")), QStringLiteral("1.50"));
    {
        ScriptedUiScope ui;
        ui->answer(MsgBox::Ok);
        EXPECT_FALSE(g->scriviCella(w->DataDatiTubazioni()->index(1, corr), QStringLiteral("abc")));
        EXPECT_EQ(ui->boxes().size(), 1u);
    }
    EXPECT_EQ(db->scalar("SELECT CorrLunghezza FROM DatiTubiCalcolo WHERE ID_Tratto = 2").toDouble(), 1.5);
    // Only the two corrections take edits.
    EXPECT_FALSE(
        g->scriviCella(w->DataDatiTubazioni()->index(1, record.indexOf("NomeTubo")), QStringLiteral("X")));
}
