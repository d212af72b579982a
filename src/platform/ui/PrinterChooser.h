#pragma once

#include <memory>

class QPrintDialog;
class QPrinter;
class QString;
class QWidget;

// The choice of a printer, replaceable like the user-interface service: the program shows the system
// print dialog; tests answer a PDF printer or a cancel, so plan printing runs headless.
class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;

    // The printer the user chose, set up as chosen (a file name for a PDF), or none when the dialog was
    // cancelled. The dialog offers no selection and no page range; printing to a PDF file stays offered,
    // since on this platform it is how a plan becomes a PDF, and without a printer the only choice.
    // `proposedPdf` is the file a PDF goes to unless the user names another (the job's name in its
    // folder); a PDF file that exists is given back only once the user has agreed to replace it.
    virtual std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, const QString& proposedPdf) = 0;
};

// The chooser in force: the system print dialog until another is installed.
PrinterChooser& printerChooser();

// Installs a chooser and gives back the one it replaces.
std::unique_ptr<PrinterChooser> setPrinterChooser(std::unique_ptr<PrinterChooser> chooser);

// The system print dialog. It asks itself, No by default, before a PDF replaces a file.
class QtPrinterChooser : public PrinterChooser {
public:
    std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, const QString& proposedPdf) override;

    // Sets up the dialog as choosePrinter shows it, its PDF file field holding `proposedPdf`.
    static void prepare(QPrintDialog& dialog, const QString& proposedPdf);
};
