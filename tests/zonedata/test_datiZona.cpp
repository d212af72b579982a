/*
 * Exercises the zone demand rules: which option a stored method selects, how a total is shared by
 * volume or by percentage, and what ending a split resets. The database tests each build their own
 * ZoneJob, add rows with zona(number, method, volume, percentage, demand), run a function on
 * job.db and read fields back by the returned id. The option and percentage-share functions take
 * plain values and need no job. The volume split and the sums count zones of other methods too,
 * while the percentage proposal counts only zones of method 3.
 */
#include "ZoneFixture.h"
#include "zonedata/DatiZona.h"

#include <gtest/gtest.h>

using namespace DatiZona;

// Methods 1 to 4 map to the index one below. The other values listed fall back to option 0, so a
// damaged field still selects something. Numeric text is accepted ("3" gives 2), but 2.5 is not
// rounded to a method.
TEST(DatiZona, StoredMethodGivesTheOption) {
    // stored TipoDiCalcolo -> option index
    const struct {
        QVariant tipo;
        int opzione;
    } cases[] = {
        {1, 0},
        {2, 1},
        {3, 2},
        {4, 3},
        {QVariant(), 0},
        {0, 0},
        {5, 0},
        {-1, 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("3"), 2},
        {2.5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpzioneDelMetodo(c.tipo), c.opzione) << c.tipo.toString().toStdString();
    }
}

TEST(DatiZona, SplitByVolumeSharesTheTotalOverEveryZone) {
    ZoneJob job;
    // Each zone gets total * volume / sum of volumes: the sum is 400, so 20000 * 100 / 400 = 5000
    // here and 15000 for the next zone.
    const qint64 a = job.zona(1, 2, 100.0, QVariant(), 1.0);
    const qint64 b = job.zona(2, 4, 300.0, QVariant(), 2.0);      // any method takes its share
    const qint64 c = job.zona(3, 1, 0.0, QVariant(), 999.0);      // volume 0: 0 W, known demand or not
    const qint64 d = job.zona(4, 1, QVariant(), QVariant(), 5.0); // never opened: counts as 0
    EXPECT_TRUE(CalcolaFabbisognoPerVolume(*job.db, 20000));
    EXPECT_EQ(job.campo(a, "Fabbisogno").toDouble(), 5000);
    EXPECT_EQ(job.campo(b, "Fabbisogno").toDouble(), 15000);
    EXPECT_EQ(job.campo(c, "Fabbisogno").toDouble(), 0);
    EXPECT_EQ(job.campo(d, "Fabbisogno").toDouble(), 0);
    // Unrounded: 1000 over volumes 1 and 2.
    job.db->exec(QStringLiteral("UPDATE DatiZone SET VolumeZonaCB = ? WHERE ID = ?"), {1.0, a});
    job.db->exec(QStringLiteral("UPDATE DatiZone SET VolumeZonaCB = ? WHERE ID = ?"), {2.0, b});
    EXPECT_TRUE(CalcolaFabbisognoPerVolume(*job.db, 1000));
    EXPECT_DOUBLE_EQ(job.campo(a, "Fabbisogno").toDouble(), 1000.0 * 1 / 3);
}

TEST(DatiZona, SplitByVolumeChangesNothingWithoutATotalOrAVolume) {
    ZoneJob job;
    const qint64 a = job.zona(1, 2, 100.0, QVariant(), 10.0);
    // A negative total means there is nothing to share, even though this zone has a volume.
    EXPECT_FALSE(CalcolaFabbisognoPerVolume(*job.db, -1));
    EXPECT_EQ(job.campo(a, "Fabbisogno").toDouble(), 10);
    job.db->exec(QStringLiteral("UPDATE DatiZone SET VolumeZonaCB = 0"));
    // With a volume sum of 0 the share would divide by zero, so the split must refuse before it
    // writes.
    EXPECT_FALSE(CalcolaFabbisognoPerVolume(*job.db, 500));
    job.db->exec(QStringLiteral("UPDATE DatiZone SET VolumeZonaCB = NULL"));
    EXPECT_FALSE(CalcolaFabbisognoPerVolume(*job.db, 500));
    EXPECT_EQ(job.campo(a, "Fabbisogno").toDouble(), 10);
    EXPECT_TRUE(CalcolaFabbisognoPerVolume(*job.db, 0) == false); // still no volume
}

TEST(DatiZona, AFailedSplitLeavesEveryDemand) {
    ZoneJob job;
    QList<qint64> ids;
    for (int i = 1; i <= 5; ++i) {
        ids << job.zona(i, 2, 100.0, QVariant(), 10.0 * i);
    }
    // The fourth zone's row cannot be written.
    job.db->exec(
        QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE OF Fabbisogno ON DatiZone WHEN OLD.Zona = 4 "
                       "BEGIN SELECT RAISE(ABORT, 'riga bloccata'); END"));
    // Five equal volumes would give 200 each, so a 200 read back below would mean that part of the
    // split was kept. The split has to be one transaction that rolls back when a row fails.
    EXPECT_EQ(errorNumber([&] { CalcolaFabbisognoPerVolume(*job.db, 1000); }), 30003);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(job.campo(ids[i], "Fabbisogno").toDouble(), 10.0 * (i + 1));
    }
    // The rollback must also close the transaction, or later writes on this connection would stay
    // inside it.
    EXPECT_EQ(job.db->transactionDepth(), 0);
}

TEST(DatiZona, EndingTheSplitResetsTheSplitZonesAndKeepsTheirDemands) {
    ZoneJob job;
    const qint64 a = job.zona(1, 2, 100.0, 10.0, 500.0);
    const qint64 b = job.zona(2, 3, 300.0, 40.0, 1500.0);
    const qint64 c = job.zona(3, 4, 50.0, 7.0, 80.0);
    AnnullaRipartizioneEdificio(*job.db);
    // Methods 2 and 3 both return to method 1 and lose their volume and percentage, which have no
    // use outside a split.
    for (qint64 id : {a, b}) {
        EXPECT_EQ(job.campo(id, "TipoDiCalcolo").toInt(), 1);
        EXPECT_EQ(job.campo(id, "VolumeZonaCB").toDouble(), 0);
        EXPECT_EQ(job.campo(id, "PercentualeCC").toDouble(), 0);
    }
    EXPECT_EQ(job.campo(a, "Fabbisogno").toDouble(), 500);
    EXPECT_EQ(job.campo(b, "Fabbisogno").toDouble(), 1500);
    // A zone of another method keeps everything.
    EXPECT_EQ(job.campo(c, "TipoDiCalcolo").toInt(), 4);
    EXPECT_EQ(job.campo(c, "VolumeZonaCB").toDouble(), 50);
    EXPECT_FALSE(EsisteMetodo(*job.db, RipartizioneVolume));
    EXPECT_TRUE(EsisteMetodo(*job.db, CalcoloSemplificato));
}

// The proposal is 100 minus the other zones' percentages, held within 0 to 100 and rounded half to
// even: 99.5 leaves 0.5, giving 0, and 98.5 leaves 1.5, giving 2. The limits must apply before the
// conversion to int, since 1e300 does not fit one.
TEST(DatiZona, PercentageProposal) {
    // others in the percentage split -> proposal for zone 1
    const struct {
        QList<double> altre;
        int proposta;
    } cases[] = {
        {{30, 50}, 20}, {{120}, 0}, {{}, 100}, {{99.5}, 0}, {{98.5}, 2}, {{-20}, 100}, {{1e300}, 0},
    };
    for (const auto& c : cases) {
        ZoneJob job;
        // The shown zone's own 25 must stay out of the sum: with 30 and 50 it would turn the
        // proposal of 20 into 0.
        const qint64 shown = job.zona(1, 3, QVariant(), 25.0);
        int n = 2;
        for (double p : c.altre) {
            job.zona(n++, 3, QVariant(), p);
        }
        job.zona(n, 2, QVariant(), 40.0); // another method does not count
        EXPECT_EQ(PropostaPercentuale(*job.db, shown), c.proposta) << c.proposta;
    }
}

// No value means the caller keeps the stored demand, which differs from a demand of 0 (total 0).
// The percentage is used unrounded, so 0.6 gives 60 and not 100, and it has no upper limit at 100.
TEST(DatiZona, PercentageShare) {
    // total, percentage -> demand (none: unchanged)
    const struct {
        double totale, percentuale;
        std::optional<double> fabbisogno;
    } cases[] = {
        {10000, 0.4, std::nullopt},
        {10000, 0.5, std::nullopt},
        {10000, -0.5, std::nullopt},
        {10000, 0.6, 60.0},
        {10000, 25, 2500.0},
        {-1, 25, std::nullopt},
        {0, 25, 0.0},
        {10000, 1e6, 1e8},
        {10000, 12.34, 1234.0},
    };
    for (const auto& c : cases) {
        const auto r = FabbisognoPercentuale(c.totale, c.percentuale);
        ASSERT_EQ(r.has_value(), c.fabbisogno.has_value()) << c.percentuale;
        if (r) {
            EXPECT_DOUBLE_EQ(*r, *c.fabbisogno);
        }
    }
}

TEST(DatiZona, SumsCountEveryZone) {
    ZoneJob job;
    EXPECT_EQ(SommaVolumi(*job.db), 0);
    EXPECT_EQ(SommaPercentuali(*job.db), 0);
    job.zona(1, 1, 100.0, 10.0);
    job.zona(2, 4, 250.5, 30.0);
    // Null fields add nothing and do not turn the sum into null.
    job.zona(3, 2, QVariant(), QVariant());
    EXPECT_EQ(SommaVolumi(*job.db), 350.5);
    EXPECT_EQ(SommaPercentuali(*job.db), 40);
}
