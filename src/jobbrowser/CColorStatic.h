#pragma once

#include <QLabel>

// A label with its own background and text colours (the path label: black on pale yellow). A disabled
// label falls back to the system's colours.
class CColorStatic : public QLabel {
    Q_OBJECT
public:
    explicit CColorStatic(QWidget* parent = nullptr);

    void SetBackgroundColor(const QColor& colour);
    void SetForegroundColor(const QColor& colour);
    QColor backgroundColor() const { return m_background; }
    QColor foregroundColor() const { return m_foreground; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QColor m_background{255, 255, 128};
    QColor m_foreground{0, 0, 0};
};
