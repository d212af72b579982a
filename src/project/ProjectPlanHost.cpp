/*
 * Carries the plan editor's requests and the plan's change notices to the project window, keeping
 * nothing but a reference to that window, which must outlive it. Readouts, popup menus and
 * side-bar buttons go through the window's page object. The dialog calls share one pattern: fill
 * the dialog from the caller's values, show it, and copy the results back only after an OK, so a
 * cancel leaves the caller's values unchanged.
 */
#include "project/ProjectPlanHost.h"

#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "drawing/DisegnoLavoro.h"
#include "drawing/ui/mDimensioneTesti.h"
#include "drawing/ui/mInserisciTesto.h"
#include "drawing/ui/mProprietaVestizione.h"
#include "project/BarraTubi.h"
#include "project/FinestraLavoro.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "selection/ui/mSceltaUSP.h"
#include "shell/OspiteProgetti.h"
#include "shell/kit/ProgressDialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSqlTableModel>
#include <QTimer>
#include <utility>

std::int16_t ProjectPlanHost::PaginaAttiva() const {
    return f_.PaginaAttiva;
}

void ProjectPlanHost::ScriviStato(const QString& testo) {
    if (f_.ospite()) {
        f_.ospite()->ScriviStato(testo);
    }
}

void ProjectPlanHost::Beep() {
    QApplication::beep();
}

// Items come out in the menu's own order, not that of vociVisibili, and a listed name the menu
// lacks is ignored. With actions A, B, C and a list of C and A, B is hidden and the request holds
// A, C. An unknown menu gives an empty string.
QString ProjectPlanHost::MostraPopup(const QString& popup, const QStringList& vociVisibili) {
    QMenu* menu = f_.pagineFinestra().menu()->menu(popup);
    if (!menu) {
        return {};
    }
    PopupMenuRequest richiesta{popup, {}, {}, menu};
    for (QAction* voce : menu->actions()) {
        if (voce->isSeparator()) {
            continue;
        }
        const QString nome = voce->objectName();
        const bool visibile = vociVisibili.contains(nome);
        // Set both ways, since the same actions serve the next popup and would otherwise stay
        // hidden from an earlier one.
        voce->setVisible(visibile);
        if (visibile) {
            richiesta.items << nome;
            // A disabled item stays in items as well and is named a second time in disabled.
            if (!voce->isEnabled()) {
                richiesta.disabled << nome;
            }
        }
    }
    return ui().popupMenu(richiesta);
}

void ProjectPlanHost::ScriviCoordinate(double xMetri, double yMetri) {
    f_.pagineFinestra().ScriviCoordinate(xMetri, yMetri);
}

void ProjectPlanHost::MostraLunghezza(Lunghezza dove, bool visibile, long metri) {
    if (dove == Lunghezza::Tubo) {
        f_.pagineFinestra().barraTubi().MostraLunghezzaTubo(metri);
    } else {
        f_.pagineFinestra().MostraLunghezzaLato(visibile, metri);
    }
}

void ProjectPlanHost::TubazioniCambiate() {
    if (QSqlTableModel* tubi = f_.DataDatiTubazioni()) {
        // select() runs the query again and drops edits not yet submitted to the table.
        tubi->select();
    }
}

bool ProjectPlanHost::ImpostaEvidenziaZona(bool attiva) {
    // Returns the previous setting, so a caller can switch highlighting off and later put back
    // what it found.
    return std::exchange(f_.EvidenziaZona, attiva);
}

void ProjectPlanHost::BloccaComandi(bool bloccati) {
    if (bloccati) {
        f_.DisabilitaComandi();
    } else {
        f_.AbilitaComandi();
    }
}

bool ProjectPlanHost::ChiediDimensioniTesti(double& termo, double& rete) {
    mDimensioneTesti dialogo;
    dialogo.setDimensione(termo);
    dialogo.setDimensione2(rete);
    dialogo.Show(f_.finestra());
    if (!dialogo.ChiusoConOK()) {
        return false;
    }
    termo = dialogo.Dimensione();
    rete = dialogo.Dimensione2();
    return true;
}

bool ProjectPlanHost::ChiediNuovoTesto(QString& testo, double& metri, double& rotazione) {
    mInserisciTesto dialogo;
    dialogo.setUnitaDiMisura(QStringLiteral("m"));
    dialogo.setDimensione(metri);
    dialogo.setRotation(rotazione);
    dialogo.Show(f_.finestra());
    if (!dialogo.ChiusoConOK()) {
        return false;
    }
    testo = dialogo.Testo();
    metri = dialogo.Dimensione();
    rotazione = dialogo.Rotation();
    return true;
}

bool ProjectPlanHost::ScegliUSP(SceltaUSP& scelta) {
    mSceltaUSP dialogo(f_.finestra());
    dialogo.SetProgetto(f_.finestra());
    dialogo.setDBName(scelta.percorsoCatalogo);
    dialogo.setTempMandata(scelta.tMandata);
    dialogo.setUSPId(scelta.idModello);
    dialogo.setAggiornamento(scelta.aggiornamento);
    dialogo.setMaterialeTubi(scelta.tipoTubi);
    // ApriScelta takes the place of Show here and comes after the setters. percorsoCatalogo,
    // tMandata and aggiornamento only go in; nomeModello only comes out.
    dialogo.ApriScelta(scelta.idModello, scelta.tipoTubi);
    if (!dialogo.ChiusoConOK()) {
        return false;
    }
    scelta.idModello = dialogo.USPId();
    scelta.nomeModello = dialogo.USPNome();
    scelta.tipoTubi = dialogo.MaterialeTubi();
    return true;
}

bool ProjectPlanHost::ChiediProprietaVestizione(ProprietaVestizione& valori) {
    mProprietaVestizione dialogo;
    dialogo.setTesto(valori.Testo);
    dialogo.setIndiceColore(valori.IndiceColore);
    dialogo.setTipoLinea(valori.TipoLinea);
    dialogo.setUnitaDiMisura(QStringLiteral("m"));
    dialogo.setDimensione(valori.Dimensione);
    dialogo.setRotation(valori.Rotation);
    dialogo.Show(f_.finestra());
    if (!dialogo.ChiusoConOK()) {
        return false;
    }
    valori.Testo = dialogo.Testo();
    valori.IndiceColore = dialogo.IndiceColore();
    valori.TipoLinea = dialogo.TipoLinea();
    valori.Dimensione = dialogo.Dimensione();
    valori.Rotation = dialogo.Rotation();
    return true;
}

void ProjectPlanHost::Temporizza(int millisecondi, std::function<void()> azione) {
    // The window is the timer's context object: if it is destroyed before the time is up, the
    // action never runs. The action is moved into the lambda because it must outlive this call.
    QTimer::singleShot(millisecondi, f_.finestra(), guarded([azione = std::move(azione)] { azione(); }));
}

std::unique_ptr<ProgressDisplay> ProjectPlanHost::Avanzamento(const QString& titolo) {
    return std::make_unique<ProgressDialog>(f_.finestra(), titolo);
}

void ProjectPlanHost::RigheCambiate(bool soloGenerali) {
    if (soloGenerali) {
        if (QSqlTableModel* generali = f_.DataDatiGenerali()) {
            generali->select();
        }
        return;
    }
    f_.pagineFinestra().AggiornaModelli();
}

void ProjectPlanHost::PulsantiZone(bool abilitati) {
    // These are button numbers, not pages: they open pages 3, 4 and 6.
    for (int pulsante : {2, 3, 4}) {
        f_.pagineFinestra().impostaPulsante(pulsante, abilitati);
    }
    if (QAction* voce = f_.pagineFinestra().menu()->azione(QStringLiteral("mnCancellaZona"))) {
        voce->setEnabled(abilitati);
    }
}

void ProjectPlanHost::PianoRidisegnato() {}

void ProjectPlanHost::PianoCambiato() {
    // Which menu items show depends partly on the outline being drawn, so a changed plan can alter
    // them without a page switch.
    f_.pagineFinestra().AggiornaMenuPagina();
}
