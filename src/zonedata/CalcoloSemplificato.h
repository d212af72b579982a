#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class QSqlRecord;
namespace catalogo {
struct VoceCombo;
}

// The simplified heat demand of a zone: the losses of its building elements (one ZoneCalcSemplificato
// row each) and the share of its air changes. Empty cells and rows without a demand count 0.
namespace CalcoloSemplificato {

// The value of the first list entry whose description equals the text, compared without regard to
// case as catalogue texts are; none when no entry does (or the list is empty).
std::optional<double> ValoreDellaVoce(const std::vector<catalogo::VoceCombo>& lista,
                                      const QString& descrizione);

// The factors a number typed in place of an exposure may take: from the list's smallest factor to its
// largest; none for an empty list.
std::optional<std::pair<double, double>>
IntervalloFattori(const std::vector<catalogo::VoceCombo>& esposizioni);

// The factor of a row's exposure text: the value of the list entry it names, or the number typed in
// place of an entry when it lies within IntervalloFattori. None for an empty text or any other.
std::optional<double> FattoreEsposizione(const std::vector<catalogo::VoceCombo>& esposizioni,
                                         const QString& testo);

// Why a row has no heat loss: it names no exposure, or one that gives no factor (an entry of another
// list, a number outside the list's factors).
enum class SenzaPerdita { No, EsposizioneMancante, EsposizioneIgnota };
SenzaPerdita MotivoSenzaPerdita(const QVariant& fabbisogno, const QString& esposizione,
                                const std::vector<catalogo::VoceCombo>& esposizioni);

// An element's loss in W: exposure factor x transmittance (W/m2K) x area (m2) x temperature difference
// (K), rounded to whole watts as the format "0" rounds (half away from zero).
double FabbisognoElemento(double fattore, double trasmittanza, double superficie, double dt);

// The ventilation share in W: plan area (m2) x height (m) x air changes (1/h) x temperature difference
// (K) x 0.35 Wh/(m3 K), the heat that warms a cubic metre of air by one kelvin. Unrounded.
double QuotaVentilazione(double superficie, double altezza, double ricambi, double dt);

// A row about to be written: it belongs to the zone `idZona`, and its demand follows from its exposure's
// factor (FattoreEsposizione), transmittance, area and temperature difference. An exposure that gives
// no factor leaves the demand as it stands (none for a new row); the row is written all the same.
void PreparaRiga(QSqlRecord& riga, qint64 idZona, const std::vector<catalogo::VoceCombo>& esposizioni);

// The sum of the rows' demands; a row without one counts 0.
double SommaFabbisogni(const QList<QVariant>& fabbisogni);

} // namespace CalcoloSemplificato
