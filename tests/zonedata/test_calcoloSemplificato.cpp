// The simplified heat demand on plain values: the element's loss, the lookup in a catalogue list, the
// row about to be written, the ventilation share and the sum of the rows.
#include "selection/Catalogo.h"
#include "zonedata/CalcoloSemplificato.h"

#include <QSqlField>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

const std::vector<catalogo::VoceCombo> esposizioni = {
    {QStringLiteral("Nord"), 1.2},
    {QStringLiteral("Est"), 1.1},
    {QStringLiteral("Sud"), 1.0},
    {QStringLiteral("EST"), 9.9}, // a later row with the same text is never reached
};

// Builds a row as the form would hand it over. The fields are appended first because setValue
// ignores a name the record lacks; Struttura is left Null.
QSqlRecord riga(const QVariant& esposizione, const QVariant& trasmittanza, const QVariant& sup,
                const QVariant& dt, const QVariant& fabbisogno) {
    QSqlRecord r;
    for (const char* campo :
         {"IDZona", "Struttura", "Trasmittanza", "CoefEsposizione", "Sup", "DT", "Fabbisogno"}) {
        r.append(QSqlField(QString::fromLatin1(campo)));
    }
    // Differs from the zone 7 passed in the test below, so a zone left unwritten would show.
    r.setValue(QStringLiteral("IDZona"), 99);
    r.setValue(QStringLiteral("CoefEsposizione"), esposizione);
    r.setValue(QStringLiteral("Trasmittanza"), trasmittanza);
    r.setValue(QStringLiteral("Sup"), sup);
    r.setValue(QStringLiteral("DT"), dt);
    r.setValue(QStringLiteral("Fabbisogno"), fabbisogno);
    return r;
}

} // namespace

// The cases at 0.5 and 2.5 settle the rounding rule: half to even would give 0 and 2 instead of 1
// and 3.
TEST(CalcoloSemplificato, AnElementsLossIsRoundedToWholeWattsHalfAwayFromZero) {
    // factor, transmittance, area, difference -> W
    const struct {
        double f, u, s, dt, w;
    } cases[] = {
        {1.1, 0.5, 10, 20, 110}, {1.1, 0.33, 10, 20, 73}, // 72.6
        {1, 0.25, 2, 1, 1},                               // 0.5
        {1, 0.125, 20, 1, 3},                             // 2.5
        {1.15, 0.45, 7, 1, 4},                            // 3.6225
        {1.2, 0, 10, 20, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalcoloSemplificato::FabbisognoElemento(c.f, c.u, c.s, c.dt), c.w) << c.f << " " << c.u;
    }
}

TEST(CalcoloSemplificato, TheFirstEntryWithTheTextInAnyLetterCase) {
    EXPECT_EQ(CalcoloSemplificato::ValoreDellaVoce(esposizioni, QStringLiteral("est")), 1.1);
    EXPECT_EQ(CalcoloSemplificato::ValoreDellaVoce(esposizioni, QStringLiteral("Nord")), 1.2);
    // The text is not trimmed, so a trailing blank prevents the match. A miss is an empty
    // optional, which callers can tell apart from a factor of 0.
    EXPECT_FALSE(CalcoloSemplificato::ValoreDellaVoce(esposizioni, QStringLiteral("Nord ")).has_value());
    EXPECT_FALSE(CalcoloSemplificato::ValoreDellaVoce(esposizioni, QString()).has_value());
    EXPECT_FALSE(CalcoloSemplificato::ValoreDellaVoce({}, QStringLiteral("Nord")).has_value());
}

// A matched exposure replaces the stored demand: "NORD" gives 1.2 x 0.33 x 10 x 20 = 79.2, so 79
// takes the place of 73. Without a match the former value stays, even when that is Null. An empty
// transmittance is not a miss: it counts as 0 and turns 40 into 0.
TEST(CalcoloSemplificato, ARowAboutToBeWrittenGetsItsZoneAndItsDemand) {
    // exposure, transmittance, area, difference, stored demand -> demand written (invalid: none)
    const struct {
        const char* caso;
        QVariant esp, u, s, dt, prima, dopo;
    } cases[] = {
        {"known exposure", "Est", 0.5, 10, 20, QVariant(), 110.0},
        {"exposure in another letter case", "NORD", 0.33, 10, 20, 73.0, 79.0},
        {"unknown exposure keeps the former demand", "Ovest", 0.5, 10, 20, 73.0, 73.0},
        {"unknown exposure on a new row: none", "Ovest", 0.5, 10, 20, QVariant(), QVariant()},
        {"no exposure", QVariant(), 0.5, 10, 20, 50.0, 50.0},
        {"empty cells read 0", "Sud", QVariant(), 10, QVariant(), 40.0, 0.0},
        {"a stored text with a decimal comma", "Sud", "0,5", "10", "20", QVariant(), 100.0},
    };
    for (const auto& c : cases) {
        QSqlRecord r = riga(c.esp, c.u, c.s, c.dt, c.prima);
        CalcoloSemplificato::PreparaRiga(r, 7, esposizioni);
        EXPECT_EQ(r.value(QStringLiteral("IDZona")).toLongLong(), 7) << c.caso;
        const QVariant f = r.value(QStringLiteral("Fabbisogno"));
        // Nullness is compared first, because a Null read as a number gives 0 and would pass for a
        // real zero.
        EXPECT_EQ(f.isNull(), c.dopo.isNull()) << c.caso;
        if (!c.dopo.isNull()) {
            EXPECT_EQ(f.toDouble(), c.dopo.toDouble()) << c.caso;
        }
    }
}

TEST(CalcoloSemplificato, VentilationShareAndSumOfTheRows) {
    // The expected figures are the product of the four arguments times 0.35: 200 x 5 x 0.5 x 20 =
    // 10000 gives 3500, and 189 gives 66.15 below.
    EXPECT_DOUBLE_EQ(CalcoloSemplificato::QuotaVentilazione(200, 5, 0.5, 20), 3500);
    // Unrounded.
    EXPECT_DOUBLE_EQ(CalcoloSemplificato::QuotaVentilazione(10.5, 4, 0.3, 15), 66.15);
    EXPECT_EQ(CalcoloSemplificato::QuotaVentilazione(0, 5, 0.5, 20), 0);
    // Null entries, including a null string, add nothing, and doubles mix with integers: 2500 +
    // 3500 = 6000.
    EXPECT_EQ(CalcoloSemplificato::SommaFabbisogni({2500.0, QVariant(), 3500LL, QVariant(QString())}), 6000);
    EXPECT_EQ(CalcoloSemplificato::SommaFabbisogni({}), 0);
}
