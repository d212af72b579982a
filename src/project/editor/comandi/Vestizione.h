#pragma once

#include "project/editor/comandi/ComandoPiano.h"

// The free drawing of menu Disegno made of two points: a first click, then the second on the rubber
// band. Each class is one command; the right click cancels it in either step.
class ComandoDuePunti : public ComandoPiano {
public:
    std::int16_t StatoComando() const override;
    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

protected:
    // The codes of the command's two steps: first point, second point.
    struct Codici {
        std::int16_t primoPunto, secondoPunto;
    };
    ComandoDuePunti(PlanEditor& editor, Codici codici) : ComandoPiano(editor), codici_(codici) {}
    bool secondoPasso() const { return stato_ == Stato::SecondoPunto; }
    // The prompt once the first point is taken.
    virtual QString promptSecondo() const = 0;
    // The second point: the element is drawn and the command ends.
    virtual void secondoPunto(const PuntoPiano& p) = 0;
    // Whether the side-length readout is hidden when the command ends.
    virtual bool conLato() const { return false; }

private:
    enum class Stato { PrimoPunto, SecondoPunto };

    Codici codici_;
    Stato stato_ = Stato::PrimoPunto;
};

// A dressing rectangle (codes 7 and 8) on layer VESTIZIONE.
class ComandoRettangolo : public ComandoDuePunti {
public:
    explicit ComandoRettangolo(PlanEditor& editor) : ComandoDuePunti(editor, {7, 8}) {}
    void movimento(const PuntoPiano& p) override;

private:
    QString promptSecondo() const override;
    void secondoPunto(const PuntoPiano& p) override;
    bool conLato() const override { return true; }
};

// A dressing line (codes 9 and 10).
class ComandoLinea : public ComandoDuePunti {
public:
    explicit ComandoLinea(PlanEditor& editor) : ComandoDuePunti(editor, {9, 10}) {}

private:
    QString promptSecondo() const override;
    void secondoPunto(const PuntoPiano& p) override;
    bool conLato() const override { return true; }
};

// An arrow (codes 39 and 40) from the first point to its tip.
class ComandoFreccia : public ComandoDuePunti {
public:
    explicit ComandoFreccia(PlanEditor& editor) : ComandoDuePunti(editor, {39, 40}) {}

private:
    QString promptSecondo() const override;
    void secondoPunto(const PuntoPiano& p) override;
};

// The distance between two points (codes 41 and 42), told in a message; nothing is drawn.
class ComandoMisura : public ComandoDuePunti {
public:
    explicit ComandoMisura(PlanEditor& editor) : ComandoDuePunti(editor, {41, 42}) {}
    void clickSinistro(const PuntoPiano& p) override;

private:
    QString promptSecondo() const override;
    void secondoPunto(const PuntoPiano& p) override;

    double primoX_ = 0, primoY_ = 0; // the first point as snapped
};

// Items of the dressing popup, on the element the right click picked (the editor's selection): the
// element goes (a rectangle keeps its entity record and loses its vertices).
class ComandoEliminaVestizione : public ComandoModale {
public:
    using ComandoModale::ComandoModale;
    void esegui() override;
};

// Its colour and line type, as the properties dialog gives them.
class ComandoCambiaProprieta : public ComandoModale {
public:
    using ComandoModale::ComandoModale;
    void esegui() override;
};

namespace Vestizione {

// A colour or line code as the property dialogs take it: 256 (by layer) has no entry of its own in
// their lists, so it opens as `perLayer`.
std::int16_t codiceDialogo(std::int16_t codice, std::int16_t perLayer);

} // namespace Vestizione
