/*
 * Builds a project window for a job operation, binds it to its job, adds it to the host if there
 * is one and shows it; Installa registers that function as the factory.
 */
#include "project/FabbricaProgetto.h"

#include "project/mProgetto.h"
#include "shell/OspiteProgetti.h"

#include <memory>

namespace FabbricaProgetto {

QWidget* CreaFinestra(const modLavori::FinestraNuova& nuova) {
    auto finestra = std::make_unique<mProgetto>();
    finestra->setNomeFileLavoro(nuova.nomeFileLavoro);
    finestra->setNomeDirLavoro(nuova.nomeDirLavoro);
    finestra->setNomeFileLavoroTemp(nuova.nomeFileLavoro);
    finestra->setTag(QString::number(nuova.slot));
    finestra->setCaption(nuova.caption);
    finestra->setOspite(nuova.ospite);
    finestra->piano().ImpostaSolaLettura(nuova.solaLettura);
    // Runs before the host gets the window, so an exception here destroys it through the
    // unique_ptr and leaves the host untouched.
    finestra->AssegnaDatabaseName(nuova.esistente);
    if (nuova.ospite) {
        nuova.ospite->aggiungiFinestraProgetto(finestra.get());
    }
    mProgetto* mostrata =
        finestra.release(); // the MDI area owns it now (or, without one, Qt's delete on close)
    mostrata->Show();
    return mostrata;
}

void Installa() {
    modLavori::ImpostaFabbricaFinestra(&CreaFinestra);
}

} // namespace FabbricaProgetto
