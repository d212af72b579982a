#pragma once

#include "drawing/ui/DialogoDisegno.h"

#include <QPointer>
#include <cstdint>

class FormVentilari;
class QLabel;
class QPushButton;
class QRadioButton;

// Whether the rows of a group's unit heaters run horizontally or vertically. It opens on the form's
// alignment; OK writes the choice back to the form. There is no cancel: the close box leaves the
// form's alignment as it was.
class mAllineamento : public DialogoDisegno {
public:
    explicit mAllineamento(FormVentilari& form) : form_(form) {}

    // Pictures of ceiling units (true) or wall units (false); set when the group's position changes.
    void setASoffitto(bool soffitto) { aSoffitto_ = soffitto; }
    bool ASoffitto() const { return aSoffitto_; }

    void Command1_Click();

    // Controls of the window while it is shown, for the tests.
    QPointer<QRadioButton> Option1[2]; // horizontal, vertical
    QPointer<QPushButton> Command1;    // OK
    // Illustrations of the two alignments for wall units and for ceiling units.
    QPointer<QLabel> pctOrizzontale, pctVerticale, pctOrizzontaleSoff, pctVerticaleSoff;

protected:
    void costruisci(QDialog& finestra) override;
    void Form_Load() override;

private:
    FormVentilari& form_;
    bool aSoffitto_ = false;
};
