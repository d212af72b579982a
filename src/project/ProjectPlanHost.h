#pragma once

#include "drawing/PianoLavoro.h"
#include "project/editor/PlanHost.h"

class FinestraLavoro;

// The project window as the plan editor sees it: its settings, paths and job database, its prompt,
// menus, side bar, grids and dialogs; and as its plan tells it of changes. The window makes one and
// owns it.
class ProjectPlanHost : public PlanHost, public PianoLavoro::Ascoltatore {
public:
    explicit ProjectPlanHost(FinestraLavoro& finestra) : f_(finestra) {}

    std::int16_t PaginaAttiva() const override;

    void ScriviStato(const QString& testo) override;
    void Beep() override;
    // The window's popup menu of that name through the user-interface service, at the cursor.
    QString MostraPopup(const QString& popup, const QStringList& vociVisibili) override;

    void ScriviCoordinate(double xMetri, double yMetri) override;
    // A pipe's side in the pipe page's tool frame (lblTubiLato), any other beside the plan.
    void MostraLunghezza(Lunghezza dove, bool visibile, long metri) override;

    bool ImpostaEvidenziaZona(bool attiva) override;

    void BloccaComandi(bool bloccati) override;
    bool ChiediDimensioniTesti(double& termo, double& rete) override;
    bool ChiediNuovoTesto(QString& testo, double& metri, double& rotazione) override;
    bool ChiediProprietaVestizione(ProprietaVestizione& valori) override;
    // The door-unit picker mSceltaUSP over the window.
    bool ScegliUSP(SceltaUSP& scelta) override;

    void Temporizza(int millisecondi, std::function<void()> azione) override;
    // The progress dialog over the window.
    std::unique_ptr<ProgressDisplay> Avanzamento(const QString& titolo) override;

    // --- PianoLavoro::Ascoltatore ---
    void RigheCambiate(bool soloGenerali) override;
    void PulsantiZone(bool abilitati) override;
    void PianoRidisegnato() override;
    void PianoCambiato() override;
    // The pipe grid reads its rows again.
    void TubazioniCambiate() override;

private:
    FinestraLavoro& f_;
};
