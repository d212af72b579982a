#pragma once

#include "project/editor/comandi/ComandoPiano.h"

#include <functional>

// The move of the picked door unit (code 49, armed by ComandiUSP::mnSpostaVentilaroUSP_Click), its
// ghost following the snapped cursor; the click puts the unit down where `sposta` allows it (within
// its zone: ComandiUSP::SpostaUSP), the right click only takes the ghost away.
class ComandoSpostaUSP : public ComandoConCopia {
public:
    // `sposta` moves the unit to a point and tells whether it moved; without one the click only takes
    // the ghost away.
    using Sposta = std::function<bool(double X, double Y)>;
    explicit ComandoSpostaUSP(PlanEditor& editor, QString idCopia = {}, Sposta sposta = {})
        : ComandoConCopia(editor, std::move(idCopia)), sposta_(std::move(sposta)) {}

    // One step only: the ghost follows the cursor until the unit is put down.
    std::int16_t StatoComando() const override { return 49; }
    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

private:
    // Takes the ghost away; with `conferma` the unit is moved. True when the ghost was missing or the
    // unit moved.
    bool confermaSposta(double X, double Y, bool conferma);

    Sposta sposta_;
};
