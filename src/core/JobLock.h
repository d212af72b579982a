#pragma once

#include "core/AppError.h"

#include <QString>
#include <memory>

// Thrown by JobLock::acquire when another program holds the job: the message names its computer,
// process and since when. It is the user's answer, not a fault: it is told as it stands, without an
// error number.
class JobHeldElsewhere : public AppError {
public:
    using AppError::AppError;
};

// Holds a job folder for this program while the job is open. Every drawing file is written whole from
// memory when it is closed, so two programs on one job would each undo the other's work: the lock file
// (JobFiles::lockPath) says who holds the job, and a second program is refused with that name. A lock
// left by a program that is gone (a crash) is taken over. Inside one program the job's windows and
// commands share one hold: the lock is released when the last holder lets go.
class JobLock {
public:
    // Takes the job folder, or shares this program's hold on it. Throws JobHeldElsewhere when another
    // program holds it, AppError when the lock file cannot be made.
    static std::shared_ptr<JobLock> acquire(const QString& folder);

    ~JobLock();
    JobLock(const JobLock&) = delete;
    JobLock& operator=(const JobLock&) = delete;

    const QString& folder() const { return folder_; }

private:
    struct File;
    JobLock(QString folder, std::unique_ptr<File> file);

    QString folder_;
    std::unique_ptr<File> file_;
};
