#pragma once

#include "drawing/PosizioniRuotate.h"
#include "project/editor/RotazioneVentilari.h"
#include "project/editor/comandi/ComandoPiano.h"

#include <optional>
#include <vector>

// The window selection of unit heaters (codes 37 and 38, the corners as clicked): the units inside
// become the editor's selection and the unit-heater popup opens on them.
class ComandoSelezioneVentilari : public ComandoPiano {
public:
    explicit ComandoSelezioneVentilari(PlanEditor& editor) : ComandoPiano(editor) {}

    std::int16_t StatoComando() const override;
    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

private:
    enum class Stato { PrimoAngolo, SecondoAngolo };
    // The unit heaters whose insertion point lies strictly inside the window, each with its offset
    // from the window's centre, highlighted in red; nothing found leaves one empty entry.
    void seleziona(double x1, double y1, double x2, double y2);

    Stato stato_ = Stato::PrimoAngolo;
};

// The move of the picked unit heater or of the selection (code 13): the ghosts follow the cursor;
// the left click puts the units down unless one would leave its zone, the right click cancels.
class ComandoSpostaVentilari : public ComandoConCopia {
public:
    // `idCopia`: the ghost of a single unit (a selection's ghosts are in its entries).
    explicit ComandoSpostaVentilari(PlanEditor& editor, QString idCopia = {})
        : ComandoConCopia(editor, std::move(idCopia)) {}

    // The unit-heater popup's item: the move of the picked unit or of the window selection armed, a
    // ghost of each unit in the working database at the unit's place; nothing is armed for a picked
    // unit that is not drawn.
    static void avvia(PlanEditor& editor);

    // One step only: the units follow the cursor until they are put down.
    std::int16_t StatoComando() const override { return 13; }
    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;
    QString prompt() const override;

private:
    // The ghosts follow the cursor.
    void trascina(double X, double Y);
    // Takes the ghosts away; false when the move has nothing left to put down: a window that found no
    // unit, or a single unit whose ghost is gone (the working drawing was emptied meanwhile).
    bool togliCopie();

    // Where each unit of the move goes: its symbol, its job row (none for a unit without one) and its
    // new point, on the snap lattice with SNAP on.
    struct MossaVentilaro {
        QString idSimbolo;
        std::optional<PosizioniRuotate::RigaSimbolo> riga;
        double x = 0, y = 0;
    };
    std::vector<MossaVentilaro> mosseVentilari(double X, double Y);
    // Empty when every unit of the move stays strictly inside its own zone; otherwise the refusal that
    // names (by its label) the first unit that would leave it.
    QString rifiutoSpostamento(const std::vector<MossaVentilaro>& mosse);
    // Puts the units down where mosseVentilari places them, with their labels, attachments and pipe
    // ends; the click has refused a move that takes a unit out of its zone. True when the plan must be
    // redrawn. The selection is no longer active afterwards.
    bool sposta(const std::vector<MossaVentilaro>& mosse);
};

// The unit-heater popup's turns, run at once: the picked unit or every unit of the selection about
// its own insertion point, by the item's rule; labels, attachments and the pipe ends on them follow.
class ComandoRuotaVentilari : public ComandoModale {
public:
    ComandoRuotaVentilari(PlanEditor& editor, RotazioneVentilari::Comando comando)
        : ComandoModale(editor), comando_(comando) {}
    void esegui() override;

private:
    RotazioneVentilari::Comando comando_;
};
