#pragma once

class QDialog;
class QLayout;
class QVBoxLayout;
class sdBar;

// The set-up of a modal dialog the user does not resize: a title bar with only the close button, and
// a size that follows the dialog's contents (`layout` is the dialog's top layout).
void setUpFixedDialog(QDialog& dialog, QLayout& layout);

// A fixed dialog with its option bar down the left side, 96 pixels wide (the bar lays its buttons out to
// its own width), and beside it a column with no margins that takes the rest; no gap between the two.
struct DialogoConBarra {
    sdBar* barra;
    QVBoxLayout* colonna;
};
DialogoConBarra setUpBarDialog(QDialog& dialog);
