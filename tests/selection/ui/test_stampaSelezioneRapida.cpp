// The quick-selection report as the user makes it from the window: the save dialog, one row or every
// row read back through LibreOffice, a failed save, a cancelled one.
#include "QuickSelectionFixture.h"
#include "core/modLingua.h"
#include "platform/grid/DataGrid.h"
#include "selection/ui/mSelezioneRapida.h"
#include "shell/kit/sdBar.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// The text LibreOffice reads from an RTF file (empty when it cannot convert it).
QString testoDaLibreOffice(const QString& rtf, const QString& cartella) {
    // The result is the full path, or empty when the program is not found; the test that calls
    // this skips itself in that case.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QProcess lo;
    lo.setProcessChannelMode(QProcess::MergedChannels);
    // A profile inside the test folder keeps this run apart from the user's own settings and from
    // a LibreOffice already open, which could otherwise take over the request. The option expects
    // a file URL, not a plain path.
    lo.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                           QUrl::fromLocalFile(cartella + "/profile").toString(),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), cartella, rtf});
    // The limit is 180000 ms, three minutes, because the first start has to build the new profile.
    // A program that could not be started also ends here, with an empty text.
    if (!lo.waitForFinished(180000)) {
        return {};
    }
    // The converter names its output after the input: tutte.rtf becomes tutte.txt in the output
    // folder.
    QFile f(cartella + "/" + QFileInfo(rtf).completeBaseName() + ".txt");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The job comes from the base class and the scripted answers are declared before the window, so
// the window is built last and destroyed first, while everything it points to still exists.
// Position 2 makes it open on Tarvo.
struct ReportFixture : QuickSelectionFixture {
    ScriptedUiScope ui;
    mSelezioneRapida w;
    ReportFixture() {
        w.setSerieParete("Tarvo");
        w.setSerieSoffitto("Quilmen");
        w.setPosInstallazione(2);
        w.SetProgetto(&progetto);
        w.setNomeProgetto(path);
        w.setLocaleNumeri(QLocale(QLocale::Italian, QLocale::Italy));
    }
};

} // namespace

TEST(QuickSelectionReport, EveryRowOrTheClickedRowReadBackThroughLibreOffice) {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    ReportFixture f;
    const QString tutte = f.dir.filePath("tutte.rtf");
    const QString una = f.dir.filePath("una.rtf");
    // The order decides the contents: the first report is made before any row is clicked and takes
    // every row, the second after a click on row 1 and takes that row alone.
    runModal(f.w, [&] {
        f.w.tlbOpzioni_BtnClick(1);
        f.ui->answerFile(tutte);
        f.w.tlbOpzioni_BtnClick(2);
        emit f.w.SSDBGrid2->rigaCliccata(1);
        f.ui->answerFile(una);
        f.w.tlbOpzioni_BtnClick(2);
        f.w.tlbOpzioni_BtnClick(0);
    });
    // The save dialog proposes the job's name in the job folder.
    ASSERT_EQ(f.ui->fileDialogs().size(), 2u);
    EXPECT_EQ(f.ui->fileDialogs()[0].fileName, "Magazzino_SelezioneRapida.rtf");
    // Compared as QDir and not as text, so a different spelling of the same folder, such as a
    // trailing slash, makes no difference.
    EXPECT_EQ(QDir(f.ui->fileDialogs()[0].directory), QDir(f.dir.path()));
    EXPECT_EQ(f.ui->fileDialogs()[0].title, Testo(509));
    EXPECT_EQ(f.ui->fileDialogs()[0].filter, Testo(510));
    EXPECT_EQ(f.ui->fileDialogs()[0].defaultSuffix, "rtf");

    const QString testoTutte = testoDaLibreOffice(tutte, f.dir.path());
    // Label, value and unit are separated by tabs and numbers use the decimal comma. The last two
    // belong to T-35/2 with air at 20: Fu = (80 - 5 - 20) / 65 = 0.846, R = 10000 x Fu = 8461.5,
    // shown as 8462 W, and 20 + R / 700 = 32.09, shown as 32,1.
    for (const QString& atteso :
         {Testo(778), Testo(784), QString("Ing. Rossi"), QString("Magazzino Nord"), QString("T-30/2"),
          QString("T-35/2"), QString("Temperatura di mandata:\t80\t°C"), QString("Polarità motore:\t6\tpoli"),
          QString("Ranghi:\t2"), QString("Temp. aria in uscita:\t32,1\t°C"),
          QString("Resa ventilaro:\t8462\tW")}) {
        EXPECT_TRUE(testoTutte.contains(atteso)) << atteso.toStdString() << "\n---\n"
                                                 << testoTutte.toStdString();
    }
    // The models must follow the order of the list. The loop above has already looked for both
    // names; a missing one would give -1 here.
    EXPECT_LT(testoTutte.indexOf("T-30/2"), testoTutte.indexOf("T-35/2"));

    const QString testoUna = testoDaLibreOffice(una, f.dir.path());
    // A report on one row uses other texts, 777 and 783, than the report on all rows with 778 and
    // 784.
    EXPECT_TRUE(testoUna.contains(Testo(777))) << testoUna.toStdString();
    EXPECT_TRUE(testoUna.contains(Testo(783)));
    EXPECT_TRUE(testoUna.contains("T-35/2"));
    // This says something only because T-35/2 was looked for just before; an empty conversion
    // would pass this line on its own.
    EXPECT_FALSE(testoUna.contains("T-30/2"));
    EXPECT_EQ(testoUna.count("Modello:"), 1);
}

TEST(QuickSelectionReport, AFailedSaveShowsTheErrorBoxAndACancelWritesNothing) {
    ReportFixture f;
    // The folder manca is never created, so a file inside it cannot be opened for writing.
    const QString altrove = f.dir.filePath("manca/SelezioneRapida.rtf");
    runModal(f.w, [&] {
        f.w.tlbOpzioni_BtnClick(1);
        // Cancel in the save dialog: no file, no message.
        f.ui->answerFile(QString());
        f.w.tlbOpzioni_BtnClick(2);
        // Checked here, before the failing save, so that the two boxes counted at the end belong
        // to that save alone.
        EXPECT_TRUE(f.ui->boxes().empty());

        // A folder that is not there: the error box of the save; Retry fails again, Ignore gives up.
        f.ui->answerFile(altrove);
        // The answers are used in order: Retry for the first box starts a second attempt, which
        // fails and raises another box, and Ignore for that one ends it. That makes two boxes.
        f.ui->answer(MsgBox::Retry);
        f.ui->answer(MsgBox::Ignore);
        f.w.tlbOpzioni_BtnClick(2);
        // The window must still close normally after the abandoned save.
        f.w.tlbOpzioni_BtnClick(0);
    });
    ASSERT_EQ(f.ui->boxes().size(), 2u);
    EXPECT_TRUE(f.ui->boxes()[0].text.contains("SALVA FILE RTF")) << f.ui->boxes()[0].text.toStdString();
    EXPECT_TRUE(f.ui->boxes()[0].title.startsWith("Errore n°"));
    EXPECT_FALSE(QFile::exists(altrove));
    EXPECT_FALSE(f.w.isVisible());
    EXPECT_TRUE(f.ui->openedUrls().empty());
}

TEST(QuickSelectionReport, ASavedReportIsOpenedAsTheSettingsSay) {
    ReportFixture f;
    // The option is set in the program's shared settings, not on the window, and has to be in
    // place before the report is saved.
    modGenerale::impostazioniModificabili().AperturaAutomaticaDocumenti = true;
    const QString file = f.dir.filePath("Report.rtf");
    runModal(f.w, [&] {
        f.w.tlbOpzioni_BtnClick(1);
        f.ui->answerFile(file);
        f.w.tlbOpzioni_BtnClick(2);
        f.w.tlbOpzioni_BtnClick(0);
    });
    EXPECT_TRUE(f.ui->boxes().empty());
    EXPECT_TRUE(QFile::exists(file));
    // One saved report means one opened document, and the count is asserted before the entry is
    // read.
    ASSERT_EQ(f.ui->openedUrls().size(), 1u);
    // The document is opened as a URL, so it is turned back into a local path to compare it with
    // the chosen file.
    EXPECT_EQ(f.ui->openedUrls()[0].toLocalFile(), file);
}
