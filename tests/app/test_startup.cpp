#include "support/TestFolders.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(Startup, TheProgramOpensItsWindowAndExitsCleanly) {
    QProcess program;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VENTILARI_QUIT_AFTER_MS", "300");
    program.setProcessEnvironment(env);
    program.start(buildDir() + "/Ventilari", {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not close";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}
