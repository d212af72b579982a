/*
 * Checks the table that maps slot numbers to open project windows and their database files. Slots
 * are handed out by SlotProgettoLibero, filled by Assegna and emptied by Libera. The table is a
 * single shared instance, so the fixture clears it before and after each test to keep slots from
 * leaking between them.
 */
#include "shell/TabellaProgetti.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
struct TableFixture : ::testing::Test {
    TabellaProgetti& t = TabellaProgetti::instance();
    void SetUp() override { t.Azzera(); }
    void TearDown() override { t.Azzera(); }
};
} // namespace

TEST_F(TableFixture, SlotsStartAtOneAndTheLowestFreeSlotIsReused) {
    EXPECT_EQ(t.UBound(), 0);
    EXPECT_FALSE(t.CiSonoProgettiAperti());
    QWidget w1, w2, w3, w4;
    EXPECT_EQ(t.SlotProgettoLibero(), 1);
    t.Assegna(1, &w1, QStringLiteral("/L/A/PrjVentilari.dat"));
    EXPECT_EQ(t.SlotProgettoLibero(), 2);
    t.Assegna(2, &w2, QStringLiteral("/L/B/PrjVentilari.dat"));
    EXPECT_EQ(t.SlotProgettoLibero(), 3);
    t.Assegna(3, &w3, QStringLiteral("/L/C/PrjVentilari.dat"));

    t.Libera(2);
    EXPECT_TRUE(t.CiSonoProgettiAperti());
    EXPECT_EQ(t.Progetto(2), nullptr); // released
    EXPECT_EQ(t.SlotProgettoLibero(), 2);
    t.Assegna(2, &w4, QStringLiteral("/L/D/PrjVentilari.dat"));
    // Filling the freed slot 2 reuses it, so the upper bound stays at 3.
    EXPECT_EQ(t.UBound(), 3);
    EXPECT_EQ(t.Progetto(2), &w4);

    for (int s = 1; s <= 3; ++s) {
        t.Libera(s);
    }
    EXPECT_FALSE(t.CiSonoProgettiAperti());
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(t.Progetto(s), nullptr);
    }
    // Releasing slots never shrinks the table: the bound stays at 3 although all are free.
    EXPECT_EQ(t.UBound(), 3);
    EXPECT_EQ(t.SlotProgettoLibero(), 1);
}

TEST_F(TableFixture, TrovaProgettoApertoFindsTheSameFileUnderAnyPathButNotAFreedSlot) {
    QTemporaryDir root;
    QDir().mkpath(root.filePath(QStringLiteral("Job1")));
    const QString db = root.filePath(QStringLiteral("Job1/PrjVentilari.dat"));
    QFile(db).open(QIODevice::WriteOnly);
    // Alias is a link to the Job1 folder, giving the same file a second path.
    QFile::link(root.filePath(QStringLiteral("Job1")), root.filePath(QStringLiteral("Alias")));

    QWidget w;
    const int s = t.SlotProgettoLibero();
    t.Assegna(s, &w, db);
    EXPECT_EQ(t.TrovaProgettoAperto(db), s);
    EXPECT_EQ(t.TrovaProgettoAperto(root.filePath(QStringLiteral("Job1/../Job1/PrjVentilari.dat"))), s);
    EXPECT_EQ(t.TrovaProgettoAperto(root.filePath(QStringLiteral("Alias/PrjVentilari.dat"))), s);
    // A folder name differing in case is not matched.
    EXPECT_EQ(t.TrovaProgettoAperto(root.filePath(QStringLiteral("job1/PrjVentilari.dat"))), -1);
    t.Libera(s);
    EXPECT_EQ(t.TrovaProgettoAperto(db), -1);
}
