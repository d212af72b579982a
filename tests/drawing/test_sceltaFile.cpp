// The row count of the layout dialogs: reading it, "-" and "+", the side question and OK.
#include "drawing/SceltaFile.h"

#include <gtest/gtest.h>

using namespace SceltaFile;

// The count is returned as typed, unrounded, with comma or point as the decimal sign. Empty,
// unreadable and non-positive texts all give an empty optional, so callers need a single test.
TEST(SceltaFile, CountIsValidWhenNotEmptyAndAboveZero) {
    EXPECT_EQ(LeggiConteggio("3"), 3.0);
    EXPECT_EQ(LeggiConteggio("2,5"), 2.5);
    EXPECT_EQ(LeggiConteggio(" 4"), 4.0);
    for (const char* invalido : {"", "0", "-2", "abc", "0,0"}) {
        EXPECT_FALSE(LeggiConteggio(invalido).has_value()) << invalido;
    }
}

// Minus stops at 1 but does not cap at the units, so 7 becomes 6, while plus brings 7 down to 4.
// Fractions survive the step and come back with a point: "2,5" gives "1.5".
TEST(SceltaFile, MinusAndPlusStayBetweenOneAndTheUnitsAndMendInvalidTexts) {
    struct Caso {
        const char* testo;
        const char* meno;
        const char* piu; // with 4 units
    };
    const Caso casi[] = {
        {"3", "2", "4"}, {"1", "1", "2"}, {"4", "3", "4"}, {"7", "6", "4"},
        {"", "1", "1"},  {"x", "1", "1"}, {"0", "1", "1"}, {"2,5", "1.5", "3.5"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Meno(c.testo), c.meno) << c.testo;
        EXPECT_EQ(Piu(c.testo, 4), c.piu) << c.testo;
    }
    EXPECT_EQ(Piu("1", 1), "1");
}

// The question goes by the rounded count: 0.8 and 1.49 become 1, while 1.5 goes to 2 and 0.5 to 0,
// half to even.
TEST(SceltaFile, SideIsAskedForEveryCountThatOkStoresAsOneRow) {
    for (const char* uno : {"1", "1,2", "0,8", "1.49"}) {
        EXPECT_TRUE(FilaUnica(uno)) << uno;
    }
    for (const char* altro : {"2", "1,5", "0,5", "0,4", "", "abc", "99999999"}) {
        EXPECT_FALSE(FilaUnica(altro)) << altro;
    }
}

TEST(SceltaFile, OkRefusesInOrderThenRoundsTheCountHalfToEven) {
    struct Caso {
        const char* testo;
        bool parete, lato;
        int messaggio;
        std::int16_t nFile;
    };
    const Caso casi[] = {
        // invalid or below one row
        {"", true, false, 157, 0},
        {"abc", true, true, 157, 0},
        {"0", false, false, 164, 0},
        {"0,4", true, true, 157, 0},
        {"0,4", false, false, 164, 0},
        {"0,5", false, false, 164, 0},
        // one wall row needs its side, whatever the rows of a count rounding to one
        {"1", true, false, 158, 0},
        {"1,2", true, false, 158, 0},
        {"1", true, true, 0, 1},
        {"0,8", true, true, 0, 1},
        {"1", false, false, 0, 1},
        // more rows than units (the side check comes first)
        {"5", true, false, 159, 0},
        {"5", false, false, 166, 0},
        {"4,2", false, false, 166, 0},
        // accepted
        {"2,5", true, false, 0, 2},
        {"3.5", false, false, 0, 4},
        {"4", true, false, 0, 4},
        {"3", true, true, 0, 3},
    };
    for (const Caso& c : casi) {
        // The comparison with the 4 units comes before rounding, which is why 4.2 is refused
        // although it would round to 4. Wall and ceiling have separate message numbers for the
        // same refusal, and a refused count leaves nFile at 0.
        const Esito e = ControllaOK(c.testo, 4, c.parete, c.lato);
        EXPECT_EQ(e.messaggio, c.messaggio) << c.testo << " parete " << c.parete;
        EXPECT_EQ(e.nFile, c.nFile) << c.testo << " parete " << c.parete;
    }
}
