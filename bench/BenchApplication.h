#pragma once

#include <QApplication>

// The one application object of the benchmark program, made on first use on the offscreen
// platform: the drawing control, the canvas and the SQL drivers need it.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}
