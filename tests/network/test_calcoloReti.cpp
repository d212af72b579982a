#include "core/Database.h"
#include "core/modLingua.h"
#include "network/AnalisiReti.h"
#include "network/CalcoloReti.h"
#include "network/RigheCalcolo.h"
#include "network/core/PompaRete.h"
#include "network/core/TrattoRete.h"
#include "network/core/ValvoleBilanciamento.h"
#include "support/JobFixture.h"
#include "support/network/NetworkTrees.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using std::pow;

namespace {

const std::vector<TuboCatalogo> tubiTee = catalogoTee();

// The tee worked by hand: main 8 m with 1.5 bends; U1 6 m, 1.5 bends, 1000 kg/h, unit 550 daPa; U2 3 m
// straight, 500 kg/h, unit 380 daPa; J = 10 daPa/m, formula 1. U1 and the main take 35.9 mm, U2 27.3 mm.
const double dpU1 =
    501 * pow(35.9, -5.01) * pow(1000, 1.87) * 6 + 6.332 * 1000.0 * 1000 * pow(35.9, -4) * 1.5;
const double dpU2 = 501 * pow(27.3, -5.01) * pow(500, 1.87) * 3;
const double dpMain =
    501 * pow(35.9, -5.01) * pow(1500, 1.87) * 8 + 6.332 * 1500.0 * 1500 * pow(35.9, -4) * 1.5;

TrattoRete& segmento(TrattiDalNodo& in, std::int16_t rete, double portata, double dpUnita, double lunghezza,
                     double curve, const QString& attacco, const QString& numeroUnita) {
    TrattoRete& t = in.Add();
    t.TipoDiTratto = rete;
    t.Tipologia = rete;
    t.PortataAValle = portata;
    t.DPTerminale = dpUnita;
    t.Lunghezza = lunghezza;
    t.Curve = curve;
    t.TrattoTerminale = !attacco.isEmpty();
    t.TipoNodoCollegato = attacco.isEmpty() ? -1 : 0;
    t.IDGraficoNodoEstremo = attacco;
    t.NumeroEstremoCollegato = numeroUnita;
    if (!t.TrattoTerminale) {
        t.TrattiAValle = std::make_unique<TrattiDalNodo>();
    }
    return t;
}

// The tee on one network: nodes 1 - 2, the units' segments 2 - 1 and 2 - 2.
void tee(TrattiDalNodo& radice, std::int16_t rete) {
    const QString lato = rete == 2 ? QStringLiteral("s") : QStringLiteral("r");
    TrattoRete& main = segmento(radice, rete, 0, 0, 8, 1.5, {}, {});
    segmento(*main.TrattiAValle, rete, 1000, 550, 6, 1.5, QStringLiteral("A1") + lato, QStringLiteral("1"));
    segmento(*main.TrattiAValle, rete, 500, 380, 3, 0, QStringLiteral("A2") + lato, QStringLiteral("2"));
    std::int32_t prossimo = 2;
    main.AssegnaNumerazioneEstremi(1, prossimo);
}

// What the run asked the window, and the answer it gets.
struct FinestraProva : CalcoloReti::FinestraCalcolo {
    bool risposta = true;
    QStringList chiesti;
    std::vector<int> avvisi;
    QStringList tratti; // the segment each warning names
    int eseguiti = 0;
    bool ContinuaConVentilariNonCollegati(const QStringList& id) override {
        chiesti = id;
        return risposta;
    }
    QStringList unLato; // the numbers of the units connected to one network only
    void UnitaCollegateDaUnLato(const QStringList&, const QStringList& numeri) override { unLato = numeri; }
    void ReteNonBilanciata(int testo, const QString& tratto) override {
        avvisi.push_back(testo);
        tratti << tratto;
    }
    void CalcoloEseguito() override { ++eseguiti; }
};

// A job with the tee analysed on both networks: two unit heaters, each attachment the end of a pipe,
// the calculation rows written and the trees saved.
struct LavoroTee {
    JobFixture job;
    std::shared_ptr<Database> db = job.open();
    RigheCalcolo::RadiciRete radici;
    FinestraProva finestra;
    std::vector<TuboCatalogo> tubi = tubiTee;
    double dpLineare = 10;

    LavoroTee() {
        RigheCalcolo::NuoveRadici(radici);
        tee(*radici[0], 2);
        tee(*radici[1], 3);
        RigheCalcolo::CreaTrattiCalcolo(*db, *radici[0]);
        RigheCalcolo::CreaTrattiCalcolo(*db, *radici[1]);
        for (int u : {1, 2}) {
            db->exec(
                QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                               "id_graficoAttacco2) VALUES (?, ?, ?)"),
                {QStringLiteral("V%1").arg(u), QStringLiteral("A%1r").arg(u), QStringLiteral("A%1s").arg(u)});
            for (const char* lato : {"r", "s"}) {
                collega(QStringLiteral("A%1%2").arg(u).arg(QLatin1String(lato)));
            }
        }
        AnalisiReti::Salva(*db, {radici[0].get(), radici[1].get(), radici[2].get()});
        // The pump values of an earlier run, which a run that writes nothing keeps.
        db->exec(QStringLiteral("UPDATE DatiGenerali SET PortataPompa = 7, PrevalenzaPompa_A = 8, "
                                "PrevalenzaPompa_R = 9"));
    }
    void collega(const QString& attacco) {
        db->exec(
            QStringLiteral("INSERT INTO DatiTubi (id_grafico, id_graficoNodoI, DBGraficoNodoI, "
                           "id_graficoNodoF, DBGraficoNodoF) VALUES ('T', 'C', 'DBCMain', ?, 'DBCTermo')"),
            {attacco});
    }
    // "Calcola" (true) or "Ricalcola" (false) after the button's checks.
    CalcoloReti::EsitoCalcolo calcola(bool completo) {
        for (auto& radice : radici) {
            radice->AzzeraCalcoliPrecedenti(completo);
        }
        CalcoloReti::ContestoCalcolo c{*db, tubi, dpLineare, radici, finestra};
        return CalcoloReti::BilanciaReti(c);
    }
    QVariant generale(const char* campo) {
        return db->scalar(QStringLiteral("SELECT %1 FROM DatiGenerali").arg(campo));
    }
    // A calculation row by its network and node numbers.
    QVariant riga(int rete, const char* nodi, const char* campo) {
        return db->scalar(
            QStringLiteral("SELECT %1 FROM DatiTubiCalcolo WHERE TipoDiRete = ? AND Nodi = ?").arg(campo),
            {rete, QLatin1String(nodi)});
    }
    // A run that stopped before writing: no row sized, the pump as before, the window told nothing.
    void nienteScritto() {
        EXPECT_TRUE(riga(2, "1 - 2", "Portata").isNull());
        EXPECT_EQ(generale("PortataPompa").toDouble(), 7);
        EXPECT_EQ(finestra.eseguiti, 0);
    }
    std::vector<std::vector<QVariant>> valvole() {
        std::vector<std::vector<QVariant>> righe;
        Query q = db->query(
            QStringLiteral("SELECT Tratto_andata, Portata, DPBil FROM StampaDPBilanciamento ORDER BY rowid"));
        while (q.next()) {
            righe.push_back({q.value(0), q.value(1), q.value(2)});
        }
        return righe;
    }
};

TEST(BilanciaReti, TheTeeJobGetsItsRowsPumpAndValveWorkedByHand) {
    LavoroTee l;
    const CalcoloReti::EsitoCalcolo esito = l.calcola(true);
    EXPECT_TRUE(esito.eseguito && esito.andata && esito.ritorno);
    EXPECT_TRUE(l.finestra.chiesti.isEmpty()); // every unit connected: nothing asked
    EXPECT_TRUE(l.finestra.avvisi.empty());
    EXPECT_EQ(l.finestra.eseguiti, 1);
    // Supply: U1's total 550 + 25.53 = 575.53, U2's 380 + 10.69 = 390.69, so U2's valve 184.84 daPa.
    // Return: 25.53 and 10.69, U2's valve 14.84 daPa. Stored rounded to whole daPa.
    EXPECT_EQ(l.riga(2, "1 - 2", "Portata").toDouble(), 1500);
    EXPECT_EQ(l.riga(2, "1 - 2", "DPTubo").toDouble(), 69);   // 69.25
    EXPECT_EQ(l.riga(2, "1 - 2", "DPValle").toDouble(), 645); // 69.25 + 575.53
    EXPECT_EQ(l.riga(2, "2 - 2", "DPBil").toDouble(), 185);   // 184.84
    EXPECT_EQ(l.riga(2, "2 - 2", "DNTubo").toString(), "DN3");
    EXPECT_EQ(l.riga(3, "1 - 2", "DPValle").toDouble(), 95); // 69.25 + 25.53
    EXPECT_EQ(l.riga(3, "2 - 2", "DPBil").toDouble(), 15);   // 14.84
    EXPECT_EQ(l.riga(3, "2 - 1", "DPTermo").toDouble(), 0);  // the unit's drop counts on the supply side
    // The pump: the return network's flow; each head the main's drop plus the heavier branch.
    EXPECT_EQ(l.generale("PortataPompa").toDouble(), 1500);
    EXPECT_NEAR(l.generale("PrevalenzaPompa_A").toDouble(), dpMain + 550 + dpU1, 1e-9); // 644.78
    EXPECT_NEAR(l.generale("PrevalenzaPompa_R").toDouble(), dpMain + dpU1, 1e-9);       // 94.78
    // The lighter unit's valve: supply and return drops together, 185 + 15.
    EXPECT_EQ(l.valvole(), (std::vector<std::vector<QVariant>>{{"2 - 2", 500.0, 200.0}}));
    // The trees are saved with their results: a reopened job has the same.
    EXPECT_EQ(l.db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiAnalisiReti WHERE DPBilanciamento > 184"))
                  .toInt(),
              1);
}

TEST(BilanciaReti, AReopenedJobRecalculatesToTheSameRowsAndPump) {
    LavoroTee l;
    l.calcola(true);
    const double prevalenza = l.generale("PrevalenzaPompa_A").toDouble();
    const QVariant dpValle = l.riga(2, "1 - 2", "DPValle");
    RigheCalcolo::RadiciRete riaperte;
    RigheCalcolo::NuoveRadici(riaperte);
    AnalisiReti::Carica(*l.db, {riaperte[0].get(), riaperte[1].get(), riaperte[2].get()});
    l.db->exec(QStringLiteral("UPDATE DatiTubiCalcolo SET DPValle = NULL"));
    l.radici.swap(riaperte);
    EXPECT_TRUE(l.calcola(false).ritorno);
    EXPECT_EQ(l.riga(2, "1 - 2", "DPValle"), dpValle);
    EXPECT_EQ(l.generale("PrevalenzaPompa_A").toDouble(), prevalenza);
}

TEST(BilanciaReti, AnUnconnectedUnitIsShownAndNoEndsTheRunUnwritten) {
    LavoroTee l;
    // A third unit heater and a door unit on no network.
    l.db->exec(QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                              "id_graficoAttacco2) VALUES ('V3', 'A3r', 'A3s')"));
    l.db->exec(QStringLiteral("INSERT INTO DatiUSP (id_graficoUSP, id_graficoAttacco1, id_graficoAttacco2) "
                              "VALUES ('P1', 'U1s', 'U1r')"));
    l.finestra.risposta = false;
    EXPECT_FALSE(l.calcola(true).eseguito);
    EXPECT_EQ(l.finestra.chiesti, (QStringList{"V3", "P1"}));
    l.nienteScritto();
    l.finestra.risposta = true;
    EXPECT_TRUE(l.calcola(true).eseguito);
    EXPECT_EQ(l.riga(2, "1 - 2", "Portata").toDouble(), 1500);
}

// Which networks reach a unit: a terminal segment of the tree ends at one of its attachments.
TEST(UnitaRaggiunte, AUnitIsReachedByTheTreesWhoseTerminalsEndAtItsAttachments) {
    struct Caso {
        const char* nome;
        QVariant attacco1, attacco2;
        bool andata, ritorno, daUnLato;
    };
    // The supply tree ends at "S", the return tree at "R"; "X" is no terminal.
    const Caso casi[] = {
        {"both connected", "R", "S", true, true, false},
        {"return only", "R", "X", false, true, true},
        {"supply only", "X", "S", true, false, true},
        {"neither", "X", "Y", false, false, false},
        {"one attachment, reached", "R", "", false, true, false},
        {"a Null second attachment", "R", QVariant(), false, true, false},
        {"no attachment at all", QVariant(), QVariant(), false, false, false},
    };
    RigheCalcolo::RadiciRete radici;
    RigheCalcolo::NuoveRadici(radici);
    segmento(*radici[0], 2, 100, 10, 1, 0, QStringLiteral("S"), QStringLiteral("1"));
    segmento(*radici[1], 3, 100, 10, 1, 0, QStringLiteral("R "), QStringLiteral("1"));
    for (const bool usp : {false, true}) {
        for (const Caso& c : casi) {
            JobFixture job;
            auto db = job.open();
            db->exec(
                usp ? QStringLiteral("INSERT INTO DatiUSP (id_graficoUSP, id_graficoAttacco1, "
                                     "id_graficoAttacco2, NumeroVentilaroSuDisegno) VALUES ('U', ?, ?, 'P1')")
                    : QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, "
                                     "id_graficoAttacco1, id_graficoAttacco2, NumeroVentilaroSuDisegno) "
                                     "VALUES ('U', ?, ?, 'P1')"),
                {c.attacco1, c.attacco2});
            const std::vector<CalcoloReti::UnitaRaggiunta> unita = CalcoloReti::UnitaRaggiunte(*db, radici);
            ASSERT_EQ(unita.size(), 1u) << c.nome;
            EXPECT_EQ(unita[0].idGrafico, "U") << c.nome;
            EXPECT_EQ(unita[0].numero, "P1") << c.nome;
            EXPECT_EQ(unita[0].andata, c.andata) << c.nome << " " << usp;
            EXPECT_EQ(unita[0].ritorno, c.ritorno) << c.nome << " " << usp;
            EXPECT_EQ(unita[0].daUnLato(), c.daUnLato) << c.nome << " " << usp;
        }
    }
}

// A unit on one network only: the run stops before it writes, names the unit, and asks nothing.
TEST(BilanciaReti, AUnitOnOneNetworkOnlyStopsTheRunUnwritten) {
    LavoroTee l;
    l.db->exec(QStringLiteral("UPDATE DatiGraficiVentilari SET NumeroVentilaroSuDisegno = "
                              "substr(id_graficoVentilaro, 2)"));
    l.db->exec(QStringLiteral("UPDATE DatiGraficiVentilari SET id_graficoAttacco2 = 'X' WHERE "
                              "id_graficoVentilaro = 'V2'"));
    const CalcoloReti::EsitoCalcolo esito = l.calcola(true);
    EXPECT_FALSE(esito.eseguito);
    EXPECT_EQ(l.finestra.unLato, QStringList{"2"});
    EXPECT_TRUE(l.finestra.chiesti.isEmpty());
    l.nienteScritto();
}

// The pump and the valve list belong to a calculation of both networks: a supply network that fails
// takes them away, gets its tree back as saved and names its segment; the return network is written.
TEST(BilanciaReti, ASupplyThatFailsTakesThePumpAwayAndTheReturnIsStillWritten) {
    LavoroTee l;
    l.db->exec(QStringLiteral("UPDATE DatiGenerali SET PortataPompa = 1, PrevalenzaPompa_A = 123"));
    l.db->exec(QStringLiteral("INSERT INTO StampaDPBilanciamento VALUES ('earlier', 1, 2)"));
    for (auto& radice : l.radici) {
        radice->AzzeraCalcoliPrecedenti(false);
    }
    // An imposed pipe the catalogue lacks: the supply network cannot be sized.
    l.radici[0]->SalvaCodiceTubo(l.radici[0]->Item(1).ID_Tratto, 99);
    CalcoloReti::ContestoCalcolo c{*l.db, l.tubi, 10, l.radici, l.finestra};
    const CalcoloReti::EsitoCalcolo esito = CalcoloReti::BilanciaReti(c);
    EXPECT_FALSE(esito.andata);
    EXPECT_TRUE(esito.ritorno);
    EXPECT_EQ(l.finestra.avvisi, std::vector<int>{598});
    EXPECT_EQ(l.finestra.tratti, QStringList{modLingua::Testo(870).arg("1 - 2", "1500")});
    for (const char* campo : {"PortataPompa", "PrevalenzaPompa_A", "PrevalenzaPompa_R"}) {
        EXPECT_TRUE(l.generale(campo).isNull()) << campo;
    }
    EXPECT_TRUE(l.riga(2, "1 - 2", "Portata").isNull());
    EXPECT_EQ(l.riga(3, "1 - 2", "Portata").toDouble(), 1500);
    EXPECT_TRUE(l.valvole().empty());
    // The supply tree is the one saved with its rows: unsized, and without the pipe imposed in memory.
    EXPECT_FALSE(l.radici[0]->Item(1).TuboImposto);
    EXPECT_EQ(l.radici[0]->Item(1).DPTubo, 0);
    EXPECT_NEAR(l.radici[1]->Item(1).DPTubo, dpMain, 1e-9);
    RigheCalcolo::RadiciRete salvati;
    RigheCalcolo::NuoveRadici(salvati);
    AnalisiReti::Carica(*l.db, {salvati[0].get(), salvati[1].get(), salvati[2].get()});
    EXPECT_EQ(salvati[0]->Item(1).DPTubo, 0);
    EXPECT_NEAR(salvati[1]->Item(1).DPTubo, dpMain, 1e-9);
}

// No catalogue pipe carries the flow of the units' segments: the first segment left without a pipe is
// named, and both trees stay as saved under their rows.
TEST(BilanciaReti, ASegmentNoCataloguePipeCarriesIsNamedAndTheTreesStayAsSaved) {
    LavoroTee l;
    l.tubi = {l.tubi[0]}; // 16 mm only
    const CalcoloReti::EsitoCalcolo esito = l.calcola(true);
    EXPECT_TRUE(esito.eseguito);
    EXPECT_FALSE(esito.andata);
    EXPECT_FALSE(esito.ritorno);
    EXPECT_EQ(l.finestra.avvisi, (std::vector<int>{598, 599}));
    EXPECT_EQ(l.finestra.tratti, (QStringList{modLingua::Testo(870).arg("2 - 1", "1000"),
                                              modLingua::Testo(870).arg("2 - 1", "1000")}));
    EXPECT_EQ(l.db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiAnalisiReti WHERE DPTubo <> 0 OR "
                                          "IDTuboScelto <> 0"))
                  .toInt(),
              0);
    EXPECT_TRUE(l.generale("PortataPompa").isNull());
}

TEST(BilanciaReti, NoDesignDropSizesNeitherNetwork) {
    for (double j : {0.0, -1.0, std::nan("")}) {
        LavoroTee l;
        l.dpLineare = j;
        const CalcoloReti::EsitoCalcolo esito = l.calcola(true);
        EXPECT_TRUE(esito.eseguito);
        EXPECT_EQ(l.finestra.avvisi, (std::vector<int>{598, 599})) << j;
        EXPECT_EQ(l.finestra.tratti, (QStringList{"", ""})) << j;
        EXPECT_TRUE(l.generale("PortataPompa").isNull()) << j;
    }
}

TEST(BilanciaReti, AFailedWriteLeavesTheRowsAndTheTreesAsTheyWere) {
    LavoroTee l;
    l.db->exec(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON StampaDPBilanciamento "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(l.calcola(true), AppError);
    EXPECT_TRUE(l.riga(2, "1 - 2", "Portata").isNull());
    EXPECT_EQ(l.generale("PortataPompa").toDouble(), 7);
    EXPECT_EQ(l.generale("PrevalenzaPompa_A").toDouble(), 8);
    EXPECT_EQ(l.finestra.eseguiti, 0);
    // The trees are their saved copy again: not balanced.
    EXPECT_EQ(l.radici[0]->Item(1).DPTubo, 0);
    EXPECT_EQ(l.radici[0]->Item(1).TrattiAValle->Count(), 2);
    EXPECT_EQ(l.db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiAnalisiReti WHERE DPTubo <> 0")).toInt(),
              0);
}

TEST(CaricaCorrezioniReti, EveryRowReachesTheSegmentWithItsKey) {
    LavoroTee l;
    l.db->exec(QStringLiteral("UPDATE DatiTubiCalcolo SET LunghezzaTot = 12.5, CorrLunghezza = 0.5, "
                              "AltreCurve = NULL WHERE TipoDiRete = 3 AND Nodi = '2 - 2'"));
    l.radici[1]->Item(1).TrattiAValle->Item(2).AltreCurve = 4;
    CalcoloReti::CaricaCorrezioniReti(*l.db, l.radici);
    const TrattoRete& u2 = l.radici[1]->Item(1).TrattiAValle->Item(2);
    EXPECT_EQ(u2.Lunghezza, 12.5);
    EXPECT_EQ(u2.CorrezLunghezza, 0.5);
    EXPECT_EQ(u2.AltreCurve, 0); // Null reads 0
    EXPECT_EQ(l.radici[0]->Item(1).TrattiAValle->Item(2).Lunghezza, 3);
}

TEST(PompaDellaRete, TakesTheWholeRoot) {
    TrattiDalNodo radice;
    EXPECT_FALSE(PompaDellaRete(radice).has_value());
    TrattoRete& a = radice.Add();
    a.PortataAValle = 800;
    a.DPTubo = 40;
    a.DPAValle = 500;
    a.DPBilanciamento = 10;
    EXPECT_EQ(PompaDellaRete(radice)->portata, 800); // one pipe: its own values
    EXPECT_EQ(PompaDellaRete(radice)->prevalenza, 550);
    TrattoRete& b = radice.Add();
    b.PortataAValle = 300;
    b.DPTubo = 20;
    b.DPAValle = 600;
    const PompaRete due = *PompaDellaRete(radice);
    EXPECT_EQ(due.portata, 1100);   // both pipes' water passes the pump
    EXPECT_EQ(due.prevalenza, 620); // the farther branch sets the head
}

TEST(ValvoleBilanciamento, PairsTheRowsOfEachUnit) {
    const QHash<QString, QString> unita{{"a1", "V1"}, {"r1", "V1"}, {"a2", "V2"},
                                        {"r2", "V2"}, {"a3", "V3"}, {"r3", "V3"}};
    struct Caso {
        const char* nome;
        std::vector<RigaTerminale> righe;
        std::vector<std::pair<QString, double>> attese; // Tratto_andata, DPBil
    };
    const Caso casi[] = {
        {"0 + 0 is not listed, 0 + 5 is",
         {{"a1", 2, "1 - 1", 100, 0},
          {"r1", 3, "7 - 1", 100, 0},
          {"a2", 2, "1 - 2", 200, 0},
          {"r2", 3, "7 - 2", 200, 5}},
         {{"1 - 2", 5}}},
        {"no rows", {}, {}},
        // V2 is connected on its return side only: the pairing by position would join it to V3's supply.
        {"a one-sided unit",
         {{"a1", 2, "1 - 1", 100, 3},
          {"r1", 3, "7 - 1", 100, 4},
          {"r2", 3, "7 - 2", 200, 6},
          {"a3", 2, "1 - 3", 300, 1},
          {"r3", 3, "7 - 3", 300, 1}},
         {{"1 - 1", 7}, {"1 - 3", 2}, {"7 - 2", 6}}}, // V2's group comes at its row "r2"
        {"an attachment no unit owns stands alone",
         {{"x9", 2, "1 - 9", 50, 8}, {"r1", 3, "7 - 1", 100, 2}},
         {{"7 - 1", 2}, {"1 - 9", 8}}},
        {"node numbers with a quote",
         {{"a1", 2, "1 - 'A", 100, 3}, {"r1", 3, "7 - 'A", 100, 0}},
         {{"1 - 'A", 3}}},
        {"rows out of order",
         {{"r3", 3, "7 - 3", 300, 1},
          {"r1", 3, "7 - 1", 100, 2},
          {"a3", 2, "1 - 3", 300, 1},
          {"a1", 2, "1 - 1", 100, 0}},
         {{"1 - 1", 2}, {"1 - 3", 2}}},
    };
    for (const Caso& c : casi) {
        std::vector<std::pair<QString, double>> lette;
        for (const RigaValvola& v : ValvoleBilanciamento(c.righe, unita)) {
            lette.emplace_back(v.Tratto_andata, v.DPBil);
        }
        EXPECT_EQ(lette, c.attese) << c.nome;
    }
    // The flow is the supply row's, the return row's without one.
    const auto v = ValvoleBilanciamento({{"a1", 2, "1 - 1", 100, 3}, {"r2", 3, "7 - 2", 250, 6}}, unita);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].Portata, 100);
    EXPECT_EQ(v[1].Portata, 250);
}

TEST(CreaTabellaDPBilanciamento, DoorUnitsAndRowsWithoutAUnitAreNotListed) {
    JobFixture job;
    auto db = job.open();
    db->exec(QStringLiteral("INSERT INTO StampaDPBilanciamento VALUES ('old', 1, 1)"));
    db->exec(QStringLiteral(
        "INSERT INTO DatiTubiCalcolo (TipoEstremo, IDEstremo, TipoDiRete, Nodi, Portata, DPBil) "
        "VALUES (1000, 'u1', 2, '1 - 1', 100, 30), (-1, ' ', 2, '1 - 2', 100, 30), "
        "(1000, 'u2', 3, '5 - 1', 100, 30)"));
    CalcoloReti::CreaTabellaDPBilanciamento(*db);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM StampaDPBilanciamento")).toInt(), 0);
}

TEST(ImponiTubo, TheImposedPipeSurvivesRicalcolaAndCalcolaDropsIt) {
    LavoroTee l;
    l.calcola(true);
    // U2 of the supply network (27.3 mm chosen) gets the 41.8 mm pipe.
    const std::int32_t idU2 = l.radici[0]->Item(1).TrattiAValle->Item(2).ID_Tratto;
    EXPECT_EQ(l.radici[0]->CercaCodiceTubo(idU2), 3);
    ASSERT_TRUE(CalcoloReti::ImponiTubo(*l.db, l.radici, 0, idU2, 5, "DN5"));
    EXPECT_EQ(l.riga(2, "2 - 2", "DNTubo").toString(), "DN5");
    EXPECT_EQ(l.riga(2, "2 - 2", "DPTubo").toDouble(), 11); // the rest waits for the next run
    EXPECT_EQ(l.db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiAnalisiReti WHERE TuboImposto = 1 AND "
                                          "IDTuboScelto = 5"))
                  .toInt(),
              1);
    l.calcola(false); // "Ricalcola"
    EXPECT_EQ(l.radici[0]->CercaCodiceTubo(idU2), 5);
    EXPECT_EQ(l.riga(2, "2 - 2", "DNTubo").toString(), "DN5");
    EXPECT_NEAR(l.radici[0]->Item(1).TrattiAValle->Item(2).Velocita, 0.36 * 500 / (41.8 * 41.8), 1e-12);
    l.calcola(true); // "Calcola"
    EXPECT_EQ(l.radici[0]->CercaCodiceTubo(idU2), 3);
    EXPECT_EQ(l.riga(2, "2 - 2", "DNTubo").toString(), "DN3");
}

TEST(ImponiTubo, TheReturnViewChangesTheReturnTreeOnly) {
    LavoroTee l;
    l.calcola(true);
    const std::int32_t idMainR = l.radici[1]->Item(1).ID_Tratto;
    EXPECT_FALSE(CalcoloReti::ImponiTubo(*l.db, l.radici, 0, idMainR, 5, "DN5")); // not in the supply tree
    EXPECT_EQ(l.riga(3, "1 - 2", "DNTubo").toString(), "DN4");
    ASSERT_TRUE(CalcoloReti::ImponiTubo(*l.db, l.radici, 1, idMainR, 5, "DN5"));
    EXPECT_TRUE(l.radici[1]->Item(1).TuboImposto);
    EXPECT_FALSE(l.radici[0]->Item(1).TuboImposto);
    EXPECT_EQ(l.riga(3, "1 - 2", "DNTubo").toString(), "DN5");
    EXPECT_EQ(l.riga(2, "1 - 2", "DNTubo").toString(), "DN4");
}

TEST(ImponiTubo, AFailedSaveLeavesTheTreeAndTheRow) {
    LavoroTee l;
    l.calcola(true);
    l.db->exec(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON DatiAnalisiReti "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const std::int32_t id = l.radici[0]->Item(1).ID_Tratto;
    EXPECT_THROW(CalcoloReti::ImponiTubo(*l.db, l.radici, 0, id, 5, "DN5"), AppError);
    EXPECT_FALSE(l.radici[0]->Item(1).TuboImposto);
    EXPECT_EQ(l.radici[0]->CercaCodiceTubo(id), 4);
    EXPECT_EQ(l.riga(2, "1 - 2", "DNTubo").toString(), "DN4");
}

} // namespace
