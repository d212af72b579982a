#pragma once

#include <vector>

// One straight piece of a pipe being split, drawing units. Spezzone is the piece of the split pipe the
// segment goes to: 1 before the split point, 2 after it, 0 not assigned.
struct SegmentoTubo {
    double VX1 = 0, VY1 = 0, VX2 = 0, VY2 = 0;
    int Spezzone = 0;
};

// The segments of the pipe being split, in drawing order.
using SegmentiTubo = std::vector<SegmentoTubo>;
