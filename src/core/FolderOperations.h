#pragma once

#include <QString>

// Operations on whole folders for the job storage: emptying a folder before a new or copied job takes
// its place, copying a job folder (the conversion's backup, the e-mail copy) and deleting a folder tree.
//
// None of them follows a symbolic link found inside a folder: a link is copied as a link and deleted as
// a link, so neither a copy nor a delete reaches anything outside the folder it was given.
namespace FolderOperations {

// Deletes the job's own files directly inside `folder` (the job database with the files SQLite keeps
// beside it, and each drawing database's pair), so a new or copied job starts clean. Anything else the
// user keeps there, files and subfolders, stays. A file that cannot be deleted throws AppError naming it.
void CancellaTutto(const QString& folder);

// Copies the tree of `source` to `target` (both without a final '/'). When `target` is already taken,
// the copy goes to the first free name among "target (2)", "target (3)", ..., never over an existing
// entry. Gives true on success and, when asked, the folder actually written. A copy that fails part
// way removes what it made and gives false; so does a target inside the source.
bool CopiaCartella(const QString& source, const QString& target, QString* copiedTo = nullptr);

// The path without its final '/' characters ("/" stays "/").
QString WithoutTrailingSlash(QString path);

// Whether the folder `inner` is the folder `outer` itself or lies inside it, links and "." or ".."
// resolved (either may not exist yet).
bool IsSameOrInside(const QString& inner, const QString& outer);

// The flag of DirKill's `flags` that sends the tree to the desktop's trash instead of deleting it.
inline constexpr int AllowUndo = 64;

// Deletes the folder tree (for good, unless `flags` holds AllowUndo), trapped with the label "DirKill":
// on a failure the error box is shown; Retry tries again, Ignore gives false, Abort passes the failure
// on to the caller (it does not end the program). Gives true when the tree is gone.
bool DirKill(const QString& folder, int flags = 0);

} // namespace FolderOperations
