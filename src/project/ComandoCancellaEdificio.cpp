// Deleting the whole plan: the building outline and everything drawn on it.
#include "core/JobDatabase.h"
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
    if (messageBox(Testo(635) + QLatin1Char('\n') + Testo(636), Testo(67), MsgBox::YesNo, MsgBox::Question) !=
        MsgBox::Yes) {
        return;
    }
    // A command half-way through draws on the plan that is about to go.
    editor().AnnullaComandoInCorso();
    EvidenziaSospesa sospesa(EvidenziaZona);

    // Every row that refers to the plan goes first, in one transaction: kept, the units, pipes and
    // analyses would be counted in the reports, and their drawing ids could come back on new symbols.
    // A failure here leaves the job as it was; one in the drawing steps after it leaves the rows
    // gone, and the command can be run again.
    JobDatabase::clearPlanRows(*database());

    Disegno.IDLineaBordo.clear();
    Disegno.AreaDimensionata = false;
    InizializzaDisegno(false);
    CreaDatabaseGraficoTermo();

    for (int pulsante : {2, 3, 4}) {
        pagineFinestra().impostaPulsante(pulsante, false);
    }
    pagineFinestra().AggiornaModelli();
    pagineFinestra().AggiornaMenuPagina();
    RidisegnaTutto();
    AzzeraAnalisiReti();
}
