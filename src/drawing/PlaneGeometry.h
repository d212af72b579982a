#pragma once

#include "drawing/DrawingRecords.h"

#include <vector>

// The plane geometry every click on the plan rests on: points on axis-parallel segments, near
// vertices, on zone sides or inside rectangles; whether a new zone overlaps the others; grid and
// 45-degree snapping; angles and distances. No state and no database: the callers read the vertex
// arrays from the plan. Coordinates are drawing units; u is the drawing units per metre.
//
// An integer result is 1 for yes and 0 for no. A zone array holds four records per zone (zone k at
// 4k..4k+3, its corners in order around the rectangle, 4k and 4k+2 opposite); without zones it is
// one empty record.
namespace PlaneGeometry {

// The three tolerances of the plan.
// A point is at another point when their distance is strictly less than this many metres (times u).
constexpr double PickDistanceMetres = 0.3;
// Two pipe ends coincide when they differ by at most this many metres (times u) in x and in y.
constexpr double CoincidenceMetres = 0.001;
// The zone command's clicks snap to the outline and the zones within this many drawing units; it is
// not scaled by u (the project window's TolleranzaAggancio).
constexpr double OutlineSnapTolerance = 3.0;

// Whether (x, y) lies on the axis-parallel segment (x1, y1)-(x2, y2): within t of a vertical
// segment's line and strictly between its ends in y, or the same for a horizontal one; a segment of
// zero length holds nothing. With snap the point moves onto the line. First of all x1, x2, x, y, y1
// and y2, in that order, are rounded to two decimals in place ("0.00"), whatever the result.
int PuntoSuSegmento(double& x, double& y, double& x1, double& y1, double& x2, double& y2, double t,
                    bool snap);

// The first vertex (lowest index) whose X and Y both lie strictly within t of the point: the point
// moves onto it and the result is 1; otherwise the point stays and the result is 0.
int TrovaVerticeVicino(double& x, double& y, const std::vector<VerticePoligono>& vertices, double t);

// Whether the point lies on a side of a zone: for each zone the four sides (i..i+1, i+1..i+2,
// i+2..i+3, i..i+3) go through PuntoSuSegmento with snap, each on the point as the one before left
// it; the first zone with a hit ends the search. The zones' coordinates are left rounded.
int PuntoSuLatoZona(double& x, double& y, std::vector<VerticePoligono>& zones, double t);

// Whether the point lies strictly inside the rectangle with opposite corners (xa, ya), (xb, yb): a
// point on a side or a corner is not inside.
int PuntoInternoRettangolo(double x, double y, double xa, double ya, double xb, double yb);

// Whether the axis-parallel segment (x1, y1)-(x2, y2) crosses a side of the rectangle with opposite
// corners (x3, y3), (x4, y4), on values rounded to two decimals. Touching at an end or running along
// a side is no crossing.
int SegmentiIntersecanti(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                         double y4);

// 1 when the rectangle from the first corner (x1, y1) to the opposite one (x2, y2) overlaps no zone, 0
// when it does: its first corner strictly inside a zone, a zone vertex strictly inside it, a side
// crossing, or (on values rounded to two decimals) interiors that meet. Shared sides and corners are
// no overlap.
int VerificaSovrapposizioneZone(double x1, double y1, double x2, double y2,
                                const std::vector<VerticePoligono>& zones);

// 1 when x1 ≠ x2 and y1 ≠ y2 (exact comparison).
int RettangoloNonDegenere(double x1, double y1, double x2, double y2);

// a when a > b, otherwise b.
double Massimo(double a, double b);
// a when a < b, otherwise b.
double Minimo(double a, double b);

// Moves the point to the nearest node of the grid through (x0, y0) with steps stepX·u and stepY·u
// (steps in metres); a point midway between two nodes goes to the larger. A coordinate whose step is
// not positive, or that is not a number, stays where it is.
void AgganciaAllaGriglia(double& x, double& y, double x0, double y0, double stepX, double stepY, double u);

// Turns (x, y) about (x0, y0) to the nearest multiple of 45 degrees, keeping its distance.
void AgganciaAngolo45(double x0, double y0, double& x, double& y);

// The direction of the vector in degrees, 0 ≤ angle < 360; (0, 0) gives 90.
double AngoloVettore(double dx, double dy);

// arctan(y / x) in radians; when x is 0, -π/2 for y < 0 and π/2 otherwise.
double ArcoTangente(double x, double y);

// The multiple of 45 from 0 to 315 nearest the angle (halves upward, 337.5 and above give 0); a
// negative angle gives 0.
double ArrotondaA45Gradi(double angle);

// The distance of the two points.
double Distanza(double x1, double y1, double x2, double y2);

// The foot of the perpendicular from (x, y) on the line through (x1, y1) and (x2, y2), when it lies on
// the segment: within the segment's extent, bounds included, on each axis the segment spans, and
// within 0.3·u of the segment's coordinate on an axis it does not span (an axis-parallel segment,
// whose computed foot may stray by rounding). However far the point is from the segment. A foot beyond
// an end is not moved onto it. A segment of zero length has no foot; (fx, fy) are then left alone, as
// when the foot lies off the segment.
bool PiedeSulSegmento(double x1, double y1, double x2, double y2, double x, double y, double u, double& fx,
                      double& fy);

// Whether (x, y) hits the straight segment (x1, y1)-(x2, y2): the foot of its perpendicular lies
// within the segment's extent on each axis the segment spans (within 0.3·u of the line's coordinate
// on an axis it does not span) and the point is strictly closer than 0.3·u to it. On a hit the foot
// is given in (fx, fy); otherwise they are left alone. A segment of zero length never matches.
bool PiedePerpendicolare(double x1, double y1, double x2, double y2, double x, double y, double u, double& fx,
                         double& fy);

} // namespace PlaneGeometry
