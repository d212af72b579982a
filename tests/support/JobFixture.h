#pragma once

#include "core/AppError.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "support/Errors.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <memory>

// A job database made from the job schema (what a new job holds) in a fresh temporary folder.
struct JobFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    JobFixture() { JobDatabase::createFromSchema(path); }
    std::shared_ptr<Database> open() { return JobDatabase::open(path); }
};
