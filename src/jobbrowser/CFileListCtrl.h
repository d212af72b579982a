#pragma once

#include <QIcon>
#include <QStandardItemModel>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractItemView;
class QAction;
class QListView;
class QMenu;
class QStackedLayout;
class QTreeView;

// The file list of the browser: the subfolders and files of one folder, each block sorted by name, with
// the folders that hold a job marked by the job icon. It shows a list view (names in columns) or a
// details view (name, size, type, modified), reports what the user does through its signals, opens
// folders on a double click or Enter, and carries the job commands delete, copy and paste.
//
// The listed folder is kept here; the process's current directory is never changed, because it is
// shared with the host program.
class CFileListCtrl : public QWidget {
    Q_OBJECT
public:
    enum { ListView = 3, DetailsView = 1 };
    enum PopupCommand { CmdDelete = 32768, CmdCopy = 32769, CmdPaste = 32770 };

    explicit CFileListCtrl(QWidget* parent = nullptr);
    ~CFileListCtrl() override;

    // Lists a folder (an absolute path, with or without a trailing '/'). False, with the rows and the
    // folder unchanged, for a path that is no readable folder.
    bool ListFolder(const QString& path);
    // Lists the parent of the listed folder; at the root the root is listed again.
    void GoUp();
    void SetDetailsView();
    bool SetListView();
    // Appends a job icon; the k-th icon added is the icon of find name k. -1 for a null icon.
    int AddJobIcon(const QIcon& icon);
    void AddFindName(const QString& name);
    bool SetOnlyMatching(bool onlyMatching);
    void SetFindFilter(int index, bool relist);

    QString GetCurrentName() const;
    QString GetHoverName() const;
    QString GetFolder() const { return m_strFolder; }
    bool IsCurrentJobFolder() const;

    // The job commands.
    bool DeleteCurrent();
    bool PasteCopied();
    bool PasteFolder(const QString& source, const QString& target);
    void MakeCopyName(QString& name) const;
    // Copies the current job entry (Ctrl+C, popup "&Copia" on it): false when there is none.
    bool CopyCurrent();

    // Settings written straight by the control's properties; they act from the next listing on.
    QStringList m_findDescriptions;
    QStringList m_findNames; // lower-cased
    bool m_bJobFolders = true;
    bool m_bDirsFirst = true;
    int m_nLangOffset = 0;
    bool m_bPopupMenu = true;

    int m_nView = ListView;
    int m_nFindFilter = -1;
    bool m_bOnlyMatching = false;
    QString m_strCopied;

    // Rows as shown, for the browser and for tests.
    int rowCount() const;
    QString rowName(int row) const;
    int rowImage(int row) const;    // 0 folder, 1 file, 2 + k marked by find name k
    int rowItemData(int row) const; // -1 marked, 0 otherwise
    QString rowText(int row, int column) const;
    int currentRow() const { return m_nCurrent; }
    // Makes a row the current one, as the keyboard or a click would (-1: none).
    void setCurrentRow(int row);
    // Opens the current item, as a double click on it or Enter does.
    void openCurrent();
    QAbstractItemView* activeView() const;
    QString columnHeader(int column) const;

    // The popup is shown through this hook (tests answer it without a menu loop); by default the menu
    // runs modally at the pointer. It gives the chosen action, or null when the menu was closed.
    using PopupRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
    void setPopupRunner(PopupRunner runner) { m_popupRunner = std::move(runner); }
    // Shows the popup of job commands for a click at pos (viewport coordinates of the active view).
    void showPopup(const QPoint& pos);

signals:
    void jobOpened();          // a marked entry was opened (double click or Enter)
    void jobBecameCurrent();   // a marked entry became the current item
    void folderListed();       // a folder has been listed
    void otherBecameCurrent(); // another entry became the current item
    void mouseMoved();         // the pointer moved over the list
    // Asked before a job entry is deleted; the host may refuse by setting *allowed to false.
    void deleteRequested(const QString& path, bool* allowed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry;
    void FillItems(const QString& path);
    std::vector<Entry> readEntries(const QString& path, bool folders) const;
    int MarkFolder(const QString& name) const;
    int MarkFile(const QString& name) const;
    QString GetFindDescription(const QString& name) const;
    void appendRow(const Entry& entry);
    void OnItemChanged(const QModelIndex& current);
    void OpenItem(int row);
    void applyHeaders();
    void reportFailure(int textId, const QString& detail) const;

    QStandardItemModel* m_model = nullptr; // a child of the list, shown by both views
    QStackedLayout* m_stack = nullptr;
    QListView* m_listView = nullptr;
    QTreeView* m_detailsView = nullptr;
    std::vector<QIcon> m_images; // folder, file, then the job icons
    QString m_strFolder;
    int m_nCurrent = -1;
    int m_nHover = -1;
    bool m_bFilling = false;
    PopupRunner m_popupRunner;
};
