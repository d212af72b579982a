/*
 * Holds the one service that boxes, dialogs and program exit go through. A static owner starts
 * with a fallback that prints to stderr and answers by itself; setUserInterface() swaps in
 * another, and the free functions reach whichever is in force through ui().
 */
#include "core/UserInterface.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Used only before the program or a test installs its own service (e.g. a command-line tool).
class FallbackUserInterface : public UserInterface {
public:
    int messageBox(const MessageBoxRequest& request) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(request.text));
        switch (request.buttons) {
        case MsgBox::OkOnly:
        case MsgBox::OkCancel:
            return request.defaultButton == 2 ? MsgBox::Cancel : MsgBox::Ok;
        case MsgBox::AbortRetryIgnore:
            return MsgBox::Abort;
        case MsgBox::YesNoCancel:
        case MsgBox::YesNo:
            // confirmDeletion() passes 2 as the default button, so with no user to ask the answer
            // here is No.
            return request.defaultButton == 1 ? MsgBox::Yes : MsgBox::No;
        case MsgBox::RetryCancel:
            return MsgBox::Cancel;
        }
        return MsgBox::Cancel;
    }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    SaveFileChoice saveFile(const FileDialogRequest&) override { return {}; }
    QString existingDirectory(const FileDialogRequest&) override { return {}; }
    bool openUrl(const QUrl&) override { return false; }
    QString popupMenu(const PopupMenuRequest&) override { return {}; }
    [[noreturn]] void terminateProgram() override {
        // std::_Exit runs no destructors or exit handlers and need not flush, so buffered output
        // is written first.
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
};

std::unique_ptr<UserInterface>& current() {
    // Built on first use, so code running during static initialisation finds a service too.
    static std::unique_ptr<UserInterface> service = std::make_unique<FallbackUserInterface>();
    return service;
}

} // namespace

UserInterface& ui() {
    return *current();
}

std::unique_ptr<UserInterface> setUserInterface(std::unique_ptr<UserInterface> service) {
    if (!service) {
        service = std::make_unique<FallbackUserInterface>();
    }
    // After the swap the parameter holds the old service; a caller that drops the result destroys
    // it.
    current().swap(service);
    return service;
}

int messageBox(const QString& text, const QString& title, MsgBox::Buttons buttons, MsgBox::Icon icon,
               int defaultButton) {
    return ui().messageBox({text, title, buttons, icon, defaultButton});
}

bool confirmDeletion(const QString& text, const QString& title, MsgBox::Icon icon) {
    return ui().messageBox({text, title, MsgBox::YesNo, icon, 2}) == MsgBox::Yes;
}
