// The zone form's height and volume rules, and its closing.
#include "ZoneFormFixture.h"
#include "core/modLingua.h"
#include "shell/kit/sdBar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using modLingua::Testo;

namespace {

// A job of one zone of 100 m2 at 5 m, loaded once before: VolumeZonaCB 500.
struct UnaZona : ZoneForm {
    qint64 id;
    // The height is a QVariant so that a test can also create a zone whose height is NULL.
    explicit UnaZona(const QVariant& altezza = 5) {
        id = job.zona(1, 1, QVariant(), QVariant(), 1000.0, 100, altezza);
        apri(0);
    }
    // Button 0 of the bar, the way out that the user clicks; chiudi() closes the form without it.
    void esci() { form.tlbOpzioni_BtnClick(0, QString()); }
};

} // namespace

TEST(ZoneFormVolume, LoadingComputesTheVolumeAndCopiesItForTheSplit) {
    UnaZona z;
    // 100 m2 x 5 m, shown with two decimals.
    EXPECT_EQ(z.form.lblVolume->text(), "500.00");
    EXPECT_EQ(z.numero(z.id, "VolumeZona"), 500);
    EXPECT_EQ(z.numero(z.id, "VolumeZonaCB"), 500);
    EXPECT_EQ(z.form.lblNumeroZona->text(), "1");
    EXPECT_EQ(z.form.lblSupPiantaZona->text(), "100.00");
    EXPECT_TRUE(z.ui->boxes().empty());
    z.chiudi();
}

TEST(ZoneFormVolume, AHeightOutOfRangeIsRefusedAndTheStoredOneShownAgain) {
    // One height below the minimum of 3, one far beyond the maximum of 50 and one that is no
    // number: all get the same message.
    for (const char* typed : {"2,5", "1e9", "alto"}) {
        UnaZona z;
        z.form.cmbAltezzaZona->setCurrentText(QString::fromLatin1(typed));
        z.ui->answer(MsgBox::Ok);
        // Setting the text moves no focus, so the handler is called directly. The answer has to be
        // ready before it, as the box comes up inside this call.
        z.form.cmbAltezzaZona_LostFocus();
        ASSERT_EQ(z.ui->boxes().size(), 1u) << typed;
        const MessageBoxRequest& box = z.ui->boxes()[0];
        EXPECT_EQ(box.text, Testo(142) + "\n" + Testo(896).arg("3", "50")) << typed;
        EXPECT_EQ(box.title, Testo(67));
        EXPECT_EQ(box.icon, MsgBox::Exclamation);
        EXPECT_EQ(box.buttons, MsgBox::OkOnly);
        // The refused text is replaced by the stored height, and neither the height nor the
        // volumes have changed.
        EXPECT_EQ(z.form.cmbAltezzaZona->currentText(), "5") << typed;
        EXPECT_EQ(z.numero(z.id, "Altezza Locale"), 5) << typed;
        EXPECT_EQ(z.numero(z.id, "VolumeZona"), 500) << typed;
        EXPECT_EQ(z.numero(z.id, "VolumeZonaCB"), 500); // only a load or a pick moves it
        z.chiudi();
    }
}

// The split by volume shares the total by the volume a typed height gives, as by a picked one's.
TEST(ZoneFormVolume, ATypedHeightReadsWithCommaOrPointAndSetsTheSplitVolume) {
    for (const char* typed : {"7,5", "7.5"}) {
        UnaZona z;
        z.form.cmbAltezzaZona->setCurrentText(QString::fromLatin1(typed));
        z.form.cmbAltezzaZona_LostFocus();
        EXPECT_TRUE(z.ui->boxes().empty()) << typed;
        // 100 x 7.5 = 750, whichever decimal sign was typed.
        EXPECT_EQ(z.numero(z.id, "VolumeZona"), 750) << typed;
        EXPECT_EQ(z.numero(z.id, "Altezza Locale"), 7.5) << typed;
        EXPECT_EQ(z.numero(z.id, "VolumeZonaCB"), 750) << typed;
        z.chiudi();
    }
}

TEST(ZoneFormVolume, PickingAHeightWritesBothVolumesAtOnce) {
    UnaZona z;
    const int i = z.form.cmbAltezzaZona->findText(QStringLiteral("14"));
    z.form.cmbAltezzaZona->setCurrentIndex(i);
    // The volumes are checked straight after the pick, with no loss of focus or closing in
    // between: 100 x 14 = 1400.
    z.form.cmbAltezzaZona_Click(i);
    EXPECT_EQ(z.numero(z.id, "Altezza Locale"), 14);
    EXPECT_EQ(z.numero(z.id, "VolumeZona"), 1400);
    EXPECT_EQ(z.numero(z.id, "VolumeZonaCB"), 1400);
    EXPECT_EQ(z.form.lblVolume->text(), "1400.00");
    // The list does not offer each whole metre: 14 is in it, 13 is not.
    EXPECT_EQ(z.form.cmbAltezzaZona->findText(QStringLiteral("13")), -1);
    z.chiudi();
}

TEST(ZoneFormVolume, TypingSevenThenClosingStoresBothVolumes) {
    UnaZona z;
    z.form.cmbAltezzaZona->setCurrentText(QStringLiteral("7"));
    z.form.txtDescrizioneZona->setText(QStringLiteral("Officina"));
    // The height box never lost the focus, so closing has to take over the pending height and
    // description itself: 100 x 7 = 700.
    z.chiudi();
    EXPECT_FALSE(z.form.isVisible());
    EXPECT_EQ(z.numero(z.id, "VolumeZona"), 700);
    EXPECT_EQ(z.numero(z.id, "VolumeZonaCB"), 700);
    EXPECT_EQ(z.job.campo(z.id, "Descrizione").toString(), "Officina");
    // The caller's grid shows what was stored.
    EXPECT_EQ(z.griglia(0, "VolumeZona").toDouble(), 700);
}

TEST(ZoneFormVolume, AnEmptyHeightLoadsVolumeZeroAndIsCheckedOnlyOnceAValueIsEntered) {
    // The braces matter: with parentheses this line would declare a function instead of a zone.
    UnaZona z{QVariant()};
    EXPECT_TRUE(z.ui->boxes().empty());
    EXPECT_EQ(z.form.lblVolume->text(), "0.00");
    EXPECT_EQ(z.numero(z.id, "VolumeZona"), 0);
    z.form.cmbAltezzaZona_LostFocus();
    EXPECT_TRUE(z.ui->boxes().empty()) << "nothing typed yet";
    // Leaving the empty box must not turn the missing height into a 0.
    EXPECT_TRUE(z.job.campo(z.id, "Altezza Locale").isNull());
    z.form.cmbAltezzaZona->setCurrentText(QStringLiteral("6"));
    z.chiudi();
    EXPECT_EQ(z.numero(z.id, "Altezza Locale"), 6);
}

TEST(ZoneFormVolume, EsciWithoutAHeightAsksToGiveItAndStoresNone) {
    UnaZona z{QVariant()};
    z.ui->answer(MsgBox::Ok);
    // Leaving the box empty is accepted in silence, but leaving the form is not: the message
    // appears and the form stays open.
    z.esci();
    ASSERT_EQ(z.ui->boxes().size(), 1u);
    EXPECT_TRUE(z.ui->boxes()[0].text.startsWith(Testo(142)));
    EXPECT_TRUE(z.form.isVisible());
    EXPECT_TRUE(z.job.campo(z.id, "Altezza Locale").isNull());
    z.form.cmbAltezzaZona->setCurrentText(QStringLiteral("4"));
    z.esci();
    // Still the one box from the first attempt, so the second went through without a message.
    EXPECT_EQ(z.ui->boxes().size(), 1u);
    EXPECT_FALSE(z.form.isVisible());
    EXPECT_EQ(z.numero(z.id, "Altezza Locale"), 4);
    EXPECT_EQ(z.numero(z.id, "VolumeZona"), 400);
}

TEST(ZoneFormVolume, EscAndTheCloseBoxCommitLikeEsci) {
    for (int modo = 0; modo < 2; ++modo) {
        UnaZona z;
        z.form.cmbTemperaturaAmbiente->setCurrentText(QStringLiteral("18"));
        if (modo == 0) {
            z.form.reject(); // Esc
        } else {
            z.form.close();
        }
        // Lets whatever the closing has queued run before the form and the stored temperature are
        // checked.
        QApplication::processEvents();
        EXPECT_FALSE(z.form.isVisible()) << modo;
        EXPECT_EQ(z.numero(z.id, "Temperatura"), 18) << modo;
    }
}

TEST(ZoneFormVolume, TheFormLoadsAfreshEachTimeItIsShown) {
    UnaZona z;
    z.chiudi();
    // Added while the form is closed, so the same form object has to read the zones again when it
    // opens on the second row. Its volume is 10 x 6 = 60.
    const qint64 altra = z.job.zona(2, 1, QVariant(), QVariant(), 5.0, 10, 6);
    z.apri(1);
    EXPECT_EQ(z.form.lblNumeroZona->text(), "2");
    EXPECT_EQ(z.numero(altra, "VolumeZonaCB"), 60);
    z.chiudi();
}
