/*
 * Checks the shapes of the plan's predefined blocks against tables of coordinates. testo turns
 * each member into a short text, so a failed comparison prints readable shapes, and the main test
 * compares the outline, strokes and connection of every listed block in drawing order. Since that
 * text holds only six decimals, a second test compares the coordinates at one third as doubles,
 * and a third pins the order in which Simboli lists the unit symbols.
 */
#include "drawing/GeometriaBlocchi.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GeometriaBlocchi;

namespace {

// A member written out as "L x1 y1 x2 y2", "C x y r" or "P x y" with exact decimal values; one third
// is compared separately, bit for bit.
std::string testo(const Membro& m) {
    // std::to_string writes six decimals, so 0.5 gives "0.500000", cut to "0.5", and 1 gives "1.",
    // which loses its point too. The point stops the cut, so the zero of 10 would stay. A negative
    // zero is written as "0" to match a plain one.
    auto n = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') {
            s.pop_back();
        }
        return s == "-0" ? std::string("0") : s;
    };
    switch (m.tipo) {
    case TipoMembro::Linea:
        return "L " + n(m.x1) + " " + n(m.y1) + " " + n(m.x2) + " " + n(m.y2);
    case TipoMembro::Cerchio:
        // A circle keeps its radius in x2.
        return "C " + n(m.x1) + " " + n(m.y1) + " " + n(m.x2);
    case TipoMembro::Punto:
        return "P " + n(m.x1) + " " + n(m.y1);
    }
    return {};
}

std::vector<std::string> testi(const std::vector<Membro>& membri) {
    std::vector<std::string> out;
    for (const Membro& m : membri) {
        out.push_back(testo(m));
    }
    return out;
}

using Righe = std::vector<std::string>;
// A square of side 1 around the origin, drawn anticlockwise from the lower left corner, with each
// line starting where the last one ended.
const Righe Quadrato1 = {"L -0.5 -0.5 0.5 -0.5", "L 0.5 -0.5 0.5 0.5", "L 0.5 0.5 -0.5 0.5",
                         "L -0.5 0.5 -0.5 -0.5"};

} // namespace

TEST(GeometriaBlocchi, EveryBlockHoldsItsExactMembersInOrder) {
    struct Case {
        const Blocco& blocco;
        const char* nome;
        Righe contorno, tratti, connessione;
    };
    const Case cases[] = {
        {Termostriscia(), "TERMOSTRISCIA", Quadrato1, {}, {}},
        {VentorSoffitto(),
         "VENTILAROSC",
         {"C 0 0 0.5"},
         {"L 0.5 0.5 1 1", "L 0.5 -0.5 1 -1", "L -0.5 -0.5 -1 -1", "L -0.5 0.5 -1 1"},
         {}},
        {VentorSoffittoTarvo(),
         "VENTILAROSA",
         Quadrato1,
         {"L 0.6 0.6 1.1 1.1", "L 0.6 -0.6 1.1 -1.1", "L -0.6 -0.6 -1.1 -1.1", "L -0.6 0.6 -1.1 1.1"},
         {}},
        {VentorParete(),
         "VENTILAROP",
         {"L -0.3 -0.5 0.3 -0.5", "L 0.3 -0.5 0.3 0.5", "L 0.3 0.5 -0.3 0.5", "L -0.3 0.5 -0.3 -0.5"},
         {"L 0.5 0.333333 0.8 0.333333", "L 0.5 0 0.8 0", "L 0.5 -0.333333 0.8 -0.333333"},
         {}},
        {VentorUSP(),
         "VENTILAROSBP",
         Quadrato1,
         {"L 0.6 -0.3 1.1 -0.3", "L -0.6 -0.3 -1.1 -0.3", "L 0.6 0 1.1 0", "L -0.6 0 -1.1 0",
          "L 0.6 0.3 1.1 0.3", "L -0.6 0.3 -1.1 0.3"},
         {}},
        {Attacco(), "ATTACCO", {}, {}, {"C 0 0 0.1", "P 0 0"}},
        {Pilastro(),
         "PILASTRO",
         {"L -0.25 -0.25 0.25 -0.25", "L 0.25 -0.25 0.25 0.25", "L 0.25 0.25 -0.25 0.25",
          "L -0.25 0.25 -0.25 -0.25"},
         {},
         {}},
        {Centrale(),
         "CENTRALE",
         {"L -1 -1 1 -1", "L 1 -1 1 1", "L 1 1 -1 1", "L -1 1 -1 -1"},
         {},
         {"C 0 1.1 0.1", "P 0 1.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        EXPECT_STREQ(c.blocco.nome, c.nome);
        EXPECT_EQ(testi(c.blocco.contorno), c.contorno);
        EXPECT_EQ(testi(c.blocco.tratti), c.tratti);
        EXPECT_EQ(testi(c.blocco.connessione), c.connessione);
        // Only the attachment's members carry colour "0".
        for (const auto* gruppo : {&c.blocco.contorno, &c.blocco.tratti, &c.blocco.connessione}) {
            for (const Membro& m : *gruppo) {
                // The attachment is recognised by its address, which needs Attacco() to return a
                // reference to the same object at every call; with a copy the comparison would be
                // false for the attachment as well.
                EXPECT_EQ(m.coloreZero, &c.blocco == &Attacco());
            }
        }
    }
}

TEST(GeometriaBlocchi, TheWallUnitsStrokesLieAtOneThirdInDoublePrecision) {
    const auto& t = VentorParete().tratti;
    ASSERT_EQ(t.size(), 3U);
    EXPECT_EQ(t[0].y1, 1.0 / 3.0);
    EXPECT_EQ(t[0].y2, 1.0 / 3.0);
    EXPECT_EQ(t[2].y1, -(1.0 / 3.0));
    EXPECT_EQ(t[2].y2, -(1.0 / 3.0));
}

TEST(GeometriaBlocchi, TheSymbolsComeInTheOrderTheDatabasesDefineThem) {
    std::vector<std::string> nomi;
    for (const Blocco* b : Simboli()) {
        nomi.push_back(b->nome);
    }
    EXPECT_EQ(nomi, (std::vector<std::string>{"TERMOSTRISCIA", "VENTILAROSC", "VENTILAROSA", "VENTILAROP",
                                              "VENTILAROSBP"}));
}
