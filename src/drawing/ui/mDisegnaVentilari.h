#pragma once

#include "drawing/ui/DialogoDisegno.h"

#include <QPointer>
#include <cstdint>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// How many rows to lay a group's unit heaters out in (and, for wall units in one row, along which
// side): asked before the layout draws them. The dialog touches no database.
class DisegnaVentilari : public DialogoDisegno {
public:
    struct Risposta {
        std::int16_t nFile = 0;
        // The side of a single row of wall units: 1 right, 2 left, 3 top, 4 bottom, 0 none chosen.
        std::int16_t latoFilaUnica = 0;
    };
    // Shows the dialog over `parent` for a group of `numeroVentilari` units whose rows run as
    // `allineamento` says (0 horizontal, 1 vertical), opened on the proposed rows as far as OK accepts
    // them; gives what OK accepted, none after Annulla, the close box or Esc.
    std::optional<Risposta> Chiedi(std::int16_t proposte, std::int16_t numeroVentilari,
                                   std::int16_t allineamento, QWidget* parent = nullptr);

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
    explicit DisegnaVentilari(bool parete) : parete_(parete) {}
    void costruisci(QDialog& finestra) override;
    void Form_Load() override;

private:
    void aggiornaLato();

    const bool parete_;
    std::int16_t teoriche_ = 1;
    std::int16_t proposte_ = 1;
    std::int16_t numeroVentilari_ = 0;
    std::int16_t allineamento_ = 0;
    std::optional<Risposta> risposta_;
};

// Wall units: the rows, and the side of a single row.
class mDisegnaVentilari_P : public DisegnaVentilari {
public:
    mDisegnaVentilari_P() : DisegnaVentilari(true) {}
};

// Ceiling units: the rows.
class mDisegnaVentilari_S : public DisegnaVentilari {
public:
    mDisegnaVentilari_S() : DisegnaVentilari(false) {}
};
