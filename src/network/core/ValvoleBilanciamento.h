#pragma once

#include <QHash>
#include <QString>
#include <vector>

// A calculation row that ends at a unit heater (TipoEstremo 0), as the valve list reads it.
struct RigaTerminale {
    QString IDEstremo;  // drawing id of the unit's attachment at the far end
    int TipoDiRete = 0; // 2 supply, 3 return
    QString Nodi;
    double Portata = 0; // kg/h
    double DPBil = 0;   // daPa
};

// One row of the balancing-valve list (`StampaDPBilanciamento`).
struct RigaValvola {
    QString Tratto_andata; // the node numbers of the unit's supply segment
    double Portata = 0;    // kg/h
    double DPBil = 0;      // daPa: the drop the unit's valve adds, supply and return together
};

// The valve list: one row per unit heater whose supply and return balancing drops do not add up to 0.
// The rows are grouped by the unit that owns their attachment (`unitaDellAttacco`: attachment id ->
// the unit's drawing id), an attachment no unit owns standing alone, so that a unit connected on one
// side only never pairs with the next unit's row. A group gives the node numbers and flow of its supply
// row (of its return row when it has none) and the sum of its drops. Groups follow one another in the
// order of their first row by attachment id, then network (supply first).
std::vector<RigaValvola> ValvoleBilanciamento(std::vector<RigaTerminale> righe,
                                              const QHash<QString, QString>& unitaDellAttacco);
