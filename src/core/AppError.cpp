/*
 * Composes each error's texts at construction, so what() only returns a stored string.
 */
#include "core/AppError.h"

// what_ is built from message_, which must stay declared before it.
AppError::AppError(int number, QString message)
    : number_(number), message_(std::move(message)),
      what_(QStringLiteral("%1: %2").arg(number).arg(message_).toStdString()) {}

AppError::AppError(int number) : AppError(number, ErrorCodes::standardMessage(number)) {}

// The base copies both texts into the message before they are moved.
FileWriteError::FileWriteError(int number, QString path, QString reason)
    : AppError(number, QStringLiteral("%1: %2").arg(path, reason)), path_(std::move(path)),
      reason_(std::move(reason)) {}
