/*
 * Checks what a user sees of a Progress run through ProgressDialog: the wait pointer, the delayed
 * window, Cancel, and the clean-up at the end. Time comes from the fixture's own counter, so a
 * test sets now and then calls step or check to let the display react. Progress lives in an inner
 * scope because its destruction ends the run.
 */
#include "core/modLingua.h"
#include "shell/kit/ProgressDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

struct ProgressFixture {
    QWidget window;
    std::int64_t now = 0;
    ProgressDialog display{&window, QStringLiteral("Stampa")};

    ProgressFixture() {
        window.resize(400, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The returned function reads this fixture's counter, so the fixture must outlive the Progress
    // that uses it.
    Progress::Clock clock() {
        return [this] { return now; };
    }
};

} // namespace

TEST(ProgressDialog, BusyPointerAtOnceDialogAfterTheDelayCancelStopsTheRun) {
    ProgressFixture f;
    QPointer<QProgressDialog> shown;
    {
        Progress progress(f.display, f.clock());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        progress.stage(QStringLiteral("Dati zone"), 4);
        f.now = 300;
        progress.step();
        EXPECT_EQ(f.display.dialog(), nullptr) << "a run under half a second shows no window";

        f.now = 600;
        progress.step();
        shown = f.display.dialog();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(shown->isModal());
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Stampa"));
        EXPECT_EQ(shown->labelText(), QStringLiteral("Dati zone"));
        // Two of four steps are done, and the bar runs to 1000: 2 / 4 gives 500.
        EXPECT_EQ(shown->value(), 500);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor) << "Cancel must look pressable";

        auto* annulla = shown->findChild<QPushButton*>();
        ASSERT_NE(annulla, nullptr);
        EXPECT_EQ(annulla->text(), modLingua::Testo(532));
        QTest::mouseClick(annulla, Qt::LeftButton);

        f.now = 700;
        // The click does not stop the run by itself; the next step notices it and throws.
        EXPECT_THROW(progress.step(), ProgressCancelled);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer comes back however the run ends";
    // The dialog is deleted later through the event queue, so the pending deletion is carried out
    // by hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

TEST(ProgressDialog, AnUnknownTotalShowsAMovingBarAndAFailureStillGivesThePointerBack) {
    ProgressFixture f;
    try {
        Progress progress(f.display, f.clock());
        progress.stage(QStringLiteral("Rete"));
        f.now = 1000;
        progress.check();
        ASSERT_NE(f.display.dialog(), nullptr);
        // In Qt a bar with minimum and maximum both 0 shows movement instead of a share.
        EXPECT_EQ(f.display.dialog()->maximum(), 0);
        // Leaves the block by an exception, so the clean-up must come from the destructor of
        // Progress.
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(f.display.dialog(), nullptr);
}
