#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class QMenu;

// What the main window and the options dialog need of a project window (`mProgetto`, one per open
// job). The project window is a QMdiSubWindow in the main window's MDI area that also implements this
// interface; the main window finds the active one through its MDI area.
class FinestraProgetto {
public:
    virtual ~FinestraProgetto() = default;

    // The full path of the window's job database.
    virtual QString NomeFileLavoro() const = 0;

    // The menus of the window's own menu bar. Qt's MDI child windows have no menu bar of their own:
    // while the window is the active one, the main window shows these menus in place of its own.
    virtual QList<QMenu*> menuFinestra() const = 0;

    // Relabels the whole window in the current language.
    virtual void CambiaLingua() = 0;
    // Converts the texts the job stores from one language to another (nothing when they are equal).
    virtual void ConvertiLavoroPerLingua(std::int16_t vecchioOffset, std::int16_t nuovoOffset) = 0;

    // The print command of the window (toolbar button "stampa").
    virtual void StampaRelazioni() = 0;
    // The window's save-as command (the main window's File > Save as... while the window is open).
    virtual void mnSalvaConNome_Click() = 0;

    // The zoom commands of the plan (toolbar buttons "Zoom In" ... "Zoom Precedente").
    virtual void mnZoomIn_Click() = 0;
    virtual void mnZoomOut_Click() = 0;
    virtual void mnZoomAdatta_Click() = 0;
    virtual void mnZoomFinestra_Click() = 0;
    virtual void mnZoomPrecedente_Click() = 0;

    // True while the window waits to close until the command that was picking a point on its plan has
    // ended (the close was asked during the pick): the main window's own close waits for it too.
    virtual bool ChiusuraRinviata() const { return false; }
};
