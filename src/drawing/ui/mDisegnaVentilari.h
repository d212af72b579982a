#pragma once

#include "drawing/ui/DialogoDisegno.h"

#include <QPointer>
#include <cstdint>

class FormVentilari;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// How many rows to lay a group's unit heaters out in (and, for wall units in one row, along which
// side): asked before the layout draws them. The caller sets the form's proposed rows and
// NumeroVentilari, calls Show and reads ChiusoConOK: when true, the form's nFile (and for walls
// PosizioneFilaUnica) hold the answer. The dialog touches no database.
class DisegnaVentilari : public DialogoDisegno {
public:
    void setNumeroVentilari(std::int16_t numero) { numeroVentilari_ = numero; }
    std::int16_t NumeroVentilari() const { return numeroVentilari_; }
    bool ChiusoConOK() const { return chiusoConOK_; }

    void cmdM_Click();
    void cmdP_Click();
    void cmdOk_Click();
    void cmdAnnulla_Click();
    // Enter in the count and the count losing the focus.
    void txtNFile_Aggiornato();

    // Controls of the window while it is shown, for the tests.
    QPointer<QLabel> lblAllineamento, lblNFile;
    QPointer<QLineEdit> txtNFile;
    QPointer<QPushButton> cmdM, cmdP, cmdOk, cmdAnnulla;
    // Wall dialog only: the side of a single row; options right, left, bottom, top.
    QPointer<QGroupBox> frmVerticale;
    QPointer<QRadioButton> optPos[4];

protected:
    DisegnaVentilari(FormVentilari& form, bool parete) : form_(form), parete_(parete) {}
    void costruisci(QDialog& finestra) override;
    void Form_Load() override;

private:
    void aggiornaLato();

    FormVentilari& form_;
    const bool parete_;
    std::int16_t numeroVentilari_ = 0;
    bool chiusoConOK_ = false;
};

// Wall units: the rows, and the side of a single row.
class mDisegnaVentilari_P : public DisegnaVentilari {
public:
    explicit mDisegnaVentilari_P(FormVentilari& form) : DisegnaVentilari(form, true) {}
};

// Ceiling units: the rows.
class mDisegnaVentilari_S : public DisegnaVentilari {
public:
    explicit mDisegnaVentilari_S(FormVentilari& form) : DisegnaVentilari(form, false) {}
};
