// The unit-heater form's look: whole captions in every language, for wall and ceiling groups, water and
// steam jobs.
#include "UnitHeaterFormFixture.h"
#include "core/modLingua.h"
#include "support/CaptionCheck.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Fifteen forms, five languages by three groups. Models and group are stored before opening, since
// loading looks the model up and fills the labels from the row.
TEST(UnitHeaterFormLook, EveryCaptionShowsWholeInEachLanguage) {
    const QString cartella = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    // The first number is the position code, 1 free, 2 wall only, 3 ceiling only; the second is
    // the fluid, 0 water, 1 steam.
    const struct {
        int installazione, fluido;
        const char* nome;
    } gruppi[] = {{2, 0, "parete-acqua"}, {3, 1, "soffitto-vapore"}, {1, 0, "libera-acqua"}};
    for (int lingua : {0, 1000, 2000, 4000, 9000}) {
        for (const auto& g : gruppi) {
            UnitHeaterForm f(g.installazione, g.fluido);
            modGenerale::impostazioniModificabili().OffsetLinguaCorrente = std::int16_t(lingua);
            // Both languages are set, the program's and the job's: captions follow the first, the
            // group's stored texts such as the position the second.
            f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = ?"), {lingua});
            // The arguments after the poles are rows, speed code and size: this model fits the
            // group below, 2 rows and size 3.
            f.catalogo.modelloTarvo(QStringLiteral("TV 35-2 6P"), QStringLiteral("6P"), 2, 1, 3);
            f.catalogo.modelloQuilmen(QStringLiteral("QL 30 6P"), QStringLiteral("6P"), 1, 3);
            // The outputs agree with each other, 4 units of 5460 giving 21840. The wall position
            // is written for all three groups; the ceiling set-up replaces it while loading.
            f.gruppo(1, {{QStringLiteral("PolaritaMotore"), 6},
                         {QStringLiteral("Grandezza"), 3},
                         {QStringLiteral("Ranghi"), 2},
                         {QStringLiteral("NumeroVentilari"), 4},
                         {QStringLiteral("NumeroFileTeorico"), 2},
                         {QStringLiteral("NumeroFile"), 2},
                         {QStringLiteral("ResaTotale"), 21840.0},
                         {QStringLiteral("ResaVtl"), 5460.0},
                         {QStringLiteral("TAriaUscita"), 41.5},
                         {QStringLiteral("Lancio"), 14.0},
                         {QStringLiteral("PortataAcqua"), 235.0},
                         {QStringLiteral("DP Ventilaro"), 1.8},
                         {QStringLiteral("PortataAria"), 2350.0},
                         {QStringLiteral("LivSonoro"), 48.0},
                         {QStringLiteral("NumeroRicircoliCalc"), 15.7},
                         {QStringLiteral("Posizione"), modLingua::TestoInLingua(104, lingua)}});
            f.job.db->exec(QStringLiteral("UPDATE DatiZone SET Descrizione = 'Magazzino spedizioni'"));
            f.apri();
            // Joined into one plain string, so that a failure prints the clipped captions
            // readably.
            EXPECT_EQ(captionsClipped(f.form()).join(QStringLiteral(" | ")).toStdString(), "")
                << lingua << " " << g.nome;
            // The banner's text begins with its blank.
            EXPECT_TRUE(f.form().Label9->text().startsWith(QLatin1Char(' ')));
            if (!cartella.isEmpty()) {
                QDir().mkpath(cartella);
                f.form().grab().save(
                    QStringLiteral("%1/ventilari-%2-%3.png").arg(cartella).arg(lingua).arg(g.nome));
            }
            f.chiudi();
        }
    }
}

TEST(UnitHeaterFormLook, EachCalculationModeShowsItsControlsWhole) {
    const QString cartella = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    // The four modes on a first-series wall group, mode 1 on a second-series ceiling group.
    const struct {
        int installazione, modo;
        const char* nome;
        // True means that the user can set the value, so the input shows; false means that the
        // label shows instead, or for the rows that the list is hidden.
        bool numero, grandezza, righe;
    } casi[] = {{2, 0, "parete-modo0", false, false, true},
                {2, 1, "parete-modo1", true, false, true},
                {2, 2, "parete-modo2", false, true, true},
                {2, 3, "parete-modo3", true, true, true},
                {3, 1, "soffitto-modo1", true, false, false}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        UnitHeaterForm f(c.installazione);
        f.catalogo.modelloTarvo(QStringLiteral("TV 35-2 6P"), QStringLiteral("6P"), 2, 1, 3);
        f.gruppo(1, {{QStringLiteral("Grandezza"), 3},
                     {QStringLiteral("Ranghi"), 2},
                     {QStringLiteral("TipoCalcolo"), c.modo}});
        f.apri();
        EXPECT_TRUE(f.form().optCalcoli[c.modo]->isChecked());
        // isHidden tells what was asked of this widget itself. Input and label must be opposite:
        // mode 1 shows txtNVentilari and hides lblNVentilari, mode 0 the reverse.
        EXPECT_EQ(!f.form().txtNVentilari->isHidden(), c.numero);
        EXPECT_EQ(!f.form().lblNVentilari->isHidden(), !c.numero);
        EXPECT_EQ(!f.form().cmbGrandezza->isHidden(), c.grandezza);
        EXPECT_EQ(!f.form().lblGrandezza->isHidden(), !c.grandezza);
        // In these cases the row list follows the series and not the mode: the second-series
        // ceiling group has none in mode 1, where the wall group has one.
        EXPECT_EQ(!f.form().cmbRanghi->isHidden(), c.righe);
        EXPECT_EQ(captionsClipped(f.form()).join(QStringLiteral(" | ")).toStdString(), "");
        if (!cartella.isEmpty()) {
            QDir().mkpath(cartella);
            f.form().grab().save(
                QStringLiteral("%1/ventilari-%2.png").arg(cartella, QString::fromLatin1(c.nome)));
        }
        f.chiudi();
    }
}
