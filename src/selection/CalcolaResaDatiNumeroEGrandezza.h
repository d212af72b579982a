#pragma once

#include "selection/modCalcoliTipi.h"

// Calculation mode 3: the ratings of the given number of units of the chosen model. It only warns
// when the throw or the air changes fall short; the demand plays no part.
namespace modCalcoli {

// The mode on plain values: the model row and technical row of the named model (of the series
// PrimaSerieDelModello gives). The result is always written, after the warnings.
EsitoModo ResaDatiNumeroEGrandezza(const DatiGruppo& dati, const Modello& modello, const Tecnica& tecnica,
                                   const TabellaVapore& vapore);

} // namespace modCalcoli
