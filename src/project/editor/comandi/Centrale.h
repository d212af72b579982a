#pragma once

#include "project/editor/comandi/ComandoPiano.h"

// The boiler-room edits: the resize (code 31, the sides through the point as clicked)
// and the move (code 32, the snapped point) of the picked boiler room, its ghost following the
// cursor; the pipe ends on its connection follow. The boiler-room popup arms it (PopupCentrale).
class ComandoCentrale : public ComandoConCopia {
public:
    enum class Modifica { Scala, Sposta };
    // `idCopia`: the ghost in the working database, drawn by the starter.
    ComandoCentrale(PlanEditor& editor, Modifica modifica, QString idCopia = {})
        : ComandoConCopia(editor, std::move(idCopia)), modifica_(modifica) {}

    // The popup's item on the picked boiler room (IdCentraleSelezionata, which every item keeps): the
    // move or the resize armed, with a ghost of the boiler room in the working database; nothing
    // without a picked id or when its insert is gone.
    static void avvia(PlanEditor& editor, Modifica modifica);

    std::int16_t StatoComando() const override { return scala() ? 31 : 32; }

    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

private:
    bool scala() const { return modifica_ == Modifica::Scala; }
    // The boiler room takes the ghost's size (scala) or its place (X, Y); the pipe ends on it follow.
    // A missing ghost only clears the prompt.
    void conferma(double X, double Y);

    Modifica modifica_;
};

// The boiler room's placement, from the pipe bar: one point asked on the plan (SNAP applied) and the
// boiler room put there: the first one on layer "ANDATARITORNO" at the window's scale, shown without a
// redraw; an existing one moves there with the end of the pipe on its connection point, and the plan
// is redrawn. Only a point given acts; Esc or the right button place nothing. The prompt is cleared at
// every end.
class ComandoPosizionaCentrale : public ComandoModale {
public:
    using ComandoModale::ComandoModale;
    void esegui() override;
};

// The boiler-room popup's quarter turn clockwise (0, 270, 180, 90, 0) about its insertion point; the
// pipe on its connection point follows. Nothing without a picked id or when its insert is gone.
class ComandoRuotaCentrale : public ComandoModale {
public:
    using ComandoModale::ComandoModale;
    void esegui() override;
};

// The boiler-room popup's deletion, without a question; its pipes and their rows stay.
class ComandoCancellaCentrale : public ComandoModale {
public:
    using ComandoModale::ComandoModale;
    void esegui() override;
};
