#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Opens a dialog modally as its caller does and runs `whileOpen` once the dialog is up and its first
// activation has run. `whileOpen` ends the dialog (a button, a close); a dialog still open after a few
// seconds is closed and the test fails, so a forgotten step never hangs the run. `open` shows the dialog
// modally as its caller does (exec() when none is given). Gives exec()'s result.
inline int runModal(QDialog& dialog, const std::function<void()>& whileOpen = {},
                    const std::function<void()>& open = {}) {
    bool ran = false;
    QTimer::singleShot(0, &dialog, [&] {
        // The dialog posts its first activation when it is shown: let that run first.
        QApplication::processEvents();
        if (whileOpen && dialog.isVisible()) {
            ran = true;
            whileOpen();
        }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&] {
        ADD_FAILURE() << "the dialog was still open";
        dialog.done(-1);
    });
    watchdog.start(5000);
    int result = 0;
    if (open) {
        open();
        result = dialog.result();
    } else {
        result = dialog.exec();
    }
    if (whileOpen && !ran) {
        ADD_FAILURE() << "the dialog closed before the test could act on it";
    }
    return result;
}
