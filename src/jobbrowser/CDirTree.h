#pragma once

#include <QString>
#include <vector>

// Reads the whole tree of a folder into memory, then copies that snapshot somewhere else or deletes it.
// The snapshot is taken before anything changes, so pasting a folder into itself (or into one of its
// subfolders) copies the tree as it was, once, and ends.
//
// Symbolic links are entries like files: a link is copied as a link and deleted as a link, and a folder
// reached through a link is never entered, so neither a copy nor a delete reaches outside the folder.

// Whether a name is taken in its folder: by a file, a folder or a link (a dangling link too).
bool entryExists(const QString& path);

// One file (or link) of a folder.
class CFileItem {
public:
    CFileItem(QString name, bool isLink) : m_strName(std::move(name)), m_bLink(isLink) {}
    const QString& name() const { return m_strName; }
    bool isLink() const { return m_bLink; }

private:
    QString m_strName;
    bool m_bLink = false;
};

// One folder of the tree: its name and its entries in the order the listing gave them.
class CDirItem {
public:
    const QString& name() const { return m_strName; }
    const std::vector<CFileItem>& files() const { return m_files; }
    const std::vector<CDirItem>& subDirs() const { return m_subDirs; }
    void clear();

    // Reads the folder parentPath + name (parentPath ends with '/').
    void ReadItems(const QString& parentPath, const QString& name);
    // Creates destinationParent/newName and copies the subtree into it; on failure, *failure says what
    // could not be copied. Nothing is removed here: the caller undoes the whole copy.
    bool CopyItems(const QString& sourceParent, const QString& destinationParent, const QString& newName,
                   QString* failure) const;
    // Deletes the subtree depth first, stopping at the first refusal.
    bool DeleteItems(const QString& parentPath, QString* failure) const;

private:
    QString m_strName;
    std::vector<CFileItem> m_files;
    std::vector<CDirItem> m_subDirs;
};

class CDirTree {
public:
    // Reads the tree of the folder at path (with or without a trailing '/'). Afterwards isScanned()
    // tells whether it was a folder that could be read.
    void ScanDirectory(const QString& path);
    bool isScanned() const { return m_bScanned; }
    const CDirItem& root() const { return m_root; }
    const QString& parentDir() const { return m_strParentDir; }

    // Copies the scanned tree into destinationFolder (created when missing) as a folder named newName
    // (empty: the scanned folder's own name). A copy that fails part way removes everything it had made,
    // so no half-copied job is left behind; *failure then says what failed and why.
    bool CopyDirectory(const QString& destinationFolder, const QString& newName, QString* failure = nullptr);

    // Deletes the scanned folder with everything in it. On a refusal it stops and *failure names the
    // entry that could not be deleted; everything not reached yet is still there.
    bool DeleteDirectory(QString* failure = nullptr);

private:
    bool m_bScanned = false;
    bool m_bRootIsLink = false; // the scanned path itself is a link to a folder
    QString m_strParentDir;     // ends with '/'
    CDirItem m_root;
};
