// Drawing a group's units from the unit-heater form: the layout dialog, the question, the erase of
// the old units with their pipes, the stored rows, and the refusals.
#include "../../drawing/ui/DialogDriver.h"
#include "../../project/DrawingReader.h"
#include "UnitHeaterFormFixture.h"
#include "core/JobFiles.h"
#include "core/modLingua.h"
#include "shell/kit/sdBar.h"
#include "zonedata/RowBinding.h"

#include <QLineEdit>
#include <QPushButton>

using modLingua::Testo;

namespace {

const QString Parete = QStringLiteral("a parete");
const QString Soffitto = QStringLiteral("a soffitto");

// The form on a job with a drawn plan: zone 3 (10 x 10 m) as a rectangle in the main drawing, the
// unit symbols in the unit-heater drawing, and its group with the given fields.
struct DisegnoForm : UnitHeaterForm {
    qint64 id = 0;
    QString zona;

    explicit DisegnoForm(const QList<QPair<QString, QVariant>>& campi) : UnitHeaterForm(1) {
        PlanContext& piano = progetto.piano;
        piano.NomeFileLavoro = job.path;
        piano.NomeDBGraficoMAIN = JobFiles::drawingBasePath(job.dir.path(), QStringLiteral("DBCMain"));
        piano.NomeDBGraficoTERMO = JobFiles::drawingBasePath(job.dir.path(), QStringLiteral("DBCTermo"));
        piano.OffsetLingua = 0;
        DrawingControl& dbc = progetto.dbc;
        dbc.CreateDrawingDb(piano.NomeDBGraficoMAIN);
        dbc.DefineLayer(QStringLiteral("ZONA"), 7, 0);
        dbc.DefineLayer(QStringLiteral("ANDATARITORNO"), 7, 0);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(QString(), 1, QString());
        zona = dbc.CurrentId().trimmed();
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}, {10.0, 0.0}}) {
            dbc.AddVertex(x, y);
        }
        dbc.CreateDrawingDb(piano.NomeDBGraficoTERMO);
        for (const char* name : {"VENTILAROP", "VENTILAROSA", "VENTILAROSC", "ATTACCO"}) {
            dbc.BeginBlock(QLatin1String(name));
            dbc.AddCircle(QString(), 0, 0, 0.1);
            dbc.EndBlock();
        }
        dbc.DefineTextStyle(QStringLiteral("NUMERITERMO"), QStringLiteral("Arial"), 400, 0, 1);
        dbc.OpenDrawingDb(QString());

        QList<QPair<QString, QVariant>> tutti{
            {QStringLiteral("id_grafico"), zona},
            {QStringLiteral("ResaTotale"), 15000.0},
            {QStringLiteral("DescrizioneModello"), QStringLiteral("TQ 45")}};
        tutti << campi;
        id = gruppo(3, tutti);
        job.db->exec(QStringLiteral("UPDATE DatiZone SET id_grafico = ?"), {zona});
        // Both positions allowed: the group keeps its position and takes the job's series for it.
        for (const auto& [nome, valore] : campi) {
            if (nome == QLatin1String("Serie")) {
                job.db->exec(QStringLiteral("UPDATE DatiGenerali SET SerieSoffitto = ?"), {valore});
            }
        }
        apri();
    }

    // Runs the draw button with the dialog's steps.
    void disegna(std::deque<std::function<void()>> passi) {
        DialogDriver driver(dialogo(), std::move(passi));
        form.tlbOpzioni_BtnClick(5);
    }
    DisegnaVentilari& dialogo() {
        return campo(id, QStringLiteral("Posizione")).toString() == Soffitto
                   ? static_cast<DisegnaVentilari&>(membri.dialogoDisegnoSoffitto())
                   : membri.dialogoDisegnoParete();
    }
    std::function<void()> ok(const QString& fileAttese = {}) {
        return [this, fileAttese] {
            if (!fileAttese.isEmpty()) {
                EXPECT_EQ(dialogo().txtNFile->text(), fileAttese);
            }
            dialogo().cmdOk_Click();
        };
    }

    struct Disegnato {
        QString attacco1, attacco2, apparecchio, etichetta, blocco;
        int numero;
    };
    std::vector<Disegnato> disegnati() {
        std::vector<Disegnato> righe;
        Query q = job.db->query(QStringLiteral("SELECT * FROM DatiGraficiVentilari WHERE ID_Ventilaro = ? "
                                               "ORDER BY NumeroVentilaro"),
                                {id});
        while (q.next()) {
            righe.push_back(
                {q.text(QStringLiteral("id_graficoAttacco1")), q.text(QStringLiteral("id_graficoAttacco2")),
                 q.text(QStringLiteral("id_graficoVentilaro")),
                 q.text(QStringLiteral("NumeroVentilaroSuDisegno")), q.text(QStringLiteral("BlockName")),
                 q.value(QStringLiteral("NumeroVentilaro")).toInt()});
        }
        return righe;
    }
    // The unit-heater drawing's entities.
    std::size_t simboli() {
        return drawingRows(progetto.piano.NomeDBGraficoTERMO, QStringLiteral("E")).size();
    }
};

} // namespace

TEST(UnitHeaterFormDrawing, WallUnitsStartFromTheCalculatedRowsAndGetOneRowEach) {
    DisegnoForm f({{QStringLiteral("NumeroVentilari"), 4}, {QStringLiteral("NumeroFileTeorico"), 2}});
    f.disegna({f.ok(QStringLiteral("2"))});
    EXPECT_TRUE(f.ui->boxes().empty()) << "nothing drawn yet: no question";
    EXPECT_EQ(f.campo(f.id, QStringLiteral("NumeroFile")).toInt(), 2);
    EXPECT_EQ(f.progetto.ridisegni, 1);
    const auto righe = f.disegnati();
    ASSERT_EQ(righe.size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(righe[k - 1].numero, k);
        EXPECT_EQ(righe[k - 1].etichetta, QStringLiteral("3,%1").arg(k));
        EXPECT_EQ(righe[k - 1].blocco, QStringLiteral("VENTILAROP"));
        EXPECT_FALSE(righe[k - 1].apparecchio.trimmed().isEmpty());
    }
    EXPECT_EQ(f.job.db
                  ->scalar(QStringLiteral(
                               "SELECT COUNT(*) FROM DatiGraficiVentilari WHERE ID_Zona = "
                               "(SELECT id_zona FROM DatiVentilari WHERE ID = ?) AND id_graficoZona = ?"),
                           {f.id, f.zona})
                  .toInt(),
              4);
    EXPECT_EQ(f.simboli(), 16u);
    EXPECT_EQ(f.form.dbDatiGraficiVentilari()->rowCount(), 4);
    f.chiudi();
}

TEST(UnitHeaterFormDrawing, DrawingAgainErasesTheOldUnitsAndThePipesOnThemAfterAsking) {
    DisegnoForm f({{QStringLiteral("NumeroVentilari"), 3}, {QStringLiteral("NumeroFileTeorico"), 2}});
    f.disegna({f.ok()});
    const auto vecchi = f.disegnati();
    ASSERT_EQ(vecchi.size(), 3u);
    // A pipe from the main drawing to the first unit's supply attachment.
    DrawingControl& dbc = f.progetto.dbc;
    dbc.OpenDrawingDb(f.progetto.piano.NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
    dbc.AddLine(QStringLiteral("T1"), 0, 0, 1, 1);
    dbc.OpenDrawingDb(QString());
    f.job.db->exec(
        QStringLiteral("INSERT INTO DatiTubi (id_grafico, id_graficoNodoI, DBGraficoNodoI, "
                       "id_graficoNodoF, DBGraficoNodoF) VALUES ('T1', 'N', 'DBCMain', ?, 'DBCTermo')"),
        {vecchi[0].attacco2});

    // No keeps the drawing, the pipe and the rows, but stores the rows chosen.
    f.ui->answer(MsgBox::No);
    f.disegna({[&] {
        f.dialogo().txtNFile->setText(QStringLiteral("3"));
        f.dialogo().txtNFile_Aggiornato();
        f.dialogo().cmdOk_Click();
    }});
    ASSERT_EQ(f.ui->boxes().size(), 1u);
    EXPECT_EQ(f.ui->boxes()[0].text, Testo(98) + QLatin1Char('\n') + Testo(99));
    EXPECT_EQ(f.ui->boxes()[0].buttons, MsgBox::YesNo);
    EXPECT_EQ(f.ui->boxes()[0].title, QString());
    EXPECT_EQ(f.campo(f.id, QStringLiteral("NumeroFile")).toInt(), 3);
    EXPECT_EQ(f.disegnati().size(), 3u);
    EXPECT_EQ(f.simboli(), 12u);
    EXPECT_EQ(f.progetto.azzeramenti, 0);

    // Yes: the old units, their pipe and rows go, the new ones take their place.
    f.ui->answer(MsgBox::Yes);
    f.disegna({f.ok(QStringLiteral("2"))});
    const auto nuovi = f.disegnati();
    ASSERT_EQ(nuovi.size(), 3u);
    for (const auto& v : vecchi) {
        for (const auto& n : nuovi) {
            EXPECT_NE(v.apparecchio, n.apparecchio);
        }
    }
    EXPECT_EQ(f.simboli(), 12u);
    EXPECT_EQ(f.job.db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubi")).toInt(), 0);
    EXPECT_EQ(f.progetto.azzeramenti, 1);

    // Without pipes the question reads text 100, and the analyses are left alone.
    f.ui->answer(MsgBox::Yes);
    f.disegna({f.ok()});
    ASSERT_EQ(f.ui->boxes().size(), 3u);
    EXPECT_EQ(f.ui->boxes()[2].text, Testo(100) + QLatin1Char('\n') + Testo(99));
    EXPECT_EQ(f.progetto.azzeramenti, 1);
    EXPECT_EQ(f.disegnati().size(), 3u);
    f.chiudi();
}

TEST(UnitHeaterFormDrawing, CeilingUnitsStartFromTheProposalAndTakeTheirSeriesBlock) {
    const struct {
        const char* serie;
        const char* blocco;
    } casi[] = {{"Tarvo", "VENTILAROSA"}, {"Quilmen", "VENTILAROSC"}};
    for (const auto& c : casi) {
        // 4 units in 10 x 10 m: two rows, whatever the calculation proposed.
        DisegnoForm f({{QStringLiteral("Posizione"), Soffitto},
                       {QStringLiteral("Serie"), QLatin1String(c.serie)},
                       {QStringLiteral("NumeroVentilari"), 4},
                       {QStringLiteral("NumeroFileTeorico"), 7}});
        f.disegna({f.ok(QStringLiteral("2"))});
        const auto righe = f.disegnati();
        ASSERT_EQ(righe.size(), 4u) << c.serie;
        for (const auto& r : righe) {
            EXPECT_EQ(r.blocco, QLatin1String(c.blocco));
        }
        EXPECT_EQ(f.campo(f.id, QStringLiteral("NumeroFile")).toInt(), 2);
        f.chiudi();
    }
}

TEST(UnitHeaterFormDrawing, AnnullaChangesNothingButThePlanIsStillRedrawn) {
    DisegnoForm f({{QStringLiteral("NumeroVentilari"), 2}, {QStringLiteral("NumeroFile"), 5}});
    f.disegna({[&] { f.dialogo().cmdAnnulla_Click(); }});
    EXPECT_EQ(f.campo(f.id, QStringLiteral("NumeroFile")).toInt(), 5);
    EXPECT_TRUE(f.disegnati().empty());
    EXPECT_EQ(f.simboli(), 0u);
    EXPECT_TRUE(f.ui->boxes().empty());
    EXPECT_EQ(f.progetto.ridisegni, 1);
    f.chiudi();
}

TEST(UnitHeaterFormDrawing, TheTypedCountIsRoundedHalfToEven) {
    const struct {
        const char* testo;
        std::size_t unita;
    } casi[] = {{"2,5", 2}, {"3,5", 4}};
    for (const auto& c : casi) {
        DisegnoForm f({{QStringLiteral("NumeroVentilari"), 9},
                       {QStringLiteral("TipoCalcolo"), 1},
                       {QStringLiteral("NumeroFileTeorico"), 2}});
        f.form.txtNVentilari->setText(QLatin1String(c.testo));
        f.disegna({f.ok()});
        EXPECT_EQ(f.disegnati().size(), c.unita) << c.testo;
        f.chiudi();
    }
}

TEST(UnitHeaterFormDrawing, RefusesBeforeTheDialogWhatCannotBeDrawn) {
    const struct {
        QList<QPair<QString, QVariant>> campi;
        double latoX;
        QString testo, titolo;
        QString posizione = QStringLiteral("a parete");
    } casi[] = {
        {{{QStringLiteral("NumeroVentilari"), 0}}, 10, Testo(90), Testo(67)},
        {{{QStringLiteral("NumeroVentilari"), 40000}}, 10, Testo(90), Testo(67)},
        {{{QStringLiteral("NumeroVentilari"), 2}}, 10, Testo(102), Testo(67), QStringLiteral("a terra")},
        {{{QStringLiteral("NumeroVentilari"), 2}}, 0, Testo(81) + QLatin1Char('\n') + Testo(82), QString()},
    };
    for (const auto& c : casi) {
        DisegnoForm f(c.campi);
        f.job.db->exec(QStringLiteral("UPDATE DatiZone SET LatoX = ?"), {c.latoX});
        f.job.db->exec(QStringLiteral("UPDATE DatiVentilari SET Posizione = ?"), {c.posizione});
        f.form.dbDatiZone()->reload();
        f.form.dbDatiVentilari()->reload();
        f.ui->answer(MsgBox::Ok);
        f.form.tlbOpzioni_BtnClick(5); // no dialog comes up: its driver would fail the test
        ASSERT_EQ(f.ui->boxes().size(), 1u) << c.testo.toStdString();
        EXPECT_EQ(f.ui->boxes()[0].text, c.testo);
        EXPECT_EQ(f.ui->boxes()[0].title, c.titolo);
        EXPECT_EQ(f.ui->boxes()[0].icon, MsgBox::Exclamation);
        EXPECT_TRUE(f.disegnati().empty());
        EXPECT_EQ(f.progetto.ridisegni, 1);
        f.chiudi();
    }
}

TEST(UnitHeaterFormDrawing, NothingDrawnStoresNoRows) {
    // A zone rectangle the plan does not hold: the layout draws nothing.
    DisegnoForm f({{QStringLiteral("NumeroVentilari"), 2}, {QStringLiteral("NumeroFileTeorico"), 2}});
    f.job.db->exec(QStringLiteral("UPDATE DatiZone SET id_grafico = 'nessuno'"));
    f.form.dbDatiZone()->reload();
    f.disegna({f.ok()});
    EXPECT_TRUE(f.disegnati().empty());
    EXPECT_EQ(f.campo(f.id, QStringLiteral("NumeroFile")).toInt(), 2);
    f.chiudi();
}

TEST(UnitHeaterFormDrawing, CalculatingAsksBeforeErasingAndNoKeepsTheUnits) {
    DisegnoForm f({{QStringLiteral("NumeroVentilari"), 2}, {QStringLiteral("NumeroFileTeorico"), 2}});
    f.job.db->exec(
        QStringLiteral("UPDATE DatiZone SET VolumeZona = 600, Temperatura = 18, Fabbisogno = 20000"));
    f.form.dbDatiZone()->reload();
    f.disegna({f.ok()});
    ASSERT_EQ(f.disegnati().size(), 2u);
    f.ui->answer(MsgBox::No);
    f.form.tlbOpzioni_BtnClick(4);
    EXPECT_EQ(f.disegnati().size(), 2u);
    f.ui->answer(MsgBox::Yes);
    f.ui->answer(MsgBox::Ok); // after the erase, the calculation is refused without minimum air changes
    f.form.tlbOpzioni_BtnClick(4);
    EXPECT_TRUE(f.disegnati().empty());
    EXPECT_EQ(f.simboli(), 0u);
    ASSERT_EQ(f.ui->boxes().size(), 3u);
    EXPECT_EQ(f.ui->boxes()[2].text, Testo(87));
    f.chiudi();
}

TEST(UnitHeaterFormDrawing, CalculatingAnsweredNoRunsNoModeYetCountsAsCalculated) {
    DisegnoForm f({{QStringLiteral("NumeroVentilari"), 2},
                   {QStringLiteral("NumeroFileTeorico"), 2},
                   {QStringLiteral("NumeroRicircoli"), 1.0}});
    f.job.db->exec(
        QStringLiteral("UPDATE DatiZone SET VolumeZona = 600, Temperatura = 18, Fabbisogno = 20000"));
    f.form.dbDatiZone()->reload();
    f.disegna({f.ok()});
    ASSERT_EQ(f.disegnati().size(), 2u);
    int chiamate = 0;
    f.form.impostaMotore(
        {[&](Database&, const modCalcoli::IngressiGruppo&) { return ++chiamate, false; },
         [&](Database&, qint64, const modCalcoli::IngressiGruppo&) { return ++chiamate, false; },
         [&](Database&, qint64, const modCalcoli::IngressiGruppo&) { ++chiamate; },
         [&](Database&, qint64, const modCalcoli::IngressiGruppo&) { ++chiamate; }});
    f.membri.Calcolato = false;
    f.ui->answer(MsgBox::No);
    f.form.tlbOpzioni_BtnClick(4);
    EXPECT_EQ(chiamate, 0);
    EXPECT_TRUE(f.membri.Calcolato);
    EXPECT_EQ(f.disegnati().size(), 2u);
    f.chiudi();
}
