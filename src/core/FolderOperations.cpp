#include "core/FolderOperations.h"

#include "core/AppError.h"
#include "core/ErrorCodes.h"
#include "core/JobFiles.h"
#include "core/modGenerale.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace FolderOperations {

namespace {

fs::path toPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

// Whether a name is taken: by a file, a folder or a link (a dangling link too).
bool entryExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The classic error number of a failed file operation.
int errorNumber(const std::error_code& ec) {
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
        ec == std::errc::read_only_file_system) {
        return ErrorCodes::PermissionDenied;
    }
    if (ec == std::errc::no_such_file_or_directory) {
        return ErrorCodes::PathNotFound;
    }
    if (ec == std::errc::no_space_on_device) {
        return ErrorCodes::DiskFull;
    }
    return ErrorCodes::PathFileAccess;
}

[[noreturn]] void fail(const QString& path, const std::error_code& ec) {
    throw AppError(errorNumber(ec), QStringLiteral("%1: %2").arg(path, QString::fromStdString(ec.message())));
}

// Copies the folder `from` into the new folder `to`, entry by entry; links are copied as links. The
// working files of an open session (lock, journals, temporary drawing files) in the top folder are
// left out: the copy is a job of its own.
bool copyTree(const fs::path& from, const fs::path& to, bool top = true) {
    std::error_code ec;
    if (!fs::create_directory(to, ec)) {
        return false;
    }
    fs::directory_iterator it(from, ec);
    if (ec) {
        return false;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            return false;
        }
        if (top && JobFiles::isSessionFile(QFile::decodeName(it->path().filename().c_str()))) {
            continue;
        }
        const fs::path target = to / it->path().filename();
        const fs::file_status status = it->symlink_status(ec);
        if (ec) {
            return false;
        }
        if (fs::is_symlink(status)) {
            fs::copy_symlink(it->path(), target, ec);
        } else if (fs::is_directory(status)) {
            if (!copyTree(it->path(), target, false)) {
                return false;
            }
        } else {
            fs::copy_file(it->path(), target, fs::copy_options::none, ec);
        }
        if (ec) {
            return false;
        }
    }
    return true;
}

// Whether `inner` is `outer` itself or lies inside it (both existing; links resolved).
bool isSameOrInside(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec);
    if (ec) {
        return false;
    }
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec) {
        return false;
    }
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) {
            continue; // the empty element after a final separator
        }
        if (ai == a.end() || *ai != *bi) {
            return false;
        }
    }
    return true;
}

} // namespace

QString WithoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

bool IsSameOrInside(const QString& inner, const QString& outer) {
    return !inner.isEmpty() && !outer.isEmpty() && isSameOrInside(toPath(inner), toPath(outer));
}

void CancellaTutto(const QString& folder) {
    QStringList paths = JobFiles::jobFilePaths(folder);
    // SQLite's own files beside the job database: a journal left by an interrupted session would
    // otherwise be played back into the new job database that replaces it, and damage it.
    const QString database = JobFiles::jobDatabasePath(folder);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        paths << database + QLatin1String(suffix);
    }
    for (const QString& path : paths) {
        const fs::path p = toPath(path);
        if (!entryExists(p)) {
            continue;
        }
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(p, ec);
        if (fs::is_directory(status)) {
            continue; // a folder that happens to bear a job file's name is the user's, not the job's
        }
        if (!fs::remove(p, ec) || ec) {
            fail(path, ec ? ec : std::make_error_code(std::errc::io_error));
        }
    }
}

bool CopiaCartella(const QString& source, const QString& target, QString* copiedTo) {
    const QString from = WithoutTrailingSlash(source);
    const QString to = WithoutTrailingSlash(target);
    if (from.isEmpty() || to.isEmpty()) {
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(toPath(from), ec)) {
        return false;
    }
    // A copy into its own tree would copy itself without end.
    if (isSameOrInside(toPath(to), toPath(from))) {
        return false;
    }
    QString name = to;
    for (int n = 2; entryExists(toPath(name)); ++n) {
        name = QStringLiteral("%1 (%2)").arg(to).arg(n);
    }
    if (!copyTree(toPath(from), toPath(name))) {
        // remove_all deletes links as links: nothing outside the half-made copy is touched.
        fs::remove_all(toPath(name), ec);
        return false;
    }
    if (copiedTo) {
        *copiedTo = name;
    }
    return true;
}

bool DirKill(const QString& folder, int flags) {
    TrappedOperation operation(QStringLiteral("DirKill"), TrappedOperation::OnAbort::PassToCaller);
    const QString path = WithoutTrailingSlash(folder);
    return operation.step([&] {
        const fs::path p = toPath(path);
        std::error_code ec;
        if (path.isEmpty() || !entryExists(p)) {
            fail(path, std::make_error_code(std::errc::no_such_file_or_directory));
        }
        if (flags & AllowUndo) {
            if (!QFile::moveToTrash(path)) {
                fail(path, std::make_error_code(std::errc::io_error));
            }
            return;
        }
        // remove_all never follows a link: a link inside the tree (or the folder itself, when it is a
        // link) is removed as a link and what it names stays.
        fs::remove_all(p, ec);
        if (ec) {
            fail(path, ec);
        }
    });
}

} // namespace FolderOperations
