#pragma once

#include "core/AppError.h"
#include "core/Database.h"
#include "core/JobDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A job database made from the job schema (what a new job holds) in a fresh temporary folder.
struct JobFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    JobFixture() { JobDatabase::createFromSchema(path); }
    std::shared_ptr<Database> open() { return JobDatabase::open(path); }
};

// The whole content of a file (empty when it cannot be read), to show a file was left untouched.
inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
