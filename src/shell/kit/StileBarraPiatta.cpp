/*
 * Fixes a toolbar in place and sets auto-raise on the tool buttons it holds at the time of the
 * call.
 */
#include "shell/kit/StileBarraPiatta.h"

#include <QToolBar>
#include <QToolButton>

namespace modGenerale {

void StileBarraPiatta(QToolBar* toolbar) {
    if (toolbar == nullptr) {
        return;
    }
    toolbar->setMovable(false);
    for (QToolButton* button : toolbar->findChildren<QToolButton*>()) {
        button->setAutoRaise(true);
    }
    toolbar->update();
}

} // namespace modGenerale
