// The automatic layout drawn into the unit-heater database: the four entities per unit, their fields,
// the arrays handed back, and the cases that draw nothing.
#include "../support/Errors.h"
#include "core/ErrorCodes.h"
#include "core/Impostazioni.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/DisegnaApparecchiNellaZona.h"
#include "platform/cad/DbaseFile.h"
#include "support/PlanFixture.h"

#include <QMap>
#include <gtest/gtest.h>

using modLingua::TestoInLingua;

namespace {

using Row = QMap<QString, QString>;

// The entity records of a database in the order they were made, every field trimmed.
std::vector<Row> entita(const QString& path) {
    static const char* const names[] = {"ID",  "LAYER", "DESCR", "VX1",  "VY1",
                                        "VX2", "VY2",   "RAD",   "TEXT", "ECOLOR"};
    DrawingStore reader;
    reader.OpenDrawingDb(path);
    std::vector<Row> rows;
    for (reader.UseRecordOrder(); !reader.Eof(); reader.Skip(1)) {
        if (reader.GetField(QStringLiteral("SECTION")) != QLatin1String("E")) {
            continue;
        }
        Row row;
        for (const char* name : names) {
            row[QLatin1String(name)] = reader.GetField(QLatin1String(name)).trimmed();
        }
        rows.push_back(row);
    }
    return rows;
}

double num(const Row& row, const char* field) {
    return modGenerale::ValoreNumerico(row.value(QLatin1String(field)));
}

// A new job's plan with one zone in the main database; the unit-heater database holds the blocks and
// text style the layout uses. The zone layer is not defined: the layout's first use defines it, as
// plan editing would have.
class DisegnaApparecchiTest : public ::testing::Test, protected PlanFixture {
protected:
    DisegnaApparecchiTest() : PlanFixture(Lavoro::Schema) {}

    void SetUp() override {
        ctx.DimTestoTermo = 0.25;
        ctx.OffsetLingua = modLingua::OffsetItaliano;

        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        idZona = aggiungiZona(0, 0, 10, 12);
        dbc.OpenDrawingDb(QString());
        prima = entita(ctx.NomeDBGraficoTERMO).size();
    }

    // A zone polygon of code 1 in the open main database, stored from one corner around.
    QString aggiungiZona(double x0, double y0, double x1, double y1) {
        dbc.BeginPolygon(QString(), 1, QString());
        const QString id = dbc.CurrentId().trimmed();
        dbc.AddVertex(x0, y0);
        dbc.AddVertex(x0, y1);
        dbc.AddVertex(x1, y1);
        dbc.AddVertex(x1, y0);
        return id;
    }

    bool disegna(const QString& posizione, std::int16_t allineamento, std::int16_t file, std::int16_t n,
                 std::int16_t lato = 0, const QString& serie = QStringLiteral("Quilmen"), double u = 1) {
        return Apparecchi::DisegnaApparecchiNellaZona(
            ctx, ctx.NomeDBGraficoMAIN, ctx.NomeDBGraficoTERMO, posizione, idZona, allineamento, file, n,
            QStringLiteral("TQ 45"), idAttacco1, idAttacco2, idApparecchio, idTesto, lato, numeri, etichette,
            3, u, serie);
    }

    // The unit-heater database's entities drawn by the layout.
    std::vector<Row> disegnate() {
        auto rows = entita(ctx.NomeDBGraficoTERMO);
        return {rows.begin() + static_cast<long>(prima), rows.end()};
    }

    PlanContext& ctx = piano.contesto();
    QString idZona;
    std::size_t prima = 0;
    std::vector<QString> idAttacco1{"old"}, idAttacco2, idApparecchio, idTesto, etichette;
    std::vector<std::int16_t> numeri;
};

// The number of the layer named by the zone's id, from the unit-heater database's layer records.
QString numeroLayer(const QString& path, const QString& name) {
    DrawingStore reader;
    reader.OpenDrawingDb(path);
    for (const auto& layer : reader.layers()) {
        if (layer.name == name) {
            return layer.number.trimmed();
        }
    }
    return {};
}

} // namespace

TEST_F(DisegnaApparecchiTest, EachUnitIsItsBlockTwoAttachmentsAndItsLabelOnTheZoneLayer) {
    ASSERT_TRUE(disegna(TestoInLingua(103, 0), 1, 2, 5));
    EXPECT_FALSE(dbc.isOpen()) << "DBCTermo is closed at the end";

    const auto rows = disegnate();
    ASSERT_EQ(rows.size(), 20u);
    const QString layer = numeroLayer(ctx.NomeDBGraficoTERMO, idZona);
    ASSERT_FALSE(layer.isEmpty()) << "the zone's layer is defined at first use";
    const double y[] = {2, 6, 10, 3, 9}, x[] = {2.5, 2.5, 2.5, 7.5, 7.5};
    for (int k = 0; k < 5; ++k) {
        const Row& unit = rows[4 * k];
        const Row& ritorno = rows[4 * k + 1];
        const Row& mandata = rows[4 * k + 2];
        const Row& testo = rows[4 * k + 3];
        for (const Row* r : {&unit, &ritorno, &mandata, &testo}) {
            EXPECT_EQ(r->value("LAYER"), layer);
        }
        EXPECT_TRUE(unit.value("DESCR").startsWith("INSERT"));
        EXPECT_DOUBLE_EQ(num(unit, "VX1"), x[k]);
        EXPECT_DOUBLE_EQ(num(unit, "VY1"), y[k]);
        EXPECT_DOUBLE_EQ(num(unit, "RAD"), 0);
        EXPECT_EQ(ritorno.value("TEXT") + ritorno.value("ECOLOR"), "R4");
        EXPECT_EQ(mandata.value("TEXT") + mandata.value("ECOLOR"), "A6");
        EXPECT_DOUBLE_EQ(num(ritorno, "VX1"), x[k] - 0.6);
        EXPECT_DOUBLE_EQ(num(mandata, "VY1"), y[k] + 0.25);
        EXPECT_TRUE(testo.value("DESCR").startsWith("TEXT      C")) << testo.value("DESCR").toStdString();
        EXPECT_EQ(testo.value("TEXT"), QString("3,%1 - (TQ 45)").arg(k + 1));
        EXPECT_DOUBLE_EQ(num(testo, "RAD"), 0.25);
        EXPECT_DOUBLE_EQ(num(testo, "VY2"), 0);
        EXPECT_DOUBLE_EQ(num(testo, "VX2"), 0.1);
        EXPECT_DOUBLE_EQ(num(testo, "VY1"), y[k] - (0.65 + 0.5));

        EXPECT_EQ(idApparecchio[k], unit.value("ID"));
        EXPECT_EQ(idAttacco1[k], ritorno.value("ID"));
        EXPECT_EQ(idAttacco2[k], mandata.value("ID"));
        EXPECT_EQ(idTesto[k], testo.value("ID"));
        EXPECT_EQ(numeri[k], k + 1);
        EXPECT_EQ(etichette[k], QString("3,%1").arg(k + 1));
    }
}

TEST_F(DisegnaApparecchiTest, BlockFollowsPositionAndSeriesAndScalesByTheDrawingUnit) {
    // Every insert is scaled by u; the text height too.
    ASSERT_TRUE(disegna(TestoInLingua(104, 0), 0, 1, 2, 4, "Tarvo", 1));
    struct Caso {
        std::int16_t posizione;
        const char* serie;
        const char* blocco;
    };
    for (const Caso& c : {Caso{104, "Tarvo", "VENTILAROP"}, Caso{103, "Tarvo", "VENTILAROSA"},
                          Caso{103, "tarvo", "VENTILAROSC"}, Caso{103, "Quilmen", "VENTILAROSC"}}) {
        EXPECT_EQ(Apparecchi::NomeBlocco(c.posizione == 103, c.serie), c.blocco) << c.serie;
    }
    const auto rows = disegnate();
    ASSERT_EQ(rows.size(), 8u);
    // The block's id is the parameter of the insert's DESCR.
    EXPECT_EQ(rows[0].value("DESCR"), "INSERT    " + blocchiTermo.ventorParete);
    EXPECT_DOUBLE_EQ(num(rows[0], "RAD"), 90);
    EXPECT_DOUBLE_EQ(num(rows[1], "RAD"), 0) << "attachments are never rotated";
    EXPECT_DOUBLE_EQ(num(rows[3], "VX2"), 90);
}

TEST_F(DisegnaApparecchiTest, AttachmentsKeepTheirColourAndTextAtEveryRotation) {
    // Two horizontal rows (90, 270) and two vertical rows (0, 180).
    ASSERT_TRUE(disegna(TestoInLingua(104, 0), 0, 2, 2));
    ASSERT_TRUE(disegna(TestoInLingua(104, 0), 1, 2, 2));
    const auto rows = disegnate();
    ASSERT_EQ(rows.size(), 16u);
    QStringList rotazioni;
    for (std::size_t i = 0; i < rows.size(); i += 4) {
        rotazioni << rows[i].value("RAD");
        EXPECT_EQ(rows[i + 1].value("TEXT") + rows[i + 1].value("ECOLOR") + rows[i + 1].value("RAD"), "R40");
        EXPECT_EQ(rows[i + 2].value("TEXT") + rows[i + 2].value("ECOLOR") + rows[i + 2].value("RAD"), "A60");
    }
    EXPECT_EQ(rotazioni, QStringList({"90", "270", "0", "180"}));
    EXPECT_DOUBLE_EQ(num(rows[7], "VX2"), 450);
}

TEST_F(DisegnaApparecchiTest, PositionIsComparedInTheJobsLanguageNotTheProgramsOne) {
    const Impostazioni saved = modGenerale::impostazioni();
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = modLingua::OffsetInglese;
    ctx.OffsetLingua = modLingua::OffsetItaliano;
    EXPECT_TRUE(disegna(TestoInLingua(103, 0), 1, 1, 1)) << "an Italian job laid out in English";
    EXPECT_FALSE(disegna(TestoInLingua(103, modLingua::OffsetInglese), 1, 1, 1));
    EXPECT_FALSE(disegna(TestoInLingua(103, 0).toUpper(), 1, 1, 1)) << "compared case-sensitively";
    modGenerale::impostazioniModificabili() = saved;
    EXPECT_EQ(disegnate().size(), 4u);
}

TEST_F(DisegnaApparecchiTest, LayoutsThatCannotBeMadeDrawNothingAndSaySo) {
    const QString parete = TestoInLingua(104, 0), soffitto = TestoInLingua(103, 0);
    struct Caso {
        const char* why;
        QString posizione;
        std::int16_t allineamento, file, n, lato;
        bool zonaMancante = false;
    };
    const Caso casi[] = {
        {"neither text", QStringLiteral("a pavimento"), 1, 1, 3, 1},
        {"no units", soffitto, 1, 1, 0, 0},
        {"no rows", parete, 1, 0, 3, 1},
        {"more rows than units", soffitto, 1, 4, 3, 0},
        {"side against the alignment", parete, 0, 1, 3, 1},
        {"single row without side", parete, 1, 1, 3, 0},
        {"zone not found", soffitto, 1, 1, 3, 0, true},
    };
    for (const Caso& c : casi) {
        if (c.zonaMancante) {
            idZona = QStringLiteral("99999");
        }
        EXPECT_FALSE(disegna(c.posizione, c.allineamento, c.file, c.n, c.lato)) << c.why;
        EXPECT_FALSE(dbc.isOpen()) << c.why;
        const std::size_t n = static_cast<std::size_t>(std::max<int>(c.n, 0));
        EXPECT_EQ(idApparecchio, std::vector<QString>(n, " ")) << c.why;
        EXPECT_EQ(idAttacco1, std::vector<QString>(n, " ")) << c.why;
        EXPECT_EQ(idAttacco2, std::vector<QString>(n, " ")) << c.why;
        EXPECT_EQ(idTesto, std::vector<QString>(n, " ")) << c.why;
        EXPECT_EQ(numeri, std::vector<std::int16_t>(n, 0)) << c.why;
        EXPECT_EQ(etichette, std::vector<QString>(n)) << c.why;
    }
    EXPECT_TRUE(disegnate().empty());
}

// Closing the unit-heater database writes the units; when that write fails the caller must hear of it
// rather than store rows for symbols that never reached the disk.
TEST_F(DisegnaApparecchiTest, AFailedWriteOfTheUnitsIsAnErrorNotADrawingMade) {
    DbaseFile::setRenameFunction([](const QString&, const QString&) { return false; });
    const bool scritto =
        throwsAppError(ErrorCodes::DrawingWrite, [&] { disegna(TestoInLingua(103, 0), 1, 1, 2); });
    DbaseFile::setRenameFunction({});
    EXPECT_TRUE(scritto);
    EXPECT_FALSE(dbc.isOpen());
    // The units failed with the layout: they are not held to reach the disk with a later write (a full
    // disk that empties again would receive symbols whose rows were never written).
    dbc.OpenDrawingDb(ctx.NomeDBGraficoTERMO);
    dbc.OpenDrawingDb(QString());
    EXPECT_TRUE(disegnate().empty());
}

TEST_F(DisegnaApparecchiTest, ZoneRectangleIsTakenFromTheVerticesWhateverTheirOrder) {
    dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("ZONA"));
    idZona = aggiungiZona(30, 20, 20, 5); // from the upper-right corner around
    dbc.OpenDrawingDb(QString());
    ASSERT_TRUE(disegna(TestoInLingua(103, 0), 0, 1, 1));
    const auto rows = disegnate();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_DOUBLE_EQ(num(rows[0], "VX1"), 25);
    EXPECT_DOUBLE_EQ(num(rows[0], "VY1"), 12.5);
}
