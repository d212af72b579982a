#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class OspiteProgetti;
class QWidget;
class mGestioneProgetti;

// The job-folder commands: opening a job folder in a new project window, the new-job and open
// dialogs, the save-as copy of an open job. A job is its folder: the project window works on the files
// in it directly, so there is no save step and no working copy.
namespace modLavori {

// What a new project window is given: its slot in the open-job table (its Tag), the paths it keeps and
// its caption, and whether the job exists (true) or is a new copy of the master (false).
struct FinestraNuova {
    std::int16_t slot = 0;
    QString nomeFileLavoro; // the job folder + "/PrjVentilari.dat"
    QString nomeDirLavoro;  // the job folder + "/"
    QString caption;        // the job folder's last element
    bool esistente = true;
    OspiteProgetti* ospite = nullptr; // the window that holds the project windows, if any
    bool solaLettura = false;         // the disk is too full to save edits: the window writes nothing
};

// Makes the project window, sets its paths, Tag and caption, binds it to the job (AssegnaDatabaseName
// with `esistente`) and shows it in the main window; gives the window. A failure throws.
using FabbricaFinestra = std::function<QWidget*(const FinestraNuova&)>;
void ImpostaFabbricaFinestra(FabbricaFinestra fabbrica);

// The window that holds the project windows: a new project window is added to it, and it is told of the
// recent jobs and of the job commands. Without one the job operations only open the windows.
void ImpostaOspite(OspiteProgetti* ospite);

// How the new/open dialog is shown: modally, unless a test drives it instead.
using MostraDialogo = std::function<void(mGestioneProgetti&)>;
void ImpostaMostraDialogo(MostraDialogo mostra);

// Opens the job in `cartella` (no final '/') in a new project window after the version check. A job
// already open is brought to the front instead of getting a second window. Traps nothing.
void ApriLavoro(const QString& cartella);

// File > Open...: asks for a job folder (the dialog over `genitore`) and opens it; trapped with the label
// "Apri lavoro 2".
void ApriLavoro2(QWidget* genitore = nullptr);

// File > New...: asks for a folder, empties it of an earlier job (the dialog has asked) or creates it,
// copies the master job database into it and opens a project window on the new job; trapped with the
// label "Nuovo lavoro 2". The dialog opens over `genitore`.
void NuovoLavoro2(QWidget* genitore = nullptr);

// The save-as copy: closes the job's window `finestra`, copies its job from `sorgente` (with final
// '/') to `destinazione` (without) and opens the copy. A target in the job's own tree, or around it, is
// refused with a message. Traps nothing: the calling command reports a failure.
void InternalCopyLavoroAs(QWidget* finestra, const QString& sorgente, const QString& destinazione);

// Sets up the new/open dialog for a save-as copy of the job in `cartellaLavoro` and shows it; gives the
// folder chosen, or the empty text. The dialog opens over `genitore`.
QString ChiediCopiaLavoro(const QString& cartellaLavoro, QWidget* genitore = nullptr);

// Hands the commands to the main window (ComandiLavoro) and the project window's unload, and has the
// fatal exit close the open jobs first (ChiudiTuttiIProgetti).
void InstallaComandi();

// Closes every open project window the normal way (each saves its page) and writes the drawings'
// pending changes.
void ChiudiTuttiIProgetti();

} // namespace modLavori
