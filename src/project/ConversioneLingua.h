#pragma once

class Database;
namespace catalogo {
class Catalogo;
}

// Rewrites the texts a job stores in its own language (DatiGenerali.OffsetLingua) into another
// language: the installation position, row alignment and speed of the unit-heater groups (string-table
// texts, compared exactly), the building elements and exposures of the simplified heat demand and the
// names of the calculated pipe sections (catalogue texts, compared without regard to case, the first
// catalogue row in stored order winning). A text that matches no candidate of the old language keeps its
// wording, so a repeated conversion changes nothing more.
namespace ConversioneLingua {

// Converts every stored text from offset `vecchio` to offset `nuovo` and stores `nuovo` in
// DatiGenerali.OffsetLingua, all in one transaction: a failure leaves the job as it was, old offset
// included. With equal offsets nothing is read or written. The catalogue is only read.
// Throws AppError (the database layer's, or 5 for an offset that is not a language).
void ConvertiLavoro(Database& lavoro, catalogo::Catalogo& catalogo, int vecchio, int nuovo);

} // namespace ConversioneLingua
