/*
 * Builds a hidden frame holding a one-button tool bar. The constructor leaves the bar empty, and
 * CambiaLingua gives it the button and the title, so it has to run once before the page is of use
 * as well as after a language change.
 */
#include "project/BarraUSP.h"

#include "core/modLingua.h"
#include "project/ImmaginiTubi.h"
#include "shell/kit/sdBarEX.h"

#include <QVBoxLayout>

namespace {

constexpr int TestoPulsante = 795;
constexpr int ImmaginePulsante = 10;
constexpr int TestoTitolo = 243;

} // namespace

BarraUSP::BarraUSP(QWidget* parent) : QObject(parent) {
    setObjectName(QStringLiteral("barraUSP"));
    frame_ = new QWidget(parent);
    frame_->setObjectName(QStringLiteral("frmOpzioniUSP"));
    auto* colonna = new QVBoxLayout(frame_);
    colonna->setContentsMargins(0, 0, 0, 0);
    barra_ = new sdBarEX(frame_);
    barra_->setObjectName(QStringLiteral("tlbFunzioniUSP"));
    colonna->addWidget(barra_, 1);
    frame_->setMinimumHeight(90);
    frame_->hide();
}

void BarraUSP::mostra(bool visibile) {
    frame_->setVisible(visibile);
}

void BarraUSP::CambiaLingua() {
    // The highest button index, not a count: 0 makes room for one button.
    barra_->setNumBottoni(0);
    const QPixmap immagine = imlTubiImages(ImmaginePulsante);
    barra_->xAddBottone(0, modLingua::Testo(TestoPulsante), QString(), immagine, immagine);
    barra_->Refresh();
    barra_->setCaptionTitle(modLingua::Testo(TestoTitolo));
}

void BarraUSP::tlbFunzioniUSP_BtnClick(int indice) {
    // The bar itself is the sender, so its connected handlers run.
    emit barra_->BtnClick(static_cast<qint16>(indice), QString());
}
