/*
 * Tracks the pointer and paints a bordered picture button from that state. The enter, leave,
 * release and focus handlers maintain m_bHot and m_bChecked, and paintEvent reads them with
 * isDown() to pick the border colours, the picture and its offset. Pressing and the clicked signal
 * stay with QAbstractButton, so the handlers pass their events on to it.
 */
#include "jobbrowser/CHoverButton.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

CHoverButton::CHoverButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void CHoverButton::SetImage(const QPixmap& image) {
    m_imageIn = image;
    // The first non-null picture fills the resting slot for good: setting A and then B shows A at
    // rest and B while hot or pressed.
    if (m_imageOut.isNull()) {
        m_imageOut = image;
    }
    update();
}

void CHoverButton::SetDisabledImage(const QPixmap& image) {
    m_imageDisabled = image;
    update();
}

void CHoverButton::ClearHover() {
    m_bHot = false;
    update();
}

QSize CHoverButton::sizeHint() const {
    return {22, 22};
}

void CHoverButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    if (!m_bHot) {
        m_bHot = true;
        update();
    }
}

void CHoverButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    // While the left button is held the button stays hot, so a press dragged off and back still counts.
    if (m_bHot && !isDown()) {
        m_bHot = false;
        update();
    }
}

void CHoverButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // This runs before the base handler because that one emits clicked(), so connected slots
        // see the new m_bHot and m_bChecked. A release outside the button leaves m_bChecked as it
        // was.
        m_bHot = rect().contains(event->position().toPoint());
        if (m_bSticky && m_bHot) {
            m_bChecked = m_bFlipOnClick ? !m_bChecked : true;
        }
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CHoverButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    if (m_bHot && !underMouse()) {
        ClearHover();
    }
}

void CHoverButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const QPalette& pal = palette();
    p.fillRect(r, pal.color(QPalette::Button));

    const bool pressed = isDown();
    const bool sunken = pressed || m_bChecked;
    const QColor topLeft = sunken ? pal.color(QPalette::Dark) : pal.color(QPalette::Light);
    const QColor bottomRight = sunken ? pal.color(QPalette::Light) : pal.color(QPalette::Dark);
    p.setPen(topLeft);
    p.drawLine(r.left(), r.bottom(), r.left(), r.top());
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    // These two lines stop one pixel short, so the bottom-left and top-right corners keep the
    // first colour: at 22 by 22 the bottom line runs from x 1 to 21.
    p.setPen(bottomRight);
    p.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.bottom(), r.right(), r.top() + 1);

    QPixmap image;
    if (!isEnabled()) {
        const QPixmap& source = m_imageDisabled.isNull() ? m_imageOut : m_imageDisabled;
        if (!source.isNull()) {
            // The Disabled mode greys the picture, including one given through SetDisabledImage.
            image = QIcon(source).pixmap(source.size(), QIcon::Disabled);
        }
    } else {
        image = (m_bHot || pressed) ? m_imageIn : m_imageOut;
    }
    if (!image.isNull()) {
        // A 16 pixel picture in a 22 pixel button starts at (22 - 16) / 2 = 3, or at 4 when
        // shifted.
        int x = r.left() + (r.width() - image.width()) / 2;
        int y = r.top() + (r.height() - image.height()) / 2;
        if (pressed || (m_bSticky && m_bChecked)) {
            ++x;
            ++y;
        }
        p.setClipRect(r);
        p.drawPixmap(x, y, image);
    }

    if (hasFocus() && m_bFocusRect) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}
