#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QObject;

// Every message box, question, error box, file dialog and point pick of the program goes through
// this one service. The program installs the Qt implementation (src/platform/ui); tests install a
// scripted double that records what was shown and answers from a queue, so every handler runs headless.
//
// Buttons, icons and answers keep the classic message-box codes, because the program's logic is
// written in terms of them (the error box answers 3 Abort, 4 Retry, 5 Ignore).
namespace MsgBox {
enum Buttons { OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum Icon { NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
} // namespace MsgBox

struct MessageBoxRequest {
    QString text;
    QString title; // empty: the program's title "Ventilari"
    MsgBox::Buttons buttons = MsgBox::OkOnly;
    MsgBox::Icon icon = MsgBox::NoIcon;
    int defaultButton = 1; // 1-based position of the default button
};

struct FileDialogRequest {
    QString title;
    QString directory;     // start folder
    QString fileName;      // proposed name (save dialogs)
    QString filter;        // Qt filter text, e.g. "Documenti RTF (*.rtf)"
    QString defaultSuffix; // save dialogs: added to a name typed without an extension; with several
                           // filters, choosing one switches it to that filter's extension
};

// What a save dialog gives back: the chosen path (empty when the user cancelled) and the filter it was
// chosen under, as the request wrote it.
struct SaveFileChoice {
    QString path;
    QString filter;
};

// A popup menu of the program, opened at the mouse cursor. The menu itself is built and relabelled
// by its window; the request names it and lists what the user can see in it.
struct PopupMenuRequest {
    QString name;            // the popup as the program calls it ("mnPopupVentilaro")
    QStringList items;       // names of the items shown, in menu order
    QStringList disabled;    // those of them shown greyed, which cannot be chosen
    QObject* menu = nullptr; // the menu (a QMenu of the window)
};

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Shows a modal message box and gives the answer code of the button pressed.
    virtual int messageBox(const MessageBoxRequest& request) = 0;

    // File dialogs give the chosen path, or the empty text when the user cancelled.
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    virtual SaveFileChoice saveFile(const FileDialogRequest& request) = 0;
    QString saveFileName(const FileDialogRequest& request) { return saveFile(request).path; }
    virtual QString existingDirectory(const FileDialogRequest& request) = 0;

    // Opens a popup menu at the cursor and waits: the name of the chosen item, or the empty text when
    // the menu was closed without a choice.
    virtual QString popupMenu(const PopupMenuRequest& request) = 0;

    // Asks the desktop to open an address or a file with its associated program.
    virtual bool openUrl(const QUrl& url) = 0;

    // Ends the program at once: no window gets its closing events and the settings are not written.
    [[noreturn]] virtual void terminateProgram() = 0;
};

// The service in force. Before any is installed, a minimal one that answers every box with its
// default button and ends the program with std::_Exit is in place, so library code never dereferences null.
UserInterface& ui();

// Installs a service and gives back the one it replaces.
std::unique_ptr<UserInterface> setUserInterface(std::unique_ptr<UserInterface> service);

// Convenience for the common boxes.
int messageBox(const QString& text, const QString& title = {}, MsgBox::Buttons buttons = MsgBox::OkOnly,
               MsgBox::Icon icon = MsgBox::NoIcon, int defaultButton = 1);

// A question whose Yes deletes or overwrites drawn or stored work: Yes and No with No the default, so
// Enter never deletes. True on Yes.
bool confirmDeletion(const QString& text, const QString& title = {}, MsgBox::Icon icon = MsgBox::Question);
