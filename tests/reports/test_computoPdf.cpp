// The priced bill as a user opens it: written through the report run, converted by LibreOffice, read
// back with pdftotext; every amount is its price times its quantity and every total adds up.
#include "ComputoFixture.h"
#include "core/modLingua.h"
#include "reports/RelazioneRtf.h"
#include "support/LibreOffice.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// A bill with both series, diffusers and door units, discounted 10 % and 5 % so that every net price is
// a whole number of cents.
void riempi(ComputoJob& job) {
    job.host.diffusore = 3;
    job.gruppo(QStringLiteral("Tarvo"), QStringLiteral("a parete"), QStringLiteral("TK 40"), 3);
    job.gruppo(QStringLiteral("Tarvo"), QStringLiteral("a soffitto"), QStringLiteral("TK 40"), 2);
    job.gruppo(QStringLiteral("Quilmen"), QStringLiteral("a soffitto"), QStringLiteral("QL 2"), 2, 2, 2);
    job.gruppo(QStringLiteral("Quilmen"), QStringLiteral("a soffitto"), QStringLiteral("QL 4"), 1, 4, 1);
    job.usp(1, QStringLiteral("USP 1"), 1, 3);
    job.usp(1, QStringLiteral("USP 1"), 2, 1);
}

struct Importi {
    int righe = 0;
    QStringList totali;
};

// Reads the priced lines and totals of the pages in order and checks them; `migliaia` and `decimale`
// are the currency pattern's separators.
Importi verifica(const QStringList& pagine, QChar migliaia, QChar decimale, const QString& simbolo,
                 const QString& titoloTotale) {
    const QString prezzo =
        QStringLiteral("(\\d{1,3}(?:%1\\d{3})*%2\\d{2})")
            .arg(QRegularExpression::escape(migliaia), QRegularExpression::escape(decimale));
    const QRegularExpression riga(prezzo + QStringLiteral("\\s+(\\d+)\\s+") + prezzo +
                                  QStringLiteral("\\s*$"));
    const QRegularExpression totale(prezzo + QStringLiteral(" \\[") + QRegularExpression::escape(simbolo) +
                                    QStringLiteral("\\]\\s*$"));
    const auto numero = [&](QString t) {
        return t.remove(migliaia).replace(decimale, QLatin1Char('.')).toDouble();
    };
    Importi importi;
    double somma = 0;
    std::vector<double> totali;
    QString precedente;
    for (const QString& pagina : pagine) {
        for (const QString& linea : pagina.split(QLatin1Char('\n'))) {
            if (const auto m = riga.match(linea); m.hasMatch()) {
                const double p = numero(m.captured(1)), importo = numero(m.captured(3));
                EXPECT_NEAR(importo, p * m.captured(2).toInt(), 0.001) << linea.toStdString();
                somma += importo;
                ++importi.righe;
            } else if (const auto t = totale.match(linea); t.hasMatch()) {
                const double v = numero(t.captured(1));
                importi.totali << t.captured(1);
                if (precedente.contains(titoloTotale)) {
                    // The grand total: the unit heaters' and the diffusers' totals together.
                    EXPECT_EQ(totali.size(), 2u);
                    EXPECT_NEAR(v, totali[0] + totali[1], 0.001) << linea.toStdString();
                } else {
                    EXPECT_NEAR(v, somma, 0.001) << linea.toStdString();
                    totali.push_back(v);
                }
                somma = 0;
            }
            if (!linea.trimmed().isEmpty()) {
                precedente = linea;
            }
        }
    }
    return importi;
}

} // namespace

TEST(ComputoPdf, EveryAmountAndTotalAddsUpInItalianAndEnglish) {
    if (libreoffice::soffice().isEmpty() || !libreoffice::hasPdfToText()) {
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    }
    ComputoJob job;
    riempi(job);
    ScriptedUiScope ui;
    QObject finestra;
    const ScontiComputo sconti{QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("0")};
    QStringList rtf;
    for (const int lingua : {0, 1000}) {
        ComputoJob::lingua(lingua);
        rtf << job.dir.filePath(QStringLiteral("Computo %1.rtf").arg(lingua));
        ui->answerFile(rtf.last());
        ASSERT_EQ(CreaRelazioneRtf(job.host, FamiglieRelazione(false, true, false, sconti), &finestra,
                                   QLocale::c()),
                  rtf.last());
    }
    ComputoJob::lingua(0);

    QString log;
    const QStringList pdf = libreoffice::convertToPdf(rtf, job.dir.filePath(QStringLiteral("pdf")), &log);
    ASSERT_EQ(pdf.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(pdf[i].isEmpty()) << log.toStdString();
        const QStringList pagine = libreoffice::pdfPages(pdf[i]);
        const QString tutto = pagine.join(QStringLiteral("\n"));
        if (qEnvironmentVariableIsSet("VENTILARI_MOSTRA_PDF")) {
            QFile::copy(pdf[i], QStringLiteral("/tmp/computo-%1.pdf").arg(i));
        }
        const int offset = i == 0 ? 0 : 1000;
        const QString titolo = modLingua::TestoInLingua(772, offset);
        const Importi importi = i == 0 ? verifica(pagine, u'.', u',', QString::fromUtf8("€"), titolo)
                                       : verifica(pagine, u',', u'.', QString::fromUtf8("£"), titolo);
        // TK 40 steel and copper, QL 2, QL 4; two diffuser sizes; two door-unit lines.
        EXPECT_EQ(importi.righe, 8) << tutto.toStdString();
        // Unit heaters, diffusers, the grand total, the door units.
        EXPECT_EQ(importi.totali.size(), 4) << tutto.toStdString();
        EXPECT_TRUE(tutto.contains(modLingua::TestoInLingua(388, offset)));
        EXPECT_TRUE(tutto.contains(modLingua::TestoInLingua(832, offset)));
        EXPECT_TRUE(tutto.contains(QStringLiteral("USP 1 KT")));
        EXPECT_TRUE(tutto.contains(modLingua::TestoInLingua(399, offset)));
    }
    // The Italian figures themselves: 3 x 855 + 2 x 1026 + 2 x 684 + 812,25 unit heaters, 2 x 25,65 +
    // 27,36 diffusers, 3 x 1710 + 1966,50 door units.
    const QString italiano = libreoffice::pdfPages(pdf[0]).join(QStringLiteral("\n"));
    for (const char* atteso : {"2.565,00", "2.052,00", "1.368,00", "812,25", "6.797,25", "51,30", "27,36",
                               "78,66", "6.875,91", "5.130,00", "7.096,50"}) {
        EXPECT_TRUE(italiano.contains(QString::fromLatin1(atteso))) << atteso;
    }
}
