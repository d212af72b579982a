#pragma once

#include "RecordingHost.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "support/PlanFixture.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A job as a new one starts (PlanFixture: the build's master job database and the drawing databases
// the window makes), the plan telling a recording double; the editor on that plan, the same double its
// host.
class EditorTest : public ::testing::Test, protected PlanFixture {
protected:
    EditorTest() {
        EXPECT_TRUE(QFile::exists(piano.percorsi().NomeFileLavoro));
        piano.setAscoltatore(&host);
    }

    RecordingHost host;
    PlanEditor editor{piano, host};
};
