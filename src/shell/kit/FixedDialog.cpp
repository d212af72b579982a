#include "shell/kit/FixedDialog.h"

#include <QDialog>
#include <QLayout>

void setUpFixedDialog(QDialog& dialog, QLayout& layout) {
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setModal(true);
    layout.setSizeConstraint(QLayout::SetFixedSize);
}
