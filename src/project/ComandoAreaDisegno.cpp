// The change of the drawing area: the area dialog, then the plan started anew on the new area.
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingControl.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "project/mProgetto.h"

#include <tuple>

bool mProgetto::PianoConContenuto() {
    if (database() && database()->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiZone")).toLongLong() > 0) {
        return true;
    }
    // Any entity beyond the area's border: the outline, pillars, texts, drawings, units.
    const QString bordo = piano_->Disegno().IDLineaBordo.trimmed();
    for (const QString& percorso :
         {piano_->percorsi().NomeDBGraficoMAIN, piano_->percorsi().NomeDBGraficoTERMO}) {
        if (percorso.isEmpty() || !modGenerale::EsisteFile(JobFiles::dbfPath(percorso))) {
            continue;
        }
        DrawingCursor::OpenDatabase aperto(*dbc_, percorso);
        dbc_->UseKeyOrder();
        bool contenuto = false;
        for (dbc_->Seek(QStringLiteral("E")); DrawingCursor::inSection(*dbc_, QStringLiteral("E"));
             dbc_->Skip(1)) {
            if (dbc_->GetField(QStringLiteral("ID")).trimmed() != bordo) {
                contenuto = true;
                break;
            }
        }
        aperto.close();
        if (contenuto) {
            return true;
        }
    }
    return false;
}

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
    const auto valori = [](const mSettaAreaDisegno& a) {
        return std::make_tuple(a.Unita(), a.OpzioneSfondo(), a.NomeFileSfondo(), a.AreaDisegnoX(),
                               a.AreaDisegnoY(), a.StartAreaX(), a.StartAreaY());
    };
    const auto prima = valori(dialogo);
    dialogo.Show(this);
    if (!dialogo.ChiusoConOK()) {
        return;
    }
    // OK with every value as it was changes nothing; a real change starts the plan anew, which the
    // user confirms when there is anything on it to lose.
    if (valori(dialogo) == prima) {
        return;
    }
    if (PianoConContenuto() &&
        !confirmDeletion(modLingua::Testo(952) + QLatin1Char('\n') + modLingua::Testo(99))) {
        return;
    }

    piano_->NuovaArea({dialogo.Unita(), dialogo.OpzioneSfondo(), dialogo.NomeFileSfondo(),
                       dialogo.AreaDisegnoX(), dialogo.AreaDisegnoY(), dialogo.StartAreaX(),
                       dialogo.StartAreaY()});
    pagineFinestra().AggiornaStatoGriglia();
    editor().tubi().AzzeraAnalisiReti();
    pagineFinestra().AggiornaMenuPagina();
    pagineFinestra().AdattaViste();
    RidisegnaTutto();
}
