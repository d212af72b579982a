#pragma once

#include "core/JobFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A temporary folder tree for the browser's tests, built by code: plain folders, job folders (a folder
// holding the job file) and files of a given size.
class TempTree {
public:
    TempTree() { EXPECT_TRUE(dir_.isValid()); }

    // The tree's root, ending with '/', as the browser shows folders.
    QString root() const { return dir_.path() + QLatin1Char('/'); }
    QString path(const QString& relative) const { return root() + relative; }

    QString folder(const QString& relative) const {
        EXPECT_TRUE(QDir().mkpath(path(relative)));
        return path(relative);
    }
    QString file(const QString& relative, qint64 size = 0) const {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        if (size > 0) {
            EXPECT_TRUE(f.resize(size));
        }
        return full;
    }
    // A job folder: a folder holding the job file under the given spelling.
    QString job(const QString& relative,
                const QString& jobFile = QString::fromLatin1(JobFiles::JobDatabaseName)) const {
        folder(relative);
        file(relative + QLatin1Char('/') + jobFile, 10);
        return path(relative);
    }
    bool exists(const QString& relative) const {
        const QFileInfo info(path(relative));
        return info.exists() || info.isSymLink();
    }

private:
    QTemporaryDir dir_;
};
