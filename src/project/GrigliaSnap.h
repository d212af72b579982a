#pragma once

// The first nodes of the display grid and of the snap lattice. Both lattices pass through the grid
// reference node the user forced (in metres); the first node is where the drawing starts from.
// u is the number of drawing units per metre; origins and results are in drawing units, steps and
// the reference node in metres. The same functions serve the binding of a new job, the change of
// drawing area and the grid dialog.
namespace GrigliaSnap {

// The first grid node along one axis: origin + F × step × u, F being the fractional part of
// |node × u − origin| / (u × step). For a node at or after the origin it is the first line at or after
// the origin of the lattice through the node. A step that is not positive raises error 5: no grid
// can be drawn with it.
double PrimoNodoGriglia(double u, double nodo, double origine, double passo);

// The first snap node along one axis: a = node × u, n = |a − origin| / (step × u) + 0.5 rounded half
// to even as a 16-bit integer, result a − step × u × n: the node moved back by a whole number of snap
// steps. A step that is not positive raises error 5; a node more than 32767 steps away raises the
// overflow error (6).
double PrimoNodoSnap(double u, double nodo, double origine, double passo);

} // namespace GrigliaSnap
