#include "reports/RelazioneRtf.h"

#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/JobFiles.h"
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

using modLingua::Testo;

namespace {

// The hourglass while the save dialog is prepared, given back however it ends.
class Clessidra {
public:
    Clessidra() {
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
    const QFileInfo info(percorso);
    const QString canonico = info.canonicalFilePath();
    return canonico.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonico;
}

} // namespace

std::vector<FamigliaRelazione> FamiglieRelazione(bool datiTecnici, bool datiCommerciali, bool capitolato,
                                                 const ScontiComputo& sconti,
                                                 std::function<void(int casella)> casellaRifiutata) {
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
        {datiTecnici, nullptr, &StampaDatiTecnici},
        {datiCommerciali, verificaComputo, [sconti](Relazione& r) { StampaDatiCommerciali(r, sconti); }},
        {capitolato, nullptr, &StampaCapitolato},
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

void SegnalaRelazioneNonScritta(const QString& file, const QString& motivo) {
    messageBox(Testo(882) + QStringLiteral("\n") + file + QStringLiteral("\n") + motivo, Testo(67),
               MsgBox::OkOnly, MsgBox::Critical);
}

bool FileDelLavoro(const QString& percorso, const QString& cartellaLavoro) {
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
    // A family that cannot be written from the job as it stands says so before anything is asked.
    for (const FamigliaRelazione& f : famiglie) {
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
    if (FileDelLavoro(nome, host.NomeDirLavoro())) {
        SegnalaRelazioneNonScritta(nome, QStringLiteral("Il file appartiene al lavoro e non può essere "
                                                        "sostituito da una relazione."));
        return {};
    }

    try {
        // A writer of this run only: should the run fail, its unfinished document goes with it.
        cRTF rtf;
        rtf.OverWrite = true; // the save dialog has asked about an existing file
        rtf.HwndParent = finestra;
        rtf.setFileName(nome);
        EvidenziaZonaSospesa evidenzia(host);
        Relazione relazione(rtf, host, host.database(), locale);

        rtf.Section(0);
        rtf.SetSpace(1, 260);
        relazione.ScriviParagrafo(Testo(382), 13, true, 1, 2);
        rtf.EndBold();
        rtf.NewLine(true);
        rtf.Section(1);

        for (const FamigliaRelazione& f : famiglie) {
            if (f.scelta && f.scrivi) {
                f.scrivi(relazione);
            }
        }
        rtf.CloseRTF();
    } catch (const AppError& e) {
        SegnalaRelazioneNonScritta(nome, e.message());
        return {};
    } catch (const ProgramTerminated&) {
        throw;
    } catch (const std::exception& e) {
        SegnalaRelazioneNonScritta(nome, QString::fromLocal8Bit(e.what()));
        return {};
    }
    return nome;
}
