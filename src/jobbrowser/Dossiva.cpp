/*
 * Wraps a browse dialog in a widget for a host program. Setters and methods pass their values down
 * to the dialog or its file list, while the dialog's command codes come up through onCommand and
 * leave as signals carrying a name and a path. Find names, descriptions and icons are matched by
 * the order in which they are added, and list settings such as the folder mode act from the next
 * listing, so the host sets them before SetStartDirectory.
 */
#include "jobbrowser/Dossiva.h"

#include "jobbrowser/CBrowseDialog.h"
#include "jobbrowser/CFileListCtrl.h"

#include <QFileInfo>
#include <QResizeEvent>

Dossiva::Dossiva(QWidget* parent) : QWidget(parent) {
    m_dialog = new CBrowseDialog(this);
    m_dialog->move(0, 0);
    m_dialog->resize(size());
    m_dialog->show();
    connect(m_dialog, &CBrowseDialog::controlCommand, this, &Dossiva::onCommand);
    // Signal is chained to signal, so the host writes its answer through the same bool pointer the
    // list passed; its slot has to run before the emit returns.
    connect(m_dialog->list(), &CFileListCtrl::deleteRequested, this, &Dossiva::deleteRequested);
    setFocusProxy(m_dialog);
}

Dossiva::~Dossiva() = default;

QSize Dossiva::sizeHint() const {
    return {400, 250};
}

void Dossiva::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the dialog, so its size has to follow the widget's here.
    m_dialog->resize(event->size());
}

void Dossiva::onCommand(int command) {
    const CFileListCtrl* list = m_dialog->list();
    switch (command) {
    case CBrowseDialog::JobOpened: {
        const QString name = list->GetCurrentName();
        // Folder and name are joined without a separator, so the folder has to end in '/':
        // "/jobs/" and "A1" give "/jobs/A1".
        const QString path = list->GetFolder() + name;
        emit FileDblClick(name, path); // the host may destroy this control here: nothing follows
        return;
    }
    case CBrowseDialog::JobCurrent: {
        const QString name = list->GetCurrentName();
        emit FileClick(name, list->GetFolder() + name);
        return;
    }
    case CBrowseDialog::OtherCurrent:
        emit FileClick(QString(), QString());
        return;
    case CBrowseDialog::MouseMoved: {
        const QString name = list->GetHoverName();
        // Without this case the bare folder would be reported as the path of an entry.
        if (name.isEmpty()) {
            emit FileMove(QString(), QString());
        } else {
            emit FileMove(name, list->GetFolder() + name);
        }
        return;
    }
    default:
        return;
    }
}

void Dossiva::setWorkDescr(const QString& value) {
    m_WorkDescr = value;
    m_dialog->AddWorkDescr(value);
}

void Dossiva::setFileToFindExtension(const QString& value) {
    m_FileToFindExtension = value;
    m_dialog->list()->AddFindName(value);
}

void Dossiva::setLockParentDir(bool value) {
    m_LockParentDir = value;
    m_dialog->list()->m_bJobFolders = value;
}

void Dossiva::setDirectoriesFirst(bool value) {
    m_DirectoriesFirst = value;
    m_dialog->list()->m_bDirsFirst = value;
}

void Dossiva::setShowType(qint16 value) {
    // The constant is stored, not the argument: 0 is kept as 3, and 2 as 1.
    m_ShowType = value == 0 ? CFileListCtrl::ListView : CFileListCtrl::DetailsView;
    m_dialog->SetViewMode(m_ShowType);
}

void Dossiva::setFileToFindDescription(const QString& value) {
    m_FileToFindDescription = value;
    // Appended without a check for duplicates, so setting one text twice moves later descriptions
    // one index on.
    m_dialog->list()->m_findDescriptions.push_back(value);
}

void Dossiva::setSaveMode(bool value) {
    m_SaveMode = value;
    m_dialog->m_bSaveMode = value;
}

QString Dossiva::FileName() const {
    return m_dialog->fileName();
}

void Dossiva::setFileName(const QString& value) {
    m_dialog->setFileName(value);
}

QString Dossiva::FilePath() const {
    return m_dialog->GetFilePath();
}

void Dossiva::setLangOffset(qint32 value) {
    m_LangOffset = value;
    m_dialog->SetLangOffset(value);
}

void Dossiva::setShowPopupMenu(bool value) {
    m_ShowPopupMenu = value;
    m_dialog->list()->m_bPopupMenu = value;
}

void Dossiva::AddIcon(const QIcon& icon) {
    m_dialog->list()->AddJobIcon(icon);
}

void Dossiva::SetFilesTypeToShow(qint16 type) {
    m_dialog->SetFilesTypeToShow(type);
}

bool Dossiva::SetStartDirectory(const QString& startDir) {
    // A missing, relative or non-folder path leaves the jobs-folder place alone but is still
    // handed to BrowseTo. The place is changed before browsing and is not put back here if that
    // fails.
    if (QFileInfo(startDir).isDir() && QFileInfo(startDir).isAbsolute()) {
        m_dialog->setJobsFolder(startDir);
    }
    return m_dialog->BrowseTo(startDir, true);
}

void Dossiva::CheckFileExtension(bool check) {
    m_dialog->m_bCheckFileExtension = check;
}

void Dossiva::CheckFileOnExit(bool check) {
    m_dialog->m_bCheckFileOnExit = check;
}

void Dossiva::SetFileNameFocus() {
    m_dialog->SetFileNameFocus();
}
