#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class Database;

// The version check of a job before it opens, and the conversion of an older job database to the
// current version: the new tables and fields with their defaults, the fills of the new fields, and
// the two drawing-database steps, which the drawing side of the program supplies (PassiGrafici).
namespace modConversione {

// The type of a field the conversion adds, as the job schema writes it.
enum class TipoCampo { SiNo, Integer, Long, Single, Double, Testo };

struct Campo {
    QString nome;
    TipoCampo tipo = TipoCampo::Testo;
    int dimensione = 0;        // characters, Text fields only
    QVariant predefinito;      // a Null QVariant: no default
    bool lunghezzaZero = true; // Text fields: whether the empty text may be stored
    bool richiesto = false;
    bool autoIncremento = false;
};

// Adds the field to an existing table unless the table already has a field of that name. Field names
// are one name whatever their letter case (the database cannot hold two that differ only in case), so a
// field differing only in case counts as present. Gives true when the field was created; a failure to
// create it throws AppError.
bool AggiungiCampo(Database& db, const QString& tabella, const Campo& campo);

// Creates the table with its fields in order; when the table is already there, adds the fields it
// lacks instead. Gives true when the table was created.
bool CreaTabella(Database& db, const QString& tabella, const QList<Campo>& campi);

// Fills DITubo and DETubo of every row of a pipe table from the catalogue's pipe table (Tubazioni,
// matched on DNom = DNTubo); a row whose nominal diameter the catalogue lacks, or has none, gets 0 and
// 0. Trapped with the label "Assegna Diametri": after Ignore the conversion goes on.
void AssegnaDiametri(Database& lavoro, const QString& tabella, const QString& percorsoCatalogo);

// The ids of the plant and pillar blocks of a job's plan (empty when the plan has no such block).
struct IdBlocchi {
    QString centrale;
    QString pilastro;
};

// The conversion's work on the job's drawing databases.
class PassiGrafici {
public:
    virtual ~PassiGrafici() = default;
    // Reads the block definitions of the plan database DBCMain of the job in `cartella`.
    virtual IdBlocchi CercaIDBlocchi(const QString& cartella) = 0;
    // Adds the layer of the air-flow lines and the door-unit block to DBCTermo, then to DBCAppoggio,
    // and writes both. Gives the trimmed id of the block made in DBCTermo.
    virtual QString ConvertiDatabase(const QString& cartella) = 0;
    // After a failed conversion whose drawing files have been put back: forget any copy of the job's
    // drawing databases held in memory, so the next opening reads the files.
    virtual void Dimentica(const QString& cartella) = 0;
};

// The drawing steps in force: the program installs its own at start-up; tests install theirs.
using FabbricaPassiGrafici = std::function<std::unique_ptr<PassiGrafici>()>;
void ImpostaPassiGrafici(FabbricaPassiGrafici fabbrica);

// The class of a job's version.
enum class Esito { Corrente, Rifiutato, DaConvertire };
Esito ClassificaVersione(bool haVersione, const QString& versione);
// A full conversion for a job without a version or of a 1.x version, a short one otherwise.
bool ConversioneCompleta(const QString& versione);

// The backup folder of a job folder: beside it, its name followed by ".10".
QString CartellaBackup(const QString& cartella);

// The check before a job opens (`cartella` without final '/', `percorsoDatabase` its job database).
// Gives true to open the job: it is current, or it was converted. Gives false after a refusal, a
// declined conversion or backup, and a failed or abandoned conversion; the reason has been shown.
// Failures to read the job are trapped with the label "Controllo versione lavoro".
bool ControlloVersioneLavoro(const QString& cartella, const QString& percorsoDatabase);

// The conversion after the user agreed: backup of the folder, then the database and drawing changes,
// which happen whole or not at all. Trapped with the label "Conversione lavoro": Retry runs the
// conversion again from the job as it was, Ignore gives false. Gives true when it ran to its end.
bool ConversioneLavoro(const QString& cartella, const QString& percorsoDatabase, const QString& versione);

} // namespace modConversione
