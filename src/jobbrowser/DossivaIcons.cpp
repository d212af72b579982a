/*
 * Draws the browser's small pictures in code, so no image files have to be loaded. Each public
 * function starts from a transparent pixmap, paints on it with fixed coordinates that fit its
 * size, and returns a new picture per call. The folder shape is shared by two of them. QPixmap
 * needs a running QGuiApplication, so call these after it exists.
 */
#include "jobbrowser/DossivaIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace DossivaIcons {
namespace {

QPixmap blank(int width, int height) {
    QPixmap pixmap(width, height);
    // A new QPixmap has undefined content, so it must be filled before anything is drawn over part
    // of it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

const QColor FolderFill(240, 200, 80);
const QColor FolderLine(150, 110, 20);
const QColor Ink(40, 40, 40);

void drawFolder(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top() + 2);
    // The tab takes 40% of the width and slopes down to the body at 50%: with left 1.5 and width
    // 13 it ends at 6.7 and meets the body at 8.
    path.lineTo(r.left() + r.width() * 0.4, r.top() + 2);
    path.lineTo(r.left() + r.width() * 0.5, r.top() + 4);
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    // Pen and brush stay set on the caller's painter afterwards.
    p.setPen(QPen(FolderLine, 1));
    p.setBrush(FolderFill);
    p.drawPath(path);
}

} // namespace

QPixmap folder() {
    QPixmap pixmap = blank(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // With antialiasing, a one-pixel line centred on a half coordinate covers exactly one pixel
    // row or column; whole numbers would blur it over two.
    drawFolder(p, QRectF(1.5, 1.5, 13, 12));
    return pixmap;
}

QPixmap file() {
    QPixmap pixmap = blank(16, 16);
    QPainter p(&pixmap);
    QPolygon sheet({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)});
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
    p.setPen(QColor(160, 160, 200));
    // Gives three text lines, at y 7, 9 and 11.
    for (int y = 7; y <= 12; y += 2) {
        p.drawLine(5, y, 11, y);
    }
    return pixmap;
}

QPixmap up() {
    QPixmap pixmap = blank(15, 13);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawFolder(p, QRectF(0.5, 3.5, 12, 9));
    // a curved arrow pointing up and to the left, out of the folder
    p.setPen(QPen(Ink, 1.4));
    // drawFolder left its fill brush set, which would fill the area under the open curve.
    p.setBrush(Qt::NoBrush);
    QPainterPath arrow;
    arrow.moveTo(11, 10);
    arrow.cubicTo(11, 5, 9, 2.5, 5.5, 2.5);
    p.drawPath(arrow);
    p.setBrush(Ink);
    // The curve ends at x 5.5, inside the head that spans 3 to 6.5, so the joint is covered.
    p.drawPolygon(QPolygonF({QPointF(3, 2.5), QPointF(6.5, 0), QPointF(6.5, 5)}));
    return pixmap;
}

QPixmap listView() {
    QPixmap pixmap = blank(16, 14);
    QPainter p(&pixmap);
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 3; ++row) {
            // Marks start at x 1 and 9 and at y 1, 5 and 9, so the last dash ends at pixel 14 of 0
            // to 15.
            const int x = 1 + column * 8;
            const int y = 1 + row * 4;
            p.fillRect(x, y, 2, 2, QColor(60, 90, 160));
            p.fillRect(x + 3, y + 1, 3, 1, Ink);
        }
    }
    return pixmap;
}

QPixmap detailsView() {
    QPixmap pixmap = blank(16, 14);
    QPainter p(&pixmap);
    for (int row = 0; row < 4; ++row) {
        // Rows start at y 1, 4, 7 and 10, leaving one empty pixel row between the two-pixel marks.
        const int y = 1 + row * 3;
        p.fillRect(1, y, 2, 2, QColor(60, 90, 160));
        p.fillRect(4, y + 1, 5, 1, Ink);
        p.fillRect(10, y + 1, 5, 1, QColor(120, 120, 120));
    }
    return pixmap;
}

QPixmap place() {
    QPixmap pixmap = blank(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(QColor(200, 200, 205));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
    // An outline would swamp the dot, which is just two pixels wide.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 60));
    p.drawEllipse(QRectF(11, 8, 2, 2));
    return pixmap;
}

} // namespace DossivaIcons
