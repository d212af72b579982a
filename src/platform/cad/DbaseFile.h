#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class DrawingTable;

// The files of a drawing database: NAME.dbf, a genuine dBase III table of character fields that any
// DBF reader opens, and NAME.ndx, our key index (a list of record numbers in key order). The id
// counter lives in bytes 16-23 of the .dbf header, which dBase III leaves reserved.
namespace DbaseFile {

// What identifies one version of a file on disk, to tell whether a loaded table is still current.
struct Stamp {
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const Stamp&) const = default;
};
std::optional<Stamp> stampOf(const QString& path);

// Loads the database at basePath (folder/NAME, no extension) into the table. A missing, truncated,
// foreign or damaged .dbf is an error naming the file, and nothing is written. A missing or stale
// .ndx is not an error: the index is rebuilt. Gives false when the index had to be rebuilt.
bool load(const QString& basePath, DrawingTable& table);

// Writes the table whole: the .dbf goes to a temporary file beside it, reaches the disk and is renamed
// into place, so a failure at any point leaves the previous file as it was and a link at its name is
// replaced, never written through. NAME.cpg ("UTF-8") is written beside it when missing. The .ndx
// follows (with withIndex) the same way but without the sync: it only saves the sort on open, and one
// that does not match the rows exactly, torn by a crash or left behind by a failure, is rebuilt.
// A load removes the temporary files an interrupted save left.
void save(const QString& basePath, const DrawingTable& table, bool withIndex = true);
// A plan step's two phases: its new .dbf is written whole beside the old one as NAME.dbf.step (on the
// disk before saveStaged returns) while the files stay as they are; once the step is decided,
// installStaged renames it into place and writes the sidecar and (withIndex) the index as save does.
// A rename that fails throws and leaves the staged file for the step's completion. The staged file is
// not a temporary file a load removes: only the step that wrote it, or its completion at the next
// opening, decides whether it goes in place or goes away.
void saveStaged(const QString& basePath, const DrawingTable& table);
void installStaged(const QString& basePath, const DrawingTable& table, bool withIndex);
// The completion of a step cut short: the staged file, when there is one, renamed into place (the old
// index removed, so the next load rebuilds it); false when the rename failed.
bool installStaged(const QString& basePath);
// Removes the staged file, when there is one.
void dropStaged(const QString& basePath);

// Writes only the .ndx; false when it could not be written (it is then rebuilt on the next open).
bool saveIndex(const QString& basePath, const DrawingTable& table);

// Tests replace the rename step to see that a failed write leaves the previous file intact.
using RenameFunction = std::function<bool(const QString& from, const QString& to)>;
void setRenameFunction(RenameFunction rename); // an empty function restores the real rename

} // namespace DbaseFile
