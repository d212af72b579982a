/*
 * Drives cRTF against real files in a temporary folder and compares what it wrote. A document
 * starts with setFileName, which opens it and writes the header, takes its body from the calls
 * that follow, and ends with CloseRTF or the destructor. Tests of single methods hand a lambda to
 * bodyOf, which runs that whole sequence and returns the lines in between. Tests of questions,
 * messages and desktop opening replace the user interface with a scripted one that records boxes
 * and URLs. The opening option is shared by the whole process, so the fixture sets and restores
 * it.
 */
#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/cRTF.h"
#include "support/Errors.h"
#include "support/Files.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Lines written before the body: 8 for the font table with the opening line, 19 for the colour
// table and 6 for paper and margins, 33 in all. A change to the header must change this number
// too, or bodyOf cuts at the wrong place.
constexpr int HeaderLines = 33;

// Splits at CR LF pairs only, so a lone CR or LF stays inside its line and shows up in a
// comparison. Latin-1 maps each byte to one character, so nothing is lost in decoding. The empty
// piece after the final line ending is dropped, but just one, so a blank last line would still be
// seen.
QStringList linesOf(const QByteArray& content) {
    QStringList lines = QString::fromLatin1(content).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder. The settings
// are copied before the constructor's body changes them, and the destructor puts the copy back
// even when a test fails.
class RtfTest : public ::testing::Test {
protected:
    // Documents open when finished, as with the option's default.
    RtfTest() : saved_(modGenerale::impostazioni()) {
        modGenerale::impostazioniModificabili().AperturaAutomaticaDocumenti = true;
    }
    ~RtfTest() override { modGenerale::impostazioniModificabili() = saved_; }

    Impostazioni saved_;
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("doc.rtf")) const { return dir.filePath(name); }

    // The lines a body writes between the header and the closing brace of a document that opens nothing.
    QStringList bodyOf(const std::function<void(cRTF&)>& body) {
        // The name is the same on each call, so a test can call this repeatedly; OverWrite then
        // keeps the second and later calls from asking whether to replace the file. It has to be
        // set before setFileName, which is where the question is put.
        const QString file = path(QStringLiteral("body.rtf"));
        {
            cRTF rtf;
            rtf.AutoOpen = false;
            rtf.OverWrite = true;
            rtf.setFileName(file);
            body(rtf);
            rtf.CloseRTF();
        }
        QStringList lines = linesOf(fileBytes(file));
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a list.
        EXPECT_GE(lines.size(), HeaderLines + 1);
        EXPECT_EQ(lines.last(), QStringLiteral("}"));
        // Leaves out the header in front and the closing brace behind. With a body of 2 lines the
        // file has 33 + 2 + 1 = 36, and mid(33, 2) gives those two.
        return lines.mid(HeaderLines, lines.size() - HeaderLines - 1);
    }
};

TEST_F(RtfTest, HeaderFontsColoursAndPageAreWrittenLineByLine) {
    // The lambda runs at once, and the file is read after CloseRTF has written the closing brace.
    // The list therefore has 34 entries, the 33 header lines and that brace.
    const QStringList lines = linesOf(fileBytes([&] {
        cRTF rtf;
        rtf.AutoOpen = false;
        rtf.setFileName(path());
        rtf.CloseRTF();
        return path();
    }()));
    // Colour numbers count from 1 after the empty first entry of the table, so \cf6 means the
    // sixth colour listed, 255,0,0. The text width that tables divide also follows from here:
    // 11906 - 1134 - 1134 = 9638 twips.
    const QStringList expected = {"{\\rtf1\\ansi \\deff0\\deflang1033",
                                  "{",
                                  "\\fonttbl",
                                  "{\\f0\\fswiss\\fcharset0\\fprq2 Arial;}",
                                  "{\\f1\\froman\\fcharset0\\fprq2 Symbol;}",
                                  "{\\f2\\fmodern\\fcharset0\\fprq1 Courier New;}",
                                  "{\\f3\\fnil\\fcharset2\\fprq2 Wingdings;}",
                                  "}",
                                  "{",
                                  "\\colortbl;",
                                  "\\red0\\green0\\blue0;",
                                  "\\red0\\green0\\blue255;",
                                  "\\red0\\green255\\blue255;",
                                  "\\red0\\green255\\blue0;",
                                  "\\red255\\green0\\blue255;",
                                  "\\red255\\green0\\blue0;",
                                  "\\red255\\green255\\blue0;",
                                  "\\red255\\green255\\blue255;",
                                  "\\red0\\green0\\blue128;",
                                  "\\red0\\green128\\blue128;",
                                  "\\red0\\green128\\blue0;",
                                  "\\red128\\green0\\blue128;",
                                  "\\red128\\green0\\blue0;",
                                  "\\red128\\green128\\blue0;",
                                  "\\red128\\green128\\blue128;",
                                  "\\red192\\green192\\blue192;",
                                  "}",
                                  "\\paperw11906",
                                  "\\paperh16838",
                                  "\\margl1134",
                                  "\\margr1134",
                                  "\\margt1417",
                                  "\\margb1134",
                                  "}"};
    EXPECT_EQ(lines, expected);
    // linesOf hides the last line ending, so it is checked on the bytes.
    EXPECT_TRUE(fileBytes(path()).endsWith("}\r\n"));
}

// One call and the exact lines it must add to the body. The name is printed on failure, since all
// cases share one assertion.
struct MethodCase {
    const char* name;
    std::function<void(cRTF&)> call;
    QStringList lines;
};

TEST_F(RtfTest, EachMethodWritesItsControlWords) {
    // Numbers outside a method's range do not fail: the part they select is left out and the rest
    // is still written. StartHeaderFooter(0, 4) loses its group and keeps "\pard\plain ", and
    // InsertTab(7, 100) leaves just "100". Font sizes are written in half points, so 8.5 becomes
    // \fs17, and SetSpace doubles its value as well, 60 giving \sa120.
    const std::vector<MethodCase> cases = {
        {"header all pages", [](cRTF& r) { r.StartHeaderFooter(0, 0); }, {"{\\header \\pard\\plain "}},
        {"footer first page", [](cRTF& r) { r.StartHeaderFooter(1, 3); }, {"{\\footerf \\pard\\plain "}},
        {"footer left", [](cRTF& r) { r.StartHeaderFooter(5, 1); }, {"{\\footerl \\pard\\plain "}},
        {"header right", [](cRTF& r) { r.StartHeaderFooter(0, 2); }, {"{\\headerr \\pard\\plain "}},
        {"header bad style", [](cRTF& r) { r.StartHeaderFooter(0, 4); }, {"\\pard\\plain "}},
        {"end header", [](cRTF& r) { r.EndHeaderFooter(); }, {" \\par}"}},
        {"colour", [](cRTF& r) { r.SetForeColor(6); }, {"\\cf6"}},
        {"tab", [](cRTF& r) { r.SendTab(); }, {"\\tab"}},
        {"box",
         [](cRTF& r) {
             r.StartBox();
             r.EndBox();
         },
         {"{\\box\\brdrs\\ ", "\\par}"}},
        {"enter", [](cRTF& r) { r.SendEnter(); }, {"\\par\\par"}},
        {"new line", [](cRTF& r) { r.NewLine(false); }, {"\\par"}},
        {"new line reset", [](cRTF& r) { r.NewLine(true); }, {"\\par", "\\pard"}},
        {"indent left", [](cRTF& r) { r.SetIndentation(1, 567); }, {"\\li567\\nowidctlpar"}},
        {"indent first", [](cRTF& r) { r.SetIndentation(0, -200); }, {"\\fi-200\\nowidctlpar"}},
        {"indent bad", [](cRTF& r) { r.SetIndentation(3, 567); }, {"\\nowidctlpar"}},
        {"tab stop right", [](cRTF& r) { r.InsertTab(2, 9638); }, {"\\tqr\\tx9638"}},
        {"tab stop bad", [](cRTF& r) { r.InsertTab(7, 100); }, {"100"}},
        {"reset", [](cRTF& r) { r.ResetToDefault(); }, {"\\pard\\plain"}},
        {"page number", [](cRTF& r) { r.PageNumber(); }, {"\\chpgn"}},
        {"alignment",
         [](cRTF& r) {
             // Runs one past the last known value. The fifth call shows that an unknown alignment
             // still writes a line, though an empty one; the loops over InsertVarious, TextEffect
             // and AddBorder end the same way.
             for (int s = 0; s <= 4; ++s)
                 r.Alignment(s);
         },
         {"\\ql", "\\qr", "\\qc", "\\qj", ""}},
        {"font bold", [](cRTF& r) { r.SetFont(0, 10, true, false, false, false); }, {"\\f0\\fs20\\b"}},
        {"font all flags",
         [](cRTF& r) { r.SetFont(2, 8.5, true, true, true, true); },
         {"\\f2\\fs17\\b\\i\\ul\\strike"}},
        {"font bad number", [](cRTF& r) { r.SetFont(9, 12, false, true, false, false); }, {"\\fs24\\i"}},
        {"ends",
         [](cRTF& r) {
             r.EndBold();
             r.EndItalic();
             r.EndUnderline();
             r.EndStrikeThrough();
         },
         {"\\b0", "\\i0", "\\ul0", "\\strike0"}},
        {"space after doubles", [](cRTF& r) { r.SetSpace(1, 60); }, {"\\sa120"}},
        {"space before", [](cRTF& r) { r.SetSpace(0, 100); }, {"\\sb200"}},
        {"space bad", [](cRTF& r) { r.SetSpace(2, 100); }, {"200"}},
        {"symbol", [](cRTF& r) { r.InsertSymbol(0, 12); }, {"{", "\\f3\\fs24", "\\'fe", "}"}},
        {"symbol circle", [](cRTF& r) { r.InsertSymbol(1, 10); }, {"{", "\\f3\\fs20", "o", "}"}},
        {"various",
         [](cRTF& r) {
             for (int w = 0; w <= 8; ++w)
                 r.InsertVarious(w);
         },
         {"\\chdate", "\\chdpl", "\\lquote", "\\rquote", "\\ldblquote", "\\rdblquote", "\\bullet", "\\chtime",
          ""}},
        {"default tab", [](cRTF& r) { r.SetDefaultTab(709); }, {"\\deftab709"}},
        {"numeration", [](cRTF& r) { r.NumerationWith(3); }, {"\\pnlvl3"}},
        {"effects",
         [](cRTF& r) {
             for (int e = 0; e <= 7; ++e)
                 r.TextEffect(e);
         },
         {"\\shad", "\\outl", "\\embo", "\\impr", "\\caps", "\\strikedl", "\\scaps", ""}},
        {"section and page",
         [](cRTF& r) {
             r.NewSection();
             r.NewPage();
         },
         {"\\sect \\sectd", "\\page"}},
        {"borders",
         [](cRTF& r) {
             for (int b = 0; b <= 4; ++b)
                 r.AddBorder(b);
         },
         {"\\brdrl\\brdrs\\brdrw10", "\\brdrt\\brdrs\\brdrw10", "\\brdrr\\brdrs\\brdrw10",
          "\\brdrb\\brdrs\\brdrw10", ""}},
    };
    // Each case gets a document of its own, so no font, group or paragraph state passes from one
    // to the next.
    for (const MethodCase& c : cases) {
        EXPECT_EQ(bodyOf(c.call), c.lines) << c.name;
    }
}

TEST_F(RtfTest, TextAddSplitsAtLineFeedsAndMarksItalian) {
    // Text without a line feed becomes one line. As soon as it holds one, each piece gets a \par
    // in front, the first included: "a\nb" gives \par, a, \par, b. A line feed at the end adds no
    // empty piece, while an empty piece in the middle keeps its language mark. Empty text writes
    // nothing, and a carriage return is no separator.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"abc", {"\\lang1040 abc"}},
        {"a\nb", {"\\par", "\\lang1040 a", "\\par", "\\lang1040 b"}},
        {"a\n", {"\\par", "\\lang1040 a"}},
        {"a\n\nb", {"\\par", "\\lang1040 a", "\\par", "\\lang1040 ", "\\par", "\\lang1040 b"}},
        {"", {}},
        {"x\ry", {"\\lang1040 x\ry"}},
    };
    for (const auto& [text, lines] : cases) {
        EXPECT_EQ(bodyOf([&](cRTF& r) { r.TextAdd(text); }), lines) << text.toStdString();
    }
}

TEST_F(RtfTest, TextIsEscapedAndEveryNonAsciiCharacterWrittenAsUnicode) {
    // Backslash and braces are RTF syntax, so each gets a backslash in front; unescaped, a path or
    // a brace in the text would be read as control words or groups.
    EXPECT_EQ(rtfEscape(u"C:\\dati\\{x}"), QByteArray("C:\\\\dati\\\\\\{x\\}"));
    EXPECT_EQ(rtfEscape(u"Portata è 5 m³/h"), QByteArray("Portata \\u232? 5 m\\u179?/h"));
    EXPECT_EQ(rtfEscape(u"Přívod €"), QByteArray("P\\u345?\\u237?vod \\u8364?"));
    EXPECT_EQ(rtfEscape(QString::fromUtf8("\xF0\x9F\x94\xA5")),
              QByteArray("\\u-10179?\\u-8923?")); // one emoji
    EXPECT_EQ(rtfEscape(QString(QChar(0xFFFF))), QByteArray("\\u-1?"));

    const QByteArray file = [&] {
        cRTF rtf;
        rtf.AutoOpen = false;
        rtf.setFileName(path());
        rtf.TextAdd(QStringLiteral("Température à l'entrée – Teplota přívodu"));
        rtf.CloseRTF();
        return fileBytes(path());
    }();
    // Checks the whole file, header included. The cast matters where char is signed: a byte such
    // as 0xE8 would be negative there and pass the comparison.
    for (char c : file) {
        ASSERT_LT(static_cast<unsigned char>(c), 128) << "the document must be plain ASCII";
    }
}

TEST_F(RtfTest, SectionsCountTheirDepth) {
    // 0 opens a group and the other values used here, 1 and 7, close one. A close at depth zero
    // writes nothing, as an extra brace would end the document early. CloseAllSectionLeft writes
    // one brace for each open group and brings the depth back to zero, which is why the Section(1)
    // after it adds no line.
    EXPECT_EQ(bodyOf([](cRTF& r) { r.Section(1); }), QStringList{});
    EXPECT_EQ(bodyOf([](cRTF& r) {
                  r.Section(0);
                  r.Section(0);
                  r.Section(0);
                  r.CloseAllSectionLeft();
                  r.Section(1);
              }),
              (QStringList{"{", "{", "{", "}", "}", "}"}));
    EXPECT_EQ(bodyOf([](cRTF& r) {
                  r.Section(0);
                  r.Section(7);
                  r.Section(7);
              }),
              (QStringList{"{", "}"}));
}

TEST_F(RtfTest, TableEdgesAreCumulativeAndRoundedOnTheRunningSum) {
    const QStringList lines = bodyOf([](cRTF& r) {
        // The handler decides when a table ends; cancelling in the first row keeps this one to a
        // single row.
        r.OnCell = [](std::int16_t, std::int16_t, std::int16_t, bool& cancel) { cancel = true; };
        r.CreateTable({10, 38, 15, 10, 12, 15}, false);
    });
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("{"));
    // Each edge is the previous rounded edge plus the column's share of 9638, rounded again. 10%
    // gives 963.8, so 964; 38% adds 3662.44, so 4626. Later 7036 + 1156.56 gives 8193, where
    // rounding 85% of the width directly would give 8192. The last edge comes to 9639, one twip
    // beyond the text width.
    EXPECT_EQ(lines[1],
              QStringLiteral(
                  "\\trowd\\trgaph60 \\cellx964\\cellx4626\\cellx6072\\cellx7036\\cellx8193\\cellx9639"));
    EXPECT_EQ(lines[2], QStringLiteral("\\pard \\intbl"));
}

TEST_F(RtfTest, BorderedTableWritesRowAndCellEdgesAndCellsThroughTheHandler) {
    const QStringList lines = bodyOf([](cRTF& r) {
        // Text is written from inside the handler, so it lands between the row's opening and that
        // cell's \cell mark. cancel turns true at the first cell of row 2, yet r2c2 is expected
        // too, because a row is completed before the table stops.
        r.OnCell = [&r](std::int16_t, std::int16_t row, std::int16_t cell, bool& cancel) {
            r.TextAdd(QStringLiteral("r%1c%2").arg(row).arg(cell));
            cancel = row == 2;
        };
        r.CreateTable({50, 50}, true, true);
    });
    const QString cellBorders = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                                "\\clbrdrr\\brdrs\\brdrw10";
    // The row definition with borders and edges is written once, ahead of the first row, and not
    // repeated for the second. Two halves of 9638 put the edges at 4819 and 9638.
    const QStringList expected = {
        "{",
        "\\trowd\\trgaph60 \\trbrdrt\\brdrw15\\brdrcf1 \\trbrdrb\\brdrw15\\brdrcf1 "
        "\\trbrdrl\\brdrw15\\brdrcf1 "
        "\\trbrdrr\\brdrw15\\brdrcf1 \\trbrdrh\\brdrs\\brdrw15\\brdrcf1\\trbrdrv\\brdrs\\brdrw15\\brdrcf1" +
            cellBorders + "\\cellx4819" + cellBorders + "\\cellx9638",
        "\\pard \\intbl",
        "{ ",
        "\\lang1040 r1c1",
        " \\cell ",
        "\\lang1040 r1c2",
        " \\cell ",
        "} {\\row }",
        "{ ",
        "\\lang1040 r2c1",
        " \\cell ",
        "\\lang1040 r2c2",
        " \\cell ",
        "} {\\row }",
        "}"};
    EXPECT_EQ(lines, expected);
}

TEST_F(RtfTest, CellEventsCarryPreviousRowAndCancelEndsAfterTheCurrentRow) {
    std::vector<std::array<int, 3>> events;
    const QStringList lines = bodyOf([&](cRTF& r) {
        // The first argument trails the row number: at a row's first cell it still holds the
        // previous row, 0 before row 1, and from the second cell on it equals the current one. A
        // handler can thus tell a new row by the two being different, as in {1, 2, 1} against {2,
        // 2, 2}.
        r.OnCell = [&](std::int16_t prec, std::int16_t row, std::int16_t cell, bool& cancel) {
            events.push_back({prec, row, cell});
            // Set at one cell only and left alone afterwards. Cells 2 and 3 of row 3 are still
            // reported and no row 4 follows, so the request holds to the end of the row.
            if (row == 3 && cell == 1) {
                cancel = true;
            }
        };
        r.CreateTable({30, 30, 40}, false);
    });
    const std::vector<std::array<int, 3>> expected = {{0, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 2, 1}, {2, 2, 2},
                                                      {2, 2, 3}, {2, 3, 1}, {3, 3, 2}, {3, 3, 3}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(lines.count(QStringLiteral("} {\\row }")), 3);
}

// The counter is shared by both tables. It stays at 1 after the second, which proves that an empty
// width list never reaches the handler; not even the table's opening brace is written.
TEST_F(RtfTest, OneColumnTableWorksAndAnEmptyWidthListWritesNothing) {
    int cells = 0;
    const QStringList one = bodyOf([&](cRTF& r) {
        r.OnCell = [&](std::int16_t, std::int16_t, std::int16_t cell, bool& cancel) {
            ++cells;
            EXPECT_EQ(cell, 1);
            cancel = true;
        };
        r.CreateTable({100}, false);
    });
    EXPECT_EQ(cells, 1);
    EXPECT_EQ(one, (QStringList{"{", "\\trowd\\trgaph60 \\cellx9638", "\\pard \\intbl", "{ ", " \\cell ",
                                "} {\\row }", "}"}));

    const QStringList none = bodyOf([&](cRTF& r) {
        r.OnCell = [&](std::int16_t, std::int16_t, std::int16_t, bool&) { ++cells; };
        r.CreateTable({}, true);
    });
    EXPECT_EQ(cells, 1);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(RtfTest, TableThatNeverEndsFailsAndLeavesNoDocument) {
    cRTF rtf;
    rtf.AutoOpen = false;
    rtf.setFileName(path());
    // Never asks to stop. The row number is a 16-bit value with a maximum of 32767, so such a
    // table has to end in an error rather than run on.
    rtf.OnCell = [](std::int16_t, std::int16_t, std::int16_t, bool&) {};
    EXPECT_TRUE(throwsAppError(ErrorCodes::Overflow, [&] { rtf.CreateTable({50, 50}, true); }));
    // The failure also closes the writer and drops the document. Later calls on the same object
    // are then ignored, and CloseRTF cannot bring a partial file into being.
    EXPECT_FALSE(rtf.isOpen());
    rtf.TextAdd(QStringLiteral("ignored"));
    rtf.CloseRTF();
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{}) << "no temporary file left behind";
}

TEST_F(RtfTest, AFailureWhileWritingAReportDiscardsItsDocument) {
    ScriptedUiScope ui;
    try {
        cRTF rtf;
        QObject owner;
        // With an owner set and opening allowed, a finished document would be opened. The empty
        // URL list below therefore shows that the failure prevented it, not a missing condition.
        rtf.HwndParent = &owner;
        rtf.setFileName(path());
        rtf.TextAdd(QStringLiteral("half a report"));
        // Leaves the block by exception, so the writer is destroyed during unwinding. In that case
        // it discards its document, whereas a writer that goes out of scope normally finishes it.
        throw AppError(ErrorCodes::DatabaseQuery, QStringLiteral("query failed"));
    } catch (const AppError&) {
    }
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(ui->openedUrls().empty());
    EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(RtfTest, BlankFileNameIsRefusedWithAMessage) {
    ScriptedUiScope ui;
    // Answers are queued before the call that shows the box, since the box is answered inside
    // setFileName.
    ui->answer(MsgBox::Ok);
    cRTF rtf;
    // A name of spaces counts as blank. The caller gets a message and a writer that stays closed,
    // not an exception, so the calls that follow must be harmless.
    rtf.setFileName(QStringLiteral("   "));
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, QStringLiteral("Nome file non valido"));
    EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);
    EXPECT_FALSE(rtf.isOpen());
    rtf.TextAdd(QStringLiteral("x"));
    rtf.CloseRTF();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(RtfTest, ExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();

    ScriptedUiScope ui;
    ui->answer(MsgBox::No);
    {
        cRTF rtf;
        rtf.AutoOpen = false;
        rtf.setFileName(path());
        // Refusing leaves the writer closed without an error, so callers learn of it from isOpen.
        // The old bytes are compared after the writer is gone, to show that its destructor did not
        // touch them either.
        EXPECT_FALSE(rtf.isOpen());
    }
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, QStringLiteral("Il file esiste già. Sovrascriverlo?"));
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::YesNo);
    EXPECT_EQ(fileBytes(path()), QByteArray("old report"));

    ui->answer(MsgBox::Yes);
    {
        cRTF rtf;
        rtf.AutoOpen = false;
        rtf.setFileName(path());
        EXPECT_TRUE(rtf.isOpen());
    }
    // No CloseRTF was called in the block above; the destructor put the new document in place of
    // the old one.
    EXPECT_TRUE(fileBytes(path()).startsWith("{\\rtf1"));

    {
        cRTF rtf; // OverWrite: no question at all
        rtf.AutoOpen = false;
        rtf.OverWrite = true;
        rtf.setFileName(path());
        rtf.CloseRTF();
    }
    // Boxes add up over the three writers: one for No, one for Yes and none for the one with
    // OverWrite.
    EXPECT_EQ(ui->boxes().size(), 2u);
}

TEST_F(RtfTest, FileThatCannotBeCreatedIsAnErrorForTheCaller) {
    cRTF rtf;
    rtf.AutoOpen = false;
    // Failures of the file system are thrown, unlike a blank name or a refusal, and each cause has
    // its own code: a missing parent folder here, then a name that is itself a folder, then a
    // folder without write permission.
    EXPECT_TRUE(throwsAppError(ErrorCodes::PathNotFound, [&] {
        rtf.setFileName(dir.filePath(QStringLiteral("missing/folder/doc.rtf")));
    }));
    EXPECT_FALSE(rtf.isOpen());

    EXPECT_TRUE(throwsAppError(ErrorCodes::PathFileAccess, [&] { rtf.setFileName(dir.path()); }));

    // Root ignores permission bits and would create the file, so this part runs for ordinary users
    // only.
    if (geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QDir().mkpath(locked);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_TRUE(throwsAppError(ErrorCodes::PermissionDenied,
                                   [&] { rtf.setFileName(locked + QStringLiteral("/doc.rtf")); }));
        // Gives the write permission back before the fixture's temporary folder is removed.
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    EXPECT_FALSE(rtf.isOpen());
}

// A desktop without a program for RTF files.
class NoViewerUserInterface : public ScriptedUserInterface {
public:
    // Records the URL as the base class does, then reports failure, which leads CloseRTF to its
    // message about a missing program.
    bool openUrl(const QUrl& url) override {
        ScriptedUserInterface::openUrl(url);
        return false;
    }
};

TEST_F(RtfTest, FinishedDocumentOpensThroughTheDesktopWhenAllowed) {
    QObject owner;
    {
        // Each block has its own scope, so boxes and URLs are counted from zero. It is declared
        // before the writer and so outlives it, which keeps anything the writer's destructor might
        // show within the script.
        ScriptedUiScope ui;
        cRTF rtf;
        rtf.HwndParent = &owner;
        rtf.setFileName(path());
        rtf.TextAdd(QStringLiteral("x"));
        rtf.CloseRTF();
        ASSERT_EQ(ui->openedUrls().size(), 1u);
        EXPECT_EQ(ui->openedUrls()[0], QUrl::fromLocalFile(path()));
        EXPECT_TRUE(ui->boxes().empty());
        rtf.CloseRTF(); // closed: nothing happens again
        EXPECT_EQ(ui->openedUrls().size(), 1u);
    }
    {
        ScriptedUiScope ui; // no owner window: a message instead of the opening
        ui->answer(MsgBox::Ok);
        cRTF rtf;
        // The document of the first block is still there. Without OverWrite the question about
        // replacing it would use up the queued answer and make the box count 2.
        rtf.OverWrite = true;
        rtf.setFileName(path());
        rtf.CloseRTF();
        EXPECT_TRUE(ui->openedUrls().empty());
        ASSERT_EQ(ui->boxes().size(), 1u);
        EXPECT_EQ(
            ui->boxes()[0].text,
            QStringLiteral("L'apertura automatica non è possibile in quanto nessun form è stato indicato."));
        EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Information);
        EXPECT_TRUE(QFile::exists(path()));
    }
    {
        ScriptedUiScope ui; // AutoOpen off: silence
        cRTF rtf;
        rtf.OverWrite = true;
        rtf.AutoOpen = false;
        rtf.setFileName(path());
        rtf.CloseRTF();
        EXPECT_TRUE(ui->openedUrls().empty());
        EXPECT_TRUE(ui->boxes().empty());
    }
    {
        ScriptedUiScope ui; // the user's option says documents do not open
        // The writer's own AutoOpen is untouched and an owner is set, so this option alone stops
        // the opening, and no message explains it. It must be off while CloseRTF runs and is
        // switched on again for the next block.
        modGenerale::impostazioniModificabili().AperturaAutomaticaDocumenti = false;
        cRTF rtf;
        rtf.OverWrite = true;
        rtf.HwndParent = &owner;
        rtf.setFileName(path());
        rtf.CloseRTF();
        modGenerale::impostazioniModificabili().AperturaAutomaticaDocumenti = true;
        EXPECT_TRUE(ui->openedUrls().empty());
        EXPECT_TRUE(ui->boxes().empty());
    }
    {
        // Installed by hand because it is another class than the scripted default. The call
        // returns the interface it replaces, which has to be kept and put back at the end. The
        // cast is valid because ui() now gives the object just installed.
        auto previous = setUserInterface(std::make_unique<NoViewerUserInterface>());
        auto& noViewer = static_cast<NoViewerUserInterface&>(ui());
        noViewer.answer(MsgBox::Ok);
        cRTF rtf;
        rtf.OverWrite = true;
        rtf.HwndParent = &owner;
        rtf.setFileName(path());
        rtf.CloseRTF();
        ASSERT_EQ(noViewer.boxes().size(), 1u);
        EXPECT_EQ(noViewer.boxes()[0].text, QStringLiteral("Nessun programma associato all'estensione RTF."));
        setUserInterface(std::move(previous));
    }
}

TEST_F(RtfTest, WriterLeftOpenFinishesAndOpensItsDocument) {
    ScriptedUiScope ui;
    QObject owner;
    {
        cRTF rtf;
        rtf.HwndParent = &owner;
        rtf.setFileName(path());
        rtf.TextAdd(QStringLiteral("end"));
    }
    EXPECT_TRUE(fileBytes(path()).endsWith("\\lang1040 end\r\n}\r\n"));
    EXPECT_EQ(ui->openedUrls().size(), 1u);
}

TEST_F(RtfTest, NothingIsWrittenWhileNoFileIsOpen) {
    // setFileName was never called. CreateTable has no handler to end it here, so it must return
    // before its first row instead of looping until the overflow error.
    cRTF rtf;
    rtf.TextAdd(QStringLiteral("x"));
    rtf.CreateTable({50, 50}, true);
    rtf.InsertSymbol(0, 10);
    rtf.CloseRTF();
    EXPECT_FALSE(rtf.isOpen());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(RtfTest, ImageFileIsCopiedLineByLine) {
    const QString image = path(QStringLiteral("logo.rtf"));
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Mixes both line endings on purpose. Each source line must come out with CR LF, or linesOf
    // would return two of them as one. The image that does not exist adds nothing and raises no
    // error.
    f.write("{\\pict\\pngblip\r\n89504e47\n0d0a}\r\n");
    f.close();
    EXPECT_EQ(bodyOf([&](cRTF& r) {
                  r.AddImage(image);
                  r.AddImage(path(QStringLiteral("missing.rtf")));
              }),
              (QStringList{"{\\pict\\pngblip", "89504e47", "0d0a}"}));
}

TEST_F(RtfTest, ParserPutsEveryGroupOnItsOwnLine) {
    const QString source = path(QStringLiteral("in.rtf"));
    const QString target = path(QStringLiteral("out.rtf"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Holds the three cases at once: a group directly after control words, a group with text in
    // front of it, and text after the last brace. The blank lines in the result stand before a new
    // line's group, and "tail" is not written at all.
    f.write("{\\rtf1{\\b bold}plain{\\i it}}tail");
    f.close();
    cRTF rtf; // no document open: the parser works all the same
    rtf.ParserRTF(source, target);
    EXPECT_EQ(fileBytes(target), QByteArray("\r\n"
                                            "{\\rtf1\r\n"
                                            "\r\n"
                                            "{\\b bold}\r\n"
                                            "\r\n"
                                            "plain{\\i it}\r\n" // text before a group stays with it
                                            "}\r\n"));
    // Source and target are the same file, so the input has to be read in full before the output
    // replaces it.
    rtf.ParserRTF(target, target); // in place
    EXPECT_TRUE(fileBytes(target).contains("{\\b bold}\r\n"));
    // A source that does not exist is an error here, unlike in AddImage, which skips it.
    EXPECT_THROW(rtf.ParserRTF(path(QStringLiteral("none.rtf")), target), AppError);
}

} // namespace
