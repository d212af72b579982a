/*
 * Ties the places combo, file list, name box and type combo of a job browser together and turns
 * the user's choice into a path. The list leads: its signals reach onFolderListed, onJobCurrent
 * and onOtherCurrent, which update the other controls and then emit controlCommand for the host.
 * Folder changes asked for here go through BrowseTo or lookInChanged, which can return to the
 * previous folder on failure. The type combo's index doubles as the list's filter index, with the
 * all-files entry kept last. GetFilePath may put questions to the user, so a host calls it once
 * per choice and keeps the result.
 */
#include "jobbrowser/CBrowseDialog.h"

#include "core/UserInterface.h"
#include "jobbrowser/CColorStatic.h"
#include "jobbrowser/CDirTree.h"
#include "jobbrowser/CDriveCombo.h"
#include "jobbrowser/CFileListCtrl.h"
#include "jobbrowser/CHoverButton.h"
#include "jobbrowser/DossivaIcons.h"
#include "jobbrowser/DossivaStrings.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

CBrowseDialog::CBrowseDialog(QWidget* parent) : QWidget(parent) {
    m_lookIn = new CDriveCombo(this);
    m_upButton = new CHoverButton(this);
    m_listButton = new CHoverButton(this);
    m_detailsButton = new CHoverButton(this);
    m_pathLabel = new CColorStatic(this);
    m_list = new CFileListCtrl(this);
    m_nameBox = new QLineEdit(this);
    m_typeCombo = new QComboBox(this);
    m_lblLookIn = new QLabel(this);
    m_lblPath = new QLabel(this);
    m_lblName = new QLabel(this);
    m_lblType = new QLabel(this);

    // Labels start with the Italian texts; ApplyLanguage replaces them.
    m_lblLookIn->setText(DossivaStrings::text(DossivaStrings::LookIn));
    m_lblPath->setText(DossivaStrings::text(DossivaStrings::PathCaption));
    m_lblName->setText(DossivaStrings::text(DossivaStrings::FileNameLabel));
    m_lblType->setText(DossivaStrings::text(DossivaStrings::FileTypeLabel));

    // Tab order as the controls are read: name box, type combo, places, buttons, list.
    setTabOrder(m_nameBox, m_typeCombo);
    setTabOrder(m_typeCombo, m_lookIn);
    setTabOrder(m_lookIn, m_upButton);
    setTabOrder(m_upButton, m_listButton);
    setTabOrder(m_listButton, m_detailsButton);
    setTabOrder(m_detailsButton, m_list);

    // The grid stretches the combos, the path label, the list and the name box with the control.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    top->addWidget(m_lookIn, 1);
    top->addSpacing(4);
    top->addWidget(m_upButton);
    top->addSpacing(4);
    top->addWidget(m_listButton);
    top->addWidget(m_detailsButton);
    grid->addWidget(m_lblLookIn, 0, 0);
    grid->addLayout(top, 0, 1);
    grid->addWidget(m_lblPath, 1, 0);
    grid->addWidget(m_pathLabel, 1, 1);
    grid->addWidget(m_list, 2, 0, 1, 2);
    grid->addWidget(m_lblName, 3, 0);
    grid->addWidget(m_nameBox, 3, 1);
    grid->addWidget(m_lblType, 4, 0);
    grid->addWidget(m_typeCombo, 4, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    ApplyLanguage();

    // The buttons are square, as high as the places combo.
    const int side = m_lookIn->sizeHint().height();
    for (CHoverButton* button : {m_upButton, m_listButton, m_detailsButton}) {
        button->setFixedSize(side, side);
        button->m_bFocusRect = false;
    }
    m_upButton->SetImage(DossivaIcons::up());
    m_upButton->SetDisabledImage(DossivaIcons::up());
    m_listButton->SetImage(DossivaIcons::listView());
    m_listButton->SetDisabledImage(DossivaIcons::listView());
    m_listButton->m_bSticky = true;
    m_listButton->m_bChecked = true;
    // No flip on a click: onListButton and onDetailsButton set both checked flags themselves, so a
    // second click on the active view cannot uncheck it.
    m_listButton->m_bFlipOnClick = false;
    m_detailsButton->SetImage(DossivaIcons::detailsView());
    m_detailsButton->SetDisabledImage(DossivaIcons::detailsView());
    m_detailsButton->m_bSticky = true;
    m_detailsButton->m_bFlipOnClick = false;

    m_pathLabel->SetBackgroundColor(QColor(255, 255, 128));
    m_pathLabel->SetForegroundColor(Qt::black);
    m_pathLabel->setMinimumWidth(40);
    // The ignored width keeps a long path from widening the whole browser; the label takes what
    // the grid gives it, down to 40 pixels.
    m_pathLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Connected before the first BrowseTo below, so what the list reports during that listing
    // already reaches the handlers.
    connect(m_upButton, &QAbstractButton::clicked, m_list, &CFileListCtrl::GoUp);
    connect(m_listButton, &QAbstractButton::clicked, this, &CBrowseDialog::onListButton);
    connect(m_detailsButton, &QAbstractButton::clicked, this, &CBrowseDialog::onDetailsButton);
    // Qt emits activated for a user's choice, not for setCurrentIndex, so the index changes made
    // in this class do not run these two handlers.
    connect(m_lookIn, &QComboBox::activated, this, &CBrowseDialog::lookInChanged);
    connect(m_typeCombo, &QComboBox::activated, this, &CBrowseDialog::typeChanged);
    connect(m_list, &CFileListCtrl::folderListed, this, &CBrowseDialog::onFolderListed);
    connect(m_list, &CFileListCtrl::jobBecameCurrent, this, &CBrowseDialog::onJobCurrent);
    connect(m_list, &CFileListCtrl::otherBecameCurrent, this, &CBrowseDialog::onOtherCurrent);
    connect(m_list, &CFileListCtrl::mouseMoved, this, [this] { emit controlCommand(MouseMoved); });
    connect(m_list, &CFileListCtrl::jobOpened, this, [this] { emit controlCommand(JobOpened); });

    // The first listing: the home folder, where a user's work lives.
    if (m_lookIn->FillDrives()) {
        BrowseTo(QDir::homePath(), true);
    }
    // Focus given to the browser as a whole lands in the name box.
    setFocusProxy(m_nameBox);
}

// The language is chosen by shifting the base id: 1000 with an offset of 100 asks for text 1100.
QString CBrowseDialog::text(int id) const {
    return DossivaStrings::text(id + m_nLangOffset);
}

// Takes the base id, without the language offset; an id that belongs to none of the four labels
// gives an empty string.
QString CBrowseDialog::labelText(int textId) const {
    switch (textId) {
    case DossivaStrings::LookIn:
        return m_lblLookIn->text();
    case DossivaStrings::PathCaption:
        return m_lblPath->text();
    case DossivaStrings::FileNameLabel:
        return m_lblName->text();
    case DossivaStrings::FileTypeLabel:
        return m_lblType->text();
    default:
        return {};
    }
}

void CBrowseDialog::ApplyLanguage() {
    const std::pair<QLabel*, int> labels[] = {{m_lblLookIn, DossivaStrings::LookIn},
                                              {m_lblPath, DossivaStrings::PathCaption},
                                              {m_lblName, DossivaStrings::FileNameLabel},
                                              {m_lblType, DossivaStrings::FileTypeLabel}};
    for (const auto& [label, id] : labels) {
        const QString loaded = DossivaStrings::text(id + m_nLangOffset);
        // A text missing in the chosen language leaves the label's present text in place instead
        // of blanking it.
        if (!loaded.isEmpty()) {
            label->setText(loaded);
        }
    }
    const QSignalBlocker blocker(m_typeCombo);
    // This also drops the descriptions added by AddWorkDescr, so they have to be added again after
    // a language change. Only the all-files entry remains, with nothing selected.
    m_typeCombo->clear();
    m_typeCombo->addItem(DossivaStrings::text(DossivaStrings::AllFiles + m_nLangOffset));
    m_typeCombo->setCurrentIndex(-1);
    if (m_list->m_nView == CFileListCtrl::DetailsView) {
        m_list->SetDetailsView();
    }
}

void CBrowseDialog::SetLangOffset(int offset) {
    m_nLangOffset = offset;
    // The list gets its offset before ApplyLanguage runs, because that may call SetDetailsView on
    // it.
    m_list->m_nLangOffset = offset;
    ApplyLanguage();
}

bool CBrowseDialog::BrowseTo(const QString& path, bool fallback) {
    // Read before the listing, which may replace the list's folder. The home folder stands in when
    // nothing has been listed yet.
    QString previous = m_list->GetFolder();
    if (previous.isEmpty()) {
        previous = QDir::homePath();
    }
    // An empty path shows the previous folder again whatever fallback says, and gives false
    // because no folder was asked for.
    if (path.isEmpty()) {
        BrowseTo(previous, false);
        return false;
    }
    // The combo goes first: when SelectDrive refuses the path, the list is not asked to show it.
    if (m_lookIn->SelectDrive(path) && m_list->ListFolder(path)) {
        return true;
    }
    if (fallback) {
        // Passing false ends the attempt here if the previous folder has gone too; passing true
        // could recurse without end.
        BrowseTo(previous, false);
    }
    return false;
}

void CBrowseDialog::lookInChanged() {
    const QString place = m_lookIn->GetSelectedDrive();
    const QString previous = m_list->GetFolder();
    if (m_list->ListFolder(place)) {
        return;
    }
    ui().messageBox({text(DossivaStrings::NotReady), text(DossivaStrings::Warning), MsgBox::OkOnly,
                     MsgBox::Exclamation, 1});
    // Brings the combo back to the old place together with the list. If no folder was listed
    // before, previous is empty and BrowseTo turns to the home folder.
    BrowseTo(previous, true);
}

void CBrowseDialog::typeChanged() {
    const int selected = m_typeCombo->currentIndex();
    const int count = m_typeCombo->count();
    // With two descriptions and the all-files entry, index 1 sets filter 1 and shows matches only,
    // while index 2 sets filter -1 and shows everything. An empty combo also takes the first
    // branch, since -1 equals 0 - 1.
    if (selected == count - 1) {
        m_list->SetFindFilter(-1, false);
        m_list->SetOnlyMatching(false);
    } else {
        m_list->SetFindFilter(selected, false);
        m_list->SetOnlyMatching(true);
    }
}

void CBrowseDialog::SetFilesTypeToShow(int index) {
    {
        const QSignalBlocker blocker(m_typeCombo);
        // An index outside the combo clears the selection instead of keeping the old one.
        m_typeCombo->setCurrentIndex(index >= 0 && index < m_typeCombo->count() ? index : -1);
    }
    // Called by hand, because setting the index in code does not emit activated.
    typeChanged();
}

void CBrowseDialog::AddWorkDescr(const QString& description) {
    const QSignalBlocker blocker(m_typeCombo);
    const int selected = m_typeCombo->currentIndex();
    const int count = m_typeCombo->count();
    if (count == 0) {
        m_typeCombo->addItem(description);
    } else {
        // Inserted before the all-files entry, so descriptions keep the order in which they were
        // added and their positions serve as filter indexes. With two entries and all files
        // selected at 1, the new one takes 1 and the selection moves to 2; a selection at 0 stays.
        m_typeCombo->insertItem(count - 1, description);
    }
    // The entry that was selected stays selected (its index moves with the insertion).
    m_typeCombo->setCurrentIndex(selected < 0 ? -1 : (selected >= count - 1 ? selected + 1 : selected));
}

// Uses the click handlers, so the two buttons follow a view set by the host.
void CBrowseDialog::SetViewMode(int view) {
    if (view == CFileListCtrl::ListView) {
        onListButton();
    } else {
        onDetailsButton();
    }
}

void CBrowseDialog::onListButton() {
    m_list->SetListView();
    // Exactly one of the two view buttons is checked, whether the click came from the mouse, the
    // keyboard or the host.
    m_listButton->m_bChecked = true;
    m_detailsButton->m_bChecked = false;
    m_listButton->ClearHover();
    m_detailsButton->ClearHover();
}

void CBrowseDialog::onDetailsButton() {
    m_list->SetDetailsView();
    m_listButton->m_bChecked = false;
    m_detailsButton->m_bChecked = true;
    m_listButton->ClearHover();
    m_detailsButton->ClearHover();
}

void CBrowseDialog::onFolderListed() {
    m_lookIn->SelectDrive(m_list->GetFolder());
    // Joined without a separator: the folder has to end with its slash, as GetFilePath and
    // onOtherCurrent also expect.
    m_pathLabel->setText(m_list->GetFolder() + m_list->GetCurrentName());
    m_nameBox->clear();
    // Tells the host that no job is current any more, after the name box has been emptied.
    emit controlCommand(OtherCurrent);
}

void CBrowseDialog::onJobCurrent() {
    m_nameBox->setText(m_list->GetCurrentName());
    emit controlCommand(JobCurrent);
}

void CBrowseDialog::onOtherCurrent() {
    // The name box shows its new text before the control is told, so a host reading FileName from
    // inside FileClick reads what the user just chose.
    if (!m_bSaveMode) {
        m_nameBox->clear();
        emit controlCommand(OtherCurrent);
        return;
    }
    const QString name = m_list->GetCurrentName();
    // When saving, an entry that is not a folder is offered as the name to save under and reported
    // like a job. A folder is no file name, so it empties the box.
    const QFileInfo info(m_list->GetFolder() + name);
    if (info.exists() && info.isDir()) {
        m_nameBox->clear();
        emit controlCommand(OtherCurrent);
    } else {
        m_nameBox->setText(name);
        emit controlCommand(JobCurrent);
    }
}

QString CBrowseDialog::fileName() const {
    return m_nameBox->text();
}

// Changes only the box: the list's current entry stays and no controlCommand is emitted.
void CBrowseDialog::setFileName(const QString& name) {
    m_nameBox->setText(name);
}

void CBrowseDialog::SetFileNameFocus() {
    m_nameBox->setFocus();
}

void CBrowseDialog::setJobsFolder(const QString& folder) {
    m_lookIn->setJobsFolder(folder);
}

QString CBrowseDialog::GetFilePath() {
    const QString folder = m_list->GetFolder();
    const QString name = m_nameBox->text();
    // Without the checks the path is given as it stands, even the bare folder when the name box is
    // empty.
    if (!m_bCheckFileOnExit) {
        return folder + name;
    }
    // From here on an empty result means there is no path to use: no name, a declined overwrite
    // or, when opening, an entry that was not found.
    if (name.isEmpty()) {
        return {};
    }
    if (m_bSaveMode) {
        QString result = folder + name;
        // The filter is the position of the default extension in m_findNames; -1, set for all
        // files, adds none.
        const int filter = m_list->m_nFindFilter;
        // A type entry without a find name of its own (more descriptions than names) gets no default.
        if (m_bCheckFileExtension && !m_list->m_bJobFolders && filter >= 0 &&
            filter < m_list->m_findNames.size()) {
            const QString defaultExtension = m_list->m_findNames[filter];
            const int slash = result.lastIndexOf(QLatin1Char('/'));
            const int dot = result.lastIndexOf(QLatin1Char('.'));
            // A dot counts only after the last slash: /lavori.old/casa has no extension, while
            // /lavori/casa.txt splits into /lavori/casa and .txt.
            const QString head = dot > slash ? result.left(dot) : result;
            QString extension = dot > slash ? result.mid(dot) : QString();
            // With .abc as default, casa becomes casa.abc without a question and casa.ABC passes
            // as it is. casa.txt asks: Yes gives casa.abc, No keeps casa.txt.
            if (extension.isEmpty()) {
                extension = defaultExtension;
            } else if (extension.toLower() != defaultExtension.toLower()) {
                const int answer =
                    ui().messageBox({text(DossivaStrings::DefaultExtension), text(DossivaStrings::Warning),
                                     MsgBox::YesNo, MsgBox::Question, 1});
                if (answer == MsgBox::Yes) {
                    extension = defaultExtension;
                }
            }
            // A default written without its dot gets one here, so that it is not glued to the
            // name.
            if (!extension.isEmpty() && !extension.startsWith(QLatin1Char('.'))) {
                extension.prepend(QLatin1Char('.'));
            }
            result = head + extension;
        }
        // Tested once the extension is settled: casa may be free while casa.abc, the name really
        // used, exists.
        if (entryExists(result)) {
            if (!confirmDeletion(text(DossivaStrings::Overwrite), text(DossivaStrings::Warning))) {
                return {};
            }
        }
        return result;
    }
    const QString result = folder + name;
    // When opening, the name is taken as typed: no extension is added, and a missing entry brings
    // a message and an empty result.
    if (entryExists(result)) {
        return result;
    }
    ui().messageBox({text(DossivaStrings::NotFound), text(DossivaStrings::Warning), MsgBox::OkOnly,
                     MsgBox::Exclamation, 1});
    return {};
}
