#pragma once

#include <QString>
#include <functional>

class QWidget;

// The job operations that the main window starts but does not carry out itself: opening a job folder,
// the new-job and open dialogs, and the question whether any project window is still open. The
// job-folder operations install them at start-up; a command whose operation is not installed is shown
// disabled and does nothing.
struct ComandiLavoro {
    // Opens the job in a folder (no final separator) in a new project window: the command-line job
    // and the recent jobs.
    std::function<void(const QString& cartella)> ApriLavoro;
    // File > New...: asks for a folder in the new/open dialog (over `genitore`) and creates a job there.
    std::function<void(QWidget* genitore)> NuovoLavoro2;
    // File > Open...: asks for a job folder in the new/open dialog (over `genitore`) and opens it.
    std::function<void(QWidget* genitore)> ApriLavoro2;
    // Releases the windows of free slots of the open-job table and tells whether a slot is still in
    // use. Without it the main window counts the project windows still shown in its MDI area.
    std::function<bool()> CiSonoProgettiAperti;
};

// The operations in force, program-wide.
ComandiLavoro& comandiLavoro();
