#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
class QWidget;

// The units of the pipe grid's columns, as fixed lines of caption and unit. Modal; "Chiudi" closes it.
class mUnitaDiMisura : public QDialog {
public:
    explicit mUnitaDiMisura(QWidget* parent = nullptr);

    void Form_Load();
    void cmdOK_Click();

    QPointer<QWidget> frmMisure;
    QPointer<QPushButton> cmdOK;
};
