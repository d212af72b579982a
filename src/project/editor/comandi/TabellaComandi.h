#pragma once

#include <QString>
#include <span>

class PlanEditor;

// The plan commands the window's menus start, by the name of their menu item: the one list the
// window binds its plan menus from, and the tests arm every command from. Each entry's starter arms
// its command with its prompt (or runs a modal one at once) on the editor; a starter does nothing
// while a point is asked for on the plan.
struct VoceComando {
    const char* nome;
    void (*avvia)(PlanEditor& editor);
};

namespace TabellaComandi {

// Every entry, in the order of the menus.
std::span<const VoceComando> voci();
// The entry of that name; nullptr for a name that is no plan command.
const VoceComando* voce(const QString& nome);

} // namespace TabellaComandi
