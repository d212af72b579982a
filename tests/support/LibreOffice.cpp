/*
 * Runs external programs and judges each run by what it leaves: PDFs on disk for the conversion,
 * standard output for the page readers. Exit codes are not consulted, so a program that fails to
 * start shows up as an empty path, an empty page list or -1. Nothing is kept between calls.
 */
#include "support/LibreOffice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace libreoffice {

QString soffice() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool hasPdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QStringList convertToPdf(const QStringList& files, const QString& outDir, QString* log) {
    QStringList pdfs;
    const QString program = soffice();
    if (program.isEmpty()) {
        // One empty path per input keeps the result parallel to `files`; `log` is left untouched
        // here.
        return QStringList(files.size(), QString());
    }
    QDir().mkpath(outDir);
    const QString profile = QDir(outDir).filePath(QStringLiteral(".lo-profile"));
    QProcess lo;
    lo.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                        QStringLiteral("--headless"),
                        QStringLiteral("--convert-to"),
                        QStringLiteral("pdf"),
                        QStringLiteral("--outdir"),
                        outDir};
    args += files;
    lo.start(program, args);
    // The four minutes cover the whole batch, not each file.
    lo.waitForFinished(240000);
    if (log) {
        *log = QString::fromLocal8Bit(lo.readAll());
    }
    for (const QString& f : files) {
        // Only the last suffix is replaced: "a.b.rtf" is looked for as "a.b.pdf".
        const QString pdf = QDir(outDir).filePath(QFileInfo(f).completeBaseName() + QStringLiteral(".pdf"));
        pdfs.append(QFileInfo::exists(pdf) ? pdf : QString());
    }
    return pdfs;
}

QStringList pdfPages(const QString& pdf, bool raw) {
    QProcess p;
    QStringList args;
    if (raw) {
        args << QStringLiteral("-raw");
    } else {
        args << QStringLiteral("-layout");
    }
    // The final "-" sends the text to standard output instead of a file.
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdf << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    // "A\f\f" splits into "A", "" and ""; dropping one leaves two pages, so a blank last page
    // still counts.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

int pdfPageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace libreoffice
