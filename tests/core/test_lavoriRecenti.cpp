#include "core/LavoriRecenti.h"

#include <gtest/gtest.h>

using LavoriRecenti::AggiungiRecente;

namespace {
using Lista = std::array<QString, 4>;
QString db(const QString& folder) {
    return folder + QStringLiteral("/PrjVentilari.dat");
}
Lista L(const char* a, const char* b, const char* c, const char* d) {
    return {QString::fromLatin1(a), QString::fromLatin1(b), QString::fromLatin1(c), QString::fromLatin1(d)};
}
} // namespace

TEST(AggiungiRecente, MovesAKnownJobUpAndDropsTheFourthForANewOne) {
    Lista l = L("/L/A", "/L/B", "/L/C", "/L/D");
    AggiungiRecente(l, db(QStringLiteral("/L/C")));
    EXPECT_EQ(l, L("/L/C", "/L/A", "/L/B", "/L/D"));
    AggiungiRecente(l, db(QStringLiteral("/L/E")));
    EXPECT_EQ(l, L("/L/E", "/L/C", "/L/A", "/L/B"));
    AggiungiRecente(l, db(QStringLiteral("/L/A")));
    EXPECT_EQ(l, L("/L/A", "/L/E", "/L/C", "/L/B"));
    AggiungiRecente(l, db(QStringLiteral("/L/A")));
    EXPECT_EQ(l, L("/L/A", "/L/E", "/L/C", "/L/B"));
}

TEST(AggiungiRecente, LetterCaseMakesTwoEntriesAndEmptySlotsFill) {
    Lista l = L("", "", "", "");
    AggiungiRecente(l, db(QStringLiteral("/Lavori/Job1")));
    AggiungiRecente(l, db(QStringLiteral("/lavori/job1")));
    EXPECT_EQ(l, L("/lavori/job1", "/Lavori/Job1", "", ""));
    // An empty entry in the middle is found like any other text only by an empty folder name; a new
    // job pushes past it.
    l = L("/A", "", "/C", "");
    AggiungiRecente(l, db(QStringLiteral("/E")));
    EXPECT_EQ(l, L("/E", "/A", "", "/C"));
}

// The settings file holds one entry a line: a folder whose name holds a line break would corrupt it,
// so it stays out of the list and the list stays as it was.
TEST(AggiungiRecente, AFolderWithALineBreakIsLeftOut) {
    Lista l = L("/L/A", "/L/B", "/L/C", "/L/D");
    AggiungiRecente(l, db(QStringLiteral("/L/due\nrighe")));
    AggiungiRecente(l, db(QStringLiteral("/L/x\r")));
    EXPECT_EQ(l, L("/L/A", "/L/B", "/L/C", "/L/D"));
}
