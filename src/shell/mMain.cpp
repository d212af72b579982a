#include "shell/mMain.h"

mMain::mMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mMain"));
    setWindowTitle(QStringLiteral("Ventilari"));
    resize(1024, 768);
}
