// Handing the e-mail's attachment to the desktop mail program.
#include "platform/mail/XdgEmail.h"
#include "support/EnvScope.h"
#include "support/ScriptedUserInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XdgEmail;

namespace {
// A fake xdg-email on PATH that records its arguments, one a line, and exits with `codice`.
struct FintoXdgEmail {
    // Declared before the log's path, whose initializer uses it. The directory and everything in
    // it are deleted with this object.
    QTemporaryDir bin;
    QString registro = bin.filePath(QStringLiteral("argomenti.txt"));
    explicit FintoXdgEmail(int codice = 0) {
        QFile f(bin.filePath(QStringLiteral("xdg-email")));
        f.open(QIODevice::WriteOnly);
        // arg() fills only the numbered places %1 and %2, so the %s meant for the shell's printf
        // survives. The script appends one line per argument.
        f.write(
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\nexit %2\n")
                .arg(registro)
                .arg(codice)
                .toUtf8());
        f.close();
        // Without the execute permission the script could not be started from PATH.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList argomenti() const {
        QFile f(registro);
        f.open(QIODevice::ReadOnly);
        // Skipping empty parts drops the one after the final newline; an empty argument would
        // vanish the same way.
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// Waits up to ten seconds for the process to end and answers false on a timeout. One that has
// already ended is not waited for, since waitForFinished would return false for it. Pending events
// then run, so that work queued by the exit is done before the caller checks its effects.
bool attendi(QProcess* p) {
    if (p->state() != QProcess::NotRunning && !p->waitForFinished(10000)) {
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}
} // namespace

TEST(XdgEmail, HandsTheZipToXdgEmailWithoutAShell) {
    FintoXdgEmail finto;
    // The fake's directory comes first, so it is found ahead of an installed xdg-email.
    EnvScope path("PATH", QFile::encodeName(finto.bin.path()) + ":/usr/bin:/bin");
    ScriptedUiScope ui;
    QProcess* p = nullptr;
    // Texts a shell would expand stay as they are.
    const QString oggetto = QStringLiteral("Invio progetto ventilari: Capannone $(rm -rf x) 'Nord'");
    ASSERT_TRUE(InviaConXdgEmail(QStringLiteral("/tmp/a b/Capannone Nord.zip"), oggetto,
                                 QStringLiteral("Progetto ventilari"), &p));
    ASSERT_TRUE(attendi(p));
    EXPECT_EQ(finto.argomenti(), (QStringList{"--subject", oggetto, "--body", "Progetto ventilari",
                                              "--attach", "/tmp/a b/Capannone Nord.zip"}));
    EXPECT_TRUE(ui->boxes().empty());
}

TEST(XdgEmail, ReportsAMissingOrFailingMailProgram) {
    {
        QTemporaryDir vuota;
        // PATH holds only an empty directory, so no program can be found and the call itself
        // answers false.
        EnvScope path("PATH", QFile::encodeName(vuota.path()));
        EXPECT_FALSE(
            InviaConXdgEmail(QStringLiteral("/tmp/x.zip"), QStringLiteral("s"), QStringLiteral("b")));
    }
    // Exit code 3 is a later failure: the program starts, so the call answers true, and the error
    // appears only as a message box once the process has ended.
    FintoXdgEmail finto(3);
    EnvScope path("PATH", QFile::encodeName(finto.bin.path()) + ":/usr/bin:/bin");
    ScriptedUiScope ui;
    ui->answer(MsgBox::Ok);
    QProcess* p = nullptr;
    ASSERT_TRUE(
        InviaConXdgEmail(QStringLiteral("/tmp/job.zip"), QStringLiteral("s"), QStringLiteral("b"), &p));
    ASSERT_TRUE(attendi(p));
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes()[0].text.contains(QStringLiteral("/tmp/job.zip")));
}
