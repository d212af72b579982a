#pragma once

#include "shell/FinestraProgetto.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class Database;
class DrawingControl;
class GriglieFinestra;
class OspiteProgetti;
class PagineFinestra;
class PianoLavoro;
class PlanEditor;
class QSqlQueryModel;
class QSqlTableModel;
class QStackedWidget;
class QWidget;
class TrattiDalNodo;
class sdBar;

// The project window as the parts it is made of see it: the pages, the calculation page and its bar,
// the grids, the plan's host, the report host and the plan's print (the pipe and door-unit bars take
// only the plan editor). Each part takes the window through this and
// never through `mProgetto` itself, so the window can hold its parts without them holding it back:
// the plan (`PianoLavoro`) and its editor, the job database and its models, the network roots, the
// frames the parts fill, the state the pages share, and the few window commands a part starts.
class FinestraLavoro : public FinestraProgetto {
public:
    // --- the state the pages share: the value each field has once the window has loaded ---
    bool EvidenziaZona = false;    // a row change of the zone or unit-heater grid highlights its zone
    std::int16_t PaginaAttiva = 0; // 1 general data ... 8 pipe calculation; no page 5
    bool PaginaCalcoloAperta = false;
    std::int16_t ReteVisualizzata = 0;
    QString RiempimentoZoneCorrente; // the zone fill code the page shown last gave every zone

    // The window's widget: the parent of the dialogs a part shows, and what a relabelling walks.
    virtual QWidget* finestra() = 0;
    // The window that holds this one; none for a window on its own.
    virtual OspiteProgetti* ospite() const = 0;
    virtual QString Caption() const = 0;
    // The job folder with a final '/'.
    virtual QString NomeDirLavoro() const = 0;

    // --- the plan, the job and its rows ---
    virtual PianoLavoro& piano() const = 0;
    // The plan and its editor are made with the window, before its parts.
    virtual PlanEditor& editor() const = 0;
    virtual DrawingControl* DBC() const = 0;
    // The job database the models work on (null before binding).
    virtual const std::shared_ptr<Database>& database() const = 0;
    virtual QSqlTableModel* DataDatiGenerali() const = 0;
    virtual QSqlTableModel* DataDatiZone() const = 0;
    virtual QSqlQueryModel* DataDatiVentilari() const = 0;
    virtual QSqlTableModel* DataDatiTubazioni() const = 0;
    // The roots of the analysed pipe networks (0 supply, 1 return, 2 never built), which an analysis
    // replaces; GetTrattiRete gives element 0 to 2, no object for any other number.
    virtual std::array<std::unique_ptr<TrattiDalNodo>, 3>& retiAnalizzate() = 0;
    virtual TrattiDalNodo* GetTrattiRete(int tratti) const = 0;

    // --- the window's frames and parts ---
    // The page frames: 0 general data, 1 drawing page, 2 zone grid, 3 unit-heater grid, 4 pipe grid.
    virtual QWidget* frmAzioni(int indice) const = 0;
    virtual QStackedWidget* pagine() const = 0;
    virtual sdBar* sdOptions() const = 0;
    virtual PagineFinestra& pagineFinestra() const = 0;
    virtual GriglieFinestra& griglie() const = 0;

    // --- window commands a part starts ---
    // True (after a beep and the reason) when the job is open read-only and no plan command may run.
    virtual bool RifiutaSolaLettura() = 0;
    // The command lock of the side bar and the plan's menus while a command asks for points.
    virtual void DisabilitaComandi() = 0;
    virtual void AbilitaComandi() = 0;
    virtual void MostraPulsantiZoom(bool visibile) = 0;
    // Discards the saved network analyses: the pipes they name are gone.
    virtual void AzzeraAnalisiReti() = 0;
    // The plan menu's commands with a dialog of the window.
    virtual void mnCancellaLocale_Click() = 0;
    virtual void mnImpostaGriglia_Click() = 0;
    virtual void mnSettaAreaDisegno_Click() = 0;

protected:
    FinestraLavoro() = default;
};
