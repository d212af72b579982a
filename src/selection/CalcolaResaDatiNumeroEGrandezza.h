#pragma once

#include "selection/modCalcoliLavoro.h"
#include "selection/modCalcoliTipi.h"

class Database;

// Calculation mode 3: the ratings of the given number of units of the chosen model. It only warns
// when the throw or the air changes fall short; the demand plays no part.
namespace modCalcoli {

// The mode on plain values: the model row and technical row of the named model (of the series
// PrimaSerieDelModello gives). The result is always written, after the warnings.
EsitoModo ResaDatiNumeroEGrandezza(const DatiGruppo& dati, const Modello& modello, const Tecnica& tecnica,
                                   const TabellaVapore& vapore);

// The mode on an open job: the ratings of the given number of units written into the group's
// DatiVentilari row (idGruppo) in one update, after its warnings. Gives whether the row was written
// (not when the job's conditions or the catalogue give no rating).
bool CalcolaResaDatiNumeroEGrandezza(Database& lavoro, qint64 idGruppo, const IngressiGruppo& ingressi);

} // namespace modCalcoli
