#include "drawing/ui/DialogoDisegno.h"

#include <QDialog>
#include <QLayout>
#include <memory>

DialogoDisegno::~DialogoDisegno() = default;

void DialogoDisegno::Show(QWidget* parent) {
    auto finestra = std::make_unique<QDialog>(parent);
    finestra->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
    finestra->setModal(true);
    finestra_ = finestra.get();
    costruisci(*finestra);
    // A fixed dialog: the user does not resize it.
    if (finestra->layout() != nullptr) {
        finestra->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    Form_Load();
    finestra->exec();
    finestra_ = nullptr;
}

void DialogoDisegno::Unload() {
    if (finestra_ != nullptr) {
        finestra_->reject();
    }
}
