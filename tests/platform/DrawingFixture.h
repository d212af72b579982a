#pragma once

#include "core/JobFiles.h"
#include "platform/cad/DrawingStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A private folder for the drawing databases of one test, and a control to work on them.
class DrawingTest : public ::testing::Test {
protected:
    QString base(const QString& name = QStringLiteral("DBCMain")) const {
        return JobFiles::drawingBasePath(folder.path(), name);
    }
    // The field of the current record, trimmed as the program reads it.
    QString field(const QString& name) const { return dbc.GetField(name).trimmed(); }

    QTemporaryDir folder;
    DrawingStore dbc;
};
