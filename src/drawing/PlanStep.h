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
// control closes them; what they held when the step began is kept in memory. commit() writes the
// changed drawings, then commits the job transaction. A step that ends without commit(), or whose
// commit fails, puts every covered drawing back as it was (in memory and, where the commit had
// already written it, on disk) and rolls the rows back, so the plan and the rows are as before the
// step and the next step starts from there.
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

    // Makes the step's changes permanent: every drawing changed is written, then the rows are
    // committed. Throws the first failure, after the step has been put back whole.
    void commit();
    // Puts the step back whole now (as its end without commit() would). Until the step ends, closing
    // a covered database still does not write it: the plan can be painted again from what was put
    // back without touching the files that just failed.
    void annulla() noexcept;

private:
    struct Covered {
        QString path;
        std::shared_ptr<DrawingTable> table;
        std::unique_ptr<DrawingTable> before; // the content when the step began
        bool wasDeferred = false;
        bool written = false; // the commit has put this step's content in the files
    };
    void restore() noexcept;
    void endDeferral() noexcept;

    std::shared_ptr<Database> db_;
    std::optional<Transaction> rows_;
    std::vector<Covered> covered_;
    bool done_ = false;
    bool deferralEnded_ = false;
};
