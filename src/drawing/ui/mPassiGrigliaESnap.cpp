/*
 * Edits six numbers, the grid steps, a grid node and the snap steps, in two frames of one window.
 * A single index from 0 to 5 ties together each box, its unit label, its stored value, its
 * decimals and its caption, so the parallel arrays must keep the same order. OK reads the boxes
 * into a local array, checks it, copies it to the members and then tells the project window, which
 * reads them back through the getters.
 */
#include "drawing/ui/mPassiGrigliaESnap.h"

#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/Griglia.h"
#include "shell/kit/HeadingBand.h"
#include "shell/kit/TraduciForm.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using modLingua::impostaNumeroTesto;

namespace {

// Decimals each value is shown and stored with: steps "0.00", node "0.0000".
constexpr std::array<int, 6> Decimali{2, 2, 4, 4, 2, 2};
// The values that are steps, which the grid lines and the snapping divide by.
constexpr std::array<bool, 6> Passo{true, true, false, false, true, true};

} // namespace

void mPassiGrigliaESnap::costruisci(QDialog& finestra) {
    auto* layout = new QVBoxLayout(&finestra);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(makeHeadingBand(209, &finestra));

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 0, 8, 0);
    layout->addLayout(corpo);

    // One row: its caption, the value box and the unit label; the rows of a frame align in its grid.
    auto riga = [this](QGroupBox* frame, QGridLayout* griglia, int r, int numero, int valore) {
        auto* etichetta = new QLabel(frame);
        impostaNumeroTesto(etichetta, numero);
        griglia->addWidget(etichetta, r, 0);
        // `valore` is the index in the six values, while `r` is only the row inside the frame: the
        // snap steps sit in rows 0 and 1 of their frame but are values 4 and 5.
        caselle[valore] = new QLineEdit(frame);
        caselle[valore]->setFixedWidth(90);
        caselle[valore]->setAlignment(Qt::AlignRight);
        griglia->addWidget(caselle[valore], r, 1);
        etichetteUnita[valore] = new QLabel(frame);
        griglia->addWidget(etichetteUnita[valore], r, 2);
    };

    frmPassoGriglia = new QGroupBox(&finestra);
    impostaNumeroTesto(frmPassoGriglia, 210);
    auto* griglia = new QGridLayout(frmPassoGriglia);
    riga(frmPassoGriglia, griglia, 0, 211, 0);
    riga(frmPassoGriglia, griglia, 1, 212, 1);
    riga(frmPassoGriglia, griglia, 2, 541, 2);
    riga(frmPassoGriglia, griglia, 3, 542, 3);
    bntPick = new QPushButton(frmPassoGriglia);
    impostaNumeroTesto(bntPick, 543);
    // The button spans rows 2 and 3, beside the two node coordinates it is about.
    griglia->addWidget(bntPick, 2, 3, 2, 1, Qt::AlignVCenter);
    griglia->setColumnStretch(4, 1);
    corpo->addWidget(frmPassoGriglia);

    frmPassoSnap = new QGroupBox(&finestra);
    impostaNumeroTesto(frmPassoSnap, 213);
    auto* snap = new QGridLayout(frmPassoSnap);
    riga(frmPassoSnap, snap, 0, 211, 4);
    riga(frmPassoSnap, snap, 1, 212, 5);
    snap->setColumnStretch(3, 1);
    corpo->addWidget(frmPassoSnap);
    // Kept so that allineaEtichette can measure the captions of both frames after they are
    // translated.
    grigliaLayout_ = griglia;
    snapLayout_ = snap;

    QHBoxLayout* pulsanti = pulsantiOKAnnulla(
        finestra, cmdOK, cmdAnnulla, [this] { cmdOK_Click(); }, [this] { cmdAnnulla_Click(); });
    pulsanti->setContentsMargins(8, 0, 8, 0);
    layout->addLayout(pulsanti);

    QObject::connect(bntPick, &QPushButton::clicked, &finestra, guarded([this](bool) { bntPick_Click(); }));
}

void mPassiGrigliaESnap::Form_Load() {
    chiusoConOK_ = false;
    for (int i = 0; i < 6; ++i) {
        etichetteUnita[i]->setText(unita_);
        caselle[i]->setText(formatNumber(valori_[i], Decimali[i]));
    }
    modLingua::TraduciForm(finestra());
    finestra()->setWindowTitle(modLingua::Testo(208));
    // Must follow the translation, because the widths it measures depend on the texts shown.
    allineaEtichette();
}

void mPassiGrigliaESnap::allineaEtichette() {
    // The captions of both frames take the width of the longest in the current language, so that the
    // boxes of the two frames line up.
    int larghezza = 0;
    for (QGridLayout* g : {grigliaLayout_.data(), snapLayout_.data()}) {
        for (int r = 0; r < g->rowCount(); ++r) {
            // Cells of the caption column without a widget are passed over.
            if (auto* voce = g->itemAtPosition(r, 0); voce != nullptr && voce->widget() != nullptr) {
                larghezza = std::max(larghezza, voce->widget()->sizeHint().width());
            }
        }
    }
    grigliaLayout_->setColumnMinimumWidth(0, larghezza);
    snapLayout_->setColumnMinimumWidth(0, larghezza);
}

void mPassiGrigliaESnap::cmdOK_Click() {
    // Each value is rounded as its box shows it: formatted and read back.
    std::array<double, 6> letti{};
    for (int i = 0; i < 6; ++i) {
        const double valore = modGenerale::ValoreNumerico(caselle[i]->text());
        // A step typed as 0.004 becomes "0.00" and reads back as 0, so it is refused below
        // although the number typed was positive.
        letti[i] = modGenerale::ValoreNumerico(formatNumber(valore, Decimali[i]));
        // The grid lines and the snapping step by these values: a step of 0 or below cannot be used.
        if (Passo[i] && letti[i] <= 0) {
            messageBox(modLingua::Testo(942).arg(nomeCampo(i)), modLingua::Testo(67), MsgBox::OkOnly,
                       MsgBox::Exclamation);
            // The first value refused ends the check; valori_ is untouched, since everything read
            // so far is in the local array.
            caselle[i]->setFocus();
            return;
        }
    }
    // The node count depends on the two grid steps alone, which the loop above has already shown
    // to be positive. The snap steps are not capped.
    if (areaLarghezza_ > 0 && areaAltezza_ > 0 &&
        Griglia::NodiGriglia(areaLarghezza_, areaAltezza_, letti[0], letti[1]) > Griglia::MassimoNodi) {
        messageBox(
            modLingua::Testo(941).arg(formatNumber(Griglia::PassoMinimo(areaLarghezza_, areaAltezza_), 2)),
            modLingua::Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        // The smaller step gets the focus, the horizontal one when they are equal: with 0.01 and
        // 0.50 the cursor goes to box 0.
        caselle[letti[0] <= letti[1] ? 0 : 1]->setFocus();
        return;
    }
    // The values and the flag are stored before the callback, because the project window reads
    // them from this object during the call.
    valori_ = letti;
    chiusoConOK_ = true;
    if (progetto_ != nullptr) {
        progetto_->SettaggioGrigliaChiuso();
    }
    // Tested after the callback, so that accept is called only if there is still a window to
    // close.
    if (finestra() != nullptr) {
        finestra()->accept();
    }
}

// Names a box for the error message. Boxes 0 and 4 share caption 211, so the frame's title is
// added to tell them apart: index 4 gives caption 211 followed by text 213 in brackets. A colon
// closing the caption is dropped first.
QString mPassiGrigliaESnap::nomeCampo(int i) const {
    static constexpr std::array<int, 6> Etichette{211, 212, 541, 542, 211, 212};
    QString nome = modLingua::Testo(Etichette[i]).trimmed();
    if (nome.endsWith(QLatin1Char(':'))) {
        nome.chop(1);
    }
    return QStringLiteral("%1 (%2)").arg(nome.trimmed(), modLingua::Testo(i < 4 ? 210 : 213));
}

void mPassiGrigliaESnap::cmdAnnulla_Click() {
    finestra()->reject();
}

void mPassiGrigliaESnap::bntPick_Click() {
    // The project window closes this dialog during the call, so nothing here touches the controls
    // afterwards.
    if (progetto_ != nullptr) {
        progetto_->AskGrigliaPoints();
    }
}
