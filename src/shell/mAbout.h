#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the program's picture band, version, maker lines and web links. Not translated.
class mAbout : public QDialog {
    Q_OBJECT
public:
    // The software house's web address (the manufacturer's is TestiFissi::IndirizzoWebProduttore).
    static const QString IndirizzoWebSoftware;

    explicit mAbout(QWidget* parent = nullptr);

    QLabel* lblWebProduttore = nullptr;
    QLabel* lblWebSoftware = nullptr;
    QPushButton* btnOK = nullptr;
};
