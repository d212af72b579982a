#pragma once

#include "platform/cad/DbaseFile.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class DrawingTable;

// The loaded drawing databases of the process, one table per path, shared by every control that opens
// that path (a project window and a dialog's hidden control may open the same file). A table stays
// loaded after its last close, so reopening an unchanged file costs no parse: the plan editor opens
// and closes the working database on every mouse move.
class DrawingTableCache {
public:
    static DrawingTableCache& instance();
    ~DrawingTableCache();

    // The table of the database at basePath (folder/NAME): the loaded one when the file is unchanged
    // since it was read or written (or it holds changes not yet written), else read from disk.
    std::shared_ptr<DrawingTable> open(const QString& basePath);
    // An empty table at basePath, replacing whatever was there; written when it is closed.
    std::shared_ptr<DrawingTable> create(const QString& basePath);
    // Writes the table's pending changes (a no-op when it has none). When the write fails, the changes
    // are dropped: the table is read again from its files (every control sharing it sees that), and the
    // error goes to the caller.
    void write(const QString& basePath);
    // A plan step's two-phase write (see DbaseFile::saveStaged). stage writes the table's pending
    // changes beside its files and says whether there were any; the table and its files stay as they
    // are, and a failure goes to the caller. install puts what stage wrote in place: the table then
    // holds what its files hold. A failed install throws and leaves the staged file.
    bool stage(const QString& basePath);
    void install(const QString& basePath);
    // Writes the pending changes of every loaded table (before the job folder is copied).
    void writeAll();
    // Drops the loaded table of basePath without writing its pending changes: after a failed operation
    // whose files were put back as they were, the next open reads the files again.
    void discard(const QString& basePath);

    // Marks a database whose changes stay in the loaded table when a control closes it: they reach
    // the files only through write, writeAll or the end of the program. For a database rewritten on
    // every mouse move whose content is worthless after a crash (the plan's working database).
    void setWriteDeferred(const QString& basePath, bool deferred);
    bool isWriteDeferred(const QString& basePath) const;

    // The key under which a base path is cached: the absolute, cleaned path.
    static QString canonicalPath(const QString& basePath);

private:
    struct Entry {
        std::shared_ptr<DrawingTable> table;
        std::optional<std::pair<std::size_t, std::size_t>> content; // of the rows the files hold
        std::optional<DbaseFile::Stamp> stamp;                      // of the .dbf as last read or written
        std::optional<DbaseFile::Stamp> indexStamp;                 // of the .ndx likewise
        std::uint64_t indexOnDisk = 0; // the table's index version that the .ndx holds
        std::uint64_t lastUse = 0;
        std::optional<std::pair<std::size_t, std::size_t>> staged; // content written by stage
    };
    // Writes the entry's pending changes; a failed write puts the table back to what its files hold.
    void writeEntry(const QString& basePath, Entry& entry);
    void putBack(const QString& basePath, Entry& entry);
    void evictUnused();

    QHash<QString, Entry> entries_;
    QSet<QString> deferred_;
    std::uint64_t useClock_ = 0;
};
