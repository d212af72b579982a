// The proposed rows of a ceiling layout.
#include "zonedata/FileDisegno.h"

#include <gtest/gtest.h>

using FileDisegno::CalcolaFileDisegno;

TEST(CalcolaFileDisegno, ProposesTheFewestRowsWithCellsAtMostTwiceAsLongAsWide) {
    const struct {
        double lx, ly;
        int n;
        std::int16_t allineamento, file;
    } casi[] = {
        {20, 10, 6, 0, 2}, {20, 10, 6, 1, 3}, {20, 10, 5, 0, 2},
        {10, 10, 1, 0, 1}, {30, 10, 9, 1, 5}, {100, 1, 200, 1, 100}, // gives up after 99 rounds
    };
    for (const auto& c : casi) {
        EXPECT_EQ(CalcolaFileDisegno(c.lx, c.ly, c.n, c.allineamento), c.file)
            << c.lx << " x " << c.ly << ", " << c.n << ", " << c.allineamento;
    }
}

// One row is the fallback for a count or side that is not positive, and for 40000, which exceeds a
// 16-bit integer.
TEST(CalcolaFileDisegno, NothingToShareGivesOneRow) {
    const struct {
        double lx, ly;
        int n;
    } casi[] = {{20, 10, 0}, {20, 10, -3}, {0, 10, 6}, {20, 0, 6}, {-5, 10, 6}, {20, 10, 40000}};
    for (const auto& c : casi) {
        EXPECT_EQ(CalcolaFileDisegno(c.lx, c.ly, c.n, 0), 1) << c.lx << " x " << c.ly << ", " << c.n;
        EXPECT_EQ(CalcolaFileDisegno(c.lx, c.ly, c.n, 1), 1);
    }
}
