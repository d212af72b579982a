#pragma once

#include <QString>
#include <QStringList>

// Documents opened as a user opens them: LibreOffice converts RTF files to PDF, and poppler's pdftotext
// reads the PDF back page by page. Tests that need them skip when they are not installed.
namespace libreoffice {

// The soffice program, or the empty text when LibreOffice is not installed.
QString soffice();
// Whether pdftotext (poppler-utils) is installed.
bool hasPdfToText();

// Converts every file to PDF in `outDir` with one soffice call and a private profile (so a user's
// running LibreOffice is neither used nor disturbed). Gives the PDFs' paths in the files' order; a file
// that did not convert gives an empty path. `log` receives soffice's output.
QStringList convertToPdf(const QStringList& files, const QString& outDir, QString* log = nullptr);

// The text of each page of a PDF, as pdftotext lays it out (`raw`: in the order it was written).
QStringList pdfPages(const QString& pdf, bool raw = false);

// The number of pages pdfinfo reports (-1 when it cannot be read).
int pdfPageCount(const QString& pdf);

} // namespace libreoffice
