#pragma once

#include <cstdint>

// What the print dialog hands back to the project window about printing the plan, read once the
// dialog has closed.
struct PlanPrintOptions {
    bool StampaDisegno = false;  // closed with the "Disegno" button: print the plan
    bool StampaSfondo = false;   // print the background plan too
    bool StampaAdattato = false; // fit the plan to the page (false: print at Scala)
    bool StampaTutto = false;    // the whole drawing area (false: a portion picked on the plan)
    double Scala = 0;            // the scale's denominator; 0 when none or a negative one was typed
    std::int16_t TipoPenna = 0;  // 1 black pen, 2 white pen, 3 colours
};
