/*
 * Colours a label through its palette: construction, both setters and a change of the enabled
 * state each rebuild that palette from the stored colours.
 */
#include "jobbrowser/CColorStatic.h"

#include <QApplication>
#include <QEvent>

CColorStatic::CColorStatic(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    applyColours();
}

void CColorStatic::SetBackgroundColor(const QColor& colour) {
    m_background = colour;
    applyColours();
}

void CColorStatic::SetForegroundColor(const QColor& colour) {
    m_foreground = colour;
    applyColours();
}

void CColorStatic::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        applyColours();
    }
}

void CColorStatic::applyColours() {
    // Starting again from the application's palette drops custom colours set earlier, which is how
    // a disabled label gets the system's colours back.
    QPalette pal = QApplication::palette(this);
    if (isEnabled()) {
        pal.setColor(QPalette::Window, m_background);
        pal.setColor(QPalette::WindowText, m_foreground);
    }
    setPalette(pal);
}
