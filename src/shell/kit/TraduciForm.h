#pragma once

#include <QString>

class QAction;
class QObject;
class QTabBar;
class QWidget;

// Translation of a window's controls from the string table, and the help command.
//
// A control whose text comes from the table carries the text's Italian number in a property:
// - labels, group boxes (frames), option buttons, check boxes, push buttons, menu items (QAction or
//   QMenu) and text boxes: the int property "numeroTesto" (0: the control keeps the text it was given);
// - toolbar buttons: the property "descrizione" of their action, the number written as digits, for the
//   tooltip;
// - tabs: the tab's data (QTabBar::tabData), the number written as digits.
namespace modLingua {

inline constexpr const char* ProprietaNumeroTesto = "numeroTesto";
inline constexpr const char* ProprietaDescrizione = "descrizione";

// Gives a control its text number.
void impostaNumeroTesto(QObject* control, int numero);
// Gives a toolbar action the number of its tooltip, as digits.
void impostaDescrizione(QAction* action, const QString& cifre);
// Gives a tab the number of its caption, as digits.
void impostaTagScheda(QTabBar* tabs, int index, const QString& cifre);

// Sets the texts of the window's controls from their numbers in the current language. A number the
// table does not hold, or digits that are no number, leave that control's text as it was.
void TraduciForm(QWidget* form);
// The same for one control, for a window that translates only part of what it holds.
void TraduciControllo(QObject* control);

// Opens the help file of the current language (help folder of the settings + HelpIT/HelpGB/HelpFR) at
// its contents in the desktop's viewer; where the file is missing, says so. The keyword is not used:
// the help always opens at its contents.
void MostraGuida(const QString& parolaChiave);

} // namespace modLingua
