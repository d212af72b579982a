#pragma once

#include "project/editor/PlanHost.h"

// The window as far as the plan benchmarks ask for it: the page given, every prompt and dialog
// answered with nothing.
class HostPianoMuto : public PlanHost {
public:
    std::int16_t pagina = 2;
    std::int16_t PaginaAttiva() const override { return pagina; }
    void ScriviStato(const QString&) override {}
    void Beep() override {}
    QString MostraPopup(const QString&, const QStringList&) override { return {}; }
    void ScriviCoordinate(double, double) override {}
    void MostraLunghezza(Lunghezza, bool, long) override {}
    bool ImpostaEvidenziaZona(bool) override { return false; }
    void BloccaComandi(bool) override {}
    bool ChiediDimensioniTesti(double&, double&) override { return false; }
    bool ChiediNuovoTesto(QString&, double&, double&) override { return false; }
    bool ChiediProprietaVestizione(ProprietaVestizione&) override { return false; }
    bool ScegliUSP(SceltaUSP&) override { return false; }
    void Temporizza(int, std::function<void()>) override {}
};
