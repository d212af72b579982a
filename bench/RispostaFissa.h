#pragma once

#include "core/UserInterface.h"

#include <cstdlib>
#include <memory>

// The user as a benchmark has it: every message answered with the one button given (a deletion's
// question among them, as a test scripts it), every file dialog and popup cancelled. It counts the
// boxes shown, so that a benchmark of a deletion can check the question was asked and answered.
class RispostaFissa : public UserInterface {
public:
    explicit RispostaFissa(int risposta) : risposta_(risposta) {}
    int messageBox(const MessageBoxRequest&) override {
        ++boxes;
        return risposta_;
    }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    SaveFileChoice saveFile(const FileDialogRequest&) override { return {}; }
    QString existingDirectory(const FileDialogRequest&) override { return {}; }
    QString popupMenu(const PopupMenuRequest&) override { return {}; }
    bool openUrl(const QUrl&) override { return false; }
    [[noreturn]] void terminateProgram() override { std::abort(); }

    int boxes = 0;

private:
    int risposta_;
};

// Puts a RispostaFissa in place of the user-interface service while it lives, and gives the service
// before it back after.
class RisposteFisse {
public:
    explicit RisposteFisse(int risposta) {
        auto servizio = std::make_unique<RispostaFissa>(risposta);
        ui_ = servizio.get();
        precedente_ = setUserInterface(std::move(servizio));
    }
    ~RisposteFisse() { setUserInterface(std::move(precedente_)); }
    RisposteFisse(const RisposteFisse&) = delete;
    RisposteFisse& operator=(const RisposteFisse&) = delete;

    const RispostaFissa* operator->() const { return ui_; }

private:
    RispostaFissa* ui_;
    std::unique_ptr<UserInterface> precedente_;
};
