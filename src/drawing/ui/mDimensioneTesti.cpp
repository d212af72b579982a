/*
 * Runs a small window with two boxes for text heights in metres. costruisci creates the controls,
 * Form_Load fills the boxes from the two height members, and OK copies the boxes back. Both
 * members change together or not at all, and chiusoConOK_ turns true only on an accepted OK, so
 * after a cancel the caller still finds the heights it set.
 */
#include "drawing/ui/mDimensioneTesti.h"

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
#include <QVBoxLayout>

using modLingua::impostaNumeroTesto;

void mDimensioneTesti::costruisci(QDialog& finestra) {
    auto* layout = new QVBoxLayout(&finestra);
    auto* valori = new QGridLayout;
    int riga = 0;
    // Each pair joins a caption's text number to the address of the member that will hold its box,
    // so the first row fills txtDimensione and the second txtDimensione2.
    for (auto [numero, casella] : {std::pair{144, &txtDimensione}, std::pair{145, &txtDimensione2}}) {
        auto* etichetta = new QLabel(&finestra);
        impostaNumeroTesto(etichetta, numero);
        valori->addWidget(etichetta, riga, 0);
        *casella = new QLineEdit(&finestra);
        (*casella)->setMaximumWidth(90);
        (*casella)->setAlignment(Qt::AlignRight);
        valori->addWidget(*casella, riga, 1);
        valori->addWidget(new QLabel(QStringLiteral("[m]"), &finestra), riga, 2);
        ++riga;
    }
    layout->addLayout(valori);

    layout->addLayout(pulsantiOKAnnulla(
        finestra, cmdOK, cmdAnnulla, [this] { cmdOK_Click(); }, [this] { cmdAnnulla_Click(); }));
}

void mDimensioneTesti::Form_Load() {
    chiusoConOK_ = false;
    // The heights as plain numbers: no fixed number of decimals.
    txtDimensione->setText(generalFormat(dimensione_));
    txtDimensione2->setText(generalFormat(dimensione2_));
    modLingua::TraduciForm(finestra());
    finestra()->setWindowTitle(modLingua::Testo(147));
}

void mDimensioneTesti::cmdOK_Click() {
    const QString testo1 = txtDimensione->text();
    const QString testo2 = txtDimensione2->text();
    // Heights of 0 or below are refused too: such labels could not be read on the plan.
    if (!modGenerale::TestoNumerico(testo1) || !modGenerale::TestoNumerico(testo2) ||
        modGenerale::ValoreNumerico(testo1) <= 0 || modGenerale::ValoreNumerico(testo2) <= 0) {
        messageBox(modLingua::Testo(146), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        // Leaving without accept keeps the window open with what was typed, and neither member has
        // been touched yet.
        return;
    }
    dimensione_ = modGenerale::ValoreNumerico(testo1);
    dimensione2_ = modGenerale::ValoreNumerico(testo2);
    chiusoConOK_ = true;
    finestra()->accept();
}

void mDimensioneTesti::cmdAnnulla_Click() {
    finestra()->reject();
}
