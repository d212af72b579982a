#pragma once

#include "selection/modCalcoliTipi.h"

// Calculation mode 2: how many units of the chosen model the zone needs for its demand and its
// minimum air changes.
namespace modCalcoli {

// The mode on plain values: the model row and technical row of the named model (of the series
// PrimaSerieDelModello gives). A ceiling model outside its throw window draws a warning and is used
// all the same; a model with no positive output at the job's conditions ends with a message and
// no result.
EsitoModo NumeroDataGrandezza(const DatiGruppo& dati, const Modello& modello, const Tecnica& tecnica,
                              const TabellaVapore& vapore);

} // namespace modCalcoli
