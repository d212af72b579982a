#pragma once

#include "support/network/RetiDisegnate.h"

#include <QString>

class Database;
class DrawingStore;

// Writes a drawn network into a job: the main drawing database at `mainPath` made as a new job's (its
// layers, blocks and styles), the boiler room inserted at scale u so that it connects at (0, 0), every
// pipe's lines drawn on its kind's layer; the DatiTubi rows in the network's order, one unit-heater
// group and drawn unit per unit heater and one DatiUSP row per door unit. The pipes take the ids the
// drawing gives them, and the network's lines are renamed to match. The job's tables start empty.
void ScriviReteDisegnata(ReteDisegnata& rete, DrawingStore& dbc, const QString& mainPath, Database& lavoro);
