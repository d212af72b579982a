#include "drawing/PlanStep.h"

#include "core/JobFiles.h"
#include "platform/cad/DrawingTable.h"
#include "platform/cad/DrawingTableCache.h"

#include <QFileInfo>
#include <algorithm>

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
            Covered c;
            c.path = path;
            c.table = cache.open(path);
            c.before = std::make_unique<DrawingTable>(*c.table);
            c.wasDeferred = cache.isWriteDeferred(path);
            covered_.push_back(std::move(c));
            // Closing the database inside the step must not reach the files: only commit() does.
            cache.setWriteDeferred(path, true);
        }
    } catch (...) {
        endDeferral();
        throw;
    }
}

PlanStep::~PlanStep() {
    annulla();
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
    // A journal of the step, written and synced here before the first file is touched, is what would
    // let a step cut short by a crash be completed or undone when the job is opened again.
    DrawingTableCache& cache = DrawingTableCache::instance();
    try {
        for (Covered& c : covered_) {
            // A write that fails leaves the file as it was (it is replaced whole or not at all).
            const bool changed = c.table->isDirty();
            cache.write(c.path);
            c.written = changed;
        }
        if (rows_) {
            rows_->commit();
        }
    } catch (...) {
        annulla();
        throw;
    }
    done_ = true;
    endDeferral();
}

void PlanStep::restore() noexcept {
    DrawingTableCache& cache = DrawingTableCache::instance();
    for (Covered& c : covered_) {
        if (!c.before) {
            continue;
        }
        // The ids given during the step are never given again, even though their records are gone.
        const std::uint64_t counter = std::max(c.table->idCounter(), c.before->idCounter());
        c.table->replaceWith(std::move(*c.before));
        c.before.reset();
        c.table->setIdCounter(counter);
        if (c.written) {
            // The file already holds the step's content: it must hold the old one again. Should this
            // write fail as well, the table stays changed in memory and its next close writes it; the
            // failure already on its way is the one the user hears of.
            c.table->setDirty(true);
            try {
                cache.write(c.path);
            } catch (...) {
            }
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
