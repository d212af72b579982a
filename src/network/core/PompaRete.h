#pragma once

#include <optional>

class TrattiDalNodo;

// The pump's share of one balanced network, from the segments leaving the boiler room.
struct PompaRete {
    double portata = 0;    // kg/h: the sum of their flows
    double prevalenza = 0; // daPa: the largest of their heads DPTubo + DPAValle + DPBilanciamento
};

// Every pipe that leaves the boiler room carries water through the pump, and the pump must reach the
// farthest unit: the flow is the sum over the root's segments and the head the largest of theirs. One
// segment gives its own flow and head. None for an empty root.
std::optional<PompaRete> PompaDellaRete(const TrattiDalNodo& radice);
