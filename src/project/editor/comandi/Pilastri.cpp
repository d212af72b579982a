// The pillar commands: modal loops of point inputs on the window's control, each under the window's
// command lock.
#include "project/editor/comandi/Pilastri.h"

#include "core/modLingua.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PianoLavoro.h"
#include "drawing/PlaneGeometry.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"

#include <cstdint>
#include <exception>

using modLingua::Testo;
using Disegno = PianoLavoro::DisegnoPiano;

namespace {

// How long a refusal or a failed pick stays in the prompt line.
constexpr int DurataMessaggio = 500;

// Counts the prompts these commands write. The prompt line is the main window's one status bar, so
// the count is the process's: a message's timer puts the next prompt back only when no prompt of these
// commands was written since (a cancelled loop has cleared the line, another command has its own).
std::uint64_t promptScritti = 0;

void scriviPrompt(PlanEditor& editor, const QString& testo) {
    ++promptScritti;
    editor.host().ScriviStato(testo);
}

// Shows `messaggio` and, after the pause, `poi`, unless another prompt of these commands came first or
// `ancoraValido` says no. It never blocks: the next point input may already wait, and a point given
// meanwhile counts.
template <typename Condizione>
void mostraPerUnMomento(PlanEditor& editor, const QString& messaggio, const QString& poi,
                        Condizione ancoraValido) {
    scriviPrompt(editor, messaggio);
    const std::uint64_t questo = promptScritti;
    editor.host().Temporizza(DurataMessaggio, [&editor, questo, poi, ancoraValido] {
        if (promptScritti == questo && ancoraValido()) {
            scriviPrompt(editor, poi);
        }
    });
}

// The command lock for the length of one pillar command: the side bar and the plan menus locked when
// it starts; at its end, whatever the end, the prompt line cleared (unless a message is left to clear
// itself) and the window unlocked.
class BloccoComandi {
public:
    explicit BloccoComandi(PlanEditor& editor)
        : editor_(editor), eccezioniInCorso_(std::uncaught_exceptions()) {
        editor_.host().BloccaComandi(true);
    }
    BloccoComandi(const BloccoComandi&) = delete;
    BloccoComandi& operator=(const BloccoComandi&) = delete;

    // The prompt line holds a message that its own timer clears.
    void lasciaMessaggio() { pulisciPrompt_ = false; }

    ~BloccoComandi() noexcept(false) {
        const bool fallito = std::uncaught_exceptions() > eccezioniInCorso_;
        try {
            if (pulisciPrompt_ || fallito) {
                scriviPrompt(editor_, QString());
            }
            editor_.host().BloccaComandi(false);
        } catch (...) {
            // The failure that ended the command is the one to report; one while unlocking after it
            // would only hide it.
            if (!fallito) {
                throw;
            }
        }
    }

private:
    PlanEditor& editor_;
    const int eccezioniInCorso_;
    bool pulisciPrompt_ = true;
};

// A point from the user on the main drawing; true only when a point was given.
bool chiediPunto(PlanEditor& editor, double& x, double& y) {
    return editor.piano().ChiediPunto(Disegno::Main, x, y);
}

void agganciaSeSnap(PlanEditor& editor, double& x, double& y) {
    const ImpostazioniDisegno& d = editor.piano().Disegno();
    if (d.SnapAttivo) {
        PlaneGeometry::AgganciaAllaGriglia(x, y, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                           d.PassoVSnap, d.UnitaDisegno);
    }
}

bool dentroIlLocale(PlanEditor& editor, double x, double y) {
    return editor.piano().PuntoNelContorno(x, y);
}

// The pick steps shared by delete and move: the point from the user, unsnapped, then the pillar near
// it. Empty when the input was not a point or no pillar lies there (the message is then shown and
// left to clear itself).
QString scegliPilastro(PlanEditor& editor, BloccoComandi& blocco, int prompt) {
    scriviPrompt(editor, Testo(prompt));
    double x = 0, y = 0;
    if (!chiediPunto(editor, x, y)) {
        return {};
    }
    const QString id = editor.piano().PilastroVicino(x, y);
    if (id.isEmpty()) {
        blocco.lasciaMessaggio();
        mostraPerUnMomento(editor, Testo(642), QString(), [&editor] {
            // Cleared only while the plan is idle: a command started meanwhile keeps its own prompt.
            return !editor.ComandoArmato() && !editor.inputModaleInCorso();
        });
    }
    return id;
}

} // namespace

void Avvii::mnDisegnaPilastri(PlanEditor& editor) {
    // A menu item reached while another modal input waits does nothing, as every plan item.
    if (!editor.inputModaleInCorso()) {
        ComandoPilastri(editor, ComandoPilastri::Azione::Disegna).esegui();
    }
}

void Avvii::mnCancellaPilastri(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        ComandoPilastri(editor, ComandoPilastri::Azione::Cancella).esegui();
    }
}

void Avvii::mnSpostaPilastro(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        ComandoPilastri(editor, ComandoPilastri::Azione::Sposta).esegui();
    }
}

void ComandoPilastri::esegui() {
    // However the loop ends, a refusal's reason is no longer to give way to its prompt.
    struct DimenticaRifiuto {
        ComandoPilastri& comando;
        ~DimenticaRifiuto() { comando.dimenticaRifiuto(); }
    } dimentica{*this};
    switch (azione_) {
    case Azione::Disegna:
        disegna();
        break;
    case Azione::Cancella:
        cancella();
        break;
    case Azione::Sposta:
        sposta();
        break;
    }
}

void ComandoPilastri::disegna() {
    PlanEditor& editor = this->editor();
    BloccoComandi blocco(editor);
    scriviPrompt(editor, Testo(639));
    double x = 0, y = 0;
    while (chiediPunto(editor, x, y)) {
        agganciaSeSnap(editor, x, y);
        if (dentroIlLocale(editor, x, y)) {
            editor.piano().AggiungiPilastro(x, y);
        } else {
            rifiutaPunto(Testo(640), Testo(639));
        }
    }
}

void ComandoPilastri::cancella() {
    PlanEditor& editor = this->editor();
    BloccoComandi blocco(editor);
    const QString id = scegliPilastro(editor, blocco, 641);
    if (id.isEmpty()) {
        return;
    }
    // A pillar that is no longer there is skipped without a word.
    editor.piano().CancellaEntita(Disegno::Main, id);
    editor.piano().RidisegnaTutto();
}

void ComandoPilastri::sposta() {
    PlanEditor& editor = this->editor();
    BloccoComandi blocco(editor);
    const QString id = scegliPilastro(editor, blocco, 643);
    if (id.isEmpty()) {
        return;
    }
    scriviPrompt(editor, Testo(644));
    double x = 0, y = 0;
    // A second input ended without a point moves nothing; the plan is redrawn all the same.
    if (chiediPunto(editor, x, y)) {
        agganciaSeSnap(editor, x, y);
        // A point outside the outline leaves the pillar where it was, without a word.
        if (dentroIlLocale(editor, x, y)) {
            editor.piano().SpostaInserto(Disegno::Main, id, x, y);
        }
    }
    editor.piano().RidisegnaTutto();
}
