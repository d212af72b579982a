#pragma once

#include <QString>
#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;

// The close button "cmdOK" of the network's information dialogs, alone at the right of the last row:
// the default button, its click run as a command. The caption is `testo` when given (a fixed text),
// else the string-table text `numero`, translated with the dialog.
QPushButton* PulsanteChiudi(QDialog& dialogo, QBoxLayout& layout, int numero, const QString& testo,
                            std::function<void()> suClick);
