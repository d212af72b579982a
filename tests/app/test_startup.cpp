/*
 * Starts the built program as a separate process and judges it from outside, by its exit status,
 * exit code, running time and the settings file it leaves. Both tests use Qt's offscreen platform,
 * so no display is needed, and set VENTILARI_QUIT_AFTER_MS so that the run ends without a user.
 */
#include "shell/Avvio.h"
#include "support/TestFolders.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Startup, TheProgramOpensItsWindowAndExitsCleanly) {
    QProcess program;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VENTILARI_QUIT_AFTER_MS", "300");
    program.setProcessEnvironment(env);
    program.start(buildDir() + "/Ventilari", {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The limit is in milliseconds and turns a hang into a failure. The exit status and code are
    // read after this wait, since they mean nothing while the process runs.
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not close";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

// The logo's pause comes before the main window, and closing the main window with no job open is the
// normal exit that writes the settings file.
TEST(Startup, TheMainWindowFollowsTheLogoPauseAndANormalExitWritesTheSettings) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString settingsFile = config.path() + "/Ventilari20.INI";
    QProcess program;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Points the configuration folder at the temporary one, so the INI found later can only come
    // from this run.
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("VENTILARI_QUIT_AFTER_MS", "0");
    program.setProcessEnvironment(env);
    QElapsedTimer elapsed;
    elapsed.start();
    program.start(buildDir() + "/Ventilari", {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not close";
    EXPECT_GE(elapsed.elapsed(), PausaLogoMs) << "the main window closed before the logo's pause was over";
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    QFile settings(settingsFile);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "the settings were not written at exit";
    EXPECT_TRUE(settings.readAll().contains("[PERCORSI]"));
}
