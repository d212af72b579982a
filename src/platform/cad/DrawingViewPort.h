#pragma once

// What the drawing control needs of the widget that shows it: whether it is on screen (a modal point
// input can only be answered there), the keyboard focus while it waits for a point, and a repaint.
// The canvas implements it; the control never sees the widget itself.
class DrawingViewPort {
public:
    virtual bool isViewPortVisible() const = 0;
    virtual void focusViewPort() = 0;
    virtual void repaintViewPort() = 0;

protected:
    ~DrawingViewPort() = default;
};
