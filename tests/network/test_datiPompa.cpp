/*
 * Checks the water content of a heating network and the pump figures shown for it, first as a pure
 * calculation on values, then through a job database. The fixture gives each test a new job file
 * in a temporary folder, so rows never carry over between tests. Tests insert unit, door-unit and
 * pipe rows, or update the general row, then read back the litres as a number or the display
 * texts.
 */
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "network/DatiPompa.h"
#include "network/core/ContenutoAcqua.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using ContenutoAcqua::GruppoTubi;

TEST(ContenutoAcqua, PipesAddTheirVolumeInLitresAndEmptyGroupsAddNothing) {
    const double pi = 3.14159265358979;
    struct Caso {
        const char* what;
        std::optional<double> ventilari, usp;
        std::vector<GruppoTubi> tubi;
        // Expected litres work in decimetres: 10 m is 100 dm and 20 mm is 0.2 dm, so 100 * pi *
        // 0.04 / 4 gives about 3.14.
        double atteso;
    } casi[] = {
        {"10 m at 20 mm", {}, {}, {{10, 20}}, 10 * 10 * pi * 0.04 / 4},
        {"nothing at all", {}, {}, {}, 0},
        {"units only", 12.5, 3, {}, 15.5},
        {"a group without a diameter", {}, {}, {{10, std::nullopt}, {5, 20}}, 5 * 10 * pi * 0.04 / 4},
        {"a group without a length", {}, {}, {{std::nullopt, 20}}, 0},
        {"a diameter of 0", {}, {}, {{10, 0}}, 0},
        {"a value that is no number", std::nan(""), {}, {{10, std::numeric_limits<double>::infinity()}}, 0},
    };
    for (const Caso& c : casi) {
        EXPECT_NEAR(ContenutoAcqua::CalcolaContH2O(c.ventilari, c.usp, c.tubi), c.atteso, 1e-12) << c.what;
    }
}

namespace {

class PompaTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString percorso = dir.filePath(QStringLiteral("PrjVentilari.dat"));
        JobDatabase::createFromSchema(percorso);
        job = JobDatabase::open(percorso);
        // The pump test's UPDATE needs this row: on an empty table it would change nothing.
        job->exec(QStringLiteral("INSERT INTO DatiGenerali (Edificio1) VALUES ('')"));
    }
    void tratto(int rete, double lunghezza, const QVariant& diametro) {
        job->exec(
            QStringLiteral("INSERT INTO DatiTubiCalcolo (TipoDiRete, LunghezzaTot, DITubo) VALUES (?, ?, ?)"),
            {rete, lunghezza, diametro});
    }
    // Declared before job, so it is destroyed after it and the fixture's database handle is
    // released before the folder is removed.
    QTemporaryDir dir;
    std::shared_ptr<Database> job;
};

} // namespace

TEST_F(PompaTest, TheWaterContentSumsUnitsWeightedByTheirNumberDoorUnitsAndPipesOfBothNetworks) {
    EXPECT_EQ(DatiPompa::CalcolaContH2O(*job), 0);
    // 10 m of 20 mm split between the supply and the return network: one group, 3.14 dm³.
    tratto(2, 4, 20);
    tratto(3, 6, 20);
    tratto(2, 100, QVariant()); // no pipe chosen yet
    EXPECT_NEAR(DatiPompa::CalcolaContH2O(*job), 3.14159265358979, 1e-12);
    EXPECT_EQ(DatiPompa::LeggiDatiPompa(*job).contenuto, "3");
    // A group of three units of 2 dm³ each, a group whose number is missing, and two door units.
    job->exec(
        QStringLiteral("INSERT INTO DatiVentilari (ContH2O, NumeroVentilari) VALUES (2, 3), (5, NULL)"));
    job->exec(QStringLiteral("INSERT INTO DatiUSP (ContH2O) VALUES (1.5), (1.5)"));
    // The units give 2 * 3 = 6, the group with a null number adds nothing, and the door units give
    // 1.5 + 1.5 = 3.
    EXPECT_NEAR(DatiPompa::CalcolaContH2O(*job), 3.14159265358979 + 6 + 3, 1e-12);
    // Door units without unit heaters.
    job->exec(QStringLiteral("DELETE FROM DatiVentilari"));
    EXPECT_NEAR(DatiPompa::CalcolaContH2O(*job), 3.14159265358979 + 3, 1e-12);
}

TEST_F(PompaTest, ThePumpShowsItsFlowAndTheSumOfBothHeadsOrNothingBeforeACalculation) {
    struct Caso {
        QVariant portata, andata, ritorno;
        // Texts are whole numbers, 99.5 becoming "100"; one missing head blanks the sum, while
        // zeros still show "0".
        const char *attesaPortata, *attesaPrevalenza;
    } casi[] = {
        {1800.4, 1200, 800, "1800", "2000"},
        {QVariant(), QVariant(), QVariant(), "", ""},
        {99.5, 1200, QVariant(), "100", ""},
        {0, 0, 0, "0", "0"},
    };
    for (const Caso& c : casi) {
        job->exec(
            QStringLiteral(
                "UPDATE DatiGenerali SET PortataPompa = ?, PrevalenzaPompa_A = ?, PrevalenzaPompa_R = ?"),
            {c.portata, c.andata, c.ritorno});
        const DatiPompa::Valori v = DatiPompa::LeggiDatiPompa(*job);
        EXPECT_EQ(v.portata, c.attesaPortata);
        EXPECT_EQ(v.prevalenza, c.attesaPrevalenza);
        EXPECT_EQ(v.contenuto, "0");
    }
}
