/*
 * Handles the height and rotation of a text dialog, from building the controls to reading them
 * back. righeAltezzaERotazione must run first, because caricaAltezzaERotazione writes into the
 * controls it makes. A chosen rotation goes into rotation_ at once, whereas the height stays in
 * its box until altezzaScritta reads it.
 */
#include "drawing/ui/DialogoTesto.h"

#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingRecord.h"
#include "shell/kit/TraduciForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

void DialogoTesto::righeAltezzaERotazione(QWidget* genitore, QGridLayout* griglia, int riga, int testoAltezza,
                                          int testoRotazione, int larghezzaAltezza) {
    auto* altezza = new QLabel(genitore);
    modLingua::impostaNumeroTesto(altezza, testoAltezza);
    griglia->addWidget(altezza, riga, 0);
    txtDimensione = new QLineEdit(genitore);
    txtDimensione->setMaximumWidth(larghezzaAltezza);
    txtDimensione->setAlignment(Qt::AlignRight);
    griglia->addWidget(txtDimensione, riga, 1);
    // Stays blank until caricaAltezzaERotazione fills in the unit.
    lblUM = new QLabel(genitore);
    griglia->addWidget(lblUM, riga, 2);
    auto* rotazione = new QLabel(genitore);
    modLingua::impostaNumeroTesto(rotazione, testoRotazione);
    griglia->addWidget(rotazione, riga + 1, 0);
    // The option handlers keep a reference to rotation_, which belongs to the dialog object and so
    // outlives the window.
    opzioniRotazione(genitore, griglia, riga + 1, 1, optZero, optNovanta, rotation_);
    // The empty fourth column takes the spare width, so the box and its unit stay together.
    griglia->setColumnStretch(3, 1);
}

void DialogoTesto::caricaAltezzaERotazione() {
    lblUM->setText(unitaDiMisura_);
    txtDimensione->setText(formatNumber(dimensione_, 1));
    selezionaRotazione(rotation_, optZero, optNovanta);
}

std::optional<double> DialogoTesto::altezzaScritta() const {
    const double altezza = modGenerale::ValoreNumerico(txtDimensione->text());
    if (txtDimensione->text().isEmpty() || altezza <= 0) {
        return std::nullopt;
    }
    return altezza;
}

bool DialogoTesto::testoEntra(const QString& testo) {
    // The record keeps the text's UTF-8 bytes: an accented letter takes two of them.
    const auto massimo = drawingFieldSpec(DrawingField::Text).width;
    const auto scritti = testo.toUtf8().size();
    // A text of exactly massimo bytes still fits. If massimo were 10, nine plain letters and one
    // "è" would make 11 bytes and be refused.
    if (scritti <= massimo) {
        return true;
    }
    messageBox(modLingua::Testo(940).arg(massimo).arg(scritti), {}, MsgBox::OkOnly, MsgBox::Exclamation);
    return false;
}
