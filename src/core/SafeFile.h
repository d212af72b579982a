#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

class QSaveFile;

// The one way the program replaces a file it keeps (settings, reports, drawing exports, restored
// drawing files): the bytes go to a temporary file beside the target, every write is checked, the
// data reaches the disk and only then is the temporary file renamed over the target. A failure at any
// point leaves the previous file as it was and gives the operating system's reason, so a full disk
// never empties a file behind a "done". The file put in place keeps the mode of the file it replaces; a
// new one gets the mode the user's umask gives, whatever mode the temporary file was made with.
namespace SafeFile {

enum class Durability {
    Synced, // on the disk before the rename: a crash right after leaves the new file whole
    Scratch // a working copy a crash may lose: no sync, the rename still keeps it whole
};

// Finishes a write begun on `file` (opened WriteOnly): flushes and checks what is still buffered,
// syncs, commits. On failure the temporary file is removed, `reason` gets the system's words for it
// and false comes back.
bool commit(QSaveFile& file, QString* reason, Durability durability = Durability::Synced);

// Writes `bytes` as the whole new content of `path`; false with `reason` on failure (the old file is
// then untouched).
bool write(const QString& path, QByteArrayView bytes, QString* reason,
           Durability durability = Durability::Synced);

// Puts a file that another writer has finished (a PDF the print system wrote beside the target) in
// place of `target`: its data synced, then renamed over the target. On failure the finished file is
// removed, the target stays as it was, and false comes back with `reason`.
bool replaceWith(const QString& finished, const QString& target, QString* reason);

// Brings the entries of the folder holding `path` (files made, renamed or removed there) to the disk;
// best effort, as some network file systems cannot sync a folder.
void syncFolderOf(const QString& path);

// The bytes an ordinary user may still write on the file system that holds `path`; nothing when the
// system cannot tell.
std::optional<qint64> freeBytes(const QString& path);
// Tests put another measure in place (a disk that is full); an empty function restores the real one.
void setFreeBytesFunction(std::function<std::optional<qint64>(const QString&)> measure);

// The reason for an errno value as the user reads it: the common causes of a failed write (no
// permission, a read-only disk, a full disk, a missing folder, a file locked by another program) in the
// user's language, the system's own text for the rest ("File too large").
QString systemReason(int error);

// The string table sits above this file (its settings are read through it), so it hands over its text
// function when it is linked in; without it the system's own text is given.
using ReasonTexts = QString (*)(int number);
void setReasonTexts(ReasonTexts texts);

// Why a file at `path` cannot be created, found by looking at its folder and at the file (a folder that
// is missing, one the user may not write in, a read-only disk, a file the user may not replace), for a
// failed open that gave no usable errno; `otherwise` when none of these applies.
QString whyNotCreated(const QString& path, const QString& otherwise);

} // namespace SafeFile
