#pragma once

#include "drawing/ui/DialogoTesto.h"

#include <QPointer>
#include <array>
#include <cstdint>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

// Edits a placed dressing object of the plan: its colour from a palette of 14 and, for a line,
// polyline, rectangle or arrow, its line type or width, or, for a text, its text, height and rotation.
// The caller sets IndiceColore and TipoLinea and, for a text, Testo, UnitaDiMisura, Dimensione and
// Rotation (Testo empty for any other object: that puts the dialog in line mode), calls Show and, when
// ChiusoConOK, reads them back. It touches no database.
class mProprietaVestizione : public DialogoTesto {
public:
    // Colour code 1 to 14 of the plan palette.
    std::int16_t IndiceColore() const { return indiceColore_; }
    void setIndiceColore(std::int16_t codice) { indiceColore_ = codice; }
    // -1 to -4 a line type, 0 to 10 the width of a continuous line.
    std::int16_t TipoLinea() const { return tipoLinea_; }
    void setTipoLinea(std::int16_t codice) { tipoLinea_ = codice; }
    // Empty for any object but a text: that puts the dialog in line mode.
    void setTesto(const QString& testo) { testo_ = testo; }

    static constexpr int NumeroColori = 14;

    // The handlers the controls reach; `indice` is the colour label's index, 0 to 13.
    void lblColore_Click(int indice);
    void lblColore_DblClick(int indice);
    void cmbTipi_Click();
    void cmdOK_Click();
    void cmdAnnulla_Click();

    // Controls of the window while it is shown, for the tests.
    QPointer<QGroupBox> frmColori, frmLinea, frmTesto;
    std::array<QPointer<QLabel>, NumeroColori> lblColore;
    QPointer<QFrame> shpHilite;
    QPointer<QComboBox> cmbTipi, cmbSpessori;
    QPointer<QLineEdit> txtTesto;
    QPointer<QPushButton> cmdOK, cmdAnnulla;

protected:
    void costruisci(QDialog& finestra) override;
    void Form_Load() override;

private:
    void incorniciaColore();

    std::int16_t indiceColore_ = 7;
    std::int16_t tipoLinea_ = 0;
};
