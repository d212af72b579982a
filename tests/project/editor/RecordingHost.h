#pragma once

#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingStore.h"
#include "project/editor/PipeServices.h"
#include "project/editor/PlanHost.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The project window as the editor's tests give it: the page set by the test, every call that shows
// or changes something recorded (what the editor asks and what the plan tells the window), popups
// answered from a script, timers kept until the test fires them.
class RecordingHost : public PlanHost, public PianoLavoro::Ascoltatore {
public:
    std::int16_t pagina = 2;
    bool evidenziaZona = false;

    QStringList prompts;
    int beeps = 0;
    int redraws = 0;
    int modelRefreshes = 0;
    int pipeGridRefreshes = 0;
    QStringList calls; // every other call, by name
    QStringList popupAnswers;
    QList<QStringList> popupItems; // the items each popup showed
    struct Timer {
        int ms;
        std::function<void()> action;
    };
    std::vector<Timer> timers;
    std::vector<std::pair<double, double>> coordinates;

    // Runs the timers started so far, in order (those they start wait for the next call).
    void fireTimers() {
        auto pending = std::move(timers);
        timers.clear();
        for (auto& t : pending) {
            t.action();
        }
    }

    std::int16_t PaginaAttiva() const override { return pagina; }
    void ScriviStato(const QString& testo) override { prompts << testo; }
    void Beep() override { ++beeps; }
    QString MostraPopup(const QString& popup, const QStringList& voci) override {
        calls << QStringLiteral("popup ") + popup;
        popupItems << voci;
        return popupAnswers.isEmpty() ? QString() : popupAnswers.takeFirst();
    }
    void ScriviCoordinate(double x, double y) override { coordinates.emplace_back(x, y); }
    void MostraLunghezza(Lunghezza dove, bool visibile, long metri) override {
        if (dove == Lunghezza::Tubo) {
            calls << QStringLiteral("tubo %1").arg(metri);
        } else {
            calls << QStringLiteral("lato %1 %2").arg(visibile).arg(metri);
        }
    }
    // --- what the plan tells the window ---
    void RigheCambiate(bool soloGenerali) override {
        if (!soloGenerali) {
            ++modelRefreshes;
        }
    }
    void PulsantiZone(bool on) override {
        for (int i : {2, 3, 4}) {
            calls << QStringLiteral("pulsante %1 %2").arg(i).arg(on);
        }
        calls << QStringLiteral("abilita mnCancellaZona %1").arg(on);
    }
    void PianoRidisegnato() override { ++redraws; }
    void PianoCambiato() override { calls << QStringLiteral("AggiornaMenuPagina"); }
    void TubazioniCambiate() override { ++pipeGridRefreshes; }
    bool ImpostaEvidenziaZona(bool attiva) override {
        calls << QStringLiteral("evidenzia %1").arg(attiva);
        return std::exchange(evidenziaZona, attiva);
    }
    void BloccaComandi(bool bloccati) override {
        calls << (bloccati ? QStringLiteral("DisabilitaComandi") : QStringLiteral("AbilitaComandi"));
    }
    // The dialogs answer through these when the test sets them, and as Cancel otherwise; what they
    // were shown is kept.
    std::function<bool(double&, double&)> dimensioniTesti;
    std::function<bool(QString&, double&, double&)> nuovoTesto;
    std::function<bool(ProprietaVestizione&)> proprieta;
    std::vector<ProprietaVestizione> proprietaMostrate;
    bool ChiediDimensioniTesti(double& termo, double& rete) override {
        calls << QStringLiteral("ChiediDimensioniTesti");
        return dimensioniTesti && dimensioniTesti(termo, rete);
    }
    bool ChiediNuovoTesto(QString& testo, double& metri, double& rotazione) override {
        calls << QStringLiteral("ChiediNuovoTesto %1 %2").arg(metri).arg(rotazione);
        return nuovoTesto && nuovoTesto(testo, metri, rotazione);
    }
    bool ChiediProprietaVestizione(ProprietaVestizione& valori) override {
        proprietaMostrate.push_back(valori);
        return proprieta && proprieta(valori);
    }
    // The door-unit picker: what it was opened on is kept; it answers through `sceltaUSP` when set,
    // else as closed without a choice.
    std::function<bool(SceltaUSP&)> sceltaUSP;
    std::vector<SceltaUSP> scelteUSPMostrate;
    bool ScegliUSP(SceltaUSP& scelta) override {
        scelteUSPMostrate.push_back(scelta);
        return sceltaUSP && sceltaUSP(scelta);
    }
    void Temporizza(int ms, std::function<void()> azione) override {
        timers.push_back({ms, std::move(azione)});
    }
    // Where the plan's long runs are shown: nowhere unless the test gives `avanzamento`; the titles
    // asked for are kept.
    std::function<std::unique_ptr<ProgressDisplay>()> avanzamento;
    QStringList avanzamentiMostrati;
    std::unique_ptr<ProgressDisplay> Avanzamento(const QString& titolo) override {
        avanzamentiMostrati << titolo;
        return avanzamento ? avanzamento() : nullptr;
    }
};

// The pipe network as the editor's tests give it: answers set by the test, calls recorded.
class RecordingPipes : public PipeServices {
public:
    bool collegato = false;
    QStringList nodiCollegati; // nodes with a pipe, besides every node when `collegato`
    QStringList calls;

    bool NodoGiaCollegato(const QString& id, const QString& database) override {
        calls << QStringLiteral("NodoGiaCollegato %1 %2").arg(id, database);
        return collegato || nodiCollegati.contains(id);
    }
    void AggiornaTubiCollegati(const QString& id, const QString& database, double x0, double y0, double x1,
                               double y1) override {
        calls << QStringLiteral("AggiornaTubiCollegati %1 %2 %3 %4 %5 %6")
                     .arg(id, database)
                     .arg(x0)
                     .arg(y0)
                     .arg(x1)
                     .arg(y1);
    }
    // Whether every pipe end is taken where it was clicked (as on a free point); none is by default.
    bool estremiLiberi = false;
    bool AgganciaEstremoTubo(TuboInCorso&, double&, double&) override { return estremiLiberi; }
    // The layer and the kind LayerTuboCorrente answers (no layer: the lines go on the current one).
    QString layerTubo;
    int tipoTubo = 2;
    LayerTubo LayerTuboCorrente(const TuboInCorso&) override {
        calls << QStringLiteral("LayerTuboCorrente");
        return {layerTubo, tipoTubo};
    }
    // The ids of the pipes stored, in order.
    QStringList tubiSalvati;
    void SalvaTubo(const TuboInCorso&, QString& id, int& tipologia) override {
        calls << QStringLiteral("SalvaTubo %1 %2").arg(id).arg(tipologia);
        tubiSalvati << id;
    }
    // The pipe line any point finds (none when empty).
    struct Linea {
        QString id;
        double x1, y1, x2, y2;
    };
    std::optional<Linea> tuboNelPunto;
    bool TrovaTuboNelPunto(TuboInCorso&, double, double, QString& id, double& x1, double& x2, double& y1,
                           double& y2) override {
        if (!tuboNelPunto) {
            return false;
        }
        id = tuboNelPunto->id;
        x1 = tuboNelPunto->x1;
        y1 = tuboNelPunto->y1;
        x2 = tuboNelPunto->x2;
        y2 = tuboNelPunto->y2;
        return true;
    }
    bool CancellaTubazioniSelezionate(double, double, double, double) override { return false; }
    bool CollegaVentilariSelezionati(TuboInCorso&, double, double, double, double) override { return false; }
    void AzzeraAnalisiReti() override { calls << QStringLiteral("AzzeraAnalisiReti"); }
};
