#pragma once

#include "core/Progress.h"

#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

// The window side of a long run (core/Progress.h): the busy pointer from the start, and after the
// delay a modal dialog with the stage's label, a bar and Cancel. While the dialog is up, each refresh
// lets the events through so Cancel can be pressed; the modality keeps every other window of the
// program out of reach meanwhile.
//
//   ProgressDialog display(this, title);
//   Progress progress(display);
//   try { run(progress); } catch (const ProgressCancelled&) { /* the user stopped it: nothing to say */ }
class ProgressDialog : public ProgressDisplay {
public:
    // `parent`: the window the dialog stands over (may be null); `title`: the dialog's caption, the
    // command's name as the user chose it. A run that cannot be put back shows no Cancel.
    ProgressDialog(QWidget* parent, QString title, bool cancellable = true);
    ~ProgressDialog() override;
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    void started() override;
    void show(const QString& label, int perMille) override;
    bool cancelRequested() override;
    void finished() override;

    // The dialog while it is shown, null before (tests press its Cancel).
    QProgressDialog* dialog() const { return dialog_; }

private:
    QPointer<QWidget> parent_;
    QString title_;
    QPointer<QProgressDialog> dialog_;
    bool cancellable_ = true;
    bool pointerSet_ = false;
};

// A long run a window's command starts: its dialog over the active window, and its Progress.
//
//   WindowProgress avanzamento(Testo(590));
//   run(avanzamento.progress());
class WindowProgress {
public:
    explicit WindowProgress(QString title, bool cancellable = true);

    Progress& progress() { return progress_; }
    const ProgressDialog& display() const { return display_; }

private:
    ProgressDialog display_;
    Progress progress_;
};
