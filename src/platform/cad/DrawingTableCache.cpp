#include "platform/cad/DrawingTableCache.h"

#include "core/AppError.h"
#include "core/JobFiles.h"
#include "platform/cad/DrawingTable.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace {
// Unused clean tables kept loaded beyond this many are dropped, oldest first.
constexpr int KeptTables = 8;

// What the files hold of a table, compared before a write: a table changed and changed back (a layer
// hidden and shown again as the plan is redrawn) is not written again. Two seeds make a collision, which
// would lose a change, as likely as none.
std::pair<std::size_t, std::size_t> contentOf(const DrawingTable& table) {
    const QByteArrayView rows(table.rows().data(), static_cast<qsizetype>(table.rows().size()));
    return {qHash(rows, static_cast<std::size_t>(table.idCounter())),
            qHash(rows, static_cast<std::size_t>(table.idCounter() ^ 0x9E3779B97F4A7C15ULL))};
}
} // namespace

DrawingTableCache& DrawingTableCache::instance() {
    static DrawingTableCache cache;
    return cache;
}

DrawingTableCache::~DrawingTableCache() {
    // A control closes its database before it goes, so this writes only what a failed close left
    // behind. The program is ending and nobody is left to tell; a failure is only logged.
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        try {
            writeEntry(it.key(), it.value());
        } catch (const AppError& error) {
            qWarning("%s", qUtf8Printable(error.message()));
        }
    }
}

QString DrawingTableCache::canonicalPath(const QString& basePath) {
    return QDir::cleanPath(QFileInfo(basePath).absoluteFilePath());
}

std::shared_ptr<DrawingTable> DrawingTableCache::open(const QString& basePath) {
    const QString key = canonicalPath(basePath);
    const auto stamp = DbaseFile::stampOf(JobFiles::dbfPath(key));
    const auto indexStamp = DbaseFile::stampOf(JobFiles::ndxPath(key));
    auto it = entries_.find(key);
    if (it != entries_.end() &&
        (it->table->isDirty() || (stamp && stamp == it->stamp && indexStamp == it->indexStamp))) {
        it->lastUse = ++useClock_;
        return it->table; // changes not yet written, or the file is as we left it
    }
    auto table = it != entries_.end() ? it->table : std::make_shared<DrawingTable>();
    const bool indexUsed = DbaseFile::load(key, *table); // throws; the cached table stays as it was
    Entry& entry = entries_[key];
    entry.table = table;
    entry.content = contentOf(*table);
    entry.stamp = stamp;
    entry.indexStamp = indexStamp;
    entry.indexOnDisk = indexUsed ? table->indexVersion() : 0; // a rebuilt index goes to disk on close
    entry.lastUse = ++useClock_;
    evictUnused();
    return table;
}

std::shared_ptr<DrawingTable> DrawingTableCache::create(const QString& basePath) {
    const QString key = canonicalPath(basePath);
    Entry& entry = entries_[key];
    if (!entry.table) {
        entry.table = std::make_shared<DrawingTable>();
    }
    entry.table->clear();
    entry.table->setIdCounter(1);
    entry.table->setDirty(true);
    entry.content.reset();
    entry.stamp.reset();
    entry.indexStamp.reset();
    entry.indexOnDisk = 0;
    entry.lastUse = ++useClock_;
    evictUnused();
    return entry.table;
}

void DrawingTableCache::write(const QString& basePath) {
    auto it = entries_.find(canonicalPath(basePath));
    if (it != entries_.end()) {
        writeEntry(it.key(), it.value());
    }
}

bool DrawingTableCache::stage(const QString& basePath) {
    auto it = entries_.find(canonicalPath(basePath));
    if (it == entries_.end()) {
        return false;
    }
    Entry& entry = it.value();
    DrawingTable& table = *entry.table;
    entry.staged.reset();
    if (!table.isDirty()) {
        return false;
    }
    const auto content = contentOf(table);
    if (entry.content && content == *entry.content) {
        table.setDirty(false); // changed back to what the files hold: nothing to write
        return false;
    }
    DbaseFile::saveStaged(it.key(), table);
    entry.staged = content;
    return true;
}

void DrawingTableCache::install(const QString& basePath) {
    auto it = entries_.find(canonicalPath(basePath));
    if (it == entries_.end() || !it->staged) {
        return;
    }
    Entry& entry = it.value();
    DrawingTable& table = *entry.table;
    DbaseFile::installStaged(it.key(), table, table.indexVersion() != entry.indexOnDisk);
    table.setDirty(false);
    entry.content = entry.staged;
    entry.staged.reset();
    entry.stamp = DbaseFile::stampOf(JobFiles::dbfPath(it.key()));
    entry.indexOnDisk = table.indexVersion();
    entry.indexStamp = DbaseFile::stampOf(JobFiles::ndxPath(it.key()));
}

void DrawingTableCache::setWriteDeferred(const QString& basePath, bool deferred) {
    if (deferred) {
        deferred_.insert(canonicalPath(basePath));
    } else {
        deferred_.remove(canonicalPath(basePath));
    }
}

bool DrawingTableCache::isWriteDeferred(const QString& basePath) const {
    return !deferred_.isEmpty() && deferred_.contains(canonicalPath(basePath));
}

void DrawingTableCache::discard(const QString& basePath) {
    entries_.remove(canonicalPath(basePath));
}

void DrawingTableCache::writeAll() {
    std::optional<AppError> first;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        try {
            writeEntry(it.key(), it.value());
        } catch (const AppError& error) {
            if (!first) {
                first = error;
            }
        }
    }
    if (first) {
        throw *first;
    }
}

void DrawingTableCache::writeEntry(const QString& basePath, Entry& entry) {
    DrawingTable& table = *entry.table;
    const bool indexChanged = table.indexVersion() != entry.indexOnDisk;
    if (table.isDirty() && entry.content && contentOf(table) == *entry.content) {
        table.setDirty(false); // changed back to what the files hold: nothing to write
    }
    if (table.isDirty()) {
        // Moving the rubber line changes no key: the .ndx on disk is still right and is left alone.
        try {
            DbaseFile::save(basePath, table, indexChanged);
        } catch (const AppError&) {
            // The step whose changes these are has failed: they go, and the table holds what the files
            // hold, so nothing of the step reaches the disk with a later write (a full disk that empties
            // again would otherwise receive drawings whose rows were rolled back).
            putBack(basePath, entry);
            throw;
        }
        table.setDirty(false);
        entry.content = contentOf(table);
        entry.stamp = DbaseFile::stampOf(JobFiles::dbfPath(basePath));
    } else if (indexChanged) {
        // A folder we may read but not write keeps its old index, which is rebuilt on every open:
        // that costs time only, so the failure is not reported.
        DbaseFile::saveIndex(basePath, table);
    } else {
        return;
    }
    entry.indexOnDisk = table.indexVersion();
    entry.indexStamp = DbaseFile::stampOf(JobFiles::ndxPath(basePath));
}

void DrawingTableCache::putBack(const QString& basePath, Entry& entry) {
    try {
        const bool indexUsed = DbaseFile::load(basePath, *entry.table);
        entry.content = contentOf(*entry.table);
        entry.stamp = DbaseFile::stampOf(JobFiles::dbfPath(basePath));
        entry.indexStamp = DbaseFile::stampOf(JobFiles::ndxPath(basePath));
        entry.indexOnDisk = indexUsed ? entry.table->indexVersion() : 0;
    } catch (const AppError&) {
        // No files to go back to (a database that was never written): never written now either, and
        // the next open reads whatever the disk holds then.
        entry.table->setDirty(false);
        entry.content.reset();
        entry.stamp.reset();
        entry.indexStamp.reset();
    }
}

void DrawingTableCache::evictUnused() {
    while (entries_.size() > KeptTables) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->table.use_count() == 1 && !it->table->isDirty() &&
                it->table->indexVersion() == it->indexOnDisk &&
                (oldest == entries_.end() || it->lastUse < oldest->lastUse)) {
                oldest = it;
            }
        }
        if (oldest == entries_.end()) {
            return;
        }
        entries_.erase(oldest);
    }
}
