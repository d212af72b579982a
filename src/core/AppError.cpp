#include "core/AppError.h"

AppError::AppError(int number, QString message)
    : number_(number), message_(std::move(message)),
      what_(QStringLiteral("%1: %2").arg(number).arg(message_).toStdString()) {}

AppError::AppError(int number) : AppError(number, ErrorCodes::standardMessage(number)) {}
