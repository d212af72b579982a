// The report run: the file choice, the title, the families, the page frame, and every way a run can fail.
#include "ReportFixture.h"
#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/Progress.h"
#include "core/modLingua.h"
#include "reports/RelazioneRtf.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using modLingua::Testo;
using rtfreader::Document;

namespace {

// Adds a scripted user to the report job, and googletest builds a new one for each test. Answers
// are queued before a run; the boxes, file dialogs and opened documents it caused are read
// afterwards. Those lists keep growing within a test, so a second run's message is found at index
// 1.
struct RelazioneTest : ::testing::Test, ReportJob {
    ScriptedUiScope ui;
    QObject finestra; // the print dialog as the owner of the opened document

    // Gives the path of the written report, or an empty string when the run was refused, cancelled
    // or failed. The fixed C locale keeps the result independent of the machine's settings.
    QString esegui(const std::vector<FamigliaRelazione>& famiglie) {
        return CreaRelazioneRtf(host, famiglie, &finestra, QLocale::c());
    }
    QString percorso(const char* nome) const { return dir.filePath(QLatin1String(nome)); }
    // A file that cannot be opened reads as empty, just like an empty file, so the tests compare
    // against known, non-empty content.
    static QByteArray leggi(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A family that writes one paragraph.
    static FamigliaRelazione famigliaCheScrive(const QString& testo = QStringLiteral("corpo")) {
        // The three members are whether the family is ticked, a check made before the run (null
        // for none), and the writer. The text is captured by value because the writer runs after
        // this function has returned.
        return {true, nullptr, [testo](Relazione& r) { r.ScriviParagrafo(testo, 10, false, 1, 0); }};
    }
    // A family that writes a paragraph and then fails, as a report reading a damaged job would.
    static FamigliaRelazione famigliaCheFallisce() {
        return {true, nullptr, [](Relazione& r) {
                    // Something is written before the throw, so the failure comes when the report
                    // already has content and the run has to discard it.
                    r.ScriviParagrafo(QStringLiteral("a metà"), 10, false, 1, 0);
                    throw AppError(ErrorCodes::DatabaseQuery, QStringLiteral("lettura non riuscita"));
                }};
    }
    // The one message of a report that was not written.
    void attesoMessaggio(const QString& file, const QString& motivo) {
        // ASSERT leaves only this helper, not the calling test, but it keeps the lines below from
        // reading a box that does not exist.
        ASSERT_EQ(ui->boxes().size(), 1u);
        const MessageBoxRequest& box = ui->boxes()[0];
        EXPECT_TRUE(box.text.startsWith(Testo(882))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(file)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(motivo)) << box.text.toStdString();
        EXPECT_EQ(box.buttons, MsgBox::OkOnly);
    }
};

} // namespace

TEST_F(RelazioneTest, TheSaveDialogProposesTheCaptionInTheJobFolder) {
    // An empty answer stands for cancelling the save dialog, so the request can be examined
    // without writing a report.
    ui->answerFile({});
    EXPECT_EQ(esegui(FamiglieRelazione(false, false, true)), QString());
    ASSERT_EQ(ui->fileDialogs().size(), 1u);
    const FileDialogRequest& r = ui->fileDialogs()[0];
    EXPECT_EQ(r.title, Testo(509));
    EXPECT_EQ(r.filter, Testo(510));
    EXPECT_EQ(r.fileName, "Capannone.rtf");
    EXPECT_EQ(r.directory, host.cartella);
    EXPECT_EQ(r.defaultSuffix, "rtf");
}

TEST_F(RelazioneTest, ACancelledSaveTouchesNothing) {
    // Highlighting starts on, so a cancelled run that had switched it off without restoring it
    // would show up below.
    host.evidenzia = true;
    bool scritto = false;
    ui->answerFile({});
    esegui({{true, nullptr, [&](Relazione&) { scritto = true; }}});
    EXPECT_FALSE(scritto);
    EXPECT_TRUE(host.evidenzia);
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_TRUE(ui->openedUrls().empty());
    EXPECT_EQ(QDir(dir.path()).entryList({"*.rtf"}, QDir::Files), QStringList());
}

TEST_F(RelazioneTest, TheTitleOpensTheReportWithoutHeaderOrFooterOfItsOwn) {
    ui->answerFile(percorso("Titolo.rtf"));
    EXPECT_EQ(esegui({famigliaCheScrive()}), percorso("Titolo.rtf"));
    const Document doc = rtfreader::parseFile(percorso("Titolo.rtf"));
    // Exactly one paragraph may hold the title; the assertion also protects the access to the
    // first match below.
    ASSERT_EQ(doc.find(Testo(382)).size(), 1u);
    const rtfreader::Paragraph& titolo = *doc.find(Testo(382))[0];
    EXPECT_TRUE(titolo.bold());
    EXPECT_EQ(titolo.runs[0].size, 13);
    EXPECT_EQ(titolo.alignment, 2);
    EXPECT_EQ(titolo.spaceAfter, 520);
    // The family asks for no section or page header, so anything found here would have been added
    // by the run itself.
    EXPECT_TRUE(doc.headers.isEmpty());
    EXPECT_TRUE(doc.footers.isEmpty());
    EXPECT_EQ(doc.sections, 0);
    EXPECT_TRUE(doc.tables.empty());
}

TEST_F(RelazioneTest, AReportWithNothingToPrintIsNotWrittenAndTheUserIsToldWhy) {
    const QString file = percorso("Relazione.rtf");
    {
        // The block closes the old file before the run starts: the QFile destructor flushes it, so
        // its content is on disk to be compared later.
        QFile vecchio(file);
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("{\\rtf1 vecchia relazione}");
    }
    // Nothing ticked: refused before the file is asked for.
    ui->answer(MsgBox::Ok);
    EXPECT_EQ(esegui(FamiglieRelazione(false, false, false)), QString());
    EXPECT_TRUE(ui->fileDialogs().empty());
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, Testo(974));

    // The tender texts of a job without unit heaters: no file, the earlier one kept, and the reason.
    ui->answerFile(file);
    // The file is chosen first and the message comes afterwards, because only running the family
    // shows that it has nothing to write.
    ui->answer(MsgBox::Ok);
    EXPECT_EQ(esegui(FamiglieRelazione(false, false, true)), QString());
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(ui->boxes()[1].text, Testo(973));
    EXPECT_EQ(leggi(file), QByteArray("{\\rtf1 vecchia relazione}"));
    // The pattern with a trailing star, together with hidden files, also catches a leftover whose
    // name goes on after .rtf, not just a second report.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.rtf*"}, QDir::Files | QDir::Hidden),
              QStringList({"Relazione.rtf"}));
    EXPECT_TRUE(ui->openedUrls().empty());
}

TEST_F(RelazioneTest, AStoppedRunLeavesNoFileAndTheEarlierOneAsItWas) {
    // A display whose Cancel is pressed as soon as it shows, on a clock that has passed the delay.
    struct AnnullaSubito : ProgressDisplay {
        void started() override {}
        void show(const QString&, int) override {}
        bool cancelRequested() override { return true; }
        void finished() override {}
    } display;
    // The clock is a plain variable that Progress reads through the lambda below, so a family can
    // move time forward in the middle of a run without waiting.
    std::int64_t adesso = 0;
    const QString file = percorso("Relazione.rtf");
    {
        QFile vecchio(file);
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("vecchia");
    }
    for (const bool fermaSubito : {true, false}) {
        // A scope of its own gives each pass empty lists, so the check for no message concerns
        // that pass alone.
        ScriptedUiScope locale;
        locale->answerFile(file);
        adesso = 0;
        Progress progress(display, [&] { return adesso; });
        bool secondaScritta = false;
        // Stopped at the first zone page, or only at the end, before the file takes its place.
        if (fermaSubito) {
            // With the clock already at 1000, the first Avanza ends the run before the paragraph
            // is written. In the other pass Avanza sees 0 and time jumps only after it, so the
            // second family still runs and the stop takes effect after that.
            adesso = 1000;
        }
        EXPECT_EQ(CreaRelazioneRtf(host,
                                   {{true, nullptr,
                                     [&](Relazione& r) {
                                         r.Avanza();
                                         r.ScriviParagrafo(QStringLiteral("zona"), 10, false, 1, 0);
                                         adesso = 1000;
                                     }},
                                    {true, nullptr, [&](Relazione&) { secondaScritta = !fermaSubito; }}},
                                   &finestra, QLocale::c(), progress),
                  QString());
        EXPECT_EQ(secondaScritta, !fermaSubito);
        EXPECT_TRUE(locale->boxes().empty()) << "the user stopped it: nothing to say";
        // The earlier content must survive even the late stop, when both families have already
        // written their part.
        EXPECT_EQ(leggi(file), QByteArray("vecchia"));
        EXPECT_EQ(QDir(dir.path()).entryList({"*.rtf*"}, QDir::Files | QDir::Hidden),
                  QStringList({"Relazione.rtf"}));
    }
}

TEST_F(RelazioneTest, TheFamiliesWriteInTheirFixedOrderWithHighlightingOffMeanwhile) {
    // Copied by value and put back at the end, because the settings are shared through modGenerale
    // and the automatic opening would otherwise reach later tests.
    const Impostazioni prima = modGenerale::impostazioni();
    modGenerale::impostazioniModificabili().AperturaAutomaticaDocumenti = true;
    host.evidenzia = true;
    QStringList ordine;
    std::vector<FamigliaRelazione> famiglie;
    for (const char* nome : {"tecnici", "commerciali", "capitolato"}) {
        // The name is captured by value, since the loop variable is gone when the writers run; the
        // shared list is captured by reference so that all of them append to it.
        famiglie.push_back({true, nullptr, [&, nome](Relazione& r) {
                                EXPECT_FALSE(host.evidenzia) << nome;
                                ordine.append(QLatin1String(nome));
                                r.ScriviParagrafo(QLatin1String(nome), 10, false, 1, 0);
                            }});
    }
    // Unticking the middle family shows that it is skipped while the other two keep their order.
    famiglie[1].scelta = false;
    ui->answerFile(percorso("ordine.rtf"));
    esegui(famiglie);
    EXPECT_EQ(ordine, QStringList({"tecnici", "capitolato"}));
    EXPECT_TRUE(host.evidenzia);
    // The finished document opens with the desktop's program.
    ASSERT_EQ(ui->openedUrls().size(), 1u);
    EXPECT_EQ(ui->openedUrls()[0].toLocalFile(), percorso("ordine.rtf"));
    modGenerale::impostazioniModificabili() = prima;
}

TEST_F(RelazioneTest, AFamilyCheckStopsTheRunBeforeTheFileIsAsked) {
    bool scritto = false;
    // The check returns false, which must end the run before the save dialog; no file answer is
    // queued for it.
    esegui({{true, [](ReportHost&) { return false; }, [&](Relazione&) { scritto = true; }}});
    EXPECT_TRUE(ui->fileDialogs().empty());
    EXPECT_FALSE(scritto);
    // An unticked family's check is not made.
    ui->answerFile({});
    // The unticked family has a refusing check and no writer at all, so the run must touch
    // neither. That the save dialog appears proves it went on to the second family.
    esegui({{false, [](ReportHost&) { return false; }, nullptr}, famigliaCheScrive()});
    EXPECT_EQ(ui->fileDialogs().size(), 1u);
}

TEST_F(RelazioneTest, TwoRunsWriteTwoIndependentFiles) {
    // Both answers are queued at once and are used in order, one for each run.
    ui->answerFile(percorso("uno.rtf"));
    ui->answerFile(percorso("due.rtf"));
    esegui({famigliaCheScrive(QStringLiteral("prima"))});
    // The bytes are taken before the second run, so any later change to the first file is noticed,
    // even one that leaves its text the same.
    const QByteArray primo = leggi(percorso("uno.rtf"));
    esegui({{true, nullptr,
             [](Relazione& r) { r.ScriviParagrafo(QStringLiteral("seconda"), 10, false, 1, 0); }}});
    EXPECT_EQ(leggi(percorso("uno.rtf")), primo);
    EXPECT_TRUE(rtfreader::parseFile(percorso("due.rtf")).bodyText().contains("seconda"));
    EXPECT_FALSE(rtfreader::parseFile(percorso("uno.rtf")).bodyText().contains("seconda"));
    // Cancelling a third leaves both as they are.
    ui->answerFile({});
    esegui({famigliaCheScrive()});
    EXPECT_EQ(leggi(percorso("uno.rtf")), primo);
}

TEST_F(RelazioneTest, AFailureMidRunIsReportedAndKeepsTheEarlierFile) {
    const QString file = percorso("Relazione.rtf");
    {
        QFile vecchio(file);
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("{\\rtf1 vecchia relazione}");
    }
    // Turned on beforehand to show that it is restored when a family throws, not only when a run
    // ends normally.
    host.evidenzia = true;
    ui->answerFile(file);
    ui->answer(MsgBox::Ok);
    EXPECT_EQ(esegui({famigliaCheFallisce()}), QString());
    // The reason shown to the user is the text carried by the exception, next to the path that was
    // not written.
    attesoMessaggio(file, QStringLiteral("lettura non riuscita"));
    EXPECT_EQ(leggi(file), QByteArray("{\\rtf1 vecchia relazione}"));
    EXPECT_TRUE(host.evidenzia);
    EXPECT_TRUE(ui->openedUrls().empty());
    // Nothing of the attempt is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.rtf*"}, QDir::Files | QDir::Hidden),
              QStringList({"Relazione.rtf"}));

    // Without an earlier file, none appears.
    const QString nuovo = percorso("Nuova.rtf");
    ui->answerFile(nuovo);
    ui->answer(MsgBox::Ok);
    esegui({famigliaCheFallisce()});
    // With no earlier file to keep, a failed run must not leave a partial one under the chosen
    // name.
    EXPECT_FALSE(QFileInfo::exists(nuovo));
}

TEST_F(RelazioneTest, AJobFileIsRefusedAsTarget) {
    for (const QString& bersaglio :
         {host.fileLavoro, percorso("DBCMain.dbf"), percorso("sub/../DBCTermo.ndx")}) {
        ScriptedUiScope locale;
        const QByteArray prima = leggi(host.fileLavoro);
        locale->answerFile(bersaglio);
        locale->answer(MsgBox::Ok);
        EXPECT_EQ(CreaRelazioneRtf(host, FamiglieRelazione(false, false, true), &finestra, QLocale::c()),
                  QString());
        ASSERT_EQ(locale->boxes().size(), 1u) << bersaglio.toStdString();
        EXPECT_TRUE(locale->boxes()[0].text.startsWith(Testo(882)));
        // The job file must keep its bytes whichever of the three targets was chosen.
        EXPECT_EQ(leggi(host.fileLavoro), prima);
    }
    // The two names differ only in their extension: a .dat in the job folder counts as part of the
    // job, while an .rtf with the same base name may be written there.
    EXPECT_TRUE(FileDelLavoro(percorso("PrjVentilari.dat"), host.cartella));
    EXPECT_FALSE(FileDelLavoro(percorso("PrjVentilari.rtf"), host.cartella));
}

TEST_F(RelazioneTest, AFolderThatCannotTakeTheFileIsReported) {
    // A "folder" that is a plain file cannot take a report, whatever the user's rights.
    const QString cartella = percorso("non una cartella");
    {
        QFile f(cartella);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The parent of this path is an ordinary file, so no file can be created beneath it on any
    // system, even by an administrator.
    const QString file = cartella + QStringLiteral("/Relazione.rtf");
    ui->answerFile(file);
    ui->answer(MsgBox::Ok);
    EXPECT_EQ(esegui({famigliaCheScrive()}), QString());
    attesoMessaggio(file, Testo(968));
    // Highlighting must be on after this failure too, although the family had no chance to finish
    // its report.
    EXPECT_TRUE(host.evidenzia);
    EXPECT_TRUE(ui->openedUrls().empty());
}

TEST_F(RelazioneTest, EveryWriteFailingIsReportedAndKeepsTheEarlierFile) {
    const QString file = percorso("Pieno.rtf");
    {
        QFile vecchio(file);
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("vecchio");
    }
    ui->answerFile(file);
    ui->answer(MsgBox::Ok);
    {
        // The limit lasts only for this block. The earlier file is written before it and the
        // checks come after it, so only the run itself meets the failing writes.
        FileSizeLimit limite(0);
        EXPECT_EQ(esegui({famigliaCheScrive()}), QString());
    }
    ASSERT_EQ(ui->boxes().size(), 1u);
    // Only the start of the message is compared, since the rest may depend on the reason the
    // system gives.
    EXPECT_TRUE(ui->boxes()[0].text.startsWith(Testo(882)));
    EXPECT_EQ(leggi(file), QByteArray("vecchio"));
    EXPECT_TRUE(host.evidenzia);
}

TEST_F(RelazioneTest, ThePageFrameNamesTheJobAndTheSectionAndNumbersThePages) {
    // Braces and the backslash are RTF syntax and the ř lies outside ASCII, so the caption comes
    // back unchanged only if each of them was escaped when written.
    host.caption = QStringLiteral("Hala {A} \\ Přerov");
    const Document doc = scrivi([](Relazione& r) {
        r.rtf().Section(0);
        // The page header is written inside the section opened just before it, and the next
        // section is opened after it; the document must still hold one header and one footer.
        r.ScriviIntestazionePagina(QStringLiteral("Capitolato"));
        r.rtf().Section(1);
    });
    ASSERT_EQ(doc.headers.size(), 1);
    ASSERT_EQ(doc.footers.size(), 1);
    const QStringList intestazione = doc.headers[0].split(QLatin1Char('\n'));
    // Only the first header line is compared: the label, the caption, then a tab that sets off the
    // section name.
    EXPECT_EQ(intestazione[0], Testo(577) + host.caption + QStringLiteral("\tCapitolato"));
    // The reader shows the page number as {PAGE}, which means the footer holds a field that is
    // counted on each page and not a fixed number.
    EXPECT_EQ(doc.footers[0].trimmed(), Testo(578) + QStringLiteral("{PAGE}"));
}
