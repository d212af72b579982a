#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

// Progress and a way out for a long run (a report, a network calculation, a print), kept apart from
// any window so the run itself stays plain code.
//
// The run takes a `Progress&`, names its stages and counts its steps; at each step it may be stopped.
// What the user sees is a `ProgressDisplay` the window layer implements (shell/kit ProgressDialog):
// the busy pointer at once, the dialog with its Cancel only once the run has lasted `kDelayMs`, so a
// quick run never flashes a window. A stop is the exception `ProgressCancelled`: it unwinds the run
// through its RAII guards (transactions roll back, a safe write leaves the old file), and the command
// that started the run catches it and says nothing more.

// How a long run is shown to the user. Every call comes from the thread of the run.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;

    // The run begins: the busy pointer, at once.
    virtual void started() = 0;
    // The run has lasted the delay, or goes on past it: the dialog is shown (on the first call) or
    // updated with the stage's label and how far the run is, in thousandths (-1 while the total is not
    // known). This is also where the display lets the user's click on Cancel through.
    virtual void show(const QString& label, int perMille) = 0;
    // True once the user has asked to stop.
    virtual bool cancelRequested() = 0;
    // The run has ended, however it ended: pointer and dialog go.
    virtual void finished() = 0;
};

// Thrown by Progress::step / check when the user stopped the run.
class ProgressCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled by the user"; }
};

class Progress {
public:
    // Milliseconds from any fixed point; tests give a clock they move by hand.
    using Clock = std::function<std::int64_t()>;

    // A run shows nothing until it has lasted this long.
    static constexpr std::int64_t kDelayMs = 500;
    // Once shown, the display is refreshed (and asked about Cancel) at most this often, so a run of
    // millions of small steps does not spend its time drawing a bar.
    static constexpr std::int64_t kRefreshMs = 50;

    // A run nobody watches: it reports nowhere and is never stopped (tests, batch use).
    Progress();
    // A run shown on `display`; started() is called here and finished() by the destructor. Without a
    // clock, the one setDefaultClock gave.
    explicit Progress(ProgressDisplay& display, Clock clock = {});

    // The clock of the runs given none: the steady clock, or the one a test moves by hand (an empty
    // clock puts the steady one back).
    static void setDefaultClock(Clock clock);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // A new stage of `total` steps (0: not known) under `label`; the count starts again from 0.
    void stage(const QString& label, std::int64_t total = 0);
    // `count` more steps of the stage are done. Throws ProgressCancelled when the user stopped the run.
    void step(std::int64_t count = 1);
    // Asks the display now, unthrottled (shows the dialog first if the delay has passed): call it
    // between stages and before a run puts its result in place, not in a tight loop. Throws
    // ProgressCancelled when the user stopped the run.
    void check();

    // The run's long part is over: pointer and dialog go now, before the boxes that tell its outcome;
    // later steps show nothing and are never stopped.
    void done();

    bool cancelled() const { return cancelled_; }
    // The stage's progress in thousandths, -1 while its total is not known.
    int perMille() const;

private:
    void poll(bool force);

    ProgressDisplay* display_ = nullptr;
    Clock clock_;
    std::int64_t start_ = 0;
    std::int64_t lastRefresh_ = 0;
    bool shown_ = false;
    bool cancelled_ = false;
    QString label_;
    std::int64_t total_ = 0;
    std::int64_t done_ = 0;
};
