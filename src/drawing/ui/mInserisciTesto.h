#pragma once

#include "drawing/ui/DialogoTesto.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

// Asks for a new text of the plan's dressing, its height and its rotation before the user places it.
// The caller sets UnitaDiMisura, Dimensione and Rotation, calls Show and, when ChiusoConOK, reads
// Testo, Dimensione and Rotation. It touches no database.
class mInserisciTesto : public DialogoTesto {
public:
    // The handlers the buttons reach.
    void btnInserisci_Click();
    void btnAnnulla_Click();

    // Controls of the window while it is shown, for the tests.
    QPointer<QLineEdit> Text1;
    QPointer<QPushButton> btnInserisci, btnAnnulla;

protected:
    void costruisci(QDialog& finestra) override;
    void Form_Load() override;
};
