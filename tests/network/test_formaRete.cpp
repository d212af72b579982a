/*
 * Exercises how a tree of pipe segments is shaped for calculation: counting the bends of a
 * segment's lines, merging a segment with its single child, recounting after a pipe moves, and
 * numbering the nodes. Most tests build a small tree by hand with the helpers below, call one
 * operation on a segment or collection, and compare what is left in the fields. The order of work
 * seen in the larger tests is to compact first, then number the nodes, then write the numbers out.
 * Bends live in two places that have to agree: a histogram indexed by whole degrees and the sum of
 * equivalent bends in Curve. The last tests repeat the sequence on generated networks, including
 * one deep enough to exhaust the stack if handled recursively.
 */
#include "network/core/TrattoRete.h"
#include "support/network/NetworkTrees.h"

#include <QHash>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

// Both bounds are inclusive. A segment that was given no pipe still yields one empty string,
// because its list starts out with a single empty slot; the merge cases below depend on seeing
// that slot.
std::vector<QString> idGrafici(const TrattoRete& t) {
    std::vector<QString> ids;
    for (std::int32_t i = t.PrimoIDGrafico(); i <= t.UltimoIDGrafico(); ++i) {
        ids.push_back(t.GetIDGrafico(i));
    }
    return ids;
}

// Joins consecutive points, so n points give n - 1 lines. The index starts at 1, so an empty or
// one-point list yields no lines instead of wrapping the unsigned size.
std::vector<LineaTubo> inAvanti(std::vector<std::pair<double, double>> punti) {
    std::vector<LineaTubo> linee;
    for (std::size_t i = 1; i < punti.size(); ++i) {
        linee.push_back({punti[i - 1].first, punti[i - 1].second, punti[i].first, punti[i].second});
    }
    return linee;
}

// The same lines walked from the far end: last line first, each with its ends swapped.
std::vector<LineaTubo> aRitroso(const std::vector<LineaTubo>& linee) {
    std::vector<LineaTubo> rovesciate;
    for (auto it = linee.rbegin(); it != linee.rend(); ++it) {
        rovesciate.push_back({it->x2, it->y2, it->x1, it->y1});
    }
    return rovesciate;
}

// Returns (degrees, count) pairs in ascending order of angle, leaving out the zeros, so an
// expected histogram can be written as a short list and an unexpected bend shows up as an extra
// pair.
std::vector<std::pair<int, std::int32_t>> celleNonVuote(const TrattoRete& t) {
    std::vector<std::pair<int, std::int32_t>> celle;
    for (int i = t.PrimoNumAngolo(); i <= t.UltimoNumAngolo(); ++i) {
        if (t.GetNumAngoli(i) != 0) {
            celle.emplace_back(i, t.GetNumAngoli(i));
        }
    }
    return celle;
}

// Creates the collection on first use only, so a terminal segment built here keeps a null
// TrattiAValle. IDUnivoco and ID_Tratto get the same value. Callers hold the returned reference
// while adding siblings, so they rely on Add() leaving earlier segments where they are.
TrattoRete& figlio(TrattoRete& padre, std::int32_t id, bool terminale) {
    if (!padre.TrattiAValle) {
        padre.TrattiAValle = std::make_unique<TrattiDalNodo>();
    }
    TrattoRete& t = padre.TrattiAValle->Add();
    t.IDUnivoco = id;
    t.ID_Tratto = id;
    t.TrattoTerminale = terminale;
    return t;
}

// Records what the node numbering writes.
struct NumeriScritti : UscitaNumeriRete {
    struct Numero {
        double x, y, altezza;
        QString testo;
        bool operator==(const Numero&) const = default;
    };
    // Kept in call order, so comparing the whole list checks the sequence in which numbers are
    // written as well as their values.
    std::vector<Numero> scritti;
    void ScriviNumero(double x, double y, double altezza, const QString& testo) override {
        scritti.push_back({x, y, altezza, testo});
    }
};

} // namespace

TEST(CalcolaAngoli, CountsTheBendsBetweenConsecutiveLines) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<double, double>> punti;
        std::vector<std::pair<int, std::int32_t>> celle;
        double curve;
    };
    // The angle is the one between the two lines at their shared point, so 180 is straight and 0
    // is a full reversal. Each bend is worth (180 - angle) / 60: 90 gives 1.5, 135 gives 0.75, 45
    // gives 2.25 and 0 gives 3.0. The second case sums 1.5 + 0.75 = 2.25. A straight joint leaves
    // no cell in the histogram.
    const Caso casi[] = {
        {"a right angle", {{0, 0}, {5, 0}, {5, 3}}, {{90, 1}}, 1.5},
        {"then 135°", {{0, 0}, {5, 0}, {5, 3}, {8, 6}}, {{90, 1}, {135, 1}}, 2.25},
        {"straight on", {{0, 0}, {5, 0}, {10, 0}}, {}, 0},
        {"turned straight back", {{0, 0}, {5, 0}, {2, 0}}, {{0, 1}}, 3.0},
        {"a sharp 45°", {{0, 0}, {4, 0}, {0, 4}}, {{45, 1}}, 2.25},
        {"almost straight",
         {{0, 0}, {100, 0}, {200, std::tan(std::numbers::pi / 180) * 100}},
         {{179, 1}},
         1.5 / 90},
    };
    for (const Caso& c : casi) {
        const std::vector<LineaTubo> linee = inAvanti(c.punti);
        // The drawing direction of a pipe must not matter, so each case has to give the same
        // histogram and sum when walked from the other end.
        for (const auto& verso : {linee, aRitroso(linee)}) {
            TrattoRete t;
            // A starting value that no case expects: the straight case has to write 0 over it, not
            // merely add nothing.
            t.Curve = 99;
            t.CalcolaAngoli(verso);
            EXPECT_EQ(celleNonVuote(t), c.celle) << c.nome;
            EXPECT_DOUBLE_EQ(t.Curve, c.curve) << c.nome;
        }
    }
}

TEST(CalcolaAngoli, AShortOrBrokenPipeKeepsTheOldEquivalentBends) {
    struct Caso {
        const char* nome;
        std::vector<LineaTubo> linee;
        std::vector<std::pair<int, std::int32_t>> celle;
    };
    // In each case the histogram is cleared but Curve stays at 7, since the sum is written only
    // after a complete count of at least two lines. Bends found before the broken line remain: the
    // third case keeps its 90. The last case closes exactly on the start of the previous line and
    // gives no angle, unlike the shorter reversal in the test above, which counts as 0 degrees.
    const Caso casi[] = {
        {"no line", {}, {}},
        {"one line", {{0, 0, 5, 0}}, {}},
        {"a zero-length line after a bend",
         {{0, 0, 5, 0}, {5, 0, 5, 3}, {5, 3, 5, 3}, {5, 3, 9, 3}},
         {{90, 1}}},
        {"a zero-length first line", {{1, 1, 1, 1}, {1, 1, 5, 1}}, {}},
        {"a line ending where the previous began", {{0, 0, 5, 0}, {5, 0, 0, 0}}, {}},
    };
    for (const Caso& c : casi) {
        TrattoRete t;
        t.AddAngolo(30, 4); // cleared by any count
        t.Curve = 7;
        t.CalcolaAngoli(c.linee);
        EXPECT_EQ(celleNonVuote(t), c.celle) << c.nome;
        EXPECT_EQ(t.Curve, 7) << c.nome;
    }
}

TEST(CompattaDiramazione, MergesANodeChildAndTakesOverItsChildren) {
    // Root 0,0 -> 10,0 with one node child 10,0 -> 10,4 whose two children end at units.
    TrattoRete radice;
    radice.IDUnivoco = 1;
    radice.XStop = 10;
    radice.Lunghezza = 10;
    radice.CorrezLunghezza = 0.5;
    radice.AltreCurve = 1;
    radice.AddIDGrafico("p1");
    radice.AddAngolo(90, 1);
    radice.Curve = 1.5;
    TrattoRete& nodo = figlio(radice, 2, false);
    nodo.XStart = 10;
    nodo.XStop = 10;
    nodo.YStop = 4;
    nodo.Lunghezza = 4;
    nodo.PortataAValle = 800;
    nodo.DPAValle = 120;
    nodo.Tipologia = 2;
    nodo.TipoDiTratto = 2;
    nodo.AddIDGrafico("p2");
    nodo.AddAngolo(135, 1);
    nodo.Curve = 0.75;
    figlio(nodo, 3, true).PortataAValle = 300;
    figlio(nodo, 4, true).PortataAValle = 500;

    // The node child disappears from the tree here, and its two children move up to the root.
    // Merging stops there, because the root now has two children. From this point the test reads
    // only the root and not the nodo reference.
    radice.CompattaDiramazione();

    // An assertion that ends the test, because Item() below is 1-based and needs both children to
    // exist.
    ASSERT_EQ(radice.TrattiAValle->Count(), 2);
    EXPECT_EQ(radice.TrattiAValle->Item(1).IDUnivoco, 3);
    EXPECT_EQ(radice.TrattiAValle->Item(2).IDUnivoco, 4);
    // Lengths add up, 10 + 4. Flow, pressure drop and type, by contrast, are replaced by the
    // child's values.
    EXPECT_EQ(radice.Lunghezza, 14);
    EXPECT_EQ(radice.XStart, 0);
    EXPECT_EQ(radice.YStart, 0);
    EXPECT_EQ(radice.XStop, 10);
    EXPECT_EQ(radice.YStop, 4);
    EXPECT_EQ(idGrafici(radice), (std::vector<QString>{"p1", "p2"}));
    EXPECT_EQ(celleNonVuote(radice), (std::vector<std::pair<int, std::int32_t>>{{90, 1}, {135, 1}}));
    EXPECT_EQ(radice.Curve, 2.25); // both pipes' bends
    EXPECT_EQ(radice.PortataAValle, 800);
    EXPECT_EQ(radice.DPAValle, 120);
    EXPECT_EQ(radice.Tipologia, 2);
    EXPECT_FALSE(radice.TrattoTerminale);
    // Kept from the segment itself.
    EXPECT_EQ(radice.IDUnivoco, 1);
    EXPECT_EQ(radice.CorrezLunghezza, 0.5);
    EXPECT_EQ(radice.AltreCurve, 1);
}

// The child may be drawn in either direction and may touch either end of the segment. The end
// where they meet is replaced by the child's other end, and the segment's opposite end stays. When
// the start is the meeting point, it is the start that moves: (0,0) becomes (0,5) while (10,0) is
// kept. If no ends coincide, the coordinates are left alone, though the merge still happens.
TEST(CompattaDiramazione, TheFarEndFollowsTheChildWhicheverWayTheyMeet) {
    struct Caso {
        const char* nome;
        double figlio[4]; // XStart, YStart, XStop, YStop of the child
        double atteso[4]; // the segment's after the merge
    };
    // The segment runs (0,0) -> (10,0).
    const Caso casi[] = {
        {"end meets start", {10, 0, 10, 5}, {0, 0, 10, 5}}, {"end meets end", {10, 5, 10, 0}, {0, 0, 10, 5}},
        {"start meets start", {0, 0, 0, 5}, {0, 5, 10, 0}}, {"start meets end", {0, 5, 0, 0}, {0, 5, 10, 0}},
        {"apart", {20, 0, 20, 5}, {0, 0, 10, 0}},
    };
    for (const Caso& c : casi) {
        TrattoRete t;
        t.XStop = 10;
        TrattoRete& f = figlio(t, 2, true);
        f.XStart = c.figlio[0];
        f.YStart = c.figlio[1];
        f.XStop = c.figlio[2];
        f.YStop = c.figlio[3];
        t.CompattaDiramazione();
        // The arrays are copied into vectors because comparing them directly would compare
        // addresses.
        EXPECT_EQ((std::vector<double>{t.XStart, t.YStart, t.XStop, t.YStop}),
                  (std::vector<double>(c.atteso, c.atteso + 4)))
            << c.nome;
        EXPECT_TRUE(t.TrattoTerminale) << c.nome;
        ASSERT_NE(t.TrattiAValle, nullptr) << c.nome;
        EXPECT_EQ(t.TrattiAValle->Count(), 0) << c.nome; // terminal now, with an empty collection
    }
}

TEST(CompattaDiramazione, AChainBecomesOneSegmentWithEveryPipeAndTheUnitsEnd) {
    TrattoRete radice;
    radice.AddIDGrafico("a");
    radice.Lunghezza = 1;
    TrattoRete* ultimo = &radice;
    // Builds a chain of five with lengths 1 to 5 and pipes "a" to "e", so the merged length is 1 +
    // 2 + 3 + 4 + 5 = 15. Only the fifth segment is terminal, and only it carries the unit's data
    // set below, which must travel through every merge to the root.
    for (std::int32_t i = 2; i <= 5; ++i) {
        ultimo = &figlio(*ultimo, i, i == 5);
        ultimo->AddIDGrafico(QString(QChar('a' + i - 1)));
        ultimo->Lunghezza = i;
    }
    ultimo->NumeroEstremoCollegato = "7";
    ultimo->IDGraficoNodoEstremo = "att";
    ultimo->DPTerminale = 900;
    ultimo->TipoNodoCollegato = 1000;
    radice.CompattaDiramazione();
    EXPECT_EQ(idGrafici(radice), (std::vector<QString>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(radice.Lunghezza, 15);
    EXPECT_TRUE(radice.TrattoTerminale);
    EXPECT_EQ(radice.NumeroEstremoCollegato, "7");
    EXPECT_EQ(radice.IDGraficoNodoEstremo, "att");
    EXPECT_EQ(radice.DPTerminale, 900);
    EXPECT_EQ(radice.TipoNodoCollegato, 1000);
    EXPECT_EQ(radice.TrattiAValle->Count(), 0);
}

TEST(CompattaDiramazione, MergedLineListsAreTheParentsWithoutItsEmptyTailThenTheChilds) {
    // Either list may be the longer one, and either may be only the one empty slot.
    struct Caso {
        std::vector<QString> padre, figlio, atteso;
    };
    // Only the parent's empty tail is dropped; the child's is kept. So {"a"} with an empty child
    // gives {"a", ""}, where the last entry is the child's unused slot, and two empty lists give a
    // single empty slot, not two.
    const Caso casi[] = {
        {{}, {"x"}, {"x"}},
        {{"a"}, {}, {"a", ""}},
        {{}, {}, {""}},
        {{"a", "b", "c"}, {"x"}, {"a", "b", "c", "x"}},
        {{"a", ""}, {"x", "y"}, {"a", "x", "y"}},
        {{"a"}, {"x", "y", ""}, {"a", "x", "y", ""}},
    };
    for (const Caso& c : casi) {
        TrattoRete t;
        for (const QString& id : c.padre) {
            t.AddIDGrafico(id);
        }
        TrattoRete& f = figlio(t, 2, true);
        for (const QString& id : c.figlio) {
            f.AddIDGrafico(id);
        }
        t.CompattaDiramazione();
        EXPECT_EQ(idGrafici(t), c.atteso) << c.padre.size() << " + " << c.figlio.size();
    }
    // Along a chain whose segments hold several pipes each, every merge puts a list before a longer one.
    TrattoRete radice;
    TrattoRete* ultimo = &radice;
    std::vector<QString> attesi;
    // Segments hold 1 + i % 3 pipes, so 2, 3, 1, 2 and so on. The names encode segment and
    // position, such as "1.0", "1.1", "2.0", so a lost, repeated or misplaced entry is visible in
    // the comparison.
    for (std::int32_t i = 1; i <= 40; ++i) {
        if (i > 1) {
            ultimo = &figlio(*ultimo, i, i == 40);
        }
        for (int k = 0; k < 1 + i % 3; ++k) {
            attesi.push_back(QStringLiteral("%1.%2").arg(i).arg(k));
            ultimo->AddIDGrafico(attesi.back());
        }
    }
    radice.CompattaDiramazione();
    EXPECT_EQ(idGrafici(radice), attesi);
}

TEST(CompattaDiramazione, AMergeNeverTakesAGrandchildThatRepeatsTheChildsId) {
    // Ids unique per analysis are the caller's promise; one that is not kept must not cost a segment.
    TrattoRete radice;
    // Child and grandchildren all share id 0, so removing the merged child by looking up its id
    // after the grandchildren have moved up could take out one of them.
    TrattoRete& nodo = figlio(radice, 0, false);
    figlio(nodo, 0, true);
    figlio(nodo, 0, true);
    radice.CompattaDiramazione();
    EXPECT_EQ(radice.TrattiAValle->Count(), 2);
}

TEST(CompattaDiramazione, TheMergedChainKeepsTheBendsOfEveryPipe) {
    // A paired pipe with one right-angle bend feeding a supply pipe with one: 3.0 equivalent bends, not
    // the last pipe's 1.5.
    const std::vector<LineaTubo> abbinato = inAvanti({{0, 0}, {5, 0}, {5, 5}});
    // Starts where the paired pipe ends and continues in the same direction, so the join at (5,5)
    // is straight and adds no bend. The total of two comes from the corners at (5,0) and (5,9).
    const std::vector<LineaTubo> andata = inAvanti({{5, 5}, {5, 9}, {9, 9}});
    TrattoRete radice;
    radice.Tipologia = 1;
    radice.AddIDGrafico("abbinato");
    radice.CalcolaAngoli(abbinato);
    TrattoRete& seguito = figlio(radice, 2, true);
    seguito.Tipologia = 2;
    seguito.AddIDGrafico("andata");
    seguito.CalcolaAngoli(andata);
    radice.CompattaDiramazione();
    EXPECT_EQ(radice.Curve, 3.0);
    EXPECT_EQ(radice.GetNumAngoli(90), 2);
    EXPECT_EQ(radice.Tipologia, 2);

    // Moving one pipe recounts the segment from all of its pipes: the other pipe's bend stays.
    const QHash<QString, std::vector<LineaTubo>> linee{
        {"abbinato", abbinato}, {"andata", inAvanti({{5, 5}, {5, 9}, {9, 9}, {9, 12}})}};
    radice.ID_Tratto = 40;
    // The callback supplies current lines by pipe id. The paired pipe still has its one corner and
    // the supply pipe now has two, at (5,9) and (9,9), so the histogram holds 3 and Curve becomes
    // 3 * 1.5 = 4.5.
    ASSERT_TRUE(radice.RicalcolaAngoli(40, [&](const QString& id) { return linee.value(id); }));
    EXPECT_EQ(radice.GetNumAngoli(90), 3);
    EXPECT_EQ(radice.Curve, 4.5);
}

TEST(RicalcolaAngoli, RecountsOnlyTheSegmentWithTheKey) {
    TrattiDalNodo radici;
    TrattoRete& r = radici.Add();
    r.ID_Tratto = 1;
    TrattoRete& nodo = figlio(r, 2, false);
    TrattoRete& nipote = figlio(nodo, 3, true);
    TrattoRete& altro = figlio(r, 4, true);
    // Gives each segment a marker bend at 10 degrees and a Curve of 5. A recount clears the
    // histogram even if it finds no lines, so a surviving marker proves the segment was not
    // touched.
    for (TrattoRete* t : {&r, &nodo, &nipote, &altro}) {
        t->AddIDGrafico(QStringLiteral("p%1").arg(t->ID_Tratto));
        t->AddAngolo(10, 1);
        t->Curve = 5;
    }
    const LineeDelTubo linee = [](const QString& id) {
        return id == "p3" ? inAvanti({{0, 0}, {5, 0}, {5, 3}}) : std::vector<LineaTubo>();
    };
    // The key belongs to a grandchild, so the search has to go below the first level. The result
    // tells whether a segment with that key was found: 99 and an empty collection both give false.
    EXPECT_TRUE(radici.RicalcolaAngoliTubazione(3, linee));
    EXPECT_EQ(celleNonVuote(nipote), (std::vector<std::pair<int, std::int32_t>>{{90, 1}}));
    EXPECT_EQ(nipote.Curve, 1.5);
    for (TrattoRete* t : {&r, &nodo, &altro}) {
        EXPECT_EQ(t->GetNumAngoli(10), 1);
        EXPECT_EQ(t->Curve, 5);
    }
    EXPECT_FALSE(radici.RicalcolaAngoliTubazione(99, linee));
    EXPECT_FALSE(TrattiDalNodo().RicalcolaAngoliTubazione(3, linee));
    // A segment without pipes empties its histogram and keeps its equivalent bends.
    TrattoRete vuoto;
    vuoto.AddAngolo(10, 1);
    vuoto.Curve = 2;
    // Still returns true, since the segment matches the key even though there is nothing to count.
    EXPECT_TRUE(vuoto.RicalcolaAngoli(0, linee));
    EXPECT_EQ(vuoto.GetNumAngoli(10), 0);
    EXPECT_EQ(vuoto.Curve, 2);
}

TEST(AssegnaNumerazioneEstremi, NumbersTheNodesDepthFirst) {
    // R -> node; node -> A, B; A -> A1 and a unit; A1 -> two units; B -> two units.
    TrattoRete r;
    TrattoRete& a = figlio(r, 1, false);
    TrattoRete& b = figlio(r, 2, false);
    TrattoRete& a1 = figlio(a, 3, false);
    TrattoRete& ua = figlio(a, 4, true);
    TrattoRete& ua1 = figlio(a1, 5, true);
    TrattoRete& ua2 = figlio(a1, 6, true);
    TrattoRete& ub1 = figlio(b, 7, true);
    TrattoRete& ub2 = figlio(b, 8, true);
    // The next free number, passed by reference and advanced for each segment that ends in a node.
    // The root starts at node 1 and ends at 2, and the whole branch of a takes 3 and 4 before b
    // gets 5, which leaves 6 here.
    std::int32_t prossimo = 2;
    r.AssegnaNumerazioneEstremi(1, prossimo);
    EXPECT_EQ(prossimo, 6);
    const std::pair<TrattoRete*, std::pair<int, int>> attesi[] = {
        {&r, {1, 2}},   {&a, {2, 3}},   {&a1, {3, 4}},  {&b, {2, 5}},   {&ua, {3, 0}},
        {&ua1, {4, 0}}, {&ua2, {4, 0}}, {&ub1, {5, 0}}, {&ub2, {5, 0}},
    };
    for (const auto& [t, nodi] : attesi) {
        EXPECT_EQ(t->NodoIniziale, nodi.first) << t->IDUnivoco;
        EXPECT_EQ(t->NodoFinale, nodi.second) << t->IDUnivoco; // units get no end number
    }

    NumeriScritti uscita;
    r.XStart = 1;
    r.XStop = 10;
    a.XStop = 20;
    a1.XStop = 30;
    b.XStop = 40;
    ua.XStop = 99; // a unit's end is never written
    // The flag asks for the start number of the first segment too; the next value is added to both
    // x and y, and the last is the text height. The root start at x = 1 is therefore written at
    // (1.5, 0.5).
    r.VisualizzaNumerazioneEstremi(true, 0.5, 0.2, uscita);
    using N = NumeriScritti::Numero;
    EXPECT_EQ(uscita.scritti, (std::vector<N>{{1.5, 0.5, 0.2, "1"},
                                              {10.5, 0.5, 0.2, "2"},
                                              {20.5, 0.5, 0.2, "3"},
                                              {30.5, 0.5, 0.2, "4"},
                                              {40.5, 0.5, 0.2, "5"}}));
    uscita.scritti.clear();
    // Without the flag, the start number "2" is left out and only the nodes from this segment
    // downwards appear.
    a.VisualizzaNumerazioneEstremi(false, 0, 1, uscita);
    EXPECT_EQ(uscita.scritti, (std::vector<N>{{20, 0, 1, "3"}, {30, 0, 1, "4"}}));
}

TEST(FormaRete, AHundredThousandSegmentChainIsShapedAndReleasedWithoutRecursion) {
    GeneratedNetwork rete = makeChain(100000, 7);
    TrattoRete& primo = rete.primo();
    double lunghezza = 0;
    double curve = 0;
    // Totals are taken before compaction, since afterwards the chain is one segment and the
    // separate lengths no longer exist. The terminal flag ends the walk before a child is
    // requested from the last segment.
    for (const TrattoRete* t = &primo;; t = &t->TrattiAValle->Item(1)) {
        lunghezza += t->Lunghezza;
        curve += t->Curve;
        if (t->TrattoTerminale) {
            break;
        }
    }
    primo.CompattaDiramazione();
    std::int32_t prossimo = 2;
    primo.AssegnaNumerazioneEstremi(1, prossimo);
    NumeriScritti uscita;
    primo.VisualizzaNumerazioneEstremi(true, 0, 1, uscita);

    EXPECT_TRUE(primo.TrattoTerminale);
    EXPECT_EQ(primo.UltimoIDGrafico(), 99999);
    EXPECT_EQ(primo.GetIDGrafico(0), "T1");
    EXPECT_EQ(primo.GetIDGrafico(99999), "T100000");
    // The tolerance is relative because a floating-point sum of this many terms depends on the
    // order in which they are added.
    EXPECT_NEAR(primo.Lunghezza, lunghezza, 1e-6 * lunghezza);
    EXPECT_NEAR(primo.Curve, curve, 1e-9 * curve);
    // One terminal segment remains, so only its start number is written.
    EXPECT_EQ(uscita.scritti.size(), 1u);

    // Released before compaction too: then the chain is 100,000 levels deep.
    auto profonda = std::make_unique<TrattiDalNodo>();
    TrattiDalNodo* livello = profonda.get();
    for (int i = 0; i < 100000; ++i) {
        TrattoRete& t = livello->Add();
        t.TrattiAValle = std::make_unique<TrattiDalNodo>();
        livello = t.TrattiAValle.get();
    }
    // Each level owns the next, so plain nested destructors would go 100,000 calls deep. Returning
    // from this line is the whole check.
    profonda.reset();
}

TEST(FormaRete, GeneratedNetworksShapeIntoTreesWithoutSingleChildren) {
    for (auto* genera : {&makeChain, &makeComb, &makeBinaryTree}) {
        for (std::uint32_t seme : {1u, 2u}) {
            GeneratedNetwork rete = genera(300, seme);
            TrattoRete& primo = rete.primo();
            primo.CompattaDiramazione();
            std::int32_t prossimo = 2;
            primo.AssegnaNumerazioneEstremi(1, prossimo);
            // Every node is numbered once, and every segment that is not terminal has two children or
            // more.
            std::int32_t nodi = 0;
            std::int32_t terminali = 0;
            // An explicit stack keeps the walk itself independent of the depth of the tree.
            std::vector<const TrattoRete*> pila{&primo};
            while (!pila.empty()) {
                const TrattoRete* t = pila.back();
                pila.pop_back();
                if (t->TrattoTerminale) {
                    ++terminali;
                    continue;
                }
                ++nodi;
                ASSERT_GE(t->TrattiAValle->Count(), 2);
                for (const TrattoRete& f : *t->TrattiAValle) {
                    EXPECT_EQ(f.NodoIniziale, t->NodoFinale);
                    pila.push_back(&f);
                }
            }
            // Compaction may remove intermediate segments but no unit, so the count must match the
            // generator's.
            EXPECT_EQ(terminali, rete.terminali);
            // Numbering started at 2 and used one number per non-terminal segment. A chain
            // collapses to one terminal segment, so there nodi is 0 and prossimo stays 2.
            EXPECT_EQ(prossimo, nodi + 2);
        }
    }
}
