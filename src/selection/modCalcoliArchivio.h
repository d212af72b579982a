#pragma once

#include "selection/modCalcoliTipi.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Database;

// The catalogue rows the calculation modes read, each list by one query in the order the modes
// examine it. Values go in as bound parameters; the only names built at run time are the second
// series' diffuser columns, taken from a fixed list.
namespace modCalcoli::Archivio {

// Opens the catalogue at the settings' path (PercorsoArchivioComponenti), read-only.
std::shared_ptr<Database> ApriArchivio();

// The diffuser index of DatiGenerali.TipoDiffusore as the launchers pass it ("0" to "4"). Any other
// text names columns the catalogue does not have: a schema error naming them.
int IndiceDiffusore(const QString& diffusore);

// The saturated-steam table in stored order.
TabellaVapore LeggiTabellaVapore(Database& archivio);

// Steam flow with the steam table of an open catalogue (read anew on every call: the modes read
// the table once and use the plain overload).
double CalcolaPortataVapore(double ts, double w, Database& archivio);

// First-series models of a class, coil rows and speed codes: by size when there are two codes (8
// poles; stored order among equal sizes), else in stored order.
std::vector<Modello> ModelliTarvo(Database& archivio, const QString& classe, std::int16_t rango,
                                  const CodiciVelocita& codici);
// Second-series models of a class and the first speed code, in stored order.
std::vector<Modello> ModelliQuilmen(Database& archivio, const QString& classe, const CodiciVelocita& codici);

// Technical rows of a class (and, first series, coil rows), in stored order; the second series
// with the throw and area columns of the diffuser.
std::vector<Tecnica> TecnicheTarvo(Database& archivio, const QString& classe, std::int16_t rango);
std::vector<Tecnica> TecnicheQuilmen(Database& archivio, const QString& classe, int diffusore);

// A named model of a class and its technical row; a model or row the catalogue does not hold is an
// error naming it (no current record, 3021).
struct ModelloConTecnica {
    Modello modello;
    Tecnica tecnica;
};
ModelloConTecnica ModelloTarvo(Database& archivio, const QString& nome, const QString& classe);
ModelloConTecnica ModelloQuilmen(Database& archivio, const QString& nome, const QString& classe, int diffusore);

} // namespace modCalcoli::Archivio
