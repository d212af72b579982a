/*
 * Finds xdg-email, builds its arguments and runs it as a child process without waiting for it. The
 * outcome arrives later through the process's signals, so a true result only says that a launch
 * was attempted. A failed start, a crash or a non-zero exit code opens a message box naming the
 * attachment.
 */
#include "platform/mail/XdgEmail.h"

#include "core/TestiFissi.h"
#include "core/UserInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace XdgEmail {

QStringList ArgomentiXdgEmail(const QString& oggetto, const QString& corpo, const QString& allegato) {
    return {QStringLiteral("--subject"), oggetto, QStringLiteral("--body"), corpo,
            QStringLiteral("--attach"),  allegato};
}

bool InviaConXdgEmail(const QString& allegato, const QString& oggetto, const QString& corpo,
                      QProcess** processo) {
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (programma.isEmpty()) {
        return false;
    }
    auto* p = new QProcess(QCoreApplication::instance());
    p->setProgram(programma);
    p->setArguments(ArgomentiXdgEmail(oggetto, corpo, allegato));
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    // Only a failed start is handled here, because no finished signal follows it. A crash raises
    // both signals and is left to the other handler, so the box appears once.
    QObject::connect(p, &QProcess::errorOccurred, p, [p, allegato](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            messageBox(TestiFissi::MailNonAvviata.arg(QDir::toNativeSeparators(allegato)), {}, MsgBox::OkOnly,
                       MsgBox::Exclamation);
            p->deleteLater();
        }
    });
    QObject::connect(p, &QProcess::finished, p, [p, allegato](int codice, QProcess::ExitStatus stato) {
        if (stato != QProcess::NormalExit || codice != 0) {
            messageBox(TestiFissi::MailNonAvviata.arg(QDir::toNativeSeparators(allegato)), {}, MsgBox::OkOnly,
                       MsgBox::Exclamation);
        }
        p->deleteLater();
    });
    // The caller doesn't own this pointer: the object deletes itself after the process ends.
    if (processo) {
        *processo = p;
    }
    p->start();
    return true;
}

} // namespace XdgEmail
