#pragma once

#include "network/core/TrattoRete.h"

#include <span>

class Database;

// Writes the results of a balanced network into the calculation rows of the job database
// (`DatiTubiCalcolo`), found by `ID_Tratto`. Every segment of the root collection and its subtree, in
// the caller's transaction, through one statement prepared once; a segment without a row (none, or
// one deleted) is skipped and its children are still written.
void ScriviRisultatiRete(Database& lavoro, const TrattiDalNodo& radice);
void ScriviRisultatiTratti(Database& lavoro, std::span<const RisultatiTratto> righe);
