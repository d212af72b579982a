#pragma once

#include "drawing/PianoLavoro.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class PlanEditor;

// A point of the plan as a click or a mouse move gives it (drawing units): X, Y on the snap lattice
// when SNAP is on, xGrezzo, yGrezzo as the cursor was. Windows, pipe ends and the boiler room's resize
// take the point as clicked; the drawing steps take it snapped.
struct PuntoPiano {
    double X = 0, Y = 0;
    double xGrezzo = 0, yGrezzo = 0;
};

// One plan command, armed on the editor (PlanEditor::ArmaComando) until it ends. Its states are its
// own: a private enum of each class, which only the command moves on. A command reaches the plan, the
// user and the pipe network through the editor; each event runs inside the editor's plan step, so
// whatever it writes is kept or dropped whole.
class ComandoPiano {
public:
    explicit ComandoPiano(PlanEditor& editor) : editor_(editor) {}
    virtual ~ComandoPiano() = default;
    ComandoPiano(const ComandoPiano&) = delete;
    ComandoPiano& operator=(const ComandoPiano&) = delete;

    // The code of the command's present step, as the editor reports it (PlanEditor::StatoComando):
    // each class computes it from its own state here, and nothing reads the state back from it.
    virtual std::int16_t StatoComando() const = 0;

    // A left click on the plan.
    virtual void clickSinistro(const PuntoPiano& p) = 0;
    // A right click on the plan: the command's cancel, or its popup.
    virtual void clickDestro(const PuntoPiano& p) = 0;
    // A mouse move: the rubber band or the ghost follows. Nothing by default.
    virtual void movimento(const PuntoPiano& p);
    // The command is abandoned (another one armed, Esc, a failed click): as its own cancel would, so
    // that nothing it drew or committed half-way is left for the next command. By default its right
    // click at the last click; the editor ends the command afterwards whatever this did.
    virtual void abbandona();
    // A popup item of the command's own popup (the outline's, the polyline's): true when the command
    // knows the item and ran it.
    virtual bool voce(const QString& nome);
    // The prompt of the state the command is in: what the prompt line shows again once a refusal's
    // reason has been read (PlanEditor::rifiutaPunto). Empty for a command that keeps the reason.
    virtual QString prompt() const;

protected:
    PlanEditor& editor() const { return editor_; }
    // The point becomes the last click, where the next rubber band starts.
    void primoPunto(double x, double y);
    // The rubber line from the last click to the snapped point (ORTHO as set); gives the point with
    // the line's end as drawn.
    PuntoPiano aggiornaLineaElastica(const PuntoPiano& p);
    // The same, with the side's length in whole metres beside the plan.
    void lineaElastica(const PuntoPiano& p);
    // The rubber rectangle from the last click to (x, y).
    void rettangoloElastico(double x, double y);
    // Whole metres from the last click to the snapped point.
    long metriDalClick(const PuntoPiano& p);

    // --- the steps every command may end or refuse with (the runner's own, see PlanEditor) ---
    // The command ends: no code, the prompt cleared, the plan redrawn when asked.
    void fine(bool ridisegna);
    // The command ends without a word to the user.
    void terminaComando();
    // A refused click: a beep and the reason in the prompt line. Clicks during a short pause after it
    // are discarded; the reason stays until the first mouse move after the pause, which puts back the
    // prompt of the state the armed command is in (prompt()), so that a point the command still holds
    // is never held without saying so. A command that ends or is armed meanwhile, or a click that goes
    // on, leaves the prompt line to its own.
    void rifiutaPunto(const QString& motivo);
    // The same for a modal loop of point inputs with no command armed (the pillars): `prompt` comes
    // back at the first mouse move after the pause while a point input is still under way.
    void rifiutaPunto(const QString& motivo, const QString& prompt);
    // A refusal's reason is not to be replaced any more: the loop that refused has ended.
    void dimenticaRifiuto();
    // Shows the command's or an object's popup and runs the item chosen; the item's name, empty when
    // closed without a choice.
    QString apriPopup(const QString& popup, const QStringList& voci);

    // --- drawing steps the commands share ---
    // Adds a segment of the outline or a polyline on `layer`, under `id` (a new id when empty, given
    // back), shown, and makes its end the last click.
    void registraSegmento(const QString& layer, QString& id, double x1, double y1, double x2, double y2);
    // The working drawing emptied: rubber bands, ghosts and markers go.
    void svuotaAppoggio();
    // The side-length readout beside the plan is hidden.
    void nascondiLato();
    // The drawing a pipe node's stored drawing name names: only the main and the unit-heater drawings.
    static std::optional<PianoLavoro::DisegnoPiano> disegnoNodo(const QString& database);

private:
    PlanEditor& editor_;
};

// A command that runs to its end as soon as it is started, through its own modal point inputs and
// dialogs on the control, and is never armed: no click of the plan reaches it, so the plan reports no
// code while it runs and the armed command, if any, stays armed.
class ComandoModale : public ComandoPiano {
public:
    using ComandoPiano::ComandoPiano;

    virtual void esegui() = 0;

    std::int16_t StatoComando() const final { return 0; }
    void clickSinistro(const PuntoPiano&) final {}
    void clickDestro(const PuntoPiano&) final {}
    void abbandona() final {}
};

// A command that moves an object by its ghost copy in the working database: the starter draws the
// ghost and gives its id.
class ComandoConCopia : public ComandoPiano {
public:
    ComandoConCopia(PlanEditor& editor, QString idCopia)
        : ComandoPiano(editor), idCopia_(std::move(idCopia)) {}
    const QString& idCopia() const { return idCopia_; }

protected:
    QString idCopia_;
};
