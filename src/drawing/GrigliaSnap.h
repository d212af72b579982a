#pragma once

// The first nodes of the display grid and of the snap lattice. Both lattices pass through the grid
// reference node the user forced (in metres); the first node is where the drawing starts from.
// u is the number of drawing units per metre; origins and results are in drawing units, steps and
// the reference node in metres. The same functions serve the binding of a new job, the change of
// drawing area and the grid dialog.
struct ImpostazioniDisegno;

namespace GrigliaSnap {

// The first grid node along one axis: the first line at or after the origin of the lattice through the
// node, origin + F × step × u. For a node at or after the origin F is the fractional part of
// (node × u − origin) / (u × step); for a node before it, the non-negative remainder of that quotient
// (1 minus the fractional part of its magnitude). A step that is not positive raises error 5: no grid
// can be drawn with it.
double PrimoNodoGriglia(double u, double nodo, double origine, double passo);

// The first snap node along one axis: a = node × u, n = |a − origin| / (step × u) + 0.5 rounded half
// to even as a 64-bit integer, result a − step × u × n: the node moved back by a whole number of snap
// steps. A step that is not positive raises error 5.
double PrimoNodoSnap(double u, double nodo, double origine, double passo);

// PrimoNodoGrigliaX/Y, and PrimoNodoSnapX/Y, of `d` from its reference node, origin, steps and units.
void PrimiNodiGriglia(ImpostazioniDisegno& d);
void PrimiNodiSnap(ImpostazioniDisegno& d);

} // namespace GrigliaSnap
