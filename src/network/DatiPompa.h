#pragma once

#include <QString>

class Database;

// The pump and the water content of a job's hot-water system, as the pump dialog shows them.
namespace DatiPompa {

// The water content in dm³: the unit heaters' (each drawn group's one-unit content times its number of
// units, a Null number counting 0), the door units' (one row per unit) and the pipes' of every
// calculation row of both networks, grouped by inner diameter. Three aggregate queries.
double CalcolaContH2O(Database& lavoro);

// The dialog's three values, each formatted "0": the pump flow (kg/h), the head (daPa) as the sum of
// the supply and the return heads, and the water content (dm³). A flow or head that is not stored yet
// shows empty, as does a head with either part missing.
struct Valori {
    QString portata, prevalenza, contenuto;
};
Valori LeggiDatiPompa(Database& lavoro);

// Empties the pump fields (`PortataPompa`, `PrevalenzaPompa_A`, `PrevalenzaPompa_R`): they belong to
// the calculation they came from and go with it (a new analysis, the network's reset, a calculation
// that did not balance both networks). In the caller's transaction.
void CancellaDatiPompa(Database& lavoro);

} // namespace DatiPompa
