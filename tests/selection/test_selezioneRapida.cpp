// The quick selection's logic: series presets, input checks, the listing and its storage.
#include "core/Rounding.h"
#include "selection/Catalogo.h"
#include "selection/SelezioneRapida.h"
#include "selection/modCalcoli.h"
#include "support/CatalogueFixture.h"
#include "support/JobFixture.h"

#include <gtest/gtest.h>

using namespace SelezioneRapida;

namespace {

// Each test fills the inputs with generali, runs the selection on db, then reads
// RisultatiSelezioneRapida back with righe or modelli. The checks therefore cover what was stored
// in the job and not only what the call returned.
struct JobSelezione : JobFixture {
    std::shared_ptr<Database> db = open();
    // The values are bound by position, so their order has to match the SET list below. The UPDATE
    // has no WHERE and relies on DatiGenerali having its row already: on an empty table it would
    // change nothing.
    void generali(int fluido, double tMandata, double dt, double tSat, double ta, double poli, int ranghi) {
        db->exec("UPDATE DatiGenerali SET Fluido = ?, TMandata = ?, DT = ?, TSaturazione = ?, "
                 "TemperaturaAria = ?, "
                 "PolaritaMotore = ?, Ranghi = ?",
                 {fluido, tMandata, dt, tSat, ta, poli, ranghi});
    }
    // rowid follows the order of insertion, so the tests see the rows in the order in which the
    // selection wrote them.
    Query righe() { return db->query("SELECT * FROM RisultatiSelezioneRapida ORDER BY rowid"); }
    QStringList modelli() {
        QStringList nomi;
        Query q = righe();
        while (q.next()) {
            nomi << q.text("Modello");
        }
        return nomi;
    }
};

} // namespace

// Tarvo is the first series and Quilmen the second. Position 2 takes the series of the parete
// argument and position 3 that of soffitto; the stored choice is then ignored and the other series
// disabled. The other positions here leave both series open and follow the choice, where 7 counts
// as the second series just as 1 does. If both arguments name Tarvo, as in the fourth case, a
// stored 1 still gives the first series.
TEST(SelezioneRapida, SeriesPresetFollowsTheInstallationPosition) {
    struct Caso {
        std::int16_t posizione;
        const char* parete;
        const char* soffitto;
        std::int16_t scelta;
        bool seconda;
        bool primaAbilitata;
        bool secondaAbilitata;
    };
    const Caso casi[] = {
        {1, "Tarvo", "Quilmen", 0, false, true, true},  {1, "Tarvo", "Quilmen", 1, true, true, true},
        {1, "Tarvo", "Quilmen", 7, true, true, true},   {1, "Tarvo", "Tarvo", 1, false, true, false},
        {2, "Tarvo", "Quilmen", 1, false, true, false}, {3, "Tarvo", "Quilmen", 0, true, false, true},
        {2, "Quilmen", "Tarvo", 0, true, false, true},  {0, "Tarvo", "Quilmen", 1, true, true, true},
        {5, "Tarvo", "Quilmen", 0, false, true, true},
    };
    for (const Caso& c : casi) {
        const PresetSerie p = Preset(c.posizione, c.parete, c.soffitto, c.scelta);
        // secondaSerie is optional, so the test has to stop here before the next line dereferences
        // an empty one.
        ASSERT_TRUE(p.secondaSerie.has_value());
        EXPECT_EQ(*p.secondaSerie, c.seconda) << c.posizione << c.parete << c.scelta;
        EXPECT_EQ(p.primaAbilitata, c.primaAbilitata) << c.posizione << c.parete;
        EXPECT_EQ(p.secondaAbilitata, c.secondaAbilitata) << c.posizione << c.parete;
    }
}

// The check returns the number of the first complaint, or 0 if there is none: 101 for the poles,
// 775 for the temperature, 785 for the rows. With all fields empty the poles come first, hence
// 101. Empty rows matter only while the field is shown. The temperature may have a decimal comma,
// a leading point or outer blanks, but "20 30" with a blank inside gives 775.
TEST(SelezioneRapida, InputsAreCheckedPolesFirstThenTemperatureThenRows) {
    struct Caso {
        const char* temperatura;
        const char* poli;
        const char* ranghi;
        bool ranghiMostrati;
        int atteso;
    };
    const Caso casi[] = {
        {"", "", "", true, 101},       {"20", "", "", true, 101},      {"", "6", "", true, 775},
        {"20", "6", "", true, 785},    {"20", "6", "", false, 0},      {"20", "6", "2", true, 0},
        {"abc", "6", "2", true, 775},  {"20,5", "6", "2", true, 0},    {" -5 ", "8", "1", true, 0},
        {"20", "sei", "1", true, 101}, {"20 30", "6", "1", true, 775}, {".5", "4", "1", true, 0},
    };
    for (const Caso& c : casi) {
        Ingressi i{c.temperatura, c.poli, c.ranghi, c.ranghiMostrati, false};
        EXPECT_EQ(ControllaIngressi(i), c.atteso) << c.temperatura << "|" << c.poli << "|" << c.ranghi;
    }
}

TEST(SelezioneRapida, StoresTheTypedTemperatureAndPolesAsNumbersAndTheRowsOnlyWhileShown) {
    JobSelezione job;
    job.generali(0, 80, 10, 0, 20, 6, 2);
    SalvaIngressi(*job.db, {"12,5", "8", "3", false, true});
    // typeof gives SQLite's storage class. "real" shows that the text was turned into a number
    // before it was stored, since SQLite itself does not read "12,5" as one.
    Query q = job.db->query(
        "SELECT TemperaturaAria, PolaritaMotore, SceltaSelezione, Ranghi, typeof(TemperaturaAria) "
        "AS tipo FROM DatiGenerali");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("tipo"), "real");
    EXPECT_DOUBLE_EQ(q.number("TemperaturaAria"), 12.5);
    EXPECT_DOUBLE_EQ(q.number("PolaritaMotore"), 8);
    EXPECT_EQ(q.number("SceltaSelezione"), 1);
    // The rows field held 3 but was not shown, so the 2 set by generali has to survive.
    EXPECT_EQ(q.number("Ranghi"), 2);

    // With the rows shown, 3 now replaces the stored 2, and the last flag, now off, brings the
    // choice back to 0.
    SalvaIngressi(*job.db, {"-5", "4", "3", true, false});
    const DatiGenerali d = LeggiDatiGenerali(*job.db);
    EXPECT_DOUBLE_EQ(d.temperaturaAria, -5);
    EXPECT_EQ(d.ranghi, 3);
    EXPECT_EQ(d.sceltaSelezione, 0);
}

// The mean water is at 80 - 10 / 2 = 75 degrees, 55 K above the air at 20. The catalogue output
// holds for 65 K, so 10000 x 55 / 65 = 8461.5 rounds to 8462 W. The air leaves at 20 + 8462 /
// (0.35 x 2000) = 32.09 degrees, stored as 32.1.
TEST(SelezioneRapida, WaterExampleRatesOneUnitAt8462WattsAnd32Point1Degrees) {
    CatalogueFixture cat;
    cat.tabellaVapore();
    cat.modelloTarvo("T-35/2", "6P", 2, 1, 35);
    cat.tecnicaTarvo("6P", 2, 35, 10000.0, 2000);
    JobSelezione job;
    job.generali(0, 80, 10, 0, 20, 6, 2);
    catalogo::Catalogo archivio(cat.path);

    // The last argument asks for the first series. The call returns the list and also writes it to
    // the results table, so the table is read only after it.
    const Elenco elenco = CalcolaSelezioneRapida(*job.db, archivio, true);
    ASSERT_EQ(elenco.righe.size(), 1u);
    Query q = job.righe();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("Serie"), "Tarvo");
    EXPECT_EQ(q.text("Modello"), "T-35/2");
    EXPECT_EQ(q.number("NPoli"), 6);
    EXPECT_DOUBLE_EQ(q.number("ResaVentilaro"), 8462);
    EXPECT_DOUBLE_EQ(q.number("TAria"), 32.1);
    EXPECT_DOUBLE_EQ(q.number("LivelloSonoro"), 75.123); // 40 + size + 0.12345 at "0.000"
    EXPECT_EQ(q.number("Grandezza"), 35);
    EXPECT_DOUBLE_EQ(q.number("PortataAria"), 2000);
    EXPECT_EQ(q.number("Ranghi"), 2);
    EXPECT_EQ(q.number("VelocitaInt"), 1);
    // What the quick selection does not rate keeps the table's defaults.
    EXPECT_EQ(q.number("NVentilari"), 0);
    EXPECT_EQ(q.number("ResaTotale"), 0);
    EXPECT_FALSE(q.next());
}

// At eight poles the first series lists speed codes 1 and 3 and the second only 4, so T8-40 v2 and
// Q8-60 v1 drop out although technical rows exist for their sizes. T8-50 is inserted before T8-35
// and has to come out after it, which shows that the order is by size and not by insertion.
TEST(SelezioneRapida, EightPolesListBothSpeedsBySizeInTheFirstSeriesAndSpeedFourInTheSecond) {
    CatalogueFixture cat;
    cat.tabellaVapore();
    cat.modelloTarvo("T8-50 v3", "8P", 1, 3, 50);
    cat.modelloTarvo("T8-35 v1", "8P", 1, 1, 35);
    cat.modelloTarvo("T8-40 v2", "8P", 1, 2, 40);
    cat.modelloTarvo("T6-35", "6P", 1, 1, 35);
    for (int g : {35, 40, 50}) {
        cat.tecnicaTarvo("8P", 1, g, 5000.0, 1500);
    }
    cat.modelloQuilmen("Q8-60 v1", "8P", 1, 60);
    cat.modelloQuilmen("Q8-60 v4", "8P", 4, 60);
    cat.tecnicaQuilmen("8P", 60, 9000, 3000);
    JobSelezione job;
    job.generali(0, 80, 10, 0, 15, 8, 1);
    catalogo::Catalogo archivio(cat.path);

    CalcolaSelezioneRapida(*job.db, archivio, true);
    EXPECT_EQ(job.modelli(), QStringList({"T8-35 v1", "T8-50 v3"}));
    // The second series replaces the rows of the first in the same table; if they were kept, three
    // models would come back here.
    CalcolaSelezioneRapida(*job.db, archivio, false);
    EXPECT_EQ(job.modelli(), QStringList({"Q8-60 v4"}));
    Query q = job.righe();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.number("Ranghi"), 0) << "the second series has no coil rows";
    EXPECT_EQ(q.text("Serie"), "Quilmen");

    // A pole count without speed codes lists nothing and empties the list.
    job.generali(0, 80, 10, 0, 15, 2, 1);
    EXPECT_TRUE(CalcolaSelezioneRapida(*job.db, archivio, true).righe.empty());
    // Q8-60 v4 was still stored from the call before, so 0 proves that the table was cleared and
    // not just left without new rows.
    EXPECT_EQ(ContaRisultati(*job.db), 0);
}

// The steam factor is 1 here, so T-A gives exactly its steam value, 9580 W; its water value would
// have given 6000 x 60 / 65 = 5538 W. The air leaves at 15 + 9580 / 350 = 42.4 degrees. That step
// divides by the air flow, so T-senza, whose flow is 0, is set aside by name instead.
TEST(SelezioneRapida, SteamUsesTheSteamOutputAndAModelWithoutAirFlowIsReportedNotDividedBy) {
    CatalogueFixture cat;
    cat.tabellaVapore();
    cat.modelloTarvo("T-A", "4P", 1, 1, 20);
    cat.modelloTarvo("T-0", "4P", 1, 1, 25);
    cat.modelloTarvo("T-senza", "4P", 1, 1, 30);
    cat.modelloTarvo("T-B", "4P", 1, 1, 99); // no technical row: left out silently
    cat.tecnicaTarvo("4P", 1, 20, 6000.0, 1000, 10, 8, 9580);
    cat.tecnicaTarvo("4P", 1, 25, 6000.0, 1000, 10, 8, 0);
    cat.tecnicaTarvo("4P", 1, 30, 6000.0, 0);
    JobSelezione job;
    job.generali(1, 80, 10, 110.8, 15, 4, 1); // steam: (110.8 - 15) / 95.8 = 1
    catalogo::Catalogo archivio(cat.path);

    const Elenco elenco = CalcolaSelezioneRapida(*job.db, archivio, true);
    EXPECT_EQ(elenco.senzaPortataAria, QStringList({"T-senza"}));
    // T-0 has no steam rating: a unit that gives no heat is not a compatible model.
    EXPECT_EQ(job.modelli(), QStringList({"T-A"}));
    Query q = job.righe();
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.number("ResaVentilaro"), 9580);
    EXPECT_DOUBLE_EQ(q.number("TAria"), formatRound(15 + 9580 / 350.0, 1));
    EXPECT_FALSE(elenco.fluidoNonPiuCaldo);

    const modCalcoli::Messaggio m = MessaggioSenzaPortataAria(elenco.senzaPortataAria);
    EXPECT_TRUE(m.testo.contains("T-senza"));
    EXPECT_EQ(m.titolo, "Attenzione");
}

// A medium no warmer than the inlet air heats nothing: no row is listed, not even with an output of 0
// or less, and the list of the earlier inputs goes.
TEST(SelezioneRapida, AMediumNoWarmerThanTheAirListsNothingAndEmptiesTheTable) {
    CatalogueFixture cat;
    cat.tabellaVapore();
    cat.modelloTarvo("T-35/2", "6P", 2, 1, 35);
    cat.tecnicaTarvo("6P", 2, 35, 10000.0, 2000);
    cat.modelloTarvo("T-35/1", "6P", 1, 1, 35);
    cat.tecnicaTarvo("6P", 1, 35, 10000.0, 2000);
    // Water 0.1 K above the air gives 10000 x 0.1 / 65 = 15.4, so a row with 15 W is listed. For
    // steam the saturation temperature itself is compared with the air, and equality is already
    // refused.
    const struct {
        int fluido;
        double tMandata, dt, tSat, ta;
        bool rifiutato;
    } casi[] = {
        {0, 80, 10, 0, 75, true},    // 80 - 5 = 75 is not above 75
        {0, 80, 10, 0, 74.9, false}, // 0.1 K warmer: a tiny output that still rounds above 0 W
        {0, 40, 10, 0, 90, true},    {1, 0, 0, 100, 100, true}, {1, 0, 0, 100, 99, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.ta);
        JobSelezione job;
        // Water asks for two coil rows and steam for one, so just one of the two models can match
        // in each case.
        job.generali(c.fluido, c.tMandata, c.dt, c.tSat, c.ta, 6, c.fluido == 0 ? 2 : 1);
        // This leftover row makes the count below meaningful: a refusal that returned early
        // without clearing the table would leave it at 1.
        job.db->exec("INSERT INTO RisultatiSelezioneRapida (Serie, Modello) VALUES ('Tarvo', 'vecchio')");
        catalogo::Catalogo archivio(cat.path);
        const Elenco elenco = CalcolaSelezioneRapida(*job.db, archivio, true);
        EXPECT_EQ(elenco.fluidoNonPiuCaldo, c.rifiutato);
        if (c.rifiutato) {
            EXPECT_TRUE(elenco.righe.empty());
            EXPECT_EQ(ContaRisultati(*job.db), 0);
        } else {
            ASSERT_EQ(elenco.righe.size(), 1u);
            EXPECT_GT(elenco.righe[0].resaVentilaro, 0);
        }
    }
}

// Elenca gets its models and technical rows as plain vectors, paired by size, so no database is
// needed. The factor 0.01 / 65 gives 10000 x 0.01 / 65 = 1.54, rounded to 2, and for the small
// unit 0.015, rounded to 0. The unit is dropped on the rounded output, although the exact one is
// above zero.
TEST(SelezioneRapida, NoModelWithAnOutputOfZeroOrLessIsListed) {
    // Water 0.01 K above the air rates a 10 kW unit at 2 W and a 100 W unit at 0 W.
    std::vector<modCalcoli::Modello> modelli(2);
    modelli[0].modello = "grande";
    modelli[0].grandezza = 35;
    modelli[1].modello = "piccolo";
    modelli[1].grandezza = 20;
    const double fu = 0.01 / 65;
    std::vector<modCalcoli::Tecnica> tecniche(2);
    tecniche[0].grandezza = 35;
    tecniche[0].resaAcqua = 10000;
    tecniche[0].portataAria = 2000;
    tecniche[1].grandezza = 20;
    tecniche[1].resaAcqua = 100;
    tecniche[1].portataAria = 500;
    const Elenco elenco = Elenca(true, 6, 0, fu, 20, modelli, tecniche);
    ASSERT_EQ(elenco.righe.size(), 1u);
    EXPECT_EQ(elenco.righe[0].modello, "grande");
    EXPECT_DOUBLE_EQ(elenco.righe[0].resaVentilaro, 2);
}
