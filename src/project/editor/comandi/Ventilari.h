#pragma once

#include "project/editor/comandi/ComandoPiano.h"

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
    Stato stato_ = Stato::PrimoAngolo;
};

// The move of the picked unit heater or of the selection (code 13): the ghosts follow the cursor;
// the left click puts the units down unless one would leave its zone, the right click cancels.
class ComandoSpostaVentilari : public ComandoConCopia {
public:
    // `idCopia`: the ghost of a single unit (a selection's ghosts are in its entries).
    explicit ComandoSpostaVentilari(PlanEditor& editor, QString idCopia = {})
        : ComandoConCopia(editor, std::move(idCopia)) {}

    // One step only: the units follow the cursor until they are put down.
    std::int16_t StatoComando() const override { return 13; }
    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;
    QString prompt() const override;

private:
    // The ghosts follow the cursor.
    void trascina(double X, double Y);
    // Takes the ghosts away; with `conferma` the units are put down at (X, Y). True when the plan
    // must be redrawn.
    bool confermaSposta(double X, double Y, bool conferma);
};
