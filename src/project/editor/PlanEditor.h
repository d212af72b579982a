#pragma once

#include "drawing/PianoLavoro.h"
#include "drawing/PlanContext.h"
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

class ComandoPiano;
class DrawingControl;

// A unit heater of a window selection: its insert, block, offset from the window's centre and the
// id of its ghost copy while the selection is moved.
struct VentilaroSelezionato {
    QString Id;
    QString Blocco;
    double dx = 0, dy = 0;
    QString IdCopia;
};

// What the last right click with no command armed picked, for the items of the popup it opened; a
// window selection of unit heaters (SelezioneMultiplaAttiva) stands for the single pick.
struct SelezionePiano {
    QString IdVentilaroSelezionato, BloccoVentilaroSelezionato;
    // The picked unit heater's job row.
    std::optional<PosizioniRuotate::RigaSimbolo> RigaVentilaroSelezionato;
    QString IdUSPSelezionata;
    QString IdTuboSelezionato;
    QString IdCentraleSelezionata;
    QString IdVestizioneSelezionata;
    bool VestizioneSelezionataPoligono = false;
    bool SelezioneMultiplaAttiva = false;
    std::vector<VentilaroSelezionato> VentilariSelezionati;
};

// The plan editor of a project window: it runs the plan commands (one class each, in comandi/) on the
// open plan (PianoLavoro: its drawing control, job database, paths and settings), asks the user
// through PlanHost and reaches the pipe network through PipeServices. It holds the armed command, runs
// each click, popup item and menu command as one plan step, abandons a command, and picks the object
// under a right click for its popup. The window creates it at load and owns it.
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

    // --- the armed command ---
    // The code of the armed command's step (ComandoPiano::StatoComando), 0 when none is armed.
    std::int16_t StatoComando() const;
    bool ComandoArmato() const { return comando_ != nullptr; }
    // The armed command when it is a C, else nullptr.
    template <typename C> C* comando() const { return dynamic_cast<C*>(comando_.get()); }
    // Arms a command: the one in progress is first abandoned as its own cancel would, then `comando`
    // is armed and its prompt written. Every starter of a plan command goes through here.
    void ArmaComando(std::unique_ptr<ComandoPiano> comando, const QString& prompt);
    // The same without writing a prompt.
    void ArmaComando(std::unique_ptr<ComandoPiano> comando);
    // Abandons the command in progress (code 0 afterwards).
    void AnnullaComandoInCorso();
    // Esc on the plan: the armed command is abandoned as its own cancel would, its prompt cleared; the
    // next click starts nothing.
    void TastoEsc();

    // What the last right click picked (and the window selection of unit heaters).
    SelezionePiano& selezione() { return selezione_; }
    const SelezionePiano& selezione() const { return selezione_; }

    // Whether a popup was shown and closed without a choice: the next left click only redraws.
    bool PopupAppenaMostrato() const { return popupAppenaMostrato_; }
    void ImpostaPopupAppenaMostrato(bool mostrato) { popupAppenaMostrato_ = mostrato; }

    // --- zone colours ---
    // The colour cycle of new zones from its start: 8, 9, 10, 11, 12, 13.
    void InizializzaColoriZone();
    const std::array<long, 6>& ColoriZone() const { return coloriZone_; }
    std::int16_t IndiceColoreZona() const { return indiceColoreZona_; }
    // The colour of the next zone; the cycle moves on.
    long ProssimoColoreZona();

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

    // --- running the commands ---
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
    // Runs a chosen popup item as one step: clears PopupAppenaMostrato, then the armed command's own
    // item or the item's handler (an unknown name runs nothing).
    void EseguiVocePopup(const QString& voce);
    // The handler of an object popup's item by its name (the command it starts); nullptr for a name no
    // such popup holds.
    using GestoreVoce = void (*)(PlanEditor& editor);
    static GestoreVoce gestoreVoce(const QString& voce);
    // The right click with no command armed: the object under the point by page, its popup.
    void SelezionaOggetto(double X, double Y);

    // --- steps the commands share ---
    // The command ends: no code, the prompt cleared, the plan redrawn when asked.
    void fine(bool ridisegna);
    // The command ends without a word to the user.
    void terminaComando();
    // A refused click: a beep and the reason in the prompt line. Clicks during a short pause after it
    // are discarded; the reason stays until the first mouse move after the pause, which puts back the
    // prompt of the state the armed command is in (ComandoPiano::prompt), so that a point the command
    // still holds is never held without saying so. A command that ends or is armed meanwhile, or a
    // click that goes on, leaves the prompt line to its own.
    void rifiutaPunto(const QString& motivo);
    // The same for a modal loop of point inputs with no command armed (the pillars): `prompt` comes
    // back at the first mouse move after the pause while a point input is still under way.
    void rifiutaPunto(const QString& motivo, const QString& prompt);
    // A refusal's reason is not to be replaced any more: the loop that refused has ended.
    void dimenticaRifiuto();
    // Adds a segment of the outline or a polyline on `layer`,
    // under `id` (a new id when empty, given back), shown, and makes its end the last click.
    void registraSegmento(const QString& layer, QString& id, double x1, double y1, double x2, double y2);
    void svuotaAppoggio();
    void nascondiLato();
    // Shows an object's or a command's popup and runs the item chosen; the item's name, empty when
    // closed without a choice.
    QString apriPopup(const QString& popup, const QStringList& voci);
    // The drawing a pipe node's stored drawing name names: only the main and the unit-heater drawings.
    static std::optional<PianoLavoro::DisegnoPiano> disegnoNodo(const QString& database);
    // The name the user knows a zone by (its description), from its drawing id.
    QString nomeZona(const QString& idGrafico);

    // --- the dressing popup (the other popup items start their commands: VociPopup.cpp) ---
    // Items of the dressing popup, on the picked element: the element goes (a rectangle keeps its
    // entity record and loses its vertices); its colour and line type are changed.
    void mnEliminaVestizione_Click();
    void mnCambiaProprieta_Click();

    // Items of the popups that the picks open.
    static const QStringList VociPopupVentilaro, VociPopupVentilaroUSP, VociPopupTubazione, VociPopupCentrale,
        VociPopupVestizione;

    // Where a moved or turned unit's attachment was and goes: the pipe end on it follows.
    struct SpostamentoAttacco {
        QString id;
        double xPrec, yPrec, xNuovo, yNuovo;
    };
    // Run with the unit-heater database closed.
    void spostaTubiAttacchi(const std::vector<SpostamentoAttacco>& spostamenti);
    // On the open unit-heater database: the unit's label and attachments placed for its point and
    // rotation, each attachment's move appended for its pipes; nothing when the geometry has no place
    // for that block or angle.
    void ricollocaAttorno(const PosizioniRuotate::RigaSimbolo& riga, double x, double y, double rotazione,
                          double xRif, double yRif, bool mantieniLato,
                          std::vector<SpostamentoAttacco>& spostamenti);

private:
    void clickSinistroConSnap(double X, double Y);
    // The right-click picks by page: a unit heater (4), a door unit (6), a pipe or else the boiler
    // room (7), a dressing element (2); each opens its object's popup.
    void scegliVentilaro(double X, double Y);
    void scegliUSP(double X, double Y);
    void scegliTuboOCentrale(double X, double Y);
    void scegliVestizione(double X, double Y);
    // The commands ended during the event in progress are kept until it has returned.
    void ritira();

    std::unique_ptr<ComandoPiano> comando_;
    std::vector<std::unique_ptr<ComandoPiano>> ritirati_;
    int eventiAperti_ = 0; // events of the user in progress (a popup item inside a click is a second)
    SelezionePiano selezione_;
    bool popupAppenaMostrato_ = false;
    std::array<long, 6> coloriZone_{};
    std::int16_t indiceColoreZona_ = 0;

    bool rifiutoInCorso_ = false;
    // The prompt a refusal's reason gives way to at the next mouse move: that of the armed command's
    // state, or the text of a modal loop.
    struct PromptDopoRifiuto {
        bool delComando = true;
        QString testo;
    };
    std::optional<PromptDopoRifiuto> promptDopoRifiuto_;
    void rifiuta(const QString& motivo);
    void ripristinaPrompt();
    bool passoAperto_ = false;
    bool abbandonoInCorso_ = false; // a failed click's command is being abandoned

    PianoLavoro& piano_;
    DrawingControl& dbc_;
    PlanHost& host_;
    std::unique_ptr<PipeServices> tubi_;
};
