#pragma once

#include "project/editor/comandi/ComandoPiano.h"

// The move of the picked door unit (code 49, armed by ComandiUSP::mnSpostaVentilaroUSP_Click), its
// ghost following the snapped cursor; the click puts the unit down within its zone
// (ComandiUSP::SpostaUSP), the right click only takes the ghost away.
class ComandoSpostaUSP : public ComandoConCopia {
public:
    ComandoSpostaUSP(PlanEditor& editor, std::int16_t codice = 49, QString idCopia = {})
        : ComandoConCopia(editor, codice, std::move(idCopia)) {}

    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

private:
    // Takes the ghost away; with `conferma` the unit is moved (sposta). True when the ghost was
    // missing or the unit moved.
    bool confermaSposta(double X, double Y, bool conferma);
    // Moves the door unit within its zone.
    bool sposta(double X, double Y);
};
