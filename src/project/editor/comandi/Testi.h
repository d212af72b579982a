#pragma once

#include "project/editor/comandi/ComandoPiano.h"

// The annotation texts found by a window (two corners, as clicked): deleted (codes 19 and 20), the
// first one edited in the properties dialog (33 and 34) or moved to a point picked (35 and 36).
class ComandoTesti : public ComandoPiano {
public:
    enum class Azione { Cancella, Modifica, Sposta };
    ComandoTesti(PlanEditor& editor, Azione azione) : ComandoPiano(editor), azione_(azione) {}

    // First corner, second corner: 19 and 20 to delete, 33 and 34 to edit, 35 and 36 to move.
    std::int16_t StatoComando() const override;

    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

private:
    enum class Stato { PrimoAngolo, SecondoAngolo };

    bool secondoAngolo() const { return stato_ == Stato::SecondoAngolo; }
    // Edits, or moves to a point picked on the plan, the first dressing text (key order) whose
    // insertion point lies strictly inside the window.
    void modifica(double x1, double y1, double x2, double y2);
    void sposta(double x1, double y1, double x2, double y2);

    Azione azione_;
    Stato stato_ = Stato::PrimoAngolo;
};
