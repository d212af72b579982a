#pragma once

#include <QString>

class QMdiSubWindow;
class QWidget;

// What project windows, the job operations and the options dialog need of the window that holds the project
// windows (the main window implements it). Each of them is handed the host it serves; none reaches for the
// main window itself.
class OspiteProgetti {
public:
    // Shows or hides the job commands: the print button and the job items of the File menu.
    virtual void MostraComandiProgetto(bool visibile) = 0;
    // Shows or hides the zoom buttons of the tool bar.
    virtual void MostraPulsantiZoom(bool visibile) = 0;
    // Opens the job of the recent-jobs item `indice` (0 to 3).
    virtual void ApriRecente(int indice) = 0;
    // File > New... and File > Open...: the new/open dialog, then the job.
    virtual void mnNuovo_Click() = 0;
    virtual void ApriLavoro2() = 0;
    // Adds a project window (a QMdiSubWindow) to the host's windows.
    virtual void aggiungiFinestraProgetto(QMdiSubWindow* finestra) = 0;
    // Writes a prompt or a message into the status bar's free panel.
    virtual void ScriviStato(const QString& testo) = 0;
    // The recent-jobs items again from the settings.
    virtual void AggiornaMenuRecenti() = 0;
    // Relabels the host's own menus, tool bar and status bar in the current language.
    virtual void TraduciFinestra() = 0;
    // The window the job dialogs open over.
    virtual QWidget* finestraOspite() = 0;

protected:
    ~OspiteProgetti() = default;
};
