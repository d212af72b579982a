#pragma once

#include "core/UserInterface.h"

#include <cstdlib>
#include <memory>

// The user as a benchmark has it: every message answered with the one button given, every file
// dialog and popup cancelled. Put in place for a benchmark's life and the service before it given back.
class RispostaFissa : public UserInterface {
public:
    explicit RispostaFissa(int risposta) : risposta_(risposta) {}
    int messageBox(const MessageBoxRequest&) override { return risposta_; }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    SaveFileChoice saveFile(const FileDialogRequest&) override { return {}; }
    QString existingDirectory(const FileDialogRequest&) override { return {}; }
    QString popupMenu(const PopupMenuRequest&) override { return {}; }
    bool openUrl(const QUrl&) override { return false; }
    [[noreturn]] void terminateProgram() override { std::abort(); }

private:
    int risposta_;
};

// Puts a RispostaFissa in place of the user-interface service while it lives.
class RisposteFisse {
public:
    explicit RisposteFisse(int risposta)
        : precedente_(setUserInterface(std::make_unique<RispostaFissa>(risposta))) {}
    ~RisposteFisse() { setUserInterface(std::move(precedente_)); }
    RisposteFisse(const RisposteFisse&) = delete;
    RisposteFisse& operator=(const RisposteFisse&) = delete;

private:
    std::unique_ptr<UserInterface> precedente_;
};
