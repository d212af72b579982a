// The grid and snap settings of the window's plan: the dialog command, the node picked on the plan and
// the dialog's OK; and the command lock the pillar commands put on the window during their point input.
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/ui/mPassiGrigliaESnap.h"
#include "platform/cad/DrawingControl.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "project/mProgetto.h"
#include "shell/OspiteProgetti.h"
#include "shell/kit/sdBar.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

// The menus the command lock disables with the side bar.
constexpr const char* MenuBloccati[] = {"mnModifica", "mnLocale", "mnZone", "mnDisegno"};

} // namespace

void mProgetto::creaComandiGriglia() {
    timerRiapriGriglia_ = new QTimer(this);
    timerRiapriGriglia_->setObjectName(QStringLiteral("timerRiapriGriglia"));
    timerRiapriGriglia_->setSingleShot(true);
    timerRiapriGriglia_->setInterval(10);
    connect(timerRiapriGriglia_, &QTimer::timeout, this, guarded([this](auto&&...) {
                // The dialog that the pick closed may still be on its way out: come back once it is gone.
                if (dlgGriglia_.finestra() != nullptr) {
                    timerRiapriGriglia_->start();
                    return;
                }
                mnImpostaGriglia_Click();
            }));
}

void mProgetto::mnImpostaGriglia_Click() {
    dlgGriglia_.SetProgetto(this);
    dlgGriglia_.setUnita(QStringLiteral("m"));
    dlgGriglia_.setValoreUnita(piano_->Disegno().UnitaDisegno);
    dlgGriglia_.setAreaMetri(piano_->Disegno().DimensioneDisegnoH / piano_->Disegno().UnitaDisegno,
                             piano_->Disegno().DimensioneDisegnoV / piano_->Disegno().UnitaDisegno);
    dlgGriglia_.setPassoHGrid(piano_->Disegno().PassoHGrid);
    dlgGriglia_.setPassoVGrid(piano_->Disegno().PassoVGrid);
    dlgGriglia_.setPosXGrid(piano_->Disegno().PosizioneXNodo);
    dlgGriglia_.setPosYGrid(piano_->Disegno().PosizioneYNodo);
    dlgGriglia_.setPassoHSnap(piano_->Disegno().PassoHSnap);
    dlgGriglia_.setPassoVSnap(piano_->Disegno().PassoVSnap);
    dlgGriglia_.Show(this);
}

bool mProgetto::AskGrigliaPoints() {
    dlgGriglia_.Unload();
    dbc_->SelectWorkArea(1);
    dbc_->OpenDrawingDb(piano_->percorsi().NomeDBGraficoMAIN);
    // The prompt stays in the status bar after the pick.
    if (ospite_ != nullptr) {
        ospite_->ScriviStato(modLingua::Testo(683));
    }
    double x = 0;
    double y = 0;
    dbc_->GetPoint(QString(), x, y);
    const bool scelto = dbc_->LastInputCode() == DrawingControl::InputPoint;
    if (scelto) {
        piano_->Disegno().PosizioneXNodo = x / piano_->Disegno().UnitaDisegno;
        piano_->Disegno().PosizioneYNodo = y / piano_->Disegno().UnitaDisegno;
        // The next OK draws the grid through it even when the dialog gives the same value back.
        nodoGrigliaScelto_ = true;
    }
    // A window closing during the pick does not bring the dialog back.
    if (!ChiusuraRinviata()) {
        timerRiapriGriglia_->start();
    }
    return scelto;
}

void mProgetto::SettaggioGrigliaChiuso() {
    const mPassiGrigliaESnap& d = dlgGriglia_;
    if (!d.ChiusoConOK()) {
        return;
    }
    piano_->Disegno().PassoHSnap = d.PassoHSnap();
    piano_->Disegno().PassoVSnap = d.PassoVSnap();
    const bool cambiata = nodoGrigliaScelto_ || d.PassoHGrid() != piano_->Disegno().PassoHGrid ||
                          d.PassoVGrid() != piano_->Disegno().PassoVGrid ||
                          d.PosXGrid() != piano_->Disegno().PosizioneXNodo ||
                          d.PosYGrid() != piano_->Disegno().PosizioneYNodo;
    if (cambiata) {
        piano_->Disegno().PassoHGrid = d.PassoHGrid();
        piano_->Disegno().PassoVGrid = d.PassoVGrid();
        piano_->Disegno().PosizioneXNodo = d.PosXGrid();
        piano_->Disegno().PosizioneYNodo = d.PosYGrid();
    }
    piano_->GrigliaImpostata(cambiata);
    nodoGrigliaScelto_ = false;
}

void mProgetto::DisabilitaComandi() {
    // The first lock keeps the states the job gave the buttons; a second one must not take the
    // disabled states for them.
    if (!statiPrimaDelBlocco_) {
        std::vector<bool> stati;
        for (qint16 i = 0; i <= sdOptions_->NumBottoni(); ++i) {
            stati.push_back(sdOptions_->BottoneAbilitato(i));
        }
        statiPrimaDelBlocco_ = std::move(stati);
    }
    for (qint16 i = 0; i <= sdOptions_->NumBottoni(); ++i) {
        sdOptions_->setBottoneAbilitato(i, false);
    }
    for (const char* nome : MenuBloccati) {
        pagineFinestra_->menu()->menu(QLatin1String(nome))->setEnabled(false);
    }
}

void mProgetto::AbilitaComandi() {
    if (statiPrimaDelBlocco_) {
        const auto& stati = *statiPrimaDelBlocco_;
        for (qint16 i = 0; i <= sdOptions_->NumBottoni() && i < qint16(stati.size()); ++i) {
            sdOptions_->setBottoneAbilitato(i, stati[i]);
        }
        statiPrimaDelBlocco_.reset();
    }
    for (const char* nome : MenuBloccati) {
        pagineFinestra_->menu()->menu(QLatin1String(nome))->setEnabled(true);
    }
    pagineFinestra_->AggiornaMenuPagina();
}
