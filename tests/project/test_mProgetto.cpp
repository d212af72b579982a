#include "../support/JobFixture.h"
#include "../support/ScriptedUserInterface.h"
#include "ProgettoFixture.h"
#include "core/JobFiles.h"
#include "drawing/DatabaseGrafici.h"
#include "drawing/PlanContext.h"
#include "platform/cad/DbaseFile.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingTable.h"
#include "platform/cad/DrawingTableCache.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "shell/kit/sdBar.h"
#include "support/ComandiPerCodice.h"
#include "support/DrawingReader.h"

#include <QLabel>
#include <QPointer>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace {

QStringList nomiLayer(const QString& path) {
    QStringList nomi;
    for (const DrawingRow& l : drawingRows(path, QStringLiteral("L"))) {
        nomi << l[QStringLiteral("DESCR")];
    }
    return nomi;
}

// The id of the block with that name in a drawing database.
QString idBlocco(const QString& path, const QString& nome) {
    for (const DrawingRow& n : drawingRows(path, QStringLiteral("N"))) {
        if (n[QStringLiteral("DESCR")] == nome) {
            return n[QStringLiteral("ID")];
        }
    }
    return QStringLiteral("missing");
}

// What identifies each file's content on disk (none for a file that is not there).
std::vector<std::optional<DbaseFile::Stamp>> stampeDi(const QStringList& files) {
    std::vector<std::optional<DbaseFile::Stamp>> out;
    for (const QString& f : files) {
        out.push_back(DbaseFile::stampOf(f));
    }
    return out;
}

} // namespace

TEST_F(ProgettoTest, ALoadedWindowHoldsTheDefaultsBeforeItIsBound) {
    mProgetto w;
    EXPECT_EQ(w.piano().Disegno().DimensioneDisegnoH, 100);
    EXPECT_EQ(w.piano().Disegno().DimensioneDisegnoV, 100);
    EXPECT_EQ(w.piano().Disegno().StartX, 0);
    EXPECT_EQ(w.piano().Disegno().StartY, 0);
    EXPECT_EQ(w.piano().Disegno().PassoHGrid, 2.0);
    EXPECT_EQ(w.piano().Disegno().PassoVGrid, 2.0);
    EXPECT_EQ(w.piano().Disegno().PassoHSnap, 1.0);
    EXPECT_EQ(w.piano().Disegno().PassoVSnap, 1.0);
    EXPECT_EQ(w.piano().Disegno().UnitaDisegno, 1.0);
    EXPECT_EQ(w.editor().contestoAttuale().TolleranzaAggancio, 3.0);
    EXPECT_EQ(w.piano().Disegno().DimTestoTermo, 0.2);
    EXPECT_EQ(w.piano().Disegno().DimTestoRete, 0.2);
    EXPECT_TRUE(w.piano().Disegno().MostraPerimetro && w.piano().Disegno().MostraZone &&
                w.piano().Disegno().MostraSfondo && w.piano().Disegno().MostraNumeriAndata &&
                w.piano().Disegno().MostraNumeriRitorno && w.piano().Disegno().MostraNumeriTermo);
    EXPECT_FALSE(w.piano().Disegno().GrigliaAttiva || w.piano().Disegno().SnapAttivo ||
                 w.piano().Disegno().OrthoAttivo || w.piano().Disegno().AreaDimensionata);
    EXPECT_EQ(w.PaginaAttiva, 0);
    EXPECT_EQ(w.editor().StatoComando(), 0);
    EXPECT_EQ(w.piano().coloriZone().colori, (std::array<long, 6>{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(w.piano().coloriZone().indice, 0u);
    EXPECT_EQ(&w.editor().DBC(), w.DBC());
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.DBC()->cursorMode(), 1);
    EXPECT_EQ(w.sdOptions()->NumBottoni(), 6);
    for (int i : {0, 1, 2}) {
        EXPECT_NE(w.GetTrattiRete(i), nullptr);
    }
    EXPECT_EQ(w.GetTrattiRete(3), nullptr);
    EXPECT_EQ(w.GetTrattiRete(-1), nullptr);
}

TEST_F(ProgettoTest, NewJobWritesTheDefaultsAndCreatesTheFourDrawingDatabases) {
    modGenerale::impostazioniModificabili().UltimoProgettista.clear();
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 1000;
    mProgetto* w = apri(false);

    for (const char* campo : {"DimensioneDisegnoH", "DimensioneDisegnoV"}) {
        EXPECT_EQ(generale(campo).toDouble(), 100) << campo;
    }
    for (const char* campo : {"PassoHGrid", "PassoVGrid"}) {
        EXPECT_EQ(generale(campo).toDouble(), 2.0) << campo;
    }
    for (const char* campo : {"PassoHSnap", "PassoVSnap"}) {
        EXPECT_EQ(generale(campo).toDouble(), 1.0) << campo;
    }
    for (const char* campo : {"DimTestoTermo", "DimTestoRete"}) {
        EXPECT_EQ(generale(campo).toDouble(), 0.2) << campo;
    }
    for (const char* campo : {"PosizioneXNodo", "PosizioneYNodo", "PrimoNodoGrigliaX", "PrimoNodoGrigliaY",
                              "PrimoNodoSnapX", "PrimoNodoSnapY"}) {
        EXPECT_EQ(generale(campo).toDouble(), 0) << campo;
    }
    EXPECT_EQ(generale("Progettista1").toString(), QStringLiteral(" "));
    EXPECT_EQ(generale("OffsetLingua").toInt(), 1000); // the job is in the language it was made in

    // The main database exists, its area not yet set up (the border comes with the first drawing page).
    EXPECT_TRUE(w->piano().Disegno().AreaDimensionata);
    EXPECT_TRUE(w->piano().Disegno().IDLineaBordo.isEmpty());
    EXPECT_EQ(w->piano().Disegno().OpzioneSfondo, 1);
    EXPECT_EQ(nomiLayer(base("DBCMain")).size(), 13);
    EXPECT_EQ(nomiLayer(base("DBCMain"))[1], QStringLiteral("LOCALE"));
    EXPECT_EQ(nomiLayer(base("DBCMain"))[5], QStringLiteral("VESTIZIONE"));
    EXPECT_TRUE(drawingRows(base("DBCMain"), QStringLiteral("E")).empty());
    EXPECT_EQ(nomiLayer(base("DBCAppoggio")), QStringList({"0", "LINEA", "CROCE", "LineeVentilari"}));
    EXPECT_EQ(nomiLayer(base("DBCTermo")), QStringList({"0", "NUMERITERMOSTRISCE", "LineeVentilari"}));

    // The grid over 100 × 100 units with 2 m steps: 51 lines each way.
    EXPECT_EQ(nomiLayer(base("DBCGrid")), QStringList({"0", "GRIGLIA"}));
    EXPECT_EQ(drawingRows(base("DBCGrid"), QStringLiteral("E")).size(), 102u);

    // Block ids: in the window, in DatiGenerali, and naming the blocks of the files.
    const struct {
        QString finestra;
        const char* campo;
        const char* db;
        const char* blocco;
    } blocchi[] = {
        {w->IDBloccoPilastro(), "IDBloccoPilastro", "DBCMain", "PILASTRO"},
        {w->IDBloccoCentrale(), "IDBloccoCentrale", "DBCMain", "CENTRALE"},
        {w->IDBloccoTermostriscia(), "IDTermoStriscia", "DBCTermo", "TERMOSTRISCIA"},
        {w->IDBloccoVentorSoffitto(), "IDBloccoVentorSoffitto", "DBCTermo", "VENTILAROSC"},
        {w->IDBloccoVentorSoffittoTarvo(), "IDBloccoVentorSoffittoTarvo", "DBCTermo", "VENTILAROSA"},
        {w->IDBloccoVentorParete(), "IDBloccoVentorParete", "DBCTermo", "VENTILAROP"},
        {w->IDBloccoVentorUSP(), "IDBloccoVentorUSP", "DBCTermo", "VENTILAROSBP"},
        {w->IDBloccoAttacco(), "IDBloccoStriscia", "DBCTermo", "ATTACCO"},
    };
    for (const auto& b : blocchi) {
        EXPECT_EQ(b.finestra, idBlocco(base(b.db), QLatin1String(b.blocco))) << b.blocco;
        EXPECT_EQ(generale(b.campo).toString(), b.finestra) << b.campo;
    }
    EXPECT_FALSE(w->IDStileTesto().isEmpty());
    EXPECT_EQ(w->PaginaAttiva, 1);
}

TEST_F(ProgettoTest, NewJobTakesTheRememberedDesigner) {
    modGenerale::impostazioniModificabili().UltimoProgettista = QStringLiteral("Ing. Rossi");
    apri(false);
    EXPECT_EQ(generale("Progettista1").toString(), QStringLiteral("Ing. Rossi"));
}

TEST_F(ProgettoTest, ReopenedJobReadsItsDrawingSettingsBack) {
    mProgetto* nuovo = apri(false);
    const QString pilastro = nuovo->IDBloccoPilastro();
    const QString attacco = nuovo->IDBloccoAttacco();
    nuovo->close();

    scriviGenerale("Unita", 10.0);
    scriviGenerale("StartX", 5.0);
    scriviGenerale("PassoHGrid", 3.0);
    scriviGenerale("PosizioneYNodo", 1.5);
    scriviGenerale("DimTestoRete", 0.35);
    scriviGenerale("StatoGriglia", 1);
    scriviGenerale("StatoORTHO", 1);
    scriviGenerale("IDLineaBordo", QVariant()); // Null reads as empty
    scriviGenerale("OpzioneSfondo", 1);
    scriviGenerale("NomeFileSfondo", QStringLiteral("/tmp/pianta.bmp")); // ignored without a background
    scriviGenerale("DpLineareTubi", 12.5);
    // Something an interrupted command left in the working database.
    DrawingStore dbc;
    dbc.OpenDrawingDb(base("DBCAppoggio"));
    dbc.AddLine(QStringLiteral("a"), 0, 0, 1, 1);
    dbc.OpenDrawingDb(QString());

    mProgetto* w = apri(true);
    EXPECT_EQ(w->piano().Disegno().UnitaDisegno, 10);
    EXPECT_EQ(w->piano().Disegno().StartX, 5);
    EXPECT_EQ(w->piano().Disegno().PassoHGrid, 3);
    EXPECT_EQ(w->piano().Disegno().PosizioneYNodo, 1.5);
    EXPECT_EQ(w->piano().Disegno().DimTestoRete, 0.35);
    EXPECT_EQ(w->piano().Disegno().DpLineareTubi, 12.5);
    EXPECT_TRUE(w->piano().Disegno().GrigliaAttiva);
    EXPECT_FALSE(w->piano().Disegno().SnapAttivo);
    EXPECT_TRUE(w->piano().Disegno().OrthoAttivo);
    EXPECT_TRUE(w->piano().Disegno().IDLineaBordo.isEmpty());
    EXPECT_EQ(w->piano().Disegno().OpzioneSfondo, 1);
    EXPECT_TRUE(w->piano().Disegno().NomeFileSfondo.isEmpty());
    EXPECT_TRUE(w->piano().Disegno().AreaDimensionata);
    EXPECT_EQ(w->IDBloccoPilastro(), pilastro);
    EXPECT_EQ(w->IDBloccoAttacco(), attacco);
    EXPECT_TRUE(w->IDStileTesto().isEmpty()); // not stored: only a creation sets it
    EXPECT_EQ(w->PaginaAttiva, 1);
    EXPECT_EQ(w->piano().percorsi().NomeDBGraficoTERMO, base("DBCTermo"));
    EXPECT_TRUE(drawingRows(base("DBCAppoggio"), QStringLiteral("E")).empty());
    EXPECT_EQ(drawingRows(base("DBCAppoggio"), QStringLiteral("N")).size(), 6u);

    // With a background, its file name is read.
    w->close();
    scriviGenerale("OpzioneSfondo", 2);
    mProgetto* conSfondo = apri(true);
    EXPECT_EQ(conSfondo->piano().Disegno().NomeFileSfondo, QStringLiteral("/tmp/pianta.bmp"));
}

TEST_F(ProgettoTest, ANullWhereANumberIsReadStopsTheBinding) {
    apri(false)->close();
    scriviGenerale("PassoVSnap", QVariant());
    EXPECT_EQ(errorNumber([&] { apri(true); }), 94);
}

TEST_F(ProgettoTest, TheModelsShareTheJobConnectionAndListUnitHeatersInZoneOrder) {
    {
        auto db = JobDatabase::open(JobFiles::jobDatabasePath(cartella));
        // Zones stored in the order B, A; their groups in the opposite order.
        const qint64 b =
            db->insert("INSERT INTO DatiZone (Zona, Descrizione, id_grafico) VALUES (2, 'B', 'zb')");
        const qint64 a =
            db->insert("INSERT INTO DatiZone (Zona, Descrizione, id_grafico) VALUES (1, 'A', 'za')");
        db->exec("INSERT INTO DatiVentilari (id_zona, id_grafico) VALUES (?, 'za')", {a});
        db->exec("INSERT INTO DatiVentilari (id_zona, id_grafico) VALUES (?, 'zb')", {b});
    }
    mProgetto* w = apri(false);
    ASSERT_EQ(w->DataDatiVentilari()->rowCount(), 2);
    EXPECT_EQ(w->DataDatiVentilari()->record(0).value("Descrizione").toString(), QStringLiteral("B"));
    EXPECT_EQ(w->DataDatiVentilari()->record(1).value("Descrizione").toString(), QStringLiteral("A"));
    EXPECT_EQ(w->DataDatiZone()->rowCount(), 2);
    EXPECT_EQ(w->DataDatiGenerali()->rowCount(), 1);
    EXPECT_EQ(w->DataDatiZone()->database().connectionName(), w->database()->connection().connectionName());
}

TEST_F(ProgettoTest, CancellaTrattoDiTuboWorksOnTheOpenPlanAndTheWindowsJob) {
    mProgetto* w = apri(false);
    ASSERT_NE(w, nullptr);
    DrawingControl& dbc = *w->DBC();
    dbc.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
    dbc.AddLine(QStringLiteral("T1"), 0, 0, 1, 0);
    dbc.AddLine(QStringLiteral("T1"), 1, 0, 1, 1);
    dbc.AddLine(QStringLiteral("T2"), 0, 0, 0, 1);
    w->database()->exec("INSERT INTO DatiTubi (id_grafico, id_graficoNodoI, DBGraficoNodoI, id_graficoNodoF, "
                        "DBGraficoNodoF) VALUES ('T1', 'A1', 'DBCTermo', 'N', 'DBCMain'), "
                        "('T1', 'A1', 'DBCTermo', 'N', 'DBCMain'), ('T2', 'B1', 'DBCTermo', 'N', 'DBCMain')");

    EXPECT_EQ(w->CancellaTrattoDiTubo(QStringLiteral("A1"), QString()), 1);
    EXPECT_EQ(dbc.openPath(), w->piano().percorsi().NomeDBGraficoMAIN); // left open for the caller
    dbc.Seek(QStringLiteral("ET1"));
    EXPECT_FALSE(dbc.Found());
    dbc.Seek(QStringLiteral("ET2"));
    EXPECT_TRUE(dbc.Found());
    dbc.OpenDrawingDb(QString());
    EXPECT_EQ(w->database()->scalar("SELECT group_concat(id_grafico) FROM DatiTubi").toString(),
              QStringLiteral("T2"));
}

TEST_F(ProgettoTest, ThePlanContextCarriesTheWindowsControlPathsAndPlanSettings) {
    mProgetto* w = apri(false);
    ASSERT_NE(w, nullptr);
    w->piano().Disegno().UnitaDisegno = 100;
    w->editor().contesto().Curr_X_Click = 12.5;
    w->editor().contesto().Curr_Y_Click = -3;
    w->editor().contesto().TolleranzaAggancio = 4;
    w->piano().Disegno().DimTestoTermo = 0.35;
    // The editor owns the context: the click and the tolerance stay, the window's values are copied in.
    const PlanContext& ctx = w->planContext();
    EXPECT_EQ(&ctx, &w->editor().contestoAttuale());
    EXPECT_EQ(&ctx.dbc, w->DBC());
    EXPECT_EQ(ctx.NomeFileLavoro, w->NomeFileLavoro());
    EXPECT_EQ(ctx.NomeDBGraficoMAIN, base("DBCMain"));
    EXPECT_EQ(ctx.NomeDBGraficoAPP, w->piano().percorsi().NomeDBGraficoAPP);
    EXPECT_EQ(ctx.NomeDBGraficoGRID, w->piano().percorsi().NomeDBGraficoGRID);
    EXPECT_EQ(ctx.NomeDBGraficoTERMO, w->piano().percorsi().NomeDBGraficoTERMO);
    EXPECT_EQ(ctx.UnitaDisegno, 100);
    EXPECT_EQ(ctx.Curr_X_Click, 12.5);
    EXPECT_EQ(ctx.Curr_Y_Click, -3);
    EXPECT_EQ(ctx.TolleranzaAggancio, 4);
    EXPECT_EQ(ctx.DimTestoTermo, 0.35);
    EXPECT_EQ(ctx.OffsetLingua, generale("OffsetLingua").toInt()); // the job's language
}

TEST_F(ProgettoTest, ABoundWindowHoldsThreeEmptyNetworkRootsAndClosingReleasesThem) {
    QPointer<mProgetto> w = apri(false);
    ASSERT_NE(w, nullptr);
    for (int i : {0, 1, 2}) {
        ASSERT_NE(w->GetTrattiRete(i), nullptr) << i;
        EXPECT_EQ(w->GetTrattiRete(i)->Count(), 0) << i;
    }
    w->close();
    ASSERT_NE(w, nullptr); // deleted later, by the event loop
    for (int i : {0, 1, 2}) {
        EXPECT_EQ(w->GetTrattiRete(i), nullptr) << i;
    }
}

TEST_F(ProgettoTest, TheWorkingDatabaseIsWrittenWhenTheWindowUnloadsNotAtEachClose) {
    mProgetto* w = apri(false);
    ASSERT_NE(w, nullptr);
    const QString app = w->piano().percorsi().NomeDBGraficoAPP;
    DrawingTableCache& cache = DrawingTableCache::instance();
    EXPECT_TRUE(cache.isWriteDeferred(app));
    QFile file(JobFiles::dbfPath(app));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray prima = file.readAll();
    file.close();

    w->piano().DisegnaMarcatore(QStringLiteral("b"), 1, 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), prima);
    file.close();

    w->close();
    EXPECT_FALSE(cache.isWriteDeferred(app));
    cache.discard(app); // what follows reads the files
    int righe = 0;
    for (const DrawingRow& r : drawingRows(app, QStringLiteral("E"))) {
        righe += r.value(QStringLiteral("ID")) == QLatin1String("b");
    }
    EXPECT_EQ(righe, 2);
}

// The blocks a step inserts into the working database are on disk from the job's first opening on: a
// crash before the window closes (whose working database was then left with no blocks) cannot keep the
// units from moving, and such a database gets its blocks back at the next opening.
TEST_F(ProgettoTest, TheWorkingDatabasesBlocksAreOnDiskBeforeTheFirstStep) {
    // The block names the working database's files hold, read from the disk past the loaded tables.
    const auto blocchiSuDisco = [](const QString& base) {
        DrawingTable table;
        DbaseFile::load(base, table);
        QStringList nomi;
        for (DrawingTable::RecNo rec = 0; rec < table.size(); ++rec) {
            if (!table.isDeleted(rec) && table.rawField(rec, DrawingField::Section) == "N") {
                nomi << table.field(rec, DrawingField::Descr).trimmed();
            }
        }
        return nomi;
    };
    const QStringList tutti{"CENTRALE",    "TERMOSTRISCIA", "VENTILAROSC",
                            "VENTILAROSA", "VENTILAROP",    "VENTILAROSBP"};
    mProgetto* nuovo = apri(false);
    const QString app = nuovo->piano().percorsi().NomeDBGraficoAPP;
    EXPECT_EQ(blocchiSuDisco(app), tutti);
    nuovo->close();

    // What a crash during the first opening left: the working database without its blocks.
    {
        DrawingStore vuoto;
        vuoto.CreateDrawingDb(app);
    }
    DrawingTableCache::instance().discard(app);
    ASSERT_TRUE(blocchiSuDisco(app).isEmpty());
    mProgetto* riaperto = apri(true);
    EXPECT_EQ(blocchiSuDisco(app), tutti);
    riaperto->close();
}

// Opening a job and showing its plan writes nothing, and closing it again rewrites no drawing, so a job
// on a disk too full for a rewrite still opens. (The close stores the network analyses in the job
// database.)
TEST_F(ProgettoTest, OpeningAJobAndShowingItsPlanWritesNoFile) {
    // A job whose plan has been shown once: its border drawn, its settings stored.
    mProgetto* nuovo = apri(false);
    nuovo->pagineFinestra().sdOptions_BtnClick(1);
    nuovo->close();
    const QStringList files = JobFiles::jobFilePaths(cartella); // the job database first
    const auto before = stampeDi(files);
    mProgetto* w = apri(true);
    w->pagineFinestra().sdOptions_BtnClick(1); // the plan, redrawn layer by layer
    w->pagineFinestra().sdOptions_BtnClick(0);
    const auto shown = stampeDi(files);
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(before[i] == shown[i]) << files[i].toStdString();
    }
    w->close();
    const auto after = stampeDi(files);
    for (int i = 1; i < files.size(); ++i) {
        EXPECT_TRUE(before[i] == after[i]) << files[i].toStdString();
    }
}

// A job opened read-only (its disk too full to save an edit) is shown and closed without a write of any
// file, the plan's commands refused with the reason.
TEST_F(ProgettoTest, AJobOpenedReadOnlyRefusesThePlanCommandsAndWritesNoFile) {
    mProgetto* nuovo = apri(false);
    nuovo->pagineFinestra().sdOptions_BtnClick(1);
    nuovo->close();
    const QStringList files = JobFiles::jobFilePaths(cartella);
    const auto before = stampeDi(files);
    mProgetto* w = apri(true, /*solaLettura=*/true);
    w->pagineFinestra().sdOptions_BtnClick(1);
    // A line's first point is not taken: no side follows the mouse.
    armaPerCodice(w->editor(), 9);
    emit w->DBC()->Click(1, 0, 0);
    emit w->DBC()->MouseMove(250, 0);
    EXPECT_TRUE(w->pagineFinestra().lblLato1()->isHidden());
    w->close();
    const auto after = stampeDi(files);
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(before[i] == after[i]) << files[i].toStdString();
    }
}

TEST_F(ProgettoTest, ThePlansMovesAndPagesReachTheEditorAndItsReadouts) {
    mProgetto* w = apri(false);
    ASSERT_NE(w, nullptr);
    w->piano().Disegno().UnitaDisegno = 100;
    PagineFinestra& pagine = w->pagineFinestra();
    w->PaginaAttiva = 2;
    emit w->DBC()->MouseMove(50, -50);
    // The readout writes the leading zero on every page.
    EXPECT_EQ(pagine.lblValX()->text(), QStringLiteral("0.50"));
    EXPECT_EQ(pagine.lblValY1()->text(), QStringLiteral("-0.50"));
    w->PaginaAttiva = 6;
    emit w->DBC()->MouseMove(50, 250);
    EXPECT_EQ(pagine.lblValX()->text(), QStringLiteral("0.50"));
    EXPECT_EQ(pagine.lblValY1()->text(), QStringLiteral("2.50"));

    // A line being drawn shows its length in whole metres, halves to even.
    PlanEditor& editor = w->editor();
    armaPerCodice(editor, 9);
    emit w->DBC()->Click(1, 0, 0);
    emit w->DBC()->MouseMove(250, 0);
    EXPECT_FALSE(pagine.lblLato1()->isHidden());
    EXPECT_EQ(pagine.lblLato1()->text(), QStringLiteral("2"));
    emit w->DBC()->MouseMove(350, 0);
    EXPECT_EQ(pagine.lblLato1()->text(), QStringLiteral("4"));
    emit w->DBC()->Click(2, 0, 0);
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_TRUE(pagine.lblLato1()->isHidden());

    editor.ImpostaPopupAppenaMostrato(true);
    w->sdOptions()->BtnClick(1, QString()); // the building page
    EXPECT_FALSE(editor.PopupAppenaMostrato());
}

TEST_F(ProgettoTest, ARubberLineShowsTheFrameBesideThePlanWhenItIsHidden) {
    mProgetto* w = apri(false);
    ASSERT_NE(w, nullptr);
    w->piano().Disegno().UnitaDisegno = 100;
    w->PaginaAttiva = 2;
    QWidget* frame = w->pagineFinestra().frmControlli();
    PlanEditor& editor = w->editor();
    // A window's rubber rectangle leaves the frame as it is.
    frame->hide();
    armaPerCodice(editor, 19);
    emit w->DBC()->Click(1, 0, 0);
    emit w->DBC()->MouseMove(250, 100);
    EXPECT_TRUE(frame->isHidden());
    armaPerCodice(editor, 9);
    emit w->DBC()->Click(1, 0, 0);
    emit w->DBC()->MouseMove(250, 0);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(w->pagineFinestra().lblLato1()->text(), QStringLiteral("2"));
}
