#pragma once

#include "selection/modCalcoliTipi.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <vector>

class Database;

// What the calculation modes share on the job's side: the job's language, the stored texts read in
// it, the inputs as the unit-heater form's launchers pass them, the boxes and the write of the group
// record.
namespace modCalcoli {

// Inputs of modes 1 to 3 as the launchers gather them from the job, the zone, the group and the form.
struct IngressiGruppo {
    std::int16_t fluido = FluidoAcqua; // DatiGenerali.Fluido
    QString posizione;                 // DatiVentilari.Posizione, in the job's language
    double tMandataOSaturazione = 0;   // DatiGenerali.TMandata with water, TSaturazione with steam
    double dt = 0;                     // DatiGenerali.DT
    double volume = 0;                 // DatiZone.VolumeZona
    double ta = 0;                     // DatiZone.Temperatura
    double fabbisogno = 0;             // DatiZone.Fabbisogno (modes 1 and 2)
    double altezza = 0;                // the mounting height on the form
    QString modello;                   // DatiVentilari.DescrizioneModello (modes 2 and 3)
    QString serie;                     // DatiVentilari.Serie
    std::int16_t poli = 0;             // DatiVentilari.PolaritaMotore
    double nMin = 0;                   // DatiVentilari.NumeroRicircoli
    std::int16_t numero = 0;           // the number of units on the form (modes 1 and 3)
    std::int16_t ranghi = 0;           // DatiVentilari.Ranghi (mode 1)
    QString allineamento;              // DatiVentilari.Allineamento, in the job's language
    double lx = 0;                     // DatiZone.LatoX
    double ly = 0;                     // DatiZone.LatoY
    QString diffusore;                 // DatiGenerali.TipoDiffusore as text, "0" to "4"
};

// A stored position text read in the job's language: text 104 wall, text 103 ceiling.
Posizione PosizioneDaTesto(const QString& posizione, int offsetLingua);

// Whether a stored alignment text is text 60 "Orizzontale" of the job's language.
bool AllineamentoOrizzontale(const QString& allineamento, int offsetLingua);

// The plain inputs of a mode from what the launchers pass.
DatiGruppo DatiDaIngressi(const IngressiGruppo& ingressi, int offsetLingua);

// Shows the rating engine's boxes in order: exclamation icon, OK button.
void MostraMessaggi(const std::vector<Messaggio>& messaggi);

// Writes a mode's fields into the group's DatiVentilari row in one update (the speed also as its
// text 706 to 709 in the job's language). A group the job does not hold is an error.
void ScriviGruppo(Database& lavoro, qint64 idGruppo, const RisultatoGruppo& risultato, int offsetLingua);

// The end of a mode run on the job: shows the mode's boxes, then writes its result when it has one.
// Gives whether there was a result to write.
bool ConcludiModo(Database& lavoro, qint64 idGruppo, const EsitoModo& esito, int offsetLingua);

// A mode rating the group's own model (modes 2 and 3) on plain inputs.
using ModoSulModello = EsitoModo (*)(const DatiGruppo& dati, const Modello& modello, const Tecnica& tecnica,
                                     const TabellaVapore& vapore);

// Runs such a mode on the job: reads the group's model, its technical row and (for steam) the steam
// table from the catalogue before anything is written, shows the mode's boxes and writes its result.
// Gives whether there was a result to write.
bool CalcolaSulModelloDelGruppo(Database& lavoro, qint64 idGruppo, const IngressiGruppo& ingressi,
                                ModoSulModello modo);

} // namespace modCalcoli
