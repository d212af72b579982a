#pragma once

#include "core/UserInterface.h"

// The user-interface service of the program: Qt message boxes, file dialogs and popup menus, the
// desktop's opener.
class QtUserInterface : public UserInterface {
public:
    int messageBox(const MessageBoxRequest& request) override;
    QString openFileName(const FileDialogRequest& request) override;
    SaveFileChoice saveFile(const FileDialogRequest& request) override;
    QString existingDirectory(const FileDialogRequest& request) override;
    bool openUrl(const QUrl& url) override;
    QString popupMenu(const PopupMenuRequest& request) override;
    [[noreturn]] void terminateProgram() override;

    // The text a message box shows: each line's last word is joined to the word before it by a
    // no-break space, so that the box's own wrap never leaves it alone on a line ("0.").
    static QString boxText(const QString& text);
};
