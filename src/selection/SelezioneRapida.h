#pragma once

#include "selection/modCalcoliTipi.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class Database;
namespace catalogo {
class Catalogo;
}

// The quick selection: every catalogue model of one series with the chosen motor poles (and, in the
// first series, coil rows), rated one unit at a time at the job's heating medium and a chosen inlet
// air temperature, without zone, demand, count or throw. Its inputs live in the job's DatiGenerali
// row and its list in RisultatiSelezioneRapida.
namespace SelezioneRapida {

// ---- the series options when the window opens

struct PresetSerie {
    std::optional<bool> secondaSerie; // the option to set (true: the second series)
    bool primaAbilitata = true;
    bool secondaAbilitata = true;
};

// By the job's installation position (1 wall and ceiling, 2 wall only, 3 ceiling only): with two
// different series under position 1 both options stay open and the stored choice (SceltaSelezione,
// 0 first series, any other value second) is set; one series ("Tarvo" the first, any other text the
// second) is set and the other option disabled. Another position names no series: both options stay
// open and the stored choice is set, so that what is calculated is what is stored.
PresetSerie Preset(std::int16_t posizione, const QString& serieParete, const QString& serieSoffitto,
                   std::int16_t sceltaSelezione);

// ---- the inputs

struct Ingressi {
    QString temperatura;         // inlet air temperature as typed, degC
    QString poli;                // the pole combo's text
    QString ranghi;              // the rows combo's text
    bool ranghiMostrati = false; // the rows combo is shown (first series)
    bool secondaSerie = false;
};

// A number as the user types it: digits with one decimal comma or point and an optional sign, blanks
// around it allowed. Anything else (empty, letters, two numbers) is no number.
std::optional<double> NumeroDigitato(const QString& testo);

// The first input that keeps the selection from being stored, as the number of the text that asks for
// it: 101 the poles, 775 the inlet air temperature, 785 the coil rows; 0 when all are good. A text that
// is no number is refused like an empty one, because the job keeps these values as numbers.
int ControllaIngressi(const Ingressi& ingressi);

// Stores valid inputs into the DatiGenerali row: the temperature and the poles as numbers, the series
// choice (1 second series, 0 first) and, while the rows combo is shown, the coil rows.
void SalvaIngressi(Database& lavoro, const Ingressi& ingressi);

// ---- the listing

// What the listing reads of DatiGenerali.
struct DatiGenerali {
    std::int16_t fluido = 0;
    double tMandata = 0;
    double tSaturazione = 0;
    double dt = 0;
    double temperaturaAria = 0;
    double polaritaMotore = 0;
    std::int16_t ranghi = 0;
    std::int16_t sceltaSelezione = 0;
    // The fluid temperature the outputs are rated at: TMandata with water, TSaturazione with steam.
    double temperaturaFluido() const { return fluido == modCalcoli::FluidoAcqua ? tMandata : tSaturazione; }
};
DatiGenerali LeggiDatiGenerali(Database& lavoro);

// One row of RisultatiSelezioneRapida as it is stored.
struct Riga {
    QString serie;
    QString modello;
    std::int16_t nPoli = 0;
    double resaVentilaro = 0; // W, "0"
    double tAria = 0;         // degC, "0.0"
    double livelloSonoro = 0; // dB(A), "0.000"
    int grandezza = 0;
    double portataAria = 0;             // m3/h, as the catalogue has it
    std::optional<std::int16_t> ranghi; // first series only
    std::int16_t velocitaInt = 0;
};

struct Elenco {
    std::vector<Riga> righe;
    // Models left out because the catalogue gives them no air flow (their outlet air is undefined).
    QStringList senzaPortataAria;
    // The medium is no warmer than the inlet air: nothing was rated (Messaggi::FluidoNonPiuCaldoDellAria).
    bool fluidoNonPiuCaldo = false;
};

// The rows of one series for the models in the order given and the technical rows of their class (and
// coil rows): each model rated with its size's first technical row; a model without one, or whose
// output rounds to 0 W or less, is left out.
// R = Fu x the water output (fluid 0) or the steam output; outlet air Ta + R / (0.35 x air flow).
Elenco Elenca(bool primaSerie, std::int16_t poli, std::int16_t fluido, double fu, double ta,
              const std::vector<modCalcoli::Modello>& modelli,
              const std::vector<modCalcoli::Tecnica>& tecniche);

// The box that names the models left out for want of an air flow (fixed Italian, as the rating
// engine's messages).
modCalcoli::Messaggio MessaggioSenzaPortataAria(const QStringList& modelli);

// The whole calculation on an open job: reads the stored inputs, lists the chosen series from the
// catalogue and replaces RisultatiSelezioneRapida with the list in one transaction. A pole count other
// than 4, 6 or 8 lists nothing; a medium no warmer than the inlet air rates nothing and empties the
// table, since what it holds belongs to other inputs.
Elenco CalcolaSelezioneRapida(Database& lavoro, catalogo::Catalogo& archivio, bool primaSerie);

// Empties RisultatiSelezioneRapida (a change of series).
void SvuotaRisultati(Database& lavoro);
int ContaRisultati(Database& lavoro);

// The record source of the results grid: every row in stored order.
QString SqlRisultati();

} // namespace SelezioneRapida
