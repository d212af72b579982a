/*
 * Takes a snapshot of a folder tree and replays it as a copy or a delete. ScanDirectory must run
 * first: it splits the path into a parent and a name and lets CDirItem read itself recursively,
 * and CopyDirectory and DeleteDirectory do nothing until a scan has succeeded. The recursive steps
 * rebuild full paths from the parent handed down and the stored names, and stop at the first
 * failure, passing its text up through the failure pointer. Undoing a failed copy is left to
 * CDirTree, which knows what existed beforehand.
 */
#include "jobbrowser/CDirTree.h"

#include "core/JobFiles.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Names travel as the bytes QFile would use for them, and fromPath reverses the same encoding, so
// a listed name leads back to its entry.
fs::path toPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString describe(const QString& path, const std::error_code& ec) {
    return QStringLiteral("%1 (%2)").arg(path, QString::fromStdString(ec.message()));
}

QString withoutTrailingSlash(QString path) {
    // The size test keeps "/" whole, while "/jobs/A/" becomes "/jobs/A".
    if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

} // namespace

bool entryExists(const QString& path) {
    std::error_code ec;
    // symlink_status examines the entry itself; following the link would report a dangling one as
    // a free name.
    return fs::exists(fs::symlink_status(toPath(path), ec));
}

void CDirItem::clear() {
    m_strName.clear();
    m_files.clear();
    m_subDirs.clear();
}

// Entries are appended to what the item already holds, so the item must be empty; ScanDirectory
// clears the root before calling this.
void CDirItem::ReadItems(const QString& parentPath, const QString& name) {
    m_strName = name;
    const QString folder = parentPath + name + QLatin1Char('/');
    std::error_code ec;
    fs::directory_iterator it(toPath(folder), ec);
    if (ec) {
        return; // a folder that cannot be listed stays without entries
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        const QString entryName = fromPath(it->path().filename());
        std::error_code statusError;
        // A link to a folder is reported here as a link, so the recursion below cannot follow it
        // out of the tree or round in a circle. An entry whose status cannot be read ends up in
        // the last branch, as a file.
        const fs::file_status status = it->symlink_status(statusError);
        if (fs::is_symlink(status)) {
            m_files.emplace_back(entryName, true);
        } else if (fs::is_directory(status)) {
            CDirItem sub;
            sub.ReadItems(folder, entryName);
            m_subDirs.push_back(std::move(sub));
        } else {
            m_files.emplace_back(entryName, false);
        }
    }
}

bool CDirItem::CopyItems(const QString& sourceParent, const QString& destinationParent,
                         const QString& newName, QString* failure) const {
    // The new name applies to the top folder; the recursion passes an empty one, so subfolders
    // keep their names.
    const QString name = newName.isEmpty() ? m_strName : newName;
    // destinationParent comes without a trailing '/', sourceParent with one. Copying "A" from
    // "/jobs/" to "/backup" as "B" takes "/jobs/A/x" to "/backup/B/x".
    const QString target = destinationParent + QLatin1Char('/') + name;
    std::error_code ec;
    if (!fs::create_directory(toPath(target), ec)) {
        // An existing folder is a failure too: a copy never writes into a folder it did not make.
        if (failure) {
            *failure =
                ec ? describe(target, ec) : describe(target, std::make_error_code(std::errc::file_exists));
        }
        return false;
    }
    const QString source = sourceParent + m_strName + QLatin1Char('/');
    for (const CDirItem& sub : m_subDirs) {
        if (!sub.CopyItems(source, target, QString(), failure)) {
            return false;
        }
    }
    for (const CFileItem& file : m_files) {
        // A job's lock and the other working files of a session stay behind: a copy of an open job is
        // not open, and a lock naming another computer would keep the copy from ever opening.
        if (JobFiles::isSessionFile(file.name())) {
            continue;
        }
        const fs::path from = toPath(source + file.name());
        const fs::path to = toPath(target + QLatin1Char('/') + file.name());
        if (file.isLink()) {
            fs::copy_symlink(from, to, ec);
        } else {
            fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        }
        if (ec) {
            if (failure) {
                *failure = describe(source + file.name(), ec);
            }
            return false;
        }
    }
    return true;
}

bool CDirItem::DeleteItems(const QString& parentPath, QString* failure) const {
    const QString folder = parentPath + m_strName + QLatin1Char('/');
    // A folder can be removed once it is empty, so subfolders go first, then the files, then the
    // folder itself.
    for (const CDirItem& sub : m_subDirs) {
        if (!sub.DeleteItems(folder, failure)) {
            return false;
        }
    }
    std::error_code ec;
    for (const CFileItem& file : m_files) {
        // remove() deletes a link itself, never what it points to.
        if (!fs::remove(toPath(folder + file.name()), ec)) {
            if (failure) {
                *failure = describe(folder + file.name(),
                                    ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
            }
            return false;
        }
    }
    const QString self = parentPath + m_strName;
    // An entry created after the scan is not in the snapshot; it keeps the folder from being
    // empty, and this call then refuses.
    if (!fs::remove(toPath(self), ec)) {
        if (failure) {
            *failure = describe(self, ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
        }
        return false;
    }
    return true;
}

void CDirTree::ScanDirectory(const QString& path) {
    // The flag goes up again at the very end, so a path that is no folder leaves copy and delete
    // disabled.
    m_bScanned = false;
    m_bRootIsLink = false;
    if (path.isEmpty()) {
        return;
    }
    const QString folder = withoutTrailingSlash(path);
    std::error_code ec;
    if (!fs::is_directory(toPath(folder), ec)) {
        return;
    }
    // is_directory above follows links, so a link to a folder gets this far and has to be
    // recognised separately.
    m_bRootIsLink = fs::is_symlink(fs::symlink_status(toPath(folder), ec));
    // For "/jobs/A" the slash is at 5, which gives the parent "/jobs/" and the name "A".
    const int slash = folder.lastIndexOf(QLatin1Char('/'));
    m_strParentDir = folder.left(slash + 1);
    m_root.clear();
    m_root.ReadItems(m_strParentDir, folder.mid(slash + 1));
    m_bScanned = true;
}

bool CDirTree::CopyDirectory(const QString& destinationFolder, const QString& newName, QString* failure) {
    if (!m_bScanned) {
        return false;
    }
    const QString destination = withoutTrailingSlash(destinationFolder);
    if (destination.isEmpty()) {
        return false;
    }
    std::error_code ec;
    bool createdDestination = false;
    if (!fs::is_directory(toPath(destination), ec)) {
        // Creates one level; a destination whose own parent is missing is a failure.
        if (!fs::create_directory(toPath(destination), ec)) {
            if (failure) {
                *failure = describe(destination, ec ? ec : std::make_error_code(std::errc::not_a_directory));
            }
            return false;
        }
        createdDestination = true;
    }
    const QString name = newName.isEmpty() ? m_root.name() : newName;
    const QString target = destination + QLatin1Char('/') + name;
    // Must be asked before copying: CopyItems refuses an existing target, and the undo below must
    // not delete a folder that was there before.
    const bool targetExisted = fs::exists(fs::symlink_status(toPath(target), ec));
    if (m_root.CopyItems(m_strParentDir, destination, name, failure)) {
        return true;
    }
    // Undo: remove_all deletes links as links, so nothing outside the copy is touched.
    if (!targetExisted) {
        fs::remove_all(toPath(target), ec);
    }
    if (createdDestination) {
        // Plain remove() takes the folder away when it is empty, so anything put there by someone
        // else meanwhile survives.
        fs::remove(toPath(destination), ec);
    }
    return false;
}

bool CDirTree::DeleteDirectory(QString* failure) {
    if (!m_bScanned) {
        return false;
    }
    std::error_code ec;
    if (m_bRootIsLink) {
        // A job folder that is itself a link: the link goes, the folder it names stays.
        const QString link = m_strParentDir + m_root.name();
        if (!fs::remove(toPath(link), ec)) {
            if (failure) {
                *failure = describe(link, ec);
            }
            return false;
        }
        return true;
    }
    return m_root.DeleteItems(m_strParentDir, failure);
}
