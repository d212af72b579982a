#include "project/SegnapostiProgetto.h"

#include "core/modGenerale.h"
#include "project/FrameDatiGenerali.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "project/mProgetto.h"
#include "shell/modLavori.h"

#include <QComboBox>
#include <QStackedWidget>

namespace SegnapostiProgetto {

// The general-data page, the page switch, the language and the background check live in
// PagineFinestra; these calls hand over to it.
void CaricaDatiGenerali(mProgetto& finestra) {
    PagineFinestra::di(finestra).CaricaDatiGenerali();
}
void AggiornaDatiGenerali(mProgetto& finestra) {
    PagineFinestra::di(finestra).AggiornaDatiGenerali();
}
void SelezionaTipoDiffusore(mProgetto& finestra, int indice) {
    QComboBox* diffusore = PagineFinestra::di(finestra).frameDatiGenerali()->cmbTipoDiffusore();
    diffusore->setCurrentIndex(indice >= 0 && indice < diffusore->count() ? indice : -1);
}
// A new job's row has just received its first values (the remembered designer among them): the page
// shows them.
void SelezionaPrimeVoci(mProgetto& finestra) {
    PagineFinestra::di(finestra).CaricaDatiGenerali();
}
void SelezionaFluido(mProgetto& finestra, int indice) {
    PagineFinestra::di(finestra).frameDatiGenerali()->cmbFluido()->setCurrentIndex(indice);
}
void cmbFluido_Click(mProgetto& finestra) {
    PagineFinestra::di(finestra).frameDatiGenerali()->cmbFluido_Click();
}

void sdOptions_BtnClick(mProgetto& finestra, int indice, const QString&) {
    PagineFinestra::di(finestra).sdOptions_BtnClick(indice);
}

bool ControllaFileDiSfondo(mProgetto& finestra, QString& file, bool vettoriale) {
    return PagineFinestra::di(finestra).ControllaFileDiSfondo(file, vettoriale);
}

void CambiaLingua(mProgetto& finestra) {
    PagineFinestra::di(finestra).CambiaLingua();
}
void ConvertiLavoroPerLingua(mProgetto& finestra, std::int16_t vecchioOffset, std::int16_t nuovoOffset) {
    PagineFinestra::di(finestra).ConvertiLavoroPerLingua(vecchioOffset, nuovoOffset);
}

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
QList<QMenu*> MenuFinestra(const mProgetto& finestra) {
    return PagineFinestra::di(const_cast<mProgetto&>(finestra)).menu()->menus();
}

} // namespace SegnapostiProgetto
