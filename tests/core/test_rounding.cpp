/*
 * Pins how numbers are rounded and turned into text. formatNumber and formatRound round halves
 * away from zero on the decimal form, while CInt, CLng and CLngLng round halves to even and throw
 * when the result does not fit. generalFormat gives the 15-digit form that the unpatterned
 * TestoValore writes with a locale's separator, and ValoreTestoValore reads such text back. Fixed
 * tables cover the edges, and a long generated run compares formatRound with the text route.
 */
#include "core/AppError.h"
#include "core/CommaLocale.h"
#include "core/Rounding.h"
#include "support/Errors.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(FormatRounding, HalfAwayFromZeroOnTheDecimalForm) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 2.675 is stored slightly below its decimal value, so rounding the binary number would give
    // 2.67; the decimal form gives 2.68. Carries may add a digit (9.995 becomes 10.00), and a
    // negative value that rounds to zero loses its minus sign.
    const Case cases[] = {
        {2.675, 2, "2.68"},
        {1.005, 2, "1.01"},
        {0.5, 0, "1"},
        {1.5, 0, "2"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {-0.4, 0, "0"},
        {-0.04, 1, "0.0"},
        {0.125, 2, "0.13"},
        {1234.5678, 3, "1234.568"},
        {9.995, 2, "10.00"},
        {99.95, 1, "100.0"},
        {0, 2, "0.00"},
        {1e-20, 3, "0.000"},
        {0.0005, 3, "0.001"},
        {123456.7, 0, "123457"},
        {1e16, 0, "10000000000000000"},
        {-1.45, 1, "-1.5"},
        {3, 3, "3.000"},
    };
    CommaLocale comma; // results must not change with the locale
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.value, c.decimals).toStdString(), c.text) << c.value << " to " << c.decimals;
        EXPECT_DOUBLE_EQ(formatRound(c.value, c.decimals), QString(c.text).toDouble());
    }
}

// formatRound takes a short cut away from halves; it must give the very double the text reads back as.
TEST(FormatRounding, ValueEqualsItsFormattedText) {
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::uint64_t state = 12345;
    const auto next = [&state] {
        // Unsigned arithmetic wraps at 64 bits by definition, and the generator relies on that.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves 53 bits, which a double holds exactly, so the quotient never rounds up
        // to 1.
        return static_cast<double>(state >> 11) / 9007199254740992.0; // [0, 1)
    };
    for (int i = 0; i < 200000; ++i) {
        const int decimals = i % 5;
        // The exponent runs from -3 to 8.
        const double magnitude = std::pow(10.0, static_cast<int>(next() * 12) - 3);
        double value = (next() - 0.5) * magnitude;
        // i % 4 picks the kind of value: 0 keeps the random one, 1 the half itself, 2 the double
        // just above, 3 the one just below. As i % 5 picks the decimals, every pairing turns up
        // within 20 rounds.
        if (i % 4 != 0) { // halves and their neighbours, where the text decides
            const double scale = std::pow(10.0, decimals);
            // With 2 decimals, 1.23 becomes (123 + 0.5) / 100 = 1.235, a half at the last kept
            // place.
            value = (std::round(value * scale) + 0.5) / scale;
            if (i % 4 == 2) {
                value = std::nextafter(value, INFINITY);
            } else if (i % 4 == 3) {
                value = std::nextafter(value, -INFINITY);
            }
        }
        const double viaText = formatNumber(value, decimals).toDouble();
        const double rounded = formatRound(value, decimals);
        ASSERT_EQ(rounded, viaText) << value << " to " << decimals;
        // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
        ASSERT_EQ(std::signbit(rounded), std::signbit(viaText)) << value;
    }
}

TEST(IntegerConversions, CIntHalfToEvenIntFloorsAndOverflowRaises) {
    struct Case {
        double value;
        int cint;
        double floor;
    };
    // Halves go to the even neighbour in CInt (0.5 to 0, 1.5 to 2), while Int goes down, so -0.5
    // becomes -1. Int returns a double and may leave the 16-bit range, as -32769 shows.
    const Case cases[] = {{0.5, 0, 0},
                          {1.5, 2, 1},
                          {2.5, 2, 2},
                          {-0.5, 0, -1},
                          {-1.5, -2, -2},
                          {2.4999, 2, 2},
                          {-2.6, -3, -3},
                          {32767.4, 32767, 32767},
                          {-32768.5, -32768, -32769}};
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.value), c.cint) << c.value;
        EXPECT_EQ(Int(c.value), c.floor) << c.value;
    }
    // The range is tested after rounding: 32767.5 goes to the even 32768, one too many, whereas
    // -32768.5 above goes to -32768 and still fits.
    for (double bad : {32767.5, -32768.6, 1e10}) {
        EXPECT_TRUE(throwsAppError(6, [&] { CInt(bad); })) << bad;
    }
    EXPECT_EQ(CLng(70000.5), 70000);
    EXPECT_THROW(CLng(3e9), AppError);
    // The 64-bit form rounds alike and holds what 32 bits cannot.
    EXPECT_EQ(CLngLng(2.5), 2);
    EXPECT_EQ(CLngLng(-2.5), -2);
    EXPECT_EQ(CLngLng(3.5), 4);
    EXPECT_EQ(CLngLng(3e9 + 0.5), 3000000000LL);
    EXPECT_THROW(CLngLng(1e19), AppError);
    EXPECT_THROW(CLngLng(std::nan("")), AppError);
    EXPECT_EQ(toInt16(-32768), -32768);
    EXPECT_THROW(toInt16(32768), AppError);
}

TEST(GeneralFormat, FifteenSignificantDigits) {
    // The sum is really 0.30000000000000004; the 15-digit limit hides the tail.
    EXPECT_EQ(generalFormat(0.1 + 0.2), "0.3");
    EXPECT_EQ(generalFormat(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(generalFormat(-1234.5), "-1234.5");
    // 1e15 needs sixteen digits, so it takes an exponent, while the fifteen-digit number below
    // stays plain.
    EXPECT_EQ(generalFormat(1e15), "1E+15");
    EXPECT_EQ(generalFormat(123456789012345.0), "123456789012345");
    EXPECT_EQ(generalFormat(0.00012), "0.00012");
    EXPECT_EQ(generalFormat(-1.5e-5), "-1.5E-05");
}

TEST(Rounding, TheHashFormatDropsTheZeroBeforeThePoint) {
    // Only a zero before the point goes: 12.345 keeps its 12, and 0.004 rounds to a bare .00.
    const std::pair<double, const char*> casi[] = {{0.5, ".50"},      {-0.5, "-.50"},    {0, ".00"},
                                                   {12.345, "12.35"}, {-3.004, "-3.00"}, {0.004, ".00"}};
    for (auto [valore, atteso] : casi) {
        EXPECT_EQ(formatNumberNoLeadingZero(valore, 2), QLatin1String(atteso)) << valore;
    }
}

TEST(TestoValore, PatternsRoundAsTheFormatsAndTakeTheLocalesSeparator) {
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QLocale inglese(QLocale::English, QLocale::UnitedKingdom);
    struct Caso {
        QVariant valore;
        int decimali; // -1: no pattern
        const char* italianoAtteso;
        const char* ingleseAtteso;
    } casi[] = {
        {12.5, 2, "12,50", "12.50"},
        {2.675, 2, "2,68", "2.68"},  // rounded on its 15-digit decimal form
        {1234.5, 0, "1235", "1235"}, // half away from zero, no grouping
        {-0.4, 0, "0", "0"},
        {QVariant(), 1, "", ""}, // Null prints empty under a pattern
        {QVariant(QMetaType(QMetaType::Double)), -1, "", ""},
        {QStringLiteral("12.25"), 1, "12,3", "12.3"}, // a number stored as text
        {QStringLiteral("DN 20"), 1, "DN 20", "DN 20"},
        {1234567.125, -1, "1234567,125", "1234567.125"}, // unpatterned: the general form
        {1.0 / 3.0, -1, "0,333333333333333", "0.333333333333333"},
        {qint64(42), -1, "42", "42"},
        {QStringLiteral("a {b}"), -1, "a {b}", "a {b}"},
    };
    for (const Caso& c : casi) {
        // A negative decimali selects the overload without a pattern, so one table serves both.
        const auto testo = [&](const QLocale& l) {
            return c.decimali < 0 ? TestoValore(c.valore, l) : TestoValore(c.valore, c.decimali, l);
        };
        EXPECT_EQ(testo(italiano), QString::fromUtf8(c.italianoAtteso)) << c.valore.toString().toStdString();
        EXPECT_EQ(testo(inglese), QString::fromUtf8(c.ingleseAtteso)) << c.valore.toString().toStdString();
    }
}

TEST(TestoValore, ANumberTextReadsBackInTheLocaleItWasWrittenIn) {
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QLocale inglese(QLocale::English, QLocale::UnitedKingdom);
    for (const double v : {0.0, 1234567.125, -0.855, 1.0 / 3.0, 1e15, 1.5e-5, 99999.99}) {
        for (const QLocale& l : {italiano, inglese}) {
            const auto letto = ValoreTestoValore(TestoValore(v, l), l);
            // Stops here on failure, because the next check dereferences the result.
            ASSERT_TRUE(letto.has_value()) << v;
            // At the 15 significant digits the text holds.
            EXPECT_EQ(*letto, generalFormat(v).toDouble()) << TestoValore(v, l).toStdString();
        }
    }
    // Grouping, another locale's separator, words and the empty text are no such number.
    EXPECT_FALSE(ValoreTestoValore(QStringLiteral("1.234,5"), italiano));
    EXPECT_FALSE(ValoreTestoValore(QStringLiteral("12.5"), italiano));
    EXPECT_FALSE(ValoreTestoValore(QStringLiteral("12,5"), inglese));
    EXPECT_FALSE(ValoreTestoValore(QStringLiteral("abc"), inglese));
    EXPECT_FALSE(ValoreTestoValore(QString(), inglese));
}
