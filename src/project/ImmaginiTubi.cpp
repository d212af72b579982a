#include "project/ImmaginiTubi.h"

#include <QPainter>
#include <QPolygon>

namespace {

// The pipe layers' colours on the plan: the pictures show a pipe as the plan draws it.
const QColor ColoreAndataRitorno(0x00, 0x00, 0xff);
const QColor ColoreAndata(0xff, 0x00, 0xff);
const QColor ColoreRitorno(0x00, 0xb0, 0xb0);

void tubo(QPainter& g, const QColor& colore, int y) {
    g.setPen(QPen(colore, 3, Qt::SolidLine, Qt::RoundCap));
    g.drawPolyline(QPolygon({{3, y}, {18, y}, {18, y + 12}, {29, y + 12}}));
}

} // namespace

QPixmap imlTubiImages(int n) {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (n) {
    case 1: // the boiler room: its square with the connection point above
        g.setPen(QPen(QColor(0x20, 0x30, 0x60), 1.6));
        g.setBrush(QColor(0xf0, 0xc8, 0x90));
        g.drawRect(6, 10, 20, 20);
        g.drawLine(6, 10, 26, 30);
        g.drawLine(26, 10, 6, 30);
        g.setBrush(ColoreAndataRitorno);
        g.setPen(Qt::NoPen);
        g.drawEllipse(QPointF(16, 5), 3, 3);
        break;
    case 2: // supply and return side by side
        tubo(g, ColoreAndataRitorno, 6);
        g.setPen(QPen(ColoreAndataRitorno, 1.2, Qt::DashLine));
        g.drawPolyline(QPolygon({{3, 12}, {13, 12}, {13, 24}, {29, 24}}));
        break;
    case 3:
        tubo(g, ColoreAndata, 9);
        break;
    case 4:
        tubo(g, ColoreRitorno, 9);
        break;
    case 10: // a door air curtain: the unit over the door opening, its air blown down across it
        g.setPen(QPen(QColor(0x20, 0x30, 0x60), 1.6));
        g.setBrush(QColor(0xd8, 0xe4, 0xf0));
        g.drawRect(4, 3, 24, 6);
        g.setBrush(Qt::NoBrush);
        g.drawPolyline(QPolygon({{6, 30}, {6, 12}, {26, 12}, {26, 30}}));
        g.setPen(QPen(QColor(0xd0, 0x40, 0x20), 1.4));
        for (const int x : {11, 16, 21}) {
            g.drawLine(x, 14, x, 25);
            g.drawLine(x, 25, x - 2, 22);
            g.drawLine(x, 25, x + 2, 22);
        }
        break;
    default:
        break;
    }
    return p;
}
