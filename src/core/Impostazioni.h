#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The program's settings: read once from the settings file at start-up (LeggiIni), kept in one
// program-wide object while the program runs, written back once at a normal exit (ScriviIni).
struct Impostazioni {
    // Folders end with '/' as the user wrote them; file and folder names are appended to them directly.
    QString PercorsoInstallazione;      // PERCORSI/INSTALLAZIONE
    QString PercorsoArchivioComponenti; // PERCORSI/ARCHIVIOBR: the catalogue database
    QString PercorsoArchivioUtente;     // PERCORSI/ARCHIVIOUT: kept and written back, used by nothing else
    QString PercorsoGuida;              // PERCORSI/HELP: folder of the help files
    QString PercorsoLavori;             // PERCORSI/LAVORI: start folder of the job browser and save dialogs
    QString PercorsoMaster;             // PERCORSI/MASTER: folder of Master.dat
    bool AperturaAutomaticaDocumenti = false; // OPZIONI/AUTOOPENWORD
    std::int16_t OffsetLinguaCorrente = 0;    // OPZIONI/LINGUA: 0, 1000, 2000, 4000 or 9000
    std::array<QString, 4> LavoriRecenti;     // RECENTI/RECENTE1..RECENTE4: entry k is LavoriRecenti[k - 1]
    QString UltimoProgettista;                // GENERALI/PROG1
    QString ValoreProg2;                      // GENERALI/PROG2: read and written back unchanged
};

namespace modGenerale {

// The settings, readable everywhere.
const Impostazioni& impostazioni();

// The settings for their owners to change: the settings reader, the options dialog (paths, the flag and
// the language), the recent-jobs list and the project window (the last designer). Tests use it too.
Impostazioni& impostazioniModificabili();

// The program folder P with a final '/': the folder holding archivi/, Master/ and help/. It is the
// executable's folder (the build folder when run from the build tree), or <prefix>/share/ventilari/
// for an installed program whose executable is in <prefix>/bin.
QString cartellaProgramma();

// Makes the default jobs folder ("Ventilari" in the user's documents folder), with the folders above
// it, when the settings name it and it is missing: its first use (it is not made before the user needs
// it). False when it cannot be made, with the system's reason in `motivo`; any other folder is left as
// it is.
bool CreaCartellaLavori(QString* motivo = nullptr);

// The settings file: Ventilari20.INI in the user's configuration folder.
QString percorsoFileImpostazioni();

// Reads every setting, with its default where its key is absent. Failures show the error box labelled
// "Leggi INI": Retry repeats the failed step, Ignore keeps the variable's previous value, Abort ends the
// program.
void LeggiIni();

// A text that the system filled into a blank-padded buffer: blanks removed at both ends, then one final
// NUL character removed.
QString PulisciStringaIni(const QString& text);

// The text up to, not including, its first NUL character.
QString TroncaANull(const QString& text);

// The drawing control's registration of its DWG/DXF reader. There is no registry on this platform: the
// only value it knows is "OPENDWG", present when the drawing control has its built-in DXF reader. True
// when the value was read into `valore`; otherwise `valore` is left as it was.
bool LeggiValoreRegistro(const QString& nome, QString& valore);

// With `nome` True the driver's name "OPENDWG", otherwise the registered value; the empty text when the
// drawing control has no DXF reader.
QString DriverOpenDwg(bool nome);

// True when DriverOpenDwg(false) is not empty.
bool DriverOpenDwgPresente();

} // namespace modGenerale
