#pragma once

#include "drawing/ui/DialogoDisegno.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

// Runs steps on the windows of a drawing dialog as they come up: each step runs once on the next
// showing of the window (the dialog builds a new window every time). A window still open after a few
// seconds is closed and the test fails, so a forgotten step never hangs the run.
class DialogDriver {
public:
    DialogDriver(DialogoDisegno& dialogo, std::deque<std::function<void()>> passi)
        : dialogo_(dialogo), passi_(std::move(passi)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { controlla(); });
        poll_.start(1);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the dialog was still open";
            passi_.clear();
            if (dialogo_.finestra() != nullptr) {
                dialogo_.finestra()->done(-1);
            }
        });
        watchdog_.setSingleShot(true);
        watchdog_.start(5000);
    }
    ~DialogDriver() { EXPECT_TRUE(passi_.empty()) << passi_.size() << " step(s) never ran"; }
    // How many showings the steps acted on.
    int showings() const { return showings_; }

private:
    void controlla() {
        QDialog* finestra = dialogo_.finestra();
        if (finestra == nullptr || !finestra->isVisible() || finestra == ultima_.data() || passi_.empty()) {
            return;
        }
        ultima_ = finestra;
        ++showings_;
        auto passo = std::move(passi_.front());
        passi_.pop_front();
        passo();
    }

    DialogoDisegno& dialogo_;
    std::deque<std::function<void()>> passi_;
    QPointer<QDialog> ultima_;
    QTimer poll_, watchdog_;
    int showings_ = 0;
};

// Shows the dialog as its caller does and runs `whileOpen` once its window is up.
inline void mostra(DialogoDisegno& dialogo, std::function<void()> whileOpen) {
    DialogDriver driver(dialogo, {std::move(whileOpen)});
    dialogo.Show();
}
