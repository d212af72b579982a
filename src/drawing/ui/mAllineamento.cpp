/*
 * Asks in a small modal window whether the rows of units run horizontally or vertically, and
 * answers 0, 1 or nothing. Chiedi stores the starting value, clears the previous answer and calls
 * Show, which goes through costruisci and Form_Load and returns once the window has closed. Only
 * Command1_Click sets an answer. The pictures are painted by figura, and aSoffitto_, read at
 * loading, decides which pair shows, so it must be set before Chiedi.
 */
#include "drawing/ui/mAllineamento.h"

#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "shell/kit/TraduciForm.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A small plan of a zone with its units in two rows, as the alignment lays them out: wall units face
// into the zone from two opposite walls, ceiling units sit in the cells of a grid.
QPixmap figura(bool verticali, bool soffitto) {
    constexpr int W = 120, H = 96, M = 8;
    QPixmap pixmap(W, H);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The zone is 104 by 80 pixels, from (8, 8) to (112, 88), with y growing downwards.
    const QRectF zona(M, M, W - 2 * M, H - 2 * M);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(zona);

    p.setPen(QPen(QColor(0, 0, 160), 1));
    p.setBrush(QColor(120, 160, 230));
    // Units along a row: three in each of two rows.
    for (int fila = 0; fila < 2; ++fila) {
        for (int j = 0; j < 3; ++j) {
            // Centres of three equal parts of the row, at 1/6, 1/2 and 5/6 of its length, so the
            // outer symbols keep half a step from the ends.
            const double lungo = (j + 0.5) / 3.0;
            QRectF simbolo;
            if (soffitto) {
                // The two rows lie at 1/4 and 3/4 across the zone: with verticali that is x = 34
                // and x = 86, the units being spread along y.
                const double trasversale = (fila + 0.5) / 2.0;
                const QPointF c = verticali ? QPointF(zona.left() + trasversale * zona.width(),
                                                      zona.top() + lungo * zona.height())
                                            : QPointF(zona.left() + lungo * zona.width(),
                                                      zona.top() + trasversale * zona.height());
                simbolo = QRectF(c.x() - 7, c.y() - 7, 14, 14);
                p.drawRect(simbolo);
                p.drawLine(simbolo.topLeft(), simbolo.bottomRight());
                p.drawLine(simbolo.topRight(), simbolo.bottomLeft());
            } else {
                // Wall units stand against the wall with their short side, blowing into the zone.
                const double fuori = 4, profondo = 10, largo = 16;
                if (verticali) {
                    const double y = zona.top() + lungo * zona.height();
                    // Row 0 goes to the left wall and row 1 to the right, 4 pixels off it: x = 12
                    // or 98. profondo is subtracted on the right because x is the symbol's left
                    // edge.
                    const double x = fila == 0 ? zona.left() + fuori : zona.right() - fuori - profondo;
                    simbolo = QRectF(x, y - largo / 2, profondo, largo);
                    // The stroke leaves the side facing the zone and runs 10 pixels inwards: from
                    // 22 to 32 on the left, from 98 to 88 on the right.
                    const double punta = fila == 0 ? simbolo.right() + 10 : simbolo.left() - 10;
                    p.drawRect(simbolo);
                    p.drawLine(QPointF(fila == 0 ? simbolo.right() : simbolo.left(), y), QPointF(punta, y));
                } else {
                    const double x = zona.left() + lungo * zona.width();
                    // Row 0 is at the lower wall here, with y = 74, and row 1 at the upper one,
                    // with y = 12.
                    const double y = fila == 0 ? zona.bottom() - fuori - profondo : zona.top() + fuori;
                    simbolo = QRectF(x - largo / 2, y, largo, profondo);
                    const double punta = fila == 0 ? simbolo.top() - 10 : simbolo.bottom() + 10;
                    p.drawRect(simbolo);
                    p.drawLine(QPointF(x, fila == 0 ? simbolo.top() : simbolo.bottom()), QPointF(x, punta));
                }
            }
        }
    }
    return pixmap;
}

QLabel* immagine(bool verticali, bool soffitto, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(figura(verticali, soffitto));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

} // namespace

void mAllineamento::costruisci(QDialog& finestra) {
    QDialog* f = &finestra;
    auto* layout = new QVBoxLayout(f);
    auto* scelte = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(f);
        // Texts 530 and 531; the index i is also the alignment that Command1_Click answers for
        // this option.
        modLingua::impostaNumeroTesto(Option1[i], 530 + i);
        scelte->addWidget(Option1[i], 0, i);
    }
    Option1[0]->setChecked(true);
    pctOrizzontale = immagine(false, false, f);
    pctVerticale = immagine(true, false, f);
    pctOrizzontaleSoff = immagine(false, true, f);
    pctVerticaleSoff = immagine(true, true, f);
    // The ceiling pictures stand on the places of the wall pictures; only one pair shows.
    scelte->addWidget(pctOrizzontale, 1, 0);
    scelte->addWidget(pctOrizzontaleSoff, 1, 0);
    scelte->addWidget(pctVerticale, 1, 1);
    scelte->addWidget(pctVerticaleSoff, 1, 1);
    layout->addLayout(scelte);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    Command1 = new QPushButton(f);
    modLingua::impostaNumeroTesto(Command1, 6);
    Command1->setDefault(true);
    pulsanti->addWidget(Command1);
    pulsanti->addStretch();
    layout->addLayout(pulsanti);

    QObject::connect(Command1, &QPushButton::clicked, f, guarded([this](bool) { Command1_Click(); }));
}

std::optional<std::int16_t> mAllineamento::Chiedi(std::int16_t allineamento, QWidget* parent) {
    iniziale_ = allineamento;
    // The object outlives its window, so without this an earlier answer would come back when the
    // window is closed without OK.
    scelta_.reset();
    Show(parent);
    return scelta_;
}

void mAllineamento::Form_Load() {
    // Any other value keeps the design's choice, horizontal.
    switch (iniziale_) {
    case 0:
        Option1[0]->setChecked(true);
        break;
    case 1:
        Option1[1]->setChecked(true);
        break;
    default:
        break;
    }
    pctOrizzontale->setVisible(!aSoffitto_);
    pctVerticale->setVisible(!aSoffitto_);
    pctOrizzontaleSoff->setVisible(aSoffitto_);
    pctVerticaleSoff->setVisible(aSoffitto_);
    modLingua::TraduciForm(finestra());
    // costruisci gives the window itself no text number, so its title is set here directly.
    finestra()->setWindowTitle(modLingua::Testo(529));
}

// The close box (and Esc) only closes: no alignment is answered.
void mAllineamento::Command1_Click() {
    // The options have to be read while they exist: accept ends the exec in Show, which then
    // destroys the window and its controls.
    scelta_ = Option1[0]->isChecked() ? 0 : 1;
    finestra()->accept();
}
