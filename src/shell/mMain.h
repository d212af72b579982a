#pragma once

#include <QMainWindow>

// The program's main window.
class mMain : public QMainWindow {
    Q_OBJECT
public:
    explicit mMain(QWidget* parent = nullptr);
};
