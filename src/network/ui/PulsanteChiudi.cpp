/*
 * Adds a row holding one button to the dialog's layout and ties its click to the caller's
 * function.
 */
#include "network/ui/PulsanteChiudi.h"

#include "core/modGenerale.h"
#include "shell/kit/TraduciForm.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

QPushButton* PulsanteChiudi(QDialog& dialogo, QBoxLayout& layout, int numero, const QString& testo,
                            std::function<void()> suClick) {
    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    auto* pulsante = new QPushButton(testo, &dialogo);
    pulsante->setObjectName(QStringLiteral("cmdOK"));
    if (testo.isEmpty()) {
        modLingua::impostaNumeroTesto(pulsante, numero);
    }
    pulsante->setDefault(true);
    riga->addWidget(pulsante);
    layout.addLayout(riga);
    // The callback is moved into the lambda, so it outlives this call; it must not be empty, as
    // calling an empty std::function throws.
    QObject::connect(pulsante, &QPushButton::clicked, &dialogo,
                     guarded([suClick = std::move(suClick)](bool) { suClick(); }));
    return pulsante;
}
