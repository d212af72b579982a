#include "shell/Avvio.h"

#include "core/Impostazioni.h"
#include "platform/ui/QtTranslations.h"
#include "shell/kit/Immagini.h"
#include "shell/mLogo.h"
#include "shell/mMain.h"
#include "shell/modLavori.h"

#include <QApplication>
#include <QTimer>

void Main(const QString& rigaDiComando, std::function<void(mMain&)> aperta) {
    // Every window of the program, dialogs included, carries the program's own icon.
    QApplication::setWindowIcon(Immagini::iconaProgramma());
    auto* logo = new mLogo; // reads the settings
    QtTranslations::install(modGenerale::impostazioni().OffsetLinguaCorrente);
    logo->setAttribute(Qt::WA_DeleteOnClose);
    logo->show();
    // Painted at once: the pause that follows must not show an empty frame.
    logo->repaint();
    // The pause runs on a timer rather than a sleep, so the logo is repainted when uncovered.
    QTimer::singleShot(PausaLogoMs, [logo, rigaDiComando, aperta = std::move(aperta)] {
        // The main window appears before the logo goes, so the program never has no window, which
        // would end it.
        auto* principale = new mMain(rigaDiComando);
        principale->setAttribute(Qt::WA_DeleteOnClose);
        // The job operations add their windows to it, from the command-line job on.
        modLavori::ImpostaOspite(principale);
        QObject::connect(principale, &QObject::destroyed, [] { modLavori::ImpostaOspite(nullptr); });
        principale->showMaximized();
        logo->close();
        // Ask for the focus: a desktop gives it to a new window anyway, but without a window manager
        // (a bare X server) the main window would never be activated and never open the job given on
        // the command line.
        principale->activateWindow();
        if (aperta) {
            aperta(*principale);
        }
    });
}
