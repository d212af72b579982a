#pragma once

#include <QString>

class PlanEditor;

// The command each item of the plan's object popups (VociPopup) starts on the object the right click
// picked (the editor's selection).
namespace ComandiVoci {

// What an item runs on the editor.
using Gestore = void (*)(PlanEditor& editor);
// The handler of a popup item by its name; nullptr for a name no plan popup holds (an item of the armed
// command's own popup gives a handler that does nothing: PlanEditor::EseguiVocePopup offers the item to
// the command first).
Gestore gestore(const QString& voce);

} // namespace ComandiVoci
