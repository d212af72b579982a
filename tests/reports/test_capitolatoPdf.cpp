// A tender-text report as a user sees it: LibreOffice turns the RTF into PDF pages, read back as text.
#include "ReportFixture.h"
#include "core/modLingua.h"
#include "reports/RelazioneRtf.h"
#include "support/LibreOffice.h"
#include "support/ScriptedUserInterface.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// Text as pdftotext lays it out, with runs of blanks made one, so wrapped lines compare as words.
QString semplice(const QString& testo) {
    return testo.simplified();
}

} // namespace

TEST(CapitolatoPdf, TitleFrameAndParagraphsArriveOnTheirPages) {
    if (libreoffice::soffice().isEmpty() || !libreoffice::hasPdfToText()) {
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    }
    ReportJob job;
    job.host.caption = QStringLiteral("Hala {A} \\ Přerov");
    job.host.db->exec(
        QStringLiteral("INSERT INTO DatiVentilari (Serie, Posizione) VALUES ('Tarvo', 'a parete')"));
    job.host.parete = 1;
    ScriptedUiScope ui;
    const QString rtf = job.dir.filePath(QStringLiteral("Capitolato.rtf"));
    ui->answerFile(rtf);
    QObject finestra;
    ASSERT_EQ(CreaRelazioneRtf(job.host, FamiglieRelazione(false, false, true), &finestra, QLocale::c()),
              rtf);

    QString log;
    const QStringList pdf = libreoffice::convertToPdf({rtf}, job.dir.filePath(QStringLiteral("pdf")), &log);
    ASSERT_FALSE(pdf[0].isEmpty()) << log.toStdString();
    const QStringList pagine = libreoffice::pdfPages(pdf[0]);
    // The title stands alone in the first section; the tender texts start a section, and a page, of their
    // own.
    ASSERT_EQ(pagine.size(), 2) << pagine.join("\n----\n").toStdString();
    EXPECT_TRUE(semplice(pagine[0]).contains(Testo(382)));
    EXPECT_FALSE(pagine[0].contains(Testo(577)));

    const QString seconda = semplice(pagine[1]);
    EXPECT_TRUE(seconda.contains(Testo(577) + job.host.caption)) << seconda.toStdString();
    EXPECT_TRUE(seconda.contains(Testo(383)));
    EXPECT_TRUE(seconda.contains(semplice(Testo(578)) + QStringLiteral(" 2"))) << seconda.toStdString();
    EXPECT_TRUE(seconda.contains(Testo(384)));
    EXPECT_TRUE(seconda.contains(Testo(749)));
    // The paragraphs wrap over several lines: compare their opening words and their closing words.
    for (int t = 718; t <= 723; ++t) {
        const QStringList parole = semplice(Testo(t)).split(QLatin1Char(' '));
        EXPECT_TRUE(seconda.contains(parole.mid(0, 4).join(QLatin1Char(' ')))) << t;
        EXPECT_TRUE(seconda.contains(parole.mid(parole.size() - 2).join(QLatin1Char(' ')))) << t;
    }
}
