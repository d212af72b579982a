/*
 * Checks the tree of pipe segments: a segment may own a collection of further segments, and a
 * collection can search or change what hangs below it. A segment also keeps a list of drawing ids
 * and a count of bends per angle cell, both of which answer out-of-range reads with an empty or
 * zero value, while a wrong position in a collection raises an error. Two keys are in use:
 * RemoveItem goes by IDUnivoco on its own level, the other searches go by ID_Tratto down the tree.
 */
#include "network/core/TrattoRete.h"
#include "support/Errors.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Ids of the segments of a collection, in order.
std::vector<std::int32_t> univoci(const TrattiDalNodo& tratti) {
    std::vector<std::int32_t> ids;
    for (const TrattoRete& t : tratti) {
        ids.push_back(t.IDUnivoco);
    }
    return ids;
}

// Both bounds are inclusive and a new segment has 0 for both, so a segment without ids gives one
// empty string, not an empty list.
std::vector<QString> idGrafici(const TrattoRete& t) {
    std::vector<QString> ids;
    for (std::int32_t i = t.PrimoIDGrafico(); i <= t.UltimoIDGrafico(); ++i) {
        ids.push_back(t.GetIDGrafico(i));
    }
    return ids;
}

// A root with segments 1 and 2; 1 has children 11 (terminal) and 12, 12 has the terminal 121. Each
// segment's ID_Tratto is ten times its IDUnivoco.
struct TreLivelli {
    TrattiDalNodo radice;
    TrattoRete& aggiungi(TrattiDalNodo& in, std::int32_t id, bool terminale) {
        TrattoRete& t = in.Add();
        t.IDUnivoco = id;
        // No value of one key occurs in the other, so a method that compares the wrong one finds
        // nothing.
        t.ID_Tratto = id * 10;
        t.TrattoTerminale = terminale;
        if (!terminale) {
            t.TrattiAValle = std::make_unique<TrattiDalNodo>();
        }
        return t;
    }
    TreLivelli() {
        // uno is still used after segment 2 has been added to the same collection, so Add must
        // leave earlier references valid.
        TrattoRete& uno = aggiungi(radice, 1, false);
        aggiungi(radice, 2, true);
        aggiungi(*uno.TrattiAValle, 11, true);
        TrattoRete& dodici = aggiungi(*uno.TrattiAValle, 12, false);
        aggiungi(*dodici.TrattiAValle, 121, true);
    }
    TrattoRete& t1() { return radice.Item(1); }
    TrattoRete& t12() { return t1().TrattiAValle->Item(2); }
    TrattoRete& t121() { return t12().TrattiAValle->Item(1); }
};

} // namespace

TEST(TrattoRete, ANewSegmentHasItsCreationValues) {
    TrattoRete t;
    EXPECT_EQ(t.NumeroEstremoCollegato, " ");
    EXPECT_EQ(t.NumeroEstremoCollegatoBAbb, " ");
    EXPECT_TRUE(t.IDGraficoNodoEstremo.isEmpty() && t.NomeTubo.isEmpty() && t.DNTubo.isEmpty());
    EXPECT_EQ(t.ID_Tratto, 0);
    EXPECT_EQ(t.TrattiAValle, nullptr);
    EXPECT_FALSE(t.TrattoTerminale || t.Bilanciato || t.TuboImposto || t.GiaAssegnato);
    EXPECT_EQ(t.Curve + t.Lunghezza + t.XStart + t.YStop + t.DPTubo + t.DITubo, 0);
    EXPECT_EQ(t.PrimoIDGrafico(), 0);
    EXPECT_EQ(t.UltimoIDGrafico(), 0);
    EXPECT_EQ(t.GetIDGrafico(0), "");
    EXPECT_EQ(t.PrimoNumAngolo(), 0);
    EXPECT_EQ(t.UltimoNumAngolo(), 179);
    for (int i = 0; i < 180; ++i) {
        ASSERT_EQ(t.GetNumAngoli(i), 0) << i;
    }
}

// A new list holds one empty entry, which a replaces. The empty string is appended after b, and c
// then overwrites it, leaving entries 0 to 2; index 3 is therefore the first one outside.
TEST(TrattoRete, TheLineIdListFillsAnEmptyLastEntryAndAppendsOtherwise) {
    TrattoRete t;
    t.AddIDGrafico("a");
    EXPECT_EQ(idGrafici(t), (std::vector<QString>{"a"}));
    t.AddIDGrafico("b");
    EXPECT_EQ(idGrafici(t), (std::vector<QString>{"a", "b"}));
    t.AddIDGrafico("");
    EXPECT_EQ(idGrafici(t), (std::vector<QString>{"a", "b", ""}));
    t.AddIDGrafico("c");
    EXPECT_EQ(idGrafici(t), (std::vector<QString>{"a", "b", "c"}));
    for (std::int32_t fuori : {-1, 3, 1000}) {
        EXPECT_EQ(t.GetIDGrafico(fuori), "") << fuori;
    }
}

TEST(TrattoRete, TheBendHistogramIgnoresCellsOutsideItsRange) {
    TrattoRete t;
    t.AddAngolo(90, 2);
    t.AddAngolo(90, 2);
    t.AddAngolo(180, 5);
    t.AddAngolo(-1, 5);
    t.AddAngolo(0, 1);
    t.AddAngolo(179, 3);
    EXPECT_EQ(t.GetNumAngoli(90), 4);
    EXPECT_EQ(t.GetNumAngoli(0), 1);
    EXPECT_EQ(t.GetNumAngoli(179), 3);
    EXPECT_EQ(t.GetNumAngoli(180), 0);
    EXPECT_EQ(t.GetNumAngoli(-1), 0);
    // Counts added out of order land in their cells; a count taken back to 0 reads 0.
    t.AddAngolo(45, 1);
    t.AddAngolo(90, -4);
    t.AddAngolo(91, 2);
    EXPECT_EQ(t.GetNumAngoli(45), 1);
    EXPECT_EQ(t.GetNumAngoli(90), 0);
    EXPECT_EQ(t.GetNumAngoli(91), 2);
    EXPECT_EQ(t.GetNumAngoli(179), 3);
}

TEST(TrattiDalNodo, AddsItemsAndRemovesByOneBasedPosition) {
    TrattiDalNodo tratti;
    EXPECT_EQ(tratti.Count(), 0);
    for (std::int32_t id : {7, 8, 9}) {
        tratti.Add().IDUnivoco = id;
    }
    EXPECT_EQ(tratti.Count(), 3);
    EXPECT_EQ(tratti.Item(1).IDUnivoco, 7);
    EXPECT_EQ(tratti.Item(3).IDUnivoco, 9);
    tratti.Remove(2);
    EXPECT_EQ(univoci(tratti), (std::vector<std::int32_t>{7, 9}));
    // Positions outside 1..Count are the subscript error, whatever the count.
    for (std::int32_t fuori : {0, -1, 3}) {
        EXPECT_TRUE(throwsAppError(ErrorCodes::SubscriptOutOfRange, [&] { tratti.Item(fuori); })) << fuori;
        EXPECT_TRUE(throwsAppError(ErrorCodes::SubscriptOutOfRange, [&] { tratti.Remove(fuori); })) << fuori;
    }
    EXPECT_EQ(tratti.Count(), 2);
    TrattiDalNodo vuota;
    EXPECT_TRUE(throwsAppError(ErrorCodes::SubscriptOutOfRange, [&] { vuota.Item(1); }));
}

TEST(TrattiDalNodo, RemoveItemLooksAtItsOwnLevelOnly) {
    struct Caso {
        std::int32_t idUnivoco;
        std::vector<std::int32_t> restano;
    };
    const Caso casi[] = {
        {2, {1}},      // a segment of the collection
        {99, {1, 2}},  // no segment has it
        {11, {1, 2}},  // only a child has it
        {121, {1, 2}}, // only a grandchild has it
    };
    for (const Caso& c : casi) {
        // Each case needs a new tree because RemoveItem changes it. Segment 1 is removed in none
        // of them, so t1 can still be used below.
        TreLivelli albero;
        albero.radice.RemoveItem(c.idUnivoco);
        EXPECT_EQ(univoci(albero.radice), c.restano) << c.idUnivoco;
        EXPECT_EQ(univoci(*albero.t1().TrattiAValle), (std::vector<std::int32_t>{11, 12})) << c.idUnivoco;
    }
    TrattiDalNodo vuota;
    // Unlike a bad position in Remove, an unknown key is ignored without an error.
    vuota.RemoveItem(0);
    EXPECT_EQ(vuota.Count(), 0);
}

TEST(TrattiDalNodo, TheKeySearchesFindASegmentAtAnyDepthAndTouchNothingElse) {
    TreLivelli albero;
    // The key 1210 belongs to segment 121, two levels below the root's own segments. Saving a pipe
    // also sets TuboImposto, on the matching segment alone.
    EXPECT_TRUE(albero.radice.SalvaCodiceTubo(1210, 44));
    EXPECT_EQ(albero.t121().IDTuboScelto, 44);
    EXPECT_TRUE(albero.t121().TuboImposto);
    for (TrattoRete* altro : {&albero.t1(), &albero.t12(), &albero.radice.Item(2)}) {
        EXPECT_EQ(altro->IDTuboScelto, 0);
        EXPECT_FALSE(altro->TuboImposto);
    }
    EXPECT_EQ(albero.radice.CercaCodiceTubo(1210), 44);
    // A result of 0 covers both cases, so a caller cannot tell a segment without a pipe from a
    // missing one; the false from SalvaCodiceTubo does report a missing key.
    EXPECT_EQ(albero.radice.CercaCodiceTubo(120), 0); // found, without a pipe
    EXPECT_EQ(albero.radice.CercaCodiceTubo(5), 0);   // not found
    EXPECT_FALSE(albero.radice.SalvaCodiceTubo(5, 1));

    EXPECT_TRUE(albero.radice.MemorizzaCorrezioni(110, 12.5, 1.25, 2));
    TrattoRete& undici = albero.t1().TrattiAValle->Item(1);
    EXPECT_EQ(undici.Lunghezza, 12.5);
    EXPECT_EQ(undici.CorrezLunghezza, 1.25);
    EXPECT_EQ(undici.AltreCurve, 2);
    EXPECT_FALSE(albero.radice.MemorizzaCorrezioni(3, 1, 1, 1));

    TrattiDalNodo vuota;
    EXPECT_EQ(vuota.CercaCodiceTubo(0), 0);
    EXPECT_FALSE(vuota.SalvaCodiceTubo(0, 1));
    EXPECT_FALSE(vuota.MemorizzaCorrezioni(0, 1, 1, 1));
}

TEST(TrattiDalNodo, ASearchDoesNotReadTheChildrenOfATerminalSegment) {
    // A terminal segment's children are no part of the tree, whatever it holds.
    TrattiDalNodo radice;
    TrattoRete& terminale = radice.Add();
    terminale.TrattoTerminale = true;
    // The flag decides, not the pointer: following the collection that is present would find key 5
    // and return true.
    terminale.TrattiAValle = std::make_unique<TrattiDalNodo>();
    terminale.TrattiAValle->Add().ID_Tratto = 5;
    EXPECT_FALSE(radice.SalvaCodiceTubo(5, 1));
}

TEST(TrattiDalNodo, ACollectionMadeInPlaceActsAsAnAssignedOne) {
    TrattiDalNodo radice;
    TrattoRete& nodo = radice.Add();
    EXPECT_TRUE(nodo.TrattiAValle == nullptr);
    // crea makes the collection, owned by the segment, and returns a reference to it, so children
    // can be added directly or in a chain, as below.
    TrattiDalNodo& figli = nodo.TrattiAValle.crea();
    EXPECT_EQ(nodo.TrattiAValle.get(), &figli);
    EXPECT_TRUE(nodo.TrattiAValle && figli.Count() == 0);
    figli.Add().ID_Tratto = 1;
    figli.Add().TrattiAValle.crea().Add().ID_Tratto = 3;
    EXPECT_TRUE(radice.SalvaCodiceTubo(3, 4));
    EXPECT_EQ(radice.CercaCodiceTubo(3), 4);
    // Made again, it is empty: the segments held before are released with their subtrees.
    EXPECT_EQ(nodo.TrattiAValle.crea().Count(), 0);
    EXPECT_TRUE(nodo.TrattiAValle != nullptr);
    EXPECT_EQ(radice.CercaCodiceTubo(3), 0);
}

TEST(TrattiDalNodo, ASearchTakesTheFirstMatchInPreOrder) {
    // Keys are unique in an analysis; when a caller repeats one, the shallower, earlier segment wins.
    TreLivelli albero;
    // The walk goes 1, 11, 12, 121, 2. With key 20 on both, 121 is met before 2 although it lies
    // deeper.
    albero.t121().ID_Tratto = 20; // as segment 2, which comes after 1's subtree
    albero.t12().ID_Tratto = 10;  // as segment 1, its grandparent
    EXPECT_TRUE(albero.radice.SalvaCodiceTubo(20, 7));
    EXPECT_EQ(albero.t121().IDTuboScelto, 7);
    EXPECT_EQ(albero.radice.Item(2).IDTuboScelto, 0);
    EXPECT_TRUE(albero.radice.SalvaCodiceTubo(10, 8));
    EXPECT_EQ(albero.t1().IDTuboScelto, 8);
    EXPECT_EQ(albero.t12().IDTuboScelto, 0);
    // A match without a pipe lets the search go on to a later one that has it.
    albero.radice.Item(2).IDTuboScelto = 0;
    albero.t121().IDTuboScelto = 0;
    // 121 is met first but has pipe 0, so CercaCodiceTubo goes on to segment 2 and returns 9.
    // SalvaCodiceTubo, by contrast, stops at its first match.
    albero.radice.Item(2).ID_Tratto = 30;
    albero.t121().ID_Tratto = 30;
    albero.radice.Item(2).IDTuboScelto = 9;
    EXPECT_EQ(albero.radice.CercaCodiceTubo(30), 9);
}

TEST(TrattiDalNodo, SetBilanciataMarksItsOwnSegmentsOnly) {
    TreLivelli albero;
    albero.radice.SetBilanciata(true);
    EXPECT_TRUE(albero.t1().Bilanciato && albero.radice.Item(2).Bilanciato);
    // Marking stops at the collection's own level, so a caller that wants the whole tree marked
    // has to visit each collection.
    EXPECT_FALSE(albero.t12().Bilanciato || albero.t1().TrattiAValle->Item(1).Bilanciato);
    albero.radice.SetBilanciata(false);
    EXPECT_FALSE(albero.t1().Bilanciato);
}
