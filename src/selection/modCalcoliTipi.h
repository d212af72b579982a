#pragma once

#include "selection/modCalcoli.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// Plain values the four calculation modes work on: the catalogue rows of a model, the group's
// inputs, the fields a mode writes into the group record, and the messages it shows. The modes'
// logic takes and gives only these, so it runs without a database; thin glue reads and writes them.
namespace modCalcoli {

// The group's mounting as its stored position text reads in the job's language: text 104 (wall),
// text 103 (ceiling) or neither. Each mode says which text it tests for.
enum class Posizione { Parete, Soffitto, Altra };

// A catalogue model of either series (the second has no coil rows).
struct Modello {
    QString modello;
    QString classe;
    std::int16_t rango = 0;
    std::int16_t velocita = 0;
    int grandezza = 0;
};

// A model's technical row, with the second series' diffuser columns already picked.
struct Tecnica {
    std::int16_t rango = 0; // first series
    QString classe;
    int grandezza = 0;
    double resaAcqua = 0; // ResaAcqua1 (first series) or ResaAcqua (second)
    double resaVapore = 0;
    double portataAria = 0;
    double kae = 0;
    double esp = 0;
    double livelloSonoro = 0;
    double lancioVerticale = 0;     // LancioVerticale, or LancioVerticale<n> of the diffuser
    double lancioOrizzontale = 0;   // first series only
    double areaLancioVerticale = 0; // second series: AreaLancioVerticale<n> of the diffuser
    double contenutoAcqua = 0;
};

// The technical rows of one query, found by size: the first row of a size in stored order.
// Built once per call, so a listing costs one lookup per model rather than one query.
class IndiceTecniche {
public:
    explicit IndiceTecniche(const std::vector<Tecnica>& righe);
    const Tecnica* trova(int grandezza) const;

private:
    const std::vector<Tecnica>& righe_;
    std::unordered_map<int, size_t> perGrandezza_;
};

// The job's conditions that decide the output factor, with the steam table for steam flows.
struct Condizioni {
    std::int16_t fluido = FluidoAcqua;
    double tMandataOSaturazione = 0; // TM with water, TS with steam
    double dt = 0;
    double ta = 0; // the zone's air temperature
    bool vapore() const { return fluido != FluidoAcqua; }
};

// A message box of the rating engine: exclamation icon, OK button; an empty title gives the
// program's own.
struct Messaggio {
    QString testo;
    QString titolo;
    bool operator==(const Messaggio&) const = default;
};

// The fields of the group record (DatiVentilari) that a mode writes, already rounded as stored.
// Fields a mode leaves alone are empty.
struct RisultatoGruppo {
    QString descrizioneModello;
    QString serie;
    double numeroRicircoliCalc = 0;
    int grandezza = 0;
    double resaVtl = 0;
    double resaTotale = 0;
    double tAriaUscita = 0;
    double livSonoro = 0;
    double dpVentilaro = 0;
    double lancio = 0;
    double portataAria = 0;
    double portataAcqua = 0;
    std::optional<std::int16_t> ranghi; // first series only
    std::int16_t numeroFileTeorico = 0;
    std::int16_t numeroFile = 0;
    std::optional<std::int16_t> numeroVentilari; // mode 2 only
    double contH2O = 0;                          // the chosen model's water content
    std::optional<std::int16_t> velocitaInt;     // mode 1 only: the speed code of the model it found
};

// What a mode ends with: the boxes to show, in order, and the fields to write (none: the record
// stays as it was).
struct EsitoModo {
    std::vector<Messaggio> messaggi;
    std::optional<RisultatoGruppo> risultato;
    bool nessunModello = false; // mode 1 found no model: the form then counts as closed with Annulla
};

// Inputs of modes 1 to 3, as the unit-heater form's launchers gather them.
struct DatiGruppo {
    Condizioni condizioni;
    Posizione posizione = Posizione::Altra;
    double volume = 0;     // V, m3
    double fabbisogno = 0; // Q, W (modes 1 and 2)
    double altezza = 0;    // H, m
    QString modello;       // modes 2 and 3
    QString serie;
    std::int16_t poli = 0;
    double nMin = 0;         // minimum air changes, 1/h
    std::int16_t numero = 0; // N, modes 1 and 3
    std::int16_t ranghi = 0; // coil rows, mode 1 (first series)
    bool orizzontale = true; // the stored alignment is text 60 of the job's language
    double lx = 0;
    double ly = 0;
    int diffusore = 0; // DatiGenerali.TipoDiffusore, 0 to 4
};

// The fixed Italian messages of the rating engine.
namespace Messaggi {
Messaggio VaporeNonDisponibile(const QString& modello);
Messaggio AcquaNonDisponibile(const QString& modello);
Messaggio LancioFuoriCampoModo2();
Messaggio LancioFuoriCampo();
Messaggio RicircoliInsufficienti();
Messaggio NessunModelloCompatibile();
Messaggio VaporeFuoriTabella(double ts);
// In the user's language, from the string table.
Messaggio FluidoNonPiuCaldoDellAria();
Messaggio NumeroApparecchiNonValido();
} // namespace Messaggi

// Whether the heating medium is warmer than the zone's air, so that a unit gives any output: for
// water the mean of supply and return (TM - DT/2), for steam the saturation temperature.
bool FluidoPiuCaldoDellAria(const Condizioni& condizioni);

// With steam, whether the steam table reaches above TS; otherwise no steam flow can be worked out
// and a mode stops with the message this gives before rating anything.
std::optional<Messaggio> ControllaTabellaVapore(const Condizioni& condizioni, const TabellaVapore& vapore);

// What every mode checks before it rates anything: a medium no warmer than the air, then steam
// beyond the steam table. The one message that stops the mode, or none.
std::optional<Messaggio> ControllaCondizioni(const Condizioni& condizioni, const TabellaVapore& vapore);

// The common start of modes 1 to 3: the output factor, or nothing when ControllaCondizioni stops the
// mode, with its message put in esito.
std::optional<double> AvviaModo(const Condizioni& condizioni, const TabellaVapore& vapore, EsitoModo& esito);

// AvviaModo for the modes given the number of units, which also stop, with their message, on fewer
// than one unit.
std::optional<double> AvviaModoConNumero(const DatiGruppo& dati, const TabellaVapore& vapore,
                                         EsitoModo& esito);

// Flow of one unit at output R: the water flow of n units shared among them, or the steam flow;
// 0 for a group of no units.
double PortataUnitaria(const Condizioni& condizioni, std::int16_t n, double r, const TabellaVapore& vapore);

} // namespace modCalcoli

namespace modCalcoli {

// The ratings of n units of a model with output R each, rounded as stored, with the rows they are
// laid out in (wall rule for a wall group, ceiling rule otherwise) and the model's catalogue values.
RisultatoGruppo ValutaGruppo(const DatiGruppo& dati, const Modello& modello, const Tecnica& tecnica,
                             bool primaSerie, bool parete, std::int16_t n, double r,
                             const TabellaVapore& vapore);

} // namespace modCalcoli

namespace modCalcoli {

// Modes 2 and 3: which series' tables rate the named model. A wall group is always of the first
// series; a ceiling group follows its series text ("Tarvo" first, anything else second).
inline bool PrimaSerieDelModello(const DatiGruppo& dati) {
    return dati.posizione == Posizione::Parete || dati.serie == SeriePrima;
}

} // namespace modCalcoli
