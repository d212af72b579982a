#include "core/AppError.h"
#include "core/JobFiles.h"
#include "core/JobLock.h"
#include "support/OtherProgram.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(JobLock, ASecondProgramIsRefusedWithTheHolderNamed) {
    QTemporaryDir job;
    OtherProgram other(job.path());
    ASSERT_TRUE(other.holding());
    EXPECT_TRUE(QFile::exists(JobFiles::lockPath(job.path())));
    try {
        JobLock::acquire(job.path());
        FAIL() << "the job is held by the other program";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QString::number(other.pid()))) << qPrintable(error.message());
        EXPECT_TRUE(error.message().contains(QSysInfo::machineHostName())) << qPrintable(error.message());
        EXPECT_TRUE(error.message().contains(QStringLiteral("aperto in un altro programma")));
        // Since when, in words and numbers: "dalle 12:16 del 17/12/2026".
        const QString since = QFileInfo(JobFiles::lockPath(job.path())).lastModified().toString("dd/MM/yyyy");
        EXPECT_TRUE(error.message().contains(QRegularExpression("dalle \\d\\d:\\d\\d del " + since + "\\)")))
            << qPrintable(error.message());
    }

    // Once the other program is gone (even by a crash that left its lock file), the job is taken over.
    other.kill();
    auto lock = JobLock::acquire(job.path());
    ASSERT_TRUE(lock);
    // Inside one program the hold is shared, and released with its last holder.
    EXPECT_EQ(JobLock::acquire(job.path() + QLatin1Char('/')), lock);
    lock.reset();
    EXPECT_FALSE(QFile::exists(JobFiles::lockPath(job.path())));
}

// A job folder copied while open carries a lock naming this program: it holds nothing and is taken over.
TEST(JobLock, ALockCopiedWithAFolderIsTakenOver) {
    QTemporaryDir open;
    QTemporaryDir copy;
    auto held = JobLock::acquire(open.path());
    ASSERT_TRUE(QFile::copy(JobFiles::lockPath(open.path()), JobFiles::lockPath(copy.path())));
    std::shared_ptr<JobLock> second;
    EXPECT_NO_THROW(second = JobLock::acquire(copy.path()));
    EXPECT_NE(second, held);
}
