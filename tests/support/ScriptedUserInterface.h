#pragma once

#include "core/UserInterface.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// The user-interface double of the tests: records every box, dialog and popup menu the code under test
// shows and
// answers from queues the test fills beforehand. A box or dialog shown with no answer queued fails the
// test at once (it throws), so a forgotten answer never hangs a run. Ending the program throws
// ProgramTerminated instead of exiting.
class ScriptedUserInterface : public UserInterface {
public:
    // Queues the answer code of the next message box (MsgBox::Retry, MsgBox::Yes, ...).
    void answer(int code) { answers_.push_back(code); }
    // Queues the path the next file dialog gives (empty: the user cancelled) and, for a save dialog,
    // the filter it was chosen under.
    void answerFile(const QString& path, const QString& filter = {}) { files_.push_back({path, filter}); }
    // Queues the item the next popup menu gives (empty: closed without a choice). An item the popup
    // does not offer enabled fails the test.
    void answerPopup(const QString& item) { popupAnswers_.push_back(item); }
    // Runs `action` each time a message box is shown, before its answer is given: what the user does
    // while the box is up (removing the cause of a failure before Retry).
    void onBox(std::function<void()> action) { onBox_ = std::move(action); }
    // Makes the desktop open no address from now on, as on a system with no browser installed.
    void refuseUrls() { refuseUrls_ = true; }

    int messageBox(const MessageBoxRequest& request) override;
    QString openFileName(const FileDialogRequest& request) override;
    SaveFileChoice saveFile(const FileDialogRequest& request) override;
    QString existingDirectory(const FileDialogRequest& request) override;
    bool openUrl(const QUrl& url) override;
    QString popupMenu(const PopupMenuRequest& request) override;
    [[noreturn]] void terminateProgram() override;

    const std::vector<MessageBoxRequest>& boxes() const { return boxes_; }
    const std::vector<FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
    const std::vector<QUrl>& openedUrls() const { return urls_; }
    const std::vector<PopupMenuRequest>& popupMenus() const { return popups_; }
    bool terminated() const { return terminated_; }
    size_t pendingAnswers() const { return answers_.size() + files_.size() + popupAnswers_.size(); }

private:
    SaveFileChoice nextFile(const FileDialogRequest& request);

    std::deque<int> answers_;
    std::function<void()> onBox_;
    std::deque<SaveFileChoice> files_;
    std::deque<QString> popupAnswers_;
    std::vector<PopupMenuRequest> popups_;
    std::vector<MessageBoxRequest> boxes_;
    std::vector<FileDialogRequest> fileDialogs_;
    std::vector<QUrl> urls_;
    bool terminated_ = false;
    bool refuseUrls_ = false;
};

// Installs a scripted user interface for the life of the scope and restores the previous service after.
class ScriptedUiScope {
public:
    ScriptedUiScope();
    ~ScriptedUiScope();
    ScriptedUiScope(const ScriptedUiScope&) = delete;
    ScriptedUiScope& operator=(const ScriptedUiScope&) = delete;

    ScriptedUserInterface& operator*() { return *ui_; }
    ScriptedUserInterface* operator->() { return ui_; }

private:
    ScriptedUserInterface* ui_;
    std::unique_ptr<UserInterface> previous_;
};
