#pragma once

#include "core/Progress.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

// What the plan editor needs of the window the user sees and answers: the prompt, a beep, popups,
// the readouts beside the plan, the three plan dialogs, the command lock, a timer and the page shown.
// The project window implements it (a recording double in the tests). Nothing here reaches the plan:
// the editor has the plan itself (PianoLavoro), so no widget is in its reach.
class PlanHost {
public:
    virtual ~PlanHost() = default;

    // The workflow page shown: 1 general data ... 8 pipe calculation.
    virtual std::int16_t PaginaAttiva() const = 0;

    // --- prompt, sound, popups ---
    // Writes the prompt panel of the status bar (an empty text clears it).
    virtual void ScriviStato(const QString& testo) = 0;
    virtual void Beep() = 0;
    // Opens the named popup at the cursor with only the items named visible, and waits: the name of
    // the chosen item, or an empty text when it was closed without a choice.
    virtual QString MostraPopup(const QString& popup, const QStringList& vociVisibili) = 0;

    // --- readouts beside the plan ---
    // The cursor's coordinates in metres, as the mouse moves.
    virtual void ScriviCoordinate(double xMetri, double yMetri) = 0;
    // Which readout a length goes to: the side of an outline, line or polyline beside the plan, or the
    // side of a pipe in the pipe page's frame.
    enum class Lunghezza { Lato, Tubo };
    // The length of the side being drawn, in whole metres; the side readout is hidden when `visibile`
    // is false (the pipe frame's stays).
    virtual void MostraLunghezza(Lunghezza dove, bool visibile, long metri) = 0;
    // Whether a row change of the zone or unit-heater grid highlights its zone; gives the setting it
    // replaces, so a command that changes the grids' rows can switch it off and give it back.
    virtual bool ImpostaEvidenziaZona(bool attiva) = 0;

    // --- dialogs and locks ---
    // The side bar and the plan menus disabled (true) while a modal plan command runs, and given back
    // (false).
    virtual void BloccaComandi(bool bloccati) = 0;
    // The text-size dialog on the two heights in metres (labels, network numbers); true on OK with
    // the values it gave.
    virtual bool ChiediDimensioniTesti(double& termo, double& rete) = 0;
    // The new-text dialog, modal, with the unit "m" and the height (m) and rotation given; true on OK
    // with the text, height and rotation it gave.
    virtual bool ChiediNuovoTesto(QString& testo, double& metri, double& rotazione) = 0;
    // What the dressing-properties dialog shows and gives back: colour 1 to 14 and line code, or, for a
    // text (Testo not empty), colour, text, height in metres and rotation.
    struct ProprietaVestizione {
        QString Testo;
        std::int16_t IndiceColore = 7;
        std::int16_t TipoLinea{0};
        double Dimensione{0};
        double Rotation{0};
    };
    // The dressing-properties dialog, modal, with the unit "m"; true on OK with the values it gave.
    virtual bool ChiediProprietaVestizione(ProprietaVestizione& valori) = 0;
    // What the door-unit picker is opened on and gives back: the catalogue, the job's supply
    // temperature (it lists the units for it), the model (-1 none) and coil kind (1 steel, 2 copper)
    // to preselect, and whether it updates a placed unit (buttons OK and Annulla) or places new ones
    // (Inserisci and Chiudi). A choice gives the model's key, name and coil kind.
    struct SceltaUSP {
        QString percorsoCatalogo;
        double tMandata{0};
        std::int32_t idModello = -1;
        std::int16_t tipoTubi = 1;
        bool aggiornamento = false;
        QString nomeModello;
    };
    // The door-unit picker, modal; true when a model was chosen.
    virtual bool ScegliUSP(SceltaUSP& scelta) = 0;

    // --- deferred calls ---
    // Runs `azione` once, after `millisecondi`, from the event loop (never a blocking wait).
    virtual void Temporizza(int millisecondi, std::function<void()> azione) = 0;

    // --- long runs ---
    // Where a long run of the plan is shown (the busy pointer, then its progress with Cancel) under
    // the command's name; none: shown nowhere.
    virtual std::unique_ptr<ProgressDisplay> Avanzamento(const QString& titolo) {
        (void)titolo;
        return nullptr;
    }
};
