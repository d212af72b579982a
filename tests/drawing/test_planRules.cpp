// The rules that keep a plan a building: a simple outline, zones inside it, corner snaps that do not
// collapse a zone, units that stay in their zone, zone names that stay unique.
#include "drawing/PlanRules.h"

#include <gtest/gtest.h>

using PlanRules::ChiusuraContorno;
using PlanRules::PoligonoSemplice;

namespace {

using Punti = std::vector<QPointF>;

// Joins the vertices as (x,y) pairs for a failure message. std::to_string writes six decimals, so
// points that differ by less than that print alike.
std::string testo(const Punti& punti) {
    std::string s;
    for (const QPointF& p : punti) {
        s += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
    }
    return s;
}

// An L-shaped building, 40 x 30 with the corner 20 x 15 cut away at the top right.
const Punti EdificioL{{0, 0}, {40, 0}, {40, 15}, {20, 15}, {20, 30}, {0, 30}};

} // namespace

// The vertices leave the closing side implicit, from the last back to the first. That side counts
// too: with (30,20) last, it runs to (20,20) along the first side and the polygon is refused. A
// vertex on a straight run, such as (5,0) between (0,0) and (10,0), is accepted, but going to
// (10,0) and back to (5,0) is a fold.
TEST(PoligonoSemplice, RefusesCrossingsFoldsTouchesAndPolygonsWithoutArea) {
    const struct {
        const char* caso;
        Punti vertici;
        bool semplice;
    } casi[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {"L shape", EdificioL, true},
        {"slanted side", {{20, 20}, {60, 20}, {60, 50}, {30, 45}}, true},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, false},
        {"last side runs back along the first", {{20, 20}, {60, 20}, {60, 50}, {30, 45}, {30, 20}}, false},
        {"a side folds back on the one before", {{0, 0}, {10, 0}, {5, 0}, {5, 5}}, false},
        {"a vertex touches a side", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, false},
        {"repeated vertex", {{0, 0}, {10, 0}, {10, 0}, {10, 10}}, false},
        {"all on one line", {{0, 0}, {5, 0}, {10, 0}}, false},
        {"two vertices", {{0, 0}, {10, 0}}, false},
        {"straight angle kept", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(PoligonoSemplice(c.vertici), c.semplice) << c.caso;
    }
}

// The sides clicked, first vertex to last, and which way the cursor last went: what the closing
// stores, or nothing.
TEST(ChiusuraContorno, ClosesWithACornerUnlessItCrossesThenStraightElseNothing) {
    const struct {
        const char* caso;
        Punti cliccati;
        // The cursor's y chooses which corner is tried. With the last vertex at (30,10) and the
        // first at (0,0), y = 5 has left the last vertex's level, so the corner is (30,0). At y =
        // 10 the corner would be (0,10), which lies on the first side, so the closing is straight.
        double yCursore;
        // Empty when neither closing gives a simple polygon. In the crossing row the corner (0,30)
        // repeats a vertex, and the straight side from (40,30) to (0,0) crosses the second side at
        // (20,15).
        std::optional<Punti> atteso;
    } casi[] = {
        {"up first: corner below the last vertex",
         {{0, 0}, {0, 30}, {40, 30}, {30, 10}},
         5,
         Punti{{0, 0}, {0, 30}, {40, 30}, {30, 10}, {30, 0}}},
        {"across first would run back down the first side: straight instead",
         {{0, 0}, {0, 30}, {40, 30}, {30, 10}},
         10,
         Punti{{0, 0}, {0, 30}, {40, 30}, {30, 10}}},
        {"across first: corner level with the last vertex",
         {{0, 0}, {40, 0}, {40, 30}, {10, 20}},
         20,
         Punti{{0, 0}, {40, 0}, {40, 30}, {10, 20}, {0, 20}}},
        {"the corner would fold back along the first side: straight instead",
         {{20, 20}, {60, 20}, {60, 50}, {30, 45}},
         40,
         Punti{{20, 20}, {60, 20}, {60, 50}, {30, 45}}},
        {"last vertex level with the first within the band",
         {{0, 0}, {40, 0}, {40, 30}, {0.3, 30}},
         30,
         Punti{{0, 0}, {40, 0}, {40, 30}, {0, 30}}},
        {"level in y within the band",
         {{0, 0}, {0, 30}, {40, 30}, {40, 0.4}},
         0.4,
         Punti{{0, 0}, {0, 30}, {40, 30}, {40, 0}}},
        {"crossing sides: no closing makes a building",
         {{0, 0}, {40, 0}, {0, 30}, {40, 30}},
         30,
         std::nullopt},
        {"one side only", {{0, 0}, {40, 0}}, 0, std::nullopt},
    };
    for (const auto& c : casi) {
        // The last argument is the band within which the last vertex counts as level with the
        // first. It is then moved onto that level and no corner is added: (0.3,30) becomes (0,30),
        // and (40,0.4) becomes (40,0).
        const auto chiusura = ChiusuraContorno(c.cliccati, c.yCursore, 0.5);
        // Stops the test on a mismatch, because the comparison below reads both optionals after
        // testing just one of them.
        ASSERT_EQ(chiusura.has_value(), c.atteso.has_value()) << c.caso;
        if (chiusura) {
            EXPECT_EQ(*chiusura, *c.atteso) << c.caso << ": " << testo(*chiusura);
            // Whatever the expected vertices say, a closing that is returned must itself pass the
            // simple polygon rule.
            EXPECT_TRUE(PoligonoSemplice(*chiusura)) << c.caso;
        }
    }
}

TEST(RettangoloNelContorno, AZoneMustLieWhollyInsideTheOutline) {
    // The slanted side is the line x + y = 40. The corner (20,20) lies on it and still counts as
    // inside, while (25,20) adds up to 45 and is out.
    const Punti triangolo{{0, 0}, {40, 0}, {0, 40}};
    const struct {
        const char* caso;
        Punti contorno;
        // Any two opposite corners, in either order: the lower wing is given from (40,0) to
        // (0,15).
        QPointF a, b;
        bool dentro;
    } casi[] = {
        {"inside", EdificioL, {2, 2}, {10, 10}, true},
        {"fills the outline's corner, sides on its sides", EdificioL, {0, 0}, {20, 30}, true},
        {"the whole lower wing", EdificioL, {40, 0}, {0, 15}, true},
        {"wholly outside", EdificioL, {50, 50}, {60, 60}, false},
        {"in the cut-away corner", EdificioL, {25, 20}, {35, 28}, false},
        {"partly outside across the cut corner", EdificioL, {10, 10}, {30, 20}, false},
        {"the outline's corner pokes in", EdificioL, {15, 10}, {25, 20}, false},
        {"over the whole building", EdificioL, {-1, -1}, {41, 31}, false},
        {"under the slanted side", triangolo, {0, 0}, {20, 20}, true},
        {"across the slanted side", triangolo, {0, 0}, {25, 20}, false},
        {"no outline", {}, {0, 0}, {1, 1}, false},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(PlanRules::RettangoloNelContorno(c.a, c.b, c.contorno), c.dentro) << c.caso;
        // The answer must not depend on which corner the user clicked first.
        EXPECT_EQ(PlanRules::RettangoloNelContorno(c.b, c.a, c.contorno), c.dentro)
            << c.caso << ", corners swapped";
    }
}

// A 2 m corridor beside a side: the snap reach of 3 m would pull the second corner onto the side the
// first corner lies on.
TEST(AgganciaAmmesso, ASnapThatCollapsesOrTurnsTheZoneOverIsNotApplied) {
    const struct {
        const char* caso;
        // The corners as clicked, then the same corners after the snap. On each axis the second
        // must stay on the same side of the first: clicked x of 10 and 12 gives +2, but snapped to
        // 10 and 9 gives -1, so the snap is refused. A difference of zero is refused as well.
        QPointF primoCliccato, secondoCliccato, primo, secondo;
        bool ammesso;
    } casi[] = {
        {"onto a far side", {0, 0}, {18.5, 9}, {0, 0}, {20, 10}, true},
        {"corridor beside the outline collapses in x", {0, 0}, {2, 30}, {0, 0}, {0, 30}, false},
        {"corridor collapses in y", {0, 10}, {40, 12}, {0, 10}, {40, 10}, false},
        {"first corner pulled onto the second's side", {2, 25}, {25, 45}, {0, 25}, {25, 45}, true},
        {"first corner pulled past the second", {2, 25}, {1, 45}, {0, 25}, {1, 45}, false},
        {"turned over past the first corner", {10, 0}, {12, 20}, {10, 0}, {9, 20}, false},
        {"no snap", {0, 0}, {5, 5}, {0, 0}, {5, 5}, true},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(PlanRules::AgganciaAmmesso(c.primoCliccato, c.secondoCliccato, c.primo, c.secondo),
                  c.ammesso)
            << c.caso;
    }
}

// The two zones share the side x = 10, so a unit at (10,5) is on the edge of both and inside
// neither.
TEST(PrimaUnitaFuoriZona, EveryMovedUnitMustStayStrictlyInsideItsOwnZone) {
    // Two zones side by side: Z1 from (0, 0) to (10, 10), Z2 from (10, 0) to (20, 10).
    std::vector<VerticePoligono> zone;
    for (const auto& [id, x1, x2] : {std::tuple{"Z1", 0.0, 10.0}, std::tuple{"Z2", 10.0, 20.0}}) {
        for (const auto& [x, y] : {std::pair{x1, 0.0}, {x1, 10.0}, {x2, 10.0}, {x2, 0.0}}) {
            // The last field ties each vertex to its zone, so one flat list holds both rectangles,
            // with four consecutive vertices each.
            zone.push_back({QString(), x, y, QString::fromLatin1(id)});
        }
    }
    using U = PlanRules::UnitaSpostata;
    const struct {
        const char* caso;
        std::vector<U> unita;
        // Index in unita of the first unit that is out, or empty when none is. A unit at (5,5)
        // that belongs to Z2 is out although it lies within Z1, and a unit whose zone has no
        // vertices is out too.
        std::optional<std::size_t> fuori;
    } casi[] = {
        {"each in its zone", {{"A", {2, 2}, "Z1"}, {"B", {15, 5}, "Z2"}}, std::nullopt},
        {"into the other zone", {{"A", {2, 2}, "Z1"}, {"B", {5, 5}, "Z2"}}, 1},
        {"out of the building", {{"A", {-3, 2}, "Z1"}}, 0},
        {"on its zone's side", {{"A", {10, 5}, "Z1"}}, 0},
        {"a zone that is gone", {{"A", {2, 2}, "Z9"}}, 0},
        {"the first one out is named", {{"A", {30, 2}, "Z1"}, {"B", {30, 5}, "Z2"}}, 0},
        {"nothing moved", {}, std::nullopt},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(PlanRules::PrimaUnitaFuoriZona(c.unita, zone), c.fuori) << c.caso;
    }
}

TEST(NomeZonaNuova, ANewZoneNeverTakesTheNameOfOneThatIsThere) {
    const struct {
        // The first number to try. It goes up until the name is free: from 3, with "zona3 " and
        // "Zona4" present, the result is Zona5, so case and a trailing space do not make a name
        // different.
        qint64 numero;
        QStringList esistenti;
        const char* atteso;
    } casi[] = {
        {1, {}, "Zona1"},
        {3, {"Zona1", "Zona2"}, "Zona3"},
        // Zona2 deleted and the rest renumbered 1, 2: the next number is 3, and Zona3 is there.
        {3, {"Zona1", "Zona3"}, "Zona4"},
        {3, {"zona3 ", "Zona4", "Magazzino"}, "Zona5"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(PlanRules::NomeZonaNuova(c.numero, c.esistenti), QLatin1String(c.atteso)) << c.numero;
    }
}
