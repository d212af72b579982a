#pragma once

#include <QString>
#include <QStringList>

class QProcess;

// Handing a message with an attachment to the desktop's mail program through `xdg-email`.
namespace XdgEmail {

// The arguments of the hand-off, in order: subject, body, attachment (no recipient: the user chooses
// one in the mail program).
QStringList ArgomentiXdgEmail(const QString& oggetto, const QString& corpo, const QString& allegato);

// Hands the file to the desktop's mail program through `xdg-email`, run directly (no shell reads the
// texts). Gives false, starting nothing, when xdg-email is not installed. Otherwise the process runs on
// while the program goes on; when it ends with a failure, or cannot start, the user is told and given
// the attachment's path. The process object belongs to the application and is returned for tests to
// wait on.
bool InviaConXdgEmail(const QString& allegato, const QString& oggetto, const QString& corpo,
                      QProcess** processo = nullptr);

} // namespace XdgEmail
