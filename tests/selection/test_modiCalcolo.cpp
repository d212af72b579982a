// The four calculation modes on plain values: what each lists or writes, and which boxes it shows.
#include "GruppoRiferimento.h"
#include "selection/CalcolaGrandezzaDatoNumero.h"
#include "selection/CalcolaNumeroDataGrandezza.h"
#include "selection/CalcolaResaDatiNumeroEGrandezza.h"
#include "selection/CalcolaSceltaAutomatica.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace modCalcoli;

namespace {

// Pairs of saturation temperature and the heat value that divides the steam flow, in ascending
// order. Between two entries the value is interpolated, so 110 lies halfway between 539.0 and
// 525.7 and gives 532.35. The last entry is an excluded limit: a saturation temperature of exactly
// 120 is refused as beyond the table, which one of the tests below relies on.
const TabellaVapore vapore = {{80, 551.0}, {100, 539.0}, {120, 525.7}};

// Builds a technical row of two coil rows in class "6P", the same key that modello() gives its
// models, so a model and a row pair up as soon as their sizes are equal. The two throws default to
// 10 vertical and 8 horizontal, and many expected windows and row counts below are worked out from
// those two numbers.
Tecnica tecnica(int grandezza, double resaAcqua, double portataAria, double lancioVerticale = 10,
                double lancioOrizzontale = 8) {
    Tecnica t;
    t.rango = 2;
    t.classe = "6P";
    t.grandezza = grandezza;
    t.resaAcqua = resaAcqua;
    // The steam rating follows the water rating, 12600 for 9000. A test that needs a unit without
    // a steam rating sets this field to 0 afterwards.
    t.resaVapore = resaAcqua * 1.4;
    t.portataAria = portataAria;
    t.kae = 0.01;
    t.esp = 1.5;
    t.livelloSonoro = 52.12345;
    t.lancioVerticale = lancioVerticale;
    t.lancioOrizzontale = lancioOrizzontale;
    // The square root of this area is the spacing between rows in the second series, 8 here. A
    // test that wants another spacing overwrites it.
    t.areaLancioVerticale = 64;
    // Water content depends on the size, 5.5 for size 2 and 6.5 for size 3, so an expected value
    // also proves which technical row was used.
    t.contenutoAcqua = 3.5 + grandezza;
    return t;
}

// The fixed class and coil rows must stay equal to those in tecnica(), or no model would find its
// technical row and the lists would come out empty.
Modello modello(const QString& nome, int grandezza, std::int16_t velocita = 1) {
    return {nome, "6P", 2, velocita, grandezza};
}

// Keeps the order of the rows, so comparing two lists checks the sequence as well as the content.
QStringList nomi(const std::vector<RigaProposta>& righe) {
    QStringList n;
    for (const auto& r : righe) {
        n << r.modello;
    }
    return n;
}

} // namespace

// ---- mode 0 ----

TEST(SceltaAutomatica, RowIsRatedAndRoundedAsStored) {
    // The horizontal throw of 8.0005 sits on a rounding tie at three decimals, which makes the
    // rounding rule visible in the expected throw: half to even would give 8.000.
    std::vector<Tecnica> tecniche = {tecnica(3, 9000, 3000, 10, 8.0005)};
    EsitoSceltaAutomatica esito = SceltaAutomatica(GruppoRiferimento::dati(Posizione::Parete),
                                                   {modello("T-3", 3, 2)}, tecniche, vapore);
    // A message would mean that the list was refused. Both assertions stop the test before the
    // first row is read, since indexing an empty vector is undefined.
    ASSERT_FALSE(esito.messaggio);
    ASSERT_EQ(esito.righe.size(), 1u);
    const RigaProposta& r = esito.righe[0];
    EXPECT_EQ(r.serie, "Tarvo");
    EXPECT_EQ(r.modello, "T-3");
    EXPECT_EQ(r.nPoli, 6);
    // The quotient plus 0.95 is cut to a whole number, and then the air changes are checked: 3
    // units x 3000 over a volume of 2000 give 4.5, above the minimum of 4, so no unit is added.
    EXPECT_EQ(r.nVentilari, 3); // 20000 / 9000 + 0.95 = 3.17, 4.5 changes
    EXPECT_EQ(r.resaVentilaro, 9000);
    EXPECT_EQ(r.resaTotale, 27000);
    // The divisor 1050 is 0.35 x the air flow of 3000. The result is kept to one decimal, while
    // the sound level and the throw keep three.
    EXPECT_DOUBLE_EQ(r.tAria, 23.6); // 15 + 9000 / 1050 = 23.571
    EXPECT_DOUBLE_EQ(r.livelloSonoro, 52.123);
    // Worked out from the water flow of one unit, 774, and not from that of the three units
    // together. PortataAcqua below is per unit as well.
    EXPECT_EQ(r.dp, 215);              // 0.01 x 774^1.5 = 215.33
    EXPECT_DOUBLE_EQ(r.lancio, 8.001); // wall: the horizontal throw, "0.000" half away from zero
    EXPECT_EQ(r.grandezza, 3);
    EXPECT_DOUBLE_EQ(r.nRicircoli, 4.5);
    EXPECT_EQ(r.portataAcqua, 774); // 0.86 x 9000 / 10
    EXPECT_EQ(r.portataAria, 3000);
    EXPECT_EQ(r.ranghi, 2);
    EXPECT_DOUBLE_EQ(r.contH2O, 6.5);
    // The sum is 2.9998, so the expected 3 shows that the row count is rounded to the nearest
    // whole number. Cutting it off would give 2.
    EXPECT_EQ(r.nFileTeorico, 3); // horizontal: 20 / 8.0005 + 0.5
    EXPECT_EQ(r.velocitaInt, 2);
}

TEST(SceltaAutomatica, FirstSeriesCeilingWindowAndSkippedModels) {
    // LV = 10 for every size; H decides which are listed.
    std::vector<Modello> modelli = {modello("A", 1), modello("senza-tecnica", 9), modello("B", 2)};
    // Size 9 has no technical row here. Its model has to be passed over quietly, without a message
    // and without ending the search, because "B" comes after it and is still expected.
    std::vector<Tecnica> tecniche = {tecnica(1, 9000, 3000), tecnica(2, 12000, 4000)};
    struct Caso {
        Posizione posizione;
        double h;
        QStringList attesi;
    };
    // Both limits of the window are excluded. With a vertical throw of 10 the height must lie
    // strictly between 4 and 12, which is why the exact values 4 and 12 are tried next to 4.5.
    const Caso casi[] = {
        {Posizione::Soffitto, 4, {}},                                          // 0.4 x LV: out
        {Posizione::Soffitto, 4.5, {"A", "B"}}, {Posizione::Soffitto, 12, {}}, // 1.2 x LV: out
        {Posizione::Parete, 40, {"A", "B"}},                                   // wall units have no window
        {Posizione::Altra, 40, {"A", "B"}}, // only the ceiling text is tested
    };
    for (const auto& c : casi) {
        // A fresh group for each case, so the height set for one case cannot reach the next.
        DatiGruppo d = GruppoRiferimento::dati(c.posizione);
        d.altezza = c.h;
        EXPECT_EQ(nomi(SceltaAutomatica(d, modelli, tecniche, vapore).righe), c.attesi) << c.h;
    }
    DatiGruppo soffitto = GruppoRiferimento::dati(Posizione::Soffitto);
    EXPECT_DOUBLE_EQ(SceltaAutomatica(soffitto, modelli, tecniche, vapore).righe[0].lancio,
                     10); // vertical throw
}

// In the second series the throw window holds on a wall too, where the first series has none. The
// number of rows comes from the square root of the throw area instead of the horizontal throw.
TEST(SceltaAutomatica, SecondSeriesWindowForEveryPositionAndRowsByArea) {
    std::vector<Tecnica> tecniche = {tecnica(0, 9000, 3000, 10), tecnica(1, 12000, 4000, 20)};
    // Only the row for size 0 gets this area, and its root of 4 replaces the default spacing of 8.
    tecniche[0].areaLancioVerticale = 16; // 20 / 4 = 5 rows
    std::vector<Modello> modelli = {modello("Q0", 0, 4), modello("Q1", 1, 4)};
    DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete, SerieSeconda);
    // A height of 6 is inside the window of "Q0", 0.4 x 10 to 1.2 x 10, and below that of "Q1", so
    // the two models are told apart by their throw alone.
    d.altezza = 6;
    EsitoSceltaAutomatica esito = SceltaAutomatica(d, modelli, tecniche, vapore);
    ASSERT_EQ(nomi(esito.righe), QStringList{"Q0"}); // Q1's window is 8..24
    EXPECT_EQ(esito.righe[0].serie, "Quilmen");
    // Coil rows are left empty for this series, although the technical row carries 2. Empty means
    // that no value is given, which differs from a value of 0.
    EXPECT_FALSE(esito.righe[0].ranghi);
    EXPECT_EQ(esito.righe[0].nFileTeorico, 5);
    EXPECT_DOUBLE_EQ(esito.righe[0].lancio, 10);
    d.orizzontale = false; // rows stacked across X: 30 / 4 = 7.5 gives 8
    EXPECT_EQ(SceltaAutomatica(d, modelli, tecniche, vapore).righe[0].nFileTeorico, 8);
}

// A rating of 0 for the chosen medium drops that model alone and the rest of the list goes on. A
// series that is neither of the two known ones gives an empty list rather than an error.
TEST(SceltaAutomatica, NoOutputNoRowAndOtherSeriesListsNothing) {
    std::vector<Modello> modelli = {modello("A", 1), modello("B", 2)};
    std::vector<Tecnica> tecniche = {tecnica(1, 9000, 3000), tecnica(2, 12000, 4000)};
    // The water rating of 9000 stays in place, so "A" can be left out only because the steam
    // rating is the one consulted for steam.
    tecniche[0].resaVapore = 0; // no steam rating
    DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
    d.condizioni = GruppoRiferimento::vapore();
    EXPECT_EQ(nomi(SceltaAutomatica(d, modelli, tecniche, vapore).righe), QStringList{"B"});

    EXPECT_TRUE(
        SceltaAutomatica(GruppoRiferimento::dati(Posizione::Parete, "Altra"), modelli, tecniche, vapore)
            .righe.empty());
}

TEST(SceltaAutomatica, SteamBeyondTheTableListsNothingWithOneMessage) {
    DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
    // The values are the medium (1 is steam), the saturation temperature, the drop and the air
    // temperature. 120 is in the table, but as its last entry it has no interval above it to
    // interpolate in.
    d.condizioni = {1, 120, 0, 15};
    EsitoSceltaAutomatica esito = SceltaAutomatica(d, {modello("A", 1)}, {tecnica(1, 9000, 3000)}, vapore);
    EXPECT_TRUE(esito.righe.empty());
    ASSERT_TRUE(esito.messaggio);
    EXPECT_TRUE(esito.messaggio->testo.contains("120"));
    EXPECT_EQ(esito.messaggio->titolo, "Attenzione");
}

TEST(SceltaAutomatica, APositiveDemandGetsAtLeastOneUnitInEveryRow) {
    // "Nessun minimo" with models 30 to 60 times the demand: one unit each, never a row of none.
    std::vector<Modello> modelli = {modello("A", 1), modello("B", 2)};
    // 300 / 9000 + 0.95 is 0.98 and 300 / 18000 + 0.95 is 0.97. Both cut to 0, so the single unit
    // expected below comes from a separate minimum that applies when the demand is positive.
    std::vector<Tecnica> tecniche = {tecnica(1, 9000, 3000), tecnica(2, 18000, 4000)};
    for (bool steam : {false, true}) {
        DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
        if (steam) {
            d.condizioni = GruppoRiferimento::vapore();
        }
        // With no minimum of air changes the air check cannot raise the count, which leaves the
        // demand as the one reason for a unit.
        d.nMin = 0;
        d.fabbisogno = 300;
        EsitoSceltaAutomatica esito = SceltaAutomatica(d, modelli, tecniche, vapore);
        ASSERT_EQ(esito.righe.size(), 2u);
        for (const RigaProposta& r : esito.righe) {
            EXPECT_EQ(r.nVentilari, 1) << r.modello.toStdString() << " " << steam;
            EXPECT_GT(r.resaTotale, 0);
            EXPECT_GT(r.portataAcqua, 0);
        }

        // No demand: no units, and then no flow and no pressure drop, water or steam.
        d.fabbisogno = 0;
        // The loop binds to a member of the returned temporary, and that keeps the whole result
        // alive until the loop ends.
        for (const RigaProposta& r : SceltaAutomatica(d, modelli, tecniche, vapore).righe) {
            EXPECT_EQ(r.nVentilari, 0) << steam;
            EXPECT_EQ(r.portataAcqua, 0) << steam;
            EXPECT_EQ(r.dp, 0) << steam;
            EXPECT_EQ(r.resaTotale, 0) << steam;
        }
    }
}

TEST(SceltaAutomatica, FivePercentRemainderIsLeftOutUnlessAirNeedsIt) {
    std::vector<Tecnica> tecniche = {tecnica(1, 10000, 3000)};
    DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
    d.fabbisogno = 20400; // 2.04 units
    d.nMin = 0;
    EXPECT_EQ(SceltaAutomatica(d, {modello("A", 1)}, tecniche, vapore).righe[0].nVentilari, 2);
    d.nMin = 4; // 2 units give 3 changes
    EXPECT_EQ(SceltaAutomatica(d, {modello("A", 1)}, tecniche, vapore).righe[0].nVentilari, 3);
}

// ---- mode 1 ----

TEST(GrandezzaDatoNumero, FirstFitCoversDemandAndAirChanges) {
    // The count is fixed at 3 and the candidates are tried in the order given. The first one that
    // covers both the demand and the air changes wins, even when a later one fits too.
    struct Caso {
        const char* descrizione;
        double paSeconda;
        double fabbisogno, nMin;
        const char* atteso;
    };
    // Three units of "A" give 19500, short in every case. Three of "B" give 21000, with 4.5 air
    // changes at 3000 and 3.75 at 2500. The last case asks for exactly 21000 and 4.5, so both
    // comparisons must accept equality.
    const Caso casi[] = {
        {"first too small, second fits", 3000, 20000, 4, "B"},
        {"second lacks air changes (3.75)", 2500, 20000, 4, "C"},
        {"exactly the demand and the air changes", 3000, 21000, 4.5, "B"},
    };
    for (const auto& c : casi) {
        std::vector<Modello> candidati = {modello("A", 1), modello("B", 2), modello("C", 3)};
        std::vector<Tecnica> tecniche = {tecnica(1, 6500, 3000), tecnica(2, 7000, c.paSeconda),
                                         tecnica(3, 8000, 3000)};
        DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
        d.fabbisogno = c.fabbisogno;
        d.nMin = c.nMin;
        EsitoModo esito = GrandezzaDatoNumero(d, candidati, tecniche, vapore);
        // The assertion comes before the result is read, because reading an empty optional is
        // undefined.
        ASSERT_TRUE(esito.risultato) << c.descrizione;
        EXPECT_EQ(esito.risultato->descrizioneModello, c.atteso) << c.descrizione;
        EXPECT_TRUE(esito.messaggi.empty());
    }
    std::vector<Tecnica> tecniche = {tecnica(1, 6500, 3000), tecnica(2, 7000, 3000)};
    // "B" is given speed 3 while "A" keeps 1, so the speed expected below can only come from the
    // model that was chosen.
    RisultatoGruppo r = *GrandezzaDatoNumero(GruppoRiferimento::dati(Posizione::Parete),
                                             {modello("A", 1), modello("B", 2, 3)}, tecniche, vapore)
                             .risultato;
    EXPECT_EQ(r.serie, "Tarvo");
    EXPECT_EQ(r.resaVtl, 7000);
    EXPECT_EQ(r.resaTotale, 21000);
    EXPECT_DOUBLE_EQ(r.numeroRicircoliCalc, 4.5);
    EXPECT_EQ(r.portataAcqua, 602);
    EXPECT_DOUBLE_EQ(r.tAriaUscita, 21.7);
    // Mode 0 cuts the same sound level to 52.123 for its list. This mode hands it on unrounded,
    // but still rounds the outlet air temperature to one decimal.
    EXPECT_DOUBLE_EQ(r.livSonoro, 52.12345); // as read
    EXPECT_DOUBLE_EQ(r.lancio, 8);           // wall: horizontal throw
    EXPECT_EQ(r.ranghi, 2);
    EXPECT_FALSE(r.numeroVentilari);  // the count is the designer's
    EXPECT_EQ(r.velocitaInt, 3);      // the speed of the model found
    EXPECT_DOUBLE_EQ(r.contH2O, 5.5); // and its water content
}

TEST(GrandezzaDatoNumero, CeilingWindowPassesOver) {
    std::vector<Modello> candidati = {modello("A", 1)};
    std::vector<Tecnica> tecniche = {tecnica(1, 9000, 3000, 10)};
    // Exactly 0.4 and 1.2 times the throw of 10, both excluded. The demand is met at 27000, so the
    // window alone rejects the model, and here that counts as finding no model instead of a
    // warning.
    for (double h : {4.0, 12.0}) {
        DatiGruppo d = GruppoRiferimento::dati(Posizione::Soffitto);
        d.altezza = h;
        EsitoModo esito = GrandezzaDatoNumero(d, candidati, tecniche, vapore);
        EXPECT_TRUE(esito.nessunModello) << h;
        EXPECT_EQ(esito.messaggi, std::vector<Messaggio>{Messaggi::NessunModelloCompatibile()});
    }
    DatiGruppo d = GruppoRiferimento::dati(Posizione::Soffitto);
    d.altezza = 4.5;
    RisultatoGruppo r = *GrandezzaDatoNumero(d, candidati, tecniche, vapore).risultato;
    EXPECT_DOUBLE_EQ(r.lancio, 10);
    // Under the ceiling the rows come from the plan, 30 by 20, and the count of 3. On a wall they
    // come from the throw.
    EXPECT_EQ(r.numeroFile, CalcolaNumeroFile(30, 20, 3, 0));
}

// Three different causes end in the same answer: no steam rating, the second series on a wall, and
// an empty list of candidates. The flag nessunModello is set in each, which separates "nothing
// fits" from a refusal of the input, where it stays false.
TEST(GrandezzaDatoNumero, NoModelCases) {
    std::vector<Modello> candidati = {modello("A", 1)};
    std::vector<Tecnica> tecniche = {tecnica(1, 9000, 3000)};
    tecniche[0].resaVapore = 0;
    DatiGruppo vaporeSenzaResa = GruppoRiferimento::dati(Posizione::Parete);
    vaporeSenzaResa.condizioni = GruppoRiferimento::vapore();
    DatiGruppo secondaAParete = GruppoRiferimento::dati(Posizione::Parete, SerieSeconda);
    DatiGruppo nessunCandidato = GruppoRiferimento::dati(Posizione::Parete);
    // The empty list is spelled out with its type because the three pairs must have one and the
    // same type to stand in a braced list.
    for (const auto& [d, lista] :
         {std::pair{vaporeSenzaResa, candidati}, std::pair{secondaAParete, candidati},
          std::pair{nessunCandidato, std::vector<Modello>{}}}) {
        EsitoModo esito = GrandezzaDatoNumero(d, lista, tecniche, vapore);
        EXPECT_FALSE(esito.risultato);
        EXPECT_TRUE(esito.nessunModello);
        ASSERT_EQ(esito.messaggi.size(), 1u);
        EXPECT_EQ(esito.messaggi[0].testo,
                  "Non esistono modelli compatibili: variare il numero di apparecchi e ripetere il calcolo");
        EXPECT_EQ(esito.messaggi[0].titolo, "Attenzione");
    }
}

// Horizontal rows are stacked along the side of 20 and vertical ones along the side of 30, each
// divided by the horizontal throw of 8. The throw comes from the model found, so the rows can be
// known only after the choice.
TEST(GrandezzaDatoNumero, WallRowsFollowTheAlignment) {
    std::vector<Tecnica> tecniche = {tecnica(1, 9000, 3000, 10, 8)};
    DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
    EXPECT_EQ(GrandezzaDatoNumero(d, {modello("A", 1)}, tecniche, vapore).risultato->numeroFile,
              3); // 20/8+0.5
    d.orizzontale = false;
    RisultatoGruppo r = *GrandezzaDatoNumero(d, {modello("A", 1)}, tecniche, vapore).risultato;
    EXPECT_EQ(r.numeroFile, 4); // 30/8 + 0.5 = 4.25
    EXPECT_EQ(r.numeroFileTeorico, 4);
}

// ---- mode 2 ----

TEST(NumeroDataGrandezza, CountsUnitsForDemandAndAirChanges) {
    struct Caso {
        double fabbisogno, portataAria, nMin;
        int n;
        double ricircoli;
    };
    // In the second case 10000 / 9000 + 0.95 = 2.06 gives 2 units for the demand, and the air
    // changes ask for one more. The third minimum cannot be reached, so the search must stop at
    // its limit: 3 + 999 = 1002 units, and 1002 x 3000 / 2000 = 1503 changes. That limit is
    // written as a normal result without a message.
    const Caso casi[] = {
        {20000, 3000, 4, 3, 4.5},
        {10000, 3000, 4, 3, 4.5},       // 2 units give 3.0: one more
        {20000, 3000, 1e6, 1002, 1503}, // never reached: nQ + 999
    };
    for (const auto& c : casi) {
        DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
        d.fabbisogno = c.fabbisogno;
        d.nMin = c.nMin;
        EsitoModo esito = NumeroDataGrandezza(d, modello("M", 2), tecnica(2, 9000, c.portataAria), vapore);
        ASSERT_TRUE(esito.risultato);
        EXPECT_TRUE(esito.messaggi.empty());
        EXPECT_EQ(esito.risultato->numeroVentilari, c.n);
        EXPECT_DOUBLE_EQ(esito.risultato->numeroRicircoliCalc, c.ricircoli);
        EXPECT_EQ(esito.risultato->resaTotale, c.n * 9000);
        EXPECT_DOUBLE_EQ(esito.risultato->contH2O, 5.5);
    }
}

// In this mode a height outside the window brings a warning and the result is still written. The
// first series accepts a height of 3 for a throw of 10, which modes 0, 1 and 3 would put outside,
// while the second series keeps the lower limit of 4.
TEST(NumeroDataGrandezza, ThrowWarningHasItsOwnWindowPerSeries) {
    struct Caso {
        QString serie;
        double h;
        bool avviso;
    };
    const Caso casi[] = {{SeriePrima, 3, false},  {SeriePrima, 2, true},      {SeriePrima, 12, true},
                         {SerieSeconda, 4, true}, {SerieSeconda, 4.5, false}, {SerieSeconda, 12, true}};
    for (const auto& c : casi) {
        DatiGruppo d = GruppoRiferimento::dati(Posizione::Soffitto, c.serie);
        d.altezza = c.h;
        EsitoModo esito = NumeroDataGrandezza(d, modello("M", 2), tecnica(2, 9000, 3000, 10), vapore);
        EXPECT_TRUE(esito.risultato) << c.serie.toStdString() << " " << c.h; // written in every case
        std::vector<Messaggio> attesi;
        if (c.avviso) {
            // This message has an empty title, whereas the throw warning of mode 3 has the title
            // "Attenzione" and a slightly different text. The two must not be merged.
            attesi.push_back(
                {"Il Lancio verticale è fuori dal campo richiesto. Si consiglia di scegliere un modello "
                 "avente lancio adeguato",
                 ""});
        }
        EXPECT_EQ(esito.messaggi, attesi) << c.serie.toStdString() << " " << c.h;
        EXPECT_EQ(esito.risultato->serie, c.serie);
    }
}

// Without a rating for the chosen medium there is nothing to count with, so the result stays empty
// and the caller has nothing to write. Mode 3 differs here and writes zeros.
TEST(NumeroDataGrandezza, NoOutputLeavesTheRecordWithAMessage) {
    Tecnica senzaVapore = tecnica(2, 9000, 3000, 10);
    senzaVapore.resaVapore = 0;
    DatiGruppo parete = GruppoRiferimento::dati(Posizione::Parete);
    parete.condizioni = GruppoRiferimento::vapore();
    parete.modello = "T-2";
    EsitoModo esito = NumeroDataGrandezza(parete, modello("T-2", 2), senzaVapore, vapore);
    EXPECT_FALSE(esito.risultato);
    const std::vector<Messaggio> avvisoVapore = {
        {"Per il modello T-2 non è disponibile la resa a vapore", ""}};
    EXPECT_EQ(esito.messaggi, avvisoVapore);

    // Under the ceiling and outside the window: the throw warning first, then the steam one.
    DatiGruppo soffitto = parete;
    // The copy keeps the steam conditions and the model name, so both faults are present at once
    // and the order of the two messages can be checked.
    soffitto.posizione = Posizione::Soffitto;
    soffitto.altezza = 1;
    esito = NumeroDataGrandezza(soffitto, modello("T-2", 2), senzaVapore, vapore);
    EXPECT_FALSE(esito.risultato);
    ASSERT_EQ(esito.messaggi.size(), 2u);
    EXPECT_EQ(esito.messaggi[0], Messaggi::LancioFuoriCampoModo2());
    EXPECT_EQ(esito.messaggi[1], Messaggi::VaporeNonDisponibile("T-2"));

    Tecnica senzaAcqua = tecnica(2, 9000, 3000);
    senzaAcqua.resaAcqua = 0; // no water rating
    esito =
        NumeroDataGrandezza(GruppoRiferimento::dati(Posizione::Parete), modello("M", 2), senzaAcqua, vapore);
    EXPECT_FALSE(esito.risultato);
    EXPECT_EQ(esito.messaggi, std::vector<Messaggio>{Messaggi::AcquaNonDisponibile("M")});
}

TEST(NumeroDataGrandezza, CountOfZeroHasNoFlowAndNoRows) {
    // A demand of 0 or less with no air changes asked gives no units; a tiny positive demand one.
    struct Caso {
        bool steam;
        double fabbisogno;
        int n;
    };
    // -5 / 9000 + 0.95 still cuts to 0, and so does 10 / 9000 + 0.95. What separates them is the
    // sign of the demand: a positive one is raised to one unit, zero and negative ones are not.
    const Caso casi[] = {{false, 0, 0}, {false, -5, 0}, {true, 0, 0},
                         {true, -5, 0}, {false, 10, 1}, {true, 10, 1}};
    for (const auto& c : casi) {
        DatiGruppo d = GruppoRiferimento::dati(Posizione::Soffitto);
        if (c.steam) {
            d.condizioni = GruppoRiferimento::vapore();
        }
        d.fabbisogno = c.fabbisogno;
        d.nMin = 0;
        Tecnica t = tecnica(2, 9000, 3000);
        RisultatoGruppo r = *NumeroDataGrandezza(d, modello("M", 2), t, vapore).risultato;
        EXPECT_EQ(r.numeroVentilari, c.n) << c.steam << " " << c.fabbisogno;
        // With no units the flow must be set to 0 explicitly, since it is a per-unit figure that
        // does not shrink with the count. The pressure drop follows from the flow.
        if (c.n == 0) {
            EXPECT_EQ(r.portataAcqua, 0) << c.steam << " " << c.fabbisogno;
            EXPECT_EQ(r.dpVentilaro, 0) << c.steam << " " << c.fabbisogno;
            EXPECT_EQ(r.numeroFile, 0);
            EXPECT_EQ(r.resaTotale, 0);
        } else {
            // One unit: the flow and drop of one unit, as for any count.
            double g = c.steam ? CalcolaPortataVapore(95.8, 9000 * 1.4, vapore) : 0.86 * 9000 / 10;
            // For water 0.86 x 9000 / 10 = 774 and the drop is 215. The expected values go through
            // the same rounding function as the stored ones, so they compare exactly.
            EXPECT_EQ(r.portataAcqua, FormatoIntero(g)) << c.steam;
            EXPECT_EQ(r.dpVentilaro, FormatoIntero(PerditaCaricoBatteria(t.kae, t.esp, g))) << c.steam;
            EXPECT_GT(r.dpVentilaro, 0);
        }
    }
}

// "Nessun minimo" and a model 30 times the demand: one unit, never a row of none.
TEST(NumeroDataGrandezza, APositiveDemandGetsAtLeastOneUnit) {
    for (bool steam : {false, true}) {
        DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
        if (steam) {
            d.condizioni = GruppoRiferimento::vapore();
        }
        d.nMin = 0;
        // A demand of 300 cuts to 0 units before the minimum of one is applied, in water and in
        // steam alike.
        d.fabbisogno = 9000.0 / 30;
        RisultatoGruppo r =
            *NumeroDataGrandezza(d, modello("M", 2), tecnica(2, 9000, 3000), vapore).risultato;
        EXPECT_EQ(r.numeroVentilari, 1) << steam;
        EXPECT_GT(r.resaTotale, 0) << steam;
        EXPECT_GT(r.portataAcqua, 0) << steam;
    }
}

// ---- mode 3 ----

TEST(ResaDatiNumeroEGrandezza, WarnsOnAirChangesAndWritesAnyway) {
    // The three units give 4.5 changes. A minimum of 5 brings the warning and a minimum of exactly
    // 4.5 does not, so equality is enough.
    for (double nMin : {5.0, 4.5}) {
        DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
        d.nMin = nMin;
        d.fabbisogno = 1e9; // the demand plays no part
        EsitoModo esito = ResaDatiNumeroEGrandezza(d, modello("M", 2), tecnica(2, 9000, 3000), vapore);
        ASSERT_TRUE(esito.risultato);
        EXPECT_DOUBLE_EQ(esito.risultato->numeroRicircoliCalc, 4.5);
        EXPECT_EQ(esito.risultato->resaTotale, 27000);
        EXPECT_FALSE(esito.risultato->numeroVentilari);
        std::vector<Messaggio> attesi;
        if (nMin == 5) {
            attesi.push_back(
                {"Il numero di ricircoli è inferiore al valore richiesto.\nAumentare il numero di "
                 "apparecchi o scegliere un modello di portata superiore",
                 "Attenzione"});
        }
        EXPECT_EQ(esito.messaggi, attesi) << nMin;
    }
}

// Heights 4 and 12 are the excluded limits for a throw of 10. Height 3 warns here for the first
// series, although mode 2 accepts it. On a wall no height brings a warning.
TEST(ResaDatiNumeroEGrandezza, ThrowWindowOnlyUnderTheCeiling) {
    struct Caso {
        Posizione posizione;
        double h;
        bool avviso;
    };
    const Caso casi[] = {{Posizione::Soffitto, 3, true},    {Posizione::Soffitto, 4, true},
                         {Posizione::Soffitto, 4.5, false}, {Posizione::Soffitto, 12, true},
                         {Posizione::Parete, 1, false},     {Posizione::Parete, 40, false}};
    for (const auto& c : casi) {
        DatiGruppo d = GruppoRiferimento::dati(c.posizione);
        d.altezza = c.h;
        EsitoModo esito = ResaDatiNumeroEGrandezza(d, modello("M", 2), tecnica(2, 9000, 3000, 10), vapore);
        ASSERT_TRUE(esito.risultato);
        EXPECT_EQ(esito.messaggi.size(), c.avviso ? 1u : 0u) << c.h;
        if (c.avviso) {
            EXPECT_EQ(esito.messaggi[0].testo,
                      "Il lancio verticale è fuori dal campo richiesto.\nSi consiglia di "
                      "scegliere un modello avente lancio adeguato");
            EXPECT_EQ(esito.messaggi[0].titolo, "Attenzione");
        }
    }
}

// The count is given, so a missing rating does not stop this mode: it warns and writes an output
// of 0. The steam message comes before the throw one, the reverse of mode 2.
TEST(ResaDatiNumeroEGrandezza, NoSteamRatingWarnsThenWritesZeros) {
    Tecnica senzaVapore = tecnica(2, 9000, 3000, 10);
    senzaVapore.resaVapore = 0;
    DatiGruppo d = GruppoRiferimento::dati(Posizione::Soffitto);
    d.condizioni = GruppoRiferimento::vapore();
    d.modello = "T-2";
    d.altezza = 2; // and outside the throw window
    EsitoModo esito = ResaDatiNumeroEGrandezza(d, modello("T-2", 2), senzaVapore, vapore);
    ASSERT_TRUE(esito.risultato);
    ASSERT_EQ(esito.messaggi.size(), 2u);
    EXPECT_EQ(esito.messaggi[0], Messaggi::VaporeNonDisponibile("T-2"));
    EXPECT_EQ(esito.messaggi[1], Messaggi::LancioFuoriCampo());
    const RisultatoGruppo& r = *esito.risultato;
    EXPECT_EQ(r.resaVtl, 0);
    EXPECT_EQ(r.resaTotale, 0);
    EXPECT_EQ(r.portataAcqua, 0);
    EXPECT_EQ(r.dpVentilaro, 0);
    EXPECT_DOUBLE_EQ(r.tAriaUscita, 0); // the air temperature

    // The second series says nothing about it.
    DatiGruppo seconda = d;
    seconda.serie = SerieSeconda;
    // A height of 6 lies inside the window of 4 to 12, so a throw warning cannot hide whether the
    // steam message was left out.
    seconda.altezza = 6;
    esito = ResaDatiNumeroEGrandezza(seconda, modello("Q-2", 2), senzaVapore, vapore);
    EXPECT_TRUE(esito.messaggi.empty());
    EXPECT_EQ(esito.risultato->resaTotale, 0);
    EXPECT_EQ(esito.risultato->serie, "Quilmen");
}

TEST(ResaDatiNumeroEGrandezza, RowsFollowTheGivenCount) {
    DatiGruppo d = GruppoRiferimento::dati(Posizione::Soffitto);
    // Eight units on a plan of 20 by 10 fall into 2 rows of 4, one unit to each square of 5 by 5.
    d.numero = 8;
    d.lx = 20;
    d.ly = 10;
    EXPECT_EQ(
        ResaDatiNumeroEGrandezza(d, modello("M", 2), tecnica(2, 9000, 3000), vapore).risultato->numeroFile,
        2);
    d.posizione = Posizione::Parete;
    d.orizzontale = false; // 20 / 8 + 0.5 = 3.0
    EXPECT_EQ(
        ResaDatiNumeroEGrandezza(d, modello("M", 2), tecnica(2, 9000, 3000), vapore).risultato->numeroFile,
        3);
}

// The saturation temperature is checked before anything is rated or chosen, so one message comes
// back whatever the mode. In mode 1 nessunModello must stay false, or the user would be told to
// change the number of units when the steam temperature is at fault.
TEST(ModiCalcolo, SteamBeyondTheTableStopsModesOneToThree) {
    DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
    d.condizioni = {1, 150, 0, 15};
    std::vector<Tecnica> tecniche = {tecnica(2, 9000, 3000)};
    for (const EsitoModo& esito : {GrandezzaDatoNumero(d, {modello("M", 2)}, tecniche, vapore),
                                   NumeroDataGrandezza(d, modello("M", 2), tecniche[0], vapore),
                                   ResaDatiNumeroEGrandezza(d, modello("M", 2), tecniche[0], vapore)}) {
        EXPECT_FALSE(esito.risultato);
        EXPECT_FALSE(esito.nessunModello);
        ASSERT_EQ(esito.messaggi.size(), 1u);
        EXPECT_EQ(esito.messaggi[0], Messaggi::VaporeFuoriTabella(150));
    }
}

// A medium no warmer than the air: every mode stops with the one message and rates nothing. Water
// counts its supply less half the drop (85 - 10/2 = 80), steam its saturation temperature.
TEST(ModiCalcolo, MediumNoWarmerThanTheAirStopsEveryModeWithOneMessage) {
    struct Caso {
        Condizioni condizioni;
        bool ferma;
    };
    // The medium must be strictly warmer than the air. The third case shows why the mean counts
    // for water: a supply of 20 is above the air at 15, but 20 - 10/2 is not.
    const Caso casi[] = {
        {{FluidoAcqua, 85, 10, 80}, true},    // mean water 80 = air 80
        {{FluidoAcqua, 85, 10, 79.9}, false}, // just warmer
        {{FluidoAcqua, 20, 10, 15}, true},    // supply above the air, mean (15) not
        {{1, 100, 0, 100}, true},             // saturation = air
        {{1, 100, 0, 110}, true},             // saturation below the air
        {{1, 100, 0, 99}, false},
    };
    const std::vector<Tecnica> tecniche = {tecnica(2, 9000, 3000)};
    const std::vector<Messaggio> messaggio = {Messaggi::FluidoNonPiuCaldoDellAria()};
    for (const auto& c : casi) {
        const double t = c.condizioni.tMandataOSaturazione;
        DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
        d.condizioni = c.condizioni;
        d.nMin = 0;
        d.fabbisogno = 10; // three units of the barely warmer media still cover it
        EsitoSceltaAutomatica zero = SceltaAutomatica(d, {modello("M", 2)}, tecniche, vapore);
        // A refusal has its own flag because an empty list alone is ambiguous: it may also mean
        // that no model fitted.
        EXPECT_EQ(zero.rifiutato, c.ferma) << t;
        for (const EsitoModo& esito : {GrandezzaDatoNumero(d, {modello("M", 2)}, tecniche, vapore),
                                       NumeroDataGrandezza(d, modello("M", 2), tecniche[0], vapore),
                                       ResaDatiNumeroEGrandezza(d, modello("M", 2), tecniche[0], vapore)}) {
            if (c.ferma) {
                EXPECT_FALSE(esito.risultato) << t;
                EXPECT_FALSE(esito.nessunModello) << t;
                EXPECT_EQ(esito.messaggi, messaggio) << t;
            } else {
                EXPECT_TRUE(esito.risultato) << t;
            }
        }
        if (c.ferma) {
            EXPECT_TRUE(zero.righe.empty()) << t;
            // Comparing an optional with a plain value is true only when it holds that value, so a
            // missing message fails here too.
            EXPECT_EQ(zero.messaggio, messaggio[0]) << t;
        } else {
            EXPECT_EQ(zero.righe.size(), 1u) << t;
        }
    }
    // The comparisons above would also pass if both sides had an empty text, so the text itself is
    // checked once.
    EXPECT_FALSE(messaggio[0].testo.isEmpty());
}

// Modes 1 and 3 take the designer's count: below 1 it is refused with one message, nothing rated.
TEST(ModiCalcolo, ACountBelowOneIsRefusedInModesOneAndThree) {
    // With the demand and the minimum below zero a count of 0 would pass the ordinary comparisons,
    // 0 against -1e6 and 0 against -1. The refusal must therefore come from a check of the count
    // itself.
    for (std::int16_t numero : {0, -3}) {
        DatiGruppo d = GruppoRiferimento::dati(Posizione::Parete);
        d.numero = numero;
        d.fabbisogno = -1e6; // a demand any count would cover
        d.nMin = -1;
        const std::vector<Tecnica> tecniche = {tecnica(2, 9000, 3000)};
        for (const EsitoModo& esito : {GrandezzaDatoNumero(d, {modello("M", 2)}, tecniche, vapore),
                                       ResaDatiNumeroEGrandezza(d, modello("M", 2), tecniche[0], vapore)}) {
            EXPECT_FALSE(esito.risultato) << numero;
            EXPECT_EQ(esito.messaggi, std::vector<Messaggio>{Messaggi::NumeroApparecchiNonValido()})
                << numero;
        }
    }
}
