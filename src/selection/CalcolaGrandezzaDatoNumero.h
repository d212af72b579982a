#pragma once

#include "selection/modCalcoliLavoro.h"
#include "selection/modCalcoliTipi.h"

#include <vector>

class Database;

// Calculation mode 1: the first catalogue model of which the given number of units covers the
// zone's demand, reaches the minimum air changes and, under the ceiling, suits the mounting height.
namespace modCalcoli {

// The mode on plain values: the candidates of the group's series in the order they are examined
// and the technical rows of their class (and coil rows). The result carries the model found and
// its ratings, or the "no compatible model" message with nessunModello set.
EsitoModo GrandezzaDatoNumero(const DatiGruppo& dati, const std::vector<Modello>& candidati,
                              const std::vector<Tecnica>& tecniche, const TabellaVapore& vapore);

// The mode on an open job: writes the model found and its ratings into the group's DatiVentilari
// row (idGruppo) in one update, or shows the "no compatible model" box and leaves the row as it was.
// Gives whether the row was written.
bool CalcolaGrandezzaDatoNumero(Database& lavoro, qint64 idGruppo, const IngressiGruppo& ingressi);

} // namespace modCalcoli
