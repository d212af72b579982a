#pragma once

#include "core/ErrorCodes.h"

#include <QString>
#include <exception>
#include <string>

// A failure with its error number and message, thrown by lower layers and shown by the error box
// or by the command handler that catches it.
class AppError : public std::exception {
public:
    AppError(int number, QString message);
    explicit AppError(int number); // with the number's standard message

    int number() const noexcept { return number_; }
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString message_;
    std::string what_;
};

// A file the program could not write for the user: the message names the file and the reason as the
// error box shows them; path() and reason() give each alone, for a message that names the output
// itself ("the DXF drawing was not exported", the file, the reason).
class FileWriteError : public AppError {
public:
    FileWriteError(int number, QString path, QString reason);

    const QString& path() const noexcept { return path_; }
    const QString& reason() const noexcept { return reason_; }

private:
    QString path_;
    QString reason_;
};

// Thrown (only) by the scripted user interface of the tests when the program would end at once:
// it unwinds the failed operation so a test can check that nothing after the fatal exit ran.
class ProgramTerminated : public std::exception {
public:
    const char* what() const noexcept override { return "program terminated"; }
};
