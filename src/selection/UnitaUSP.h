#pragma once

#include <QString>
#include <optional>

namespace catalogo {
class Catalogo;
}

// The door air-curtain units: their rating at a zone's room temperature and their name as the plan
// label and the reports write it. Plain functions, reached by the plan editor and by the reports.
namespace modCalcoli {

// The rated values of one door unit, as DatiUSP stores them.
struct RatingUSP {
    double Portata = 0;  // water flow, kg/h, whole
    double DP = 0;       // coil pressure drop, daPa, whole
    double Resa = 0;     // output, W, whole
    double ContH2O = 0;  // water content, dm3, as the catalogue holds it
    double PortAria = 0; // air flow, m3/h, as the catalogue holds it
};

// Rates the model USPId of the catalogue for the job's supply temperature and drop (DatiGenerali
// TMandata, DT) and the zone's room temperature:
//   Resa    = "0" of FattoreResa(water, TMandata, DT, TAmbZona) x ResaAcqua1
//   Portata = "0" of Resa x 0.86 / DT
//   DP      = "0" of Kae x Portata ^ Esp
// each step on the rounded value of the one before. None when the model has no technical row, a field
// is missing or Null, the catalogue cannot be read, a step is not a finite number (a drop of 0, a
// negative flow under a fractional exponent), or the output is not above 0 (a zone as warm as the
// water would store a negative output). The caller tells the designer; nothing is thrown.
std::optional<RatingUSP> CalcolaPortataDpUSP(catalogo::Catalogo& catalogo, int USPId, double TMandata,
                                             double DT, double TAmbZona);
// The same on the catalogue at a path, opened read-only for the rating.
std::optional<RatingUSP> CalcolaPortataDpUSP(const QString& percorsoCatalogo, int USPId, double TMandata,
                                             double DT, double TAmbZona);

// A door unit's model name with its coil tubes: NomeTermo & " " & "KT" (1, steel), "KR" (2, copper) or
// nothing for any other kind, so the blank stays ("U-40 " for kind 0).
QString FormattaNomeUSP(const QString& NomeTermo, int TipoAlette);

} // namespace modCalcoli
