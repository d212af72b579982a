#include "shell/kit/sdBarEX.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

sdBarEX::sdBarEX(QWidget* parent) : PictureButtonBar(Kind::List, parent) {}

bool sdBarEX::xAddBottone(qint16 Indice, const QString& Titolo, const QString& tooltip,
                          const QPixmap& immagine, const QPixmap& immagineDis, const QString& chiave) {
    return addButton(Indice, Titolo, tooltip, immagine, immagineDis, chiave);
}

bool sdBarEX::xAddBottoneEX(qint16 Indice, const QString& Titolo, const QString& tooltip,
                            const QString& immagine, const QString& immagineDis, const QString& chiave) {
    return addButton(Indice, Titolo, tooltip, pictureFromFile(immagine), pictureFromFile(immagineDis),
                     chiave);
}

// Rows of 375 twips: a 315-twip picture 60 from the left edge, the title at 390, one line high.
void sdBarEX::layoutButtons() {
    const int sw = tw(width());
    const int lh = twipsGeometry(label(0)).height();
    captionButton()->setGeometry(0, 0, px(sw), px(345));
    int y = 405;
    for (int i = 0; i <= lastIndex(); ++i) {
        button(i).picture->setGeometry(px(60), px(y), px(315), px(315));
        button(i).label->setGeometry(px(390), px(y + 60), px(sw), px(lh));
        y += 375;
    }
    update();
}

bool sdBarEX::onButton(int i, QPoint p) const {
    const QRect pic = twipsGeometry(picture(i));
    const QRect lbl = twipsGeometry(label(i));
    const bool onPicture = p.x() >= 0 && p.x() <= pic.width() && p.y() >= 0 && p.y() <= pic.height();
    const bool onTitle = p.x() >= lbl.x() && p.x() <= lbl.width() + lbl.x() - pic.width() - pic.x() &&
                         p.y() >= 0 && p.y() <= lbl.height();
    return onPicture || onTitle;
}

void sdBarEX::drawFrame(int i, bool erase) {
    // Erasing draws the frame in the bar's own colour, which is simply not drawing it.
    framedRows_.removeAll(i);
    if (!erase) {
        framedRows_.append(i);
    }
    update();
}

// The frame runs around the whole row, from 15 twips above the picture to its bottom, and stops 90 twips
// short of the bar's right edge.
void sdBarEX::paintSurface(QPainter& p) {
    const int sw = tw(width());
    for (int i : framedRows_) {
        if (i > lastIndex()) {
            continue;
        }
        const QRect pic = twipsGeometry(picture(i));
        const int top = px(pic.y() - 15);
        const int bottom = px(pic.y() + pic.height());
        const int right = px(sw - 90);
        p.setPen(QColor(255, 255, 255));
        p.drawLine(0, top, right, top);
        p.setPen(QColor(0, 0, 0));
        p.drawLine(right, top, right, bottom);
        p.drawLine(right, bottom, 0, bottom);
        p.setPen(QColor(255, 255, 255));
        p.drawLine(0, bottom, 0, top);
    }
}
