#include "drawing/ui/mInserisciTesto.h"

#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/ui/Rotazione.h"
#include "shell/TraduciForm.h"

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
    optZero = new QRadioButton(QStringLiteral("0°"), &finestra);
    optNovanta = new QRadioButton(QStringLiteral("90°"), &finestra);
    valori->addWidget(optZero, 1, 1);
    valori->addWidget(optNovanta, 1, 2);
    valori->setColumnStretch(3, 1);
    layout->addLayout(valori);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    btnInserisci = new QPushButton(&finestra);
    impostaNumeroTesto(btnInserisci, 6);
    btnInserisci->setDefault(true);
    btnAnnulla = new QPushButton(&finestra);
    impostaNumeroTesto(btnAnnulla, 532);
    pulsanti->addWidget(btnInserisci);
    pulsanti->addWidget(btnAnnulla);
    layout->addLayout(pulsanti);

    QObject::connect(optZero, &QRadioButton::toggled, &finestra, [this](bool scelta) {
        if (scelta) {
            rotation_ = Rotazione::Zero;
        }
    });
    QObject::connect(optNovanta, &QRadioButton::toggled, &finestra, [this](bool scelta) {
        if (scelta) {
            rotation_ = Rotazione::Novanta;
        }
    });
    QObject::connect(btnInserisci, &QPushButton::clicked, &finestra,
                     guarded([this](bool) { btnInserisci_Click(); }));
    QObject::connect(btnAnnulla, &QPushButton::clicked, &finestra,
                     guarded([this](bool) { btnAnnulla_Click(); }));
}

void mInserisciTesto::Form_Load() {
    chiusoConOK_ = false;
    lblUM->setText(unitaDiMisura_);
    txtDimensione->setText(formatNumber(dimensione_, 1));
    rotation_ = Rotazione::Normalizzata(rotation_);
    (rotation_ == Rotazione::Novanta ? optNovanta : optZero)->setChecked(true);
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
