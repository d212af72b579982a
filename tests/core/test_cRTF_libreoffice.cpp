// Opens a written document in a real word processor: LibreOffice converts it to HTML and the texts, the
// table cells, the header and the footer must all arrive intact.
#include "core/cRTF.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A short report in the shape the program writes: header and footer with the page number, a heading,
// accented texts of three languages, a bordered table filled cell by cell, a page break.
void writeSample(const QString& path) {
    cRTF rtf;
    rtf.AutoOpen = false;
    rtf.OverWrite = true;
    rtf.setFileName(path);
    // Text added between StartHeaderFooter and EndHeaderFooter belongs to the header (first
    // argument 0) or the footer (first argument 1), so each pair must be closed before the body
    // text begins.
    rtf.StartHeaderFooter(0, 0);
    rtf.SetFont(0, 8, false, true, false, false);
    rtf.TextAdd(QStringLiteral("Intestazione: Relazione tecnica"));
    rtf.EndHeaderFooter();
    rtf.StartHeaderFooter(1, 0);
    rtf.Alignment(2);
    rtf.SetFont(0, 8, false, false, false, false);
    rtf.TextAdd(QStringLiteral("Pagina "));
    rtf.PageNumber();
    rtf.EndHeaderFooter();

    rtf.SetFont(0, 16, true, false, false, false);
    rtf.SetForeColor(9);
    // Braces delimit groups in RTF, so these two must be escaped by the writer to arrive as text.
    // The dash lies outside ASCII and needs encoding too.
    rtf.TextAdd(QStringLiteral("Relazione tecnica – Capannone {A}"));
    rtf.EndBold();
    rtf.SetForeColor(0);
    rtf.NewLine(true);
    rtf.SetFont(0, 10, false, false, false, false);
    rtf.SetSpace(1, 60);
    // The backslashes of the path would start control words if written raw, and the Czech letters
    // do not fit the Western code page that covers the Italian and French ones. The line feeds
    // separate four lines given in one call.
    rtf.TextAdd(
        QStringLiteral("Perché la temperatura è 15 °C\nTempérature d'entrée de l'air\nTeplota přívodního "
                       "vzduchu: 80 °C\nPercorso C:\\Lavori\\Capannone"));
    rtf.NewLine(true);

    const QStringList heads = {QStringLiteral("Zona"), QStringLiteral("Fabbisogno [W]"),
                               QStringLiteral("Unità")};
    const QStringList rows[] = {
        {QStringLiteral("Magazzino"), QStringLiteral("12500"), QStringLiteral("3")},
        {QStringLiteral("Officina città"), QStringLiteral("8400"), QStringLiteral("2")}};
    // Rows and cells count from 1: row 1 takes the headings, rows 2 and 3 take rows[0] and
    // rows[1]. For row 3, cell 2 this gives rows[1][1], "8400". The callback writes through the
    // same rtf object that calls it.
    rtf.OnCell = [&](std::int16_t, std::int16_t row, std::int16_t cell, bool& cancel) {
        if (row == 1) {
            rtf.SetFont(0, 10, true, false, false, false);
            rtf.TextAdd(heads[cell - 1]);
            rtf.EndBold();
        } else {
            rtf.SetFont(0, 10, false, false, false, false);
            rtf.Alignment(cell == 1 ? 0 : 1);
            rtf.TextAdd(rows[row - 2][cell - 1]);
        }
        // Ends the table at row 3, since a fourth row would read past the end of rows. The flag is
        // already true at the first cell of that row, yet the test expects all three of its cells.
        cancel = row == 3;
    };
    // OnCell must be set by now, as it supplies the contents. The three widths give three columns,
    // matching the three entries of heads and of each data row.
    rtf.CreateTable({40, 35, 25}, true);
    rtf.NewLine(true);
    rtf.InsertTab(2, 9638);
    rtf.TextAdd(QStringLiteral("Totale"));
    rtf.SendTab();
    rtf.TextAdd(QStringLiteral("20900 W"));
    rtf.NewPage();
    rtf.TextAdd(QStringLiteral("Seconda pagina"));
    rtf.CloseRTF();
}

// Parsing the HTML removes tags and decodes entities, so the test searches the text a reader would
// see. If the file cannot be opened the result is empty, and the searches for expected texts then
// fail.
QString plainTextOfHtml(const QString& htmlPath) {
    QFile f(htmlPath);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    return doc.toPlainText();
}

TEST(RtfInLibreOffice, SampleReportArrivesWithTablesHeaderFooterAndAccents) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("Relazione.rtf"));
    writeSample(rtf);

    QProcess lo;
    // Error output joins standard output, so the failure message below can show both.
    lo.setProcessChannelMode(QProcess::MergedChannels);
    // A profile of its own inside the temporary folder keeps this run apart from a LibreOffice the
    // user may have open, which could otherwise take over the request. The setting expects a URL,
    // hence fromLocalFile.
    lo.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                           QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("html"),
                       QStringLiteral("--outdir"), dir.path(), rtf});
    // Waits up to 180000 ms, three minutes, because a new profile has to be set up first. The
    // result is also false if the program could not be started.
    ASSERT_TRUE(lo.waitForFinished(180000)) << "LibreOffice did not finish";
    const QString html = dir.filePath(QStringLiteral("Relazione.html"));
    ASSERT_TRUE(QFile::exists(html)) << lo.readAll().toStdString();

    const QString text = plainTextOfHtml(html);
    // The search is case-sensitive, so "Pagina" can only be met by the footer, not by "Seconda
    // pagina".
    for (const char* expected :
         {"Intestazione: Relazione tecnica", "Relazione tecnica – Capannone {A}",
          "Perché la temperatura è 15 °C", "Température d'entrée de l'air",
          "Teplota přívodního vzduchu: 80 °C", "C:\\Lavori\\Capannone", "Fabbisogno [W]", "Officina città",
          "12500", "Totale", "20900 W", "Seconda pagina", "Pagina"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n--- text ---\n"
                                                                << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("lang1040"))) << "a control word leaked into the text";

    // The table's cells arrive as cells, in their rows.
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString markup = QString::fromUtf8(f.readAll());
    // One heading row and two data rows make 3, with three cells each making 9. The tags are
    // matched without their closing bracket so that attributes do not matter.
    EXPECT_EQ(markup.count(QStringLiteral("<tr")), 3);
    EXPECT_EQ(markup.count(QStringLiteral("<td")), 9);
}

} // namespace
