#pragma once

#include "drawing/ui/DialogoDisegno.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

// Edits the two text heights of a job: the labels of the unit heaters and the numbers of the pipe
// network, in metres. The caller sets Dimensione and Dimensione2, calls Show and reads them back when
// ChiusoConOK. It touches no database.
class mDimensioneTesti : public DialogoDisegno {
public:
    double Dimensione() const { return dimensione_; }
    void setDimensione(double metri) { dimensione_ = metri; }
    double Dimensione2() const { return dimensione2_; }
    void setDimensione2(double metri) { dimensione2_ = metri; }
    bool ChiusoConOK() const { return chiusoConOK_; }

    void cmdOK_Click();
    void cmdAnnulla_Click();

    // Controls of the window while it is shown, for the tests.
    QPointer<QLineEdit> txtDimensione, txtDimensione2;
    QPointer<QPushButton> cmdOK, cmdAnnulla;

protected:
    void costruisci(QDialog& finestra) override;
    void Form_Load() override;

private:
    double dimensione_ = 0;
    double dimensione2_ = 0;
    bool chiusoConOK_ = false;
};
