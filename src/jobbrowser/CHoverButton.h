#pragma once

#include <QAbstractButton>
#include <QPixmap>

// An image button with a thin one-pixel border: raised at rest, sunken while pressed or checked. It
// knows whether the pointer is over it ("hot"), and a sticky button stays checked after a mouse click,
// so the list and details buttons work as a pair of view switches. Qt paints widgets double-buffered, so
// the button never flickers while it is repainted.
class CHoverButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CHoverButton(QWidget* parent = nullptr);

    // The image shown while the button is hot or pressed; also the one shown otherwise, until set.
    void SetImage(const QPixmap& image);
    void SetDisabledImage(const QPixmap& image);
    // The pointer is no longer over the button; repaints it.
    void ClearHover();

    bool m_bFocusRect = true;   // draw a focus rectangle while the button has the focus
    bool m_bSticky = false;     // a mouse click leaves the button checked
    bool m_bFlipOnClick = true; // with m_bSticky: a click flips m_bChecked (false: sets it)
    bool m_bChecked = false;    // drawn sunken

    bool isHot() const { return m_bHot; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_bHot = false;
    QPixmap m_imageIn;
    QPixmap m_imageOut;
    QPixmap m_imageDisabled;
};
