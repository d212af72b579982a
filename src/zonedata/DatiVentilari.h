#pragma once

#include "selection/modCalcoliTipi.h"

#include <QString>
#include <QStringList>

class Database;
#include <QVariant>
#include <optional>
#include <vector>

// The unit-heater form's logic on plain values: which position set-up a job runs, the stored texts
// of a group (position, alignment, speed) read in the job's language, the fan-speed captions, the
// check that a group names a model of its series, the model lookup, and the defaults a group gets
// when it is loaded.
//
// Searches take the first model, in the catalogue's stored order, that matches; no match is no
// answer, never an error.
namespace DatiVentilari {

// Series names as the catalogue and the job store them.
inline const QString SerieTarvo = QStringLiteral("Tarvo");
inline const QString SerieQuilmen = QStringLiteral("Quilmen");

// String-table numbers of the texts a group stores (in the job's language) and of the throw caption.
inline constexpr int TestoParete = 104;
inline constexpr int TestoSoffitto = 103;
inline constexpr int TestoOrizzontale = 60;
inline constexpr int TestoVerticale = 59;
// Texts 706 to 709 are the speed codes 1 to 4.
inline constexpr int TestoPrimaVelocita = 706;

// The fields a calculation gives the group: emptied (Null) whenever one of its inputs changes, so that
// no result stands for inputs it was not calculated with.
inline const QStringList CampiRisultato = {
    QStringLiteral("ResaTotale"),  QStringLiteral("ResaVtl"),      QStringLiteral("TAriaUscita"),
    QStringLiteral("Lancio"),      QStringLiteral("PortataAcqua"), QStringLiteral("DP Ventilaro"),
    QStringLiteral("PortataAria"), QStringLiteral("LivSonoro"),    QStringLiteral("NumeroRicircoliCalc")};

// The set-up a job's DatiGenerali.PosizioneInstallazione calls for: 1 both positions, 2 wall only,
// 3 ceiling only; anything else (0, Null, a text) none.
enum class Impostazione { Nessuna, Libera, Parete, Soffitto };
Impostazione ImpostazioneDaPosizione(const QVariant& posizioneInstallazione);

// The speed code (1 to 4) of a speed text, that is text 706 to 709 of the job's language; 0 for an
// empty text or any other.
int CodiceVelocita(const QString& testo, int offsetLingua);

// The text number of the motor speed in rpm shown beside the poles: 92 "1400" for 4 poles, 93 "900"
// for 6, 94 "700" for any other count.
int TestoGiriPoli(int poli);
// The rpm text number of a speed code as a loaded group shows it: code 1 the poles' text, 2 to 4
// texts 95 to 97; 0 (leave the caption) for any other code.
int TestoGiriGruppo(int velocitaInt, int poli);
// The same as the model lookup shows it: code 1 only for 4, 6 or 8 poles.
int TestoGiriModello(int velocita, int poli);

// A model name with its size, to be written into a group.
struct ModelloGruppo {
    QString modello;
    int grandezza = 0;
};

// The model check of the wall-only set-up over the first series' models: the size used is the
// group's, 1 for size 0; the rows the group's, 1 for rows 0 or size 0. The group keeps its model when
// some row has that name and that size; otherwise it gets the first model of that size, class and
// rows. None: nothing to write.
std::optional<ModelloGruppo> VerificaModelloParete(const std::vector<modCalcoli::Modello>& tarvo,
                                                   const QString& descrizione, int grandezza, int ranghi,
                                                   const QString& classe);
// The same for the ceiling-only set-up over the second series' models: size 10 is searched as 0, and
// rows play no part.
std::optional<ModelloGruppo> VerificaModelloSoffitto(const std::vector<modCalcoli::Modello>& quilmen,
                                                     const QString& descrizione, int grandezza,
                                                     const QString& classe);

// The model lookup: the first model of the list with that size, class and speed code (and, for the
// first series, those rows). Null when none matches.
const modCalcoli::Modello* CercaModello(const std::vector<modCalcoli::Modello>& modelli, bool primaSerie,
                                        int grandezza, const QString& classe, int velocita, int ranghi);

// The mounting height a loaded group gets when its own is 0 or not below the room height: wall units
// 3 m in a room higher than 5 m, else the room height less 1 m; ceiling units the room height less
// 1 m. None: the height stays (it fits, or the position is neither).
std::optional<double> AltezzaPosaProposta(double altezzaPosa, double altezzaLocale,
                                          modCalcoli::Posizione posizione);

// Empties the results of every group of the job (one statement): the medium they were calculated
// with has changed.
void SvuotaRisultatiDiTutti(Database& lavoro);
// Empties the results of the groups of one zone: its temperature or its demand has changed.
void SvuotaRisultatiZona(Database& lavoro, qint64 idZona);

} // namespace DatiVentilari
