#include "core/UserInterface.h"
#include "platform/ui/QtUserInterface.h"
#include "shell/mMain.h"

#include <QApplication>
#include <QTimer>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ventilari"));
    setUserInterface(std::make_unique<QtUserInterface>());

    mMain window;
    window.showMaximized();

    // Lets scripts and tests start the program and have it close itself after a while.
    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("VENTILARI_QUIT_AFTER_MS", &ok);
    if (ok && quitAfter >= 0) {
        QTimer::singleShot(quitAfter, &window, &QWidget::close);
    }
    return QApplication::exec();
}
