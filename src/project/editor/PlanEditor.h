#pragma once

#include "drawing/PianoLavoro.h"
#include "drawing/PlanContext.h"
#include "drawing/SegmentoTubo.h"
#include "network/NodoTubo.h"
#include "project/editor/PipeServices.h"
#include "project/editor/PlanHost.h"
#include "project/editor/PosizioniRuotate.h"
#include "project/editor/RotazioneVentilari.h"

#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DrawingControl;

// A unit heater of a window selection: its insert, block, offset from the window's centre and the
// id of its ghost copy while the selection is moved.
struct VentilaroSelezionato {
    QString Id;
    QString Blocco;
    double dx = 0, dy = 0;
    QString IdCopia;
};

// The plan editor of a project window: the state of the plan commands and the drawing operations
// they share. It works on the open plan (PianoLavoro: its drawing control, job database, paths and
// settings), asks the user through PlanHost and reaches the pipe network through PipeServices; the
// window creates it at load and owns it.
class PlanEditor {
public:
    // Without pipe services the editor answers as a plan without pipes (PlaceholderPipeServices).
    PlanEditor(PianoLavoro& piano, PlanHost& host, std::unique_ptr<PipeServices> tubi = nullptr);
    ~PlanEditor();
    PlanEditor(const PlanEditor&) = delete;
    PlanEditor& operator=(const PlanEditor&) = delete;

    DrawingControl& DBC() const { return dbc_; }
    PianoLavoro& piano() const { return piano_; }
    PlanHost& host() const { return host_; }
    PipeServices& tubi() const { return *tubi_; }
    void setPipeServices(std::unique_ptr<PipeServices> tubi);

    // The plan's context (PianoLavoro::contesto), which the plan procedures take.
    PlanContext& contesto();
    // The context as it stands (the last click, the tolerance).
    const PlanContext& contestoAttuale() const;

    // True while the control waits for a point of a modal input: a menu or popup item then returns at
    // once and a mouse move only shows the coordinates, so no command starts inside another and no
    // database is opened under it.
    bool inputModaleInCorso() const;

    // --- command state ---
    std::int16_t StatoComando = 0; // armed command and its step, 0 idle
    double Line_Ini_X = 0, Line_Ini_Y = 0, Line_End_X = 0, Line_End_Y = 0; // last pipe line hit
    double PrimoPuntoX = 0, PrimoPuntoY = 0;     // first point of the outline, line, pipe, arrow
    double SecondoPuntoX = 0, SecondoPuntoY = 0; // end point of the pipe being drawn
    std::int16_t NumeroPunti = 0;
    QString IdPolilineaCorrente;
    bool PopupAppenaMostrato = false;

    // --- objects picked by the last right click ---
    QString IdVentilaroSelezionato, BloccoVentilaroSelezionato;
    QString IdUSPSelezionata;
    QString IdTuboSelezionato;
    QString IdCentraleSelezionata;
    QString IdVestizioneSelezionata;
    bool VestizioneSelezionataPoligono = false;
    bool SelezioneMultiplaAttiva = false;
    std::vector<VentilaroSelezionato> VentilariSelezionati;

    // --- ghost copies in the working database ---
    QString IdCopiaTrascinata, IdCopiaUSP, IdCopiaCentrale;

    // --- the pipe being drawn or split ---
    std::vector<NodoTubo> NodiTuboCorrente;
    std::int16_t NumeroNodiTuboCorrente = 0;
    std::vector<SegmentoTubo> SegmentiTuboCorrente;

    // --- zone colours ---
    std::array<long, 6> ColoriZone{};
    std::int16_t IndiceColoreZona = 0;

    // The colour cycle of new zones from its start: 8, 9, 10, 11, 12, 13.
    void InizializzaColoriZone();

    // --- drawing operations (u is the window's UnitaDisegno) ---
    // An arrow on layer VESTIZIONE of the main database from (x1, y1) to its tip (x2, y2): the shaft
    // and a head of two barbs 1 m (u) back along the shaft and 35 degrees to each side, four LINE
    // records under the shaft's id, shown in their colour.
    void DisegnaFreccia(double x1, double y1, double x2, double y2);
    // A cross 1 m (u) wide under `id` in the working database, centred on the point, shown at once.
    void DisegnaMarcatore(const QString& id, double x, double y);
    // Takes the entity `id` off the view and out of the working database with all its records (every
    // marker drawn under that id); an id that is not there changes nothing.
    void CancellaEntitaAppoggio(const QString& id);
    // Applies the window's text heights to the texts already drawn: the network numbers take
    // DimTestoRete, every text of the unit-heater database DimTestoTermo (times u); then each unit
    // heater's label and attachments are placed again for the new height. Door-unit labels keep their
    // place. The plan is redrawn when a height was written.
    void AggiornaDimensioneTesti();
    // Numbers the job's zones 1, 2, 3 ... in their present order in one transaction (only Zona); the
    // window's grids read them again when there were zones.
    void RinumeraZone();

    // --- the command state machine ---
    // Runs `azione` as one step of the user: the job rows and the main and unit-heater drawings it
    // changes are kept together or not at all (PlanStep). A step begun inside another (a popup item
    // chosen during a click) is part of it. On a failure both stores are as before the step, the plan
    // is drawn again from them, and the failure goes on to the caller.
    void eseguiPasso(const std::function<void()>& azione);

    // A click on the plan (button 1 left, 2 right; drawing units): carries the armed command one step
    // on, or with no command armed picks the object under a right click and opens its popup. A left
    // click is moved to the snap lattice with SNAP on (the window corners, pipe ends and boiler-room
    // resize use the point as clicked); the first left click after a popup closed without a choice
    // only redraws. The click is one step (eseguiPasso): on a failure the command is abandoned and
    // the failure goes on to the caller (runCommand shows it). Clicks during the pause of a refused
    // point are discarded.
    void DBC_Click(int Button, double X, double Y);
    // A mouse move over the plan: the coordinates in metres always; unless a modal point input or a
    // refusal's pause is under way, the page-7 crosshair and the armed command's rubber band or ghost.
    // It writes only the readouts and the working database.
    void DBC_MouseMove(double X, double Y);
    // Arms a command: the one in progress is first abandoned as its own cancel would, then the code
    // and its prompt are set. Every starter of a plan command goes through here.
    void ArmaComando(std::int16_t codice, const QString& prompt);
    // Abandons the command in progress (code 0 afterwards).
    void AnnullaComandoInCorso();
    // Esc on the plan: the armed command is abandoned as its own cancel would, its prompt cleared; the
    // next click starts nothing.
    void TastoEsc();
    // Runs a chosen popup item as one step: clears PopupAppenaMostrato, then calls the item's handler
    // (an unknown name runs nothing).
    void EseguiVocePopup(const QString& voce);
    // The handler of a popup item by its name; nullptr for a name no popup holds.
    using GestoreVoce = void (PlanEditor::*)();
    static GestoreVoce gestoreVoce(const QString& voce);
    // The right click with no command armed: the object under the point by page, its popup.
    void SelezionaOggetto(double X, double Y);
    // The unit heater's job row of the last page-4 pick.
    std::optional<PosizioniRuotate::RigaSimbolo> RigaVentilaroSelezionato;

    // --- unit heaters: window selection, move and rotations ---
    // Arms the window selection of unit heaters (first corner awaited).
    void mnSelezioneMultiplaVentilari_Click();
    // Arms the move of the picked unit or of the window selection: a ghost of each unit in the
    // working database at the unit's place; nothing is armed for a picked unit that is not drawn.
    void mnSpostaVentilaro_Click();
    // Turn the picked unit or every unit of the selection about its own insertion point.
    void mnRuotaP45_Click();
    void mnRuotaM45_Click();
    void mnRuotaP90_Click();
    void mnRuotaM90_Click();
    void mnRuotaP180_Click();
    // Puts the moved units down at (X, Y) with their labels, attachments and pipe ends: a selection
    // at the point plus each unit's offset, a single unit at the point; with SNAP on each on the snap
    // lattice. Nothing moves when a unit would leave its zone. True when the plan must be redrawn. The
    // selection is no longer active afterwards.
    bool SpostaVentilariSelezionati(double X, double Y);
    // Where each unit of the move goes: its symbol, its job row (none for a unit without one) and its
    // new point, on the snap lattice with SNAP on.
    struct MossaVentilaro {
        QString idSimbolo;
        std::optional<PosizioniRuotate::RigaSimbolo> riga;
        double x = 0, y = 0;
    };
    std::vector<MossaVentilaro> mosseVentilari(double X, double Y);
    // Where a moved or turned unit's attachment was and goes: the pipe end on it follows.
    struct SpostamentoAttacco {
        QString id;
        double xPrec, yPrec, xNuovo, yNuovo;
    };
    // Run with the unit-heater database closed.
    void spostaTubiAttacchi(const std::vector<SpostamentoAttacco>& spostamenti);
    // Empty when every unit of the move stays strictly inside its own zone; otherwise the refusal that
    // names (by its label) the first unit that would leave it.
    QString rifiutoSpostamento(const std::vector<MossaVentilaro>& mosse);

    // --- free drawing and annotation texts (menu Disegno and its submenu Testo) ---
    // The starters arm a command of the click handler with its prompt; line and polyline also show
    // the side-length readout.
    void mnDisegnaLinea_Click();
    void mnDisegnaPolilinea_Click();
    void mnDisegnaRettangolo_Click();
    void mnInseriscifreccia_Click();
    void mnMisuraDistanza_Click();
    void mnCancellaTesto_Click();
    void mnModificaTesto_Click();
    void mnSpostaTesto_Click();
    // Asks for a text, its height and rotation, then for its point on the plan, and writes it on
    // layer VESTIZIONE; nothing on Cancel or when the point input is abandoned.
    void mnInserisciTesto_Click();
    // Items of the dressing popup, on IdVestizioneSelezionata: the element goes (a rectangle keeps
    // its entity record and loses its vertices); its colour and line type are changed.
    void mnEliminaVestizione_Click();
    void mnCambiaProprieta_Click();
    // The heights of the unit-heater labels and the network numbers: both applied to the drawn texts
    // and stored when one of them changed.
    void mnDimensioneTestoTermostriscia_Click();
    // Items of the polyline popup: the polyline or pipe being drawn is kept (a pipe is closed to its
    // end node and stored) or removed. Neither hides the side-length readout.
    void mnTerminaIns_Click();
    void mnAnnullaIns_Click();
    // Starters of the pipe deletion by window and of the multiple connection.
    void mnCancellazioneMultipla_Click();
    void mnCollegamentoMultiplo_Click();

    // --- building outline and zones (menu and popup items) ---
    // "Disegna perimetro edificio": arms the outline's first vertex, with the side readout shown.
    void mnDisegnaLocale_Click();
    // "Chiudi perimetro": turns the sides drawn into the outline polygon, closed by axis-parallel
    // sides (or straight where a corner would make it cross itself), and marks the building drawn.
    // Only while vertices are being placed; an outline that cannot close without crossing itself is
    // refused with a message and stays open.
    void mnChiudiLocale_Click();
    // "Annulla disegno": removes the sides drawn so far and marks the building undrawn.
    void mnAnnullaInsLocale_Click();
    // "Crea Zona": arms the zone's first corner.
    void mnCreaZona_Click();
    // "Cancella Zona": a point picked on the plan, a question, then the zone holding it with its
    // rows, unit heaters and their pipes; the other zones renumbered and the analyses discarded. The
    // zone pages and the item follow whether zones remain.
    void mnCancellaZona_Click();

    // --- popup item handlers, one per item; each clears PopupAppenaMostrato first ---
    // mnPopupVentilaroUSP, the picked door-curtain unit (ComandiUSP): arms the move, turns it by a
    // fixed step, changes its model, deletes it.
    void mnSpostaVentilaroUSP_Click();
    void mnRuotaP90USP_Click();
    void mnRuotaP180USP_Click();
    void mnRuotaM90USP_Click();
    void mnRuotaP45USP_Click();
    void mnRuotaM45USP_Click();
    void mnCambiaTipoVentilaroUSP_Click();
    void mnCancellaVentilaroUSP_Click();

    // mnPopupCentrale, the picked boiler room.
    // Placeholder: arms the move (the boiler-room edits).
    void mnSpostaCentrale_Click();
    // Placeholder: arms the resize (the boiler-room edits).
    void mnScalaCentrale_Click();
    // Placeholder: turns the boiler room by a quarter (the boiler-room edits).
    void mnRuotaCentrale_Click();
    // Placeholder: deletes the boiler room (the boiler-room edits).
    void mnCancellaCentrale_Click();

    // mnPopupTubazione, the picked pipe.
    // Placeholder: deletes the pipe (the pipe network).
    void mnCancellaTubo_Click();

    // Items of the popups that the picks open.
    static const QStringList VociPopupVentilaro, VociPopupVentilaroUSP, VociPopupTubazione, VociPopupCentrale,
        VociPopupVestizione;

private:
    void clickSinistroConSnap(double X, double Y);
    void clickSinistro(double X, double Y, double xGrezzo, double yGrezzo);
    void clickDestro(double X, double Y);
    // A refused click: a beep and the reason in the status bar, where it stays until the next click
    // (or the command's end); clicks during a short pause after it are discarded.
    void rifiutaPunto(const QString& motivo);
    bool prendiLineaElastica(double& x1, double& y1, double& x2, double& y2);
    // Adds a segment of the outline, polyline (layer given) or pipe (layer empty: the pipe's own).
    void registraSegmento(const QString& layer, double x1, double y1, double x2, double y2);
    void cancellaRettangoloElastico(bool ridisegnaVia);
    void svuotaAppoggio();
    void nascondiLato();
    void fine(bool ridisegna);
    QString apriPopup(const QString& popup, const QStringList& voci);
    void sceltaTuboDaCollegare(double x, double y);
    // The path of a node's drawing database: only "DBCMain" and "DBCTermo" have one.
    QString percorsoNodo(const QString& database) const;

    // Snaps a zone corner: onto an outline vertex, then an outline side, then (with zones) a zone
    // vertex and a zone side, each within TolleranzaAggancio of where the step before left it. Gives
    // the zones as read for the snap.
    std::vector<VerticePoligono> agganciaAiBordi(double& X, double& Y);
    // Whether the point lies inside the building outline or on it; true without an outline.
    bool dentroIlContorno(double X, double Y);
    // Why a zone from a to b cannot be made (no area, overlaps a zone, not inside the outline); empty
    // when it can.
    QString motivoZonaRifiutata(QPointF a, QPointF b, const std::vector<VerticePoligono>& zone,
                                const std::vector<QPointF>& contorno);
    // The name the user knows a zone by (its description), from its drawing id.
    QString nomeZona(const QString& idGrafico);
    // The zone's first corner, snapped, becomes the last click.
    void AgganciaPuntoBordi(double& X, double& Y);
    // The zone's second corner: snapped (unless the snap would collapse the zone or turn it over),
    // then refused with the reason for the user (nothing written) when the rectangle from the first
    // corner has no area, overlaps a zone (named) or does not lie wholly inside the building outline;
    // otherwise the zone is drawn, its rows written and the zone pages enabled, idZona is its
    // rectangle's id and the result is empty. Rectangle and rows belong to the click's step.
    QString CreaZonaDaRettangolo(double X, double Y, QString& idZona);
    // The dressing rectangle from the first corner (Curr_X_Click, Curr_Y_Click) to the point.
    void DisegnaRettangoloGrClick(double X, double Y);
    // Edits, or moves to a point picked on the plan, the first dressing text (key order) whose
    // insertion point lies strictly inside the window.
    void ModificaTestoVestizione(double x1, double y1, double x2, double y2);
    void SpostaTestoVestizione(double x1, double y1, double x2, double y2);
    // On the open main database: the id of the first dressing text inside the window, the cursor on
    // its record; empty when there is none.
    QString trovaTestoVestizione(double x1, double y1, double x2, double y2);
    // True when the rubber segment exists and is vertical.
    bool SegmentoTemporaneoVerticale();
    // The closing run of a pipe from its last point to its end node: one segment, or with ORTHO and
    // both coordinates different an L, vertical first when `verticale`. Returns the pipe's kind.
    int ChiudiUltimoTrattoOrtho(double x1, double y1, double x2, double y2, bool verticale);
    // Removes the polyline or pipe being drawn, as its popup's cancel does, without touching the popup
    // flag (an arming that abandons it leaves the flag alone).
    void annullaInserimento();
    // The unit heaters whose insertion point lies strictly inside the window, each with its offset
    // from the window's centre, highlighted in red; nothing found leaves one empty entry.
    void SelezioneMultiplaVentilari(double x1, double y1, double x2, double y2);
    // Takes the ghosts of the unit-heater move away; with Conferma the units are put down at (X, Y).
    // True when the plan must be redrawn.
    bool ConfermaSpostaVentilari(double X, double Y, bool Conferma);
    // The boiler room takes the ghost's size (from the unsnapped point) or its place; the pipe ends
    // on it follow. A missing ghost only clears the prompt.
    void ConfermaScalaCentrale(double X, double Y);
    void ConfermaSpostaCentrale(double X, double Y);
    // Either commit: with `scala` the new scale from (X, Y), otherwise the new point (X, Y).
    void confermaCentrale(double X, double Y, bool scala);
    // Takes the door unit's ghost away; with Conferma the unit is moved (SpostaUSP). True when the
    // ghost was missing or the unit moved.
    bool ConfermaSpostaUSP(double X, double Y, bool Conferma);
    // Moves the door unit within its zone (ComandiUSP::SpostaUSP).
    bool SpostaUSP(double X, double Y);
    // Takes the boiler room's ghost away.
    void CancellaCopiaCentrale();
    // The ghosts of the moves follow the cursor.
    void TrascinaVentilari(double X, double Y);
    void TrascinaScalaCentrale(double X, double Y);
    void TrascinaCentrale(double X, double Y);
    void TrascinaUSP(double X, double Y);
    // Turns the picked unit or the selection by the command's rule, then redraws.
    void ruotaVentilari(RotazioneVentilari::Comando comando);
    // On the open unit-heater database: the unit's label and attachments placed for its point and
    // rotation, each attachment's move appended for its pipes; nothing when the geometry has no place
    // for that block or angle.
    void ricollocaAttorno(const PosizioniRuotate::RigaSimbolo& riga, double x, double y, double rotazione,
                          double xRif, double yRif, bool mantieniLato,
                          std::vector<SpostamentoAttacco>& spostamenti);

    bool rifiutoInCorso_ = false;
    bool passoAperto_ = false;
    bool abbandonoInCorso_ = false; // a failed click's command is being abandoned
    // The zone's first corner as clicked, before the snap to the outline and the zones.
    std::optional<QPointF> primoCliccato_;
    // Sides of the outline being drawn that were committed (a click without a move draws none).
    std::int16_t latiLocale_ = 0;

    PianoLavoro& piano_;
    DrawingControl& dbc_;
    PlanHost& host_;
    std::unique_ptr<PipeServices> tubi_;
};
