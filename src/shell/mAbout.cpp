/*
 * Builds the about box entirely in its constructor: a picture band across the top, then the
 * version, the maker lines, two web links and OK. Both links come from one helper, which passes a
 * click on to the program's own routine for opening addresses. The layout, not a stored size,
 * settles how large the dialog is.
 */
#include "shell/mAbout.h"

#include "core/TestiFissi.h"
#include "core/modGenerale.h"
#include "shell/kit/Immagini.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString mAbout::IndirizzoWebSoftware = QStringLiteral("www.ventilari.example");

namespace {

// A link label: blue, underlined, with the hand pointer; activating it opens the address.
QLabel* etichettaWeb(const QString& indirizzo, QWidget* parent) {
    // Both %1 marks take the same escaped address, as link target and as visible text. Escaping is
    // needed because the label reads its text as HTML.
    auto* label =
        new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff; text-decoration:underline\">%1</a>")
                       .arg(indirizzo.toHtmlEscaped()),
                   parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this off, the label emits linkActivated instead of opening the address itself, so the
    // handler below runs.
    label->setOpenExternalLinks(false);
    label->setCursor(Qt::PointingHandCursor);
    // The label is also the context object, so the connection ends with it. The handler uses its
    // captured address and ignores the link text it is given.
    QObject::connect(label, &QLabel::linkActivated, label, guarded([indirizzo](const QString&) {
                         // A captured value is const inside this lambda, so the call gets a local
                         // copy that it may change.
                         QString address = indirizzo;
                         modGenerale::AperturaWeb(address);
                     }));
    return label;
}

} // namespace

mAbout::mAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mAbout"));
    // CustomizeWindowHint drops the default title bar controls, leaving just those listed here:
    // the title and the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Informazioni su ") + QStringLiteral("Ventilari"));

    constexpr int kLarghezza = 420;
    auto* banda = new QLabel(this);
    banda->setPixmap(Immagini::bandaInformazioni(kLarghezza));
    banda->setFixedSize(kLarghezza, banda->pixmap().height());

    auto* dati = new QGridLayout;
    dati->addWidget(new QLabel(QStringLiteral("Versione:"), this), 0, 0);
    dati->addWidget(new QLabel(QStringLiteral("2.0"), this), 0, 1);
    dati->setColumnStretch(1, 1);
    auto* autori =
        new QLabel(QStringLiteral("Aerotermi e barriere d'aria Velmora.\n"
                                  "Programma realizzato per Velmora dal gruppo di sviluppo Ventilari."),
                   this);
    autori->setWordWrap(true);
    lblWebProduttore = etichettaWeb(TestiFissi::IndirizzoWebProduttore, this);
    lblWebSoftware = etichettaWeb(IndirizzoWebSoftware, this);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(btnOK);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 12, 16, 12);
    corpo->addLayout(dati);
    corpo->addWidget(autori);
    corpo->addWidget(lblWebProduttore);
    corpo->addWidget(lblWebSoftware);
    corpo->addLayout(pulsanti);

    // The outer layout has no margins so that the band can reach the dialog's edges; the texts get
    // theirs from the inner layout.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banda);
    layout->addLayout(corpo);
    // The dialog keeps the size its contents ask for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
