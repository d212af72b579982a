#pragma once

#include <QWidget>

// The logo window of start-up: one picture, no border, no text of its own. Its load reads the
// settings, so they are in place before anything else runs.
class mLogo : public QWidget {
    Q_OBJECT
public:
    explicit mLogo(QWidget* parent = nullptr);
};
