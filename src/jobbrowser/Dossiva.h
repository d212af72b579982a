#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class CBrowseDialog;

// The job-browser control: a file-open style browser for job folders that the program's new/open dialog
// hosts. It lists the places of this machine, folders and job folders (marked with the job icon), keeps a
// name box, and can delete, copy and paste jobs. The host sets its properties, lets the user browse, and
// reads FileName and FilePath; a double click on a job (FileDblClick) acts as OK.
//
// Events are fired synchronously. The host may destroy the control from inside FileDblClick: after
// firing it the control touches nothing of itself.
class Dossiva : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString WorkDescr READ WorkDescr WRITE setWorkDescr)
    Q_PROPERTY(QString FileToFindExtension READ FileToFindExtension WRITE setFileToFindExtension)
    Q_PROPERTY(bool LockParentDir READ LockParentDir WRITE setLockParentDir)
    Q_PROPERTY(bool DirectoriesFirst READ DirectoriesFirst WRITE setDirectoriesFirst)
    Q_PROPERTY(qint16 ShowType READ ShowType WRITE setShowType)
    Q_PROPERTY(QString FileToFindDescription READ FileToFindDescription WRITE setFileToFindDescription)
    Q_PROPERTY(bool SaveMode READ SaveMode WRITE setSaveMode)
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(QString FilePath READ FilePath)
    Q_PROPERTY(qint32 LangOffset READ LangOffset WRITE setLangOffset)
    Q_PROPERTY(bool ShowPopupMenu READ ShowPopupMenu WRITE setShowPopupMenu)

public:
    explicit Dossiva(QWidget* parent = nullptr);
    ~Dossiva() override;

    // Each set adds: a description before the type combo's last entry ("all files").
    QString WorkDescr() const { return m_WorkDescr; }
    void setWorkDescr(const QString& value);
    // Each set adds a find name: in job-folder mode the name of the job file, in file mode an extension
    // with its dot. Compared without regard to case.
    QString FileToFindExtension() const { return m_FileToFindExtension; }
    void setFileToFindExtension(const QString& value);
    // True: job-folder mode (a folder holding the job file is a job); false: file mode.
    bool LockParentDir() const { return m_LockParentDir; }
    void setLockParentDir(bool value);
    bool DirectoriesFirst() const { return m_DirectoriesFirst; }
    void setDirectoriesFirst(bool value);
    // 0 sets the list view and reads back as 3; any other value the details view, read back as 1.
    qint16 ShowType() const { return m_ShowType; }
    void setShowType(qint16 value);
    // Each set adds the type description of the find name with the same index.
    QString FileToFindDescription() const { return m_FileToFindDescription; }
    void setFileToFindDescription(const QString& value);
    bool SaveMode() const { return m_SaveMode; }
    void setSaveMode(bool value);
    // The name box.
    QString FileName() const;
    void setFileName(const QString& value);
    // The listed folder followed by the name box, with the checks CheckFileOnExit and
    // CheckFileExtension ask for (they may ask the user); "" when no path was chosen.
    QString FilePath() const;
    // Offset of the control's texts: 0 Italian, 1000 English, 2000 French, 3000 and 4000 English.
    qint32 LangOffset() const { return m_LangOffset; }
    void setLangOffset(qint32 value);
    bool ShowPopupMenu() const { return m_ShowPopupMenu; }
    void setShowPopupMenu(bool value);

    // The icon of the job entries of find name k is the k-th icon added.
    void AddIcon(const QIcon& icon);
    void SetFilesTypeToShow(qint16 type);
    // Lists that folder (an absolute path) and makes it the jobs-folder place; when it cannot be listed
    // the folder listed before stays. Gives whether the folder asked for is shown.
    bool SetStartDirectory(const QString& startDir);
    void CheckFileExtension(bool check);
    void CheckFileOnExit(bool check);
    void SetFileNameFocus();

    CBrowseDialog* browseDialog() const { return m_dialog; }
    QSize sizeHint() const override;

signals:
    // A job entry became current (name, folder + name), or another entry or a new listing ("", "").
    void FileClick(const QString& FileName, const QString& FilePath);
    // A job entry was opened by a double click or Enter.
    void FileDblClick(const QString& FileName, const QString& FilePath);
    // The pointer moved over the list: the job entry under it, or ("", "").
    void FileMove(const QString& FileName, const QString& FilePath);
    // Asked before a job entry is deleted; the host refuses by setting *allowed to false (the program
    // refuses to delete a job that is open) and tells the user why itself.
    void deleteRequested(const QString& FilePath, bool* allowed);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onCommand(int command);

    CBrowseDialog* m_dialog = nullptr;
    QString m_WorkDescr;
    QString m_FileToFindExtension;
    bool m_LockParentDir = true;
    bool m_DirectoriesFirst = true;
    qint16 m_ShowType = 3;
    QString m_FileToFindDescription;
    bool m_SaveMode = false;
    qint32 m_LangOffset = 0;
    bool m_ShowPopupMenu = true;
};
