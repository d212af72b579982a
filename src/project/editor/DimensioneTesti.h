#pragma once

class PianoLavoro;

// Applies the plan's text heights (its drawing settings) to the texts already drawn: the network
// numbers take DimTestoRete, every text of the unit-heater drawing DimTestoTermo (times the drawing
// units); then each unit heater's label and attachments are placed again for the new height. Door-unit
// labels keep their place. The plan is redrawn when a height was written.
void AggiornaDimensioneTesti(PianoLavoro& piano);
