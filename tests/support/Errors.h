#pragma once

#include "core/AppError.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

// The number of the AppError the action throws (0 when it throws none), and its message.
inline int errorNumber(const std::function<void()>& action, QString* message = nullptr) {
    try {
        action();
    } catch (const AppError& error) {
        if (message) {
            *message = error.message();
        }
        return error.number();
    }
    return 0;
}

// Whether the action throws AppError `expected`; on failure it says what was thrown instead, with its
// message. Optionally the message must hold `part`. Use as EXPECT_TRUE(throwsAppError(53, [&] {...})).
inline ::testing::AssertionResult throwsAppError(int expected, const std::function<void()>& action,
                                                 const QString& part = {}) {
    QString message;
    const int number = errorNumber(action, &message);
    if (number == 0) {
        return ::testing::AssertionFailure() << "no AppError thrown, expected " << expected;
    }
    if (number != expected) {
        return ::testing::AssertionFailure()
               << "AppError " << number << " (" << message.toStdString() << "), expected " << expected;
    }
    if (!part.isEmpty() && !message.contains(part)) {
        return ::testing::AssertionFailure() << "AppError " << number << " says \"" << message.toStdString()
                                             << "\", which does not hold \"" << part.toStdString() << "\"";
    }
    return ::testing::AssertionSuccess();
}
