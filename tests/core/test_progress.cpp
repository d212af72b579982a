/*
 * Runs Progress against a recording display and a clock moved by hand, so that delays are exact
 * and no test waits. Steps advance the run, the clock decides whether the display is refreshed,
 * and a refresh is also when Cancel is polled; a yes comes back to the caller as
 * ProgressCancelled. The tests also pin that the display is finished exactly once, whether by
 * done() or by the destructor.
 */
#include "core/Progress.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A display that records what it was asked to show and answers Cancel once `cancelAfter` shows.
struct RecordingDisplay : ProgressDisplay {
    int starts = 0, finishes = 0, asked = 0;
    std::vector<std::pair<QString, int>> shown;
    int cancelAfter = -1;

    void started() override { ++starts; }
    void show(const QString& label, int perMille) override { shown.emplace_back(label, perMille); }
    bool cancelRequested() override {
        ++asked;
        // The default of -1 never cancels; 0 would cancel at the first question, even before
        // anything is shown.
        return cancelAfter >= 0 && int(shown.size()) >= cancelAfter;
    }
    void finished() override { ++finishes; }
};

struct ManualClock {
    std::int64_t now = 1000;
    Progress::Clock clock() {
        // The lambda holds a pointer to this object, so the ManualClock must outlive the Progress
        // that uses it; the tests declare it first.
        return [this] { return now; };
    }
};

} // namespace

TEST(Progress, AQuickRunShowsOnlyTheBusyPointer) {
    RecordingDisplay display;
    ManualClock time;
    {
        Progress progress(display, time.clock());
        progress.stage(QStringLiteral("Zone"), 100);
        for (int i = 0; i < 100; ++i) {
            time.now += 4; // 400 ms in all: under the delay
            progress.step();
        }
        progress.check();
        EXPECT_EQ(display.starts, 1);
        EXPECT_TRUE(display.shown.empty());
        EXPECT_EQ(display.asked, 0) << "no dialog, no Cancel to ask about";
    }
    // The inner block has ended, so this counts the call made by the destructor.
    EXPECT_EQ(display.finishes, 1);
}

TEST(Progress, ALongRunShowsAfterTheDelayAndRefreshesAtMostEveryFiftyMilliseconds) {
    RecordingDisplay display;
    ManualClock time;
    Progress progress(display, time.clock());
    progress.stage(QStringLiteral("Zone"), 1000);
    for (int i = 0; i < 1000; ++i) {
        time.now += 1;
        progress.step();
    }
    // Shown at 500 ms (step 500), then at 550, 600, ... 1000: eleven refreshes in all.
    ASSERT_EQ(display.shown.size(), 11u);
    EXPECT_EQ(display.shown.front(), std::make_pair(QStringLiteral("Zone"), 500));
    EXPECT_EQ(display.shown.back().second, 1000);
    // Cancel is polled once per refresh, not once per step.
    EXPECT_EQ(display.asked, 11);

    // A new stage reaches a shown dialog at once, its total unknown until it is given.
    progress.stage(QStringLiteral("Tubazioni"));
    EXPECT_EQ(display.shown.back(), std::make_pair(QStringLiteral("Tubazioni"), -1));
    // check() is not throttled.
    progress.check();
    EXPECT_EQ(display.asked, 12);
}

TEST(Progress, CancelStopsTheRunAtItsNextStepAndStaysStopped) {
    RecordingDisplay display;
    display.cancelAfter = 2;
    ManualClock time;
    Progress progress(display, time.clock());
    progress.stage(QStringLiteral("Zone"), 10);
    // Beyond the 500 ms delay, so the next step makes the first show; the 60 ms added later pass
    // the 50 ms refresh interval and bring the second, at which cancelAfter = 2 answers yes.
    time.now += 600;
    progress.step(); // shown, not cancelled yet
    time.now += 60;
    EXPECT_THROW(progress.step(), ProgressCancelled);
    EXPECT_TRUE(progress.cancelled());
    EXPECT_THROW(progress.check(), ProgressCancelled) << "a stopped run cannot carry on by mistake";
}

TEST(Progress, ARunNobodyWatchesIsNeverStopped) {
    Progress progress;
    progress.stage(QStringLiteral("Zone"), 3);
    // One call can advance several units: 3 of 3 gives 1000 per mille.
    EXPECT_NO_THROW(progress.step(3));
    EXPECT_NO_THROW(progress.check());
    EXPECT_EQ(progress.perMille(), 1000);
}

TEST(Progress, DoneEndsTheDisplayBeforeTheOutcomeAndLaterStepsShowNothing) {
    RecordingDisplay display;
    // This display would say yes to any question, so the steps after done() can only pass if it is
    // no longer asked.
    display.cancelAfter = 0;
    ManualClock time;
    {
        Progress progress(display, time.clock());
        progress.stage(QStringLiteral("Zone"), 10);
        progress.done();
        EXPECT_EQ(display.finishes, 1);
        time.now += 1000;
        EXPECT_NO_THROW(progress.step());
        EXPECT_NO_THROW(progress.check());
        EXPECT_TRUE(display.shown.empty());
    }
    EXPECT_EQ(display.finishes, 1) << "finished once, not again at the end";
}

TEST(Progress, ARunGivenNoClockTakesTheDefaultOne) {
    RecordingDisplay display;
    ManualClock time;
    Progress::setDefaultClock(time.clock());
    {
        Progress progress(display);
        progress.stage(QStringLiteral("Zone"));
        // Exactly the delay is enough; the limit is inclusive.
        time.now += Progress::kDelayMs;
        progress.check();
        EXPECT_EQ(display.shown.size(), 1u);
    }
    // The default clock is shared by the whole process and points at the local `time`, so it must
    // be reset before this test returns.
    Progress::setDefaultClock({});
}
