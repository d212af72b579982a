#pragma once

class QDialog;
class QLayout;

// The set-up of a modal dialog the user does not resize: a title bar with only the close button, and
// a size that follows the dialog's contents (`layout` is the dialog's top layout).
void setUpFixedDialog(QDialog& dialog, QLayout& layout);
