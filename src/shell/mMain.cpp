/*
 * Builds the menus, tool bar, status bar and MDI area of the main window, and routes commands to
 * the functions held by comandiLavoro() or to the active project window. Entries and buttons sit
 * in maps keyed by name; the code that shows or enables them looks them up there, so the maps must
 * be filled first. Window activation runs Form_Activate, which opens the command line's folder
 * once and refreshes recent jobs, texts and enabled states. The menu bar follows the active
 * project window, and closing asks the project windows before the settings are written.
 */
#include "shell/mMain.h"

#include "core/Impostazioni.h"
#include "core/ScritturaImpostazioni.h"
#include "core/TestiFissi.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "shell/ComandiLavoro.h"
#include "shell/FinestraProgetto.h"
#include "shell/kit/CursoreAttesa.h"
#include "shell/kit/Immagini.h"
#include "shell/kit/StileBarraPiatta.h"
#include "shell/kit/TraduciForm.h"
#include "shell/mAbout.h"
#include "shell/mOpzioni.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <utility>

namespace {

// Restored size of the window: 11685 x 8145 twips at 15 twips a pixel.
constexpr int kLarghezzaRipristinata = 779;
constexpr int kAltezzaRipristinata = 543;

// Names of dynamic properties. kChiave holds the key that tlbComandi_ButtonClick reads from the
// clicked button; kElencoFinestre marks the entries that elencaFinestre made itself and may
// therefore delete at its next run.
const char* const kChiave = "chiave";
const char* const kElencoFinestre = "elencoFinestre";

} // namespace

const QString mMain::IndirizzoWebProduttore = TestiFissi::IndirizzoWebProduttore;

mMain::mMain(const QString& rigaDiComando, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mMain"));
    setWindowTitle(QStringLiteral("Ventilari"));
    // The command line is only stored here. Form_Activate opens its folder at the first
    // activation, when the window is complete.
    rigaDiComando_ = rigaDiComando.isEmpty() ? QString() : rigaDiComando;

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("areaMdi"));
    mdiArea_->setBackground(QBrush(Immagini::sfondoPrincipale()));
    mdiArea_->viewport()->installEventFilter(this);
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { aggiornaBarraMenu(); });

    // These three fill voci_ and pulsanti_. The Mostra and aggiorna calls further down use the
    // looked-up pointers without a null check, so they must come after.
    creaMenu();
    creaBarraComandi();
    creaBarraStato();

    resize(kLarghezzaRipristinata, kAltezzaRipristinata);
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    MostraComandiProgetto(false);
    MostraPulsantiZoom(false);
    AggiornaMenuRecenti();
    TraduciFinestra();
    aggiornaDisponibilitaComandi();
}

mMain::~mMain() {
    // The MDI area and the project windows are destroyed after this body: their last signals must not
    // reach a window that is no longer whole.
    disconnect(mdiArea_, nullptr, this, nullptr);
    // aggiungiFinestraProgetto ties the destroyed signal of each project window to this object, a
    // connection that the disconnect of the area does not cover.
    for (QMdiSubWindow* finestra : mdiArea_->subWindowList()) {
        disconnect(finestra, nullptr, this, nullptr);
    }
}

// Creates the entry without a text: the number is attached to it and TraduciFinestra does the
// labelling. The name becomes both the object name and the key in voci_, so it must be unique
// among menus, entries and separators; a second insert under the same name would replace the
// first.
QAction* mMain::aggiungiVoce(QMenu* menu, const char* nome, int numeroTesto) {
    QAction* voce = menu->addAction(QString());
    voce->setObjectName(QLatin1String(nome));
    modLingua::impostaNumeroTesto(voce, numeroTesto);
    voci_.insert(QLatin1String(nome), voce);
    return voce;
}

void mMain::creaMenu() {
    QMenuBar* barra = menuBar();
    // A menu is stored in voci_ through its menuAction, so showing or hiding that action acts on
    // the whole menu. menuPropri_ keeps the same actions in bar order, which is what
    // aggiornaBarraMenu puts back when no project window supplies menus.
    auto nuovoMenu = [&](const char* nome, int numeroTesto) {
        QMenu* menu = barra->addMenu(QString());
        menu->setObjectName(QLatin1String(nome));
        modLingua::impostaNumeroTesto(menu, numeroTesto);
        voci_.insert(QLatin1String(nome), menu->menuAction());
        menuPropri_.append(menu->menuAction());
        return menu;
    };
    auto separatore = [&](QMenu* menu, const char* nome) {
        QAction* riga = menu->addSeparator();
        riga->setObjectName(QLatin1String(nome));
        voci_.insert(QLatin1String(nome), riga);
        return riga;
    };

    QMenu* file = nuovoMenu("mnFile", 183);
    connect(aggiungiVoce(file, "mnNuovo", 184), &QAction::triggered, this,
            guarded([this](bool) { mnNuovo_Click(); }));
    connect(aggiungiVoce(file, "mnApri", 185), &QAction::triggered, this, guarded([this](bool) {
                CursoreAttesa attesa;
                ApriLavoro2();
            }));
    connect(aggiungiVoce(file, "mnChiudi", 186), &QAction::triggered, this, guarded([this](bool) {
                // With no current window there is nothing to close. Otherwise close() goes through
                // the window's own close event, so the window can still refuse.
                if (QMdiSubWindow* attiva = mdiArea_->currentSubWindow()) {
                    attiva->close();
                }
            }));
    separatore(file, "mnRigaCh");
    connect(aggiungiVoce(file, "mnSalva", 187), &QAction::triggered, this,
            guarded([this](bool) { mnSalva_Click(); }));
    connect(aggiungiVoce(file, "mnSalvaNome", 188), &QAction::triggered, this,
            guarded([this](bool) { mnSalvaNome_Click(); }));
    // A job is edited in place and every edit is written at once: there is nothing for Salva to do.
    voci_.value(QStringLiteral("mnSalva"))->setEnabled(false);
    // Stampa of the main window has no command of its own; the project window prints.
    aggiungiVoce(file, "mnStampa", 189)->setEnabled(false);
    separatore(file, "mnRiga1");
    // Four fixed slots, mnRecenti0 to mnRecenti3, are created once and only refilled later. The
    // captured i equals the slot's position in vociRecenti_, which is how ApriRecente finds the
    // folder. Their text comes from AggiornaMenuRecenti.
    for (int i = 0; i < 4; ++i) {
        const QByteArray nome = "mnRecenti" + QByteArray::number(i);
        QAction* voce = aggiungiVoce(file, nome.constData(), 0);
        connect(voce, &QAction::triggered, this, guarded([this, i](bool) { ApriRecente(i); }));
        vociRecenti_.append(voce);
    }
    separatore(file, "mnRiga2")->setVisible(false);
    connect(aggiungiVoce(file, "mnEsci", 190), &QAction::triggered, this, [this] { mnEsci_Click(); });

    QMenu* modifica = nuovoMenu("mnModifica", 191);
    connect(aggiungiVoce(modifica, "mnOpzioni", 192), &QAction::triggered, this,
            guarded([this](bool) { mostraOpzioni(); }));

    mnFinestra_ = nuovoMenu("mnFinestra", 193);
    // The window list is rebuilt each time the menu is about to open, so titles, order and the
    // check mark need no upkeep in between.
    connect(mnFinestra_, &QMenu::aboutToShow, this, [this] { elencaFinestre(mnFinestra_); });
    connect(aggiungiVoce(mnFinestra_, "mnAffOr", 194), &QAction::triggered, this,
            [this] { mnAffOr_Click(); });
    connect(aggiungiVoce(mnFinestra_, "mnAffVert", 195), &QAction::triggered, this,
            [this] { mnAffVert_Click(); });
    connect(aggiungiVoce(mnFinestra_, "mnSovrapponi", 196), &QAction::triggered, this,
            [this] { mnSovrapponi_Click(); });
    connect(aggiungiVoce(mnFinestra_, "mnDisponiIcone", 197), &QAction::triggered, this,
            [this] { mnDisponiIcone_Click(); });

    QMenu* help = nuovoMenu("mnHelp", 198);
    connect(aggiungiVoce(help, "mnHelpInLinea", 199), &QAction::triggered, this,
            guarded([this](bool) { mnHelpInLinea_Click(); }));
    connect(aggiungiVoce(help, "mnWeb", 200), &QAction::triggered, this,
            guarded([this](bool) { apriWeb(); }));
    separatore(help, "mnRiga3");
    connect(aggiungiVoce(help, "mnInfo", 201), &QAction::triggered, this, [this] { mostraInformazioni(); });
}

void mMain::creaBarraComandi() {
    tlbComandi_ = addToolBar(QString());
    tlbComandi_->setObjectName(QStringLiteral("tlbComandi"));
    tlbComandi_->setMovable(false);
    tlbComandi_->setIconSize(QSize(24, 24));
    // The key serves as icon name, initial text, map key and kChiave property. A new button also
    // needs a branch with exactly the same spelling, blanks and capitals included, in
    // tlbComandi_ButtonClick; without it a click does nothing.
    auto pulsante = [&](const char* chiave, const char* descrizione) {
        const QString key = QString::fromLatin1(chiave);
        QAction* azione = tlbComandi_->addAction(Immagini::iconaPulsante(key), key);
        azione->setProperty(kChiave, key);
        modLingua::impostaDescrizione(azione, QString::fromLatin1(descrizione));
        pulsanti_.insert(key, azione);
    };
    // Separators get a key as well, so that MostraPulsantiZoom can hide separatore2 together with
    // the zoom buttons.
    auto separatore = [&](const char* chiave) {
        QAction* azione = tlbComandi_->addSeparator();
        azione->setProperty(kChiave, QString::fromLatin1(chiave));
        pulsanti_.insert(QString::fromLatin1(chiave), azione);
    };
    pulsante("esci", "684");
    pulsante("nuovo", "685");
    pulsante("apri", "686");
    pulsante("salva", "687");
    pulsante("stampa", "688");
    separatore("separatore2");
    pulsante("Zoom In", "689");
    pulsante("Zoom Out", "690");
    pulsante("Zoom Adatta", "691");
    pulsante("Zoom Finestra", "692");
    pulsante("Zoom Precedente", "693");
    separatore("separatore1");
    pulsante("help", "694");
    // The save button belongs to a single-file job with a working copy; a folder job has nothing to
    // save, so it stays hidden.
    pulsanti_.value(QStringLiteral("salva"))->setVisible(false);
    // as_const keeps the loop from detaching the container. Separators are connected too, which
    // has no effect since their keys match no branch of the click handler.
    for (QAction* azione : std::as_const(pulsanti_)) {
        connect(azione, &QAction::triggered, this, [this, azione] { tlbComandi_ButtonClick(azione); });
    }
}

void mMain::creaBarraStato() {
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("stbStato"));
    pannelloStato_ = new QLabel(barra);
    pannelloStato_->setObjectName(QStringLiteral("pannelloStato"));
    // The stretch of 1 gives the message label all the width that the web panel, added as a
    // permanent widget at the right, leaves free.
    barra->addWidget(pannelloStato_, 1);
    pannelloWeb_ = new QLabel(IndirizzoWebProduttore, barra);
    pannelloWeb_->setObjectName(QStringLiteral("web"));
    pannelloWeb_->setToolTip(QStringLiteral("Cliccare due volte per collegarsi al sito Web"));
    pannelloWeb_->setCursor(Qt::PointingHandCursor);
    pannelloWeb_->installEventFilter(this);
    barra->addPermanentWidget(pannelloWeb_);
}

QAction* mMain::pulsante(const QString& chiave) const {
    // An unknown key yields a null pointer, as does an unknown name in voceMenu, so a caller must
    // pass a known one or check the result.
    return pulsanti_.value(chiave);
}

QAction* mMain::voceMenu(const QString& nome) const {
    return voci_.value(nome);
}

void mMain::ScriviStato(const QString& testo) {
    pannelloStato_->setText(testo);
}

QString mMain::testoStato() const {
    return pannelloStato_->text();
}

// ---- Commands ----

void mMain::mnNuovo_Click() {
    CursoreAttesa attesa;
    // The job commands are optional functions. One that is not set makes the command do nothing,
    // and aggiornaDisponibilitaComandi greys out its entry and button.
    if (comandiLavoro().NuovoLavoro2) {
        comandiLavoro().NuovoLavoro2(this);
    }
}

void mMain::ApriLavoro2() {
    if (comandiLavoro().ApriLavoro2) {
        comandiLavoro().ApriLavoro2(this);
    }
}

void mMain::mnSalva_Click() {
    // A job folder is edited in place: every edit is already written.
}

void mMain::mnSalvaNome_Click() {
    // A folder job is copied by its project window's own save-as.
    if (FinestraProgetto* progetto = progettoAttivo()) {
        progetto->mnSalvaConNome_Click();
    }
}

void mMain::mnEsci_Click() {
    close();
}

void mMain::mnHelpInLinea_Click() {
    modLingua::MostraGuida(QStringLiteral("Sommario"));
}

void mMain::apriWeb() {
    // The shared address is const, so AperturaWeb works on a local copy.
    QString indirizzo = IndirizzoWebProduttore;
    modGenerale::AperturaWeb(indirizzo);
}

void mMain::mostraInformazioni() {
    // Any failure of the about box is ignored: it is not worth a message.
    try {
        mAbout informazioni(this);
        informazioni.exec();
        activateWindow();
    } catch (...) {
    }
}

void mMain::mostraOpzioni() {
    mOpzioni opzioni(this, this);
    opzioni.setPathProgetto(QString());
    opzioni.setProgettoAperto(false);
    opzioni.exec();
    // Getting the activation back makes event() run Form_Activate, which refreshes the texts and
    // the recent jobs after the dialog.
    activateWindow();
}

void mMain::tlbComandi_ButtonClick(QAction* azione) {
    const QString chiave = azione->property(kChiave).toString();
    // The lambda captures the local key by reference, so it has to run before this function
    // returns and cannot be queued.
    runCommand([&] {
        if (chiave == QLatin1String("esci")) {
            mnEsci_Click();
        } else if (chiave == QLatin1String("nuovo")) {
            mnNuovo_Click();
        } else if (chiave == QLatin1String("apri")) {
            CursoreAttesa attesa;
            ApriLavoro2();
        } else if (chiave == QLatin1String("salva")) {
            mnSalva_Click();
        } else if (chiave == QLatin1String("stampa")) {
            eseguiSulProgettoAttivo(&FinestraProgetto::StampaRelazioni);
        } else if (chiave == QLatin1String("Zoom In")) {
            eseguiSulProgettoAttivo(&FinestraProgetto::mnZoomIn_Click);
        } else if (chiave == QLatin1String("Zoom Out")) {
            eseguiSulProgettoAttivo(&FinestraProgetto::mnZoomOut_Click);
        } else if (chiave == QLatin1String("Zoom Adatta")) {
            eseguiSulProgettoAttivo(&FinestraProgetto::mnZoomAdatta_Click);
        } else if (chiave == QLatin1String("Zoom Finestra")) {
            eseguiSulProgettoAttivo(&FinestraProgetto::mnZoomFinestra_Click);
        } else if (chiave == QLatin1String("Zoom Precedente")) {
            eseguiSulProgettoAttivo(&FinestraProgetto::mnZoomPrecedente_Click);
        } else if (chiave == QLatin1String("help")) {
            mnHelpInLinea_Click();
        }
    });
}

void mMain::eseguiSulProgettoAttivo(void (FinestraProgetto::*comando)()) {
    // Takes any FinestraProgetto command without arguments. With no visible project window active
    // the click is dropped silently.
    if (FinestraProgetto* progetto = progettoAttivo()) {
        (progetto->*comando)();
    }
}

bool mMain::eventFilter(QObject* watched, QEvent* event) {
    // The background picture stays centred in the client area whatever its size.
    if (watched == mdiArea_->viewport() && event->type() == QEvent::Resize) {
        QBrush sfondo = mdiArea_->background();
        const QSize immagine = sfondo.texture().size();
        const QSize area = mdiArea_->viewport()->size();
        // Half the difference on each axis: an area of 800 x 600 and a picture of 400 x 300 shift
        // it by 200 and 150. A picture larger than the area gets a negative shift and is cut
        // equally on both sides. The resize event itself still goes on to the base class.
        sfondo.setTransform(QTransform::fromTranslate((area.width() - immagine.width()) / 2.0,
                                                      (area.height() - immagine.height()) / 2.0));
        mdiArea_->setBackground(sfondo);
    }
    // The web panel's tooltip asks for a double click, so only a double click opens the site.
    if (watched == pannelloWeb_ && event->type() == QEvent::MouseButtonDblClick) {
        runCommand([this] { apriWeb(); });
        // The double click ends here and does not reach the label.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Job commands shown with a job ----

void mMain::MostraComandiProgetto(bool visibile) {
    pulsanti_.value(QStringLiteral("stampa"))->setVisible(visibile);
    // Each name must exist in voci_, because the result of value() is used unchecked. mnFinestra
    // stands for the whole menu, the others for single entries of the file menu.
    for (const char* nome : {"mnFinestra", "mnChiudi", "mnRigaCh", "mnSalva", "mnSalvaNome", "mnStampa"}) {
        voci_.value(QLatin1String(nome))->setVisible(visibile);
    }
}

void mMain::MostraPulsantiZoom(bool visibile) {
    for (const char* chiave :
         {"separatore2", "Zoom In", "Zoom Out", "Zoom Adatta", "Zoom Finestra", "Zoom Precedente"}) {
        pulsanti_.value(QLatin1String(chiave))->setVisible(visibile);
    }
}

void mMain::aggiornaDisponibilitaComandi() {
    // Runs at construction and again at each activation, so a command function set after the
    // window was built becomes available at the next activation.
    const bool nuovo = static_cast<bool>(comandiLavoro().NuovoLavoro2);
    const bool apri = static_cast<bool>(comandiLavoro().ApriLavoro2);
    voci_.value(QStringLiteral("mnNuovo"))->setEnabled(nuovo);
    pulsanti_.value(QStringLiteral("nuovo"))->setEnabled(nuovo);
    voci_.value(QStringLiteral("mnApri"))->setEnabled(apri);
    pulsanti_.value(QStringLiteral("apri"))->setEnabled(apri);
    // Recent entries depend on ApriLavoro, which takes a folder, and not on ApriLavoro2, which
    // serves the open command.
    for (QAction* voce : vociRecenti_) {
        voce->setEnabled(static_cast<bool>(comandiLavoro().ApriLavoro));
    }
}

// ---- Recent jobs ----

void mMain::AggiornaMenuRecenti() {
    // Every failure of the rebuild is ignored: the menu is a convenience.
    try {
        // All slots are emptied first, so a list that became shorter leaves no old entry behind.
        // The empty data also makes ApriRecente return at once for an unused slot.
        for (QAction* voce : vociRecenti_) {
            voce->setVisible(false);
            voce->setText(QString());
            voce->setData(QString());
        }
        // n numbers the next free slot, not the position in the settings. Entries of at most one
        // character are skipped without leaving a gap: "/lavori/a", "" and "/lavori/b" become "&1
        // /lavori/a" in slot 0 and "&2 /lavori/b" in slot 1.
        int n = 1;
        for (const QString& voce : modGenerale::impostazioni().LavoriRecenti) {
            if (voce.size() > 1) {
                QAction* item = vociRecenti_.at(n - 1);
                // "&&" keeps an ampersand of the folder's name from turning into a shortcut.
                item->setText(QLatin1Char('&') + QString::number(n) + QLatin1Char(' ') +
                              QString(voce).replace(QLatin1Char('&'), QStringLiteral("&&")));
                // The data keeps the folder exactly as stored. The text cannot be used for
                // opening, since it carries the number and doubled ampersands.
                item->setData(voce);
                item->setVisible(true);
                ++n;
            }
        }
        // mnRiga2 is created hidden and appears with the first recent job, so an empty list does
        // not show two separators in a row.
        if (n > 1) {
            voci_.value(QStringLiteral("mnRiga1"))->setVisible(true);
            voci_.value(QStringLiteral("mnRiga2"))->setVisible(true);
        }
    } catch (...) {
    }
}

void mMain::ApriRecente(int indice) {
    if (indice < 0 || indice >= vociRecenti_.size()) {
        return;
    }
    const QString cartella = vociRecenti_.at(indice)->data().toString();
    if (cartella.isEmpty() || !comandiLavoro().ApriLavoro) {
        return;
    }
    CursoreAttesa attesa;
    comandiLavoro().ApriLavoro(cartella);
}

// ---- Activation and translation ----

QString mMain::cartellaDaRigaDiComando(const QString& riga) {
    // The whole command line names one folder, blanks included; quotes around it are dropped.
    QString cartella = QString(riga).replace(QLatin1Char('"'), QLatin1Char(' ')).trimmed();
    // Without this return an empty line would resolve to the current folder and be opened as a
    // job. Otherwise a line such as "/lavori/casa nuova/" in quotes comes out as /lavori/casa
    // nuova.
    if (cartella.isEmpty()) {
        return cartella;
    }
    // A folder named relative to where the program was started, or with the final '/' that shells
    // complete, is made the absolute folder without a final separator: the recent-jobs list keeps it
    // and the job's caption is its last element.
    return QDir::cleanPath(QDir::current().absoluteFilePath(cartella));
}

void mMain::Form_Activate() {
    TrappedOperation operazione(QStringLiteral("Attivazione"));
    // The flat style is applied to the tool bar at the first activation only; the steps below the
    // command line run at each one.
    if (primaAttivazione_) {
        operazione.step([this] { modGenerale::StileBarraPiatta(tlbComandi_); });
        primaAttivazione_ = false;
    }
    if (!rigaDiComando_.isEmpty()) {
        // Emptied before the opening: a box the opening shows re-activates this window when it closes,
        // and a failed attempt is not tried again.
        const QString riga = std::exchange(rigaDiComando_, QString());
        operazione.step([&] {
            CursoreAttesa attesa;
            const QString cartella = cartellaDaRigaDiComando(riga);
            if (!cartella.isEmpty() && comandiLavoro().ApriLavoro) {
                comandiLavoro().ApriLavoro(cartella);
            }
        });
    }
    // The list is rebuilt after the opening, so a change that the opening makes to the recent jobs
    // already shows.
    operazione.step([this] { AggiornaMenuRecenti(); });
    operazione.step([this] {
        TraduciFinestra();
        aggiornaDisponibilitaComandi();
    });
}

void mMain::TraduciFinestra() {
    for (QObject* controllo : findChildren<QObject*>()) {
        // Project windows (and everything inside them) are relabelled by themselves.
        bool inProgetto = false;
        // Climbs the parent chain from the object itself. Reaching mdiArea_ before this window
        // means the object is the area or lies inside it; reaching this window, or the end of the
        // chain, means it is one of the main window's own.
        for (const QObject* o = controllo; o != nullptr && o != this; o = o->parent()) {
            if (o == mdiArea_) {
                inProgetto = true;
                break;
            }
        }
        if (!inProgetto) {
            modLingua::TraduciControllo(controllo);
        }
    }
}

bool mMain::event(QEvent* event) {
    // The base class handles the event first, so Form_Activate runs on a window whose activation
    // has been processed. The base result is returned unchanged.
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) {
        Form_Activate();
    }
    return result;
}

// ---- Project windows ----

FinestraProgetto* mMain::progettoAttivo() const {
    // currentSubWindow still answers while another application is in front, when activeSubWindow
    // would give null. A hidden window does not count as active.
    QMdiSubWindow* attiva = mdiArea_->currentSubWindow();
    if (attiva == nullptr || attiva->isHidden()) {
        return nullptr;
    }
    // A project may be the MDI sub-window itself or the widget placed inside one; both forms are
    // recognised. The result is null for other windows.
    if (auto* progetto = dynamic_cast<FinestraProgetto*>(attiva)) {
        return progetto;
    }
    return dynamic_cast<FinestraProgetto*>(attiva->widget());
}

void mMain::aggiungiFinestraProgetto(QMdiSubWindow* finestra) {
    // The area becomes the window's parent and so owns it from here on.
    mdiArea_->addSubWindow(finestra);
    // The menu bar goes back to the main window's menus once the window is gone.
    connect(finestra, &QObject::destroyed, this, [this] {
        // destroyed is emitted while the window is being torn down, so the update is queued until
        // that is over. With this window as context, a queued call is discarded if the main window
        // goes first.
        QMetaObject::invokeMethod(
            this, [this] { aggiornaBarraMenu(); }, Qt::QueuedConnection);
    });
}

void mMain::aggiornaBarraMenu() {
    // Starts from the main window's own menus. A project window with menus replaces the whole set;
    // one that returns an empty list leaves the main menus in place.
    QList<QAction*> menu = menuPropri_;
    if (const FinestraProgetto* progetto = progettoAttivo()) {
        const QList<QMenu*> menuProgetto = progetto->menuFinestra();
        if (!menuProgetto.isEmpty()) {
            menu.clear();
            for (QMenu* m : menuProgetto) {
                menu.append(m->menuAction());
            }
        }
    }
    QMenuBar* barra = menuBar();
    // Same actions in the same order: the bar is left untouched, which spares a rebuild when
    // activation moves without changing the menus.
    if (barra->actions() == menu) {
        return;
    }
    for (QAction* azione : barra->actions()) {
        // Removing an action from the bar does not delete it, so both sets of menus can be put
        // back later.
        barra->removeAction(azione);
    }
    barra->addActions(menu);
}

void mMain::elencaFinestre(QMenu* menu) {
    // actions() returns a copy, so entries can be removed during the loop. They are taken out of
    // the menu at once but deleted only when control returns to the event loop.
    for (QAction* azione : menu->actions()) {
        if (azione->property(kElencoFinestre).toBool()) {
            menu->removeAction(azione);
            azione->deleteLater();
        }
    }
    // The first fixed entry, read after the old list is gone. Inserting each new entry before it
    // places the windows above the commands in ascending number; in an empty menu it is null and
    // the entries are appended.
    QAction* prima = menu->actions().value(0);
    const QList<QMdiSubWindow*> finestre = mdiArea_->subWindowList();
    int numero = 0;
    for (QMdiSubWindow* finestra : finestre) {
        if (finestra->isHidden()) {
            continue;
        }
        ++numero;
        auto* voce = new QAction(QLatin1Char('&') + QString::number(numero) + QLatin1Char(' ') +
                                     finestra->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&")),
                                 menu);
        voce->setProperty(kElencoFinestre, true);
        voce->setCheckable(true);
        voce->setChecked(finestra == mdiArea_->currentSubWindow());
        // The window may be destroyed while its entry still exists; the QPointer then turns null
        // and the click does nothing.
        connect(voce, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(finestra)] {
            if (w) {
                mdiArea_->setActiveSubWindow(w);
            }
        });
        menu->insertAction(prima, voce);
    }
    // The separator is added only below a non-empty list, and it bears the same mark so that the
    // next rebuild removes it too.
    if (numero > 0) {
        QAction* riga = new QAction(menu);
        riga->setSeparator(true);
        riga->setProperty(kElencoFinestre, true);
        menu->insertAction(prima, riga);
    }
}

namespace {

// The project windows that can be arranged: shown and not minimised.
QList<QMdiSubWindow*> finestreDaDisporre(QMdiArea* area) {
    QList<QMdiSubWindow*> result;
    for (QMdiSubWindow* finestra : area->subWindowList()) {
        if (!finestra->isHidden() && !finestra->isMinimized()) {
            result.append(finestra);
        }
    }
    return result;
}

// Places the windows one after another across (`affiancate` true: side by side) or down the area.
void disponi(QMdiArea* area, bool affiancate) {
    const QList<QMdiSubWindow*> finestre = finestreDaDisporre(area);
    if (finestre.isEmpty()) {
        return;
    }
    const QRect spazio = area->viewport()->rect();
    const int n = static_cast<int>(finestre.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* finestra = finestre.at(i);
        // A maximised window must return to its normal state first, or the geometry set next would
        // not be the one shown.
        finestra->showNormal();
        if (affiancate) {
            // Both edges come from the same formula, so one window's right edge is the next one's
            // left edge and rounding leaves no gap. A width of 1000 for three windows gives edges
            // 0, 333, 666 and 1000, hence widths of 333, 333 and 334.
            const int x0 = spazio.width() * i / n;
            const int x1 = spazio.width() * (i + 1) / n;
            finestra->setGeometry(x0, 0, x1 - x0, spazio.height());
        } else {
            // The same division downwards: a height of 500 for three windows gives edges 0, 166,
            // 333 and 500.
            const int y0 = spazio.height() * i / n;
            const int y1 = spazio.height() * (i + 1) / n;
            finestra->setGeometry(0, y0, spazio.width(), y1 - y0);
        }
    }
}

} // namespace

void mMain::mnSovrapponi_Click() {
    mdiArea_->cascadeSubWindows();
}

void mMain::mnAffOr_Click() {
    // Tiled horizontally: each window as wide as the area, one below the other.
    disponi(mdiArea_, false);
}

void mMain::mnAffVert_Click() {
    // Tiled vertically: each window as high as the area, side by side.
    disponi(mdiArea_, true);
}

void mMain::mnDisponiIcone_Click() {
    // The minimised windows in a row along the bottom of the area, from the left.
    const QRect spazio = mdiArea_->viewport()->rect();
    int x = 0;
    // y is the lower edge of the current row. In an area of 500 x 300, windows of 200 x 30 go to
    // (0, 270) and (200, 270); the third would end at 600, so it starts a new row at (0, 240).
    int y = spazio.height();
    for (QMdiSubWindow* finestra : mdiArea_->subWindowList()) {
        if (finestra->isHidden() || !finestra->isMinimized()) {
            continue;
        }
        const QSize dimensione = finestra->size();
        // The test on x keeps a window wider than the whole area at the start of its row instead
        // of leaving that row empty.
        if (x > 0 && x + dimensione.width() > spazio.width()) {
            x = 0;
            y -= dimensione.height();
        }
        finestra->move(x, y - dimensione.height());
        x += dimensione.width();
    }
}

// ---- Exit ----

bool mMain::ciSonoProgettiAperti() const {
    // When the function is set, its answer alone decides. Otherwise any sub-window that is not
    // hidden counts as an open job.
    if (comandiLavoro().CiSonoProgettiAperti) {
        return comandiLavoro().CiSonoProgettiAperti();
    }
    for (const QMdiSubWindow* finestra : mdiArea_->subWindowList()) {
        if (!finestra->isHidden()) {
            return true;
        }
    }
    return false;
}

void mMain::closeEvent(QCloseEvent* event) {
    // Every project window is asked to close first; each saves what it keeps and unloads.
    mdiArea_->closeAllSubWindows();
    if (ciSonoProgettiAperti()) {
        // A project window stayed open: so does the program, and nothing is written. One that waits
        // for its command to end closes once it has; the program's close follows it then.
        event->ignore();
        for (QMdiSubWindow* finestra : mdiArea_->subWindowList()) {
            const auto* progetto = dynamic_cast<const FinestraProgetto*>(finestra);
            if (progetto != nullptr && progetto->ChiusuraRinviata()) {
                // The zero timer calls close() after this event has returned, and the new attempt
                // passes through all these checks again. One waiting window is enough to schedule
                // it, so the loop stops there.
                QTimer::singleShot(0, this, [this] { close(); });
                break;
            }
        }
        return;
    }
    // Reached only when no project is open any more, so the settings written include what the
    // project windows changed in them while closing.
    modGenerale::ScriviIni();
    event->accept();
}
