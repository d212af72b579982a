#include "network/core/PercorsoRete.h"
#include "network/core/TrattoRete.h"
#include "support/network/RetiDisegnate.h"

#include <QPointF>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Pipes drawn by hand in memory, stored in the order they are drawn: each a run of lines through its
// points, with the pipe's two end nodes on every line. Units at "DBCTermo" attachments.
// A pipe's end node: a free point unless said otherwise.
struct Nodo {
    QString id = QStringLiteral("-1"), db = QStringLiteral("*");
    std::int16_t tipo = 1;
};

class Disegno {
public:
    using Nodo = ::Nodo;
    static Nodo centrale() { return {QStringLiteral("C1"), QStringLiteral("DBCMain"), 4}; }
    static Nodo attacco(const char* id, std::int16_t tipo = 3) {
        return {QLatin1String(id), QStringLiteral("DBCTermo"), tipo};
    }

    QString tubo(std::int16_t tipologia, std::vector<QPointF> punti, Nodo inizio = {}, Nodo fine = {}) {
        const QString id = QStringLiteral("T%1").arg(++tubi_);
        for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
            LineaMemorizzata l;
            l.chiave = std::int64_t(linee.righe().size()) + 100;
            l.idGrafico = id;
            l.ordineSegmento = std::int32_t(i + 1);
            l.tipologia = tipologia;
            l.vx1 = punti[i].x();
            l.vy1 = punti[i].y();
            l.vx2 = punti[i + 1].x();
            l.vy2 = punti[i + 1].y();
            l.lunghezza = std::hypot(l.vx2 - l.vx1, l.vy2 - l.vy1);
            l.idNodoI = inizio.id;
            l.dbNodoI = inizio.db;
            l.tipoNodoI = inizio.tipo;
            l.idNodoF = fine.id;
            l.dbNodoF = fine.db;
            l.tipoNodoF = fine.tipo;
            linee.righe().push_back(l);
        }
        return id;
    }

    LineeInMemoria linee;
    TerminaliInMemoria terminali;

private:
    int tubi_ = 0;
};

class Registro : public EvidenzaPercorso {
public:
    void Evidenzia(const QString& id) override { ids << id; }
    QStringList ids;
};

struct Cammino {
    std::unique_ptr<TrattiDalNodo> radice = std::make_unique<TrattiDalNodo>();
    PercorsoRete::Esito esito;
    QStringList evidenziati;
    std::int32_t prossimo = 1;
};

Cammino cammina(const Disegno& d, std::int16_t codice, double u = 1, QPointF da = {0, 0},
                std::int32_t primo = 1) {
    Cammino c;
    c.prossimo = primo;
    Registro registro;
    PercorsoRete percorso(d.linee, d.terminali, u);
    c.esito = percorso.CostruisciRamo(da.x(), da.y(), codice, c.prossimo, *c.radice, &registro);
    c.evidenziati = registro.ids;
    return c;
}

// Every segment in pre-order as "IDUnivoco:pipe" with "!" for a terminal one.
QStringList albero(const TrattiDalNodo& radice) {
    QStringList out;
    visitaPreordine(radice, [&](TrattoRete& t) {
        out << QStringLiteral("%1:%2%3")
                   .arg(t.IDUnivoco)
                   .arg(t.GetIDGrafico(0), t.TrattoTerminale ? "!" : "");
        return PassoVisita::Scendi;
    });
    return out;
}

} // namespace

TEST(PercorsoRete, APipeFromTheBoilerRoomToAUnitHeaterIsOneTerminalSegmentWithTheUnitsData) {
    Disegno d;
    d.terminali.AggiungiVentilaro({"r1", "a1", 1200, 345.5, "V3"});
    d.tubo(2, {{0, 0}, {300, 0}, {300, 400}}, Disegno::centrale(), Disegno::attacco("a1"));
    const Cammino c = cammina(d, 2, 100);
    ASSERT_FALSE(c.esito.incompleto);
    ASSERT_EQ(c.radice->Count(), 1);
    const TrattoRete& t = c.radice->Item(1);
    EXPECT_TRUE(t.TrattoTerminale);
    EXPECT_EQ(t.IDUnivoco, 1);
    EXPECT_EQ(t.TipoDiTratto, 2);
    EXPECT_EQ(t.Tipologia, 2);
    EXPECT_EQ(t.PortataAValle, 345.5);
    EXPECT_EQ(t.DPTerminale, 1200);
    EXPECT_EQ(t.NumeroEstremoCollegato, "V3");
    EXPECT_EQ(t.TipoNodoCollegato, 0);
    EXPECT_EQ(t.IDGraficoNodoEstremo, "a1");
    EXPECT_DOUBLE_EQ(t.Lunghezza, 7); // 700 drawing units at 100 a metre
    EXPECT_EQ(t.Curve, 1.5);          // one right-angle bend
    EXPECT_EQ(QPointF(t.XStart, t.YStart), QPointF(0, 0));
    EXPECT_EQ(QPointF(t.XStop, t.YStop), QPointF(300, 400));
    EXPECT_EQ(c.prossimo, 2);
    EXPECT_EQ(c.evidenziati, QStringList{"T1"});
    EXPECT_EQ(c.esito.segnate, (std::vector<std::int64_t>{100, 101}));
}

TEST(PercorsoRete, AUnitsAttachmentEndsTheBranchWhateverTheUnitRowsSay) {
    struct Caso {
        const char* what;
        Disegno::Nodo fine;
        bool usp;
        double portata, dp;
        QString numero;
        int tipo;
    } casi[] = {
        {"a unit heater", Disegno::attacco("a1"), false, 500, 900, "V1", 0},
        {"a door unit", Disegno::attacco("u2", 8), true, 800, 400, "P1", 1000},
        {"an attachment no unit names", Disegno::attacco("x9"), false, 0, 0, " ", 0},
        {"a door unit's attachment no door unit names", Disegno::attacco("x9", 8), true, 0, 0, " ", 0},
    };
    for (const Caso& k : casi) {
        Disegno d;
        d.terminali.AggiungiVentilaro({"r1", "a1", 900, 500, "V1"});
        d.terminali.AggiungiUSP({"u1", "u2", 400, 800, "P1"});
        d.tubo(1, {{0, 0}, {10, 0}}, Disegno::centrale(), k.fine);
        const Cammino c = cammina(d, 3);
        ASSERT_EQ(c.radice->Count(), 1) << k.what;
        const TrattoRete& t = c.radice->Item(1);
        EXPECT_TRUE(t.TrattoTerminale) << k.what;
        EXPECT_EQ(t.PortataAValle, k.portata) << k.what;
        EXPECT_EQ(t.DPTerminale, k.dp) << k.what;
        EXPECT_EQ(t.NumeroEstremoCollegato, k.numero) << k.what;
        EXPECT_EQ(t.TipoNodoCollegato, k.tipo) << k.what;
    }
}

TEST(PercorsoRete, TheStartNodeIsLookedAtFirstAndADoorUnitIsFoundByEitherEndOnTheUnitDrawing) {
    Disegno d;
    d.terminali.AggiungiVentilaro({"r1", "a1", 900, 500, "V1"});
    // A door unit whose attachment id equals the boiler room's: the boiler room is on the main drawing.
    d.terminali.AggiungiUSP({"C1", "zz", 1, 1, "P0"});
    d.terminali.AggiungiUSP({"u1", "u2", 400, 800, "P1"});
    // Drawn from a door unit's attachment towards the boiler room, ending also at a unit heater's.
    d.tubo(2, {{10, 0}, {0, 0}}, Disegno::attacco("u1", 8), Disegno::centrale());
    const Cammino c = cammina(d, 2);
    ASSERT_EQ(c.radice->Count(), 1);
    EXPECT_EQ(c.radice->Item(1).NumeroEstremoCollegato, "P1");
    EXPECT_EQ(c.radice->Item(1).IDGraficoNodoEstremo, "u1");
    EXPECT_EQ(c.radice->Item(1).TipoNodoCollegato, 1000);
}

TEST(PercorsoRete, ADeadBranchIsDroppedItsLinesStayTakenAndItsNumberSpent) {
    Disegno d;
    d.terminali.AggiungiVentilaro({"r1", "a1", 900, 500, "V1"});
    d.tubo(2, {{0, 0}, {10, 0}});                               // T1 to the node
    d.tubo(2, {{10, 0}, {20, 0}, {20, 5}});                     // T2 dead: ends at a free point
    d.tubo(2, {{10, 0}, {10, 10}}, {}, Disegno::attacco("a1")); // T3 to the unit
    d.tubo(2, {{20, 5}, {30, 5}});                              // T4, beyond T2's end, dead too
    const Cammino c = cammina(d, 2);
    EXPECT_FALSE(c.esito.incompleto);
    EXPECT_EQ(albero(*c.radice), (QStringList{"1:T1", "4:T3!"}));
    EXPECT_EQ(c.prossimo, 5);
    // Highlights from the far ends back: the unit's pipe when built, the node's when its branch is done.
    EXPECT_EQ(c.evidenziati, (QStringList{"T3", "T1"}));
    EXPECT_EQ(c.esito.segnate.size(), 5u); // every line, the dropped ones included
}

TEST(PercorsoRete, ANetworkWithoutAUnitIsIncompleteAndItsRootEmpty) {
    Disegno d;
    d.tubo(2, {{0, 0}, {10, 0}});
    d.tubo(2, {{10, 0}, {10, 10}});
    Cammino c = cammina(d, 2);
    EXPECT_TRUE(c.esito.incompleto);
    EXPECT_EQ(c.radice->Count(), 0);
    EXPECT_TRUE(c.evidenziati.isEmpty());
    // Nothing at the point at all.
    c = cammina(d, 2, 1, {50, 50});
    EXPECT_TRUE(c.esito.incompleto);
    EXPECT_TRUE(c.esito.segnate.empty());
}

TEST(PercorsoRete, EachNetworkTakesItsOwnKindAndThePairedPipes) {
    Disegno d;
    d.terminali.AggiungiVentilaro({"r1", "a1", 900, 500, "V1"});
    d.tubo(1, {{0, 0}, {10, 0}});                                // T1 paired
    d.tubo(2, {{10, 0}, {10, 10}}, {}, Disegno::attacco("a1"));  // T2 supply
    d.tubo(3, {{10, 0}, {10, -10}}, {}, Disegno::attacco("r1")); // T3 return
    d.tubo(0, {{10, 0}, {20, 0}}, {}, Disegno::attacco("a1"));   // T4 of no kind (a Null kind)
    std::int32_t prossimo = 1;
    const PercorsoRete percorso(d.linee, d.terminali, 1);
    TrattiDalNodo andata, ritorno;
    percorso.CostruisciRamo(0, 0, 2, prossimo, andata, nullptr);
    percorso.CostruisciRamo(0, 0, 3, prossimo, ritorno, nullptr);
    EXPECT_EQ(albero(andata), (QStringList{"1:T1", "2:T2!"}));
    // The return walk goes on with the running number and finds the paired pipe again.
    EXPECT_EQ(albero(ritorno), (QStringList{"3:T1", "4:T3!"}));
    EXPECT_EQ(ritorno.Item(1).TipoDiTratto, 3);
    EXPECT_EQ(ritorno.Item(1).Tipologia, 1);
}

TEST(PercorsoRete, TheWalkIsDepthFirstInStoringOrder) {
    Disegno d;
    for (const char* a : {"a1", "a2", "a3", "a4"}) {
        d.terminali.AggiungiVentilaro({QString(), QLatin1String(a), 1, 1, QLatin1String(a)});
    }
    d.tubo(2, {{0, 0}, {10, 0}});                                // T1: main
    d.tubo(2, {{10, 0}, {10, 10}});                              // T2: first branch
    d.tubo(2, {{10, 0}, {20, 0}});                               // T3: second branch
    d.tubo(2, {{20, 0}, {20, 5}}, {}, Disegno::attacco("a3"));   // T4 under T3
    d.tubo(2, {{10, 10}, {15, 10}}, {}, Disegno::attacco("a1")); // T5 under T2
    d.tubo(2, {{10, 10}, {5, 10}}, {}, Disegno::attacco("a2"));  // T6 under T2
    d.tubo(2, {{20, 0}, {20, -5}}, {}, Disegno::attacco("a4"));  // T7 under T3
    const Cammino c = cammina(d, 2);
    EXPECT_EQ(albero(*c.radice), (QStringList{"1:T1", "2:T2", "3:T5!", "4:T6!", "5:T3", "6:T4!", "7:T7!"}));
    EXPECT_EQ(c.evidenziati, (QStringList{"T5", "T6", "T2", "T4", "T7", "T3", "T1"}));
}

TEST(PercorsoRete, APipeDrawnTowardsTheBoilerRoomIsEnteredAtItsEndWithTheSameBends) {
    const std::vector<QPointF> punti{{0, 0}, {10, 0}, {10, 10}, {17, 17}, {30, 17}};
    std::vector<QPointF> inversi(punti.rbegin(), punti.rend());
    Disegno avanti, indietro;
    avanti.tubo(2, punti, Disegno::centrale(), Disegno::attacco("a1"));
    indietro.tubo(2, inversi, Disegno::attacco("a1"), Disegno::centrale());
    const Cammino a = cammina(avanti, 2), b = cammina(indietro, 2);
    const TrattoRete& ta = a.radice->Item(1);
    const TrattoRete& tb = b.radice->Item(1);
    EXPECT_EQ(QPointF(tb.XStart, tb.YStart), QPointF(0, 0)); // the stored end of its last line
    EXPECT_EQ(QPointF(tb.XStop, tb.YStop), QPointF(30, 17)); // the start of its first line
    EXPECT_EQ(tb.Curve, ta.Curve);
    EXPECT_GT(ta.Curve, 0);
    for (int i = 0; i < TrattoRete::NumeroAngoli; ++i) {
        EXPECT_EQ(tb.GetNumAngoli(i), ta.GetNumAngoli(i)) << i;
    }
    EXPECT_DOUBLE_EQ(tb.Lunghezza, ta.Lunghezza);
    // The lines are taken from the end the walk came in: keys of the last line first.
    EXPECT_EQ(b.esito.segnate, (std::vector<std::int64_t>{103, 102, 101, 100}));
}

TEST(PercorsoRete, AnEndWithinAThousandthOfAMetreOnBothAxesLiesAtThePoint) {
    struct Caso {
        double dx, dy;
        bool presa;
    } casi[] = {
        {0.0009, 0.0009, true}, {-0.0009, -0.0009, true}, {0.001, -0.001, true},
        {0.0011, 0, false},     {0, -0.0011, false},
    };
    for (const double u : {1.0, 100.0, 1000.0}) {
        for (const Caso& k : casi) {
            Disegno d;
            d.tubo(2, {{k.dx * u, k.dy * u}, {10 * u, 0}}, {}, Disegno::attacco("a1"));
            const Cammino c = cammina(d, 2, u);
            EXPECT_EQ(c.radice->Count(), k.presa ? 1 : 0) << u << " " << k.dx << " " << k.dy;
        }
    }
}

TEST(PercorsoRete, TwoPipesLeavingTheBoilerRoomAreTwoRootSegments) {
    Disegno d;
    d.tubo(2, {{0, 0}, {10, 0}}, Disegno::centrale(), Disegno::attacco("a1"));
    d.tubo(2, {{0, 0}, {0, 10}}, Disegno::centrale(), Disegno::attacco("a2"));
    const Cammino c = cammina(d, 2);
    EXPECT_EQ(albero(*c.radice), (QStringList{"1:T1!", "2:T2!"}));
}

TEST(PercorsoRete, AClosedLoopPutsEveryUnitInTheTreeOnce) {
    // A ring: from the node N two ways lead round to M, and a unit hangs at each. The lines at N are
    // noted when N is first reached; by the time their turn comes the ring has taken them from M.
    Disegno d;
    d.terminali.AggiungiVentilaro({QString(), "a1", 100, 250, "V1"});
    d.terminali.AggiungiVentilaro({QString(), "a2", 100, 50, "V2"});
    d.tubo(2, {{0, 0}, {10, 0}});                                // T1 to N
    d.tubo(2, {{10, 0}, {10, 10}, {20, 10}});                    // T2 from N to M
    d.tubo(2, {{20, 10}, {20, 0}, {10, 0}});                     // T3 from M back to N
    d.tubo(2, {{20, 10}, {30, 10}}, {}, Disegno::attacco("a2")); // T4 at M
    d.tubo(2, {{10, 0}, {10, -5}}, {}, Disegno::attacco("a1"));  // T5 at N
    const Cammino c = cammina(d, 2);
    double portata = 0;
    visitaPreordine(*c.radice, [&](TrattoRete& t) {
        portata += t.TrattoTerminale ? t.PortataAValle : 0;
        return PassoVisita::Scendi;
    });
    EXPECT_EQ(portata, 300);
    // T3 reached N again and took T5 there; N's own notes of T3 and T5 are skipped.
    EXPECT_EQ(albero(*c.radice), (QStringList{"1:T1", "2:T2", "3:T3", "4:T5!", "5:T4!"}));
}

TEST(PercorsoRete, APipePassingThroughThePointIsWalkedOnce) {
    // T2 has a joint at the node T1 ends at: both its lines there are noted, the pipe is walked once.
    Disegno d;
    d.tubo(2, {{0, 0}, {10, 0}});
    d.tubo(2, {{10, -5}, {10, 0}, {10, 5}}, {}, Disegno::attacco("a1"));
    const Cammino c = cammina(d, 2);
    EXPECT_EQ(albero(*c.radice), (QStringList{"1:T1", "2:T2!"}));
}

TEST(PercorsoRete, EndsAtNoFinitePointAreNeverAtThePoint) {
    Disegno d;
    d.tubo(2, {{std::numeric_limits<double>::quiet_NaN(), 0}, {10, 0}}, {}, Disegno::attacco("a1"));
    d.tubo(2, {{std::numeric_limits<double>::infinity(), 0}, {1e300, 0}}, {}, Disegno::attacco("a1"));
    EXPECT_TRUE(cammina(d, 2).esito.incompleto);
    const PercorsoRete percorso(d.linee, d.terminali, 1);
    std::int32_t prossimo = 1;
    TrattiDalNodo r;
    EXPECT_EQ(percorso.CostruisciRamo(1e300, 0, 2, prossimo, r, nullptr).incompleto, false);
    EXPECT_TRUE(percorso.CostruisciRamo(std::numeric_limits<double>::quiet_NaN(), 0, 2, prossimo, r, nullptr)
                    .incompleto);
}

TEST(PercorsoRete, ADeepChainIsWalkedWithoutRecursion) {
    Disegno d;
    constexpr int N = 100000;
    for (int i = 0; i < N; ++i) {
        d.tubo(2, {{double(i), 0}, {double(i + 1), 0}}, {},
               i + 1 == N ? Disegno::attacco("a1") : Disegno::Nodo{});
    }
    const Cammino c = cammina(d, 2);
    EXPECT_FALSE(c.esito.incompleto);
    EXPECT_EQ(c.prossimo, N + 1);
    EXPECT_EQ(c.evidenziati.size(), N);
}

TEST(PercorsoRete, TheReturnWalkNumbersOnFromTheSupplyWalksDroppedSegmentsIncluded) {
    // Supply: a main, a node with three units and a dead pipe, and a second node with one unit beyond:
    // 7 segments built, one dropped. The return's first segment is the 8th.
    Disegno d;
    d.tubo(1, {{0, 0}, {10, 0}});                               // 1 paired main
    d.tubo(2, {{10, 0}, {10, 5}}, {}, Disegno::attacco("a1"));  // 2
    d.tubo(2, {{10, 0}, {10, -5}}, {}, Disegno::attacco("a2")); // 3
    d.tubo(2, {{10, 0}, {15, 5}});                              // 4 dead
    d.tubo(2, {{10, 0}, {20, 0}});                              // 5 to the second node
    d.tubo(2, {{20, 0}, {20, 5}}, {}, Disegno::attacco("a3"));  // 6
    d.tubo(2, {{20, 0}, {25, 0}}, {}, Disegno::attacco("a4"));  // 7
    d.tubo(3, {{10, 0}, {10, 7}}, {}, Disegno::attacco("r1"));  // the return's branch
    const PercorsoRete percorso(d.linee, d.terminali, 1);
    std::int32_t prossimo = 1;
    TrattiDalNodo andata, ritorno;
    percorso.CostruisciRamo(0, 0, 2, prossimo, andata, nullptr);
    EXPECT_EQ(albero(andata), (QStringList{"1:T1", "2:T2!", "3:T3!", "5:T5", "6:T6!", "7:T7!"}));
    percorso.CostruisciRamo(0, 0, 3, prossimo, ritorno, nullptr);
    EXPECT_EQ(albero(ritorno), (QStringList{"8:T1", "9:T8!"}));
}

TEST(PercorsoRete, TheWalkIsTheSameWhereverTheNetworkLiesAndHoweverAPipesLinesAreStored) {
    // The point search files the line ends by where they lie; moving the whole network (far off, onto
    // negative coordinates) or storing each pipe's lines last to first (their OrdineSegmento kept) must
    // give the same trees and the same marks.
    const auto cammino = [](const ReteDisegnata& rete, double dx, double dy) {
        const LineeInMemoria linee(rete.linee);
        const TerminaliInMemoria unita = rete.terminali();
        const PercorsoRete percorso(linee, unita, rete.u);
        std::int32_t prossimo = 1;
        QStringList alberi;
        std::vector<std::int64_t> segnate;
        for (const std::int16_t codice : {2, 3}) {
            TrattiDalNodo radice;
            const PercorsoRete::Esito e = percorso.CostruisciRamo(dx, dy, codice, prossimo, radice, nullptr);
            alberi << albero(radice);
            segnate.insert(segnate.end(), e.segnate.begin(), e.segnate.end());
        }
        std::sort(segnate.begin(), segnate.end());
        return std::pair(alberi, segnate);
    };
    for (const auto forma : {ReteDisegnata::Forma::Pettine, ReteDisegnata::Forma::Binaria}) {
        for (const double u : {1.0, 100.0, 1000.0}) {
            const ReteDisegnata rete = GeneraReteDisegnata(forma, 200, 3, u);
            const auto atteso = cammino(rete, 0, 0);
            ASSERT_GT(atteso.first.size(), 200);
            for (const auto& [dx, dy] :
                 {std::pair(-1.0e6 * u, -1.0e6 * u), std::pair(12345.678 * u, -0.0625 * u)}) {
                ReteDisegnata spostata = rete;
                for (LineaMemorizzata& l : spostata.linee) {
                    l.vx1 += dx, l.vx2 += dx, l.vy1 += dy, l.vy2 += dy;
                }
                EXPECT_EQ(cammino(spostata, dx, dy), atteso) << u << " " << dx;
            }
            // Each pipe's lines stored last to first: the rows of a pipe are read by OrdineSegmento.
            ReteDisegnata rovesciata = rete;
            for (auto inizio = rovesciata.linee.begin(); inizio != rovesciata.linee.end();) {
                const auto fine =
                    std::find_if(inizio, rovesciata.linee.end(),
                                 [&](const LineaMemorizzata& l) { return l.idGrafico != inizio->idGrafico; });
                std::reverse(inizio, fine);
                inizio = fine;
            }
            EXPECT_EQ(cammino(rovesciata, 0, 0), atteso) << u;
        }
    }
}

TEST(PercorsoRete, ASourceAnsweringOneLookUpAtATimeGivesTheSameUnits) {
    // The index asks the units of every line at once; a source that only answers one look-up at a
    // time (the two readers) must give each terminal segment the same unit. Some units are left out,
    // so that attachments naming no unit are among them.
    class UnoAllaVolta : public FonteTerminali {
    public:
        explicit UnoAllaVolta(const TerminaliInMemoria& t) : t_(t) {}
        DatiTerminale LeggiVentilaroTerminale(const QString& idNodo) const override {
            return t_.LeggiVentilaroTerminale(idNodo);
        }
        DatiTerminale LeggiUSPTerminale(const LineaMemorizzata& riga) const override {
            return t_.LeggiUSPTerminale(riga);
        }

    private:
        const TerminaliInMemoria& t_;
    };
    ReteDisegnata rete = GeneraReteDisegnata(ReteDisegnata::Forma::Binaria, 400, 5);
    TerminaliInMemoria unita;
    for (std::size_t i = 0; i < rete.ventilari.size(); ++i) {
        if (i % 5 != 2) {
            unita.AggiungiVentilaro(rete.ventilari[i]);
        }
    }
    for (std::size_t i = 0; i < rete.usp.size(); ++i) {
        if (i % 3 != 1) {
            unita.AggiungiUSP(rete.usp[i]);
        }
    }
    const UnoAllaVolta unoAllaVolta(unita);
    const LineeInMemoria linee(rete.linee);
    const auto terminali = [&](const FonteTerminali& fonte) {
        const PercorsoRete percorso(linee, fonte, rete.u);
        std::int32_t prossimo = 1;
        QStringList out;
        for (const std::int16_t codice : {2, 3}) {
            TrattiDalNodo radice;
            percorso.CostruisciRamo(0, 0, codice, prossimo, radice, nullptr);
            visitaPreordine(radice, [&](TrattoRete& t) {
                if (t.TrattoTerminale) {
                    out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                               .arg(t.IDUnivoco)
                               .arg(t.IDGraficoNodoEstremo)
                               .arg(t.TipoNodoCollegato)
                               .arg(t.PortataAValle, 0, 'g', 17)
                               .arg(t.DPTerminale, 0, 'g', 17)
                               .arg(t.NumeroEstremoCollegato);
                }
                return PassoVisita::Scendi;
            });
        }
        return out;
    };
    const QStringList attesi = terminali(unoAllaVolta);
    ASSERT_GT(attesi.size(), 300);
    EXPECT_GT(attesi.filter(QStringLiteral(" 1000 ")).size(), 20);
    EXPECT_GT(attesi.filter(QRegularExpression(QStringLiteral(" 0 0 0  $"))).size(), 20); // no unit found
    EXPECT_EQ(terminali(unita), attesi);
}
