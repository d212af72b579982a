#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;

// The zone form's logic on the job database: the demand method of a zone, the height rule of its
// volume, the known demand's text, and the split of the building's total demand over the zones.
//
// The split is a state of the whole job kept in the zones' DatiZone.TipoDiCalcolo codes: some zone
// with code 2 means a split by volume, code 3 a split by percentage. A zone never opened in the form
// holds no VolumeZonaCB or PercentualeCC: both count as 0 in the splits and the sums.
namespace DatiZona {

// DatiZone.TipoDiCalcolo: the option index of the form plus one.
enum Metodo { ValoreNoto = 1, RipartizioneVolume = 2, RipartizionePercentuale = 3, CalcoloSemplificato = 4 };

// A room lower than this is refused; the height proposed instead.
inline constexpr double AltezzaMinima = 3;
inline const QString AltezzaProposta = QStringLiteral("4");

// The lists of the height and temperature combos (there is no 13 m in the height list).
QStringList ElencoAltezze();
QStringList ElencoTemperature();

// The option (0 to 3) of a stored method. A zone whose method is empty or outside 1 to 4 shows the
// known value, so that loading it stores code 1.
int OpzioneDelMetodo(const QVariant& tipoDiCalcolo);

// Whether some zone of the job uses the method `codice`.
bool EsisteMetodo(Database& lavoro, int codice);

// Ends the building split: every zone with code 2 or 3 gets code 1, VolumeZonaCB 0 and PercentualeCC 0
// and keeps its demand as a known value. One transaction.
void AnnullaRipartizioneEdificio(Database& lavoro);

// Splits `totale` (W) over every zone, whatever its method, in proportion to VolumeZonaCB:
// Fabbisogno = totale x VolumeZonaCB / V, V the sum of VolumeZonaCB, stored unrounded; every zone then
// holds the split's method (code 2), so that it shows where its demand came from. The unit groups of a
// zone whose demand changes lose their results. A negative total or a sum not above 0 changes nothing
// (false). One transaction: a failure leaves every demand.
bool CalcolaFabbisognoPerVolume(Database& lavoro, double totale);

// The numbers, in stored order, of the zones whose demand was given by the user (a known value or the
// simplified calculation) and that the split of `totale` by volume would change: the split asks before
// it replaces them. None where the split would change nothing.
QStringList ZoneSostituiteDallaRipartizione(Database& lavoro, double totale);

// The percentage proposed to a zone entering the split by percentage: 100 less the percentages of the
// other zones in that split, rounded half to even and kept within 0 to 100.
int PropostaPercentuale(Database& lavoro, qint64 idZona);

// A zone's demand from its percentage of the building total: none when the total is negative or the
// percentage rounds (half to even) to 0, else percentuale x totale / 100 unrounded.
std::optional<double> FabbisognoPercentuale(double totale, double percentuale);

// The sums over every zone, whatever its method, shown by the split frames.
double SommaPercentuali(Database& lavoro);
double SommaVolumi(Database& lavoro);

} // namespace DatiZona
