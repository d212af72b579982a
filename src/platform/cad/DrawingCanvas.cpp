/*
 * Connects Qt's widget events to a drawing control and puts the control's picture on screen.
 * Mouse, Escape and size events are passed on to the control, and its signals come back as
 * repaints or a new cursor. Painting has two layers: a cached image of the plan, made again when
 * the control's scene stamp or the widget's size no longer matches, and the overlay drawn over it
 * at each paint. The control may be destroyed first, so the handlers check the pointer before
 * using it.
 */
#include "platform/cad/DrawingCanvas.h"

#include "platform/cad/DrawingControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

DrawingCanvas::DrawingCanvas(DrawingControl* control, QWidget* parent) : QWidget(parent), control_(control) {
    // Qt does not clear the widget before painting; paintEvent covers the dirty rectangle with the
    // base image instead.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held, and a rubber band would
    // not follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 48);
    control_->attachViewPort(this);
    connect(control_, &DrawingControl::sceneChanged, this, &DrawingCanvas::sceneChanged);
    connect(control_, &DrawingControl::overlayChanged, this, &DrawingCanvas::overlayChanged);
    connect(control_, &DrawingControl::cursorChanged, this, &DrawingCanvas::updateCursor);
    control_->setViewportSize(size());
}

// Ends a pending input, since no click could answer it through this canvas any more. The view port
// is detached only while it is still this one, so a canvas attached later keeps its place.
DrawingCanvas::~DrawingCanvas() {
    if (control_) {
        control_->cancelInput();
        if (control_->viewPort() == this) {
            control_->attachViewPort(nullptr);
        }
    }
}

void DrawingCanvas::sceneChanged() {
    // A new view moves the band's pixels while its world points stay, so the strip to erase next
    // is measured again.
    lastRubber_ = rubberPixels();
    // A command clears the plan and paints it again: what counts is the scene it leaves.
    if (sceneCheckQueued_) {
        return;
    }
    sceneCheckQueued_ = true;
    // The zero timer runs once control is back in the event loop, and having this as its context
    // drops it if the canvas is destroyed first.
    QTimer::singleShot(0, this, [this] {
        sceneCheckQueued_ = false;
        if (control_ && (!painted_ || *painted_ != control_->sceneStamp())) {
            update();
        }
    });
}

void DrawingCanvas::overlayChanged() {
    // A rubber band alone repaints only the strip it leaves and the strip it takes.
    const QRect now = rubberPixels();
    if (control_ && control_->overlay().empty() && !overlayItemsShown_) {
        // With overlay items present now or at the last change, the strip is not enough, because
        // items may have appeared or gone anywhere.
        update(lastRubber_.united(now));
    } else {
        update();
    }
    overlayItemsShown_ = control_ && !control_->overlay().empty();
    lastRubber_ = now;
}

QRect DrawingCanvas::rubberPixels() const {
    QPointF from, to;
    int style = 0;
    if (!control_ || !control_->rubberBand(from, to, style)) {
        return {};
    }
    // Normalizing allows a drag in either direction, and the 2 pixel border gives a horizontal or
    // vertical band, whose rectangle has no thickness, an area to repaint.
    return QRectF(control_->toPixel(from), control_->toPixel(to))
        .normalized()
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

void DrawingCanvas::paintEvent(QPaintEvent* event) {
    if (!control_) {
        return;
    }
    DrawingControl::SceneStamp stamp = control_->sceneStamp();
    if (!painted_ || *painted_ != stamp || base_.size() != size()) {
        base_ = QImage(size(), QImage::Format_RGB32);
        QPainter painter(&base_);
        control_->render(painter, {}, false);
        painted_ = std::move(stamp);
        ++basePaints_;
    }
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.drawImage(dirty, base_, dirty);
    control_->renderOverlay(painter, dirty);
}

void DrawingCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (control_) {
        control_->setViewportSize(size());
    }
    // Forces a new base image at the next paint, even if the control ignored the new size as
    // empty.
    painted_.reset();
}

void DrawingCanvas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Closing the window that holds the canvas ends a modal input as Esc.
    QWidget* top = window();
    // The canvas may have been moved to another window since it was last shown, so the filter
    // follows the current one.
    if (top != watchedWindow_) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = top;
        top->installEventFilter(this);
    }
    updateCursor();
}

bool DrawingCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && (event->type() == QEvent::Close || event->type() == QEvent::Hide) &&
        control_) {
        control_->cancelInput();
    }
    return QWidget::eventFilter(watched, event);
}

namespace {
int buttonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    default:
        return 0;
    }
}
} // namespace

void DrawingCanvas::mousePressEvent(QMouseEvent* event) {
    if (!control_) {
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        panFrom_ = event->position();
        return;
    }
    control_->mousePressed(buttonNumber(event->button()), event->position());
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!control_) {
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        panning_ = false;
        return;
    }
    control_->mouseReleased(buttonNumber(event->button()), event->position());
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!control_) {
        return;
    }
    if (panning_) {
        control_->pan(event->position() - panFrom_);
        // Each move pans by the step since the previous one, not by the distance from the press.
        panFrom_ = event->position();
        return;
    }
    control_->mouseMoved(event->position());
}

void DrawingCanvas::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && control_) {
        control_->escapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DrawingCanvas::updateCursor() {
    if (!control_) {
        return;
    }
    if (!control_->cursorIcon().isNull()) {
        setCursor(QCursor(control_->cursorIcon()));
    } else if (control_->cursorMode() == 1) {
        setCursor(Qt::CrossCursor);
    } else {
        unsetCursor();
    }
}
