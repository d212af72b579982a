#include "drawing/ui/mInserisciTesto.h"

#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "shell/kit/TraduciForm.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using modLingua::impostaNumeroTesto;

void mInserisciTesto::costruisci(QDialog& finestra) {
    auto* layout = new QVBoxLayout(&finestra);

    auto* richiesta = new QLabel(&finestra);
    impostaNumeroTesto(richiesta, 178);
    layout->addWidget(richiesta);
    Text1 = new QLineEdit(&finestra);
    Text1->setMinimumWidth(320);
    layout->addWidget(Text1);

    auto* valori = new QGridLayout;
    auto* dimensioni = new QLabel(&finestra);
    impostaNumeroTesto(dimensioni, 179);
    valori->addWidget(dimensioni, 0, 0);
    txtDimensione = new QLineEdit(&finestra);
    txtDimensione->setMaximumWidth(80);
    txtDimensione->setAlignment(Qt::AlignRight);
    valori->addWidget(txtDimensione, 0, 1);
    lblUM = new QLabel(&finestra);
    valori->addWidget(lblUM, 0, 2);
    auto* rotazione = new QLabel(&finestra);
    impostaNumeroTesto(rotazione, 181);
    valori->addWidget(rotazione, 1, 0);
    opzioniRotazione(&finestra, valori, 1, 1, optZero, optNovanta, rotation_);
    valori->setColumnStretch(3, 1);
    layout->addLayout(valori);

    layout->addLayout(pulsantiOKAnnulla(
        finestra, btnInserisci, btnAnnulla, [this] { btnInserisci_Click(); },
        [this] { btnAnnulla_Click(); }));
}

void mInserisciTesto::Form_Load() {
    chiusoConOK_ = false;
    lblUM->setText(unitaDiMisura_);
    txtDimensione->setText(formatNumber(dimensione_, 1));
    selezionaRotazione(rotation_, optZero, optNovanta);
    modLingua::TraduciForm(finestra());
    finestra()->setWindowTitle(modLingua::Testo(177));
}

void mInserisciTesto::btnInserisci_Click() {
    const double altezza = modGenerale::ValoreNumerico(txtDimensione->text());
    // A height of 0 or below (a word reads as 0) would place a text nobody can see.
    if (Text1->text().isEmpty() || txtDimensione->text().isEmpty() || altezza <= 0) {
        messageBox(modLingua::Testo(182), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    testo_ = Text1->text();
    dimensione_ = altezza;
    chiusoConOK_ = true;
    finestra()->accept();
}

void mInserisciTesto::btnAnnulla_Click() {
    chiusoConOK_ = false;
    finestra()->reject();
}
