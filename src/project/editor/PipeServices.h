#pragma once

#include "network/TuboInCorso.h"

#include <QString>
#include <QStringList>

// What the plan editor calls of the pipe network: snapping a pipe's ends, storing a drawn pipe,
// finding, deleting and connecting pipes, and keeping pipe ends on the attachments of moved units.
// The pipe network implements it; until it does, PlaceholderPipeServices answers neutrally. The
// tests use a recording fake.
class PipeServices {
public:
    virtual ~PipeServices() = default;

    // True when a stored pipe starts or ends on the node (trimmed id) of that drawing database
    // ("DBCMain", "DBCTermo").
    virtual bool NodoGiaCollegato(const QString& idNodo, const QString& database) = 0;
    // Moves the end of the first pipe on the node from the previous to the new point.
    virtual void AggiornaTubiCollegati(const QString& idNodo, const QString& database, double xPrec,
                                       double yPrec, double xNuovo, double yNuovo) = 0;
    // Snaps the start or end of the pipe being drawn (by its circuit and phase) to a node it may start
    // or end on and appends the node to the pipe's; false when none fits (and while the points between
    // are drawn).
    virtual bool AgganciaEstremoTubo(TuboInCorso& tubo, double& x, double& y) = 0;
    // The text saying why the last AgganciaEstremoTubo took no node; 0 when none is known.
    virtual int MotivoRifiuto() const { return 0; }
    // The layer the lines of the pipe being drawn go on, and its kind (1 supply and return, 2 supply,
    // 3 return); no layer and 0 before its points between are drawn.
    virtual LayerTubo LayerTuboCorrente(const TuboInCorso& tubo) = 0;
    // Splits the pipes the ends of the pipe being drawn join at a point, before its lines are in the
    // plan; its nodes then name the pieces. Nothing to split without a pipe network.
    virtual void SpezzaTubiAgliEstremi(TuboInCorso& /*tubo*/) {}
    // Stores the pipe just drawn (its LINE entities share `id`) with its kind and its nodes 0 and 1.
    virtual void SalvaTubo(const TuboInCorso& tubo, QString& id, int& tipologia) = 0;
    // Finds a pipe under the point: its id and the ends of its first line. The pick starts the
    // connection's node list afresh, the pipe found becoming its node 0.
    virtual bool TrovaTuboNelPunto(TuboInCorso& collegamento, double x, double y, QString& id, double& x1,
                                   double& x2, double& y1, double& y2) = 0;
    // Deletes the pipes inside the window after asking.
    virtual bool CancellaTubazioniSelezionate(double x1, double y1, double x2, double y2) = 0;
    // Connects the attachments of the units inside the window to the chosen pipe (node 0 of the
    // connection's nodes, which the run moves on to the pieces it splits).
    virtual bool CollegaVentilariSelezionati(TuboInCorso& collegamento, double x1, double y1, double x2,
                                             double y2) = 0;
    // What the last connection run did, told once the plan is redrawn: the units it left out shown red
    // and its closing message. False when the run was offered no connection, and nothing was told.
    virtual bool MostraEsitoCollegamento() { return false; }
    // Empties the calculation rows and the saved network analyses.
    virtual void AzzeraAnalisiReti() = 0;
    // The pipes with an end on the boiler room `id`. None without a pipe network.
    virtual QStringList TubiSullaCentrale(const QString& /*id*/) { return {}; }
    // A new boiler room `id` takes the pipe ends left by a deleted one that lie on its connection point
    // (x, y). Nothing to take without a pipe network.
    virtual void CollegaTubiAllaCentrale(const QString& /*id*/, double /*x*/, double /*y*/) {}
};

// The answers the plan gives while no pipe network exists: nothing is connected, snapped, found,
// deleted or stored.
class PlaceholderPipeServices : public PipeServices {
public:
    // Placeholder: false until the pipe network records its pipes' nodes.
    bool NodoGiaCollegato(const QString&, const QString&) override { return false; }
    // Placeholder: nothing to move until pipes are stored.
    void AggiornaTubiCollegati(const QString&, const QString&, double, double, double, double) override {}
    // Placeholder: no node is offered until the pipe commands snap their ends.
    bool AgganciaEstremoTubo(TuboInCorso&, double&, double&) override { return false; }
    // Placeholder: no pipe layer until the pipe commands exist.
    LayerTubo LayerTuboCorrente(const TuboInCorso&) override { return {}; }
    // Placeholder: stores nothing until the pipe table is written by the pipe commands.
    void SalvaTubo(const TuboInCorso&, QString&, int&) override {}
    // Placeholder: finds no pipe until the pipe picking exists.
    bool TrovaTuboNelPunto(TuboInCorso&, double, double, QString&, double&, double&, double&,
                           double&) override {
        return false;
    }
    // Placeholder: deletes nothing until the pipe deletion exists.
    bool CancellaTubazioniSelezionate(double, double, double, double) override { return false; }
    // Placeholder: connects nothing until the automatic connection exists.
    bool CollegaVentilariSelezionati(TuboInCorso&, double, double, double, double) override { return false; }
    // Placeholder: no analyses to discard until the network analysis exists.
    void AzzeraAnalisiReti() override {}
};
