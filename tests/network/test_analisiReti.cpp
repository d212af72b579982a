/*
 * Checks that the three segment trees of a job survive being written to the DatiAnalisiReti table
 * and read back, and how stored values are read when they are damaged. Trees are built by
 * generators or by hand, given varied field values, saved through AnalisiReti::Salva and loaded
 * into fresh roots with Carica; flat pre-order lists then pair each segment with its copy. The
 * position of a root in the call is its number in the QualeRete column, so both calls must list
 * the roots in the same order. Other tests look at the raw rows, feed the list readers odd texts,
 * and make a save fail midway to see that the earlier rows stay.
 */
#include "core/Database.h"
#include "network/AnalisiReti.h"
#include "support/Errors.h"
#include "support/JobFixture.h"
#include "support/network/NetworkTrees.h"

#include <QSqlRecord>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Lists the segments as pointers into the tree, so the tree must outlive the list and keep its
// segments in place. Two trees of the same shape give lists that match index by index.
std::vector<TrattoRete*> tutti(TrattiDalNodo& radice) {
    std::vector<TrattoRete*> elenco;
    std::vector<TrattiDalNodo*> pila{&radice};
    // Pre-order, children in order.
    std::vector<std::pair<TrattiDalNodo*, TrattiDalNodo::iterator>> livelli{{&radice, radice.begin()}};
    // An explicit stack of levels replaces recursion, so a chain thousands of levels deep does not
    // use up the call stack.
    while (!livelli.empty()) {
        auto& [tratti, it] = livelli.back();
        if (it == tratti->end()) {
            livelli.pop_back();
            continue;
        }
        // The iterator moves on before a child level is pushed, so the walk resumes at the next
        // sibling when that level is done. The push may reallocate the vector and invalidate both
        // bindings, so neither is used after it.
        TrattoRete& t = *it++;
        elenco.push_back(&t);
        // Children under a terminal are skipped, as they are not saved either; listing them would
        // make the two lists differ in length.
        if (!t.TrattoTerminale && t.TrattiAValle) {
            livelli.emplace_back(t.TrattiAValle.get(), t.TrattiAValle->begin());
        }
    }
    return elenco;
}

// Every field, both lists and the shape (the number of children of each segment).
void uguali(const TrattoRete& a, const TrattoRete& b, int i) {
    // The index is added to each failure message, which tells which segment of thousands differs.
    SCOPED_TRACE(i);
    EXPECT_EQ(a.XStart, b.XStart);
    EXPECT_EQ(a.YStart, b.YStart);
    EXPECT_EQ(a.XStop, b.XStop);
    EXPECT_EQ(a.YStop, b.YStop);
    // Doubles are compared exactly, not within a tolerance: storing a number must not change it at
    // all.
    EXPECT_EQ(a.Lunghezza, b.Lunghezza);
    EXPECT_EQ(a.CorrezLunghezza, b.CorrezLunghezza);
    EXPECT_EQ(a.Curve, b.Curve);
    EXPECT_EQ(a.AltreCurve, b.AltreCurve);
    EXPECT_EQ(a.ID_Tratto, b.ID_Tratto);
    EXPECT_EQ(a.TrattoTerminale, b.TrattoTerminale);
    EXPECT_EQ(a.Tipologia, b.Tipologia);
    EXPECT_EQ(a.PortataAValle, b.PortataAValle);
    EXPECT_EQ(a.DPAValle, b.DPAValle);
    EXPECT_EQ(a.DPBilanciamento, b.DPBilanciamento);
    EXPECT_EQ(a.ID_TrattoPadre, b.ID_TrattoPadre);
    EXPECT_EQ(a.NodoIniziale, b.NodoIniziale);
    EXPECT_EQ(a.NodoFinale, b.NodoFinale);
    EXPECT_EQ(a.Bilanciato, b.Bilanciato);
    EXPECT_EQ(a.TuboImposto, b.TuboImposto);
    EXPECT_EQ(a.IDTuboScelto, b.IDTuboScelto);
    EXPECT_EQ(a.DPTubo, b.DPTubo);
    EXPECT_EQ(a.Velocita, b.Velocita);
    EXPECT_EQ(a.NomeTubo, b.NomeTubo);
    EXPECT_EQ(a.DNTubo, b.DNTubo);
    EXPECT_EQ(a.DITubo, b.DITubo);
    EXPECT_EQ(a.DETubo, b.DETubo);
    EXPECT_EQ(a.GiaAssegnato, b.GiaAssegnato);
    EXPECT_EQ(a.IDUnivoco, b.IDUnivoco);
    EXPECT_EQ(a.TipoDiTratto, b.TipoDiTratto);
    EXPECT_EQ(a.TipoNodoCollegato, b.TipoNodoCollegato);
    EXPECT_EQ(a.IDGraficoNodoEstremo, b.IDGraficoNodoEstremo);
    EXPECT_EQ(a.DPAbbinamento, b.DPAbbinamento);
    EXPECT_EQ(a.DPTerminale, b.DPTerminale);
    EXPECT_EQ(a.NumeroEstremoCollegato, b.NumeroEstremoCollegato);
    EXPECT_EQ(a.NumeroEstremoCollegatoBAbb, b.NumeroEstremoCollegatoBAbb);
    // The two lists are compared through the text that represents them, which covers all their
    // elements at once.
    EXPECT_EQ(AnalisiReti::TestoIDGrafici(a), AnalisiReti::TestoIDGrafici(b));
    EXPECT_EQ(AnalisiReti::TestoAngoli(a), AnalisiReti::TestoAngoli(b));
    // A missing child list counts as 0, so it is taken as equal to an empty one.
    EXPECT_EQ(a.TrattiAValle ? a.TrattiAValle->Count() : 0, b.TrattiAValle ? b.TrattiAValle->Count() : 0);
}

// Gives every field a value of its own, as an analysed and calculated tree has them.
void calcola(TrattiDalNodo& radice, std::int32_t seme) {
    // Numbering of end nodes starts at 2 because each root segment begins at node 1. The counter
    // is declared outside the loop to serve all the root segments.
    std::int32_t prossimo = 2;
    for (TrattoRete& t : radice) {
        t.AssegnaNumerazioneEstremi(1, prossimo);
    }
    int i = seme;
    for (TrattoRete* t : tutti(radice)) {
        // Counting up before use makes the first value seme + 1, so a seed of 0 never leads to a
        // division by zero in DPTubo. The different moduli keep neighbouring fields from repeating
        // together: for i = 8, CorrezLunghezza is 0.25, AltreCurve 2 and IDTuboScelto 9.
        ++i;
        t->CorrezLunghezza = (i % 7) * 0.25;
        t->AltreCurve = i % 3;
        t->ID_TrattoPadre = i - 1;
        t->PortataAValle = 100.5 + i;
        t->DPAValle = 10.25 * (i % 13);
        t->DPBilanciamento = i % 5 ? 0 : 12.5;
        t->Bilanciato = i % 9 == 0;
        t->TuboImposto = i % 4 == 0;
        t->GiaAssegnato = t->TuboImposto;
        t->IDTuboScelto = 1 + i % 11;
        // Most of these quotients have no exact binary or short decimal form, so a loss of
        // precision in storage would show.
        t->DPTubo = 1.0 / i;
        t->Velocita = 0.01 * (i % 100);
        // Quotes and a character outside ASCII test the passing of text to the database; each
        // sixth segment gets a single blank, which must not come back empty.
        t->NomeTubo =
            i % 6 ? QStringLiteral("Tubo acciaio DN %1 'medio' ½\"").arg(i % 11) : QStringLiteral(" ");
        t->DNTubo = i % 6 ? QStringLiteral("DN %1").arg(i % 11) : QStringLiteral(" ");
        t->DITubo = 27.3f + float(i % 4);
        t->DETubo = 33.7f;
        t->DPAbbinamento = i % 2;
        t->NumeroEstremoCollegatoBAbb = i % 2 ? QStringLiteral(" ") : QStringLiteral("3,1");
    }
}

// A column name cannot be a bound parameter, so it is put into the SQL text; the id is bound.
QVariant valore(Database& db, const QString& campo, qint64 id) {
    return db.scalar(QStringLiteral("SELECT %1 FROM DatiAnalisiReti WHERE ID = ?").arg(campo), {id});
}

int righe(Database& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM DatiAnalisiReti")).toInt();
}

} // namespace

TEST(AnalisiReti, ARoundTripGivesBackEveryTreeFieldByField) {
    JobFixture job;
    auto db = job.open();
    // A deep chain (3,000 levels, not merged) on the supply root; on the return root an irregular tree
    // of three root segments, the first with 300 more units; the third root empty.
    GeneratedNetwork catena = makeChain(3000, 4);
    // A seed of 5000 for this tree, against 0 for the chain, gives the two trees different values,
    // so segments loaded under the wrong root would be noticed.
    GeneratedNetwork pettine = makeRandomTree(2000, 9, 3);
    pettine.setNetwork(3);
    for (int i = 0; i < 300; ++i) {
        TrattoRete& unita = pettine.primo().TrattiAValle->Add();
        unita.TrattoTerminale = true;
        unita.TipoDiTratto = 3;
        // Ids from 100000 up keep these units apart from the generated segments.
        unita.IDUnivoco = 100000 + i;
        unita.AddIDGrafico(QStringLiteral("U%1").arg(i));
    }
    calcola(*catena.radice, 0);
    calcola(*pettine.radice, 5000);
    TrattiDalNodo terza;
    AnalisiReti::Salva(*db, {catena.radice.get(), pettine.radice.get(), &terza});
    // The generator's count does not include the 300 units added by hand, and the empty third root
    // adds no row.
    EXPECT_EQ(righe(*db), catena.tratti + pettine.tratti + 300);

    std::array<TrattiDalNodo, 3> lette;
    AnalisiReti::Carica(*db, {&lette[0], &lette[1], &lette[2]});
    const std::vector<TrattoRete*> a0 = tutti(*catena.radice), b0 = tutti(lette[0]);
    const std::vector<TrattoRete*> a1 = tutti(*pettine.radice), b1 = tutti(lette[1]);
    // The loops below index both lists by the length of the first, so a difference in size must
    // stop the test here.
    ASSERT_EQ(a0.size(), b0.size());
    ASSERT_EQ(a1.size(), b1.size());
    EXPECT_EQ(lette[2].Count(), 0);
    for (std::size_t i = 0; i < a0.size(); ++i) {
        uguali(*a0[i], *b0[i], int(i));
    }
    for (std::size_t i = 0; i < a1.size(); ++i) {
        uguali(*a1[i], *b1[i], int(i));
    }

    // Sized and balanced, both copies give the same results.
    std::vector<TuboCatalogo> catalogo;
    // Inner diameters run from 8 to 1600 in steps of 8, with the outer one 6 larger: entry 3 has
    // 24 and 30.
    for (int i = 1; i <= 200; ++i) {
        catalogo.push_back({i, QStringLiteral("DN%1").arg(i), 8.0 * i, 8.0 * i + 6, 1, QString()});
    }
    // The original and the loaded tree go through the same calculation with the same catalogue.
    // Equal results show that the loaded copy can be worked on further, not merely displayed.
    for (TrattiDalNodo* radice : {pettine.radice.get(), &lette[1]}) {
        radice->AzzeraCalcoliPrecedenti(false);
        ASSERT_TRUE(radice->Bilanciati(catalogo, 10));
    }
    for (std::size_t i = 0; i < a1.size(); ++i) {
        ASSERT_EQ(a1[i]->DPBilanciamento, b1[i]->DPBilanciamento) << i;
        ASSERT_EQ(a1[i]->IDTuboScelto, b1[i]->IDTuboScelto) << i;
    }

    // Saving again replaces the rows: empty roots leave an empty table.
    TrattiDalNodo vuote[3];
    AnalisiReti::Salva(*db, {&vuote[0], &vuote[1], &vuote[2]});
    EXPECT_EQ(righe(*db), 0);
}

// Looks at the columns themselves, since a round trip alone would not notice a change of stored
// format that writing and reading share.
TEST(AnalisiReti, TheStoredRowsOfOneSegment) {
    JobFixture job;
    auto db = job.open();
    TrattiDalNodo radice;
    TrattoRete& nodo = radice.Add();
    nodo.TrattiAValle = std::make_unique<TrattiDalNodo>();
    TrattoRete& unita = nodo.TrattiAValle->Add();
    unita.TrattoTerminale = true;
    // The blanks around the id are expected to be gone in the stored text, "12*13*".
    unita.AddIDGrafico(" 12 ");
    unita.AddIDGrafico("13");
    // The first number is the cell and the second the count to add. Cells 0 and 179 are the two
    // ends of the 180.
    unita.AddAngolo(90, 2);
    unita.AddAngolo(0, 1);
    unita.AddAngolo(179, 1234);
    unita.DITubo = 21.6f;
    unita.IDGraficoNodoEstremo = "";
    unita.TrattiAValle = std::make_unique<TrattiDalNodo>(); // a terminal's children are not saved
    unita.TrattiAValle->Add();
    TrattiDalNodo vuota;
    AnalisiReti::Salva(*db, {&vuota, &radice, &vuota});
    ASSERT_EQ(righe(*db), 2);
    // A parent of -1 marks a segment hanging directly from a root. The row ids are looked up
    // rather than assumed.
    const qint64 idNodo = db->scalar("SELECT ID FROM DatiAnalisiReti WHERE ID_Padre = -1").toLongLong();
    const qint64 idUnita =
        db->scalar("SELECT ID FROM DatiAnalisiReti WHERE ID_Padre = ?", {idNodo}).toLongLong();
    // The tree was passed in second place, so its rows carry 1.
    EXPECT_EQ(valore(*db, "QualeRete", idNodo).toInt(), 1);
    EXPECT_EQ(valore(*db, "NomeTubo", idNodo).toString(), " ");
    EXPECT_EQ(valore(*db, "DNTubo", idNodo).toString(), " ");
    // A segment without drawing ids is stored as one empty element, not as an empty text.
    EXPECT_EQ(valore(*db, "id_graficiLinee", idNodo).toString(), "*");
    QString zeri;
    for (int i = 0; i < 180; ++i) {
        zeri += "0*";
    }
    EXPECT_EQ(valore(*db, "AngoliLinee", idNodo).toString(), zeri);
    EXPECT_EQ(valore(*db, "id_graficiLinee", idUnita).toString(), "12*13*");
    // Cell 0 holds 1, 89 zeros fill cells 1 to 89, cell 90 holds 2, 88 zeros fill cells 91 to 178,
    // and cell 179 holds 1234: 180 elements in all. Each element takes two characters in the zero
    // text, hence the factor 2.
    QString angoli = "1*" + zeri.mid(2, 89 * 2) + "2*" + zeri.mid(0, 88 * 2) + "1234*";
    EXPECT_EQ(valore(*db, "AngoliLinee", idUnita).toString(), angoli);
    // Each value keeps its kind: flags and kinds as whole numbers, the float bore as a number.
    EXPECT_EQ(db->scalar("SELECT typeof(DITubo) || ' ' || typeof(TrattoTerminale) || ' ' || "
                         "typeof(TipoDiTratto) || ' ' || typeof(ID_Padre) || ' ' || typeof(XStart) || ' ' || "
                         "typeof(IDGraficoNodoEstremo) FROM DatiAnalisiReti WHERE ID = ?",
                         {idUnita})
                  .toString(),
              "real integer integer integer real text");
    EXPECT_FALSE(valore(*db, "IDGraficoNodoEstremo", idUnita).isNull()); // empty, not Null
    EXPECT_EQ(valore(*db, "TrattoTerminale", idUnita).toInt(), 1);
    EXPECT_EQ(valore(*db, "NumeroEstremoCollegato", idUnita).toString(), " ");

    std::array<TrattiDalNodo, 3> lette;
    AnalisiReti::Carica(*db, {&lette[0], &lette[1], &lette[2]});
    ASSERT_EQ(lette[1].Count(), 1);
    // Item counts from 1, while drawing ids count from 0.
    const TrattoRete& n = lette[1].Item(1);
    EXPECT_EQ(n.NomeTubo, " "); // comes back as stored
    // The lone "*" reads back as one empty id at index 0, so the last index is 0 and not -1.
    EXPECT_EQ(n.UltimoIDGrafico(), 0);
    EXPECT_EQ(n.GetIDGrafico(0), "");
    const TrattoRete& u = n.TrattiAValle->Item(1);
    EXPECT_EQ(u.GetIDGrafico(0), "12");
    EXPECT_EQ(u.GetIDGrafico(1), "13");
    EXPECT_EQ(u.GetNumAngoli(90), 2);
    EXPECT_EQ(u.TrattiAValle, nullptr);
}

// Each element counts only when its "*" follows. In the angle list the position of an element is
// its cell, so an empty or unreadable one still takes up a place.
TEST(AnalisiReti, StoredListsAreReadUpToTheirLastStar) {
    struct Caso {
        const char* testo;
        std::vector<std::pair<int, std::int32_t>> celle;
    };
    const Caso angoli[] = {
        {"3*4*", {{0, 3}, {1, 4}}},              // two elements: cells 0 and 1
        {"3*4", {{0, 3}}},                       // the last without its "*" is lost
        {"", {}},                                //
        {"**5*", {{2, 5}}},                      // empty elements count 0
        {"x*1.5*-2*40000*32767*", {{4, 32767}}}, // not whole numbers from 0 to 32767: 0
        // Leading zeros, signs and blanks read as whole numbers do; six or more digits too.
        {"007*000012*+3* 4*1234567*0000000009*", {{0, 7}, {1, 12}, {2, 3}, {3, 4}, {5, 9}}},
    };
    for (const Caso& c : angoli) {
        TrattoRete t;
        AnalisiReti::LeggiAngoli(t, c.testo);
        std::vector<std::pair<int, std::int32_t>> celle;
        for (int i = 0; i < 180; ++i) {
            // Only cells other than zero are collected, so the expected lists name just those.
            if (t.GetNumAngoli(i)) {
                celle.emplace_back(i, t.GetNumAngoli(i));
            }
        }
        EXPECT_EQ(celle, c.celle) << c.testo;
    }
    // Elements past cell 179 are ignored.
    QString lungo;
    // 200 elements are 20 more than there are cells; the reader must stop at cell 179 without
    // failing.
    for (int i = 0; i < 200; ++i) {
        lungo += "1*";
    }
    TrattoRete t;
    AnalisiReti::LeggiAngoli(t, lungo);
    EXPECT_EQ(t.GetNumAngoli(179), 1);

    struct CasoId {
        const char* testo;
        std::vector<QString> ids;
    };
    // Unlike the angles, empty elements between ids are dropped: "a**b*" gives two ids, not three.
    // Both "*" and an empty text leave the single empty id.
    const CasoId ids[] = {
        {"*", {""}}, {"12*13*", {"12", "13"}}, {"12*13", {"12"}}, {"", {""}}, {"a**b*", {"a", "b"}},
    };
    for (const CasoId& c : ids) {
        TrattoRete t;
        AnalisiReti::LeggiIDGrafici(t, c.testo);
        std::vector<QString> letti;
        for (int i = 0; i <= t.UltimoIDGrafico(); ++i) {
            letti.push_back(t.GetIDGrafico(i));
        }
        EXPECT_EQ(letti, c.ids) << c.testo;
    }
}

// Loading must neither fail nor run forever on rows that contradict each other. Rows that cannot
// be reached from an existing root are left out, and unreadable values become zero or empty.
TEST(AnalisiReti, ADamagedTableLoadsWhatLeadsToARoot) {
    JobFixture job;
    auto db = job.open();
    // IDUnivoco is set to the row's own id, so the checks can tell which rows were loaded. Extra
    // assignments go in by a second statement, as SQL text.
    auto riga = [&](qint64 id, qint64 padre, QVariant rete, int terminale, const QString& altro = {}) {
        db->exec(QStringLiteral("INSERT INTO DatiAnalisiReti (ID, ID_Padre, QualeRete, TrattoTerminale, "
                                "IDUnivoco) VALUES (?, ?, ?, ?, ?)"),
                 {id, padre, rete, terminale, id});
        if (!altro.isEmpty()) {
            db->exec(QStringLiteral("UPDATE DatiAnalisiReti SET %1 WHERE ID = ?").arg(altro), {id});
        }
    };
    riga(1, -1, 0, 0);           // a node whose children follow
    riga(2, 1, 0, 1);            // its unit
    riga(3, 1, 1, 1);            // of another root: not its child
    riga(4, 77, 0, 1);           // an orphan
    riga(5, -1, 0, 1);           // a unit at the root, with a child all the same
    riga(6, 5, 0, 0);            //   not loaded: a unit has no children
    riga(7, 8, 0, 0);            // a loop of parents never reaching a root
    riga(8, 7, 0, 0);            //
    riga(9, -1, 3, 0);           // a root that does not exist
    riga(10, -1, QVariant(), 0); // a Null root: counts as 0
    riga(11, -1, 2, 0,
         "Lunghezza = NULL, NomeTubo = NULL, DITubo = 'x', Tipologia = 99999, "
         "NodoFinale = 1e12, IDUnivoco = '12,6', id_graficiLinee = NULL, AngoliLinee = NULL");
    riga(12, -1, 1, 0); // a node without children
    std::array<TrattiDalNodo, 3> lette;
    AnalisiReti::Carica(*db, {&lette[0], &lette[1], &lette[2]});

    auto univoci = [](const TrattiDalNodo& t) {
        std::vector<std::int32_t> ids;
        for (const TrattoRete& s : t) {
            ids.push_back(s.IDUnivoco);
        }
        return ids;
    };
    // Row 9 is absent because only roots 0 to 2 exist, and row 10 is present because its Null root
    // reads as 0.
    EXPECT_EQ(univoci(lette[0]), (std::vector<std::int32_t>{1, 5, 10}));
    EXPECT_EQ(univoci(*lette[0].Item(1).TrattiAValle), (std::vector<std::int32_t>{2}));
    // A unit has no child list at all, while a node without child rows gets an empty one, as the
    // next check shows.
    EXPECT_EQ(lette[0].Item(2).TrattiAValle, nullptr);
    EXPECT_EQ(lette[0].Item(3).TrattiAValle->Count(), 0);
    EXPECT_EQ(univoci(lette[1]), (std::vector<std::int32_t>{12}));
    EXPECT_EQ(lette[1].Item(1).TrattiAValle->Count(), 0);
    ASSERT_EQ(lette[2].Count(), 1);
    const TrattoRete& guasto = lette[2].Item(1);
    EXPECT_EQ(guasto.Lunghezza, 0);
    EXPECT_TRUE(guasto.NomeTubo.isEmpty());
    EXPECT_EQ(guasto.DITubo, 0);
    EXPECT_EQ(guasto.Tipologia, 0); // does not fit 16 bits
    // 1e12 is beyond the range of a 32-bit integer, so it reads as 0 rather than as a truncated
    // number.
    EXPECT_EQ(guasto.NodoFinale, 0);
    EXPECT_EQ(guasto.IDUnivoco, 13); // a text with a decimal comma, rounded
    EXPECT_EQ(guasto.UltimoIDGrafico(), 0);
}

// A save replaces all rows, so the removal of the old ones must be undone too when an insert
// fails.
TEST(AnalisiReti, ASaveThatFailsHalfWayLeavesThePreviousRows) {
    JobFixture job;
    auto db = job.open();
    GeneratedNetwork prima = makeComb(50, 1);
    TrattiDalNodo vuota;
    AnalisiReti::Salva(*db, {prima.radice.get(), &vuota, &vuota});
    const int salvate = righe(*db);
    // The trigger is created only after this first save, so these rows are not subject to it.
    ASSERT_EQ(salvate, prima.tratti);
    // A trigger refuses the 30th segment of the next save.
    db->exec(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON DatiAnalisiReti WHEN NEW.IDUnivoco = 30 "
                            "BEGIN SELECT RAISE(ABORT, 'guasto di prova'); END"));
    GeneratedNetwork dopo = makeComb(80, 2);
    QString messaggio;
    // The failure must reach the caller as a database query error that still carries the trigger's
    // own text.
    EXPECT_EQ(errorNumber(
                  [&] {
                      AnalisiReti::Salva(*db, {dopo.radice.get(), &vuota, &vuota});
                  },
                  &messaggio),
              ErrorCodes::DatabaseQuery);
    EXPECT_TRUE(messaggio.contains("guasto di prova"));
    EXPECT_EQ(righe(*db), salvate);
    // A depth of 0 shows that the failed save left no transaction open, which would otherwise take
    // in later work on this connection.
    EXPECT_EQ(db->transactionDepth(), 0);
    std::array<TrattiDalNodo, 3> lette;
    AnalisiReti::Carica(*db, {&lette[0], &lette[1], &lette[2]});
    // Reading the tree back shows that the surviving rows still link up to a root, which the row
    // count alone does not prove.
    EXPECT_EQ(std::int32_t(tutti(lette[0]).size()), prima.tratti);
}
