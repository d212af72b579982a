#include "drawing/PlanStep.h"

#include "core/AppError.h"
#include "core/ErrorCodes.h"
#include "core/JobFiles.h"
#include "core/SafeFile.h"
#include "platform/cad/DbaseFile.h"
#include "platform/cad/DrawingTable.h"
#include "platform/cad/DrawingTableCache.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace {

// The journal's lines: a header, the mark the step's rows leave in the job database ("-" for a step
// without rows), the names of the drawing databases staged, and an end line, so that a journal cut
// short is never taken for a whole one.
constexpr char JournalHeader[] = "Ventilari passo 1";
constexpr char JournalEnd[] = "fine";
constexpr char RowsTag[] = "righe ";

struct Journal {
    std::optional<std::int64_t> mark; // the user_version the step's commit gives the job database
    QStringList names;                // drawing databases of the job folder, as JobFiles names them
};

QByteArray journalText(const Journal& journal) {
    QByteArray text = QByteArray(JournalHeader) + '\n' + RowsTag +
                      (journal.mark ? QByteArray::number(*journal.mark) : QByteArray("-")) + '\n';
    for (const QString& name : journal.names) {
        text += name.toUtf8() + '\n';
    }
    return text + JournalEnd + '\n';
}

// The journal read back; nothing when it is not whole. Only the job's own drawing databases are taken:
// a name from the file never makes a path of its own.
std::optional<Journal> readJournal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4096) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Header, rows, names..., end, and the empty text after the last line break.
    if (lines.size() < 4 || lines[0] != JournalHeader || !lines[1].startsWith(RowsTag) ||
        lines[lines.size() - 2] != JournalEnd || !lines.last().isEmpty()) {
        return std::nullopt;
    }
    Journal journal;
    const QByteArray mark = lines[1].mid(static_cast<qsizetype>(sizeof RowsTag - 1));
    if (mark != "-") {
        bool ok = false;
        journal.mark = mark.toLongLong(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    const QStringList known = JobFiles::drawingDatabaseNames();
    for (qsizetype i = 2; i < lines.size() - 2; ++i) {
        const QString name = QString::fromUtf8(lines[i]);
        if (!known.contains(name)) {
            return std::nullopt;
        }
        journal.names << name;
    }
    return journal;
}

std::int64_t userVersion(Database& db) {
    return db.scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
}

QString folderOf(const QString& basePath) {
    return QFileInfo(basePath).absolutePath();
}

} // namespace

PlanStep::PlanStep(std::shared_ptr<Database> db, const QStringList& drawingPaths) : db_(std::move(db)) {
    if (db_) {
        rows_.emplace(*db_);
    }
    DrawingTableCache& cache = DrawingTableCache::instance();
    try {
        for (const QString& path : drawingPaths) {
            if (path.isEmpty() || !QFileInfo::exists(JobFiles::dbfPath(path))) {
                continue;
            }
            if (folder_.isEmpty()) {
                folder_ = folderOf(path);
            }
            Covered c;
            c.path = path;
            c.table = cache.open(path);
            c.wasDeferred = cache.isWriteDeferred(path);
            c.mark = c.table->beginUndo();
            covered_.push_back(std::move(c));
            // Closing the database inside the step must not reach the files: only commit() does.
            cache.setWriteDeferred(path, true);
        }
    } catch (...) {
        forget();
        endDeferral();
        throw;
    }
}

PlanStep::~PlanStep() {
    annulla();
    forget();
    endDeferral();
}

void PlanStep::annulla() noexcept {
    if (done_) {
        return;
    }
    done_ = true;
    restore();
    rows_.reset(); // rolls back
}

void PlanStep::commit() {
    try {
        if (rows_ && rows_->isNested()) {
            commitWithoutJournal();
        } else {
            commitWithJournal();
        }
    } catch (...) {
        annulla();
        throw;
    }
}

void PlanStep::commitWithoutJournal() {
    DrawingTableCache& cache = DrawingTableCache::instance();
    for (Covered& c : covered_) {
        // A write that fails leaves the file as it was (it is replaced whole or not at all).
        const bool changed = c.table->isDirty();
        cache.write(c.path);
        c.written = changed;
    }
    rows_->commit();
    done_ = true;
    forget();
    endDeferral();
}

void PlanStep::commitWithJournal() {
    DrawingTableCache& cache = DrawingTableCache::instance();
    const QString journalPath = JobFiles::stepJournalPath(folder_);
    // A journal left by a step whose drawings could not be put in place: that step comes first.
    if (!folder_.isEmpty() && QFileInfo::exists(journalPath)) {
        CompletaPassoInterrotto(folder_, db_.get());
    }
    Journal journal;
    std::vector<Covered*> staged;
    bool journalWritten = false;
    const auto dropStaged = [&] {
        for (Covered* c : staged) {
            DbaseFile::dropStaged(c->path);
        }
        if (journalWritten) {
            QFile::remove(journalPath);
        }
    };
    try {
        for (Covered& c : covered_) {
            if (cache.stage(c.path)) {
                staged.push_back(&c);
                journal.names << QFileInfo(c.path).fileName();
            }
        }
        if (!staged.empty()) {
            if (rows_) {
                // Formatted from the database's own counter, never from outside input: a PRAGMA takes
                // no bound values. The counter wraps within SQLite's 32 bits.
                const std::int64_t mark = (userVersion(*db_) + 1) % 0x7FFFFFFF;
                db_->exec(QStringLiteral("PRAGMA user_version = %1").arg(mark));
                journal.mark = mark;
            }
            QString reason;
            if (!SafeFile::write(journalPath, journalText(journal), &reason)) {
                throw AppError(
                    ErrorCodes::DrawingWrite,
                    QStringLiteral("Impossibile scrivere il file %1: %2").arg(journalPath, reason));
            }
            journalWritten = true;
        }
        if (rows_) {
            rows_->commit();
        }
    } catch (...) {
        dropStaged();
        throw;
    }
    // The step is decided: from here it is completed, now or at the next opening.
    done_ = true;
    rows_.reset();
    forget();
    endDeferral();
    if (staged.empty()) {
        return;
    }
    try {
        for (Covered* c : staged) {
            cache.install(c->path);
        }
    } catch (const AppError&) {
        // The rows hold the step: its drawings must follow. What memory holds of them is dropped, so
        // that nothing writes an older content over what the completion puts in place.
        for (Covered* c : staged) {
            cache.discard(c->path);
        }
        CompletaPassoInterrotto(folder_, db_.get()); // throws when the files still cannot be renamed
        return;
    }
    SafeFile::syncFolderOf(journalPath);
    // Left behind, the journal finds its step complete at the next opening and is removed then.
    QFile::remove(journalPath);
}

void PlanStep::CompletaPassoInterrotto(const QString& folder, Database* db) {
    const QString journalPath = JobFiles::stepJournalPath(folder);
    const QStringList known = JobFiles::drawingDatabaseNames();
    const auto base = [&folder](const QString& name) { return JobFiles::drawingBasePath(folder, name); };
    if (!QFileInfo::exists(journalPath)) {
        // Files a step staged before its journal was written: the step never happened.
        for (const QString& name : known) {
            DbaseFile::dropStaged(base(name));
        }
        return;
    }
    const std::optional<Journal> journal = readJournal(journalPath);
    bool decided = false;
    if (journal) {
        if (!journal->mark) {
            decided = true; // no rows: the journal on the disk was the step's decision
        } else if (db) {
            decided = userVersion(*db) == *journal->mark;
        } else {
            return; // the job database decides, and it is not at hand: left for the opening
        }
    }
    if (decided) {
        QStringList failed;
        for (const QString& name : journal->names) {
            DrawingTableCache::instance().discard(base(name));
            if (!DbaseFile::installStaged(base(name))) {
                failed << JobFiles::dbfPath(base(name));
            }
        }
        if (!failed.isEmpty()) {
            throw AppError(ErrorCodes::DrawingWrite,
                           QStringLiteral("Impossibile completare l'ultima modifica del disegno: il file %1 "
                                          "non può essere sostituito (%2). Sarà completata alla prossima "
                                          "apertura del lavoro.")
                               .arg(failed.join(QStringLiteral(", ")), SafeFile::systemReason(errno)));
        }
    }
    for (const QString& name : known) {
        DbaseFile::dropStaged(base(name));
    }
    SafeFile::syncFolderOf(journalPath);
    QFile::remove(journalPath);
}

void PlanStep::restore() noexcept {
    DrawingTableCache& cache = DrawingTableCache::instance();
    for (Covered& c : covered_) {
        if (!c.mark) {
            continue;
        }
        // The ids given during the step are never given again, even though their records are gone:
        // the roll-back keeps the counter.
        c.table->rollBack(*c.mark);
        c.mark.reset();
        if (c.written) {
            // Only a step inside an outer transaction writes its drawings before its rows are decided:
            // the file holds the step's content and must hold the old one again. Should this write fail
            // as well, the table holds what the file holds (the step's); the failure already on its way
            // is the one the user hears of.
            c.table->setDirty(true);
            try {
                cache.write(c.path);
            } catch (...) {
            }
        }
    }
}

void PlanStep::forget() noexcept {
    for (Covered& c : covered_) {
        if (c.mark) {
            c.table->endUndo(*c.mark);
            c.mark.reset();
        }
    }
}

void PlanStep::endDeferral() noexcept {
    if (deferralEnded_) {
        return;
    }
    deferralEnded_ = true;
    DrawingTableCache& cache = DrawingTableCache::instance();
    for (const Covered& c : covered_) {
        cache.setWriteDeferred(c.path, c.wasDeferred);
    }
}
