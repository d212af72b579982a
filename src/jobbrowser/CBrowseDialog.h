#pragma once

#include <QWidget>

class CColorStatic;
class CDriveCombo;
class CFileListCtrl;
class CHoverButton;
class QComboBox;
class QLabel;
class QLineEdit;

// The face of the job browser: the places combo, the up / list / details buttons, the path label, the
// file list, the name box and the file-type combo. It keeps the combo, the path label and the name box in
// step with the list, passes the list's reports on to the control (controlCommand), and works out the
// control's FilePath with the save and open checks and their questions.
class CBrowseDialog : public QWidget {
    Q_OBJECT
public:
    // What the browser reports to the control.
    enum Command {
        JobOpened = 215,    // a job entry was opened
        JobCurrent = 216,   // a job entry (or, saving, a file name) became current
        FolderListed = 217, // a folder was listed (handled here)
        OtherCurrent = 218, // another entry became current
        MouseMoved = 219,   // the pointer moved over the list
    };

    explicit CBrowseDialog(QWidget* parent = nullptr);

    // Shows the folder at path (absolute). When it cannot be shown and fallback is true, the folder
    // listed before is shown again. Gives whether the folder asked for is shown.
    bool BrowseTo(const QString& path, bool fallback);
    // The control's FilePath: the listed folder and the name box, with the checks the flags ask for.
    QString GetFilePath();
    void SetLangOffset(int offset);
    void ApplyLanguage();
    // 3 list view, any other value details view.
    void SetViewMode(int view);
    void AddWorkDescr(const QString& text);
    void SetFilesTypeToShow(int index);
    QString fileName() const;
    void setFileName(const QString& name);
    void SetFileNameFocus();
    void setJobsFolder(const QString& folder);

    bool m_bSaveMode = false;
    bool m_bCheckFileExtension = true;
    bool m_bCheckFileOnExit = true;
    int m_nLangOffset = 0;

    CFileListCtrl* list() const { return m_list; }
    CDriveCombo* lookIn() const { return m_lookIn; }
    QComboBox* typeCombo() const { return m_typeCombo; }
    QLineEdit* nameBox() const { return m_nameBox; }
    CColorStatic* pathLabel() const { return m_pathLabel; }
    CHoverButton* listButton() const { return m_listButton; }
    CHoverButton* detailsButton() const { return m_detailsButton; }
    CHoverButton* upButton() const { return m_upButton; }
    QString labelText(int textId) const; // the text a label shows now (1000 .. 1003)

    // The user chose an entry of the places combo or of the type combo.
    void lookInChanged();
    void typeChanged();

signals:
    void controlCommand(int command);

private:
    void onFolderListed();
    void onJobCurrent();
    void onOtherCurrent();
    void onListButton();
    void onDetailsButton();
    QString text(int id) const;

    CDriveCombo* m_lookIn = nullptr;
    CHoverButton* m_upButton = nullptr;
    CHoverButton* m_listButton = nullptr;
    CHoverButton* m_detailsButton = nullptr;
    CColorStatic* m_pathLabel = nullptr;
    CFileListCtrl* m_list = nullptr;
    QLineEdit* m_nameBox = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QLabel* m_lblLookIn = nullptr;
    QLabel* m_lblPath = nullptr;
    QLabel* m_lblName = nullptr;
    QLabel* m_lblType = nullptr;
};
