/*
 * Builds a hidden frame with a tool bar above a length readout, and fills it in a second step: the
 * constructor adds no buttons or captions, so CambiaLingua has to run before the bar has any to
 * show. Presses leave through the bar's own BtnClick signal and are not handled here.
 */
#include "project/BarraTubi.h"

#include "core/modLingua.h"
#include "project/ImmaginiTubi.h"
#include "shell/kit/sdBarEX.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Button: text, picture.
struct Pulsante {
    int testo;
    int immagine;
};
// The place in this table is the button's index on the bar: entry 2, text 588 with picture 3,
// becomes button 2.
constexpr Pulsante Pulsanti[] = {{586, 1}, {587, 2}, {588, 3}, {589, 4}};
constexpr int TestoTitolo = 243;
constexpr int TestoLato = 238;

} // namespace

BarraTubi::BarraTubi(QWidget* parent) : QObject(parent) {
    setObjectName(QStringLiteral("barraTubi"));
    frame_ = new QWidget(parent);
    frame_->setObjectName(QStringLiteral("frmOpzioniTubi"));
    auto* colonna = new QVBoxLayout(frame_);
    colonna->setContentsMargins(0, 0, 0, 0);
    barra_ = new sdBarEX(frame_);
    barra_->setObjectName(QStringLiteral("tlbFunzioniTubi"));
    // The stretch gives the bar the spare height; the readout row below keeps its own.
    colonna->addWidget(barra_, 1);
    auto* riga = new QHBoxLayout;
    titoloLato_ = new QLabel(frame_);
    titoloLato_->setObjectName(QStringLiteral("lblTubiLatoTitolo"));
    lato_ = new QLabel(frame_);
    lato_->setObjectName(QStringLiteral("lblTubiLato"));
    lato_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lato_->setFrameShape(QFrame::Panel);
    lato_->setFrameShadow(QFrame::Sunken);
    riga->addWidget(titoloLato_);
    riga->addWidget(lato_, 1);
    colonna->addLayout(riga);
    // Four buttons of the list kind and the readout under them.
    frame_->setMinimumHeight(190);
    frame_->hide();
}

void BarraTubi::mostra(bool visibile) {
    frame_->setVisible(visibile);
}

void BarraTubi::CambiaLingua() {
    // The bar takes its highest button index, not a count: four entries give 3, and the loop fills
    // 0 to 3.
    barra_->setNumBottoni(static_cast<qint16>(std::size(Pulsanti) - 1));
    for (qint16 i = 0; i < static_cast<qint16>(std::size(Pulsanti)); ++i) {
        const QPixmap immagine = imlTubiImages(Pulsanti[i].immagine);
        barra_->xAddBottone(i, modLingua::Testo(Pulsanti[i].testo), QString(), immagine, immagine);
    }
    barra_->Refresh();
    barra_->setCaptionTitle(modLingua::Testo(TestoTitolo));
    titoloLato_->setText(modLingua::Testo(TestoLato));
}

void BarraTubi::MostraLunghezzaTubo(long metri) {
    lato_->setText(QString::number(metri));
}

void BarraTubi::tlbFunzioniTubi_BtnClick(int indice) {
    // Raised on the bar, not on this object, so that whatever is connected to the bar's signal
    // receives it.
    emit barra_->BtnClick(static_cast<qint16>(indice), QString());
}
