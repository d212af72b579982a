#pragma once

#include "network/core/PercorsoRete.h"

#include <cstdint>
#include <vector>

// Pipe networks as they are drawn and stored, before any analysis: the stored lines of the pipes (as
// DatiTubi holds them) and the units at their attachments. The boiler room connects at (0, 0). Paired
// pipes (kind 1) run from the boiler room to the nodes; each unit hangs from a node by a supply pipe
// (kind 2) to its supply attachment and a return pipe (kind 3) to its return attachment, so each of the
// two walks builds about `segmenti` segments. Every seventh unit is a door unit. Pipes have one to
// three lines and about one in four is drawn from its far end towards the boiler room. The units
// share 40,000 kg/h. The same seed gives the same network on any machine.
struct ReteDisegnata {
    enum class Forma { Pettine, Binaria, Catena };

    std::vector<LineaMemorizzata> linee; // storing order; keys 1, 2, ... as rowids of a fresh table
    std::vector<TerminaliInMemoria::Unita> ventilari, usp; // storing order
    double u = 100;                                        // drawing units per metre
    std::int32_t tubi = 0;

    TerminaliInMemoria terminali() const;
};

ReteDisegnata GeneraReteDisegnata(ReteDisegnata::Forma forma, std::int32_t segmenti, std::uint32_t seed,
                                  double u = 100);
