#pragma once

#include "zonedata/ui/mCopiaVentilaro.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs a form's command that opens the copy dialog modally, and acts on the dialog once it is up;
// `mentreAperto` ends it (a button, a close). A dialog left open is cancelled and the test fails, so a
// forgotten step never hangs the run.
inline void conDialogoCopia(QWidget& form, const std::function<void()>& comando,
                            const std::function<void(mCopiaVentilaro&)>& mentreAperto) {
    bool visto = false;
    QTimer::singleShot(0, &form, [&] {
        QApplication::processEvents();
        auto* dialogo = form.findChild<mCopiaVentilaro*>();
        if (dialogo == nullptr || !dialogo->isVisible()) {
            return;
        }
        visto = true;
        mentreAperto(*dialogo);
        if (dialogo->isVisible()) {
            ADD_FAILURE() << "the copy dialog was still open";
            dialogo->reject();
        }
    });
    comando();
    EXPECT_TRUE(visto) << "the copy dialog did not open";
}
