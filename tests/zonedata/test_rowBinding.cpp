/*
 * Checks how RowBinding carries values between Qt controls and one row of a table in a test job's
 * database. Controls are bound to field names first, seek then loads a row into them, and commit
 * or edit writes changes back and shows the stored row again. Each test builds its own job, so
 * nothing passes from one to the next. Without a row from seek, edit writes nothing.
 */
#include "ZoneFixture.h"
#include "core/AppError.h"
#include "zonedata/RowBinding.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct Form {
    // The job must stay the first member: the zone's ID and the binding are both initialised from
    // it, in the order of declaration.
    ZoneJob job;
    qint64 id = job.zona(1, 1, QVariant(), QVariant(), 1500.5);
    RowBinding binding{job.db, QStringLiteral("DatiZone")};
    QLineEdit descrizione;
    QComboBox altezza;
    QLabel volume;
    QLineEdit fabbisogno;      // edited
    QLabel fabbisognoMostrato; // shown
    QLabel zona;

    Form() {
        // In a combo box that is not editable, setCurrentText only picks an existing item; this
        // one has no items, so typed heights would be lost.
        altezza.setEditable(true);
        binding.bind(&descrizione, QStringLiteral("Descrizione"));
        binding.bind(&altezza, QStringLiteral("Altezza Locale"));
        binding.bind(&volume, QStringLiteral("VolumeZona"), "text");
        binding.bind(&fabbisogno, QStringLiteral("Fabbisogno"));
        // The demand is bound twice, to a field for editing and to a label, so one stored value
        // has to reach both controls.
        binding.bind(&fabbisognoMostrato, QStringLiteral("Fabbisogno"), "text");
        binding.bind(&zona, QStringLiteral("Zona"), "text");
    }
};

} // namespace

TEST(RowBinding, ShowsTheRowInItsControls) {
    Form f;
    ASSERT_TRUE(f.binding.seek(f.id));
    EXPECT_EQ(f.descrizione.text(), "Zona 1");
    EXPECT_EQ(f.altezza.currentText(), "5");
    EXPECT_EQ(f.volume.text(), "");           // Null
    EXPECT_EQ(f.fabbisogno.text(), "1500.5"); // general form with a decimal point
    EXPECT_EQ(f.fabbisognoMostrato.text(), "1500.5");
    EXPECT_EQ(f.zona.text(), "1");
    EXPECT_EQ(f.binding.number(QStringLiteral("sup_pianta")), 100); // any letter case
    // A failed seek also empties the controls, so the previous row's values cannot be taken for
    // the current ones.
    EXPECT_FALSE(f.binding.seek(9999));
    EXPECT_EQ(f.descrizione.text(), "");
}

TEST(RowBinding, CommitWritesOnlyTheControlsThatChanged) {
    Form f;
    f.binding.seek(f.id);
    // Another path writes the demand while the form still shows the old value.
    f.job.db->exec(QStringLiteral("UPDATE DatiZone SET Fabbisogno = 60 WHERE ID = ?"), {f.id});
    f.descrizione.setText(QStringLiteral("Magazzino"));
    f.altezza.setCurrentText(QStringLiteral("7,5"));
    f.volume.setText(QStringLiteral("750"));
    // The demand control still reads 1500.5, as it was loaded, so it counts as unchanged and the
    // 60 stored meanwhile survives. Writing every bound field would put 1500.5 back.
    f.binding.commit();
    EXPECT_EQ(f.job.campo(f.id, "Descrizione").toString(), "Magazzino");
    EXPECT_EQ(f.job.campo(f.id, "Altezza Locale").toDouble(), 7.5);
    EXPECT_EQ(f.job.campo(f.id, "VolumeZona").toDouble(), 750); // a label set in code is a change
    EXPECT_EQ(f.job.campo(f.id, "Fabbisogno").toDouble(), 60);  // never put back
    // The stored row is shown again.
    EXPECT_EQ(f.fabbisogno.text(), "60");
    EXPECT_EQ(f.altezza.currentText(), "7.5");
    // Showing the stored row again also renews what the controls are compared with, so "7.5" in
    // place of the typed "7,5" is no new edit.
    EXPECT_FALSE(f.binding.isChanged(&f.altezza));
}

// Empty and blank texts store Null, while a text without a leading number stores 0; "12abc" keeps
// its leading 12.
TEST(RowBinding, TextsGoIntoNumberFieldsAsTheyRead) {
    // typed text -> stored value of a Double field
    const struct {
        const char* typed;
        QVariant stored;
    } cases[] = {
        {"7.5", 7.5}, {"7,5", 7.5}, {"", QVariant()}, {"  ", QVariant()}, {"12abc", 12.0}, {"abc", 0.0},
    };
    for (const auto& c : cases) {
        Form f;
        f.binding.seek(f.id);
        f.altezza.setCurrentText(QString::fromUtf8(c.typed));
        f.binding.commit();
        const QVariant stored = f.job.campo(f.id, "Altezza Locale");
        // Null converts to 0 as well, so comparing the numbers alone could not tell the empty text
        // from "abc".
        EXPECT_EQ(stored.isNull(), c.stored.isNull()) << c.typed;
        EXPECT_EQ(stored.toDouble(), c.stored.toDouble()) << c.typed;
    }
}

TEST(RowBinding, EditSavesThePendingEditsWithTheGivenFields) {
    Form f;
    f.binding.seek(f.id);
    f.altezza.setCurrentText(QStringLiteral("14"));
    f.volume.setText(QStringLiteral("1"));
    // One call saves the pending height of 14 and both volumes. VolumeZonaCB has no control in
    // this form, which shows that a given field need not be bound.
    f.binding.edit({{QStringLiteral("VolumeZona"), 1400.0}, {QStringLiteral("VolumeZonaCB"), 1400.0}});
    EXPECT_EQ(f.job.campo(f.id, "Altezza Locale").toDouble(), 14);
    EXPECT_EQ(f.job.campo(f.id, "VolumeZona").toDouble(), 1400); // the given field wins over its control
    EXPECT_EQ(f.job.campo(f.id, "VolumeZonaCB").toDouble(), 1400);
    EXPECT_EQ(f.volume.text(), "1400");
}

TEST(RowBinding, RefusesNamesTheTableDoesNotHold) {
    ZoneJob job;
    EXPECT_EQ(errorNumber([&] { RowBinding b(job.db, QStringLiteral("Nessuna")); }), 30002);
    EXPECT_EQ(errorNumber([&] { RowBinding b(job.db, QStringLiteral("DatiZone"), QStringLiteral("x")); }),
              30002);
    RowBinding b(job.db, QStringLiteral("DatiZone"));
    QLabel l;
    // Names cannot be passed as bound values in SQL, so a name that is not a field of the table
    // has to be refused before it gets into a statement.
    EXPECT_EQ(errorNumber([&] { b.bind(&l, QStringLiteral("Fabbisogno\" = 0; --")); }), 30002);
    // The same bad name raises no error here, since no row has been sought and edit stops before
    // looking at its fields; after the seek below it gives 30002.
    EXPECT_EQ(errorNumber([&] {
                  b.edit({{QStringLiteral("Zona; DROP TABLE DatiZone"), 1}});
              }),
              0); // no row: nothing
    b.seek(job.zona(1));
    EXPECT_EQ(errorNumber([&] { b.edit({{QStringLiteral("Zona; DROP TABLE DatiZone"), 1}}); }), 30002);
    EXPECT_TRUE(job.db->hasTable(QStringLiteral("DatiZone")));
}
