#pragma once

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

struct DatiSceltaAutomatica {
    Condizioni condizioni;
    Posizione posizione = Posizione::Altra; // only the ceiling text (103) matters here
    double volume = 0;
    double fabbisogno = 0;
    double altezza = 0;
    std::int16_t poli = 0;
    double nMin = 0;
    std::int16_t allineamento = 0; // 0 rows aligned horizontally, else vertically
    double lx = 0;
    double ly = 0;
    QString serie;
    std::int16_t ranghi = 0;
    int diffusore = 0;
};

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
    std::optional<Messaggio> messaggio; // the steam table ends below TS: nothing is listed
    std::vector<RigaProposta> righe;
};

// The listing of each series over its candidate models (in the order examined) and the technical
// rows of their class (and coil rows), with the output factor fu. A model without a technical row,
// outside the throw window, or with no positive output at the job's conditions is left out.
std::vector<RigaProposta> ElencaCompatibiliTarvo(const DatiSceltaAutomatica& dati, double fu,
                                                 const std::vector<Modello>& modelli,
                                                 const std::vector<Tecnica>& tecniche,
                                                 const TabellaVapore& vapore);
std::vector<RigaProposta> ElencaCompatibiliQuilmen(const DatiSceltaAutomatica& dati, double fu,
                                                   const std::vector<Modello>& modelli,
                                                   const std::vector<Tecnica>& tecniche,
                                                   const TabellaVapore& vapore);

// The whole mode on plain values: the output factor, the steam-table check, then the listing of
// the group's series (another series text lists nothing).
EsitoSceltaAutomatica SceltaAutomatica(const DatiSceltaAutomatica& dati, const std::vector<Modello>& modelli,
                                       const std::vector<Tecnica>& tecniche, const TabellaVapore& vapore);

// The mode on an open job: empties RisultatiProponiModello and fills it with one row per suitable
// model, in the order examined, in one transaction. Inputs as the launcher passes them: the position
// text is read in the job's language; alignment 0 is horizontal; the diffuser is "0" to "4".
// Shows one box only when steam lies beyond the catalogue's steam table (the table is then empty).
void CalcolaSceltaAutomatica(Database& lavoro, std::int16_t fluido, const QString& posizione, double tMandata,
                             double dt, double volume, double ta, double fabbisogno, double altezza,
                             std::int16_t poli, double nMin, std::int16_t allineamento, double lx, double ly,
                             const QString& serie, std::int16_t ranghi, const QString& diffusore);

} // namespace modCalcoli
