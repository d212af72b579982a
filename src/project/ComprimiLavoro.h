#pragma once

#include <QString>
#include <QStringList>

// Packing a job for e-mail: the job folder is copied into a fresh temporary folder of its own (the open
// job database through the database's backup, so the copy is consistent even while the window has it
// open), the copy is zipped under "<name>/" and removed at once. The zip stays until the program
// exits, because the desktop mail program reads the attachment after the hand-off has returned.
namespace ComprimiLavoro {

// Makes "<name>.zip" holding the job folder's files under "<name>/" and gives its full path. The zip
// lies in a folder made for this call alone under the system's temporary folder, never in a path
// built from the name. Any failure removes what the call made and throws AppError (53 or 76 for a
// missing job folder, 30000-30999 for the database copy, 32001 for the archive).
QString ComprimiCartella(const QString& cartellaLavoro, const QString& nome);

// The folders that ComprimiCartella made and that the program removes when it exits.
QStringList CartelleTemporanee();

} // namespace ComprimiLavoro
