// Drawing a group's units from the unit-heater form: the layout dialog, the question, the erase of
// the old units with their pipes, the stored rows, and the refusals.
#include "../../drawing/ui/DialogDriver.h"
#include "UnitHeaterFormFixture.h"
#include "core/JobFiles.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingTableCache.h"
#include "shell/kit/sdBar.h"
#include "support/DrawingReader.h"
#include "zonedata/RowBinding.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using modLingua::Testo;

namespace {

const QString Parete = QStringLiteral("a parete");
const QString Soffitto = QStringLiteral("a soffitto");

// The form on a job with a drawn plan: zone 3 (10 x 10 m) as a rectangle in the main drawing, the
// unit symbols those of the unit-heater drawing the window makes, and its group with the given fields.
struct DisegnoForm : UnitHeaterForm {
    qint64 id = 0;
    QString zona;

    explicit DisegnoForm(const QList<QPair<QString, QVariant>>& campi) : UnitHeaterForm(1) {
        DrawingControl& dbc = progetto.dbc;
        dbc.OpenDrawingDb(progetto.piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(QString(), 1, QString());
        zona = dbc.CurrentId().trimmed();
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}, {10.0, 0.0}}) {
            dbc.AddVertex(x, y);
        }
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
        form().tlbOpzioni_BtnClick(5);
    }
    DisegnaVentilari& dialogo() {
        return campo(id, QStringLiteral("Posizione")).toString() == Soffitto
                   ? static_cast<DisegnaVentilari&>(form().dialogoDisegnoSoffitto())
                   : form().dialogoDisegnoParete();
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
        return drawingRows(progetto.piano.percorsi().NomeDBGraficoTERMO, QStringLiteral("E")).size();
    }
};

// Four wall units drawn, mode 3 chosen with four units of the model typed, and an engine that rates the
// group in mode 3: its row gets the new output.
struct CalcolaSuQuattroDisegnati : DisegnoForm {
    CalcolaSuQuattroDisegnati()
        : DisegnoForm({{QStringLiteral("NumeroVentilari"), 4},
                       {QStringLiteral("NumeroFileTeorico"), 2},
                       {QStringLiteral("NumeroRicircoli"), 1.0}}) {
        disegna({ok()});
        EXPECT_EQ(disegnati().size(), 4u);
        form().impostaMotore(
            {[](Database&, const modCalcoli::IngressiGruppo&) { return false; },
             [](Database&, qint64, const modCalcoli::IngressiGruppo&) { return false; },
             [](Database&, qint64, const modCalcoli::IngressiGruppo&) { return false; },
             [](Database& db, qint64 id, const modCalcoli::IngressiGruppo&) {
                 db.exec(QStringLiteral("UPDATE DatiVentilari SET ResaTotale = 21000 WHERE ID = ?"), {id});
                 return true;
             }});
        form().optCalcoli[3]->click();
        form().txtNVentilari->setText(QStringLiteral("4"));
        form().lblModello1->setText(QStringLiteral("TQ 45"));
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
    EXPECT_EQ(f.form().dbDatiGraficiVentilari()->rowCount(), 4);
    f.chiudi();
}

TEST(UnitHeaterFormDrawing, DrawingAgainErasesTheOldUnitsAndThePipesOnThemAfterAsking) {
    DisegnoForm f({{QStringLiteral("NumeroVentilari"), 3}, {QStringLiteral("NumeroFileTeorico"), 2}});
    f.disegna({f.ok()});
    const auto vecchi = f.disegnati();
    ASSERT_EQ(vecchi.size(), 3u);
    // A pipe from the main drawing to the first unit's supply attachment.
    DrawingControl& dbc = f.progetto.dbc;
    dbc.OpenDrawingDb(f.progetto.piano.percorsi().NomeDBGraficoMAIN);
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
        f.form().txtNVentilari->setText(QLatin1String(c.testo));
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
        f.form().dbDatiZone()->reload();
        f.form().dbDatiVentilari()->reload();
        f.ui->answer(MsgBox::Ok);
        f.form().tlbOpzioni_BtnClick(5); // no dialog comes up: its driver would fail the test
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
    f.form().dbDatiZone()->reload();
    f.disegna({f.ok()});
    EXPECT_TRUE(f.disegnati().empty());
    EXPECT_EQ(f.campo(f.id, QStringLiteral("NumeroFile")).toInt(), 2);
    f.chiudi();
}

TEST(UnitHeaterFormDrawing, CalculatingAsksBeforeErasingAndNoOrARefusalKeepsTheUnits) {
    DisegnoForm f({{QStringLiteral("NumeroVentilari"), 2}, {QStringLiteral("NumeroFileTeorico"), 2}});
    f.job.db->exec(
        QStringLiteral("UPDATE DatiZone SET VolumeZona = 600, Temperatura = 18, Fabbisogno = 20000"));
    f.form().dbDatiZone()->reload();
    f.disegna({f.ok()});
    ASSERT_EQ(f.disegnati().size(), 2u);
    f.ui->answer(MsgBox::No);
    f.form().tlbOpzioni_BtnClick(4);
    EXPECT_EQ(f.disegnati().size(), 2u);
    // Without minimum air changes the launch is refused before any question: the units stay.
    f.ui->answer(MsgBox::Ok);
    f.form().tlbOpzioni_BtnClick(4);
    EXPECT_EQ(f.disegnati().size(), 2u);
    EXPECT_EQ(f.simboli(), 8u);
    ASSERT_EQ(f.ui->boxes().size(), 2u);
    EXPECT_EQ(f.ui->boxes()[1].text, Testo(87));
    f.chiudi();
}

TEST(UnitHeaterFormDrawing, CalculatingAnsweredNoRunsNoModeYetCountsAsCalculated) {
    DisegnoForm f({{QStringLiteral("NumeroVentilari"), 2},
                   {QStringLiteral("NumeroFileTeorico"), 2},
                   {QStringLiteral("NumeroRicircoli"), 1.0}});
    f.job.db->exec(
        QStringLiteral("UPDATE DatiZone SET VolumeZona = 600, Temperatura = 18, Fabbisogno = 20000"));
    f.form().dbDatiZone()->reload();
    f.disegna({f.ok()});
    ASSERT_EQ(f.disegnati().size(), 2u);
    int chiamate = 0;
    f.form().impostaMotore(
        {[&](Database&, const modCalcoli::IngressiGruppo&) { return ++chiamate, false; },
         [&](Database&, qint64, const modCalcoli::IngressiGruppo&) { return ++chiamate, false; },
         [&](Database&, qint64, const modCalcoli::IngressiGruppo&) { return ++chiamate, false; },
         [&](Database&, qint64, const modCalcoli::IngressiGruppo&) { return ++chiamate, false; }});
    f.form().impostaCalcolato(false);
    f.ui->answer(MsgBox::No);
    f.form().tlbOpzioni_BtnClick(4);
    EXPECT_EQ(chiamate, 0);
    EXPECT_TRUE(f.form().Calcolato());
    EXPECT_EQ(f.disegnati().size(), 2u);
    f.chiudi();
}

// Calcola erases the drawn units only once there is a new result to put in their place: a launch the
// form, the engine or the catalogue refuses after the user agreed to the erase leaves the units on
// the plan and their rows as they were.
TEST(UnitHeaterFormDrawing, ARefusedCalculationKeepsTheDrawnUnitsAndTheirRows) {
    struct Caso {
        const char* caso;
        int modo;
        std::function<void(DisegnoForm&)> prepara;
        bool chiede; // the erase question comes: the refusal is the engine's, after it
    };
    const std::vector<Caso> casi = {
        {"letters in the height", 2,
         [](DisegnoForm& f) { f.form().cmbAltezzaPosa->setCurrentText(QStringLiteral("abc")); }, false},
        {"a model missing from the catalogue", 2, [](DisegnoForm&) {}, true},
        {"a medium too cold for the room", 1,
         [](DisegnoForm& f) {
             f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET TMandata = 15, DT = 0"));
             f.form().txtNVentilari->setText(QStringLiteral("4"));
         },
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        DisegnoForm f({{QStringLiteral("NumeroVentilari"), 4},
                       {QStringLiteral("NumeroFileTeorico"), 2},
                       {QStringLiteral("NumeroRicircoli"), 1.0}});
        f.disegna({f.ok()});
        const auto prima = f.disegnati();
        ASSERT_EQ(prima.size(), 4u);
        const std::size_t simboli = f.simboli();
        const double altezza = f.campo(f.id, QStringLiteral("AltezzaPosa")).toDouble();
        const int ridisegni = f.progetto.ridisegni;
        f.form().optCalcoli[c.modo]->click();
        c.prepara(f);
        if (c.chiede) {
            f.ui->answer(MsgBox::Yes);
        }
        f.ui->answer(MsgBox::Ok);
        const std::size_t messaggi = f.ui->boxes().size();
        f.form().tlbOpzioni_BtnClick(4);
        EXPECT_EQ(f.ui->boxes().size(), messaggi + (c.chiede ? 2 : 1));
        EXPECT_EQ(f.ui->pendingAnswers(), 0u);
        const auto dopo = f.disegnati();
        ASSERT_EQ(dopo.size(), prima.size());
        for (std::size_t k = 0; k < dopo.size(); ++k) {
            EXPECT_EQ(dopo[k].apparecchio, prima[k].apparecchio);
        }
        EXPECT_EQ(f.simboli(), simboli);
        EXPECT_EQ(f.progetto.ridisegni, ridisegni) << "nothing changed on the plan";
        EXPECT_EQ(f.campo(f.id, QStringLiteral("AltezzaPosa")).toDouble(), altezza)
            << "no refused text stored";
        f.form().impostaCalcolato(true);
        f.chiudi();
    }
}

TEST(UnitHeaterFormDrawing, ANewResultReplacesTheDrawnUnitsInTheSameStep) {
    CalcolaSuQuattroDisegnati f;
    const int ridisegni = f.progetto.ridisegni;
    f.ui->answer(MsgBox::Yes);
    f.form().tlbOpzioni_BtnClick(4);
    EXPECT_TRUE(f.disegnati().empty());
    EXPECT_EQ(f.simboli(), 0u);
    EXPECT_EQ(f.progetto.ridisegni, ridisegni + 1);
    EXPECT_DOUBLE_EQ(f.campo(f.id, QStringLiteral("ResaTotale")).toDouble(), 21000);
    EXPECT_EQ(f.form().lblResaTot->text(), QStringLiteral("21000"));
    f.chiudi();
}

// The erase of Calcola and the new result are one plan step: a drawing that cannot be written (the
// disk full) puts back the rows and the drawing alike, and the plan is drawn again from them.
TEST(UnitHeaterFormDrawing, ADrawingWriteThatFailsInCalcolaKeepsTheUnitsTheirRowsAndTheOldResult) {
    CalcolaSuQuattroDisegnati f;
    // A folder where the step writes the new unit drawing: its write fails as on a full disk.
    const QString ostacolo = JobFiles::stepPath(f.progetto.piano.percorsi().NomeDBGraficoTERMO);
    ASSERT_TRUE(QDir().mkdir(ostacolo));
    const double resa = f.campo(f.id, QStringLiteral("ResaTotale")).toDouble();
    const int ridisegni = f.progetto.ridisegni;
    const std::size_t messaggi = f.ui->boxes().size();
    f.ui->answer(MsgBox::Yes);
    f.ui->answer(MsgBox::Ok);
    f.form().tlbOpzioni_BtnClick(4);
    ASSERT_TRUE(QDir().rmdir(ostacolo));
    ASSERT_EQ(f.ui->boxes().size(), messaggi + 2); // the question, then the failure
    EXPECT_TRUE(f.ui->boxes().back().text.contains(QStringLiteral("DBCTermo")))
        << qPrintable(f.ui->boxes().back().text);
    EXPECT_EQ(f.disegnati().size(), 4u);
    EXPECT_EQ(f.simboli(), 16u);
    DrawingTableCache::instance().discard(f.progetto.piano.percorsi().NomeDBGraficoTERMO);
    EXPECT_EQ(f.simboli(), 16u) << "on disk";
    EXPECT_DOUBLE_EQ(f.campo(f.id, QStringLiteral("ResaTotale")).toDouble(), resa);
    EXPECT_EQ(f.progetto.ridisegni, ridisegni + 1);

    // The disk has room again: the same Calcola replaces the units.
    f.ui->answer(MsgBox::Yes);
    f.form().tlbOpzioni_BtnClick(4);
    EXPECT_TRUE(f.disegnati().empty());
    EXPECT_EQ(f.simboli(), 0u);
    EXPECT_DOUBLE_EQ(f.campo(f.id, QStringLiteral("ResaTotale")).toDouble(), 21000);
    f.chiudi();
}
