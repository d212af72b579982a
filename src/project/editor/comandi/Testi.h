#pragma once

#include "project/editor/comandi/ComandoPiano.h"

// The annotation texts found by a window (two corners, as clicked): deleted (codes 19 and 20), the
// first one edited in the properties dialog (33 and 34) or moved to a point picked (35 and 36).
class ComandoTesti : public ComandoPiano {
public:
    enum class Azione { Cancella, Modifica, Sposta };
    // `codice` is one of the six codes; it gives the action.
    ComandoTesti(PlanEditor& editor, std::int16_t codice);

    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

private:
    bool secondoAngolo() const;
    // Edits, or moves to a point picked on the plan, the first dressing text (key order) whose
    // insertion point lies strictly inside the window.
    void modifica(double x1, double y1, double x2, double y2);
    void sposta(double x1, double y1, double x2, double y2);
    // On the open main database: the id of the first dressing text inside the window, the cursor on
    // its record; empty when there is none.
    QString trova(double x1, double y1, double x2, double y2);

    Azione azione_;
    std::int16_t primo_;
};
