/*
 * Builds the menus and popups of a project window once, in the constructor, and later changes just
 * their texts, visibility and recent-job entries. The creating helpers register what they make
 * under a name, and the later steps (the page table, the recent list, the relabelling) find
 * entries through those name maps. Items are created with a text number and no text; Traduci turns
 * the numbers into words. No command is connected here: whoever runs one gets its action from
 * azione().
 */
#include "project/MenuProgetto.h"

#include "core/Impostazioni.h"
#include "project/PagineProgetto.h"
#include "shell/kit/TraduciForm.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

// This object and the menus hang from the window in Qt's parent tree, so they are deleted with it
// and the raw pointers kept in the lists and maps are not owned.
MenuProgetto::MenuProgetto(QWidget* finestra) : QObject(finestra), finestra_(finestra) {
    setObjectName(QStringLiteral("menuProgetto"));

    QMenu* file = nuovoMenu(nullptr, "mnFile", 183);
    voce(file, "mnNuovo", 184);
    voce(file, "mnApri", 185);
    voce(file, "mnSalvaConNome", 188);
    voce(file, "mnStampa", 189);
    voce(file, "mnMandaMail", 836);
    separatore(file, "mnRigaRecenti");
    // The four recent-job slots are made by hand instead of with voce because they have no text
    // number: their text is a job name, set by AggiornaRecenti. They stay hidden until a job fills
    // them.
    for (int i = 0; i < 4; ++i) {
        QAction* r = file->addAction(QString());
        r->setObjectName(QStringLiteral("mnRecenti%1").arg(i + 1));
        r->setVisible(false);
        recenti_.append(r);
        azioni_.insert(r->objectName(), r);
    }
    separatore(file);
    voce(file, "mnEsci", 190);

    QMenu* modifica = nuovoMenu(nullptr, "mnModifica", 191);
    voce(modifica, "mnSettaAreaDisegno", 287);
    voce(modifica, "mnImpostaGriglia", 288);
    voce(modifica, "mnDimensioneTestoTermostriscia", 289);
    separatore(modifica, "mnRiga3");
    // Outline and zones are shown when the window opens.
    for (QAction* mostra : {voce(modifica, "mnNascondiLocale", 292), voce(modifica, "mnNascondiZone", 293)}) {
        mostra->setCheckable(true);
        mostra->setChecked(true);
    }
    QAction* sfondo = voce(modifica, "mnMostraSfondo", 294);
    sfondo->setCheckable(true);
    sfondo->setChecked(true);
    voce(modifica, "mnSelezioneMultiplaVentilari", 280);
    separatore(modifica, "mnSeparator7");
    voce(modifica, "mnOpzioni", 192);

    QMenu* locale = nuovoMenu(nullptr, "mnLocale", 286);
    voce(locale, "mnDisegnaLocale", 290);
    voce(locale, "mnCancellaLocale", 291);
    QMenu* pilastri = nuovoMenu(locale, "mnPilastri", 295);
    voce(pilastri, "mnDisegnaPilastri", 296);
    voce(pilastri, "mnCancellaPilastri", 297);
    voce(pilastri, "mnSpostaPilastro", 298);
    QMenu* tubi = nuovoMenu(locale, "mnCancellaTubi", 281);
    voce(tubi, "mnCancellaTubiTutti", 282);
    voce(tubi, "mnCancellaTubiAR", 283);
    voce(tubi, "mnCancellaTubiA", 284);
    voce(tubi, "mnCancellaTubiR", 285);
    voce(tubi, "mnCancellazioneMultipla", 837);

    QMenu* zone = nuovoMenu(nullptr, "mnZone", 299);
    voce(zone, "mnCreaZona", 300);
    // Enabled by the page while the job has zones.
    voce(zone, "mnCancellaZona", 301, false);

    QMenu* disegno = nuovoMenu(nullptr, "mnDisegno", 302);
    voce(disegno, "mnDisegnaLinea", 303);
    voce(disegno, "mnDisegnaPolilinea", 304);
    voce(disegno, "mnDisegnaRettangolo", 305);
    voce(disegno, "mnInseriscifreccia", 306);
    QMenu* testo = nuovoMenu(disegno, "mntesto", 307);
    voce(testo, "mnInserisciTesto", 308);
    voce(testo, "mnCancellaTesto", 309);
    voce(testo, "mnModificaTesto", 310);
    voce(testo, "mnSpostaTesto", 311);
    voce(disegno, "mnMisuraDistanza", 312);

    QMenu* zoom = nuovoMenu(nullptr, "mnZoom", 313);
    voce(zoom, "mnZoomIn", 314);
    voce(zoom, "mnZoomOut", 315);
    voce(zoom, "mnZoomAdatta", 316);
    voce(zoom, "mnZoomFinestra", 317);
    voce(zoom, "mnZoomPrecedente", 318);

    QMenu* collegamenti = nuovoMenu(nullptr, "mnCollegamenti", 838);
    voce(collegamenti, "mnCollegamentoMultiplo", 839);

    QMenu* help = nuovoMenu(nullptr, "mnHelp", 319);
    voce(help, "mnHelpInLinea", 320);
    voce(help, "mnWeb", 321);
    separatore(help);
    voce(help, "mnInfo", 322);

    // The plan's popups. An item stays disabled until the command it starts exists.
    QMenu* popLocale = nuovoPopup("mnPopUpLocale");
    voce(popLocale, "mnChiudiLocale", 323);
    voce(popLocale, "mnAnnullaInsLocale", 324);

    QMenu* popPolilinea = nuovoPopup("mnPopUpPolilinea");
    voce(popPolilinea, "mnTerminaIns", 325);
    voce(popPolilinea, "mnAnnullaIns", 326);

    QMenu* popVentilaro = nuovoPopup("mnPopupVentilaro");
    voce(popVentilaro, "mnSpostaVentilaro", 327);
    voce(popVentilaro, "mnRuotaP90", 328);
    voce(popVentilaro, "mnRuotaP180", 329);
    voce(popVentilaro, "mnRuotaM90", 330);
    voce(popVentilaro, "mnRuotaP45", 331);
    voce(popVentilaro, "mnRuotaM45", 332);

    // These entries show the same text numbers as the popup above (327 to 332) but need names of
    // their own: azioni_ is keyed by name, and a repeated name would replace the earlier action in
    // the map.
    QMenu* popUsp = nuovoPopup("mnPopupVentilaroUSP");
    voce(popUsp, "mnSpostaVentilaroUSP", 327);
    voce(popUsp, "mnRuotaP90USP", 328);
    voce(popUsp, "mnRuotaP180USP", 329);
    voce(popUsp, "mnRuotaM90USP", 330);
    voce(popUsp, "mnRuotaP45USP", 331);
    voce(popUsp, "mnRuotaM45USP", 332);
    separatore(popUsp);
    voce(popUsp, "mnCambiaTipoVentilaroUSP", 814);
    voce(popUsp, "mnCancellaVentilaroUSP", 336);

    QMenu* popTubazione = nuovoPopup("mnPopupTubazione");
    voce(popTubazione, "mnCancellaTubo", 333);

    QMenu* popCentrale = nuovoPopup("mnPopupCentrale");
    voce(popCentrale, "mnSpostaCentrale", 327);
    voce(popCentrale, "mnScalaCentrale", 334);
    voce(popCentrale, "mnRuotaCentrale", 328);
    voce(popCentrale, "mnCancellaCentrale", 336);

    QMenu* popVestizione = nuovoPopup("mnPopupVestizione");
    voce(popVestizione, "mnEliminaVestizione", 336);
    voce(popVestizione, "mnCambiaProprieta", 337);

    // Until the first page is shown only File, Modifica and Help are there.
    for (const char* nascosto : {"mnLocale", "mnZone", "mnCollegamenti"}) {
        // The three names were registered by nuovoMenu above, so azione() cannot return nullptr
        // here. Renaming one of these menus means changing the list too, or a null pointer is
        // used. Hiding the menu action hides the whole menu.
        azione(QLatin1String(nascosto))->setVisible(false);
    }
    AggiornaRecenti();
    // Has to follow the creation of the items, as it labels what the maps hold at that moment; an
    // item made afterwards would stay blank until the next relabelling.
    Traduci();
}

// Without a parent the menu belongs to the window and joins menus_, so the order of the calls in
// the constructor is the order of the bar; with a parent it becomes a submenu and stays out of
// that list. Either way it enters both maps: azioni_ with its menu action, used to show or hide
// it, and menuPerNome_ with the menu itself.
QMenu* MenuProgetto::nuovoMenu(QMenu* genitore, const char* nome, int testo) {
    auto* m = new QMenu(genitore ? static_cast<QWidget*>(genitore) : finestra_);
    m->setObjectName(QLatin1String(nome));
    m->menuAction()->setObjectName(QLatin1String(nome));
    // The menu and its action both carry the number because Traduci visits them separately, one
    // through each map.
    modLingua::impostaNumeroTesto(m, testo);
    modLingua::impostaNumeroTesto(m->menuAction(), testo);
    if (genitore) {
        genitore->addMenu(m);
    } else {
        menus_.append(m);
    }
    azioni_.insert(QLatin1String(nome), m->menuAction());
    menuPerNome_.insert(QLatin1String(nome), m);
    return m;
}

// A popup gets no text number and is left out of azioni_, so azione() answers nullptr for its name
// while menu() finds it. Its items are registered by voce like those of the bar.
QMenu* MenuProgetto::nuovoPopup(const char* nome) {
    auto* m = new QMenu(finestra_);
    m->setObjectName(QLatin1String(nome));
    popups_.append(m);
    menuPerNome_.insert(QLatin1String(nome), m);
    return m;
}

// The name must be unique across the bar and the popups together, since they share one map. The
// enabled state is set here once; ApplicaPagina changes visibility and leaves it alone.
QAction* MenuProgetto::voce(QMenu* menu, const char* nome, int testo, bool abilitata) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(QLatin1String(nome));
    modLingua::impostaNumeroTesto(a, testo);
    a->setEnabled(abilitata);
    azioni_.insert(QLatin1String(nome), a);
    return a;
}

// A separator is registered only when it has a name, which lets it be hidden with the items around
// it, as mnRigaRecenti is.
QAction* MenuProgetto::separatore(QMenu* menu, const char* nome) {
    QAction* s = menu->addSeparator();
    if (nome) {
        s->setObjectName(QLatin1String(nome));
        azioni_.insert(QLatin1String(nome), s);
    }
    return s;
}

QAction* MenuProgetto::azione(const QString& nome) const {
    return azioni_.value(nome, nullptr);
}

QMenu* MenuProgetto::menu(const QString& nome) const {
    return menuPerNome_.value(nome, nullptr);
}

// A name in the table that has no action is skipped. An action the table does not mention keeps
// the visibility it had on the previous page, so an item that must change between pages has to be
// listed for each of them.
void MenuProgetto::ApplicaPagina(int pagina, bool localeDisegnato, int opzioneSfondo) {
    for (const auto& v : PagineProgetto::VisibilitaMenu(pagina, localeDisegnato, opzioneSfondo)) {
        if (QAction* a = azione(v.nome)) {
            a->setVisible(v.visibile);
        }
    }
}

// n counts the slots filled, not the position in the settings: names shorter than two characters
// are passed over and the following ones move up. With an empty name followed by two jobs, the
// jobs take slots 1 and 2 and slots 3 and 4 are hidden. Jobs beyond the fourth are ignored.
void MenuProgetto::AggiornaRecenti() {
    int n = 0;
    for (const QString& lavoro : modGenerale::impostazioni().LavoriRecenti) {
        if (lavoro.size() > 1 && n < recenti_.size()) {
            QAction* r = recenti_[n];
            // The leading & makes the digit the keyboard shortcut, and an & inside the name is
            // doubled so that Qt draws it instead of taking it for another shortcut: "A&B" in the
            // first slot becomes "&1 A&&B".
            r->setText(QLatin1Char('&') + QString::number(n + 1) + QLatin1Char(' ') +
                       QString(lavoro).replace(QLatin1Char('&'), QStringLiteral("&&")));
            // The unaltered name travels as the action's data, since the displayed text has a
            // number and doubled ampersands in it.
            r->setData(lavoro);
            r->setVisible(true);
            ++n;
        }
    }
    // Hides slots left over from a longer list. Their old text and data remain, so visibility is
    // what tells a used slot from an unused one.
    for (int i = n; i < recenti_.size(); ++i) {
        recenti_[i]->setVisible(false);
    }
    azione(QStringLiteral("mnRigaRecenti"))->setVisible(n > 0);
}

// Actions come first because each menu then takes its title from its action's text, which must
// already be in the new language.
void MenuProgetto::Traduci() {
    for (QAction* a : azioni_) {
        modLingua::TraduciControllo(a);
    }
    for (QMenu* m : menuPerNome_) {
        modLingua::TraduciControllo(m);
        m->setTitle(m->menuAction()->text());
    }
}
