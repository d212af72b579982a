/*
 * Answers the program's requests for message boxes, file dialogs, menus and links with Qt widgets,
 * each call returning once the user has answered. Small tables translate the program's button and
 * icon values to Qt's, and the clicked button is translated back through the same table. Dialogs
 * are attached to the window active at the time of the call. A cancelled file dialog or a closed
 * menu gives an empty result.
 */
#include "platform/ui/QtUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Pairs a Qt button with the value the caller gets when it is clicked.
struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

// The order of each list matters to messageBox: the default button is picked by position, and the
// last entry is the answer when the box is closed without a click. A new set must therefore end
// with its cancel-like button.
std::vector<ButtonSpec> buttonsOf(MsgBox::Buttons buttons) {
    switch (buttons) {
    case MsgBox::OkOnly:
        return {{QMessageBox::Ok, MsgBox::Ok}};
    case MsgBox::OkCancel:
        return {{QMessageBox::Ok, MsgBox::Ok}, {QMessageBox::Cancel, MsgBox::Cancel}};
    case MsgBox::AbortRetryIgnore:
        return {{QMessageBox::Abort, MsgBox::Abort},
                {QMessageBox::Retry, MsgBox::Retry},
                {QMessageBox::Ignore, MsgBox::Ignore}};
    case MsgBox::YesNoCancel:
        return {{QMessageBox::Yes, MsgBox::Yes},
                {QMessageBox::No, MsgBox::No},
                {QMessageBox::Cancel, MsgBox::Cancel}};
    case MsgBox::YesNo:
        return {{QMessageBox::Yes, MsgBox::Yes}, {QMessageBox::No, MsgBox::No}};
    case MsgBox::RetryCancel:
        return {{QMessageBox::Retry, MsgBox::Retry}, {QMessageBox::Cancel, MsgBox::Cancel}};
    }
    // Reached only by a value outside the enumeration; the box still needs one button to close it.
    return {{QMessageBox::Ok, MsgBox::Ok}};
}

QMessageBox::Icon iconOf(MsgBox::Icon icon) {
    switch (icon) {
    case MsgBox::Critical:
        return QMessageBox::Critical;
    case MsgBox::Question:
        return QMessageBox::Question;
    case MsgBox::Exclamation:
        return QMessageBox::Warning;
    case MsgBox::Information:
        return QMessageBox::Information;
    case MsgBox::NoIcon:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// Works line by line on a copy. In "Valore 0." the last space is at index 6 with a word before it,
// so that space becomes a no-break one and "0." stays with "Valore".
QString QtUserInterface::boxText(const QString& text) {
    QStringList righe = text.split(QLatin1Char('\n'));
    for (QString& riga : righe) {
        // Trailing blanks are stepped over first, otherwise the space found would be one after the
        // last word.
        qsizetype fine = riga.size();
        while (fine > 0 && riga[fine - 1].isSpace()) {
            --fine;
        }
        const qsizetype spazio = fine > 0 ? riga.lastIndexOf(QLatin1Char(' '), fine - 1) : -1;
        // A line with a single word is left alone even when indented: in "  12" only blanks come
        // before the last space.
        if (spazio > 0 && !riga.left(spazio).trimmed().isEmpty()) {
            riga[spazio] = QChar(0x00A0);
        }
    }
    return righe.join(QLatin1Char('\n'));
}

int QtUserInterface::messageBox(const MessageBoxRequest& request) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.title.isEmpty() ? QStringLiteral("Ventilari") : request.title);
    box.setText(boxText(request.text));
    box.setIcon(iconOf(request.icon));
    const auto specs = buttonsOf(request.buttons);
    for (const auto& spec : specs) {
        box.addButton(spec.button);
    }
    // The default button counts from 1: with YesNo, 2 gives index 1, the No button. A 0 becomes a
    // huge unsigned number, fails the range check and leaves the choice to Qt.
    const size_t defaultIndex = static_cast<size_t>(request.defaultButton - 1);
    if (defaultIndex < specs.size()) {
        box.setDefaultButton(specs[defaultIndex].button);
    }
    // Closing the box by its frame answers with its cancel-like button, as a classic box does.
    box.setEscapeButton(specs.back().button);
    // A box asked during a long run waits for the user with the normal pointer, not the busy one.
    const bool occupato = QApplication::overrideCursor() != nullptr;
    // Override cursors form a stack: the arrow goes on top of the busy pointer, and the restore
    // after the box uncovers the busy one again.
    if (occupato) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    box.exec();
    if (occupato) {
        QApplication::restoreOverrideCursor();
    }
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& spec : specs) {
        if (spec.button == clicked) {
            return spec.answer;
        }
    }
    // Without a recognised clicked button the answer is that of the last button, the same as for
    // Escape.
    return specs.back().answer;
}

QString QtUserInterface::openFileName(const FileDialogRequest& request) {
    QString start = request.directory;
    // Folder and name are joined into one start path, so the dialog opens in the folder with the
    // name proposed; without a folder the name stands alone.
    if (!request.fileName.isEmpty()) {
        start = request.directory.isEmpty() ? request.fileName
                                            : request.directory + QLatin1Char('/') + request.fileName;
    }
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, start, request.filter);
}

SaveFileChoice QtUserInterface::saveFile(const FileDialogRequest& request) {
    QString start = request.directory;
    if (!request.fileName.isEmpty()) {
        start = request.directory.isEmpty() ? request.fileName
                                            : request.directory + QLatin1Char('/') + request.fileName;
    }
    QFileDialog dialog(QApplication::activeWindow(), request.title, start, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Set before the dialog runs, so that its overwrite question covers the name with the extension.
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.defaultSuffix.isEmpty()) {
        // The suffix follows the filter chosen, so a name typed without one gets the chosen format's
        // and the overwrite question asks about the file that will really be written.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
            const QRegularExpressionMatch m = pattern.match(filter);
            // The first extension of the filter counts: "Immagini (*.png *.jpg)" gives "png".
            // "*.*" has no word after the dot, so the suffix set before stays.
            if (m.hasMatch()) {
                dialog.setDefaultSuffix(m.captured(1));
            }
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    // The chosen filter goes back with the path, so the caller can tell which format was picked.
    return {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

QString QtUserInterface::existingDirectory(const FileDialogRequest& request) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), request.title, request.directory);
}

bool QtUserInterface::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

QString QtUserInterface::popupMenu(const PopupMenuRequest& request) {
    // The cast gives null for no object as well as for one that isn't a QMenu; both count as
    // nothing chosen.
    auto* menu = qobject_cast<QMenu*>(request.menu);
    if (!menu) {
        return {};
    }
    // exec answers only an enabled item, or nothing when the menu is closed.
    const QAction* scelta = menu->exec(QCursor::pos());
    // The answer is the action's object name, so each item needs one: an unnamed item would look
    // like a closed menu.
    return scelta ? scelta->objectName() : QString();
}

void QtUserInterface::terminateProgram() {
    // At once: no window gets its closing events, nothing is saved.
    std::fflush(nullptr);
    // This skips destructors and exit handlers and need not write out C streams, hence the flush
    // before it.
    std::_Exit(EXIT_FAILURE);
}
