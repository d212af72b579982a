#include "platform/ui/PrinterChooser.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

namespace {

std::unique_ptr<PrinterChooser>& installed() {
    static std::unique_ptr<PrinterChooser> chooser = std::make_unique<QtPrinterChooser>();
    return chooser;
}

} // namespace

PrinterChooser& printerChooser() {
    return *installed();
}

std::unique_ptr<PrinterChooser> setPrinterChooser(std::unique_ptr<PrinterChooser> chooser) {
    if (!chooser) {
        chooser = std::make_unique<QtPrinterChooser>();
    }
    return std::exchange(installed(), std::move(chooser));
}

void QtPrinterChooser::prepare(QPrintDialog& dialog, const QString& proposedPdf) {
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The dialog would propose a file of its own in the home folder, the same for every job, so that
    // one plan's PDF would replace another's: its file field gets the job's own name instead.
    if (!proposedPdf.isEmpty()) {
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
            file->setText(proposedPdf);
        }
    }
}

std::unique_ptr<QPrinter> QtPrinterChooser::choosePrinter(QWidget* parent, const QString& proposedPdf) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!proposedPdf.isEmpty()) {
        printer->setDocName(QFileInfo(proposedPdf).completeBaseName());
        // Without a printer the PDF file is the only choice: the printer is set up for it.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            printer->setOutputFileName(proposedPdf);
        }
    }
    QPrintDialog dialog(printer.get(), parent);
    prepare(dialog, proposedPdf);
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    return printer;
}
