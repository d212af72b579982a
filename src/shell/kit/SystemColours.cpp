/*
 * Maps each named desktop colour to a role of the application palette, taken from the active group
 * and read afresh on every call.
 */
#include "shell/kit/SystemColours.h"

#include <QApplication>
#include <QPalette>

namespace SystemColours {

QColor appWorkspace() {
    return QApplication::palette().color(QPalette::Active, QPalette::Dark);
}

QColor highlightText() {
    return QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
}

QColor inactiveBorder() {
    return QApplication::palette().color(QPalette::Active, QPalette::Midlight);
}

} // namespace SystemColours
