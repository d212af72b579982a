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
    // The editor gives the plan (its context and job database) and the node list of the pipe being
    // drawn, the host the pipe grid; `radici` are the window's network roots, replaced on a reset.
    NetworkPipeServices(PlanEditor& editor, PlanHost& host, RigheCalcolo::RadiciRete& radici);

    bool NodoGiaCollegato(const QString& idNodo, const QString& database) override;
    void AggiornaTubiCollegati(const QString& idNodo, const QString& database, double xPrec, double yPrec,
                               double xNuovo, double yNuovo) override;
    // Stores the pipe with the editor's nodes 0 and 1 (start and end); the pipe grid reads its rows again.
    void SalvaTubo(QString& id, int& tipologia) override;
    // The editor's nodes 0 and 1; the pipe grid reads its rows again after a split.
    void SpezzaTubiAgliEstremi() override;
    void AzzeraAnalisiReti() override;
    QStringList TubiSullaCentrale(const QString& id) override;
    void CollegaTubiAllaCentrale(const QString& id, double x, double y) override;
    // Snaps the end and appends the node to the editor's node list; the pipe line hit goes to the
    // editor's Line_*, and a split pipe's rows to the pipe grid.
    bool AgganciaEstremoTubo(const StatoTubo& stato, double& x, double& y) override;
    int MotivoRifiuto() const override { return motivoRifiuto_; }
    // On the open main drawing database, by the pipe's circuit and the editor's node 0.
    int LayerTuboCorrente(const StatoTubo& stato) override;
    // The pipe under the point becomes the editor's node 0 (the node list starts afresh): its id and
    // the ends of the line hit.
    bool TrovaTuboNelPunto(double x, double y, QString& id, double& x1, double& x2, double& y1,
                           double& y2) override;
    // Connects the units in the window to the pipe of the editor's node 0; true when any connection was
    // made. The pipe grid reads its rows again.
    bool CollegaVentilariSelezionati(double x1, double y1, double x2, double y2) override;
    bool MostraEsitoCollegamento() override;
    // Deletes the pipes the window takes after question 787, then resets the analyses; the pipe grid
    // reads its rows again.
    bool CancellaTubazioniSelezionate(double x1, double y1, double x2, double y2) override;

private:
    // The pick's attempt on one layer: the pipe bar's snapping onto an existing pipe (perpendicular
    // foot allowed, no split), the pipe appended to the editor's node list.
    CollegamentoMultiplo::TuboAgganciato agganciaTuboEsistente(const QString& layer, double& x, double& y);

    PlanEditor& editor_;
    PlanHost& host_;
    RigheCalcolo::RadiciRete& radici_;
    int motivoRifiuto_ = 0;
    CollegamentoMultiplo::EsitoCollegamento esitoCollegamento_;
};
