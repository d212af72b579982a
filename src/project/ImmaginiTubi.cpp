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
    case 5: // network analysis: a main from the boiler room branching to two units
        g.setPen(QPen(ColoreAndataRitorno, 2.4, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(4, 26, 16, 26);
        g.drawLine(16, 26, 16, 8);
        g.drawLine(16, 16, 27, 16);
        g.drawLine(16, 8, 27, 8);
        g.setPen(QPen(QColor(0x20, 0x30, 0x60), 1.2));
        g.setBrush(QColor(0xf0, 0xc8, 0x90));
        g.drawRect(1, 22, 6, 8);
        g.setBrush(QColor(0xff, 0xff, 0xff));
        g.drawEllipse(QPointF(27, 8), 3, 3);
        g.drawEllipse(QPointF(27, 16), 3, 3);
        break;
    case 6: // calculation: a pipe's pressure gauge
    case 7: // calculation again: the gauge with a turning arrow
        g.setPen(QPen(QColor(0x20, 0x30, 0x60), 1.6));
        g.setBrush(QColor(0xff, 0xff, 0xff));
        g.drawEllipse(QPointF(14, 14), 10, 10);
        g.setPen(QPen(QColor(0xd0, 0x20, 0x20), 2, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(14, 14), QPointF(20, 8));
        g.setPen(QPen(ColoreAndataRitorno, 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(3, 29, 25, 29);
        g.drawLine(14, 24, 14, 29);
        if (n == 7) {
            g.setPen(QPen(QColor(0x10, 0x90, 0x10), 2, Qt::SolidLine, Qt::RoundCap));
            g.setBrush(Qt::NoBrush);
            g.drawArc(QRectF(20, 16, 11, 11), 90 * 16, 270 * 16);
            g.drawLine(25, 16, 28, 13);
            g.drawLine(25, 16, 28, 19);
        }
        break;
    case 8: // a pipe's diameter: its section with the measure across it
        g.setPen(QPen(QColor(0x20, 0x30, 0x60), 1.6));
        g.setBrush(QColor(0xd8, 0xe4, 0xf0));
        g.drawEllipse(QPointF(16, 16), 12, 12);
        g.setBrush(QColor(0xff, 0xff, 0xff));
        g.drawEllipse(QPointF(16, 16), 8, 8);
        g.setPen(QPen(QColor(0xd0, 0x20, 0x20), 1.6, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(8, 16, 24, 16);
        g.drawLine(8, 16, 11, 13);
        g.drawLine(8, 16, 11, 19);
        g.drawLine(24, 16, 21, 13);
        g.drawLine(24, 16, 21, 19);
        break;
    case 9: // the pump: its symbol, a circle with the flow's triangle, on the pipe
        g.setPen(QPen(ColoreAndataRitorno, 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(2, 16, 6, 16);
        g.drawLine(26, 16, 30, 16);
        g.setPen(QPen(QColor(0x20, 0x30, 0x60), 1.6));
        g.setBrush(QColor(0xff, 0xff, 0xff));
        g.drawEllipse(QPointF(16, 16), 10, 10);
        g.setBrush(QColor(0x20, 0x30, 0x60));
        g.drawPolygon(QPolygon({{12, 9}, {12, 23}, {24, 16}}));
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
