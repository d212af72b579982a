/*
 * Drives the number, path and text helpers of modGenerale with tables of input and expected
 * result. checkNumberHelpers() walks two shared tables and runs twice, once as the process stands
 * and once under CommaLocale, so a helper that leaned on the C locale would fail the second pass.
 * The path tests build real files in a temporary folder, and the last tests pin what Null and
 * half-numeric text turn into.
 */
#include "core/AppError.h"
#include "core/CommaLocale.h"
#include "core/modGenerale.h"
#include "support/Errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

using namespace modGenerale;

namespace {

struct NumberCase {
    const char* text;
    double expected;
};

// ValoreNumerico reads as far as the text makes sense and drops the rest: "1.234,5" stops at the
// second separator, "4e" keeps 4. Blanks vanish even between digits, so "1 000" is 1000. Hex wraps
// to signed 16 bits (&HFFFF is -1), overflow gives 0, and the minus in "−5" is not the ASCII one.
const NumberCase valoreCases[] = {
    {"1,5", 1.5},     {"1.5", 1.5},    {"1.234,5", 1.234}, {"12 m", 12}, {"1 000", 1000},
    {"-0,25", -0.25}, {"2,5E3", 2500}, {",5", 0.5},        {"abc", 0},   {"", 0},
    {"1E999", 0},     {"  7", 7},      {"+3", 3},          {"1d2", 100}, {"4e", 4},
    {"1e-2", 0.01},   {"&HFF", 255},   {"&HFFFF", -1},     {"&O17", 15}, {"-", 0},
    {"\t1\n2", 12},   {"3,", 3},       {"1e+", 1},         {"−5", 0},    {"12°", 12},
};

struct TextCase {
    const char* text;
    const char* expected;
};

// At most 15 significant digits survive, so 123456789,123456789 loses its last three decimals.
// 1E15 switches to an exponent of at least two digits, and minus zero loses its sign.
const TextCase numeroCases[] = {
    {"1,50", "1.5"},      {"007", "7"},          {"abc", "0"},
    {"0,1", "0.1"},       {"4321,5", "4321.5"},  {"0,0000001", "1E-07"},
    {"0,0001", "0.0001"}, {"1E15", "1E+15"},     {"999999999999999", "999999999999999"},
    {"-2,50", "-2.5"},    {"1,5E-5", "1.5E-05"}, {"123456789,123456789", "123456789.123457"},
    {"1E100", "1E+100"},  {"-0", "0"},
};

void checkNumberHelpers() {
    for (const auto& c : valoreCases) {
        EXPECT_DOUBLE_EQ(ValoreNumerico(QString::fromUtf8(c.text)), c.expected)
            << "ValoreNumerico(\"" << c.text << "\")";
    }
    for (const auto& c : numeroCases) {
        EXPECT_EQ(NumeroInTesto(QString::fromUtf8(c.text)).toStdString(), c.expected)
            << "NumeroInTesto(\"" << c.text << "\")";
    }
}

} // namespace

TEST(NumberHelpers, ReadAndWriteNumbersAsStated) {
    checkNumberHelpers();
}

TEST(NumberHelpers, DoNotDependOnTheLocale) {
    CommaLocale comma;
    char probe[32];
    // snprintf follows the C locale, so the probe shows whether the comma really took effect.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    if (comma.realLocale()) {
        ASSERT_STREQ(probe, "1,5") << "the comma locale is not in force";
    }
    checkNumberHelpers();
}

TEST(NumberHelpers, ParteDecimale) {
    struct Case {
        double a, b, expected;
    };
    // The sign is dropped: -7 / 2 = -3.5 gives 0.5. For 1.5e-5 the 1 before the point goes and the
    // exponent stays, leaving 5e-6.
    const Case cases[] = {{7, 2, 0.5},       {-7, 2, 0.5},    {6, 2, 0},    {1, 3, 0.333333333333333},
                          {1.5e-5, 1, 5e-6}, {0.75, 0.25, 0}, {2.5, 1, 0.5}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ParteDecimale(c.a, c.b), c.expected) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(throwsAppError(11, [&] { ParteDecimale(1, 0); }));
}

TEST(PathHelpers, SeparatorPositionsAndAppending) {
    // Positions count from 1, which leaves 0 free to mean that there is no bar.
    EXPECT_EQ(PosizioneUltimaBarra("/a/b.txt"), 3);
    EXPECT_EQ(PosizioneUltimaBarra("b.txt"), 0);
    EXPECT_EQ(PosizioneUltimaBarra(""), 0);
    EXPECT_EQ(PosizioneUltimaBarra("/"), 1);
    EXPECT_EQ(AggiungiBarra("/a"), "/a/");
    EXPECT_EQ(AggiungiBarra("/a/"), "/a/");
    EXPECT_EQ(AggiungiBarra(""), "/");
}

TEST(PathHelpers, EsisteFileWantsANonEmptyFile) {
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.dat");
    const QString full = dir.filePath("full.dat");
    QFile(empty).open(QIODevice::WriteOnly);
    QFile f(full);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    // QFile buffers its writes; without the close the file could still measure zero bytes below.
    f.close();
    EXPECT_FALSE(EsisteFile(empty));
    EXPECT_TRUE(EsisteFile(full));
    EXPECT_FALSE(EsisteFile(dir.filePath("missing.dat")));
    EXPECT_FALSE(EsisteFile(dir.path())); // a folder is no file
    EXPECT_FALSE(EsisteFile(""));
}

TEST(NullInVuoto, NullBecomesEmptyTextOtherValuesStay) {
    EXPECT_EQ(NullInVuoto(QVariant()).toString(), "");
    EXPECT_EQ(NullInVuoto(QVariant()).typeId(), QMetaType::QString);
    EXPECT_EQ(NullInVuoto(QVariant(12)).typeId(), QMetaType::Int);
    EXPECT_EQ(NullInVuoto(QVariant(QString("a"))).toString(), "a");
}

TEST(TestoNumerico, OneNumberWithCommaOrPointAndNothingElse) {
    // Stricter than ValoreNumerico, which reads "abc" as 0 and accepts inner blanks and &H: here
    // only blanks around the number pass.
    const struct {
        const char* testo;
        bool numero;
    } casi[] = {{"0,25", true}, {"0.3", true}, {" 2 ", true},  {"-1e3", true},  {",5", true},
                {"5.", true},   {"", false},   {"abc", false}, {"0,2x", false}, {"1.2.3", false},
                {"1 2", false}, {"e5", false}, {"-", false},   {"&H10", false}};
    for (const auto& caso : casi) {
        EXPECT_EQ(modGenerale::TestoNumerico(QString::fromUtf8(caso.testo)), caso.numero) << caso.testo;
    }
}
