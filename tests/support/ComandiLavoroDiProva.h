#pragma once

#include "core/Impostazioni.h"
#include "core/modConversione.h"
#include "core/modGenerale.h"
#include "jobbrowser/Dossiva.h"
#include "project/FabbricaProgetto.h"
#include "shell/ComandiLavoro.h"
#include "shell/TabellaProgetti.h"
#include "shell/mGestioneProgetti.h"
#include "shell/modLavori.h"
#include "support/TestFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

// The job commands as the shell installs them, with the real project window, on a jobs folder of the
// test's own: the job-name dialog answers with what `nome` holds when it is shown. The settings, the
// open windows and the installed commands are put back when it goes.
class ComandiLavoroDiProva {
public:
    ComandiLavoroDiProva(const QString& lavori, const QString& nome) : nome_(nome) {
        QDir().mkpath(lavori);
        auto& s = modGenerale::impostazioniModificabili();
        s.PercorsoLavori = lavori + QLatin1Char('/');
        s.PercorsoMaster = buildDir() + QStringLiteral("/Master/");
        s.PercorsoArchivioComponenti = buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
        TabellaProgetti::instance().Azzera();
        modLavori::InstallaComandi();
        FabbricaProgetto::Installa();
        modLavori::ImpostaMostraDialogo([this](mGestioneProgetti& d) {
            d.GestLav()->setFileName(nome_);
            d.OK_Click();
            if (!d.ChiusoConOK()) {
                d.Cancel_Click();
            }
        });
    }
    ~ComandiLavoroDiProva() {
        for (int s = 1; s <= TabellaProgetti::instance().UBound(); ++s) {
            if (QWidget* f = TabellaProgetti::instance().Progetto(s)) {
                f->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modLavori::ImpostaFabbricaFinestra({});
        modLavori::ImpostaMostraDialogo({});
        modConversione::ImpostaPassiGrafici({});
        comandiLavoro() = {};
        TabellaProgetti::instance().Azzera();
        modGenerale::impostazioniModificabili() = salvate_;
    }
    ComandiLavoroDiProva(const ComandiLavoroDiProva&) = delete;
    ComandiLavoroDiProva& operator=(const ComandiLavoroDiProva&) = delete;

private:
    const QString& nome_;
    Impostazioni salvate_ = modGenerale::impostazioni();
};
