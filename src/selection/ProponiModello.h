#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>

class Database;

// What the results picker does with the job: which candidate rows of the automatic selection it shows
// in green, and the copy of the chosen candidate into the group's unit-heater record.
namespace ProponiModello {

// Whether a ceiling candidate's throw L suits the mounting height H closely enough to be shown in green:
// H - 0.5 <= L <= H + 1 (metres, both bounds included). No mounting height, no green row.
bool LancioVicinoAllaPosa(double lancio, std::optional<double> altezzaPosa);

// The mounting height of the group (DatiVentilari.AltezzaPosa of the first row with that ID); none when
// the group is missing or its height is empty.
std::optional<double> AltezzaPosaGruppo(Database& lavoro, qint64 idGruppo);

// The record source of the picker's grids: every candidate in stored order, with its row id as "rid".
QString SqlRisultati();

// Copies the candidate row `rigaRisultato` (its rowid in RisultatiProponiModello) into the group's
// DatiVentilari record (the first row with ID idGruppo) in one update: series, model, poles, air
// changes, size, count, outputs, outlet air, sound level, pressure drop, throw, flows, proposed rows
// into both NumeroFileTeorico and NumeroFile, speed code and water content, each unchanged; the coil
// rows only when the series copied is the first one (the second series keeps the group's rows).
// Gives the proposed rows as the unit-heater form keeps them (16-bit), or none when the job holds no
// such group, and then nothing is written. A candidate row that is missing is an error.
std::optional<std::int16_t> CopiaNelGruppo(Database& lavoro, qint64 rigaRisultato, qint64 idGruppo);

} // namespace ProponiModello
