#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;

// The menu bar of a project window: File, Modifica, Edificio, Zone, Disegno, Zoom, Collegamenti and
// Help with every item, each named as the program calls it (mnFile, mnNuovo, ...) and carrying its text
// number for the relabelling. The main window shows these menus while the window is active. Items
// whose commands belong to the plan's editing tools are created (so the page table can show and hide
// them) and stay disabled until those tools exist. The plan's popup menus live here too, outside the
// menu bar; the plan's host opens them at the cursor.
class MenuProgetto : public QObject {
    Q_OBJECT
public:
    // The menus are children of `finestra`, so the window's relabelling reaches them.
    explicit MenuProgetto(QWidget* finestra);

    // The top-level menus in menu-bar order.
    const QList<QMenu*>& menus() const { return menus_; }
    // The plan's popup menus (mnPopUpLocale, mnPopUpPolilinea, ...), opened by a right click.
    const QList<QMenu*>& popups() const { return popups_; }
    // An item or menu by name (a menu answers with its menu action); nullptr for an unknown name.
    QAction* azione(const QString& nome) const;
    QMenu* menu(const QString& nome) const;

    // Shows the items the page table lists for a page.
    void ApplicaPagina(int pagina, bool localeDisegnato, int opzioneSfondo);
    // The recent-job items from the settings.
    void AggiornaRecenti();
    // Relabels every menu and item in the current language.
    void Traduci();

private:
    QMenu* nuovoMenu(QMenu* genitore, const char* nome, int testo);
    QMenu* nuovoPopup(const char* nome);
    QAction* voce(QMenu* menu, const char* nome, int testo, bool abilitata = true);
    QAction* separatore(QMenu* menu, const char* nome = nullptr);

    QWidget* finestra_;
    QList<QMenu*> menus_;
    QList<QMenu*> popups_;
    QMap<QString, QAction*> azioni_;
    QMap<QString, QMenu*> menuPerNome_;
    QList<QAction*> recenti_;
};
