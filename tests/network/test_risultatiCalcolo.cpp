/*
 * Checks two steps around pipe sizing: reading the pipes on offer from the catalogue, and writing
 * the results held in the segment tree back to the job database. The write walks the tree and
 * updates rows that already exist, matched by ID_Tratto, so the rows must be inserted first and
 * their keys copied into the segments. It rounds several values on the way and leaves the
 * transaction to the caller.
 */
#include "core/Database.h"
#include "network/CatalogoTubi.h"
#include "network/RisultatiCalcolo.h"
#include "selection/Catalogo.h"
#include "support/CatalogueFixture.h"
#include "support/JobFixture.h"

#include <gtest/gtest.h>

namespace {

// A calculation row as the analysis leaves it, before any result.
qint64 riga(Database& db) {
    return db.insert(QStringLiteral("INSERT INTO DatiTubiCalcolo (TipoDiRete, Portata) VALUES (2, 0)"));
}

} // namespace

TEST(ScriviRisultatiRete, UpdatesEachSegmentsRowByItsKeyAndSkipsTheMissingOnes) {
    JobFixture job;
    auto db = job.open();
    const qint64 idNodo = riga(*db);
    const qint64 idUnita = riga(*db);
    const qint64 altra = riga(*db); // of no segment: untouched

    TrattiDalNodo radice;
    TrattoRete& nodo = radice.Add();
    nodo.ID_Tratto = std::int32_t(idNodo);
    nodo.PortataAValle = 1234.56;
    nodo.Velocita = 0.456;
    nodo.DPTubo = 20.5; // rounds half away from zero: 21
    nodo.DPAValle = 300.4;
    nodo.DNTubo = "DN 32";
    nodo.DITubo = 36.0f;
    nodo.DETubo = 42.4f;
    nodo.NomeTubo = "Tubo 'DN 32'";
    nodo.TuboImposto = true;
    nodo.TrattiAValle = std::make_unique<TrattiDalNodo>();
    TrattoRete& unita = nodo.TrattiAValle->Add();
    unita.ID_Tratto = std::int32_t(idUnita);
    unita.TrattoTerminale = true;
    unita.TipoDiTratto = 2;
    unita.DPAValle = 550;
    unita.DPTubo = 10.2;
    unita.DPBilanciamento = 40.6;
    TrattoRete& senzaRiga = nodo.TrattiAValle->Add(); // its row was deleted
    // An update for a key with no row changes nothing and is no error. No row is inserted instead,
    // so the table still counts 3 at the end.
    senzaRiga.ID_Tratto = 999;
    senzaRiga.TrattoTerminale = true;
    TrattoRete& mai = nodo.TrattiAValle->Add(); // never had a row
    mai.TrattoTerminale = true;

    {
        Transaction transaction(*db);
        ScriviRisultatiRete(*db, radice);
        transaction.commit();
    }
    Query n = db->query(QStringLiteral("SELECT * FROM DatiTubiCalcolo WHERE ID_Tratto = ?"), {idNodo});
    ASSERT_TRUE(n.next());
    EXPECT_EQ(n.number("Portata"), 1234.6);
    EXPECT_EQ(n.number("Velocita"), 0.46);
    EXPECT_EQ(n.number("DPTubo"), 21);
    EXPECT_EQ(n.number("DPBil"), 0);
    EXPECT_EQ(n.number("DPTermo"), 0);
    EXPECT_EQ(n.number("DPValle"), 321); // 300.4 + 0 + 20.5
    EXPECT_EQ(n.text("DNTubo"), "DN 32");
    EXPECT_EQ(n.value("DITubo").toFloat(), 36.0f);
    // The field is a float and 42.4 has no exact binary form, so the stored value is brought back
    // to float before comparing; as a double it would differ from the literal 42.4.
    EXPECT_EQ(n.value("DETubo").toFloat(), 42.4f);
    EXPECT_EQ(n.text("NomeTubo"), "Tubo 'DN 32'");
    EXPECT_EQ(n.value("TuboImposto").toInt(), 1);
    Query u = db->query(QStringLiteral("SELECT * FROM DatiTubiCalcolo WHERE ID_Tratto = ?"), {idUnita});
    ASSERT_TRUE(u.next());
    EXPECT_EQ(u.number("DPBil"), 41);
    // For the terminal segment DPAValle also goes to DPTermo, 550 here; the inner node, with
    // 300.4, stores 0 there.
    EXPECT_EQ(u.number("DPTermo"), 550);
    EXPECT_EQ(u.number("DPValle"), 601); // 550 + 40.6 + 10.2
    EXPECT_EQ(u.value("TuboImposto").toInt(), 0);
    EXPECT_TRUE(u.text("DNTubo").isEmpty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo")).toInt(), 3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Portata FROM DatiTubiCalcolo WHERE ID_Tratto = ?"), {altra})
                  .toDouble(),
              0);

    // Inside the caller's transaction: rolled back with it.
    nodo.PortataAValle = 1;
    {
        Transaction transaction(*db);
        // No commit follows, so leaving the scope rolls the write back. The old 1234.6 can be read
        // again only if the function does not commit by itself.
        ScriviRisultatiRete(*db, radice);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Portata FROM DatiTubiCalcolo WHERE ID_Tratto = ?"), {idNodo})
                  .toDouble(),
              1234.6);
}

TEST(TubiDelCatalogo, TheSampleCataloguesPipesInStoredOrderAndTheLanguageAsked) {
    CatalogueFixture campione(CatalogueFixture::Tables::Sample);
    catalogo::Catalogo c(campione.path);
    const std::vector<TuboCatalogo> tubi = TubiDelCatalogo(c, 1000);
    // A wrong size has to stop the test here, since front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(tubi.size(), 11u);
    EXPECT_EQ(tubi.front().idTubo, 1);
    EXPECT_EQ(tubi.front().dNom, "DN 15");
    EXPECT_EQ(tubi.front().dInt, 16.1);
    EXPECT_EQ(tubi.front().dExt, 21.3);
    EXPECT_EQ(tubi.front().formulaDp, 1);
    EXPECT_TRUE(tubi.front().descrizione.startsWith("Steel pipe"));
    EXPECT_EQ(tubi.back().dInt, 155.1);
}
