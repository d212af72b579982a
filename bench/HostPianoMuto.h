#pragma once

#include "project/editor/PlanHost.h"

// The window as far as the plan benchmarks ask for it: the page given, every prompt and dialog
// answered with nothing.
class HostPianoMuto : public PlanHost {
public:
    std::int16_t pagina = 2;
    // Calls of every kind, for the benchmarks that count what a step asks of the window.
    mutable int chiamate = 0;
    std::int16_t PaginaAttiva() const override { return ++chiamate, pagina; }
    void ScriviStato(const QString&) override { ++chiamate; }
    void Beep() override { ++chiamate; }
    QString MostraPopup(const QString&, const QStringList&) override { return ++chiamate, QString(); }
    void ScriviCoordinate(double, double) override { ++chiamate; }
    void MostraLunghezza(Lunghezza, bool, long) override { ++chiamate; }
    bool ImpostaEvidenziaZona(bool) override { return ++chiamate, false; }
    void BloccaComandi(bool) override { ++chiamate; }
    bool ChiediDimensioniTesti(double&, double&) override { return ++chiamate, false; }
    bool ChiediNuovoTesto(QString&, double&, double&) override { return ++chiamate, false; }
    bool ChiediProprietaVestizione(ProprietaVestizione&) override { return ++chiamate, false; }
    bool ScegliUSP(SceltaUSP&) override { return ++chiamate, false; }
    void Temporizza(int, std::function<void()>) override { ++chiamate; }
};
