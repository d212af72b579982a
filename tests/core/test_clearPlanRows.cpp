// Emptying a job's plan rows: every table that refers to the plan, the outline and side-bar flags,
// nothing else, and all or nothing.
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "support/Errors.h"
#include "support/JobFixture.h"

#include <gtest/gtest.h>

namespace {

// Tables that must end up empty. The fixture fills them first, so a table the clearing forgets
// shows up with its two rows.
const QStringList DelPiano = {
    "DatiTubi",          "DatiTubiCalcolo",      "DatiAnalisiReti", "DatiZone",
    "DatiVentilari",     "DatiGraficiVentilari", "DatiUSP",         "ZoneCalcSemplificato",
    "DatiIDGraficiTubi", "StampaDPBilanciamento"};
// Control group: filled in the same way, but these rows must survive.
const QStringList Altre = {"RisultatiProponiModello", "RisultatiSelezioneRapida", "StampaComputo",
                           "LunghezzeStriscie"};

struct Lavoro : JobFixture {
    std::shared_ptr<Database> db = open();
    Lavoro() {
        for (const QString& t : DelPiano + Altre) {
            // DEFAULT VALUES spares the test from knowing the columns. It works as long as each
            // required column has a default.
            db->exec(QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(t));
            db->exec(QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(t));
        }
        db->exec("UPDATE DatiGenerali SET StatoBtn3 = 1, StatoBtn4 = 1, StatoBtn7 = 1, StatoBtn2 = 1, "
                 "LocaleDisegnato = 1, AreaDimensionata = 1");
    }
    int righe(const QString& t) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)).toInt();
    }
    // Joins the six flags into one string in the order of the SELECT, not of the UPDATE above.
    QString flag() {
        return db
            ->scalar("SELECT StatoBtn2 || StatoBtn3 || StatoBtn4 || StatoBtn7 || LocaleDisegnato || "
                     "AreaDimensionata FROM DatiGenerali")
            .toString();
    }
};

} // namespace

TEST(ClearPlanRows, EmptiesThePlansTablesAndFlagsAndNothingElse) {
    Lavoro l;
    JobDatabase::clearPlanRows(*l.db);
    for (const QString& t : DelPiano) {
        EXPECT_EQ(l.righe(t), 0) << t.toStdString();
    }
    for (const QString& t : Altre) {
        EXPECT_EQ(l.righe(t), 2) << t.toStdString();
    }
    EXPECT_EQ(l.righe("DatiGenerali"), 1);
    // The first and last digits are StatoBtn2 and AreaDimensionata, which keep their 1. The four
    // between them are reset.
    EXPECT_EQ(l.flag(), "100001");
}

TEST(ClearPlanRows, AFailureLeavesEveryRow) {
    Lavoro l;
    // The trigger fires per row, so it needs the rows the fixture inserted. Tables emptied before
    // DatiZone must get their rows back, which holds only if all the deletions share one
    // transaction.
    l.db->exec("CREATE TRIGGER blocca BEFORE DELETE ON DatiZone BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    EXPECT_TRUE(throwsAppError(30003, [&] { JobDatabase::clearPlanRows(*l.db); }));
    for (const QString& t : DelPiano) {
        EXPECT_EQ(l.righe(t), 2) << t.toStdString();
    }
    EXPECT_EQ(l.flag(), "111111");
}
