/*
 * Runs one showing of a drawing dialog and supplies controls that such dialogs can share. Show has
 * the derived class build the controls, fixes the window's size, has the members loaded and then
 * blocks until the window closes. The rotation options write straight into a variable of the
 * caller, so the choice survives the window.
 */
#include "drawing/ui/DialogoDisegno.h"

#include "core/modGenerale.h"
#include "drawing/ui/Rotazione.h"
#include "shell/kit/FixedDialog.h"
#include "shell/kit/TraduciForm.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

DialogoDisegno::~DialogoDisegno() = default;

void DialogoDisegno::Show(QWidget* parent) {
    auto finestra = std::make_unique<QDialog>(parent);
    finestra_ = finestra.get();
    costruisci(*finestra);
    // Dereferences the window's layout, so costruisci must have installed one by now.
    setUpFixedDialog(*finestra, *finestra->layout());
    Form_Load();
    finestra->exec();
    finestra_ = nullptr;
}

void DialogoDisegno::Unload() {
    if (finestra_ != nullptr) {
        // Ends the exec running in Show, which then destroys the window; nothing is deleted here.
        finestra_->reject();
    }
}

QHBoxLayout* DialogoDisegno::pulsantiOKAnnulla(QDialog& finestra, QPointer<QPushButton>& ok,
                                               QPointer<QPushButton>& annulla, std::function<void()> suOK,
                                               std::function<void()> suAnnulla) {
    // The row has no parent yet: the caller has to add it to a layout, which then takes ownership.
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    ok = new QPushButton(&finestra);
    modLingua::impostaNumeroTesto(ok, 6);
    ok->setDefault(true);
    annulla = new QPushButton(&finestra);
    modLingua::impostaNumeroTesto(annulla, 532);
    riga->addWidget(ok);
    riga->addWidget(annulla);
    QObject::connect(ok, &QPushButton::clicked, &finestra, guarded([suOK](bool) { suOK(); }));
    QObject::connect(annulla, &QPushButton::clicked, &finestra, guarded([suAnnulla](bool) { suAnnulla(); }));
    return riga;
}

void DialogoDisegno::opzioniRotazione(QWidget* genitore, QGridLayout* griglia, int riga, int colonna,
                                      QPointer<QRadioButton>& zero, QPointer<QRadioButton>& novanta,
                                      double& rotazione) {
    zero = new QRadioButton(QStringLiteral("0°"), genitore);
    novanta = new QRadioButton(QStringLiteral("90°"), genitore);
    griglia->addWidget(zero, riga, colonna);
    griglia->addWidget(novanta, riga, colonna + 1);
    // Both buttons emit toggled when the choice moves; acting only on true keeps the one being
    // cleared from writing. The lambda holds a reference, so rotazione must outlive genitore.
    QObject::connect(zero, &QRadioButton::toggled, genitore, [&rotazione](bool scelta) {
        if (scelta) {
            rotazione = Rotazione::Zero;
        }
    });
    QObject::connect(novanta, &QRadioButton::toggled, genitore, [&rotazione](bool scelta) {
        if (scelta) {
            rotazione = Rotazione::Novanta;
        }
    });
}

void DialogoDisegno::selezionaRotazione(double& rotazione, QRadioButton* zero, QRadioButton* novanta) {
    // 0 and 45 become 0.1, while 90 and 270 become 90.
    rotazione = Rotazione::Normalizzata(rotazione);
    (rotazione == Rotazione::Novanta ? novanta : zero)->setChecked(true);
}
