/*
 * Asks for a piece of text together with its height and rotation. The height and rotation rows,
 * their loading and the checks come from the base class; the code here adds the text box and
 * decides whether OK may close the window. The text and height reach their members only after the
 * checks have passed, and chiusoConOK_ tells an accepted text from a cancelled one.
 */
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
    righeAltezzaERotazione(&finestra, valori, 0, 179, 181, 80);
    layout->addLayout(valori);

    layout->addLayout(pulsantiOKAnnulla(
        finestra, btnInserisci, btnAnnulla, [this] { btnInserisci_Click(); },
        [this] { btnAnnulla_Click(); }));
}

void mInserisciTesto::Form_Load() {
    chiusoConOK_ = false;
    caricaAltezzaERotazione();
    modLingua::TraduciForm(finestra());
    finestra()->setWindowTitle(modLingua::Testo(177));
}

void mInserisciTesto::btnInserisci_Click() {
    const std::optional<double> altezza = altezzaScritta();
    // One message answers both an empty text and a height that altezzaScritta could not give.
    if (Text1->text().isEmpty() || !altezza) {
        messageBox(modLingua::Testo(182), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    // Asked only once the text is known to be non-empty; a refusal leaves the window open.
    if (!testoEntra(Text1->text())) {
        Text1->setFocus();
        return;
    }
    testo_ = Text1->text();
    dimensione_ = *altezza;
    chiusoConOK_ = true;
    finestra()->accept();
}

void mInserisciTesto::btnAnnulla_Click() {
    chiusoConOK_ = false;
    finestra()->reject();
}
