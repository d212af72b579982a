#include "core/UserInterface.h"
#include "platform/ui/QtUserInterface.h"
#include "project/FabbricaProgetto.h"
#include "shell/Avvio.h"
#include "shell/mMain.h"
#include "shell/modLavori.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ventilari"));
    setUserInterface(std::make_unique<QtUserInterface>());
    modLavori::InstallaComandi();
    FabbricaProgetto::Installa();

    // The command line is one text, as the program has always read it: its words joined by blanks.
    const QString rigaDiComando = QApplication::arguments().mid(1).join(QLatin1Char(' '));

    // Lets scripts and tests start the program and have it close its main window a while after it opens.
    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("VENTILARI_QUIT_AFTER_MS", &ok);
    Main(rigaDiComando, [&](mMain& principale) {
        if (ok && quitAfter >= 0) {
            QTimer::singleShot(quitAfter, &principale, &QWidget::close);
        }
    });
    return QApplication::exec();
}
