#pragma once

#include <QApplication>

// The one application object of the benchmark program. Every benchmark runs in the same process and Qt
// allows one application object, so the benchmarks that only need the SQL driver (a plugin) get the same
// QApplication the widgets' benchmarks need; it runs on the offscreen platform unless one is set. It is
// never destroyed: destroyed at exit, it would run Qt's clean-up after the SQL module's statics are gone.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "ventilari_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        new QApplication(argc, argv);
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

// A base that makes the application before the members and bases after it (a drawing control).
struct ConApplicazione {
    ConApplicazione() { application(); }
};
