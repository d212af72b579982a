#pragma once

#include "drawing/ui/DialogoDisegno.h"

#include <QPointer>
#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

// Whether the rows of a group's unit heaters run horizontally or vertically. There is no cancel: the
// close box answers nothing, and the caller keeps its alignment.
class mAllineamento : public DialogoDisegno {
public:
    // Shows the dialog over `parent`, opened on `allineamento` (0 horizontal, 1 vertical; any other
    // value opens on horizontal); gives the alignment OK chose, none when the window was closed.
    std::optional<std::int16_t> Chiedi(std::int16_t allineamento, QWidget* parent = nullptr);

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
    std::int16_t iniziale_ = 0;
    std::optional<std::int16_t> scelta_;
    bool aSoffitto_ = false;
};
