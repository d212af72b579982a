#include "shell/kit/ProgressDialog.h"

#include "core/modLingua.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressDialog>

namespace {
constexpr int kTestoAnnulla = 532;
}

ProgressDialog::ProgressDialog(QWidget* parent, QString title, bool cancellable)
    : parent_(parent), title_(std::move(title)), cancellable_(cancellable) {}

ProgressDialog::~ProgressDialog() {
    finished();
}

void ProgressDialog::started() {
    if (pointerSet_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pointerSet_ = true;
    // The pointer changes when the window system hears of it; without this it would wait for the end
    // of the run. The user's own input stays queued until the dialog can take it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressDialog::show(const QString& label, int perMille) {
    if (!dialog_) {
        dialog_ = new QProgressDialog(parent_);
        dialog_->setWindowTitle(title_);
        if (cancellable_) {
            dialog_->setCancelButtonText(modLingua::Testo(kTestoAnnulla));
        } else {
            dialog_->setCancelButton(nullptr);
        }
        dialog_->setWindowModality(Qt::ApplicationModal);
        // The delay is the run's to decide (Progress), the closing the program's.
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        // With Cancel in reach the pointer is the busy arrow, not the hourglass that says "no input".
        if (pointerSet_ && cancellable_)
            QApplication::changeOverrideCursor(Qt::BusyCursor);
        dialog_->show();
    }
    dialog_->setLabelText(label);
    if (perMille < 0) {
        dialog_->setRange(0, 0);
    } else {
        dialog_->setRange(0, 1000);
        dialog_->setValue(perMille);
    }
    QCoreApplication::processEvents();
}

bool ProgressDialog::cancelRequested() {
    // Without Cancel, Escape or closing the dialog does not stop the run either.
    return cancellable_ && dialog_ && dialog_->wasCanceled();
}

void ProgressDialog::finished() {
    if (dialog_) {
        dialog_->hide();
        dialog_->deleteLater(); // its parent's child until then; this call may come from its own event
        dialog_ = nullptr;
    }
    if (pointerSet_) {
        QApplication::restoreOverrideCursor();
        pointerSet_ = false;
    }
}

WindowProgress::WindowProgress(QString title, bool cancellable)
    : display_(QApplication::activeWindow(), std::move(title), cancellable), progress_(display_) {}
