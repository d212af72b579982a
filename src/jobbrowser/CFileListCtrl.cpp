/*
 * Lists one folder in a list view or a details view and handles opening, copying, pasting and
 * deleting its entries. Both views share one model and one selection; ListFolder checks a path,
 * and FillItems reads, marks, sorts and appends the rows. A marked entry carries -1 as item data,
 * and that value decides whether a row is announced to the host as a job or treated as an ordinary
 * entry. Input reaches the class through eventFilter. Signals, menus and message boxes can run
 * host code that destroys the list, so a QPointer guards what follows several of them.
 */
#include "jobbrowser/CFileListCtrl.h"

#include "core/UserInterface.h"
#include "jobbrowser/CDirTree.h"
#include "jobbrowser/DossivaIcons.h"
#include "jobbrowser/DossivaStrings.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedLayout>
#include <QTreeView>
#include <algorithm>

namespace {

constexpr int ItemDataRole = Qt::UserRole + 1; // -1 marked entry, 0 other
constexpr int ImageRole = Qt::UserRole + 2;    // 0 folder, 1 file, 2 + k marked by find name k

// Sorting key: the name lower-cased, compared byte by byte as unsigned characters, so digits and '_'
// come before letters and accented letters after 'z'.
QByteArray sortKey(const QString& name) {
    return name.toLower().toUtf8();
}

// Fills the "%d" and "%s" of a table text in one pass, so a name that itself holds "%d" stays as it is.
QString fillTemplate(const QString& format, int number, const QString& name) {
    QString result;
    for (int i = 0; i < format.size(); ++i) {
        // With the format "Copy %d of %s", number 2 and name "a%d" the result is "Copy 2 of a%d",
        // because inserted text is not scanned again. A '%' before another character, or at the
        // end, is copied unchanged.
        if (format[i] == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar code = format[i + 1];
            if (code == QLatin1Char('d')) {
                result += QString::number(number);
                ++i;
                continue;
            }
            if (code == QLatin1Char('s')) {
                result += name;
                ++i;
                continue;
            }
        }
        result += format[i];
    }
    return result;
}

// The extension of a name: from its last dot, dot included; "" without a dot.
QString extensionOf(const QString& name) {
    // "a.tar.gz" gives ".gz", and a name such as ".cfg" is all extension.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

// One row on its way from readEntries to appendRow. findName is the index of the find name that
// marked the entry, or -1, and marked and image are derived from it.
struct CFileListCtrl::Entry {
    QString name;
    bool folder = false;
    int image = 0;
    bool marked = false;
    int findName = -1;
    qint64 size = 0;
    QDateTime modified;
};

CFileListCtrl::CFileListCtrl(QWidget* parent) : QWidget(parent), m_model(new QStandardItemModel(0, 4, this)) {
    // These two must stay at indexes 0 and 1: readEntries uses them for unmarked entries and
    // counts the icons of marked ones from 2.
    m_images = {QIcon(DossivaIcons::folder()), QIcon(DossivaIcons::file())};

    m_listView = new QListView(this);
    m_listView->setViewMode(QListView::ListMode);
    m_listView->setFlow(QListView::TopToBottom);
    m_listView->setWrapping(true);
    m_listView->setResizeMode(QListView::Adjust);
    m_listView->setUniformItemSizes(false); // each column as wide as its widest name
    m_listView->setModel(m_model);

    m_detailsView = new QTreeView(this);
    m_detailsView->setRootIsDecorated(false);
    m_detailsView->setItemsExpandable(false);
    m_detailsView->setUniformRowHeights(true);
    m_detailsView->setAllColumnsShowFocus(true);
    m_detailsView->setModel(m_model);
    m_detailsView->header()->setStretchLastSection(false);

    // One selection model for both views, so the current item is one thing whichever view shows it.
    auto* selection = new QItemSelectionModel(m_model, this);
    // setModel gives a view a selection model of its own, so the shared one is put in place after
    // both views have their model.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_listView), static_cast<QAbstractItemView*>(m_detailsView)}) {
        view->setSelectionModel(selection);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Tracking delivers mouse moves without a pressed button, which the hover row needs. The
        // filter goes on the view for its keys and on the viewport for its mouse events.
        view->setMouseTracking(true);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    // Clicks, arrow keys and setCurrentRow all arrive here, so m_nCurrent is kept in one place.
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnItemChanged(current); });

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_listView);
    m_stack->addWidget(m_detailsView);
    m_stack->setCurrentWidget(m_listView);
    // Focus given to this widget goes on to the visible view; the two methods that switch views
    // move the proxy along.
    setFocusProxy(m_listView);
    applyHeaders();
}

CFileListCtrl::~CFileListCtrl() {
    // The views send their last events (while Qt destroys them) to no one.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_listView), static_cast<QAbstractItemView*>(m_detailsView)}) {
        view->removeEventFilter(this);
        view->viewport()->removeEventFilter(this);
    }
}

QAbstractItemView* CFileListCtrl::activeView() const {
    return m_nView == DetailsView ? static_cast<QAbstractItemView*>(m_detailsView)
                                  : static_cast<QAbstractItemView*>(m_listView);
}

// ---------------------------------------------------------------- listing

bool CFileListCtrl::ListFolder(const QString& path) {
    // The view and filter setters list m_strFolder again, and before the first listing it is
    // empty; this test makes such a call harmless.
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
        return false;
    }
    QString folder = QDir::cleanPath(path);
    // m_strFolder ends with '/' from here on, and the rest of the class forms full paths by simply
    // appending a name.
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    const QFileInfo info(folder);
    // Execute permission on a folder is what lets its entries be reached, so being able to read
    // the names is not enough.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        return false; // missing, not a folder, or not open to us: "not ready"
    }
    FillItems(folder);
    // Sent after the fill has ended, so a handler sees the complete rows and may select one.
    emit folderListed();
    return true;
}

void CFileListCtrl::FillItems(const QString& path) {
    // While this is set OnItemChanged ignores the selection changes caused by removing rows and
    // clearing, so the host hears of no item in a half-built list.
    m_bFilling = true;
    m_model->removeRows(0, m_model->rowCount());
    // Has to be set before readEntries, because MarkFolder looks for job files below m_strFolder.
    m_strFolder = path;
    m_nCurrent = -1;
    // Folders and files are read as two blocks and sorted separately. With m_bDirsFirst set the
    // first block holds the folders, otherwise the files.
    std::vector<Entry> first = readEntries(path, m_bDirsFirst);
    std::vector<Entry> second = readEntries(path, !m_bDirsFirst);
    for (std::vector<Entry>* block : {&first, &second}) {
        std::sort(block->begin(), block->end(), [](const Entry& a, const Entry& b) {
            const QByteArray ka = sortKey(a.name);
            const QByteArray kb = sortKey(b.name);
            // QByteArray compares bytes as unsigned; names equal but for case keep a fixed order.
            return ka != kb ? ka < kb : a.name.toUtf8() < b.name.toUtf8();
        });
        for (const Entry& entry : *block) {
            appendRow(entry);
        }
    }
    // A fresh listing starts without a current item. The clearing happens with m_bFilling still
    // set, so m_nCurrent stays -1 and no signal goes out.
    activeView()->selectionModel()->clear();
    m_bFilling = false;
}

std::vector<CFileListCtrl::Entry> CFileListCtrl::readEntries(const QString& path, bool folders) const {
    std::vector<Entry> entries;
    // The System flag brings in dangling links and special files too. isDir() follows links, so a
    // link to a folder is listed among the folders.
    const QFileInfoList infos = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& info : infos) {
        if (info.isDir() != folders) {
            continue;
        }
        Entry entry;
        entry.name = info.fileName();
        entry.folder = folders;
        entry.size = folders ? 0 : info.size();
        entry.modified = info.lastModified();
        entry.findName = folders ? MarkFolder(entry.name) : MarkFile(entry.name);
        entry.marked = entry.findName >= 0;
        // The filter hides unmarked files but keeps unmarked folders, since they are the way to
        // the folders below.
        if (!entry.marked && !folders && m_bOnlyMatching) {
            continue;
        }
        // An entry marked by find name 0 gets image 2, the first icon added with AddJobIcon.
        entry.image = entry.marked ? 2 + entry.findName : (folders ? 0 : 1);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Gives the index of the first find name that exists as a file directly inside the folder. In this
// mode find names are whole file names; in MarkFile they are extensions with their dot.
int CFileListCtrl::MarkFolder(const QString& name) const {
    if (!m_bJobFolders) {
        return -1; // in file mode a folder is never a job entry
    }
    const QString folder = m_strFolder + name;
    for (int k = 0; k < m_findNames.size(); ++k) {
        // A filter of 0 or more restricts the search to that one find name; a negative filter lets
        // all of them take part.
        if (m_nFindFilter >= 0 && k != m_nFindFilter) {
            continue;
        }
        // The job file is matched without regard to case: a job made elsewhere may carry its name in
        // another case, and on this file system the names differ.
        const QFileInfo exact(folder + QLatin1Char('/') + m_findNames[k]);
        if (exact.exists() && !exact.isDir()) {
            return k;
        }
        QDirIterator it(folder, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            it.next();
            if (it.fileName().compare(m_findNames[k], Qt::CaseInsensitive) == 0) {
                return k;
            }
        }
    }
    return -1;
}

// Compares the lower-cased extension with the find names, so "Part.ABC" is marked by ".abc". A
// name without a dot has an empty extension.
int CFileListCtrl::MarkFile(const QString& name) const {
    if (m_bJobFolders) {
        return -1;
    }
    const QString extension = extensionOf(name.toLower());
    for (int k = 0; k < m_findNames.size(); ++k) {
        if (m_nFindFilter >= 0 && k != m_nFindFilter) {
            continue;
        }
        if (extension == m_findNames[k]) {
            return k;
        }
    }
    return -1;
}

QString CFileListCtrl::GetFindDescription(const QString& name) const {
    const QString extension = extensionOf(name.toLower());
    for (int k = 0; k < m_findNames.size(); ++k) {
        if (m_findNames[k].compare(extension, Qt::CaseInsensitive) == 0) {
            // Names and descriptions are separate lists matched by index; a find name without a
            // description gives an empty text.
            return k < m_findDescriptions.size() ? m_findDescriptions[k] : QString();
        }
    }
    return {};
}

void CFileListCtrl::appendRow(const Entry& entry) {
    auto* name = new QStandardItem(entry.name);
    name->setData(entry.marked ? -1 : 0, ItemDataRole);
    name->setData(entry.image, ImageRole);
    // A find name may have no icon of its own; the row then stays without one.
    if (entry.image >= 0 && entry.image < static_cast<int>(m_images.size())) {
        name->setIcon(m_images[static_cast<size_t>(entry.image)]);
    }
    QString size;
    if (!entry.folder) {
        // A KB is 1000 bytes here, rounded down but never below 1: 400 bytes show as "1 KB" and
        // 2500 as "2 KB".
        size = QStringLiteral("%1 KB").arg(std::max<qint64>(1, entry.size / 1000));
    }
    QString type;
    if (!entry.marked) {
        type = entry.folder ? QStringLiteral("Directory") : QStringLiteral("File");
    } else if (entry.folder) {
        // A job folder shows the description given with the job file that marks it.
        type = entry.findName < m_findDescriptions.size() ? m_findDescriptions[entry.findName] : QString();
    } else {
        type = GetFindDescription(m_findNames[entry.findName]);
    }
    auto* sizeItem = new QStandardItem(size);
    sizeItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The order must match the header texts: name, size, type, time. The name item in column 0
    // also carries the mark and the image index for the whole row.
    QList<QStandardItem*> row{name, sizeItem, new QStandardItem(type),
                              new QStandardItem(entry.modified.toString(QStringLiteral("dd/MM/yy HH.mm")))};
    for (QStandardItem* item : row) {
        item->setEditable(false);
    }
    m_model->appendRow(row);
}

// The trailing '/' has to go before the parent is taken: "/jobs/A/" would give "/jobs/A", while
// the cleaned "/jobs/A" gives "/jobs".
void CFileListCtrl::GoUp() {
    if (m_strFolder.isEmpty()) {
        return;
    }
    // The parent of the root is the root itself.
    ListFolder(QFileInfo(QDir::cleanPath(m_strFolder)).path());
}

// ---------------------------------------------------------------- views and settings

void CFileListCtrl::applyHeaders() {
    // The four header texts have consecutive ids starting at ColumnName, shifted by the language
    // offset.
    for (int column = 0; column < 4; ++column) {
        m_model->setHeaderData(column, Qt::Horizontal,
                               DossivaStrings::text(m_nLangOffset + DossivaStrings::ColumnName + column));
    }
    m_model->setHeaderData(1, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

QString CFileListCtrl::columnHeader(int column) const {
    return m_model->headerData(column, Qt::Horizontal).toString();
}

void CFileListCtrl::SetDetailsView() {
    m_nView = DetailsView;
    // Read again here so that the headers follow the language offset in force now.
    applyHeaders();
    const int widths[] = {250, 80, 170, 90};
    for (int column = 0; column < 4; ++column) {
        m_detailsView->setColumnWidth(column, widths[column]);
    }
    m_stack->setCurrentWidget(m_detailsView);
    setFocusProxy(m_detailsView);
    // Listing again drops the current item, so after a change of view nothing is selected.
    ListFolder(m_strFolder);
}

bool CFileListCtrl::SetListView() {
    m_nView = ListView;
    m_stack->setCurrentWidget(m_listView);
    setFocusProxy(m_listView);
    return ListFolder(m_strFolder);
}

// The first icon added gets index 2. Rows marked by find name k show image 2 + k, so icons have to
// be added in the order of the find names. A null icon takes no index.
int CFileListCtrl::AddJobIcon(const QIcon& icon) {
    if (icon.isNull()) {
        return -1;
    }
    m_images.push_back(icon);
    return static_cast<int>(m_images.size()) - 1;
}

void CFileListCtrl::AddFindName(const QString& name) {
    // MarkFile compares with plain equality against a lower-cased extension, so the name must be
    // lower-cased here.
    m_findNames.push_back(name.toLower());
}

bool CFileListCtrl::SetOnlyMatching(bool onlyMatching) {
    m_bOnlyMatching = onlyMatching;
    return ListFolder(m_strFolder);
}

void CFileListCtrl::SetFindFilter(int index, bool relist) {
    // Passing false for relist lets a caller change further settings first and list once
    // afterwards.
    m_nFindFilter = index;
    if (relist) {
        ListFolder(m_strFolder);
    }
}

// ---------------------------------------------------------------- rows

int CFileListCtrl::rowCount() const {
    return m_model->rowCount();
}

QString CFileListCtrl::rowName(int row) const {
    // item() is null for a row outside the model, so the row getters answer with a neutral value
    // instead of failing.
    return m_model->item(row, 0) ? m_model->item(row, 0)->text() : QString();
}

int CFileListCtrl::rowImage(int row) const {
    return m_model->item(row, 0) ? m_model->item(row, 0)->data(ImageRole).toInt() : -1;
}

int CFileListCtrl::rowItemData(int row) const {
    // The fallback is 0, the value of an ordinary entry, so a missing row is never taken for a
    // job.
    return m_model->item(row, 0) ? m_model->item(row, 0)->data(ItemDataRole).toInt() : 0;
}

QString CFileListCtrl::rowText(int row, int column) const {
    return m_model->item(row, column) ? m_model->item(row, column)->text() : QString();
}

QString CFileListCtrl::GetCurrentName() const {
    return m_nCurrent >= 0 ? rowName(m_nCurrent) : QString();
}

QString CFileListCtrl::GetHoverName() const {
    // A listing does not reset the hover row, so it is checked against the rows now shown.
    return m_nHover >= 0 && m_nHover < rowCount() && rowItemData(m_nHover) == -1 ? rowName(m_nHover)
                                                                                 : QString();
}

bool CFileListCtrl::IsCurrentJobFolder() const {
    // Tests the mark and not the kind of entry, so a marked file counts as well in file mode.
    return m_nCurrent >= 0 && rowItemData(m_nCurrent) == -1;
}

void CFileListCtrl::setCurrentRow(int row) {
    const QModelIndex index = m_model->index(row, 0);
    // m_nCurrent is updated through OnItemChanged. Choosing the row that is already current sends
    // no signal.
    activeView()->selectionModel()->setCurrentIndex(
        index, index.isValid() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                               : QItemSelectionModel::Clear);
}

void CFileListCtrl::OnItemChanged(const QModelIndex& current) {
    // Changes made while a listing is being built, and the loss of the current item, are not
    // reported to the host.
    if (m_bFilling || !current.isValid()) {
        return;
    }
    m_nCurrent = current.row();
    if (rowItemData(m_nCurrent) == -1) {
        emit jobBecameCurrent();
    } else {
        emit otherBecameCurrent();
    }
}

void CFileListCtrl::openCurrent() {
    if (m_nCurrent >= 0) {
        OpenItem(m_nCurrent);
    }
}

void CFileListCtrl::OpenItem(int row) {
    // Built before anything else happens, since ListFolder replaces both the rows and m_strFolder.
    const QString path = m_strFolder + rowName(row);
    if (rowItemData(row) == -1) {
        // The host may close its dialog, and destroy this list, from inside this signal: nothing of
        // this object is touched after it.
        emit jobOpened();
        return;
    }
    // Follows links, so a link to a folder can be entered like a folder.
    if (QFileInfo(path).isDir()) {
        ListFolder(path + QLatin1Char('/'));
    }
    // a file that is not a job entry is not opened
}

// ---------------------------------------------------------------- job commands

bool CFileListCtrl::CopyCurrent() {
    if (!IsCurrentJobFolder()) {
        return false;
    }
    // Remembers the path and copies nothing yet; the paste reads the source as it is at that
    // moment.
    m_strCopied = m_strFolder + GetCurrentName();
    return true;
}

// True means that a marked entry was current and the request was dealt with, not that something
// was deleted: a refusal by the host and a No both give true.
bool CFileListCtrl::DeleteCurrent() {
    if (m_nCurrent < 0) {
        return false;
    }
    const QString path = m_strFolder + GetCurrentName();
    if (rowItemData(m_nCurrent) != -1) {
        return false;
    }
    bool allowed = true;
    // A handler of the signal below may destroy this list, so self is tested before any member is
    // used again. The same holds for the message box, which can let other events run.
    QPointer<CFileListCtrl> self(this);
    emit deleteRequested(path, &allowed);
    if (!self || !allowed) {
        return true; // the host refused (an open job is never deleted); it says why itself
    }
    // No is the default: Enter, pressed without reading the question, never deletes a job.
    const int answer = ui().messageBox({DossivaStrings::text(m_nLangOffset + DossivaStrings::DeleteQuestion),
                                        DossivaStrings::text(m_nLangOffset + DossivaStrings::DeleteTitle),
                                        MsgBox::YesNo, MsgBox::Question, 2});
    if (answer != MsgBox::Yes || !self) {
        return true;
    }
    // The entry may have disappeared while the question was open; then there is nothing to delete.
    if (!entryExists(path)) {
        return true;
    }
    bool deleted = false;
    QString failure;
    const QFileInfo info(path);
    // A link to a folder takes this branch too, and CDirTree then deletes the link and leaves the
    // folder it names.
    if (info.isDir()) {
        CDirTree tree;
        tree.ScanDirectory(path);
        deleted = tree.DeleteDirectory(&failure);
    } else {
        QFile file(path);
        deleted = file.remove();
        if (!deleted) {
            failure = QStringLiteral("%1 (%2)").arg(path, file.errorString());
        }
    }
    // The failure text follows the path on a second line, so the user sees both the job and the
    // entry that stopped the delete.
    if (!deleted) {
        reportFailure(DossivaStrings::DeleteLeft, path + QLatin1Char('\n') + failure);
    }
    // Listed again after a partial delete too: the job may have lost its job file meanwhile.
    ListFolder(m_strFolder);
    return true;
}

// Changes name to one that is free in the listed folder. With the texts "Copy of " and "Copy %d of
// %s", a taken "A" becomes "Copy of A"; if that is taken too, counting starts with "Copy 2 of A"
// and goes on until a name is free.
void CFileListCtrl::MakeCopyName(QString& name) const {
    if (!entryExists(m_strFolder + name)) {
        return;
    }
    const QString first = DossivaStrings::text(m_nLangOffset + DossivaStrings::CopyOf) + name;
    if (!entryExists(m_strFolder + first)) {
        name = first;
        return;
    }
    const QString format = DossivaStrings::text(m_nLangOffset + DossivaStrings::CopyNOf);
    for (int n = 2;; ++n) {
        const QString candidate = fillTemplate(format, n, name);
        if (!entryExists(m_strFolder + candidate)) {
            name = candidate;
            return;
        }
    }
}

bool CFileListCtrl::PasteCopied() {
    if (m_strCopied.isEmpty() || !entryExists(m_strCopied)) {
        return false; // deleted or moved since it was copied
    }
    QString name = m_strCopied.mid(m_strCopied.lastIndexOf(QLatin1Char('/')) + 1);
    bool done = false;
    if (QFileInfo(m_strCopied).isDir()) {
        // PasteFolder takes the folder part of the target and picks a free name itself, whereas a
        // single file gets its name in the branch below.
        done = PasteFolder(m_strCopied, m_strFolder + name);
    } else {
        // QFile::copy does not overwrite, so a free name must be chosen first.
        MakeCopyName(name);
        QFile source(m_strCopied);
        done = source.copy(m_strFolder + name);
        if (!done) {
            reportFailure(DossivaStrings::CopyFailed,
                          QStringLiteral("%1 (%2)").arg(m_strCopied, source.errorString()));
        }
    }
    if (done) {
        ListFolder(m_strFolder);
    }
    return false;
}

bool CFileListCtrl::PasteFolder(const QString& source, const QString& target) {
    // "/jobs/A" gives "/jobs", the form without a trailing '/' that CDirItem expects for a
    // destination.
    const QString destination = target.left(target.lastIndexOf(QLatin1Char('/')));
    // The tree is read whole before anything is copied, so a paste into the folder itself or into one
    // of its subfolders copies the tree as it was, once.
    CDirTree tree;
    tree.ScanDirectory(source);
    QString name = tree.root().name();
    // Needed because the copy refuses a target that exists; pasting into the folder the source
    // came from would otherwise fail.
    MakeCopyName(name);
    QString failure;
    if (!tree.isScanned()) {
        // A failed scan gives no text of its own, so the message names the source.
        failure = source;
    } else if (tree.CopyDirectory(destination, name, &failure)) {
        return true;
    }
    reportFailure(DossivaStrings::CopyFailed, failure);
    return true;
}

void CFileListCtrl::reportFailure(int textId, const QString& detail) const {
    // The detail goes in for "%s"; the number is a filler for the unused "%d".
    const QString text = fillTemplate(DossivaStrings::text(m_nLangOffset + textId), 0, detail);
    ui().messageBox({text, DossivaStrings::text(m_nLangOffset + DossivaStrings::Warning), MsgBox::OkOnly,
                     MsgBox::Exclamation, 1});
}

void CFileListCtrl::showPopup(const QPoint& pos) {
    QAbstractItemView* view = activeView();
    // pos is in viewport coordinates, which is what indexAt expects and what the mouse events
    // deliver.
    const QModelIndex index = view->indexAt(pos);
    if (index.isValid()) {
        setCurrentRow(index.row()); // the right button makes the item under the pointer current
    }
    if (!m_bPopupMenu) {
        return;
    }
    const QStringList texts = DossivaStrings::popupMenu(m_nLangOffset);
    if (texts.size() < 3) {
        return; // no menu for this language offset
    }
    QMenu menu; // not a child: the host may destroy the list while the menu runs
    QString itemPath;
    if (index.isValid()) {
        if (rowItemData(index.row()) != -1) {
            return; // ordinary folders and files have no popup
        }
        // Taken before the menu runs, so Copy refers to the entry that was clicked even if the
        // list is filled again meanwhile.
        itemPath = m_strFolder + rowName(index.row());
        menu.addAction(texts[0])->setData(int(CmdDelete));
        menu.addAction(texts[1])->setData(int(CmdCopy));
    } else if (m_strCopied.isEmpty()) {
        return;
    }
    QAction* paste = menu.addAction(texts[2]);
    paste->setData(int(CmdPaste));
    paste->setEnabled(!m_strCopied.isEmpty());

    const QPoint globalPos = view->viewport()->mapToGlobal(pos);
    QPointer<CFileListCtrl> self(this);
    // m_popupRunner, when set, chooses the action in place of the real menu. Either way host code
    // may run, so self is tested before the choice is carried out.
    QAction* chosen = m_popupRunner ? m_popupRunner(menu, globalPos) : menu.exec(globalPos);
    if (!chosen || !self) {
        return;
    }
    switch (chosen->data().toInt()) {
    case CmdDelete:
        DeleteCurrent();
        break;
    case CmdCopy:
        m_strCopied = itemPath;
        break;
    case CmdPaste:
        PasteCopied();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- input

bool CFileListCtrl::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* view = activeView();
    const bool onViewport = watched == view->viewport();
    const bool onView = watched == view;
    // The hidden view and its viewport are ignored, so positions are looked up in the view that is
    // showing.
    if (!onViewport && !onView) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        if (onViewport) {
            const QModelIndex index = view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // The hover row is kept for marked entries; over anything else it is -1. The signal
            // goes out on every move, so the host can also clear what it showed.
            m_nHover = index.isValid() && rowItemData(index.row()) == -1 ? index.row() : -1;
            emit mouseMoved();
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (onViewport) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // Only a double click on an entry opens it; empty space opens nothing.
                const QModelIndex index = view->indexAt(mouse->position().toPoint());
                if (index.isValid()) {
                    // Makes the row current first, so a host that handles jobOpened finds the
                    // opened entry through GetCurrentName.
                    setCurrentRow(index.row());
                    OpenItem(index.row()); // may destroy this list: return at once
                }
                return true;
            }
        }
        break;
    case QEvent::MouseButtonPress:
        if (onViewport && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            showPopup(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        break;
    case QEvent::ContextMenu:
        return onViewport; // the right button press already showed the popup
    case QEvent::KeyPress:
        if (onView) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool control = key->modifiers() & Qt::ControlModifier;
            if (key->key() == Qt::Key_Backspace) {
                GoUp();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                openCurrent(); // may destroy this list: return at once
                return true;
            }
            // CopyCurrent is part of the condition: with no marked entry current it copies
            // nothing, and the key goes on to the view.
            if (m_bPopupMenu && control && key->key() == Qt::Key_C && CopyCurrent()) {
                return true;
            }
            // Without a copied path the key is left to the view as well.
            if (m_bPopupMenu && control && key->key() == Qt::Key_V && !m_strCopied.isEmpty()) {
                PasteCopied();
                return true;
            }
        }
        break;
    case QEvent::KeyRelease:
        if (onView) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Works on the release, and releases made by auto-repeat are skipped, so holding the
            // key down asks the question once.
            if (key->key() == Qt::Key_Delete && !key->isAutoRepeat()) {
                DeleteCurrent();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
