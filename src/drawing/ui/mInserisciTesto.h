#pragma once

#include "drawing/ui/DialogoDisegno.h"

#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Asks for a new text of the plan's dressing, its height and its rotation before the user places it.
// The caller sets UnitaDiMisura, Dimensione and Rotation, calls Show and, when ChiusoConOK, reads
// Testo, Dimensione and Rotation. It touches no database.
class mInserisciTesto : public DialogoDisegno {
public:
    const QString& Testo() const { return testo_; }
    // Height in metres.
    double Dimensione() const { return dimensione_; }
    void setDimensione(double metri) { dimensione_ = metri; }
    // 0.1 or 90 once the dialog has loaded.
    double Rotation() const { return rotation_; }
    void setRotation(double gradi) { rotation_ = gradi; }
    void setUnitaDiMisura(const QString& unita) { unitaDiMisura_ = unita; }
    bool ChiusoConOK() const { return chiusoConOK_; }

    // The handlers the buttons reach.
    void btnInserisci_Click();
    void btnAnnulla_Click();

    // Controls of the window while it is shown, for the tests.
    QPointer<QLineEdit> Text1, txtDimensione;
    QPointer<QLabel> lblUM;
    QPointer<QRadioButton> optZero, optNovanta;
    QPointer<QPushButton> btnInserisci, btnAnnulla;

protected:
    void costruisci(QDialog& finestra) override;
    void Form_Load() override;

private:
    QString testo_;
    double dimensione_ = 0;
    double rotation_ = 0.1;
    QString unitaDiMisura_;
    bool chiusoConOK_ = false;
};
