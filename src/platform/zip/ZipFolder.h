#pragma once

#include <QString>

// Zip archives of folders, through libzip.
namespace ZipFolder {

// Zips the folder `folder` (subfolders included) into a new archive at `zipPath`, every entry under
// "<rootName>/". The archive must not exist yet. Any failure removes the partial archive and throws
// AppError 32001 naming the archive and the reason.
void zipFolder(const QString& folder, const QString& rootName, const QString& zipPath);

} // namespace ZipFolder
