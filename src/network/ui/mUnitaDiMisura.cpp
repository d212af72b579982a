/*
 * Shows a fixed table of captions and units in a modal dialog, all built in the constructor, with
 * Form_Load run last so that every caption exists when the form is translated.
 */
#include "network/ui/mUnitaDiMisura.h"

#include "core/modLingua.h"
#include "network/ui/PulsanteChiudi.h"
#include "shell/kit/FixedDialog.h"
#include "shell/kit/TraduciForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

mUnitaDiMisura::mUnitaDiMisura(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mUnitaDiMisura"));
    auto* layout = new QVBoxLayout(this);
    auto* riquadro = new QGroupBox(this);
    frmMisure = riquadro;
    frmMisure->setObjectName(QStringLiteral("frmMisure"));
    auto* griglia = new QGridLayout(frmMisure);
    // Each pair is a caption's text number and its literal unit, in display order: 516 with "m"
    // lands in row 0, 521 with "daPa" in row 5. Units carry no text number, so they read the same
    // in every language.
    const std::pair<int, const char*> righe[] = {{516, "m"},    {517, "m"},   {518, "--"},
                                                 {519, "kg/h"}, {520, "m/s"}, {521, "daPa"}};
    int r = 0;
    for (const auto& [testo, unita] : righe) {
        auto* didascalia = new QLabel(frmMisure);
        modLingua::impostaNumeroTesto(didascalia, testo);
        griglia->addWidget(didascalia, r, 0);
        griglia->addWidget(new QLabel(QString::fromUtf8(unita), frmMisure), r, 1);
        ++r;
    }
    layout->addWidget(frmMisure);
    // The close button's caption is fixed: it is not translated.
    cmdOK = PulsanteChiudi(*this, *layout, 0, QStringLiteral("Chiudi"), [this] { cmdOK_Click(); });
    setUpFixedDialog(*this, *layout);
    Form_Load();
}

void mUnitaDiMisura::Form_Load() {
    modLingua::TraduciForm(this);
    setWindowTitle(modLingua::Testo(515));
}

void mUnitaDiMisura::cmdOK_Click() {
    accept();
}
