#pragma once

#include "selection/Catalogo.h"
#include "selection/modCalcoliTipi.h"

#include <QString>

// What the calculation modes need of the catalogue beyond its reader: the diffuser as the launchers
// pass it, the steam flow on an open catalogue, and a named model that must be there.
namespace modCalcoli::Archivio {

// The diffuser index of DatiGenerali.TipoDiffusore as the launchers pass it ("0" to "4"). Any other
// text names columns the catalogue does not have: a schema error naming them.
int IndiceDiffusore(const QString& diffusore);

// Steam flow with the steam table of an open catalogue (read anew on every call: the modes read
// the table once and use the plain overload).
double CalcolaPortataVapore(double ts, double w, catalogo::Catalogo& archivio);

// The named model of a series and class with its technical row; a model or row the catalogue does
// not hold is an error naming it (no current record, 3021).
struct ModelloConTecnica {
    Modello modello;
    Tecnica tecnica;
};
ModelloConTecnica ModelloRichiesto(const catalogo::IstantaneaCatalogo& archivio, bool primaSerie,
                                   const QString& nome, const QString& classe, int diffusore);

} // namespace modCalcoli::Archivio
