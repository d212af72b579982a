#pragma once

#include "network/TuboInCorso.h"
#include "project/editor/comandi/Inserimento.h"

#include <QPointF>
#include <utility>
#include <vector>

// The pipe drawing: a pipe of one of the three circuits (supply and return, codes 22-24; supply,
// 25-27; return, 28-30): its start on a connection point, its end on another, then the points
// between; it is kept from the polyline popup and stored through the pipe services. The command
// holds the pipe in progress and hands it to the pipe services. The pipe bar's buttons arm it
// (Avvii::TuboAndataRitorno, TuboAndata, TuboRitorno).
class ComandoTubo : public ComandoInserimento {
public:
    // A new pipe of that circuit, its start awaited.
    ComandoTubo(PlanEditor& editor, CircuitoTubo circuito);
    // The pipe of that circuit whose two ends are taken, nodes 0 and 1 of `nodi`, its end at `fine`:
    // its points between awaited, from the last click.
    ComandoTubo(PlanEditor& editor, CircuitoTubo circuito, std::vector<NodoTubo> nodi, QPointF fine);

    std::int16_t StatoComando() const override;
    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;
    // The start's, the end's or the points between's prompt.
    QString prompt() const override;

    // The pipe as the network sees it: circuit, phase, the nodes its ends took, the pipe line hit.
    const TuboInCorso& tubo() const { return tubo_; }
    // Where its start and its end were taken.
    QPointF inizio() const { return inizio_; }
    QPointF fine() const { return fine_; }
    // The id its lines share in the plan: empty until it is kept.
    const QString& idTubo() const { return id_; }

private:
    QString& idLinea() override { return id_; }
    bool inSegmenti() const override { return tubo_.stato.fase == FaseTubo::Percorso; }
    // Closes the pipe to its end node and stores it, splitting first the pipes its ends join midway;
    // its markers go.
    void chiudi(bool verticale) override;
    // Its legs, its cross and its markers go from the working drawing.
    void scarta() override;

    // The legs of the pipe: lines of the working drawing under one id, shown above the plan. Only the
    // end of the pipe puts them in the plan, with its rows, as one step: a pipe left half drawn, or a
    // program killed meanwhile, leaves nothing in the plan.
    void aggiungiTratto(double x1, double y1, double x2, double y2);

    TuboInCorso tubo_;
    QPointF inizio_, fine_;
    QString id_;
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
// corners, 46 and 47), through the pipe services; the pipe picked is node 0 of the command's nodes.
class ComandoCollegaVentilari : public ComandoPiano {
public:
    // The pipe awaited, the node list empty.
    explicit ComandoCollegaVentilari(PlanEditor& editor) : ComandoPiano(editor), stato_(Stato::Tubo) {}
    // The pipe chosen already, node 0 of `tubo`: the window's first corner awaited.
    ComandoCollegaVentilari(PlanEditor& editor, TuboInCorso tubo)
        : ComandoPiano(editor), stato_(Stato::PrimoAngolo), tubo_(std::move(tubo)) {}

    std::int16_t StatoComando() const override;
    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

    // The connection's nodes: node 0 the pipe picked, the pipe line hit.
    const TuboInCorso& tubo() const { return tubo_; }

private:
    enum class Stato { Tubo, PrimoAngolo, SecondoAngolo };

    // The pipe under the point becomes node 0; its line's ends are marked.
    void sceltaTubo(double x, double y);

    Stato stato_;
    TuboInCorso tubo_;
};

// The pipe popup's deletion of the picked pipe (IdTuboSelezionato): the whole pipe, lines and rows,
// without a question; the plan is redrawn and the analyses reset. Nothing when no pipe was picked.
class ComandoCancellaTuboScelto : public ComandoModale {
public:
    using ComandoModale::ComandoModale;
    void esegui() override;
};
