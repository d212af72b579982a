/*
 * Checks the sizing and balancing of pipe trees three ways: against numbers worked by hand,
 * against a slow recursive reference, and by summing the drops along each path. A test builds a
 * tree, calls AzzeraCalcoliPrecedenti, then Bilanciati, and reads the results from the segments or
 * from the rows that Salvadati writes. The reset has to come first because it clears old results
 * and puts the unit's drop back into DPAValle of a supply terminal, where the totals read it. A
 * complete reset also forgets imposed pipes, so tests that impose one use the partial reset before
 * balancing.
 */
#include "network/core/TrattoRete.h"
#include "support/network/NetworkTrees.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using std::pow;

namespace {

// The outer diameter is the bore plus 5, and the id is repeated in both texts: tubo(3, 27.3) gives
// "DN3", 27.3, 32.3 and "Tubo 3".
TuboCatalogo tubo(std::int32_t id, double dInt) {
    return {id, QStringLiteral("DN%1").arg(id), dInt, dInt + 5, 1, QStringLiteral("Tubo %1").arg(id)};
}

const std::vector<TuboCatalogo> tubiTee = catalogoTee();

// The balancing as first defined: every total computed afresh by walking the subtree, every balancing
// drop walked down to the terminals. Slow on deep trees, plainly right: the linear balancing must give
// the same numbers.
namespace riferimento {

// Returns the drop from this segment down, and also overwrites DPAValle of the nodes it walks
// through. A caller that only wants the number still refreshes the whole subtree.
double dpValle(TrattoRete& t) {
    if (t.TrattoTerminale) {
        // Type 3 leaves DPAValle out, so a return terminal counts only its pipe and its balancing
        // drop.
        return t.TipoDiTratto == 3 ? t.DPTubo + t.DPBilanciamento : t.DPAValle + t.DPTubo + t.DPBilanciamento;
    }
    double somma = 0;
    int n = 0;
    if (t.TrattiAValle) {
        for (TrattoRete& figlio : *t.TrattiAValle) {
            somma += dpValle(figlio);
            ++n;
        }
    }
    // A node takes the mean of its branches, not the largest. Once the branches are balanced the
    // two agree: 550 and 380 + 170 give a mean of 550. A node without children gets 0, which also
    // avoids the division by zero.
    t.DPAValle = n ? somma / n : 0;
    return t.DPTubo + t.DPAValle + t.DPBilanciamento;
}

// The full drop goes to each terminal, not a share of it. All branches below a node then rise by
// the same d, so the node's mean rises by d and branches already equal stay equal.
void assegna(TrattoRete& t, double d) {
    if (t.TrattoTerminale) {
        t.DPBilanciamento += d;
    } else if (t.TrattiAValle) {
        for (TrattoRete& figlio : *t.TrattiAValle) {
            assegna(figlio, d);
        }
    }
}

// Works from the bottom up: children are balanced before their node is sized, because the node's
// flow is the sum of theirs. Returns false as soon as a segment fails, but still hands out
// differences in the collections it has entered.
bool bilanciati(TrattiDalNodo& tratti, const std::vector<TuboCatalogo>& catalogo, double j) {
    if (tratti.Count() == 0) {
        return true;
    }
    bool esito = true;
    double b = 0;
    for (TrattoRete& t : tratti) {
        // A node marked Bilanciato is treated like a terminal: it is sized with the flow it
        // already has, and its subtree is neither sized nor balanced again.
        if (t.TrattoTerminale || t.Bilanciato) {
            esito = t.CalcolaPerditeDiCarico(catalogo, j);
            // The total counts even when the sizing has just failed. A failing terminal can
            // therefore set the level to which its siblings are brought.
            b = std::max(b, dpValle(t));
        } else {
            esito = t.TrattiAValle ? bilanciati(*t.TrattiAValle, catalogo, j) : true;
            // When something below has failed, the node is not sized, its flow is not summed and
            // its total does not raise b.
            if (esito) {
                double portata = 0;
                if (t.TrattiAValle) {
                    for (TrattoRete& figlio : *t.TrattiAValle) {
                        portata += figlio.PortataAValle;
                    }
                }
                t.PortataAValle = portata;
                esito = t.CalcolaPerditeDiCarico(catalogo, j);
                if (esito) {
                    b = std::max(b, dpValle(t));
                }
            }
        }
        if (!esito) {
            break;
        }
    }
    // Runs after a failure too, and over the whole collection, including segments the first loop
    // never reached. Those did not take part in b, so their d can be negative.
    for (TrattoRete& t : tratti) {
        // The walk happens before the drop is handed out. Deeper nodes are refreshed when their
        // parents are walked, but in the outermost collection DPAValle keeps its value from before
        // this last correction.
        const double d = b - dpValle(t);
        if (d != 0) {
            assegna(t, d);
        }
    }
    return esito;
}

} // namespace riferimento

// Every segment of a collection's subtree, pre-order.
void ogni(TrattiDalNodo& tratti, const std::function<void(TrattoRete&)>& fai) {
    for (TrattoRete& t : tratti) {
        fai(t);
        if (!t.TrattoTerminale && t.TrattiAValle) {
            ogni(*t.TrattiAValle, fai);
        }
    }
}

// The pre-order makes an index mean the same segment in two trees of the same shape, which the
// comparison with the reference relies on.
std::vector<TrattoRete*> tutti(TrattiDalNodo& tratti) {
    std::vector<TrattoRete*> elenco;
    ogni(tratti, [&](TrattoRete& t) { elenco.push_back(&t); });
    return elenco;
}

// Callers keep the returned reference while they add siblings, so they depend on Add leaving
// earlier segments at their address.
TrattoRete& aggiungi(TrattiDalNodo& in, double portata, double dpTerminale, double lunghezza, double curve,
                     bool terminale, std::int16_t rete = 2) {
    TrattoRete& t = in.Add();
    t.PortataAValle = portata;
    t.DPTerminale = dpTerminale;
    t.Lunghezza = lunghezza;
    t.Curve = curve;
    t.TrattoTerminale = terminale;
    t.TipoDiTratto = rete;
    // A node needs its collection at once, since callers add children through TrattiAValle without
    // checking it for null.
    if (!terminale) {
        t.TrattiAValle = std::make_unique<TrattiDalNodo>();
    }
    return t;
}

// A node with two units: the pipes carry no drop (no length, no bends), so the totals are the units'.
struct DueUnita {
    // The order of these members matters: nodo is added to radice, and u1 and u2 are added to
    // nodo's collection, so each must be initialised after the one it uses.
    TrattiDalNodo radice;
    TrattoRete& nodo = aggiungi(radice, 0, 0, 0, 0, false);
    TrattoRete& u1;
    TrattoRete& u2;
    DueUnita(double dp1, double dp2, std::int16_t rete = 2)
        : u1(aggiungi(*nodo.TrattiAValle, 700, dp1, 0, 0, true, rete)),
          u2(aggiungi(*nodo.TrattiAValle, 300, dp2, 0, 0, true, rete)) {
        nodo.TipoDiTratto = rete;
        radice.AzzeraCalcoliPrecedenti(true);
    }
};

} // namespace

TEST(Bilanciati, TheLighterUnitGetsTheDifference) {
    struct Caso {
        const char* nome;
        double dp1, dp2;
        double bil1, bil2, media;
    };
    // The expected drops are written as the same subtractions the balancing performs, so exact
    // comparison holds even where 550 - 1e-9 is rounded. In the first case the level is 550, the
    // second unit gets 170, and the node's mean is (550 + 550) / 2.
    const Caso casi[] = {
        {"550 and 380", 550, 380, 0, 550 - 380, 550},
        {"the heavier second", 380, 550, 550 - 380, 0, 550},
        {"equal totals", 420, 420, 0, 0, 420},
        {"however small a difference", 550, 550 - 1e-9, 0, 550 - (550 - 1e-9), 550},
    };
    for (const Caso& c : casi) {
        DueUnita rete(c.dp1, c.dp2);
        ASSERT_TRUE(rete.radice.Bilanciati(tubiTee, 10)) << c.nome;
        EXPECT_EQ(rete.u1.DPBilanciamento, c.bil1) << c.nome;
        EXPECT_EQ(rete.u2.DPBilanciamento, c.bil2) << c.nome;
        EXPECT_EQ(rete.nodo.DPAValle, c.media) << c.nome;
        EXPECT_EQ(rete.nodo.DPBilanciamento, 0) << c.nome;
        EXPECT_EQ(rete.nodo.PortataAValle, 700 + 300) << c.nome;
    }
    // On the return network the units' drops are not counted: equal pipes, nothing to balance.
    DueUnita ritorno(550, 380, 3);
    ASSERT_TRUE(ritorno.radice.Bilanciati(tubiTee, 10));
    EXPECT_EQ(ritorno.u1.DPAValle, 0);
    EXPECT_EQ(ritorno.u2.DPBilanciamento, 0);
    EXPECT_EQ(ritorno.nodo.DPAValle, 0);
}

// The failing segment is added first so that the loop stops before the other two. Their 5 m of
// pipe then add nothing, and their totals are the units' drops alone, 500 and 200.
TEST(Bilanciati, AFailingSegmentStopsTheSizingAndTheOthersStillGetTheirDifference) {
    TrattiDalNodo radice;
    TrattoRete& troppo = aggiungi(radice, 1e7, 300, 5, 0, true); // no catalogue pipe carries it
    TrattoRete& dopo1 = aggiungi(radice, 500, 500, 5, 0, true);
    TrattoRete& dopo2 = aggiungi(radice, 500, 200, 5, 0, true);
    radice.AzzeraCalcoliPrecedenti(true);
    EXPECT_FALSE(radice.Bilanciati(tubiTee, 10));
    EXPECT_EQ(troppo.IDTuboScelto, 0);
    EXPECT_EQ(dopo1.IDTuboScelto, 0); // never sized
    EXPECT_EQ(dopo1.DPTubo, 0);
    // The largest total is the failing unit's own, 300: the later ones are brought to it, one down.
    EXPECT_EQ(troppo.DPBilanciamento, 0);
    EXPECT_EQ(dopo1.DPBilanciamento, 300 - 500);
    EXPECT_EQ(dopo2.DPBilanciamento, 300 - 200);
}

TEST(Bilanciati, APartialResetKeepsImposedPipesAndACompleteOneForgetsThem) {
    DueUnita rete(550, 380);
    rete.u1.Lunghezza = 6;
    // The flag is what makes the id binding. The other unit has an id without the flag, so its
    // pipe may be replaced.
    rete.u1.TuboImposto = true;
    rete.u1.IDTuboScelto = 5;
    rete.u2.Lunghezza = 3;
    rete.u2.IDTuboScelto = 1; // chosen automatically before
    rete.u2.NomeTubo = "old";
    rete.u2.DITubo = 16;
    // These leftovers, 99 here and 12 below, would enter the totals of the next run if the reset
    // missed them.
    rete.u2.DPTubo = 99;
    rete.u2.DPBilanciamento = 12;
    rete.radice.AzzeraCalcoliPrecedenti(false);
    EXPECT_EQ(rete.u2.DPTubo, 0);
    EXPECT_EQ(rete.u2.DPBilanciamento, 0);
    // Restored from DPTerminale, which holds the unit's own drop and is not changed by a run.
    EXPECT_EQ(rete.u2.DPAValle, 380);
    EXPECT_EQ(rete.u2.NomeTubo, "old"); // a partial reset keeps the pipe fields
    EXPECT_EQ(rete.nodo.PortataAValle, 0);
    ASSERT_TRUE(rete.radice.Bilanciati(tubiTee, 10));
    EXPECT_EQ(rete.u1.IDTuboScelto, 5); // imposed: kept
    EXPECT_EQ(rete.u2.IDTuboScelto, 2); // sized afresh: 300 kg/h needs 18.4 mm, 21.6 mm
    rete.radice.AzzeraCalcoliPrecedenti(true);
    EXPECT_FALSE(rete.u1.TuboImposto || rete.u1.GiaAssegnato);
    EXPECT_EQ(rete.u1.IDTuboScelto, 0);
    EXPECT_TRUE(rete.u1.NomeTubo.isEmpty() && rete.u1.DNTubo.isEmpty());
    EXPECT_EQ(rete.u1.DITubo, 41.8f); // the diameters stay
    ASSERT_TRUE(rete.radice.Bilanciati(tubiTee, 10));
    EXPECT_EQ(rete.u1.IDTuboScelto, 3); // sized automatically now: 700 kg/h needs 25.2 mm, 27.3 mm
}

TEST(Bilanciati, ATeeWorkedByHand) {
    // Main 8 m with 1.5 bends; U1 6 m, 1.5 bends, 1000 kg/h, unit 550 daPa; U2 3 m straight, 500 kg/h,
    // unit 380 daPa. J = 10 daPa/m, formula 1: D_req = (10 / (501 W^1.87))^(1 / -5.01).
    // U1: 1000 kg/h needs 28.78 mm: 35.9 mm. U2: 500 kg/h needs 22.22 mm: 27.3 mm. Main: 1500 kg/h
    // needs 33.48 mm: 35.9 mm.
    const double dpU1 =
        501 * pow(35.9, -5.01) * pow(1000, 1.87) * 6 + 6.332 * 1000.0 * 1000 * pow(35.9, -4) * 1.5;
    const double dpU2 = 501 * pow(27.3, -5.01) * pow(500, 1.87) * 3;
    // Each drop is a loss per metre times the length, plus a loss per bend times the bends. For U1
    // that is about 3.30 x 6 = 19.81 and 3.81 x 1.5 = 5.72, together 25.53.
    const double dpMain =
        501 * pow(35.9, -5.01) * pow(1500, 1.87) * 8 + 6.332 * 1500.0 * 1500 * pow(35.9, -4) * 1.5;
    // Ties the rounded figures quoted in the comments to the formulas, so a slip in either shows
    // here before any network is built.
    EXPECT_NEAR(dpU1, 25.53, 0.005);
    EXPECT_NEAR(dpU2, 10.69, 0.005);
    EXPECT_NEAR(dpMain, 69.25, 0.005);
    struct Caso {
        std::int16_t rete;
        double totaleU1, totaleU2; // downstream totals before balancing
    };
    const Caso casi[] = {
        {2, 550 + dpU1, 380 + dpU2}, // 575.53 and 390.69: U2 gets 184.84
        {3, dpU1, dpU2},             // 25.53 and 10.69: U2 gets 14.84
    };
    for (const Caso& c : casi) {
        TrattiDalNodo radice;
        // The main starts with flow 0; the run must fill in 1000 + 500 before it can choose the
        // main's pipe.
        TrattoRete& main = aggiungi(radice, 0, 0, 8, 1.5, false, c.rete);
        TrattoRete& u1 = aggiungi(*main.TrattiAValle, 1000, 550, 6, 1.5, true, c.rete);
        TrattoRete& u2 = aggiungi(*main.TrattiAValle, 500, 380, 3, 0, true, c.rete);
        // Salvadati writes no row for a segment whose ID_Tratto was never set, so the three rows
        // read below depend on these numbers.
        main.ID_Tratto = 1;
        u1.ID_Tratto = 2;
        u2.ID_Tratto = 3;
        radice.AzzeraCalcoliPrecedenti(true);
        ASSERT_TRUE(radice.Bilanciati(tubiTee, 10)) << c.rete;
        EXPECT_EQ(main.IDTuboScelto, 4);
        EXPECT_EQ(u1.IDTuboScelto, 4);
        EXPECT_EQ(u2.IDTuboScelto, 3);
        EXPECT_NEAR(u1.DPTubo, dpU1, 1e-9);
        EXPECT_NEAR(u2.DPTubo, dpU2, 1e-9);
        EXPECT_NEAR(main.DPTubo, dpMain, 1e-9);
        EXPECT_NEAR(u1.Velocita, 0.36 * 1000 / (35.9 * 35.9), 1e-12);   // 0.279 m/s
        EXPECT_NEAR(u2.Velocita, 0.36 * 500 / (27.3 * 27.3), 1e-12);    // 0.242 m/s
        EXPECT_NEAR(main.Velocita, 0.36 * 1500 / (35.9 * 35.9), 1e-12); // 0.419 m/s
        EXPECT_EQ(main.PortataAValle, 1500);
        EXPECT_EQ(u1.DPBilanciamento, 0);
        EXPECT_NEAR(u2.DPBilanciamento, c.totaleU1 - c.totaleU2, 1e-9);
        EXPECT_NEAR(main.DPAValle, c.totaleU1, 1e-9);
        // The head of the network: the main's own drop plus the heaviest branch.
        EXPECT_NEAR(main.DPTubo + main.DPAValle + main.DPBilanciamento, dpMain + c.totaleU1, 1e-9);

        std::vector<RisultatiTratto> righe;
        // Rows come in pre-order, with speeds rounded to two decimals and drops to whole daPa. A
        // row's DPValle includes the segment's own pipe and balancing drop, unlike DPAValle in the
        // tree: for the supply main 644.78 against 575.53.
        main.Salvadati(righe);
        ASSERT_EQ(righe.size(), 3u);
        const RisultatiTratto& rm = righe[0];
        const RisultatiTratto& r1 = righe[1];
        const RisultatiTratto& r2 = righe[2];
        EXPECT_EQ(rm.ID_Tratto, 1);
        EXPECT_EQ(rm.Portata, 1500.0);
        EXPECT_EQ(rm.Velocita, 0.42);                  // 0.419
        EXPECT_EQ(rm.DPTubo, 69);                      // 69.25
        EXPECT_EQ(rm.DPValle, c.rete == 2 ? 645 : 95); // 69.25 + 575.53, 69.25 + 25.53
        EXPECT_EQ(rm.DPTermo, 0);
        EXPECT_EQ(rm.DNTubo, "DN4");
        EXPECT_EQ(rm.DITubo, 35.9f);
        EXPECT_EQ(rm.DETubo, 40.9f);
        EXPECT_EQ(r1.Velocita, 0.28); // 0.279
        EXPECT_EQ(r1.DPTubo, 26);     // 25.53
        EXPECT_EQ(r1.DPBil, 0);
        EXPECT_EQ(r1.DPTermo, c.rete == 2 ? 550 : 0);
        EXPECT_EQ(r1.DPValle, c.rete == 2 ? 576 : 26); // 575.53, 25.53
        EXPECT_EQ(r2.Portata, 500.0);
        EXPECT_EQ(r2.Velocita, 0.24);                // 0.242
        EXPECT_EQ(r2.DPTubo, 11);                    // 10.69
        EXPECT_EQ(r2.DPBil, c.rete == 2 ? 185 : 15); // 184.84, 14.84
        EXPECT_EQ(r2.DPTermo, c.rete == 2 ? 380 : 0);
        EXPECT_EQ(r2.DPValle, c.rete == 2 ? 576 : 26); // balanced to U1's total
        EXPECT_EQ(r2.NomeTubo, "Tubo 3");
    }
}

TEST(Salvadati, ASegmentWithoutARowStillHasItsChildrenWritten) {
    TrattiDalNodo radice;
    TrattoRete& nodo = aggiungi(radice, 0, 0, 0, 0, false);
    // Only the children are numbered. A walk that stopped at the unnumbered node would leave the
    // list empty.
    aggiungi(*nodo.TrattiAValle, 100, 0, 0, 0, true).ID_Tratto = 7;
    aggiungi(*nodo.TrattiAValle, 100, 0, 0, 0, true).ID_Tratto = 8;
    std::vector<RisultatiTratto> righe;
    nodo.Salvadati(righe);
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].ID_Tratto, 7);
    EXPECT_EQ(righe[1].ID_Tratto, 8);
}

TEST(Bilanciati, EqualsTheRecursiveDefinitionOnRandomNetworks) {
    const std::vector<TuboCatalogo> catalogo{tubo(1, 16.0), tubo(2, 21.6), tubo(3, 27.3), tubo(4, 35.9),
                                             tubo(5, 41.8), tubo(6, 53.0), tubo(7, 68.8)};
    int fallite = 0;
    for (std::uint32_t seme = 1; seme <= 40; ++seme) {
        const std::int32_t radici = 1 + std::int32_t(seme % 3);
        const std::int16_t rete = seme % 2 ? 2 : 3;
        // The same seed gives two equal trees, one for each algorithm, because both write their
        // results into the segments.
        GeneratedNetwork lineare = makeRandomTree(150, seme, radici);
        GeneratedNetwork ricorsiva = makeRandomTree(150, seme, radici);
        lineare.setNetwork(rete);
        ricorsiva.setNetwork(rete);
        std::vector<TrattoRete*> a = tutti(*lineare.radice);
        std::vector<TrattoRete*> b = tutti(*ricorsiva.radice);
        ASSERT_EQ(a.size(), b.size());
        // Some seeds get a unit no pipe can feed, some a node already balanced; a segment imposed here
        // and there.
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Both trees get the same change at the same index; otherwise the comparison would
            // measure the setup and not the algorithms.
            for (TrattoRete* t : {a[i], b[i]}) {
                if (seme % 4 == 0 && t->TrattoTerminale && i % 37 == 5) {
                    t->PortataAValle = 1e6;
                }
                if (seme % 5 == 0 && !t->TrattoTerminale && i % 23 == 4) {
                    t->Bilanciato = true;
                }
                if (i % 11 == 3) {
                    t->TuboImposto = true;
                    t->IDTuboScelto = 6;
                }
            }
        }
        // The reset has to be the partial one: a complete reset would drop the pipes imposed just
        // above.
        lineare.radice->AzzeraCalcoliPrecedenti(false);
        ricorsiva.radice->AzzeraCalcoliPrecedenti(false);
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (seme % 5 == 0 && !a[i]->TrattoTerminale && i % 23 == 4) {
                a[i]->Bilanciato = b[i]->Bilanciato = true; // the reset clears it
            }
        }
        const bool esito = lineare.radice->Bilanciati(catalogo, 10);
        // The call inside this check also balances the second tree, which the loop below reads, so
        // it cannot be removed as a mere check of the return value.
        EXPECT_EQ(esito, riferimento::bilanciati(*ricorsiva.radice, catalogo, 10)) << seme;
        fallite += !esito;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Drops built from sums get a tolerance because the two algorithms may add in a
            // different order. Flows, pipe drops and pipe ids must match exactly.
            ASSERT_NEAR(a[i]->DPBilanciamento, b[i]->DPBilanciamento, 1e-9) << seme << " segment " << i;
            ASSERT_NEAR(a[i]->DPAValle, b[i]->DPAValle, 1e-9) << seme << " segment " << i;
            ASSERT_EQ(a[i]->PortataAValle, b[i]->PortataAValle) << seme << " segment " << i;
            ASSERT_EQ(a[i]->DPTubo, b[i]->DPTubo) << seme << " segment " << i;
            ASSERT_EQ(a[i]->IDTuboScelto, b[i]->IDTuboScelto) << seme << " segment " << i;
        }
    }
    // The unit given an excessive flow is picked by index and only if it is a terminal, so a
    // change in the generator could leave no failure at all. These bounds make sure both outcomes
    // occur.
    EXPECT_GT(fallite, 0); // the failing case was met
    EXPECT_LT(fallite, 40);
}

TEST(Bilanciati, EveryPathOfABalancedNetworkHasTheSameTotal) {
    // Bores up to 1.5 m: a few hundred units together need far more than a building's pipes.
    std::vector<TuboCatalogo> catalogo;
    for (int i = 1; i <= 150; ++i) {
        catalogo.push_back(tubo(i, 10.0 * i));
    }
    for (std::uint32_t seme = 1; seme <= 6; ++seme) {
        for (std::int16_t rete : {2, 3}) {
            GeneratedNetwork g = seme % 2 ? makeRandomTree(400, seme) : makeComb(400, seme);
            g.setNetwork(rete);
            g.radice->AzzeraCalcoliPrecedenti(true);
            ASSERT_TRUE(g.radice->Bilanciati(catalogo, 15)) << seme;
            // Totals from the root down each path: the pipes' drops, then the unit's and the balancing.
            std::vector<double> totali;
            // Adds up the drops independently of DPAValle at the nodes, so an error in the stored
            // means cannot hide an unbalanced path.
            std::function<void(TrattoRete&, double)> scendi = [&](TrattoRete& t, double sopra) {
                const double qui = sopra + t.DPTubo;
                if (t.TrattoTerminale) {
                    // After a successful run the level is the largest total of the collection, so
                    // a terminal is only ever raised to it.
                    EXPECT_GE(t.DPBilanciamento, 0);
                    totali.push_back(qui + t.DPBilanciamento + (rete == 3 ? 0 : t.DPAValle));
                    return;
                }
                double portata = 0;
                for (TrattoRete& figlio : *t.TrattiAValle) {
                    portata += figlio.PortataAValle;
                    scendi(figlio, qui);
                }
                EXPECT_NEAR(t.PortataAValle, portata, 1e-9);
            };
            scendi(g.primo(), 0);
            ASSERT_FALSE(totali.empty());
            for (double totale : totali) {
                ASSERT_NEAR(totale, totali.front(), 1e-6) << seme << " network " << rete;
            }
            // The mean of equal branches is their common total, so the value computed at the head
            // must match any single path.
            EXPECT_NEAR(g.primo().CalcolaDPValle(), totali.front(), 1e-6);
        }
    }
}

// The recursive reference is left out here: it would nest thousands of calls and walk the
// remaining subtree again at each level.
TEST(Bilanciati, TheSingleStepsWorkAtAnyDepth) {
    // A comb of 20,000 segments is 10,000 levels deep.
    GeneratedNetwork g = makeComb(20000, 3);
    g.radice->AzzeraCalcoliPrecedenti(true);
    std::vector<TuboCatalogo> catalogo;
    // Flows add up towards the root, so the catalogue goes up to a bore of 10,000 mm to keep the
    // sizing from failing.
    for (int i = 1; i <= 1000; ++i) {
        catalogo.push_back(tubo(i, 10.0 * i));
    }
    ASSERT_TRUE(g.radice->Bilanciati(catalogo, 10));
    const double totale = g.primo().CalcolaDPValle();
    // Every terminal gets the whole 5, so each node's mean moves by 5 and the head rises by 5,
    // however many units there are.
    g.primo().AssegnaDPBilanciamento(5);
    EXPECT_NEAR(g.primo().CalcolaDPValle(), totale + 5, 1e-6);
    std::vector<RisultatiTratto> righe;
    g.primo().Salvadati(righe);
    // One row for each segment shows that the walk reached the bottom of the comb and lost nothing
    // on the way.
    EXPECT_EQ(std::int32_t(righe.size()), g.tratti);
}
