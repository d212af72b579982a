#pragma once

#include "project/editor/comandi/Inserimento.h"

// The pipe drawing: a pipe of one of the three kinds (codes 22-24, 25-27, 28-30):
// its start on a connection point, its end on another, then the points between; it is kept from the
// polyline popup and stored through the pipe services. The pipe in progress is the editor's
// TuboInCorso. The pipe bar's buttons arm it (ComandiTubi).
class ComandoTubo : public ComandoInserimento {
public:
    // `codice`: 22, 25 or 28 for a new pipe of that kind; the later codes of its kind for a pipe
    // whose points TuboInCorso already holds.
    ComandoTubo(PlanEditor& editor, std::int16_t codice);

    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

private:
    QString& idLinea() override;
    bool inSegmenti() const override { return fase() == 2; }
    bool tubo() const override { return true; }
    // 0 the start, 1 the end, 2 the points between.
    int fase() const { return codice() - primo_; }

    std::int16_t primo_;
};

// The deletion of the pipes inside a window (codes 43 and 44), through the pipe services.
class ComandoCancellaTubi : public ComandoPiano {
public:
    ComandoCancellaTubi(PlanEditor& editor, std::int16_t codice = 43) : ComandoPiano(editor, codice) {}

    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;
};

// The connection of the unit heaters inside a window to a pipe (codes 45, the pipe, 46 and 47, the
// window's corners), through the pipe services; the pipe is node 0 of TuboInCorso.
class ComandoCollegaVentilari : public ComandoPiano {
public:
    ComandoCollegaVentilari(PlanEditor& editor, std::int16_t codice = 45) : ComandoPiano(editor, codice) {}

    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;

private:
    // The pipe under the point becomes node 0; its line's ends are marked.
    void sceltaTubo(double x, double y);
};
