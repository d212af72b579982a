#pragma once

#include "core/Database.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class DrawingTable;

// One step of the user on the plan (a click, a popup item, a menu command): the job-database rows and
// the drawing databases it changes are kept together or not at all.
//
// While the step is open the drawing databases it covers are not written to their files when a
// control closes them; what the step replaces in them is kept in memory (DrawingTable::beginUndo). A step
// that ends without commit(), or whose commit fails before its rows are committed, puts every covered drawing
// back as it was and rolls the rows back, so the plan and the rows are as before the step and the next step
// starts from there.
//
// The step survives a kill or a power cut at any moment, whole or not at all. commit() writes each
// changed drawing's new content beside it (NAME.dbf.step, on the disk), then the step's journal in the
// job folder naming them and the mark its job transaction leaves in the job database (the database's
// user_version, which moves with the transaction); then it commits the rows, which decides the step.
// Only then are the drawings renamed into place and the journal removed. A step cut short is settled
// by CompletaPassoInterrotto at the job's next opening: with the rows committed its drawings are put in
// place, otherwise its staged files go. Until the rows commit no drawing file of the job is touched,
// so a failure before that puts back only what memory holds.
//
// A step begun inside a transaction already open on the job database is decided by that outer
// transaction, after this step has ended: its drawings are written at its commit, as without a journal.
//
// The working database (rubber lines, ghosts, markers) is not covered: nothing of it outlives a
// command. A database that does not exist when the step begins is not covered either.
class PlanStep {
public:
    // `db` may be null (no job bound yet): then only the drawings are covered.
    PlanStep(std::shared_ptr<Database> db, const QStringList& drawingPaths);
    ~PlanStep();
    PlanStep(const PlanStep&) = delete;
    PlanStep& operator=(const PlanStep&) = delete;

    // Makes the step's changes permanent (see above). Throws the first failure: before the rows are
    // committed, after the step has been put back whole; after it (a drawing that cannot be renamed
    // into place), with the step kept in its journal and completed at the next try.
    void commit();
    // Settles the step a kill or a failure left unfinished in the job folder `folder` (see above):
    // its drawings put in place when its rows were committed to `db`, else its staged files removed;
    // staged files that no journal names are removed too. Runs when a job is opened, before anything
    // of it is read. Throws when a drawing cannot be put in place: the journal stays for the next try.
    // Without a journal it only looks for stray staged files (a few file checks).
    static void CompletaPassoInterrotto(const QString& folder, Database* db);

    // Puts the step back whole now (as its end without commit() would). Until the step ends, closing
    // a covered database still does not write it: the plan can be painted again from what was put
    // back without touching the files that just failed.
    void annulla() noexcept;

private:
    struct Covered {
        QString path;
        std::shared_ptr<DrawingTable> table;
        std::optional<std::size_t> mark; // the table's undo mark: it keeps what the step replaces
        bool wasDeferred = false;
        bool written = false; // the commit has put this step's content in the files
    };
    void restore() noexcept;
    void forget() noexcept;
    void endDeferral() noexcept;
    void commitWithoutJournal();
    void commitWithJournal();

    QString folder_; // the job folder: that of the first drawing covered

    std::shared_ptr<Database> db_;
    std::optional<Transaction> rows_;
    std::vector<Covered> covered_;
    bool done_ = false;
    bool deferralEnded_ = false;
};
