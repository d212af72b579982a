/*
 * Numbers the ends of a small pipe tree, has the tree draw those numbers through the writer into a
 * scratch drawing, then reads the stored entity records back field by field to check position,
 * layer, size and text.
 */
#include "network/NumeriReteSulDisegno.h"
#include "platform/cad/DrawingStore.h"

#include <gtest/gtest.h>

TEST(NumeriReteSulDisegno, WritesEachNumberAsALeftJustifiedTextOnTheCurrentLayer) {
    DrawingStore dbc;
    dbc.OpenScratchDb();
    dbc.DefineLayer(QStringLiteral("NUMERIANDATA"), 3, 0);
    dbc.SetCurrentLayer(QStringLiteral("NUMERIANDATA"));
    TrattoRete radice;
    radice.XStart = 1;
    radice.YStart = 2;
    radice.XStop = 11;
    radice.YStop = 2;
    radice.TrattiAValle = std::make_unique<TrattiDalNodo>();
    // The two terminal children add no text of their own: only the root's two ends are expected
    // below.
    radice.TrattiAValle->Add().TrattoTerminale = true;
    radice.TrattiAValle->Add().TrattoTerminale = true;
    // Number 1 is passed for the root's start, so the running counter begins at 2, which its far
    // end takes.
    std::int32_t prossimo = 2;
    radice.AssegnaNumerazioneEstremi(1, prossimo);
    NumeriReteSulDisegno uscita(dbc);
    radice.VisualizzaNumerazioneEstremi(true, 0.25, 0.3, uscita);
    uscita.Scrivi();

    struct Atteso {
        const char *vx1, *vy1, *testo;
    };
    // Each position is the segment's end shifted by 0.25 on both axes: 1 + 0.25 = 1.25, 11 + 0.25
    // = 11.25, 2 + 0.25 = 2.25.
    const Atteso attesi[] = {{"1.25", "2.25", "1"}, {"11.25", "2.25", "2"}};
    dbc.UseRecordOrder();
    dbc.Seek(QStringLiteral("E"));
    for (const Atteso& a : attesi) {
        ASSERT_FALSE(dbc.Eof());
        EXPECT_TRUE(dbc.GetField(QStringLiteral("DESCR")).startsWith(QStringLiteral("TEXT")));
        EXPECT_TRUE(dbc.GetField(QStringLiteral("DESCR")).mid(10).startsWith(QLatin1Char('L')));
        EXPECT_EQ(dbc.GetField(QStringLiteral("LAYER")).trimmed(), QStringLiteral("0")); // NUMERIANDATA
        EXPECT_EQ(dbc.GetField(QStringLiteral("VX1")).toDouble(), QString(a.vx1).toDouble());
        EXPECT_EQ(dbc.GetField(QStringLiteral("VY1")).toDouble(), QString(a.vy1).toDouble());
        EXPECT_EQ(dbc.GetField(QStringLiteral("RAD")).toDouble(), 0.3);
        EXPECT_EQ(dbc.GetField(QStringLiteral("VX2")).toDouble(), 0.1); // the rotation
        EXPECT_EQ(dbc.GetField(QStringLiteral("VY2")).toDouble(), 0);
        EXPECT_EQ(dbc.GetField(QStringLiteral("TEXT")), QLatin1String(a.testo));
        dbc.Skip();
    }
    // Proves that no third text was written; testing Eof first avoids reading a field past the
    // last record.
    EXPECT_TRUE(dbc.Eof() || dbc.GetField(QStringLiteral("SECTION")) != QLatin1String("E"));
}
