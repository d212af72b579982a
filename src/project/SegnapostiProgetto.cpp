#include "project/SegnapostiProgetto.h"

#include "core/modGenerale.h"
#include "project/mProgetto.h"
#include "shell/modLavori.h"

#include <QStackedWidget>

namespace SegnapostiProgetto {

void CaricaDatiGenerali(mProgetto&) {}
void AggiornaDatiGenerali(mProgetto&) {}
void SelezionaTipoDiffusore(mProgetto&, int) {}
void SelezionaPrimeVoci(mProgetto&) {}
void SelezionaFluido(mProgetto&, int) {}
void cmbFluido_Click(mProgetto&) {}

void sdOptions_BtnClick(mProgetto& finestra, int indice, const QString&) {
    if (indice == 0) {
        finestra.PaginaAttiva = 1;
        finestra.pagine()->setCurrentWidget(finestra.frmAzioni(0));
    }
}

bool ControllaFileDiSfondo(mProgetto&, QString& file, bool) {
    if (modGenerale::EsisteFile(file)) {
        return true;
    }
    file.clear();
    return false;
}

void CambiaLingua(mProgetto&) {}
void ConvertiLavoroPerLingua(mProgetto&, std::int16_t, std::int16_t) {}

void CaricaAnalisiReti(mProgetto&) {}
void SalvaAnalisiReti(mProgetto&) {}

void StampaRelazioni(mProgetto&) {}
void SalvaConNome(mProgetto& finestra) {
    const QString sorgente = finestra.NomeDirLavoro();
    const QString destinazione = modLavori::ChiediCopiaLavoro(sorgente);
    if (!destinazione.isEmpty()) {
        // Closes this window: nothing of it may be touched afterwards.
        modLavori::InternalCopyLavoroAs(&finestra, sorgente, destinazione);
    }
}
QList<QMenu*> MenuFinestra(const mProgetto&) { return {}; }

} // namespace SegnapostiProgetto
