#pragma once

#include "selection/IstantaneaCatalogo.h"
#include "selection/modCalcoliLavoro.h"
#include "selection/modCalcoliTipi.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Database;

// Calculation mode 0: every catalogue model of the group's series, poles, speed codes and (first
// series) coil rows that can heat the zone, with its count and ratings, for the designer to pick.
namespace modCalcoli {

// One row of RisultatiProponiModello, rounded as stored.
struct RigaProposta {
    QString serie;
    QString modello;
    std::int16_t nPoli = 0;
    std::int16_t nVentilari = 0;
    double resaVentilaro = 0;
    double resaTotale = 0;
    double tAria = 0;
    double livelloSonoro = 0;
    double dp = 0;
    double lancio = 0;
    int grandezza = 0;
    double nRicircoli = 0;
    double portataAcqua = 0;
    double portataAria = 0;
    std::optional<std::int16_t> ranghi; // first series only
    double contH2O = 0;
    std::int16_t nFileTeorico = 0;
    std::int16_t velocitaInt = 0;
};

struct EsitoSceltaAutomatica {
    // A medium no warmer than the air (rifiutato: the results are left as they were), or steam beyond
    // the steam table (the results are emptied): nothing is listed.
    std::optional<Messaggio> messaggio;
    bool rifiutato = false;
    std::vector<RigaProposta> righe;
};

// The listing of each series over its candidate models (in the order examined) and the technical
// rows of their class (and coil rows), with the output factor fu. A model without a technical row,
// outside the throw window, or with no positive output at the job's conditions is left out.
std::vector<RigaProposta> ElencaCompatibiliTarvo(const DatiGruppo& dati, double fu,
                                                 const std::vector<Modello>& modelli,
                                                 const std::vector<Tecnica>& tecniche,
                                                 const TabellaVapore& vapore);
std::vector<RigaProposta> ElencaCompatibiliQuilmen(const DatiGruppo& dati, double fu,
                                                   const std::vector<Modello>& modelli,
                                                   const std::vector<Tecnica>& tecniche,
                                                   const TabellaVapore& vapore);

// The whole mode on plain values: the output factor, the steam-table check, then the listing of
// the group's series (another series text lists nothing).
EsitoSceltaAutomatica SceltaAutomatica(const DatiGruppo& dati, const std::vector<Modello>& modelli,
                                       const std::vector<Tecnica>& tecniche, const TabellaVapore& vapore);

// The mode on a snapshot of the catalogue: the candidates and technical rows of the group's series,
// poles and (first series) coil rows, then the listing. The diffuser is "0" to "4".
EsitoSceltaAutomatica SceltaAutomatica(DatiGruppo dati, const QString& diffusore,
                                       const catalogo::IstantaneaCatalogo& archivio);

// The mode on an open job: empties RisultatiProponiModello and fills it with one row per suitable
// model, in the order examined, in one transaction. The inputs are the group's, as the launchers of
// every mode gather them (the demand, poles, coil rows and diffuser among them; the model name and
// the number of units play no part). Shows one box only when steam lies beyond the catalogue's
// steam table (the table is then empty). A heating medium no warmer than the air shows its one box
// and writes nothing: false, and the launcher then opens no results picker.
bool CalcolaSceltaAutomatica(Database& lavoro, const IngressiGruppo& ingressi);

} // namespace modCalcoli
