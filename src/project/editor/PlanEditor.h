#pragma once

#include "drawing/PianoLavoro.h"
#include "drawing/PlanContext.h"
#include "drawing/PosizioniRuotate.h"
#include "project/editor/PipeServices.h"
#include "project/editor/PlanHost.h"
#include "project/editor/RotazioneVentilari.h"
#include "project/editor/SelezionePiano.h"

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
    // The right click with no command armed: the object under the point by page, its popup.
    void SelezionaOggetto(double X, double Y);

private:
    // The steps a command ends or refuses with touch the runner's state (the armed command, a
    // refusal's pause and the prompt after it, the popup flag): ComandoPiano gives them to each command
    // and says what each does.
    friend class ComandoPiano;
    void fine(bool ridisegna);
    void terminaComando();
    void rifiutaPunto(const QString& motivo);
    void rifiutaPunto(const QString& motivo, const QString& prompt);
    void dimenticaRifiuto();
    QString apriPopup(const QString& popup, const QStringList& voci);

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
