#pragma once

#include <QString>
#include <QVariant>

class Database;

// The general-data page of the project window as plain logic: what its controls hold, how they are
// loaded from the job's single DatiGenerali row and written back, the series choices, the steam
// saturation temperature and the low-return-temperature warning. The window only moves values between
// its controls and these functions.
//
// Every write names only the fields it owns, so a value another dialog stored meanwhile (the options
// dialog, the quick selection) is never overwritten with an old copy.
namespace PaginaDatiGenerali {

// Stored texts of the series choices: fixed Italian, whatever the language shown.
inline const QString SerieTarvo = QStringLiteral("Tarvo");
inline const QString SerieQuilmen = QStringLiteral("Quilmen");
inline const QString ComboAcciaio = QStringLiteral("Tarvo-batteria in tubi di acciaio");
inline const QString ComboRame = QStringLiteral("Tarvo-batteria in tubi di rame");

// The page's controls: bound text boxes and combos as texts, lists as the index chosen (-1 none).
struct ValoriPagina {
    QString progettista, edificio, indirizzo, note;
    QString tMandata, saltoTermico;        // editable combos of the water frame
    QString pressioneVapore, tSaturazione; // editable combo and label of the steam frame
    int fluido = -1;                       // cmbFluido: 0 water, 1 steam
    int posizione = 1;                     // option selected: 1 wall and ceiling, 2 wall, 3 ceiling
    int indiceParete = -1;                 // cmbParete: 0 steel, 1 copper
    int indiceSoffitto = -1;               // cmbSoffitto: 0 steel, 1 copper, 2 second series
    int indiceDiffusore = -1;              // cmbTipoDiffusore: 0 to 4
};

// The row as the page loads it.
struct Riga {
    ValoriPagina valori;                 // bound texts, fluid (-1 for a value other than 0 or 1) and diffuser
    int posizioneStored = 0;             // PosizioneInstallazione; 0 (never written) leaves the options alone
    QVariant serieParete, serieSoffitto; // Null kept apart from the empty text
    QString comboParete, comboSoffitto;
};

Riga Leggi(Database& db);

// --- loading (CaricaDatiGenerali) ---
// True for a new job's row: both series hold the empty text (Null is not empty here).
bool SerieDaInizializzare(const Riga& riga);
// Gives both series their first value; the caller then selects the first entry of both combos.
void InizializzaSerie(Database& db);
// The combo entry a stored combo text selects; -1 keeps the combo's selection.
int IndiceParete(const QString& comboParete);
int IndiceSoffitto(const QString& comboSoffitto);
// The fluid combo's entry for a stored Fluido; -1 leaves it unselected.
int IndiceFluido(const QVariant& fluido);

// --- the page's own handlers ---
// A wall or ceiling series chosen: stores the series and its fixed combo text at once.
void ScegliParete(Database& db, int indice);
void ScegliSoffitto(Database& db, int indice);
// True when the diffuser list belongs on the page: the ceiling series is the second one.
bool MostraDiffusore(int indiceSoffitto);

// An installation option chosen: the series its units need get "Tarvo" where they hold no value; the
// result tells which combos must then select their first entry.
struct SerieImpostate {
    bool parete = false;
    bool soffitto = false;
};
SerieImpostate CompletaSerie(Database& db, int posizione);

// Writes the bound controls only: designer (a blank one as " "), building, address, notes, and of the
// number boxes only those holding a number their field accepts (ErroreNumero), so a text the user did
// not type as a number never reaches the row. The saturation temperature is worked out from the
// pressure written, never taken from the page.
void ScriviCampiCollegati(Database& db, const ValoriPagina& v);

// Writes the whole page (AggiornaDatiGenerali): the bound controls, the remembered designer of the
// settings, the fluid (left as stored when no entry is chosen), the installation option and the three
// list indices, in one transaction. Then, for a water job, warns when the stored return temperature
// is too low; the data stay written. Gives true when it warned.
bool Aggiorna(Database& db, const ValoriPagina& v);

// The designer as the page shows it: the single space that stands for a blank designer shows as an
// empty box, so nothing typed later lands behind it.
QString ProgettistaMostrato(const QString& progettista);

// --- number boxes ---
enum class CampoNumerico { TMandata, SaltoTermico, PressioneVapore };

// The message that refuses a typed text for the field, empty when the field can store it: one number
// (decimal comma or point) in every box; a temperature drop above 0; a steam pressure above the
// triple point of water and at most PressioneMassima.
QString ErroreNumero(CampoNumerico campo, const QString& testo);
// The box's text in the page's values.
QString& TestoCampo(ValoriPagina& v, CampoNumerico campo);
// Stores a text the field accepts, at once; the pressure with the saturation temperature worked out
// from it. A text ErroreNumero refuses writes nothing.
void ScriviNumero(Database& db, CampoNumerico campo, const QString& testo);

// --- low return temperature ---
// Supply minus drop below 35 degC, both read as typed (a comma or a point as decimal sign). Only hot
// water has a return temperature.
bool RitornoTroppoBasso(const QString& tMandata, const QString& saltoTermico);
// Texts 632 and 633 on two lines, with the warning icon.
void AvvisaRitornoBasso();

// --- steam ---
// The highest pressure the page accepts, bar.
inline constexpr double PressioneMassima = 220.0;
// The saturation temperature shown for a pressure text, "0.0"; empty for a pressure that is not a
// number or lies outside the liquid-vapour range.
QString TestoSaturazione(const QString& pressione);

} // namespace PaginaDatiGenerali
