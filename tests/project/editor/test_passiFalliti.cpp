// A drawing write that fails inside a plan step (a full disk): the user
// hears of it once, the rows and the plan are as before the step, and the next step works.
#include "EditorFixture.h"
#include "core/JobFiles.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Ventilari.h"
#include "support/DrawingReader.h"

#include <QDir>
#include <QPointF>

namespace {

class PassiFalliti : public EditorTest {
protected:
    PassiFalliti() {
        auto fake = std::make_unique<RecordingPipes>();
        tubi = fake.get();
        editor.setPipeServices(std::move(fake));
        // The layers' visibility as a painted plan stores it, so that painting again changes nothing.
        piano.RidisegnaTutto();
    }
    ~PassiFalliti() override { permettiScrittura(); }

    // From now on the drawing file `file` (e.g. "DBCMain.dbf") cannot be written, as on a full disk: a
    // folder stands where a step writes its new content.
    void rifiutaScrittura(const QString& file) {
        ostacolo_ =
            piano.percorsi().NomeDirLavoro + QLatin1Char('/') + file + QLatin1String(JobFiles::StepSuffix);
        ASSERT_TRUE(QDir().mkpath(ostacolo_));
    }
    void permettiScrittura() {
        if (!ostacolo_.isEmpty()) {
            QDir().rmdir(ostacolo_);
            ostacolo_.clear();
        }
    }
    // The records of a drawing database, in memory and as its files hold them.
    std::vector<DrawingRow> inMemoria(const QString& path) { return drawingRows(path); }
    std::vector<DrawingRow> suDisco(const QString& path) {
        DrawingTableCache::instance().discard(path);
        return drawingRows(path);
    }
    int righe(const char* tabella) {
        return piano.database()
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(tabella)))
            .toInt();
    }

    RecordingPipes* tubi = nullptr;

private:
    QString ostacolo_;
};

} // namespace

TEST_F(PassiFalliti, AZoneWhoseDrawingCannotBeWrittenLeavesNeitherRowsNorRectangleNorLayer) {
    for (const char* file : {"DBCMain.dbf", "DBCTermo.dbf"}) {
        SCOPED_TRACE(file);
        const auto main = inMemoria(piano.percorsi().NomeDBGraficoMAIN);
        const auto termo = inMemoria(piano.percorsi().NomeDBGraficoTERMO);
        const int ridisegni = host.redraws;
        Avvii::mnCreaZona(editor);
        editor.DBC_Click(1, 10, 10);
        editor.DBC_MouseMove(20, 20);
        rifiutaScrittura(QLatin1String(file));
        EXPECT_ANY_THROW(editor.DBC_Click(1, 20, 20));
        permettiScrittura();
        EXPECT_EQ(righe("DatiZone"), 0);
        EXPECT_EQ(righe("DatiVentilari"), 0);
        EXPECT_EQ(piano.database()->scalar(QStringLiteral("SELECT StatoBtn3 FROM DatiGenerali")).toInt(), 0);
        EXPECT_EQ(inMemoria(piano.percorsi().NomeDBGraficoMAIN), main);
        EXPECT_EQ(inMemoria(piano.percorsi().NomeDBGraficoTERMO), termo);
        EXPECT_EQ(suDisco(piano.percorsi().NomeDBGraficoMAIN), main);
        EXPECT_EQ(suDisco(piano.percorsi().NomeDBGraficoTERMO), termo);
        EXPECT_EQ(editor.StatoComando(), 0);
        // The view is drawn again from the stores as they are now.
        EXPECT_GT(host.redraws, ridisegni);
    }
    // The next zone is made whole.
    Avvii::mnCreaZona(editor);
    editor.DBC_Click(1, 10, 10);
    editor.DBC_MouseMove(20, 20);
    editor.DBC_Click(1, 20, 20);
    EXPECT_EQ(righe("DatiZone"), 1);
    EXPECT_EQ(suDisco(piano.percorsi().NomeDBGraficoMAIN).size(),
              inMemoria(piano.percorsi().NomeDBGraficoMAIN).size());
    int zone = 0;
    for (const DrawingRow& r : suDisco(piano.percorsi().NomeDBGraficoMAIN)) {
        zone += r.value(QStringLiteral("SECTION")) == QLatin1String("E") &&
                r.value(QStringLiteral("LAYER")) == QLatin1String("4");
    }
    EXPECT_EQ(zone, 1);
}

TEST_F(PassiFalliti, AUnitMoveWhoseDrawingCannotBeWrittenLeavesTheUnitWhereItWas) {
    host.pagina = 4;
    // A zone and a unit heater in it, as the layout leaves them.
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("ZONA"));
    dbc.BeginPolygon(QString(), 1, QString());
    const QString zona = dbc.CurrentId().trimmed();
    for (QPointF p : {QPointF(0, 0), QPointF(0, 10), QPointF(20, 10), QPointF(20, 0)}) {
        dbc.AddVertex(p.x(), p.y());
    }
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), 5, 5, 1, 1, 0, QString());
    const QString unita = dbc.CurrentId().trimmed();
    dbc.OpenDrawingDb(QString());
    piano.database()->exec(
        QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoZona, "
                       "BlockName) VALUES (?, ?, 'VENTILAROP')"),
        {unita, zona});
    const auto termo = inMemoria(piano.percorsi().NomeDBGraficoTERMO);
    const auto righeGrafiche =
        piano.database()->scalar(QStringLiteral("SELECT group_concat(id_graficoVentilaro) "
                                                "FROM DatiGraficiVentilari"));

    const auto sposta = [&] {
        editor.DBC_Click(2, 5, 5);
        ASSERT_EQ(editor.selezione().IdVentilaroSelezionato.trimmed(), unita);
        editor.ImpostaPopupAppenaMostrato(false);
        ComandoSpostaVentilari::avvia(editor);
        editor.DBC_MouseMove(12, 7);
        editor.DBC_Click(1, 12, 7);
    };
    rifiutaScrittura(QStringLiteral("DBCTermo.dbf"));
    EXPECT_ANY_THROW(sposta());
    permettiScrittura();
    EXPECT_EQ(inMemoria(piano.percorsi().NomeDBGraficoTERMO), termo);
    EXPECT_EQ(suDisco(piano.percorsi().NomeDBGraficoTERMO), termo);
    EXPECT_EQ(piano.database()->scalar(
                  QStringLiteral("SELECT group_concat(id_graficoVentilaro) FROM DatiGraficiVentilari")),
              righeGrafiche);
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_TRUE(drawingRows(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("E")).empty());

    // The next move goes through.
    sposta();
    bool spostata = false;
    for (const DrawingRow& r : suDisco(piano.percorsi().NomeDBGraficoTERMO)) {
        spostata |=
            r.value(QStringLiteral("ID")) == unita && r.value(QStringLiteral("VX1")) == QLatin1String("12");
    }
    EXPECT_TRUE(spostata);
}
