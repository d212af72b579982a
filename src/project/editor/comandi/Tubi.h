#pragma once

#include "project/editor/comandi/Inserimento.h"

// The pipe drawing: a pipe of one of the three circuits (supply and return, codes 22-24; supply,
// 25-27; return, 28-30): its start on a connection point, its end on another, then the points
// between; it is kept from the polyline popup and stored through the pipe services. The pipe in
// progress is the editor's TuboInCorso. The pipe bar's buttons arm it (Avvii::TuboAndataRitorno, TuboAndata,
// TuboRitorno).
class ComandoTubo : public ComandoInserimento {
public:
    // A new pipe of that circuit, its start awaited; with `estremiPresi`, the pipe whose two ends
    // TuboInCorso already holds, its points between awaited.
    ComandoTubo(PlanEditor& editor, CircuitoTubo circuito, bool estremiPresi = false)
        : ComandoInserimento(editor), circuito_(circuito),
          fase_(estremiPresi ? FaseTubo::Percorso : FaseTubo::Inizio) {}

    std::int16_t StatoComando() const override;
    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;
    // The start's, the end's or the points between's prompt.
    QString prompt() const override;

private:
    QString& idLinea() override;
    bool inSegmenti() const override { return fase_ == FaseTubo::Percorso; }
    std::optional<StatoTubo> tubo() const override { return StatoTubo{circuito_, fase_}; }

    CircuitoTubo circuito_;
    FaseTubo fase_;
};

// The deletion of the pipes inside a window (first corner, code 43, second corner, code 44), through
// the pipe services.
class ComandoCancellaTubi : public ComandoPiano {
public:
    explicit ComandoCancellaTubi(PlanEditor& editor) : ComandoPiano(editor) {}

    std::int16_t StatoComando() const override;
    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

private:
    enum class Stato { PrimoAngolo, SecondoAngolo };
    Stato stato_ = Stato::PrimoAngolo;
};

// The connection of the unit heaters inside a window to a pipe (the pipe, code 45, then the window's
// corners, 46 and 47), through the pipe services; the pipe is node 0 of TuboInCorso.
class ComandoCollegaVentilari : public ComandoPiano {
public:
    // With `tuboScelto`, node 0 of TuboInCorso already holds the pipe: the window's first corner is
    // awaited.
    explicit ComandoCollegaVentilari(PlanEditor& editor, bool tuboScelto = false)
        : ComandoPiano(editor), stato_(tuboScelto ? Stato::PrimoAngolo : Stato::Tubo) {}

    std::int16_t StatoComando() const override;
    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

private:
    enum class Stato { Tubo, PrimoAngolo, SecondoAngolo };

    // The pipe under the point becomes node 0; its line's ends are marked.
    void sceltaTubo(double x, double y);

    Stato stato_;
};

// The pipe popup's deletion of the picked pipe (IdTuboSelezionato): the whole pipe, lines and rows,
// without a question; the plan is redrawn and the analyses reset. Nothing when no pipe was picked.
class ComandoCancellaTuboScelto : public ComandoModale {
public:
    using ComandoModale::ComandoModale;
    void esegui() override;
};
