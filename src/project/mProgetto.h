#pragma once

#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PianoLavoro.h"
#include "drawing/ui/mPassiGrigliaESnap.h"
#include "drawing/ui/mSettaAreaDisegno.h"
#include "network/core/TrattoRete.h"
#include "project/FinestraLavoro.h"

#include <QMdiSubWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class Database;
class DrawingCanvas;
class DrawingControl;
class GriglieFinestra;
class ProjectPlanHost;
class OspiteProgetti;
class PagineFinestra;
class PlanEditor;
struct PlanContext;
class QSqlQueryModel;
class QSqlRecord;
class QSqlTableModel;
class QStackedWidget;
class QTimer;
class sdBar;

// The window of one open job: a child window of the main window's MDI area. It owns the drawing
// control that shows the plan, the data models on the job database (one connection, shared with the
// dialogs and operations that open the same job), and the state every operation on the job shares.
//
// Life cycle: the job operations take a free slot, create the window, set NomeFileLavoro,
// NomeDirLavoro, NomeFileLavoroTemp and the Tag (the slot number), the Caption (the job folder's
// name), call AssegnaDatabaseName and show it. Closing saves the general data and never refuses;
// the unload frees the slot and, with the last job gone, hides the main window's job commands.
//
// Its parts (the pages, the calculation page and its bar, the grids, the plan's and the reports' hosts,
// the plan's print) see it as FinestraLavoro, which also holds the state the pages share (EvidenziaZona,
// PaginaAttiva ...).
class mProgetto : public QMdiSubWindow, public FinestraLavoro, public ProgettoGriglia {
    Q_OBJECT
public:
    explicit mProgetto(QWidget* parent = nullptr);
    ~mProgetto() override;

    // A new network analysis: the next pipe-grid row change restores no segment of the old one.
    void AzzeraTrattoEvidenziato();

    // --- properties ---
    // The open plan: the drawing databases' paths, the drawing settings (area, background, grid, snap,
    // switches, text heights, show flags), the block ids, and the operations on the plan as a whole.
    PianoLavoro& piano() const override { return *piano_; }
    QString IDBloccoVentorSoffitto() const { return piano_->blocchi().VentorSoffitto; }
    QString IDBloccoVentorSoffittoTarvo() const { return piano_->blocchi().VentorSoffittoTarvo; }
    QString IDBloccoVentorParete() const { return piano_->blocchi().VentorParete; }
    QString IDBloccoVentorUSP() const { return piano_->blocchi().VentorUSP; }
    QString IDBloccoTermostriscia() const { return piano_->blocchi().Termostriscia; }
    QString IDBloccoAttacco() const { return piano_->blocchi().Attacco; }
    QString IDBloccoPilastro() const { return piano_->blocchi().Pilastro; }
    QString IDBloccoCentrale() const { return piano_->blocchi().Centrale; }
    QString IDStileTesto() const { return piano_->blocchi().StileTesto; }
    // Element 0 to 2 of the network roots; no object for any other number.
    TrattiDalNodo* GetTrattiRete(int tratti) const override;
    // The network roots themselves, which an analysis replaces.
    std::array<std::unique_ptr<TrattiDalNodo>, 3>& retiAnalizzate() override { return trattiRete_; }
    // The water content of the job's system in dm³: units and the pipes of the calculation rows.
    double CalcolaContH2O() const;

    // The plan editor: the plan commands' state (command code, last click, selections, zone colours)
    // and the drawing operations on DBC. Made with the window, before its parts; it lives as long as the
    // window.
    PlanEditor& editor() const override { return *editor_; }
    // The editor's plan context with the window's current paths and settings: what the drawing
    // procedures take instead of the window.
    PlanContext& planContext() const;

    // Removes the pipes ending on a drawn unit's attachments (attacco2 may be empty) from the job and
    // from the main drawing database, which the caller has open in DBC; joins the caller's
    // transaction. Returns how many pipes went: a caller that removed any resets the analyses after
    // its commit.
    int CancellaTrattoDiTubo(const QString& attacco1, const QString& attacco2);

    // The job operations record the job among the recent ones when they give the window its path.
    void setNomeFileLavoro(const QString& path) { nomeFileLavoro_ = path; }
    QString NomeFileLavoro() const override { return nomeFileLavoro_; }
    void setNomeFileLavoroTemp(const QString& path) { nomeFileLavoroTemp_ = path; }
    QString NomeFileLavoroTemp() const { return nomeFileLavoroTemp_; }
    // The job folder with a final '/'.
    void setNomeDirLavoro(const QString& path) { nomeDirLavoro_ = path; }
    QString NomeDirLavoro() const override { return nomeDirLavoro_; }
    // The window's slot in the table of open jobs, as text.
    void setTag(const QString& tag) { tag_ = tag; }
    QString Tag() const { return tag_; }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    // The window that holds this one (its zoom buttons and job commands follow the window); none for a window
    // on its own.
    void setOspite(OspiteProgetti* ospite) { ospite_ = ospite; }
    OspiteProgetti* ospite() const override { return ospite_; }
    // Shows the window in the main window's MDI area, maximised.
    void Show();
    QString Caption() const override { return windowTitle(); }
    QWidget* finestra() override { return this; }

    // --- operations ---
    // Binds the window to its job: Apri true for an existing job, false for a new job whose folder
    // has just received the master job database. Traps nothing: a failure reaches the job operation.
    void AssegnaDatabaseName(bool Apri);
    // The plan's own operations (PianoLavoro), as the window's tests and dialogs reach them.
    void InizializzaDisegno(bool soloCrea);
    void RidisegnaTutto();
    // Discards the saved network analyses: the pipes they name are gone.
    void AzzeraAnalisiReti() override;
    // On a job opened read-only (its disk too full to save an edit) every plan command is refused where
    // it starts, a click on the plan or a command of the menus: a beep and the reason in the prompt
    // line, and true comes back.
    bool RifiutaSolaLettura() override;
    void CreaDatabaseGraficoTermo();
    void PrimoNodoSnap();

    // --- grid and snap settings ---
    // The menu item "Imposta griglia e snap...": the grid dialog filled from the window, shown modally. The
    // dialog hands its OK to SettaggioGrigliaChiuso; nothing follows here.
    void mnImpostaGriglia_Click() override;
    // The menu item "Dimensiona area disegno...": the area dialog filled from the window; its OK with a
    // value changed starts the plan anew on the new area (after the user's Yes, default No, when the plan
    // holds anything): the plan's rows emptied, new main, grid and unit-heater drawing databases, the
    // grid and snap origins and the area stored, the analyses reset. Cancel, OK with nothing changed or
    // No changes nothing.
    void mnSettaAreaDisegno_Click() override;
    mSettaAreaDisegno& dialogoArea() { return dlgArea_; }
    // True when the plan holds anything a new start would delete: zones, or any drawn entity beyond the
    // area's border (outline, pillars, texts, drawings, units).
    bool PianoConContenuto();
    // The menu item "Cancella tutto il progetto": after the user's Yes, the plan's rows emptied in one
    // transaction, then the main and unit-heater drawing databases made anew with the area's border,
    // the zone pages disabled and the analyses reset. On No nothing changes.
    void mnCancellaLocale_Click() override;
    // "Definisci <" of the grid dialog: closes it, asks for the grid node on the plan (taken in metres when
    // a point is given) and starts timerRiapriGriglia, whose tick shows the dialog again. True when a
    // point was picked. Nothing is recomputed or stored: that waits for OK.
    bool AskGrigliaPoints() override;
    // OK of the grid dialog: the snap steps taken; when the steps or the node changed (or a node was
    // picked since the last OK) the grid database made anew through the node and the plan redrawn; the
    // first snap node recomputed; the ten settings written in one update.
    void SettaggioGrigliaChiuso() override;
    mPassiGrigliaESnap& dialogoGriglia() { return dlgGriglia_; }
    // Single shot, 10 ms: brings the grid dialog back after a node was picked.
    QTimer* timerRiapriGriglia() const { return timerRiapriGriglia_; }

    // --- command lock of the pillar commands ---
    // Disables every side-bar button and the menus Modifica, Edificio, Zone and Disegno while a command
    // runs its own point input; the first lock remembers the buttons' states.
    void DisabilitaComandi() override;
    // Gives each button back the state it had before the lock, enables the four menus and lets the page
    // decide the menus again.
    void AbilitaComandi() override;
    // Zone fill codes: every zone of the job (then a redraw), or the one zone with that drawing id.
    void ImpostaRiempimentoZone(const QString& codice);
    void ImpostaRiempimentoZona(const QString& id, const QString& codice, bool ridisegna);
    void MostraPulsantiZoom(bool visibile) override;
    std::int16_t GetOpzioneSfondo() const;
    QString GetNomeFileSfondo() const;

    // The close query (never refuses) and the unload; Qt's closing runs both.
    void Form_QueryUnload();
    void Form_Unload();

    // --- FinestraProgetto ---
    QList<QMenu*> menuFinestra() const override;
    void CambiaLingua() override;
    void ConvertiLavoroPerLingua(std::int16_t vecchioOffset, std::int16_t nuovoOffset) override;
    // The print command: returns at once while a plan command waits for a point; otherwise writes the
    // general-data page, shows the print dialog and prints the plan when the dialog asks for it.
    void StampaRelazioni() override;
    void mnSalvaConNome_Click() override;
    void mnZoomIn_Click() override;
    void mnZoomOut_Click() override;
    void mnZoomAdatta_Click() override;
    void mnZoomFinestra_Click() override;
    void mnZoomPrecedente_Click() override;
    bool ChiusuraRinviata() const override { return livelloChiusuraRinviata_ > 0; }

    // --- controls other code reaches ---
    DrawingControl* DBC() const override { return dbc_; }
    DrawingCanvas* canvas() const { return canvas_; }
    QSqlTableModel* DataDatiGenerali() const override { return dataDatiGenerali_.get(); }
    QSqlTableModel* DataDatiZone() const override { return dataDatiZone_.get(); }
    QSqlQueryModel* DataDatiVentilari() const override { return dataDatiVentilari_.get(); }
    QSqlTableModel* DataDatiTubazioni() const override { return dataDatiTubazioni_.get(); }
    QSqlTableModel* dbDatiGraficiVentilari() const { return dbDatiGraficiVentilari_.get(); }
    sdBar* sdOptions() const override { return sdOptions_; }
    // The workflow pages, their menus and the drawing aids beside the plan.
    PagineFinestra& pagineFinestra() const override { return *pagineFinestra_; }
    // The zone, unit-heater and pipe grids under the plan, with their titles and detail buttons.
    GriglieFinestra& griglie() const override { return *griglie_; }
    // The page frames: 0 general data, 1 drawing page, 2 zone grid, 3 unit-heater grid, 4 pipe grid.
    QWidget* frmAzioni(int indice) const override;
    QStackedWidget* pagine() const override { return pagine_; }
    // The job database the models work on (null before binding).
    const std::shared_ptr<Database>& database() const override { return db_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void creaControlli();
    // The DatiGenerali row as the window's model holds it, and one field of it.
    QSqlRecord rigaGenerale() const;
    QVariant generale(const char* campo) const;
    double generaleNumero(const char* campo) const;
    // One edit of the DatiGenerali row: every field given, one update.
    void scriviGenerali(const QList<QPair<QString, QVariant>>& campi);
    // The general-data page, the diffuser, the language conversion and the working database at the binding of
    // an existing job; the area, grid, snap and unit-heater databases of a new job.
    void apriLavoroEsistente();
    void preparaLavoroNuovo();
    // The working database's changes, kept in memory while the window is open, written to its files.
    void scriviDatabaseAppoggio();

    // The general-data page's controls from the DatiGenerali row and back.
    void CaricaDatiGenerali();
    void AggiornaDatiGenerali();
    void SelezionaTipoDiffusore(int indice);
    void SelezionaFluido(int indice);
    void cmbFluido_Click();
    void sdOptions_BtnClick(int indice, const QString& chiave);
    // The analysed networks saved with the job: read into the three (empty) roots when the job is bound,
    // written when the window is about to close (whole or not at all).
    void CaricaAnalisiReti();
    void SalvaAnalisiReti();

    QString nomeFileLavoro_, nomeFileLavoroTemp_, nomeDirLavoro_, tag_;
    // The roots of the analysed pipe networks: 0 supply, 1 return, 2 a third that is never built.
    std::array<std::unique_ptr<TrattiDalNodo>, 3> trattiRete_;
    bool scaricato_ = false;
    // A close asked during a point pick waits for the command around the pick to return: the event
    // loop level of the pick (0: no close waiting).
    int livelloChiusuraRinviata_ = 0;
    void riprovaChiusura();

    void creaComandiGriglia();
    mPassiGrigliaESnap dlgGriglia_;
    mSettaAreaDisegno dlgArea_;
    QTimer* timerRiapriGriglia_ = nullptr;
    // A node picked on the plan since the last OK: the next OK draws the grid through it.
    bool nodoGrigliaScelto_ = false;
    // The side-bar states before the command lock; empty while unlocked.
    std::optional<std::vector<bool>> statiPrimaDelBlocco_;
    OspiteProgetti* ospite_ = nullptr;

    DrawingControl* dbc_ = nullptr;
    DrawingCanvas* canvas_ = nullptr;
    sdBar* sdOptions_ = nullptr;
    QStackedWidget* pagine_ = nullptr;
    std::array<QWidget*, 5> frmAzioni_{};
    GriglieFinestra* griglie_ = nullptr; // a child of the window

    // The connection is declared before the models on it, so the models go first.
    std::shared_ptr<Database> db_;
    std::unique_ptr<QSqlTableModel> dataDatiGenerali_;
    std::unique_ptr<QSqlTableModel> dataDatiZone_;
    std::unique_ptr<QSqlQueryModel> dataDatiVentilari_;
    std::unique_ptr<QSqlTableModel> dataDatiTubazioni_;
    std::unique_ptr<QSqlTableModel> dbDatiGraficiVentilari_;
    std::unique_ptr<PagineFinestra> pagineFinestra_;
    // The plan and the editor reach the window through its host (the plan's listener, the editor's
    // PlanHost): the host is made first and goes last; the plan outlives the editor working on it.
    std::unique_ptr<ProjectPlanHost> ospitePiano_;
    std::unique_ptr<PianoLavoro> piano_;
    std::unique_ptr<PlanEditor> editor_;
};
