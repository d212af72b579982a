#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

// The pump data of a hot-water system: flow (kg/h), head (daPa) and the system's water content (dm³),
// each shown as the caller formatted it. Modal; "Chiudi" closes it.
class mDatiPompa : public QDialog {
public:
    explicit mDatiPompa(QWidget* parent = nullptr);

    // Fills the three values and shows the dialog modally; returns once it is closed.
    static void Mostra(QWidget* parent, const QString& portata, const QString& prevalenza,
                       const QString& contenuto);

    void Form_Load();
    void cmdOK_Click();

    QPointer<QLabel> lblPortata, lblPrevalenza, lblContH2O;
    QPointer<QPushButton> cmdOK;
};
