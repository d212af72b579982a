#pragma once

#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingViewPort.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

// The widget that shows a drawing control: paints its display list with QPainter and hands it the
// mouse and the keyboard. The painted base (background and passes) is kept as an image, so a mouse
// move that only changes what lies above it (rubber bands, toggled entities) repaints no plan. The
// base is painted again only when the control's scene stamp differs from the one it was painted
// from, and a change of the scene is looked at once the command that made it has returned: a plan
// cleared and painted again as it was repaints nothing.
class DrawingCanvas : public QWidget, public DrawingViewPort {
    Q_OBJECT
public:
    explicit DrawingCanvas(DrawingControl* control, QWidget* parent = nullptr);
    ~DrawingCanvas() override;

    DrawingControl* control() const { return control_; }
    // Times the base was painted (tests check that overlay changes do not repaint it).
    int basePaints() const { return basePaints_; }

    // The control's view port.
    bool isViewPortVisible() const override { return isVisible(); }
    void focusViewPort() override { setFocus(); }
    void repaintViewPort() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sceneChanged();
    void overlayChanged();
    void updateCursor();
    QRect rubberPixels() const;

    QPointer<DrawingControl> control_;
    QImage base_;
    std::optional<DrawingControl::SceneStamp> painted_; // what base_ shows
    bool sceneCheckQueued_ = false;
    int basePaints_ = 0;
    bool panning_ = false;
    QPointF panFrom_;
    QRect lastRubber_;
    bool overlayItemsShown_ = false;
    QPointer<QWidget> watchedWindow_;
};
