/*
 * Gives dialogs a fixed frame and, with setUpBarDialog, a bar beside a column that the caller
 * fills.
 */
#include "shell/kit/FixedDialog.h"

#include "shell/kit/sdBar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

void setUpFixedDialog(QDialog& dialog, QLayout& layout) {
    // Changing the flags hides a window already on screen, so this belongs before the dialog is
    // shown.
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setModal(true);
    // The layout holds the dialog at its size hint, so it resizes when its contents change.
    layout.setSizeConstraint(QLayout::SetFixedSize);
}

DialogoConBarra setUpBarDialog(QDialog& dialog) {
    auto* principale = new QHBoxLayout(&dialog);
    setUpFixedDialog(dialog, *principale);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    auto* barra = new sdBar(&dialog);
    barra->setFixedWidth(96);
    principale->addWidget(barra);
    auto* colonna = new QVBoxLayout;
    colonna->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the column the width left by the bar.
    principale->addLayout(colonna, 1);
    return {barra, colonna};
}
