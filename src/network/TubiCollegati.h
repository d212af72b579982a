#pragma once

#include "network/RigheCalcolo.h"

#include <QString>

class Database;
class DrawingStore;

namespace TubiCollegati {

// What a move of a node does to the pipe that ends on it.
struct Spostamento {
    QString idNodo;                                      // the node's drawing id (trimmed here)
    QString database;                                    // its drawing database, "DBCTermo" or "DBCMain"
    double xPrec = 0, yPrec = 0, xNuovo = 0, yNuovo = 0; // drawing units
};

// Keeps the first pipe on a moved node attached to it. Among the lines of that pipe in the main drawing
// database at `mainPath` (key order), the first whose start, or else whose end, lies within
// 0.001·u of the old point on both axes moves that end to the new point. In one transaction the pipe's
// row with that line's OrdineSegmento takes the new end (rounded to three decimals, as stored pipes
// are) and the new length L1 (unrounded), and every calculation segment still holding the pipe
// (DatiIDGraficiTubi rows whose ID_Tratto has a DatiTubiCalcolo row) grows by (L1 - L0) / u metres.
// After the commit those segments' bends are recounted in the roots and the drawing gets the new end
// in full; the main drawing database is left open. A node no pipe names, or no line end at the old
// point, changes nothing. True when a pipe end moved (the caller re-reads its pipe grid).
bool AggiornaTubiCollegati(DrawingStore& dbc, const QString& mainPath, Database& job,
                           const RigheCalcolo::RadiciRete& radici, double u, const Spostamento& nodo);

} // namespace TubiCollegati
