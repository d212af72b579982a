// The change of the drawing area: the area dialog, then the plan started anew on the new area.
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "project/mProgetto.h"

void mProgetto::mnSettaAreaDisegno_Click() {
    const ImpostazioniDisegno& d = piano_->Disegno();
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

    piano_->NuovaArea({dialogo.Unita(), dialogo.OpzioneSfondo(), dialogo.NomeFileSfondo(),
                       dialogo.AreaDisegnoX(), dialogo.AreaDisegnoY(), dialogo.StartAreaX(),
                       dialogo.StartAreaY()});
    pagineFinestra().AggiornaStatoGriglia();
    editor().tubi().AzzeraAnalisiReti();
    pagineFinestra().AggiornaMenuPagina();
    mnZoomAdatta_Click();
    RidisegnaTutto();
}
