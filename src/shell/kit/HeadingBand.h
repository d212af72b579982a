#pragma once

class QLabel;
class QWidget;

// The heading bands of the dialogs: 12 pt bold Arial in the desktop's highlight-text colour on
// its workspace colour, the text taken from the string table by the form translation.
QLabel* makeHeadingBand(int numeroTesto, QWidget* parent);
