#include "project/StampaDisegno.h"

#include "core/AppError.h"
#include "core/Progress.h"
#include "core/SafeFile.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/PianoLavoro.h"
#include "drawing/StampaPiano.h"
#include "platform/cad/DrawingControl.h"
#include "platform/ui/PrinterChooser.h"
#include "project/FinestraLavoro.h"
#include "project/PagineFinestra.h"
#include "reports/PlanPrintOptions.h"
#include "shell/OspiteProgetti.h"
#include "shell/kit/ProgressDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <optional>

using modLingua::Testo;
using StampaPiano::Dispositivo;
using StampaPiano::Finestra;

namespace {

// LastInputCode of a point the user gave.
constexpr int PuntoDato = 13;

// Whether a PDF file is whole: it ends with its end-of-file marker.
bool pdfCompleto(const QString& file) {
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly) || pdf.size() < 8) {
        return false;
    }
    pdf.seek(std::max<qint64>(0, pdf.size() - 32));
    return pdf.readAll().contains("%%EOF");
}

// The document being printed: a printer's job, or a PDF written to a temporary file beside its target and
// put in place only once it has ended. Abandoned however it is left unless it ended.
class DocumentoStampa {
public:
    explicit DocumentoStampa(QPrinter& printer) : printer_(printer) {
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            destinazione_ = QFileInfo(printer.outputFileName()).absoluteFilePath();
            QTemporaryFile temporaneo(destinazione_ + QStringLiteral(".XXXXXX"));
            temporaneo.setAutoRemove(false);
            if (!temporaneo.open()) {
                throw nonScritto(SafeFile::whyNotCreated(destinazione_, temporaneo.errorString()));
            }
            temporaneo_ = temporaneo.fileName();
            printer.setOutputFileName(temporaneo_);
        }
    }
    ~DocumentoStampa() { abbandona(); }
    DocumentoStampa(const DocumentoStampa&) = delete;
    DocumentoStampa& operator=(const DocumentoStampa&) = delete;

    void inizia() {
        if (!painter_.isActive() && !painter_.begin(&printer_)) {
            throw AppError(ErrorCodes::PrintFailed,
                           QStringLiteral("La stampante non ha accettato il documento %1").arg(nome()));
        }
    }
    QPainter& painter() { return painter_; }
    bool iniziato() const { return painter_.isActive(); }

    // Ends the document: the printer prints it, a PDF takes the place of its target.
    void termina() {
        if (!painter_.end()) {
            throw AppError(ErrorCodes::PrintFailed,
                           QStringLiteral("Il documento %1 non è stato completato").arg(nome()));
        }
        if (!temporaneo_.isEmpty()) {
            // The PDF writer does not report a write that failed (a full disk): a file that does not end
            // as a PDF ends is not a document.
            if (!pdfCompleto(temporaneo_)) {
                // The writer keeps the cause to itself; what cuts a PDF short in practice is the room
                // left on the disk.
                throw nonScritto(SafeFile::systemReason(ENOSPC));
            }
            QString motivo;
            const QString temporaneo = std::exchange(temporaneo_, QString());
            if (!SafeFile::replaceWith(temporaneo, destinazione_, &motivo)) {
                throw nonScritto(motivo);
            }
        }
        concluso_ = true;
    }

    // Drops the document: the printer's job is cancelled; a PDF's temporary file goes (a PDF writer
    // cannot be aborted, so it is ended and removed).
    void abbandona() {
        if (concluso_) {
            return;
        }
        concluso_ = true;
        if (temporaneo_.isEmpty() && painter_.isActive()) {
            printer_.abort();
        }
        if (painter_.isActive()) {
            painter_.end();
        }
        if (!temporaneo_.isEmpty()) {
            QFile::remove(temporaneo_);
        }
    }

private:
    // The failure of the PDF as the user reads it: the output, the file, the reason.
    AppError nonScritto(const QString& motivo) const {
        return AppError(ErrorCodes::PrintFailed,
                        Testo(972) + QLatin1Char('\n') + destinazione_ + QLatin1Char('\n') + motivo);
    }
    QString nome() const { return destinazione_.isEmpty() ? printer_.printerName() : destinazione_; }

    QPrinter& printer_;
    QPainter painter_;
    QString destinazione_;
    QString temporaneo_;
    bool concluso_ = false;
};

// The plan's printing pens: every palette colour but 0 black (pen 1) or white (pen 2); any other pen
// keeps the colours.
PlanPalette penne(const PlanPalette& palette, std::int16_t tipo) {
    PlanPalette stampa = palette;
    if (tipo == 1 || tipo == 2) {
        const QColor colore = tipo == 1 ? QColor(Qt::black) : QColor(Qt::white);
        for (int i = 1; i < PlanPalette::Size; ++i) {
            stampa.setColor(i, colore);
        }
    }
    return stampa;
}

// The control's output goes back to the view however the print ends: the painter and the picture it
// points to go with the print.
class UscitaStampa {
public:
    explicit UscitaStampa(DrawingControl& dbc) : dbc_(dbc) {}
    ~UscitaStampa() { dbc_.EndDeviceOutput(0); }
    UscitaStampa(const UscitaStampa&) = delete;
    UscitaStampa& operator=(const UscitaStampa&) = delete;

private:
    DrawingControl& dbc_;
};

void scriviStato(FinestraLavoro& f, const QString& testo) {
    if (OspiteProgetti* o = f.ospite()) {
        o->ScriviStato(testo);
    }
}

// The window the user picks on the plan, corner by corner; none when either pick is cancelled.
std::optional<Finestra> finestraScelta(FinestraLavoro& f, TrappedOperation& op) {
    DrawingControl& dbc = *f.DBC();
    Finestra w;
    bool annullato = false;
    op.step([&] {
        scriviStato(f, Testo(678));
        dbc.GetPoint(QString(), w.x1, w.y1);
        annullato = dbc.LastInputCode() != PuntoDato;
    });
    if (!annullato) {
        op.step([&] {
            scriviStato(f, Testo(679));
            // The rubber rectangle grows from the first corner.
            dbc.GetSecondPoint(QString(), w.x2, w.y2, w.x1, w.y1, 2);
            annullato = dbc.LastInputCode() != PuntoDato;
        });
    }
    op.step([&] { scriviStato(f, QString()); });
    if (annullato) {
        return std::nullopt;
    }
    return w;
}

} // namespace

void StampaDisegno(FinestraLavoro& f, const PlanPrintOptions& o) {
    if (!o.StampaDisegno) {
        return;
    }
    TrappedOperation op(QStringLiteral("Stampa disegno"));
    DrawingControl& dbc = *f.DBC();

    // The plan page, as its side-bar button shows it; when it is shown already, as it is.
    if (f.PaginaAttiva != 2) {
        op.step([&] { f.pagineFinestra().sdOptions_BtnClick(1); });
    }

    std::optional<Finestra> finestra;
    if (o.StampaTutto) {
        finestra = StampaPiano::FinestraIntera(f.piano().Disegno());
    } else {
        finestra = finestraScelta(f, op);
    }
    if (!finestra) {
        return;
    }
    // Refused before a printer is asked for: a window without size cannot be placed, and no scale can
    // print a window at 1 : 0 or less.
    if (!(finestra->larghezza() > 0) || !(finestra->altezza() > 0)) {
        messageBox(Testo(610), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    if (!o.StampaAdattato && !(o.Scala > 0)) {
        messageBox(Testo(680), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }

    std::unique_ptr<QPrinter> printer;
    // A PDF goes by default beside the job, under the job's name.
    const QString pdf = QDir(f.NomeDirLavoro()).filePath(f.Caption() + QStringLiteral(".pdf"));
    op.step([&] { printer = printerChooser().choosePrinter(f.finestra(), pdf); });
    if (!printer || !printer->isValid()) {
        return;
    }
    try {
        // The busy pointer from here, progress and its Cancel once the print has lasted half a second.
        WindowProgress avanzamento(Testo(380));
        Progress& progress = avanzamento.progress();
        std::optional<DocumentoStampa> documento;
        if (!op.step([&] { documento.emplace(*printer); })) {
            return;
        }
        // The print paints a picture of its own in the printing look (no grid, every zone as an outline,
        // the pens chosen): what the screen shows is neither changed nor painted again.
        DrawingControl::OutputPicture immagine;
        immagine.palette = o.TipoPenna != 3 ? penne(dbc.palette(), o.TipoPenna) : dbc.palette();
        immagine.backgroundShown = o.StampaSfondo;
        immagine.progress = &progress;
        immagine.stage = Testo(985);
        UscitaStampa uscita(dbc);

        // From the job's opening to its end, a step the user ignored leaves a print that cannot be
        // trusted: the document is then abandoned rather than reported as printed.
        bool abbandona = false;
        auto passo = [&](const std::function<void()>& corpo) {
            if (!abbandona && !op.step(corpo)) {
                abbandona = true;
            }
        };
        passo([&] {
            documento->inizia();
            dbc.SetOutputDC(&documento->painter());
            dbc.SetPrintOptionA(0);
            dbc.SetPrintOptionB(1);
        });
        Dispositivo pagina;
        passo([&] { pagina = {0, dbc.GetDeviceSize(4, 3), 0, dbc.GetDeviceSize(4, 4)}; });
        // Where the window goes on the page, known before the plan is painted: a window the scale does
        // not fit on the page is refused at once.
        const Finestra& w = *finestra;
        const double unita = f.piano().Disegno().UnitaDisegno;
        const std::optional<Dispositivo> inScala =
            o.StampaAdattato ? std::nullopt : StampaPiano::CentraInScala(pagina, w, unita, o.Scala);
        if (!abbandona && !o.StampaAdattato && !inScala) {
            progress.done();
            messageBox(Testo(680), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
            abbandona = true;
        }
        passo([&] { immagine.passes = f.piano().PassiDiStampa(Testo(984), progress); });
        passo([&] {
            dbc.SetOutputPicture(&immagine);
            if (o.StampaAdattato) {
                const Dispositivo d = StampaPiano::Adatta(pagina, w);
                dbc.PrintWindowFit(std::min(d.b0, d.b1), std::min(d.a0, d.a1), std::max(d.b0, d.b1),
                                   std::max(d.a0, d.a1), w.x1, w.y1, w.x2, w.y2, 1);
            } else {
                dbc.PrintWindow(inScala->b0, inScala->a0, w.x1, w.y1, w.x2, w.y2, unita, o.Scala);
            }
        });
        bool stampato = false;
        passo([&] {
            // The last moment to stop: after it the document is in place.
            progress.check();
            documento->termina();
            stampato = true;
        });
        progress.done();
        if (stampato) {
            messageBox(Testo(681), Testo(67), MsgBox::OkOnly, MsgBox::Information);
        } else {
            documento->abbandona();
        }
    } catch (const ProgressCancelled&) {
        // The user stopped the print: the document went with its temporary file, and nothing else was
        // changed to be given back.
    }
}
