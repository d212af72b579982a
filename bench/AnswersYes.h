#pragma once

#include "core/UserInterface.h"

#include <cstdlib>
#include <memory>

// The user who answers Yes to every question (a deletion's among them), as a test scripts it, and
// counts the boxes shown: a benchmark of a deletion checks that the question was asked and answered.
class AnswersYes : public UserInterface {
public:
    int messageBox(const MessageBoxRequest&) override {
        ++boxes;
        return MsgBox::Yes;
    }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    SaveFileChoice saveFile(const FileDialogRequest&) override { return {}; }
    QString existingDirectory(const FileDialogRequest&) override { return {}; }
    QString popupMenu(const PopupMenuRequest&) override { return {}; }
    bool openUrl(const QUrl&) override { return false; }
    [[noreturn]] void terminateProgram() override { std::abort(); }

    int boxes = 0;
};

// Installs AnswersYes for the life of the scope and puts the service before it back after.
class AnswersYesScope {
public:
    AnswersYesScope() {
        auto service = std::make_unique<AnswersYes>();
        ui_ = service.get();
        previous_ = setUserInterface(std::move(service));
    }
    ~AnswersYesScope() { setUserInterface(std::move(previous_)); }
    AnswersYesScope(const AnswersYesScope&) = delete;
    AnswersYesScope& operator=(const AnswersYesScope&) = delete;

    AnswersYes& operator*() { return *ui_; }
    AnswersYes* operator->() { return ui_; }

private:
    AnswersYes* ui_;
    std::unique_ptr<UserInterface> previous_;
};
