/*
 * Writes an RTF document piece by piece. setFileName() opens a QSaveFile and writes the preamble;
 * the text and formatting calls then append control words to the buffer pending_, which goes to
 * the file in blocks, and CloseRTF() writes the last brace and puts the file in place. Until that
 * commit the target path keeps its earlier content, and a failure on the way goes through
 * abandon(), which drops the unfinished document. The formatting calls do nothing while open_ is
 * false, so a refused file name needs no check by the caller. Callers must balance the groups they
 * open before closing.
 */
#include "core/cRTF.h"

#include "core/AppError.h"
#include "core/ErrorCodes.h"
#include "core/Impostazioni.h"
#include "core/Rounding.h"
#include "core/SafeFile.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <cerrno>
#include <charconv>
#include <exception>

namespace {

// The writer's messages are fixed Italian texts, not string-table texts.
const QString MsgNomeNonValido = QStringLiteral("Nome file non valido");
const QString MsgSovrascrivere = QStringLiteral("Il file esiste già. Sovrascriverlo?");
const QString MsgNessunForm =
    QStringLiteral("L'apertura automatica non è possibile in quanto nessun form è stato indicato.");
const QString MsgFileNonTrovato =
    QStringLiteral("Non riesco a trovare il file.\nPossibile cause:\nCancellazione\nEliminazione");
const QString MsgNessunProgramma = QStringLiteral("Nessun programma associato all'estensione RTF.");

// Flushing in large blocks keeps a 10,000-row table well inside the time a user notices.
constexpr qsizetype FlushSize = 1 << 16;

// The first brace opens the document and is closed by CloseRTF(). The last group, the colour
// table, is left open here: setFileName() adds the colours and the first entry of PageSetup closes
// it, so the three arrays must be written in this order.
const char* const Header[] = {
    "{\\rtf1\\ansi \\deff0\\deflang1033",
    "{",
    "\\fonttbl",
    "{\\f0\\fswiss\\fcharset0\\fprq2 Arial;}",
    "{\\f1\\froman\\fcharset0\\fprq2 Symbol;}",
    "{\\f2\\fmodern\\fcharset0\\fprq1 Courier New;}",
    "{\\f3\\fnil\\fcharset2\\fprq2 Wingdings;}",
    "}",
    "{",
    "\\colortbl;",
};

struct Rgb {
    int r, g, b;
};
// The bare semicolon after \colortbl is entry 0, the reader's automatic colour, so these entries
// count from 1: Colours[0], black, is \cf1 and Colours[5], red, is \cf6. Reordering them changes
// the colour of existing SetForeColor() calls and of the table borders, which name \brdrcf1.
constexpr Rgb Colours[16] = {{0, 0, 0},     {0, 0, 255},   {0, 255, 255},   {0, 255, 0},
                             {255, 0, 255}, {255, 0, 0},   {255, 255, 0},   {255, 255, 255},
                             {0, 0, 128},   {0, 128, 128}, {0, 128, 0},     {128, 0, 128},
                             {128, 0, 0},   {128, 128, 0}, {128, 128, 128}, {192, 192, 192}};

const char* const PageSetup[] = {"}",           "\\paperw11906", "\\paperh16838", "\\margl1134",
                                 "\\margr1134", "\\margt1417",   "\\margb1134"};

QByteArray number(long long n) {
    return QByteArray::number(n);
}

void appendNumber(QByteArray& out, long long n) {
    // The longest 64-bit number takes 20 characters with its sign, so to_chars cannot run out of
    // room, and no temporary QByteArray is made.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end - digits);
}

// One of the listed control words, or the empty text for a selector outside the list.
template <size_t N> const char* pick(const char* const (&words)[N], int selector) {
    return selector >= 0 && selector < int(N) ? words[selector] : "";
}

// The error a file operation on `path` reports, by what went wrong.
FileWriteError fileError(const QString& path, const QString& detail) {
    const QFileInfo info(path);
    int code = ErrorCodes::PathFileAccess;
    // The missing folder is tested before the permissions, because a folder that does not exist
    // also reports itself as not writable.
    if (!info.absoluteDir().exists()) {
        code = ErrorCodes::PathNotFound;
    } else if ((info.exists() && !info.isWritable()) || !QFileInfo(info.absolutePath()).isWritable()) {
        code = ErrorCodes::PermissionDenied;
    }
    return FileWriteError(code, path, SafeFile::whyNotCreated(path, detail));
}

std::unique_ptr<QSaveFile> createFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        throw FileWriteError(ErrorCodes::PathFileAccess, path,
                             ErrorCodes::standardMessage(ErrorCodes::PathFileAccess));
    }
    // Replacing goes through a rename, which would also replace a file the user made read-only.
    if (info.exists() && !info.isWritable()) {
        throw FileWriteError(ErrorCodes::PermissionDenied, path, SafeFile::systemReason(EACCES));
    }
    // QSaveFile writes to a temporary file beside the target, so opening it leaves an existing
    // document untouched until the commit.
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        throw fileError(path, file->errorString());
    }
    return file;
}

} // namespace

static void appendEscaped(QByteArray& out, QStringView text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out.append('\\').append(char(u));
        } else if (u < 128) {
            out.append(char(u));
        } else {
            // \u takes a signed 16-bit number; characters beyond the first plane arrive as their two
            // UTF-16 halves, which is how readers expect them. The ? is the fallback a reader skips.
            out.append("\\u");
            appendNumber(out, std::int16_t(u));
            out.append('?');
        }
    }
}

QByteArray rtfEscape(QStringView text) {
    QByteArray out;
    appendEscaped(out, text);
    return out;
}

// The count is kept because a writer may be created while another exception is already unwinding;
// only a higher count in the destructor means that a new one cut this document short.
cRTF::cRTF() : uncaughtAtCreation_(std::uncaught_exceptions()) {}

// Leaving scope normally finishes a document still open, so an explicit CloseRTF() is needed only
// when the caller wants to handle its failure.
cRTF::~cRTF() {
    if (!open_) {
        return;
    }
    if (std::uncaught_exceptions() > uncaughtAtCreation_) {
        abandon(); // the report failed half-way: its document must not look finished
        return;
    }
    try {
        runCommand([this] { CloseRTF(); });
    } catch (...) {
        abandon(); // a destructor must not throw; the document is not put in place
    }
}

// Starts a document. A blank name or a No to the overwrite question returns with no document open,
// and the calls that follow write nothing. OverWrite skips the question.
void cRTF::setFileName(const QString& FileNamePath) {
    if (open_) {
        CloseRTF(); // finish the document in progress before starting another
    }
    if (FileNamePath.trimmed().isEmpty()) {
        messageBox(MsgNomeNonValido, {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    if (!OverWrite && modGenerale::EsisteFile(FileNamePath)) {
        if (!confirmDeletion(MsgSovrascrivere, {}, MsgBox::Exclamation)) {
            return;
        }
    }
    // createFile() may throw, so open_ is set only after it has succeeded. The group count
    // restarts here because abandon() leaves it as it was.
    file_ = createFile(FileNamePath);
    path_ = FileNamePath;
    open_ = true;
    depth_ = 0;
    for (const char* line : Header) {
        writeLine(line);
    }
    for (const Rgb& c : Colours) {
        writeLine("\\red" + number(c.r) + "\\green" + number(c.g) + "\\blue" + number(c.b) + ";");
    }
    for (const char* line : PageSetup) {
        writeLine(line);
    }
}

// Does not look at open_: the public methods must do so first. Text added with no document open
// would wait in pending_ and turn up at the start of the next one.
void cRTF::writeLine(const QByteArray& line) {
    pending_.append(line);
    endLine();
}

void cRTF::endLine() {
    pending_.append("\r\n", 2);
    if (pending_.size() >= FlushSize) {
        flush();
    }
}

void cRTF::flush() {
    if (pending_.isEmpty()) {
        return;
    }
    // Cleared so that failWrite() cannot mistake an older error for the cause of this one.
    errno = 0;
    // A short write counts as a failure too, since the document would have a hole in it.
    if (file_->write(pending_) != pending_.size()) {
        failWrite();
    }
    pending_.clear();
}

// Can be called again after it has already run, as happens when failWrite() throws inside
// CreateTable(), whose handler calls it once more.
void cRTF::abandon() {
    if (file_) {
        file_->cancelWriting();
        file_.reset();
    }
    pending_.clear();
    open_ = false;
}

void cRTF::failWrite() {
    // Read first: errno still names what the failed write met, where Qt may only say "Unknown error".
    const int error = errno;
    // The reason is gathered before abandon(), which destroys file_ and with it the error text.
    const QString detail =
        error != 0 ? SafeFile::systemReason(error) : (file_ ? file_->errorString() : QString());
    const QString path = path_;
    abandon();
    throw FileWriteError(ErrorCodes::DocumentWrite, path, detail);
}

// What 0 writes a header and any other value a footer. Style must be 0 to 3: all pages, left
// pages, right pages, first page. The group opened here is not counted in depth_, so
// EndHeaderFooter() has to close it.
void cRTF::StartHeaderFooter(std::int16_t What, std::int16_t Style) {
    if (!open_) {
        return;
    }
    static const char* const Headers[] = {"{\\header ", "{\\headerl ", "{\\headerr ", "{\\headerf "};
    static const char* const Footers[] = {"{\\footer ", "{\\footerl ", "{\\footerr ", "{\\footerf "};
    writeLine(QByteArray(What == 0 ? pick(Headers, Style) : pick(Footers, Style)) + "\\pard\\plain ");
}

void cRTF::EndHeaderFooter() {
    if (open_) {
        writeLine(" \\par}");
    }
}

// Action 0 opens a brace group and any other value closes one. Formatting set inside a group ends
// with it. A close at depth 0 is ignored, because that brace would end the document itself.
void cRTF::Section(std::int16_t Action) {
    if (!open_) {
        return;
    }
    if (Action == 0) {
        writeLine("{");
        ++depth_;
    } else if (depth_ > 0) {
        writeLine("}");
        --depth_;
    }
}

void cRTF::CloseAllSectionLeft() {
    if (!open_) {
        return;
    }
    // The count is taken once, before Section() starts to lower depth_. The extra pass finds depth
    // 0 and writes nothing.
    for (int n = depth_ + 1; n > 0; --n) {
        Section(1);
    }
}

// The number is a position in the colour table, from 1 to 16, with 0 for the automatic colour. It
// is not checked.
void cRTF::SetForeColor(std::int32_t nColor) {
    if (open_) {
        pending_.append("\\cf");
        appendNumber(pending_, nColor);
        endLine();
    }
}

// Every run is marked Italian (1040), whatever the program's language; a line feed starts a paragraph.
void cRTF::TextAdd(const QString& Testo) {
    if (!open_) {
        return;
    }
    QStringView rest(Testo);
    bool lineFeed = false;
    // Each piece that ends in a line feed gets its \par in front: "A\nB" gives \par, A, \par, B,
    // while "A" alone gives no \par. The space after \lang1040 ends the control word and is not
    // shown.
    for (auto lf = rest.indexOf(QLatin1Char('\n')); lf >= 0; lf = rest.indexOf(QLatin1Char('\n'))) {
        writeLine("\\par");
        pending_.append("\\lang1040 ");
        appendEscaped(pending_, rest.left(lf));
        endLine();
        rest = rest.mid(lf + 1);
        lineFeed = true;
    }
    if (!rest.isEmpty()) {
        if (lineFeed) {
            writeLine("\\par");
        }
        pending_.append("\\lang1040 ");
        appendEscaped(pending_, rest);
        endLine();
    }
}

void cRTF::SendTab() {
    if (open_) {
        writeLine("\\tab");
    }
}

// Opens a group outside the count in depth_, so it must be matched by EndBox() and not by
// Section(1).
void cRTF::StartBox() {
    if (open_) {
        writeLine("{\\box\\brdrs\\ ");
    }
}

void cRTF::EndBox() {
    if (open_) {
        writeLine("\\par}");
    }
}

void cRTF::SendEnter() {
    if (open_) {
        writeLine("\\par\\par");
    }
}

void cRTF::NewLine(bool Reset) {
    if (!open_) {
        return;
    }
    writeLine("\\par");
    // \pard drops the paragraph's alignment, indents, tabs and borders, which the next paragraph
    // would otherwise inherit.
    if (Reset) {
        writeLine("\\pard");
    }
}

void cRTF::SetIndentation(std::int16_t Stile, std::int16_t nTwips) {
    if (!open_) {
        return;
    }
    static const char* const Words[] = {"\\fi", "\\li", "\\ri"};
    // Stile 0 indents the first line, 1 the left side and 2 the right side, by nTwips; a negative
    // value with 0 gives a hanging indent.
    if (Stile >= 0 && Stile <= 2) {
        writeLine(Words[Stile] + number(nTwips) + "\\nowidctlpar");
    } else {
        writeLine("\\nowidctlpar");
    }
}

void cRTF::InsertTab(std::int16_t Stile, std::int16_t nTwips) {
    if (open_) {
        static const char* const Words[] = {"\\tql\\tx", "\\tqc\\tx", "\\tqr\\tx"};
        writeLine(pick(Words, Stile) + number(nTwips));
    }
}

void cRTF::ResetToDefault() {
    if (open_) {
        writeLine("\\pard\\plain");
    }
}

void cRTF::PageNumber() {
    if (open_) {
        writeLine("\\chpgn");
    }
}

void cRTF::Alignment(std::int16_t Stile) {
    if (open_) {
        // Note the order: 1 is right and 2 is centred, unlike InsertTab(), where 1 is centred and
        // 2 is right.
        static const char* const Words[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
        writeLine(pick(Words, Stile));
    }
}

// False flags write nothing and so do not switch a style off: after a bold run, call EndBold() or
// close the group that holds it. The size is in points, so 12 is written as \fs24.
void cRTF::SetFont(std::int16_t Font, double Size, bool Bold, bool Italic, bool Underline,
                   bool StrikeThrough) {
    if (!open_) {
        return;
    }
    // The number selects a font of the Header table; one outside 0 to 3 keeps the font in force.
    if (Font >= 0 && Font <= 3) {
        pending_.append("\\f");
        appendNumber(pending_, Font);
    }
    // \fs takes whole half-points: a size such as 8.3 would leave ".6" as text in the document.
    pending_.append("\\fs");
    appendNumber(pending_, CLng(Size * 2));
    if (Bold) {
        pending_.append("\\b");
    }
    if (Italic) {
        pending_.append("\\i");
    }
    if (Underline) {
        pending_.append("\\ul");
    }
    if (StrikeThrough) {
        pending_.append("\\strike");
    }
    endLine();
}

void cRTF::EndBold() {
    if (open_) {
        writeLine("\\b0");
    }
}

void cRTF::EndItalic() {
    if (open_) {
        writeLine("\\i0");
    }
}

void cRTF::EndUnderline() {
    if (open_) {
        writeLine("\\ul0");
    }
}

void cRTF::EndStrikeThrough() {
    if (open_) {
        writeLine("\\strike0");
    }
}

// The space is written doubled: callers pass half the twips they want (60 gives \sa120).
void cRTF::SetSpace(std::int16_t Position, std::int16_t nTwips) {
    if (open_) {
        static const char* const Words[] = {"\\sb", "\\sa"};
        // Written in place: every table cell sets its spacing, so this runs for each cell.
        pending_.append(pick(Words, Position));
        // The product is an int, so 20000 gives 40000 instead of overflowing 16 bits.
        appendNumber(pending_, 2 * int(nTwips));
        endLine();
    }
}

// Finishes the document: last brace, rest of the buffer, then the commit that makes the file
// appear under its name. Groups still open are not closed here, so call CloseAllSectionLeft() or
// the matching ends first.
void cRTF::CloseRTF() {
    if (!open_) {
        return;
    }
    writeLine("}");
    flush();
    QString reason;
    if (!SafeFile::commit(*file_, &reason)) {
        // Released before abandon(), so that abandon() does not cancel a file whose commit has
        // already been tried.
        file_.reset();
        const QString path = path_;
        abandon();
        throw FileWriteError(ErrorCodes::DocumentWrite, path, reason);
    }
    // The document counts as closed from here on, so nothing that happens during the opening below
    // can discard the finished file.
    file_.reset();
    open_ = false;

    // The options dialog promises that this option decides whether finished documents open.
    if (!AutoOpen || !modGenerale::impostazioni().AperturaAutomaticaDocumenti) {
        return;
    }
    if (HwndParent == nullptr) {
        messageBox(MsgNessunForm, {}, MsgBox::OkOnly, MsgBox::Information);
        return;
    }
    if (!QFileInfo::exists(path_)) {
        messageBox(MsgFileNonTrovato, {}, MsgBox::OkOnly, MsgBox::Information);
        return;
    }
    if (!ui().openUrl(QUrl::fromLocalFile(QFileInfo(path_).absoluteFilePath()))) {
        messageBox(MsgNessunProgramma, {}, MsgBox::OkOnly, MsgBox::Information);
    }
}

// Splits an RTF file into lines at its groups: every "{" starts a new line after an empty one, every "}"
// ends its line. Text after the last "}" is dropped.
void cRTF::ParserRTF(const QString& Sorgente, const QString& Destinazione) {
    QFile source(Sorgente);
    if (!source.open(QIODevice::ReadOnly)) {
        const int code =
            QFileInfo::exists(Sorgente) ? ErrorCodes::PermissionDenied : ErrorCodes::FileNotFound;
        throw AppError(code, QStringLiteral("%1: %2").arg(ErrorCodes::standardMessage(code), Sorgente));
    }
    const QByteArray content = source.readAll(); // whole, so the source may also be the destination
    source.close();

    auto target = createFile(Destinazione);
    QByteArray out;
    out.reserve(content.size() * 2);
    QByteArray text;
    // True between a "{" and the next "}", when the pending text must go out before a nested group
    // starts. Example: "{a{b}c}" becomes an empty line, "{a", an empty line, "{b}" and "c}". Text
    // between a "}" and the next "{" stays in front of that brace, on its line.
    bool afterOpening = false;
    for (char c : content) {
        if (c == '{') {
            if (afterOpening) {
                out.append(text).append("\r\n");
                text.clear();
            }
            out.append("\r\n");
            text.append('{');
            afterOpening = true;
        } else if (c == '}') {
            out.append(text).append("}\r\n");
            text.clear();
            afterOpening = false;
        } else {
            text.append(c);
        }
    }
    QString detail;
    if (target->write(out) != out.size()) {
        detail = target->errorString();
        target->cancelWriting();
    }
    // After a failed write detail is filled, so the commit is not attempted; otherwise the commit
    // fills it on failure.
    if (!detail.isEmpty() || !SafeFile::commit(*target, &detail)) {
        throw FileWriteError(ErrorCodes::DocumentWrite, Destinazione, detail);
    }
}

// Copies the file into the document line by line without escaping, so it must already hold RTF,
// such as a \pict group with hexadecimal data, with balanced braces. A file that does not exist is
// passed over silently; one that cannot be opened throws.
void cRTF::AddImage(const QString& nome) {
    if (!open_ || !modGenerale::EsisteFile(nome)) {
        return;
    }
    QFile image(nome);
    if (!image.open(QIODevice::ReadOnly)) {
        const int code = ErrorCodes::PermissionDenied;
        throw AppError(code, QStringLiteral("%1: %2").arg(ErrorCodes::standardMessage(code), nome));
    }
    const QByteArray content = image.readAll();
    // Line ends become CR LF whatever the source used: "a\r\nb\n" splits into "a\r", "b" and an
    // empty piece, and is written as the lines a and b.
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast(); // a final line feed ends the last line, it does not start another
    }
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        writeLine(line);
    }
}

// The Wingdings characters of the four symbols: a filled box, an empty box, a sun and an empty circle.
void cRTF::InsertSymbol(std::int16_t Simbolo, std::int16_t Size) {
    if (!open_) {
        return;
    }
    static const char* const Symbols[] = {"\\'fe", "o", "\\'a4", "\\'a1"};
    // The group confines the Wingdings font to the symbol; after it the surrounding font and size
    // are in force again without being set anew.
    Section(0);
    SetFont(3, Size, false, false, false, false);
    writeLine(pick(Symbols, Simbolo));
    Section(1);
}

void cRTF::InsertVarious(std::int16_t What) {
    if (open_) {
        // The date and time words are fields that the reader program fills in, so they show its
        // clock and not the moment of writing.
        static const char* const Words[] = {"\\chdate",    "\\chdpl",     "\\lquote", "\\rquote",
                                            "\\ldblquote", "\\rdblquote", "\\bullet", "\\chtime"};
        writeLine(pick(Words, What));
    }
}

void cRTF::SetDefaultTab(std::int16_t nTwips) {
    if (open_) {
        writeLine("\\deftab" + number(nTwips));
    }
}

void cRTF::NumerationWith(std::int32_t nstile) {
    if (open_) {
        writeLine("\\pnlvl" + number(nstile));
    }
}

// Only switches an effect on. To end it, close the group it was set in or call ResetToDefault(),
// whose \plain clears character formatting; SetFont() leaves it in force.
void cRTF::TextEffect(std::int16_t Effect) {
    if (open_) {
        static const char* const Words[] = {"\\shad", "\\outl",     "\\embo", "\\impr",
                                            "\\caps", "\\strikedl", "\\scaps"};
        writeLine(pick(Words, Effect));
    }
}

// Starts a section in the RTF sense, with its own page layout, and \sectd sets that layout to the
// defaults. It has nothing to do with Section(), which only opens and closes brace groups.
void cRTF::NewSection() {
    if (open_) {
        writeLine("\\sect \\sectd");
    }
}

void cRTF::NewPage() {
    if (open_) {
        writeLine("\\page");
    }
}

void cRTF::AddBorder(std::int16_t Border) {
    if (open_) {
        // Borders belong to the paragraph, one side for each call in the order left, top, right,
        // bottom, and stay until \pard clears them.
        static const char* const Words[] = {"\\brdrl\\brdrs\\brdrw10", "\\brdrt\\brdrs\\brdrw10",
                                            "\\brdrr\\brdrs\\brdrw10", "\\brdrb\\brdrs\\brdrw10"};
        writeLine(pick(Words, Border));
    }
}

// Widths are percentages of PaperWidth(). The table has no row count: OnCell is called for each
// cell, writes its content through this object and sets cancel in the last row. Without a handler
// that does so, the row limit ends the table with an exception.
void cRTF::CreateTable(const QVector<std::int16_t>& vetWidth, bool WithBorders, bool FirstRow) {
    if (!open_ || vetWidth.isEmpty()) {
        return;
    }
    try {
        Section(0);
        QByteArray definition;
        if (WithBorders) {
            definition =
                "\\trbrdrt\\brdrw15\\brdrcf1 \\trbrdrb\\brdrw15\\brdrcf1 \\trbrdrl\\brdrw15\\brdrcf1 "
                "\\trbrdrr\\brdrw15\\brdrcf1 \\trbrdrh\\brdrs\\brdrw15\\brdrcf1\\trbrdrv\\brdrs\\brdrw15"
                "\\brdrcf1";
        }
        // The edges are cumulative and each is rounded on the exact width plus the previous rounded edge.
        std::int16_t edge = 0;
        for (std::int16_t width : vetWidth) {
            if (WithBorders) {
                definition += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                              "\\clbrdrr\\brdrs\\brdrw10";
            }
            // Turns widths into the right edges that \cellx wants. With a paper width of 9000,
            // widths of 30 and 70 give 2700 and then 6300 + 2700 = 9000. Edges are 16-bit, so the
            // sum must not pass 32767.
            edge = CInt(width * 0.01 * PaperWidth() + edge);
            definition += "\\cellx" + number(edge);
        }
        writeLine("\\trowd\\trgaph60 " + definition);
        writeLine("\\pard \\intbl");

        bool cancel = false;
        // The row of the previous cell, so a handler sees a new row when it differs from the
        // current one. For two columns the calls are (0,1,1), (1,1,2), (2,2,2) only after (1,2,1).
        std::int16_t precRow = 0;
        // cancel is looked at only between rows, so the row in which it is set still gets all its
        // cells, as the row definition requires.
        for (int row = 1; !cancel; ++row) {
            if (row > MaxTableRows) {
                throw AppError(ErrorCodes::Overflow,
                               QStringLiteral("La tabella supera %1 righe: la compilazione delle celle non "
                                              "termina la tabella")
                                   .arg(MaxTableRows));
            }
            writeLine("{ ");
            for (int cell = 1; cell <= vetWidth.size(); ++cell) {
                if (OnCell) {
                    OnCell(precRow, std::int16_t(row), std::int16_t(cell), cancel);
                }
                // Must be checked after each call, because writeLine() does not check and file_ is
                // gone once the document is closed.
                if (!open_) {
                    return; // the handler ended the document itself
                }
                writeLine(" \\cell ");
                precRow = std::int16_t(row);
            }
            writeLine("} {\\row }");
        }
        Section(1);
    } catch (...) {
        // A table cut short would still parse; throw the document away so it is never shown as complete.
        abandon();
        throw;
    }
}
