// The change of the drawing area: the area dialog, then the plan started anew on the new area.
#include "core/JobDatabase.h"
#include "project/GrigliaSnap.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "project/mProgetto.h"

void mProgetto::mnSettaAreaDisegno_Click() {
    ImpostazioniDisegno& d = Disegno;
    mSettaAreaDisegno& dialogo = dlgArea_;
    dialogo.setUnita(d.UnitaDisegno);
    dialogo.setOpzioneSfondo(d.OpzioneSfondo);
    dialogo.setNomeFileSfondo(d.NomeFileSfondo);
    dialogo.setAreaDisegnoX(d.DimensioneDisegnoH);
    dialogo.setAreaDisegnoY(d.DimensioneDisegnoV);
    dialogo.setStartAreaX(d.UnitaDisegno * d.PosizioneXNodo);
    dialogo.setStartAreaY(d.UnitaDisegno * d.PosizioneYNodo);
    dialogo.Show(this);
    if (!dialogo.ChiusoConOK()) {
        return;
    }

    // The plan's rows go first, in one transaction, before the drawing databases are replaced: a failure
    // here leaves the job, its drawings and the window as they were.
    JobDatabase::clearPlanRows(*database());

    d.UnitaDisegno = dialogo.Unita();
    d.OpzioneSfondo = dialogo.OpzioneSfondo();
    d.NomeFileSfondo = dialogo.NomeFileSfondo();
    d.DimensioneDisegnoH = dialogo.AreaDisegnoX();
    d.DimensioneDisegnoV = dialogo.AreaDisegnoY();
    d.PosizioneXNodo = dialogo.StartAreaX() / d.UnitaDisegno;
    d.PosizioneYNodo = dialogo.StartAreaY() / d.UnitaDisegno;
    d.IDLineaBordo.clear();
    d.AreaDimensionata = false;

    InizializzaDisegno(true);
    InizializzaDisegno(false);
    GrigliaSnap::PrimiNodiGriglia(d);
    PrimoNodoSnap();
    // The reference node is stored with the grid it gives, so that a reopened job's grid dialog and snap
    // lattice start from the node the grid follows.
    scriviDisegno({"DimensioneDisegnoH", "DimensioneDisegnoV", "StartX", "StartY", "Unita",
                   "PrimoNodoGrigliaX", "PrimoNodoGrigliaY", "PrimoNodoSnapX", "PrimoNodoSnapY",
                   "PosizioneXNodo", "PosizioneYNodo"});
    creaDatabaseGrid(true);
    disegnaGriglia();
    pagineFinestra().AggiornaStatoGriglia();

    pagineFinestra().AggiornaModelli();
    editor().tubi().AzzeraAnalisiReti();
    CreaDatabaseGraficoTermo();
    for (int pulsante : {2, 3, 4}) {
        pagineFinestra().impostaPulsante(pulsante, false);
    }
    scriviDisegno({"AreaDimensionata", "OpzioneSfondo", "NomeFileSfondo"});

    pagineFinestra().AggiornaMenuPagina();
    mnZoomAdatta_Click();
    RidisegnaTutto();
}
