#pragma once

#include "selection/modCalcoliLavoro.h"
#include "selection/modCalcoliTipi.h"

class Database;

// Calculation mode 2: how many units of the chosen model the zone needs for its demand and its
// minimum air changes.
namespace modCalcoli {

// The mode on plain values: the model row and technical row of the named model (of the series
// PrimaSerieDelModello gives). A ceiling model outside its throw window draws a warning and is used
// all the same; a model with no positive output at the job's conditions ends with a message and
// no result.
EsitoModo NumeroDataGrandezza(const DatiGruppo& dati, const Modello& modello, const Tecnica& tecnica,
                              const TabellaVapore& vapore);

// The mode on an open job: the count and ratings of the named model written into the group's
// DatiVentilari row (idGruppo) in one update, after the throw warning when it applies; a model with
// no output at the job's conditions gets its message and leaves the row as it was. Gives whether the
// row was written.
bool CalcolaNumeroDataGrandezza(Database& lavoro, qint64 idGruppo, const IngressiGruppo& ingressi);

} // namespace modCalcoli
