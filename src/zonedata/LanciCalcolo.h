#pragma once

#include "selection/modCalcoliLavoro.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <optional>

class Database;

// What the unit-heater form's calculation commands do before and after the rating engine, on plain
// values: the input checks of each mode, the engine's inputs gathered from the form's controls and the
// stored rows, and the two signals and the draw button that show the result.
//
// Modes: 0 automatic choice of size and number, 1 size for a given number of units, 2 number for a
// given model, 3 output of a given number of a given model.
namespace LanciCalcolo {

// What the form shows, as its controls hold it.
struct Controlli {
    QString altezzaPosa;           // text of cmbAltezzaPosa
    QString poli;                  // text of cmbPolMotore
    QString ricircoli;             // text of cmbRicircoli
    QString numero;                // text of txtNVentilari
    QString modello;               // caption of lblModello1
    QString latoX;                 // caption of lblLatoXZona
    QString latoY;                 // caption of lblLatoYZona
    std::int16_t allineamento = 0; // the form's alignment flag: 0 horizontal, 1 vertical
};

// The stored fields the launchers read; numbers as the rows give them (a missing one reads 0).
struct Registrati {
    // DatiGenerali
    double fluido = 0;
    QVariant posizioneInstallazione;
    double tMandata = 0;
    double tSaturazione = 0;
    double dt = 0;
    QString tipoDiffusore;
    // DatiZone
    double volume = 0;
    double temperatura = 0;
    double fabbisogno = 0;
    double latoX = 0;
    double latoY = 0;
    // DatiVentilari
    QString posizione;
    QString serie;
    double polaritaMotore = 0;
    double numeroRicircoli = 0;
    double ranghi = 0;
    QString allineamento;
};

// The number of units typed for modes 1 and 3, rounded half to even; none unless it is 1 to 32767
// (a fraction below one half, a negative or a huge count would rate no units or overflow).
std::optional<std::int16_t> NumeroApparecchi(const QString& testo);

// The input checks of a mode, in order: the text number of the first that fails, 0 when all pass.
// 1. a water job without an installation position: 84 (88 in mode 1); a steam job passes;
// 2. the mounting height empty, 0 or less: 85 (89 in mode 1);
// 3. the poles empty: 86;  4. the minimum air changes empty: 87;
// 5. modes 1 and 3: no count of 1 or more units: 90; modes 2 and 3: no model: 91.
int ControlloIngressi(int modo, const Controlli& controlli, double fluido,
                      const QVariant& posizioneInstallazione);

// The engine's inputs of a mode. Every mode takes the height and (modes 2 and 3) the model from the
// controls; mode 0 takes the poles, the minimum air changes, the zone's sides and the alignment flag
// from the form, modes 1 to 3 the stored fields; the number of units goes to modes 1 and 3, the coil
// rows to modes 0 and 1. The alignment flag becomes the stored text of the job's language.
modCalcoli::IngressiGruppo Ingressi(int modo, const Controlli& controlli, const Registrati& registrati,
                                    int offsetLingua);

// The speed text (706 to 709) of a stored speed code 1 to 4; 0 for any other value.
int TestoVelocita(double velocitaInt);

// Whether a signal shows red: the value falls short of its minimum. Equal is enough, and a missing
// value on either side (Null or an empty text) shows green.
bool Insufficiente(const QVariant& valore, const QVariant& minimo);

// Whether the draw button is enabled: the total output shown is above 0.
bool DisegnoAbilitato(const QString& resaTotale);

// Whether a group's total output falls short of its zone's demand, as the unit-heater form's signal
// and the unit-heater grid both show it: a missing output (an uncalculated group) reads 0.
bool FabbisognoScoperto(const QVariant& fabbisogno, const QVariant& resaTotale);

// The rating engine's four entries as the launchers call them; a test puts recorders in their place.
// The automatic choice gives whether it listed candidates; the other modes whether they wrote the
// group's row.
struct Motore {
    std::function<bool(Database&, const modCalcoli::IngressiGruppo&)> sceltaAutomatica;
    std::function<bool(Database&, qint64, const modCalcoli::IngressiGruppo&)> grandezzaDatoNumero;
    std::function<bool(Database&, qint64, const modCalcoli::IngressiGruppo&)> numeroDataGrandezza;
    std::function<bool(Database&, qint64, const modCalcoli::IngressiGruppo&)> resaDatiNumeroEGrandezza;
};
// The engine's own entries.
Motore MotoreDelProgramma();

} // namespace LanciCalcolo
