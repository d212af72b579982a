// Deleting the whole plan: the building outline and everything drawn on it.
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "project/mProgetto.h"

#include <utility>

using modLingua::Testo;

namespace {

// Gives the window's zone highlighting back however the command ends.
class EvidenziaSospesa {
public:
    explicit EvidenziaSospesa(bool& evidenzia)
        : evidenzia_(evidenzia), prima_(std::exchange(evidenzia, false)) {}
    ~EvidenziaSospesa() { evidenzia_ = prima_; }
    EvidenziaSospesa(const EvidenziaSospesa&) = delete;
    EvidenziaSospesa& operator=(const EvidenziaSospesa&) = delete;

private:
    bool& evidenzia_;
    bool prima_;
};

} // namespace

void mProgetto::mnCancellaLocale_Click() {
    if (editor().inputModaleInCorso()) {
        return;
    }
    if (!confirmDeletion(Testo(635) + QLatin1Char('\n') + Testo(636), Testo(67))) {
        return;
    }
    // A command half-way through draws on the plan that is about to go.
    editor().AnnullaComandoInCorso();
    EvidenziaSospesa sospesa(EvidenziaZona);

    piano_->CancellaPiano();
    pagineFinestra().AggiornaMenuPagina();
    RidisegnaTutto();
    AzzeraAnalisiReti();
}
