#pragma once

#include "shell/OspiteProgetti.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>

class FinestraProgetto;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

// The program's multiple-document main window: every project window lives in its MDI area. It owns
// no job data: its job commands go to the job-folder operations (ComandiLavoro), its print and zoom
// buttons to the active project window, and its settings are the program-wide ones.
class mMain : public QMainWindow, public OspiteProgetti {
    Q_OBJECT
public:
    // The manufacturer's web address (menu item Collegamento Web, the status bar's "web" panel, the
    // about box).
    static const QString IndirizzoWebProduttore;

    // `rigaDiComando` is the program's whole command-line text; a job folder named there opens at the
    // first activation.
    explicit mMain(const QString& rigaDiComando = {}, QWidget* parent = nullptr);
    ~mMain() override;

    // Menu commands that project windows call as well.
    void mnNuovo_Click() override;
    void mnSalva_Click();
    void mnSalvaNome_Click();
    void mnSovrapponi_Click();
    void mnAffOr_Click();
    void mnAffVert_Click();
    void mnDisponiIcone_Click();
    void mnEsci_Click();
    void mnHelpInLinea_Click();
    void ApriLavoro2() override;

    // Shows or hides the job commands: the "stampa" button and the items Finestra, Chiudi, its
    // separator, Salva, Salva con nome... and Stampa.
    void MostraComandiProgetto(bool visibile) override;
    // Shows or hides "separatore2" and the five zoom buttons; the project window calls it on its page
    // switch and its unload.
    void MostraPulsantiZoom(bool visibile) override;

    // Rebuilds the recent-jobs items of the File menu from the settings; failures are ignored.
    void AggiornaMenuRecenti() override;
    // Opens the job of the recent-jobs item `indice` (0 to 3), as the item shows it.
    void ApriRecente(int indice) override;

    // What the window does each time it becomes the active window of the program: the flat toolbar
    // (first time only), the command-line job (once per run), the recent jobs, the captions.
    void Form_Activate();
    // The job folder a command line names: quotes dropped, blanks trimmed at both ends, made absolute
    // and without a final separator; the empty text when it names nothing.
    static QString cartellaDaRigaDiComando(const QString& riga);
    // Relabels the window's own menus, toolbar and status bar in the current language; project windows
    // in the MDI area keep their texts.
    void TraduciFinestra() override;

    // Writes a prompt or a message into the status bar's free panel.
    void ScriviStato(const QString& testo) override;
    QString testoStato() const;

    // The MDI area holding the project windows, and the active project window (nullptr when none).
    QMdiArea* areaMdi() const { return mdiArea_; }
    FinestraProgetto* progettoAttivo() const;
    // Adds a project window (a QMdiSubWindow that implements FinestraProgetto) to the MDI area.
    void aggiungiFinestraProgetto(QMdiSubWindow* finestra) override;
    QWidget* finestraOspite() override { return this; }
    // Lists the project windows in `menu`, ahead of its other items, the active one checked; choosing
    // one activates it. The project window's own Window menu uses it too.
    void elencaFinestre(QMenu* menu);

    // The toolbar entry and the menu item of a key or name, for the job-folder operations and tests.
    QAction* pulsante(const QString& chiave) const;
    QAction* voceMenu(const QString& nome) const;
    QToolBar* barraComandi() const { return tlbComandi_; }
    // The "web" panel of the status bar.
    QLabel* pannelloWeb() const { return pannelloWeb_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaMenu();
    void creaBarraComandi();
    void creaBarraStato();
    QAction* aggiungiVoce(QMenu* menu, const char* nome, int numeroTesto);
    void tlbComandi_ButtonClick(QAction* pulsante);
    void eseguiSulProgettoAttivo(void (FinestraProgetto::*comando)());
    void aggiornaBarraMenu();
    void aggiornaDisponibilitaComandi();
    bool ciSonoProgettiAperti() const;
    void apriWeb();
    void mostraInformazioni();
    void mostraOpzioni();

    QMdiArea* mdiArea_ = nullptr;
    QToolBar* tlbComandi_ = nullptr;
    QLabel* pannelloStato_ = nullptr;
    QLabel* pannelloWeb_ = nullptr;
    QHash<QString, QAction*> pulsanti_;
    QHash<QString, QAction*> voci_;
    QList<QAction*> menuPropri_; // the main window's own menus, in menu-bar order
    QList<QAction*> vociRecenti_;
    QMenu* mnFinestra_ = nullptr;
    QList<QAction*> vociElencoFinestre_;

    bool primaAttivazione_ = true;
    QString rigaDiComando_;
};
