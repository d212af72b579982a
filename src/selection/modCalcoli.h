#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The rating formulas of the unit heaters: output at the job's conditions, number of units, air
// changes, flows, coil pressure drop, outlet air, throw window, rows of units, steam flow and the
// proposed coil rows. Pure functions on plain values; the calculation modes apply them.
//
// Arithmetic is in doubles; counts and rows are 16-bit integers and raise the overflow error (6)
// instead of wrapping. A division by zero raises error 11 (0 / 0 error 6) instead of producing an
// infinity or NaN that would be stored as a result.
namespace modCalcoli {

// The two series of the catalogue, as the job stores them in DatiVentilari.Serie.
inline const QString SeriePrima = QStringLiteral("Tarvo");
inline const QString SerieSeconda = QStringLiteral("Quilmen");

// Fluid codes of DatiGenerali.Fluido: 0 water, any other value steam.
constexpr std::int16_t FluidoAcqua = 0;

// Reference conditions of the catalogue outputs.
constexpr double DifferenzaRiferimentoAcqua = 65.0;  // mean water-air difference, K, with a 10 K drop
constexpr double DifferenzaRiferimentoVapore = 95.8; // TS - Ta, K

// Lower bounds of the ceiling throw window as a share of the vertical throw; the upper bound is
// always 1.2. Mode 2 accepts first-series ceiling units down to 0.2, every other check uses 0.4.
constexpr double LancioMinimo = 0.4;
constexpr double LancioMinimoPrimaSerieModo2 = 0.2;
constexpr double LancioMassimo = 1.2;

// a / b, raising error 11 when b is 0 (error 6 when a is 0 too).
double dividi(double a, double b);

// Output factor Fu of a unit at the job's conditions against the catalogue's reference.
// Water: d = TM - DT/2 - Ta, Fu = d / 65 x k with k = 1 - 0.0028 x sqrt(DT^2 - 100) when d >= 10.
// The correction is defined only for DT >= 10 (it is 1 at DT = 10); below, k is 1 so the factor
// stays continuous. Steam: Fu = (TS - Ta) / 95.8.
double FattoreResa(std::int16_t fluido, double tMandataOSaturazione, double dt, double ta);

// The unit count for a demand: nQ = floor(Q / R + 0.95), at least 1 for a demand above 0, then one
// unit more at a time (at most 999) until the air changes n x PA / V reach Nmin; without such a
// count, nQ + 999. A demand of 0 or less can give 0 units.
struct Conteggio {
    std::int16_t n = 0;
    double ricircoli = 0; // air changes of the n units, 1/h
};
Conteggio ContaApparecchi(double q, double r, double pa, double v, double nMin);

// Air changes of n units: n x PA / V (1/h).
double Ricircoli(std::int16_t n, double pa, double v);

// Water flow of one unit, kg/h: 0.86 x (n x R) / (n x DT), the group's flow shared among its units.
// No units carry no flow: 0 for n = 0.
double PortataAcquaUnitaria(std::int16_t n, double r, double dt);

// Coil pressure drop of one unit, daPa: Kae x G^Esp.
double PerditaCaricoBatteria(double kae, double esp, double g);

// Outlet air temperature, degC: Ta + R / (0.35 x PA).
double TemperaturaAriaUscita(double ta, double r, double pa);

// Whether a ceiling unit suits the mounting height: minimo x LV < H < 1.2 x LV, both bounds excluded.
bool LancioAdeguato(double h, double lv, double minimo = LancioMinimo);

// Rows of wall units: CInt(S / LO + 0.5), S the side across which the rows are stacked.
std::int16_t NumeroFileParete(double s, double lo);

// Rows by the floor area one unit covers (second series, mode 0): CInt(S / sqrt(area)).
std::int16_t NumeroFileDaArea(double s, double area);

// Rows in which n ceiling units are laid out on a zone of sides LX, LY. Orientation 0: rows run
// along X and are stacked across Y; 1: the other way. Rows are added until the spacing along and
// across a row are within a ratio of 2 of each other; after `tentativi` tries (999; the unit-heater
// form's own ceiling rule makes 99) the result is one more. No units need no rows: 0 for n <= 0.
std::int16_t CalcolaNumeroFile(double lx, double ly, std::int16_t n, std::int16_t orientamento,
                               int tentativi = 999);

// One row of the catalogue's saturated-steam table.
struct RigaVapore {
    double temperatura = 0; // degC
    double calVaporizz = 0; // latent heat, kcal/kg
};
using TabellaVapore = std::vector<RigaVapore>; // stored order, ascending temperature

// Whether the table holds a row above TS, so that a steam flow can be worked out at all.
bool VaporeInTabella(double ts, const TabellaVapore& tabella);

// Steam flow (kg/h) that condenses to give W watts at saturation temperature TS, with the latent
// heat interpolated in the table; below the first row the first row's latent heat; 0 when no row
// of the table is above TS.
double CalcolaPortataVapore(double ts, double w, const TabellaVapore& tabella);

// Proposed coil rows 0 to 3: for water, x (the mean water-air difference TM - DT/2 - Ta) above the
// upper threshold of the pole count gives 1 row, above the lower one 2, else 3; steam (fluid 1)
// gives 1; another pole count or fluid gives 0.
std::int16_t CalcolaRangoProposto(std::int16_t fluido, std::int16_t poli, double x);

// The motor class of a pole count: "4P", "6P", "8P".
QString ClasseMotore(std::int16_t poli);

// The speed codes searched for a pole count: 4 or 6 poles code 1 in both series; 8 poles codes 1
// and 3 in the first series, code 4 in the second; any other pole count none.
struct CodiciVelocita {
    std::int16_t c1 = 0;
    std::int16_t c2 = 0; // 0 when there is only one code
    bool contiene(std::int16_t codice) const { return codice != 0 && (codice == c1 || codice == c2); }
    bool vuoto() const { return c1 == 0; }
};
CodiciVelocita CodiciVelocitaPerPoli(std::int16_t poli, bool primaSerie);

// Rounding of the results stored in the job: outputs, pressure drop and flows "0", outlet air and
// air changes "0.0", mode 0's throw and sound level "0.000".
double FormatoIntero(double valore);    // "0"
double FormatoDecimale(double valore);  // "0.0"
double FormatoMillesimi(double valore); // "0.000"

} // namespace modCalcoli
