#include "project/StampaDisegno.h"

#include "core/AppError.h"
#include "core/SafeFile.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PianoLavoro.h"
#include "drawing/StampaPiano.h"
#include "platform/cad/DrawingControl.h"
#include "platform/ui/PrinterChooser.h"
#include "project/FinestraLavoro.h"
#include "project/PagineFinestra.h"
#include "reports/PlanPrintOptions.h"
#include "shell/OspiteProgetti.h"
#include "shell/kit/CursoreAttesa.h"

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

// The plan's printing look, given back however the print ends: the grid flag, the zone codes of the
// page, the highlight flag, the palette and the background display. The program's Abort leaves it
// alone: the program ends there.
class AspettoStampa {
public:
    explicit AspettoStampa(FinestraLavoro& f) : f_(f), eccezioni_(std::uncaught_exceptions()) {}
    ~AspettoStampa() {
        if (attivo_ && std::uncaught_exceptions() == eccezioni_) {
            try {
                runCommand([this] { ripristina(nullptr); });
            } catch (...) {
                // A restore that fails while leaving has nobody to tell beyond the error box above.
            }
        }
    }
    AspettoStampa(const AspettoStampa&) = delete;
    AspettoStampa& operator=(const AspettoStampa&) = delete;

    // Grid off, every zone as an outline, no highlight, and the plan drawn so.
    void applica() {
        attivo_ = true;
        griglia_ = std::exchange(f_.piano().Disegno().GrigliaAttiva, false);
        f_.piano().ImpostaRiempimentoZone(QStringLiteral("7"));
        evidenzia_ = std::exchange(f_.EvidenziaZona, false);
        f_.piano().RidisegnaTutto();
    }

    // Every palette colour but 0 black (pen 1) or white (pen 2), the colours kept for the restore.
    void penna(std::int16_t tipo) {
        DrawingControl& dbc = *f_.DBC();
        const int v = tipo == 1 ? 0 : 255;
        palette_.emplace();
        for (int i = 1; i <= 255; ++i) {
            auto& [r, g, b] = (*palette_)[static_cast<size_t>(i - 1)];
            dbc.GetPaletteColor(i, r, g, b);
            dbc.SetPaletteColor(i, v, v, v);
        }
    }

    // The restore, each step under the operation's protocol when one is given.
    void ripristina(TrappedOperation* op) {
        if (!attivo_) {
            return;
        }
        attivo_ = false;
        DrawingControl& dbc = *f_.DBC();
        auto passo = [op](const std::function<void()>& corpo) {
            if (op) {
                op->step(corpo);
            } else {
                corpo();
            }
        };
        passo([&] { dbc.ShowBackground(1); });
        passo([&] {
            if (palette_) {
                for (int i = 1; i <= 255; ++i) {
                    const auto& [r, g, b] = (*palette_)[static_cast<size_t>(i - 1)];
                    dbc.SetPaletteColor(i, r, g, b);
                }
            }
        });
        passo([&] { f_.piano().Disegno().GrigliaAttiva = griglia_; });
        passo([&] { f_.piano().ImpostaRiempimentoZone(f_.RiempimentoZoneCorrente); });
        passo([&] {
            f_.EvidenziaZona = evidenzia_;
            f_.piano().RidisegnaTutto();
        });
    }

private:
    FinestraLavoro& f_;
    int eccezioni_;
    bool attivo_ = false;
    bool griglia_ = false;
    bool evidenzia_ = false;
    std::optional<std::array<std::array<int, 3>, 255>> palette_;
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

    // The plan page, as its side-bar button shows it.
    op.step([&] { f.pagineFinestra().sdOptions_BtnClick(1); });
    std::optional<DrawingCursor::OpenDatabase> main;
    op.step([&] { main.emplace(dbc, f.piano().percorsi().NomeDBGraficoMAIN); });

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
    // The busy pointer from here to the end of the print; a box on the way shows the normal one.
    CursoreAttesa attesa;
    std::optional<DocumentoStampa> documento;
    if (!op.step([&] { documento.emplace(*printer); })) {
        return;
    }

    AspettoStampa aspetto(f);
    op.step([&] { aspetto.applica(); });

    // From the job's opening to its end, a step the user ignored leaves a print that cannot be trusted:
    // the document is then abandoned rather than reported as printed.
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
    if (o.TipoPenna != 3) {
        passo([&] { aspetto.penna(o.TipoPenna); });
    }
    passo([&] { dbc.ShowBackground(o.StampaSfondo ? 1 : 0); });
    Dispositivo pagina;
    passo([&] { pagina = {0, dbc.GetDeviceSize(4, 3), 0, dbc.GetDeviceSize(4, 4)}; });
    bool nonEntra = false;
    passo([&] {
        const Finestra& w = *finestra;
        if (o.StampaAdattato) {
            const Dispositivo d = StampaPiano::Adatta(pagina, w);
            dbc.PrintWindowFit(std::min(d.b0, d.b1), std::min(d.a0, d.a1), std::max(d.b0, d.b1),
                               std::max(d.a0, d.a1), w.x1, w.y1, w.x2, w.y2, 1);
        } else if (const auto d =
                       StampaPiano::CentraInScala(pagina, w, f.piano().Disegno().UnitaDisegno, o.Scala)) {
            dbc.PrintWindow(d->b0, d->a0, w.x1, w.y1, w.x2, w.y2, f.piano().Disegno().UnitaDisegno, o.Scala);
        } else {
            nonEntra = true;
        }
    });
    if (nonEntra) {
        messageBox(Testo(680), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        abbandona = true;
    }
    op.step([&] { dbc.EndDeviceOutput(0); });
    bool stampato = false;
    passo([&] {
        documento->termina();
        stampato = true;
    });
    if (stampato) {
        messageBox(Testo(681), Testo(67), MsgBox::OkOnly, MsgBox::Information);
    } else {
        documento->abbandona();
    }

    aspetto.ripristina(&op);
    op.step([&] {
        if (main) {
            main->close();
        }
    });
}
