#include "core/Progress.h"

#include <algorithm>
#include <chrono>

namespace {

std::int64_t steadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Progress::Clock& defaultClock() {
    static Progress::Clock clock;
    return clock;
}

} // namespace

Progress::Progress() = default;

void Progress::setDefaultClock(Clock clock) {
    defaultClock() = std::move(clock);
}

Progress::Progress(ProgressDisplay& display, Clock clock)
    : display_(&display), clock_(clock            ? std::move(clock)
                                 : defaultClock() ? defaultClock()
                                                  : Clock(steadyMilliseconds)) {
    start_ = clock_();
    display_->started();
}

Progress::~Progress() {
    if (display_)
        display_->finished();
}

void Progress::done() {
    if (display_) {
        display_->finished();
        display_ = nullptr;
    }
}

void Progress::stage(const QString& label, std::int64_t total) {
    label_ = label;
    total_ = std::max<std::int64_t>(total, 0);
    done_ = 0;
    // A shown dialog takes the new label at once; a stage change is rare enough not to be throttled.
    if (display_ && shown_ && !cancelled_) {
        display_->show(label_, perMille());
        lastRefresh_ = clock_();
    }
}

void Progress::step(std::int64_t count) {
    done_ += count;
    poll(false);
}

void Progress::check() {
    poll(true);
}

int Progress::perMille() const {
    if (total_ <= 0)
        return -1;
    return static_cast<int>(std::clamp<std::int64_t>(done_ * 1000 / total_, 0, 1000));
}

// Shows the dialog once the run has lasted the delay, refreshes it at most every kRefreshMs (or now,
// when `force`), and after each refresh asks whether the user stopped the run. Before the dialog is
// shown there is no Cancel to press, so nothing is asked.
void Progress::poll(bool force) {
    if (cancelled_)
        throw ProgressCancelled();
    if (!display_)
        return;
    const std::int64_t now = clock_();
    if (!shown_) {
        if (now - start_ < kDelayMs)
            return;
        shown_ = true;
    } else if (!force && now - lastRefresh_ < kRefreshMs) {
        return;
    }
    lastRefresh_ = now;
    display_->show(label_, perMille());
    if (display_->cancelRequested()) {
        cancelled_ = true;
        throw ProgressCancelled();
    }
}
