// The zone form's look in the languages it is shown in, and its catalogue lists.
#include "ZoneFormFixture.h"
#include "core/modLingua.h"
#include "platform/grid/DataCombo.h"
#include "selection/Catalogo.h"
#include "support/CaptionCheck.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

// Runs twenty forms, five language offsets by four methods, each on a fresh fixture so that no
// pass meets the rows of the one before. captionsClipped must come back empty for each pair.
TEST(ZoneFormLook, EveryMethodFrameShowsWholeInEachLanguage) {
    // Unset, the variable reads as an empty string and no picture is saved; the checks are the
    // same either way.
    const QString cartella = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    for (int lingua : {0, 1000, 2000, 4000, 9000}) {
        for (int metodo = 1; metodo <= 4; ++metodo) {
            ZoneForm f;
            modGenerale::impostazioniModificabili().OffsetLinguaCorrente = std::int16_t(lingua);
            f.job.zona(1, metodo, 100.0, 25.0, 12500.0, 240, 6);
            f.job.zona(2, 1, 300.0, 75.0, 37500.0, 180, 6);
            // There is no column list, so the seven values must stand in the table's column order,
            // the zone's ID first.
            f.job.db->exec(
                QStringLiteral("INSERT INTO ZoneCalcSemplificato VALUES (1, 'Parete esterna', 0.8, "
                               "'Nord', 120, 20, 2304)"));
            // The split by volume replaces zone 2's known demand when the form is left.
            if (metodo == 2) {
                f.ui->answer(MsgBox::Yes);
            }
            f.apri(0, 50000);
            // Methods count from 1 and frames from 0: method 4 must show frame 3.
            EXPECT_EQ(f.cornice(), metodo - 1);
            EXPECT_EQ(captionsClipped(f.form), QStringList()) << lingua << " " << metodo;
            // The banner's text begins with its blank.
            EXPECT_TRUE(f.form.lblDatiGenerali->text().startsWith(QLatin1Char(' ')));
            if (!cartella.isEmpty()) {
                QDir().mkpath(cartella);
                // Offset and method are both in the name, as in zona-1000-3.png, so no pass
                // overwrites another's picture.
                f.form.grab().save(QStringLiteral("%1/zona-%2-%3.png").arg(cartella).arg(lingua).arg(metodo));
            }
            f.chiudi();
        }
    }
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 0;
}

// The zone form shows what the row holds unrounded as a person reads it: areas, lengths and volumes
// to two decimals, demands in whole watts; the row keeps every digit.
TEST(ZoneFormLook, NumbersShowInTheirFormats) {
    ZoneForm f;
    const qint64 id = f.job.zona(1, 4, 4781.18638838756, QVariant(), 45230.7745118398, 796.864398064594, 6);
    f.job.db->exec(QStringLiteral("UPDATE DatiZone SET LatoX = 39.8432199032297, QTotaleZonaCS = "
                                  "43344.3054773008 WHERE ID = ?"),
                   {id});
    f.apri(0);
    // The cases round both ways, so neither cutting off nor rounding up would pass: 4781.186 shows
    // as 4781.19 and 39.843 as 39.84, 45230.77 as 45231 and 43344.31 as 43344.
    const struct {
        QLabel* etichetta;
        const char* testo;
    } casi[] = {
        {f.form.lblSupPiantaZona, "796.86"}, {f.form.lblLatoXZona, "39.84"},
        {f.form.lblLatoYZona, "10.00"},      {f.form.lblVolume, "4781.19"},
        {f.form.lblFabbisognoZona, "45231"}, {f.form.Label34, "45231"},
        {f.form.lblTotZona, "43344"},        {f.form.lblVolumeZona, "4781.19"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(c.etichetta->text(), QString::fromLatin1(c.testo));
    }
    f.chiudi();
    // Read after the form is closed, so that what closing writes counts too: a label's text saved
    // back would leave 796.86 here.
    EXPECT_DOUBLE_EQ(f.numero(id, "Sup_pianta"), 796.864398064594);
    EXPECT_DOUBLE_EQ(f.numero(id, "Fabbisogno"), 45230.7745118398);
    EXPECT_DOUBLE_EQ(f.numero(id, "VolumeZona"), 796.864398064594 * 6);
}

// The job is set to 1000 while the program stays at 0, so a list filled from the wrong setting
// shows other texts. The expected values are read from the same catalogue.
TEST(ZoneFormLists, ElementListsSpeakTheJobsLanguageAndAirChangesTheProgramsOne) {
    ZoneForm f;
    f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = 1000"));
    f.job.zona(1, 4);
    f.apri(0);
    catalogo::Catalogo archivio(modGenerale::impostazioni().PercorsoArchivioComponenti);
    const auto elementi = archivio.Lista(catalogo::ListaCombo::Struttura, 1000);
    const auto esposizioni = archivio.Lista(catalogo::ListaCombo::CoeffEsposizione, 1000);
    const auto ricambi = archivio.Lista(catalogo::ListaCombo::Ricambi, 0);
    ASSERT_FALSE(elementi.empty());
    // Guards the test itself: with equal texts in both languages the checks below could not tell
    // them apart.
    ASSERT_NE(elementi[0].descrizione, archivio.Lista(catalogo::ListaCombo::Struttura, 0)[0].descrizione);
    ASSERT_EQ(f.form.cmbDropDownStruttura->count(), int(elementi.size()));
    EXPECT_EQ(f.form.cmbDropDownStruttura->itemText(0), elementi[0].descrizione);
    ASSERT_EQ(f.form.cmbDropDownCoeffEsp->count(), int(esposizioni.size()));
    EXPECT_EQ(f.form.cmbDropDownCoeffEsp->itemText(0), esposizioni[0].descrizione);
    ASSERT_FALSE(ricambi.empty());
    QAbstractItemModel* lista = f.form.cmbRicambi->model();
    EXPECT_EQ(lista->index(0, 0).data().toString(), ricambi[0].descrizione);
    // The list's first column is the description, but the box's own text is the value.
    EXPECT_EQ(f.form.cmbRicambi->itemText(0).toDouble(), ricambi[0].valore);
    EXPECT_EQ(f.form.cmbDropDownStruttura->titoliVisibili(),
              (QStringList{modLingua::Testo(126), modLingua::Testo(710)}));
    EXPECT_EQ(f.form.cmbRicambi->titoliVisibili(),
              (QStringList{modLingua::Testo(13), modLingua::Testo(710)}));
    f.chiudi();
}
