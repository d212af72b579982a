/*
 * Plays the user in tests: each request is recorded first and then answered from the front of a
 * queue, with one queue shared by the three kinds of file dialog. A missing answer or an
 * unavailable popup item is reported to the test framework and also thrown. The scope class
 * installs the double and later puts the earlier service back.
 */
#include "support/ScriptedUserInterface.h"

#include "core/AppError.h"

#include <gtest/gtest.h>
#include <stdexcept>

int ScriptedUserInterface::messageBox(const MessageBoxRequest& request) {
    boxes_.push_back(request);
    // Runs before the queue is checked, so the action can itself queue the answer to this box.
    if (onBox_) {
        onBox_();
    }
    if (answers_.empty()) {
        // Recorded as well as thrown, so the test still fails if the code under test catches the
        // exception.
        ADD_FAILURE() << "message box shown with no answer queued: title \"" << request.title.toStdString()
                      << "\" text \"" << request.text.toStdString() << "\"";
        throw std::logic_error("unanswered message box: " + request.text.toStdString());
    }
    int code = answers_.front();
    answers_.pop_front();
    return code;
}

SaveFileChoice ScriptedUserInterface::nextFile(const FileDialogRequest& request) {
    fileDialogs_.push_back(request);
    if (files_.empty()) {
        ADD_FAILURE() << "file dialog shown with no answer queued: \"" << request.title.toStdString() << "\"";
        throw std::logic_error("unanswered file dialog: " + request.title.toStdString());
    }
    SaveFileChoice choice = files_.front();
    files_.pop_front();
    return choice;
}

QString ScriptedUserInterface::openFileName(const FileDialogRequest& request) {
    // The filter queued with the answer is ignored here; only saveFile passes it on.
    return nextFile(request).path;
}
SaveFileChoice ScriptedUserInterface::saveFile(const FileDialogRequest& request) {
    return nextFile(request);
}
QString ScriptedUserInterface::existingDirectory(const FileDialogRequest& request) {
    return nextFile(request).path;
}

bool ScriptedUserInterface::openUrl(const QUrl& url) {
    // Recorded even when refused, so a test can check what was attempted.
    urls_.push_back(url);
    return !refuseUrls_;
}

QString ScriptedUserInterface::popupMenu(const PopupMenuRequest& request) {
    popups_.push_back(request);
    if (popupAnswers_.empty()) {
        ADD_FAILURE() << "popup menu " << request.name.toStdString() << " shown with no answer queued";
        throw std::logic_error("unanswered popup menu: " + request.name.toStdString());
    }
    QString item = popupAnswers_.front();
    popupAnswers_.pop_front();
    // With items A and B and B disabled, "A" passes while "B" or "C" fails; an empty answer skips
    // the check.
    if (!item.isEmpty() && (!request.items.contains(item) || request.disabled.contains(item))) {
        ADD_FAILURE() << "popup menu " << request.name.toStdString() << " does not offer "
                      << item.toStdString() << " (shown: " << request.items.join(' ').toStdString()
                      << "; greyed: " << request.disabled.join(' ').toStdString() << ")";
        throw std::logic_error("item not offered: " + item.toStdString());
    }
    return item;
}

void ScriptedUserInterface::terminateProgram() {
    // Set before the throw, so terminated() is true once the exception has been caught.
    terminated_ = true;
    throw ProgramTerminated();
}

ScriptedUiScope::ScriptedUiScope() {
    auto service = std::make_unique<ScriptedUserInterface>();
    // Taken before the move gives ownership away; the pointer is good only while the service stays
    // installed.
    ui_ = service.get();
    previous_ = setUserInterface(std::move(service));
}

ScriptedUiScope::~ScriptedUiScope() {
    // Nested scopes must end in reverse order, or an outer one would replace the service of a
    // scope still in use.
    setUserInterface(std::move(previous_));
}
