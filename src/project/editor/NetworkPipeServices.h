#pragma once

#include "network/CollegamentoMultiplo.h"
#include "network/RigheCalcolo.h"
#include "project/editor/PipeServices.h"

class PlanEditor;
class PlanHost;

// The pipe network as the plan editor reaches it: stored pipes, the connection test, pipe ends that
// follow moved nodes, the reset of the analyses, the snapping of a pipe's ends and its layer, the
// multiple connection (the pipe under a point, the units in a window connected to it) and the deletion
// of the pipes in a window work on the window's job and plan.
class NetworkPipeServices : public PipeServices {
public:
    // The editor gives the plan (its context and job database), the host the pipe grid; `radici` are
    // the window's network roots, replaced on a reset.
    NetworkPipeServices(PlanEditor& editor, PlanHost& host, RigheCalcolo::RadiciRete& radici);

    bool NodoGiaCollegato(const QString& idNodo, const QString& database) override;
    void AggiornaTubiCollegati(const QString& idNodo, const QString& database, double xPrec, double yPrec,
                               double xNuovo, double yNuovo) override;
    // Stores the pipe with its nodes 0 and 1 (start and end); the pipe grid reads its rows again.
    void SalvaTubo(const TuboInCorso& tubo, QString& id, int& tipologia) override;
    // The pipe's nodes 0 and 1; the pipe grid reads its rows again after a split.
    void SpezzaTubiAgliEstremi(TuboInCorso& tubo) override;
    void AzzeraAnalisiReti() override;
    QStringList TubiSullaCentrale(const QString& id) override;
    void CollegaTubiAllaCentrale(const QString& id, double x, double y) override;
    // Snaps the end and appends the node to the pipe's; the pipe line hit is kept with the pipe, and a
    // split pipe's rows go to the pipe grid.
    bool AgganciaEstremoTubo(TuboInCorso& tubo, double& x, double& y) override;
    int MotivoRifiuto() const override { return motivoRifiuto_; }
    // By the pipe's circuit and its node 0.
    LayerTubo LayerTuboCorrente(const TuboInCorso& tubo) override;
    // The pipe under the point becomes the connection's node 0 (its node list starts afresh): its id
    // and the ends of the line hit.
    bool TrovaTuboNelPunto(TuboInCorso& collegamento, double x, double y, QString& id, double& x1, double& x2,
                           double& y1, double& y2) override;
    // Connects the units in the window to the pipe of the connection's node 0; true when any connection
    // was made. The pipe grid reads its rows again.
    bool CollegaVentilariSelezionati(TuboInCorso& collegamento, double x1, double y1, double x2,
                                     double y2) override;
    bool MostraEsitoCollegamento() override;
    // Deletes the pipes the window takes after question 787, then resets the analyses; the pipe grid
    // reads its rows again.
    bool CancellaTubazioniSelezionate(double x1, double y1, double x2, double y2) override;

private:
    // The pick's attempt on one layer: the pipe bar's snapping onto an existing pipe (perpendicular
    // foot allowed, no split), the pipe appended to the connection's node list.
    CollegamentoMultiplo::TuboAgganciato agganciaTuboEsistente(TuboInCorso& collegamento,
                                                               const QString& layer, double& x, double& y);

    PlanEditor& editor_;
    PlanHost& host_;
    RigheCalcolo::RadiciRete& radici_;
    int motivoRifiuto_ = 0;
    CollegamentoMultiplo::EsitoCollegamento esitoCollegamento_;
};
