#include "platform/ui/PrinterChooser.h"

#include <QPrintDialog>
#include <QPrinter>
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

std::unique_ptr<QPrinter> QtPrinterChooser::choosePrinter(QWidget* parent) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    return printer;
}
