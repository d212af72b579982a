#pragma once

#include "network/core/TrattoRete.h"

#include <QString>
#include <array>

class Database;

// The analysed networks saved with the job, table `DatiAnalisiReti`: one row per segment, `ID_Padre`
// the row of its parent segment (-1 for a segment of a root), `QualeRete` its root (0 supply, 1 return,
// 2 the third), children in ascending `ID`. The segment's line ids and bend histogram are stored as
// lists of elements each ended by "*".
namespace AnalisiReti {

// Replaces the table's rows with the trees of the three roots, whole or not at all: one transaction, so
// a failure leaves the rows saved before and reaches the caller. Rows in pre-order; a terminal
// segment's children are not saved. Empty roots leave the table empty.
void Salva(Database& lavoro, const std::array<const TrattiDalNodo*, 3>& radici);

// Rebuilds the three roots, empty before, from the table. A row whose parent row is missing, of another
// root, or never leads to a root is not loaded; a terminal row's children are not loaded; damaged
// values read as 0, empty or false.
void Carica(Database& lavoro, const std::array<TrattiDalNodo*, 3>& radici);

// The stored lists: every line id trimmed and followed by "*" ("*" for the one empty slot of a segment
// without lines); the 180 bend counts in degree order, each followed by "*".
QString TestoIDGrafici(const TrattoRete& tratto);
QString TestoAngoli(const TrattoRete& tratto);
// Reads them back into a new segment: an element ends at "*", and a rest without "*" is dropped; the
// k-th bend count is added to cell k (cells past 179 ignored), a count that is not a whole number from 0
// to 32767 counting 0.
void LeggiIDGrafici(TrattoRete& tratto, const QString& testo);
void LeggiAngoli(TrattoRete& tratto, const QString& testo);

} // namespace AnalisiReti
