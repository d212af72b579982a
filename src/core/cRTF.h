#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QSaveFile;

// Writes one RTF document, line by line, while the caller walks through the content: setting the file name
// opens the file and writes the header, each method writes one formatting step, CreateTable builds a table
// whose cells the caller fills through OnCell, and CloseRTF ends the document and opens it for the user
// (when AutoOpen is set and the user's option AperturaAutomaticaDocumenti is on).
//
// The document is written to a temporary file beside the target and put in place only by CloseRTF, so a
// failed report never leaves a half-written file behind. Every failure to create or write the file reaches
// the caller as an AppError; after such a failure the writer is closed and ignores further writes.
// Texts are escaped and non-ASCII characters written as \uN?, so the file itself is plain ASCII.
class cRTF {
public:
    // Raised by CreateTable once for every cell, before the cell's end is written. nRow counts from 1,
    // nCell from 1; PrecnRow is the previous cell's row (0 at the first cell). Setting Cancel ends the
    // table after the current row.
    using CellHandler =
        std::function<void(std::int16_t PrecnRow, std::int16_t nRow, std::int16_t nCell, bool& Cancel)>;

    cRTF();
    // A writer that goes out of scope with its document open finishes it (CloseRTF, with the automatic
    // opening), unless an exception is unwinding: then the unfinished document is thrown away.
    ~cRTF();
    cRTF(const cRTF&) = delete;
    cRTF& operator=(const cRTF&) = delete;

    // Settings.
    bool AutoOpen = true;                // CloseRTF opens the finished file with the desktop's program
    const QObject* HwndParent = nullptr; // the window the document belongs to; none forbids the opening
    bool OverWrite = false;              // replace an existing file without asking
    CellHandler OnCell;

    // Printable width in twips: the A4 width less the two side margins.
    std::int16_t PaperWidth() const { return 9638; }

    // Opens the document at the path and writes its header (see the class comment on failures).
    void setFileName(const QString& FileNamePath);
    bool isOpen() const { return open_; }

    void StartHeaderFooter(std::int16_t What, std::int16_t Style);
    void EndHeaderFooter();
    void Section(std::int16_t Action);
    void CloseAllSectionLeft();
    void SetForeColor(std::int32_t nColor);
    void TextAdd(const QString& Testo);
    void SendTab();
    void StartBox();
    void EndBox();
    void SendEnter();
    void NewLine(bool Reset);
    void SetIndentation(std::int16_t Stile, std::int16_t nTwips);
    void InsertTab(std::int16_t Stile, std::int16_t nTwips);
    void ResetToDefault();
    void PageNumber();
    void Alignment(std::int16_t Stile);
    void SetFont(std::int16_t Font, double Size, bool Bold, bool Italic, bool Underline, bool StrikeThrough);
    void EndBold();
    void EndItalic();
    void EndUnderline();
    void EndStrikeThrough();
    void SetSpace(std::int16_t Position, std::int16_t nTwips);
    void CloseRTF();
    void ParserRTF(const QString& Sorgente, const QString& Destinazione);
    void AddImage(const QString& nome);
    void InsertSymbol(std::int16_t Simbolo, std::int16_t Size);
    void InsertVarious(std::int16_t What);
    void SetDefaultTab(std::int16_t nTwips);
    void NumerationWith(std::int32_t nstile);
    void TextEffect(std::int16_t Effect);
    void NewSection();
    void NewPage();
    void AddBorder(std::int16_t Border);
    // vetWidth: column widths in percent of PaperWidth. FirstRow has no effect.
    void CreateTable(const QVector<std::int16_t>& vetWidth, bool WithBorders, bool FirstRow = false);

    // The most rows a table may get; a cell handler that never sets Cancel ends with an error here.
    static constexpr int MaxTableRows = 32767;

private:
    void writeLine(const QByteArray& line);
    void writeLine(const char* line) { writeLine(QByteArray::fromRawData(line, int(qstrlen(line)))); }
    void endLine(); // ends the line built in pending_
    void flush();
    void abandon();
    [[noreturn]] void failWrite();

    bool open_ = false;
    QString path_;
    std::unique_ptr<QSaveFile> file_;
    QByteArray pending_;
    std::int16_t depth_ = 0;
    int uncaughtAtCreation_;
};

// The text as it goes into an RTF document: \, { and } escaped, every character outside ASCII as \uN?.
QByteArray rtfEscape(QStringView text);
