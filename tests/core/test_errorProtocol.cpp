/*
 * Checks what the user sees when something fails, and what each answer does to the running
 * program. Every test puts a ScriptedUiScope in place first, queues the button presses, runs the
 * failing code and then reads back the recorded boxes. Answers are used in queue order, so they
 * must be queued before the call that asks for them.
 */
#include "core/AppError.h"
#include "core/modGenerale.h"
#include "support/Errors.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace modGenerale;

TEST(ErrorBox, TextTitleButtonsAndDefault) {
    ScriptedUiScope ui;
    ui->answer(MsgBox::Retry);
    // Error 53 is given without a text, so the message comes from the number, and the routine name
    // is shown in capitals. The result tells which button was pressed: Retry gives 4, Ignore gives
    // 5 below.
    EXPECT_EQ(SegnalaErrore(53, "Leggi INI"), 4);
    ASSERT_EQ(ui->boxes().size(), 1u);
    const auto& box = ui->boxes().front();
    EXPECT_EQ(box.title, "Errore n°53");
    EXPECT_EQ(
        box.text,
        "Nella routine «LEGGI INI»\nsi è verificato il seguente errore:\n«Impossibile trovare il file»");
    EXPECT_EQ(box.buttons, MsgBox::AbortRetryIgnore);
    EXPECT_EQ(box.icon, MsgBox::Critical);
    EXPECT_EQ(box.defaultButton, 2);

    ui->answer(MsgBox::Ignore);
    // With no routine name the sentence opens differently, and the error's own text is shown
    // instead of one looked up by number.
    EXPECT_EQ(SegnalaErrore(AppError(30001, "file non valido")), 5);
    EXPECT_EQ(ui->boxes().back().text,
              "Durante l'esecuzione del programma si è verificato il seguente errore:\n«file non valido»");
    EXPECT_EQ(ui->boxes().back().title, "Errore n°30001");
}

TEST(TrappedOperation, RetryRunsTheFailedStepAgain) {
    ScriptedUiScope ui;
    ui->answer(MsgBox::Retry);
    int attempts = 0;
    TrappedOperation op("Leggi INI");
    // Run one throws 53, the box answers Retry, the same callable runs again and attempts reaches
    // 2. The result is true because the step did finish, and one queued answer is enough.
    EXPECT_TRUE(op.step([&] {
        if (++attempts == 1) {
            throw AppError(53);
        }
    }));
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(ui->boxes().size(), 1u);
}

TEST(TrappedOperation, IgnoreSkipsTheStepAndGoesOn) {
    ScriptedUiScope ui;
    ui->answer(MsgBox::Ignore);
    int value = 7;
    bool nextRan = false;
    TrappedOperation op("Leggi INI");
    EXPECT_FALSE(op.step([&] {
        throw AppError(13);
        value = 99; // never reached: what the step was to produce stays as it was
    }));
    op.step([&] { nextRan = true; });
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(nextRan);
}

TEST(TrappedOperation, AbortEndsTheProgramWithoutGoingOn) {
    ScriptedUiScope ui;
    ui->answer(MsgBox::Abort);
    ui->answer(MsgBox::Ok); // the fatal-exit box
    bool settingsWritten = false;
    auto operation = [&] {
        TrappedOperation op("Apri lavoro 2");
        op.step([] { throw AppError(75); });
        settingsWritten = true; // stands for everything after the failure, the settings file included
    };
    // Abort leaves by an exception that unwinds the whole operation, which is why the assignment
    // after the step cannot run.
    EXPECT_THROW(operation(), ProgramTerminated);
    EXPECT_TRUE(ui->terminated());
    EXPECT_FALSE(settingsWritten);
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(ui->boxes()[1].text, "Chiusura del programma");
    EXPECT_EQ(ui->boxes()[1].title, "Errore");
    EXPECT_EQ(ui->boxes()[1].icon, MsgBox::Critical);
}

TEST(TrappedOperation, AbortCanPassTheFailureToTheCaller) {
    ScriptedUiScope ui;
    ui->answer(MsgBox::Abort);
    // In this mode the same AppError, number 70, leaves the step. No fatal-exit box follows, so
    // only Abort is queued.
    TrappedOperation op("DirKill", TrappedOperation::OnAbort::PassToCaller);
    EXPECT_TRUE(throwsAppError(70, [&] { op.step([] { throw AppError(70); }); }));
    EXPECT_FALSE(ui->terminated());
}

TEST(CommandGuard, AnUntrappedFailureEndsOnlyTheCommand) {
    ScriptedUiScope ui;
    ui->answer(MsgBox::Ok);
    bool after = false;
    runCommand([&] {
        throw AppError(76);
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].title, "Errore n°76");
    EXPECT_TRUE(ui->boxes()[0].text.endsWith("«Impossibile trovare il percorso»"));

    ui->answer(MsgBox::Ok);
    // An exception that carries no number is shown as error 51, with its own text kept in the
    // message. The wrapped handler still takes its argument, here 3.
    auto handler = guarded([](int n) { throw std::runtime_error("boom " + std::to_string(n)); });
    handler(3);
    EXPECT_EQ(ui->boxes()[1].title, "Errore n°51");
    EXPECT_TRUE(ui->boxes()[1].text.contains("boom 3"));
}

TEST(AperturaWeb, OpensThroughTheService) {
    ScriptedUiScope ui;
    QString address = "https://example.org/";
    AperturaWeb(address);
    ASSERT_EQ(ui->openedUrls().size(), 1u);
    EXPECT_EQ(ui->openedUrls()[0].toString(), address);
}

namespace {
void showUnansweredBox() {
    try {
        messageBox("domanda");
    } catch (const std::logic_error&) {
    }
}
} // namespace

TEST(ScriptedUserInterface, AnUnansweredBoxFailsInsteadOfHanging) {
    ScriptedUiScope ui;
    // The double reports the missing answer as a test failure; expect exactly that one here.
    EXPECT_NONFATAL_FAILURE(showUnansweredBox(), "no answer queued");
}
