#pragma once

#include <QString>
#include <memory>

// Holds a job folder for this program while the job is open. Every drawing file is written whole from
// memory when it is closed, so two programs on one job would each undo the other's work: the lock file
// (JobFiles::lockPath) says who holds the job, and a second program is refused with that name. A lock
// left by a program that is gone (a crash) is taken over. Inside one program the job's windows and
// commands share one hold: the lock is released when the last holder lets go.
class JobLock {
public:
    // Takes the job folder, or shares this program's hold on it. Throws AppError when another program
    // holds it (naming its computer, process and since when) or when the lock file cannot be made.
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
