/*
 * Runs one report from the ticked boxes to the finished RTF file. An empty choice, a family's
 * failed check, a cancelled dialog or a path belonging to the job ends the run before a writer
 * exists; after that the chosen families write in list order through one shared Relazione, whose
 * content count tells which of them wrote nothing. Failures in that part travel as exceptions to
 * one set of handlers, which choose between a message, silence and passing on.
 */
#include "reports/RelazioneRtf.h"

#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/JobFiles.h"
#include "core/Progress.h"
#include "core/UserInterface.h"
#include "core/cRTF.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "reports/Relazione.h"
#include "reports/ReportHost.h"
#include "reports/StampaCapitolato.h"
#include "reports/StampaDatiTecnici.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>

using modLingua::Testo;

namespace {

// The hourglass while the save dialog is prepared, given back however it ends.
class Clessidra {
public:
    Clessidra() {
        // Qt's override cursor needs a GUI application. Without one nothing is set, and attiva_
        // keeps the destructor from restoring a cursor this object never set.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            attiva_ = true;
        }
    }
    ~Clessidra() {
        if (attiva_) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;

private:
    bool attiva_ = false;
};

QString assoluto(const QString& percorso) {
    // canonicalFilePath resolves links and dots but is empty for a file that does not exist, as
    // with a new report; the cleaned absolute path then stands in, so "/a/b/../r.rtf" becomes
    // "/a/r.rtf".
    const QFileInfo info(percorso);
    const QString canonico = info.canonicalFilePath();
    return canonico.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonico;
}

} // namespace

std::vector<FamigliaRelazione> FamiglieRelazione(bool datiTecnici, bool datiCommerciali, bool capitolato,
                                                 const ScontiComputo& sconti,
                                                 std::function<void(int casella)> casellaRifiutata) {
    // Both values are captured by copy, since the families run after this function has returned. A
    // refusal with a negative casella concerns no single box, so no focus is handed back.
    const auto verificaComputo = [sconti, casellaRifiutata](ReportHost& host) {
        const std::optional<RifiutoComputo> rifiuto = VerificaDatiCommerciali(host, sconti);
        if (!rifiuto) {
            return true;
        }
        messageBox(rifiuto->messaggio, Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        if (rifiuto->casella >= 0 && casellaRifiutata) {
            casellaRifiutata(rifiuto->casella);
        }
        return false;
    };
    return {
        {datiTecnici, nullptr, &StampaDatiTecnici, 364},
        {datiCommerciali, verificaComputo, [sconti](Relazione& r) { StampaDatiCommerciali(r, sconti); }, 365},
        {capitolato, nullptr, &StampaCapitolato, 366},
    };
}

QString ChiediFileRelazione(ReportHost& host) {
    FileDialogRequest richiesta;
    richiesta.title = Testo(509);
    richiesta.filter = Testo(510);
    richiesta.defaultSuffix = QStringLiteral("rtf");
    richiesta.directory = host.NomeDirLavoro();
    richiesta.fileName = host.Caption() + QStringLiteral(".rtf");
    Clessidra clessidra;
    return modGenerale::PulisciStringaIni(modGenerale::TroncaANull(ui().saveFileName(richiesta)));
}

void SegnalaUscitaNonScritta(Uscita uscita, const QString& file, const QString& motivo) {
    int testo = 882;
    switch (uscita) {
    case Uscita::Relazione:
        testo = 882;
        break;
    case Uscita::DisegnoDxf:
        testo = 970;
        break;
    case Uscita::Bitmap:
        testo = 971;
        break;
    case Uscita::StampaDisegno:
        testo = 972;
        break;
    }
    messageBox(Testo(testo) + QStringLiteral("\n") + file + QStringLiteral("\n") + motivo, Testo(67),
               MsgBox::OkOnly, MsgBox::Critical);
}

QString MotivoDi(const std::exception& failure) {
    // Tried before AppError so that a file failure gives its bare reason: the message already
    // shows the path on a line of its own.
    if (const auto* file = dynamic_cast<const FileWriteError*>(&failure)) {
        return file->reason();
    }
    if (const auto* error = dynamic_cast<const AppError*>(&failure)) {
        return error->message();
    }
    return QString::fromLocal8Bit(failure.what());
}

bool FileDelLavoro(const QString& percorso, const QString& cartellaLavoro) {
    // Both sides go through assoluto, so another spelling of the path, with ".." or through a
    // link, still matches the job's file.
    const QString bersaglio = assoluto(percorso);
    for (const QString& file : JobFiles::jobFilePaths(cartellaLavoro)) {
        if (assoluto(file) == bersaglio) {
            return true;
        }
    }
    return false;
}

QString CreaRelazioneRtf(ReportHost& host, const std::vector<FamigliaRelazione>& famiglie,
                         const QObject* finestra, const QLocale& locale) {
    // Lives on this frame for the whole run, because Relazione keeps only a pointer to it.
    Progress silenzioso;
    return CreaRelazioneRtf(host, famiglie, finestra, locale, silenzioso);
}

QString CreaRelazioneRtf(ReportHost& host, const std::vector<FamigliaRelazione>& famiglie,
                         const QObject* finestra, const QLocale& locale, Progress& progress) {
    if (std::none_of(famiglie.begin(), famiglie.end(), [](const FamigliaRelazione& f) { return f.scelta; })) {
        messageBox(Testo(974), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return {};
    }
    // A family that cannot be written from the job as it stands says so before anything is asked.
    for (const FamigliaRelazione& f : famiglie) {
        // The first refusal ends the run; unticked families are not checked, and one without
        // verifica passes.
        if (f.scelta && f.verifica && !f.verifica(host)) {
            return {};
        }
    }

    QString nome;
    TrappedOperation operazione(QStringLiteral("Salva file RTF"));
    operazione.step([&] { nome = ChiediFileRelazione(host); });
    if (nome.isEmpty()) {
        return {};
    }
    // Must stay ahead of the writer: with OverWrite set, finishing the document would replace the
    // job's file at this path.
    if (FileDelLavoro(nome, host.NomeDirLavoro())) {
        SegnalaUscitaNonScritta(Uscita::Relazione, nome, Testo(978));
        return {};
    }

    // Thrown inside the run when no chosen family wrote anything: the writer then drops its document,
    // as for a failure, and an earlier file at the path stays.
    struct NienteDaStampare {};
    QStringList vuote;
    try {
        // A writer of this run only: should the run fail, its unfinished document goes with it.
        cRTF rtf;
        rtf.OverWrite = true; // the save dialog has asked about an existing file
        rtf.HwndParent = finestra;
        rtf.setFileName(nome);
        // Declared between rtf and relazione because destruction runs the other way: OnCell is
        // detached while the writer still exists, and the highlighting is back before a message
        // box below opens.
        EvidenziaZonaSospesa evidenzia(host);
        Relazione relazione(rtf, host, host.database(), locale, &progress);

        rtf.Section(0);
        rtf.SetSpace(1, 260);
        relazione.ScriviParagrafo(Testo(382), 13, true, 1, 2);
        rtf.EndBold();
        rtf.NewLine(true);
        rtf.Section(1);

        // The title has already counted 1, which makes this the baseline. If the first family
        // brings the count to 41 and the second leaves it there, the second goes into vuote; if
        // all leave it at 1, there is nothing to print.
        const int titolo = relazione.ContenutiScritti();
        for (const FamigliaRelazione& f : famiglie) {
            if (f.scelta && f.scrivi) {
                const QString nomeFamiglia = f.testo > 0 ? Testo(f.testo) : QString();
                progress.stage(nomeFamiglia);
                const int prima = relazione.ContenutiScritti();
                f.scrivi(relazione);
                if (relazione.ContenutiScritti() == prima && !nomeFamiglia.isEmpty()) {
                    vuote << nomeFamiglia;
                }
            }
        }
        if (relazione.ContenutiScritti() == titolo) {
            throw NienteDaStampare{};
        }
        // The last moment the user can still stop the run: after it, the file takes its place.
        progress.check();
        rtf.CloseRTF();
    } catch (const NienteDaStampare&) {
        messageBox(Testo(973), Testo(67), MsgBox::OkOnly, MsgBox::Information);
        return {};
    } catch (const ProgressCancelled&) {
        return {}; // the user stopped it: the earlier file is as it was, nothing more to say
    } catch (const ProgramTerminated&) {
        // The end of the program is passed on unreported, so this handler has to precede the one
        // for std::exception, which reports what it catches as a failed write.
        throw;
    } catch (const std::exception& e) {
        SegnalaUscitaNonScritta(Uscita::Relazione, nome, MotivoDi(e));
        return {};
    }
    // The report is already in place here, so the empty families are only named and the path is
    // still returned.
    if (!vuote.isEmpty()) {
        messageBox(Testo(977).arg(vuote.join(QStringLiteral(", "))), Testo(67), MsgBox::OkOnly,
                   MsgBox::Information);
    }
    return nome;
}
