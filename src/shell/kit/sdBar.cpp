/*
 * Arranges picture buttons in a vertical column and gives the radio style its lasting sunken
 * border. Positions are worked out in twips and turned into pixels as each geometry is set, with
 * the size of picture 0 governing the whole column. The style stored for each index decides
 * whether a press moves the border to that button or is left to the base class.
 */
#include "shell/kit/sdBar.h"

#include "core/Rounding.h"

#include <QLabel>
#include <QPushButton>

using buttonbar::PictureElement;

sdBar::sdBar(QWidget* parent) : PictureButtonBar(Kind::Bar, parent) {}

bool sdBar::xAddBottone(qint16 Indice, const QString& Titolo, const QString& tooltip, const QPixmap& immagine,
                        const QPixmap& immagineDis, qint32 Stile, const QString& chiave) {
    if (Indice < 0 || Indice > NumBottoni()) {
        return false;
    }
    // The list is cut or grown to end at this index, which is why buttons are added in ascending
    // order: setting button 1 again after 0 to 3 leaves two styles, and radio() is then false for
    // 2 and 3.
    stili_.resize(Indice + 1);
    stili_[Indice] = Stile;
    return addButton(Indice, Titolo, tooltip, immagine, immagineDis, chiave);
}

bool sdBar::xAddBottoneEX(qint16 Indice, const QString& Titolo, const QString& tooltip,
                          const QString& immagine, const QString& immagineDis, qint32 Stile,
                          const QString& chiave) {
    return xAddBottone(Indice, Titolo, tooltip, pictureFromFile(immagine), pictureFromFile(immagineDis),
                       Stile, chiave);
}

bool sdBar::BottonePremuto(qint16 Indice) const {
    // The pressed state has no field of its own; it is read back from the picture's border.
    return valid(Indice) && static_cast<PictureElement*>(picture(Indice))->border();
}

void sdBar::setBottonePremuto(qint16 Indice, bool pressed) {
    if (!valid(Indice) || !radio(Indice)) {
        return;
    }
    if (pressed) {
        SelezionaBottone(Indice);
    } else {
        for (int i = 0; i <= lastIndex(); ++i) {
            button(i).picture->setBorder(false);
        }
    }
}

void sdBar::SelezionaBottone(int i) {
    for (int j = 0; j <= lastIndex(); ++j) {
        button(j).picture->setBorder(j == i);
    }
}

void sdBar::pressLook(int i) {
    if (radio(i)) {
        SelezionaBottone(i);
        button(i).picture->setDrawing(PictureElement::Drawing::None); // the pressed look has no hover frame
        return;
    }
    PictureButtonBar::pressLook(i);
}

// Every picture takes the size of picture 0, centred; each title sits 60 twips under its picture, as high as
// its wrapped text, and the next button follows 240 twips lower.
void sdBar::layoutButtons() {
    const int sw = tw(width());
    const QRect first = twipsGeometry(picture(0));
    const int pw = first.width();
    const int ph = first.height();
    captionButton()->setGeometry(0, 0, px(sw), px(345));
    int y = 405;
    for (int i = 0; i <= lastIndex(); ++i) {
        const int left = CInt((sw - pw) / 2.0);
        button(i).picture->setGeometry(px(left), px(y), px(pw), px(ph));
        QLabel* title = button(i).label;
        const QFontMetrics metrics(title->font());
        // The height of 1 << 20 leaves the wrapped text room for as many lines as it needs, and
        // qMax keeps the wrapping width above zero.
        const QRect text = metrics.boundingRect(QRect(0, 0, qMax(1, title->width()), 1 << 20),
                                                Qt::AlignHCenter | Qt::TextWordWrap, title->text());
        // An empty title still takes the height of one line.
        const int lh = tw(qMax(text.height(), metrics.height()));
        title->setGeometry(0, px(y + ph + 60), px(sw), px(lh));
        // The 240 twips include the 60 above the title. With a picture 480 high and a title of
        // 195, the title runs from 945 to 1140 and the next picture starts at 1320, which is 180
        // below it.
        y += ph + lh + 240;
    }
}

// On the picture, or in the region under it that the title covers across the whole bar.
bool sdBar::onButton(int i, QPoint p) const {
    const QRect pic = twipsGeometry(picture(i));
    const QRect lbl = twipsGeometry(label(i));
    const bool onPicture = p.x() >= 0 && p.x() <= pic.width() && p.y() >= 0 && p.y() <= pic.height();
    // The point is measured from the picture's top left corner, so the bar's left edge lies at
    // -pic.x(). In a bar 1500 wide with a picture 480 wide at 510, x may run from -510 to 990.
    const bool onTitle = p.x() >= -pic.x() && p.x() <= lbl.width() - pic.x() && p.y() >= pic.height() &&
                         p.y() <= pic.height() + lbl.height();
    return onPicture || onTitle;
}

void sdBar::drawFrame(int i, bool erase) {
    button(i).picture->setDrawing(erase ? PictureElement::Drawing::ErasedFrame
                                        : PictureElement::Drawing::Frame);
}
