// The quick-selection report's content: which data it reads, how numbers print, which lines appear.
#include "core/Impostazioni.h"
#include "core/cRTF.h"
#include "selection/StampaSelezioneRapida.h"
#include "support/JobFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace StampaSelezioneRapida;

namespace {

// A job with three stored results, T-1 to T-3 with sizes 31 to 33, and a way to write the report
// and get its bytes back. The tests read the job into DatiStampa first and then pass that to
// scrivi, so reading and writing can be checked apart.
struct JobStampa : JobFixture {
    std::shared_ptr<Database> db = open();
    JobStampa() {
        // The steam pressure and saturation temperature are filled in although the medium is
        // water. A test can then switch to steam by changing Fluido alone, and the water report
        // shows that stored steam values are not printed. The NULL address stands for a field that
        // was never filled.
        db->exec(
            "UPDATE DatiGenerali SET Progettista1 = 'Ing. Rossi', Edificio1 = 'Magazzino', Indirizzo1 = "
            "NULL, "
            "Note = '', Fluido = 0, TMandata = 80, DT = 10, PressioneVapore = 1.5, TSaturazione = 111.4, "
            "TemperaturaAria = 15, PolaritaMotore = 6, Ranghi = 2");
        for (int i = 1; i <= 3; ++i) {
            db->exec("INSERT INTO RisultatiSelezioneRapida (Serie, Modello, Grandezza, TAria, ResaVentilaro, "
                     "LivelloSonoro) VALUES ('Tarvo', ?, ?, 32.1, 8462, 51.5)",
                     {QString("T-%1").arg(i), 30 + i});
        }
    }
    // The document's text as written (its texts are plain ASCII here, so they show unescaped).
    QByteArray scrivi(const DatiStampa& dati, const QLocale& locale = QLocale::c()) {
        // Every call for the same job writes this one path, so a second report replaces the first;
        // OverWrite is set for that.
        const QString path = dir.filePath("r.rtf");
        {
            // The inner block ends the life of rtf before the file is read back below.
            cRTF rtf;
            rtf.AutoOpen = false;
            rtf.OverWrite = true;
            rtf.setFileName(path);
            ScriviDocumento(rtf, dati, locale);
            rtf.CloseRTF();
        }
        return fileBytes(path);
    }
};

} // namespace

TEST(StampaSelezioneRapida, NumbersPrintInTheirPlainFormWithTheRegionalSeparator) {
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    EXPECT_EQ(TestoValore(32.1, italiano), "32,1");
    EXPECT_EQ(TestoValore(32.1, QLocale::c()), "32.1");
    EXPECT_EQ(TestoValore(8462.0, italiano), "8462");
    EXPECT_EQ(TestoValore(-5, italiano), "-5");
    EXPECT_EQ(TestoValore(51.123, italiano), "51,123");
    EXPECT_EQ(TestoValore(QVariant(), italiano), "");
    // A null QVariant of type double converts to 0, so without a null check an unfilled field
    // would print as "0" instead of staying blank.
    EXPECT_EQ(TestoValore(QVariant(QMetaType(QMetaType::Double)), italiano), "");
    EXPECT_EQ(TestoValore(QString("Via 3.5"), italiano), "Via 3.5");
    EXPECT_EQ(NomeProposto("Magazzino"), "Magazzino_SelezioneRapida.rtf");
}

// The second argument of LeggiDati is the ID of the chosen result, and -1 asks for all of them.
// The outcome also sets unaRiga, which decides between the singular and the plural headings in the
// document.
TEST(StampaSelezioneRapida, OneChosenRowOrEveryRowInStoredOrder) {
    JobStampa job;
    const DatiStampa tutte = LeggiDati(*job.db, -1, false);
    EXPECT_FALSE(tutte.unaRiga);
    ASSERT_EQ(tutte.righe.size(), 3u);
    EXPECT_EQ(tutte.righe[2].modello.toString(), "T-3");
    EXPECT_EQ(tutte.progettista.toString(), "Ing. Rossi");
    EXPECT_TRUE(tutte.indirizzo.isNull());

    // The ID is looked up by model because LeggiDati selects by the stored key and not by the
    // row's place in the list.
    const qint64 id =
        job.db->scalar("SELECT ID FROM RisultatiSelezioneRapida WHERE Modello = 'T-2'").toLongLong();
    const DatiStampa una = LeggiDati(*job.db, id, false);
    EXPECT_TRUE(una.unaRiga);
    ASSERT_EQ(una.righe.size(), 1u);
    EXPECT_EQ(una.righe[0].modello.toString(), "T-2");

    const QByteArray testoTutte = job.scrivi(tutte);
    EXPECT_TRUE(testoTutte.contains("Caratteristiche tecniche principali ventilari selezionati"));
    EXPECT_TRUE(testoTutte.contains("DATI VENTILARI"));
    EXPECT_EQ(testoTutte.count("Modello:"), 3);
    EXPECT_LT(testoTutte.indexOf("T-1"), testoTutte.indexOf("T-3"));
    const QByteArray testoUna = job.scrivi(una);
    EXPECT_TRUE(testoUna.contains("Caratteristiche tecniche principali ventilaro selezionato"));
    EXPECT_TRUE(testoUna.contains("DATI VENTILARO"));
    EXPECT_EQ(testoUna.count("Modello:"), 1);
    EXPECT_FALSE(testoUna.contains("T-1"));
}

// Fluido picks the lines: 0 prints supply temperature and drop, 1 prints the steam data. The coil
// rows line depends on the last argument of LeggiDati instead, so the steam report lacks it
// because true was passed and not because of the medium.
TEST(StampaSelezioneRapida, SteamLinesReplaceTheWaterLinesAndTheSecondSeriesHasNoRowsLine) {
    JobStampa job;
    const QByteArray acqua = job.scrivi(LeggiDati(*job.db, -1, false));
    EXPECT_TRUE(acqua.contains("Temperatura di mandata:"));
    EXPECT_TRUE(acqua.contains("Salto termico:"));
    EXPECT_FALSE(acqua.contains("Pressione del vapore:"));
    EXPECT_TRUE(acqua.contains("Ranghi:"));

    job.db->exec("UPDATE DatiGenerali SET Fluido = 1");
    const QByteArray vapore = job.scrivi(LeggiDati(*job.db, -1, true));
    EXPECT_FALSE(vapore.contains("Temperatura di mandata:"));
    EXPECT_FALSE(vapore.contains("Salto termico:"));
    EXPECT_TRUE(vapore.contains("Pressione del vapore:"));
    EXPECT_TRUE(vapore.contains("bar"));
    EXPECT_TRUE(vapore.contains("111.4"));
    EXPECT_FALSE(vapore.contains("Ranghi:"));

    // A medium that is neither 0 nor 1 prints neither group of lines; it does not fall back to
    // water or steam.
    job.db->exec("UPDATE DatiGenerali SET Fluido = 7");
    const QByteArray altro = job.scrivi(LeggiDati(*job.db, -1, false));
    EXPECT_FALSE(altro.contains("Temperatura di mandata:"));
    EXPECT_FALSE(altro.contains("Pressione del vapore:"));
}

TEST(StampaSelezioneRapida, TheValueColumnStartsPastTheLongestLabelInEveryLanguage) {
    const std::int16_t salvata = modGenerale::impostazioni().OffsetLinguaCorrente;
    JobStampa job;
    const DatiStampa dati = LeggiDati(*job.db, -1, false);
    // In RTF \tx followed by a number sets a tab stop at that many twips. The doubled backslashes
    // leave the pattern with an escaped one, which matches the single backslash in the file.
    const QRegularExpression tabulazione(QStringLiteral("\\\\tx(\\d+)"));
    // Label widths and value stops by language, measured in this run: the fonts of the machine decide
    // the widths, so the test compares with them rather than with fixed numbers.
    std::map<std::int16_t, std::pair<int, int>> misure;
    for (const std::int16_t lingua : {0, 1000, 2000, 4000, 9000}) {
        // The language has to be set before the report is written and stay set while
        // LarghezzaEtichette is called, since both results depend on it and are compared with each
        // other.
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = lingua;
        const QString testo = QString::fromLatin1(job.scrivi(dati));
        // Every label row sets the value stop first; the unit stop follows it.
        QList<int> fermate;
        for (const auto& m : tabulazione.globalMatch(testo)) {
            fermate << m.captured(1).toInt();
        }
        ASSERT_GE(fermate.size(), 2) << lingua;
        // The first stop in the document is the value column. It must clear the widest label by
        // 200 twips and be at least 9638 / 3.5, about 2754. Any other stop must lie more than 800
        // twips further right, which leaves room for the value before its unit.
        const int valore = fermate.first();
        EXPECT_GE(valore, LarghezzaEtichette() + 200) << "a label runs into its value, language " << lingua;
        for (const int t : fermate) {
            EXPECT_TRUE(t == valore || t > valore + 800) << "stop " << t << ", language " << lingua;
        }
        // The column never gets less than the third of the paper (9638 twips) it always had.
        EXPECT_GE(valore, 9638 / 3.5) << lingua;
        // The pair holds the label width first and the value stop second; the comparisons after
        // the loop rely on that order.
        misure[lingua] = {LarghezzaEtichette(), valore};
    }
    // The language with the widest labels has the value column farthest to the right.
    const auto piuLarga = std::max_element(misure.begin(), misure.end(), [](const auto& a, const auto& b) {
        return a.second.first < b.second.first;
    });
    for (const auto& [lingua, misura] : misure) {
        EXPECT_LE(misura.second, piuLarga->second.second) << lingua;
    }
    // The settings outlive this test, so the language goes back to what it was for the tests that
    // run after it.
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = salvata;
}
