/*
 * Paints a picture anew on each call and hands it back by value, keeping no copy for the next
 * call. A transparent pixmap, an antialiased painter and a dark blue outline pen are set up first,
 * then the case chosen by the command adds its shapes in pixel coordinates. Shapes drawn later
 * cover earlier ones, and a brush stays in force until the next setBrush, so the order of
 * statements within a case decides what is seen.
 */
#include "shell/kit/ImmaginiBarra.h"

#include <QPainter>
#include <QPolygon>
#include <QTransform>

namespace ImmaginiBarra {

QPixmap immagine(Comando comando) {
    QPixmap p(32, 32);
    // A new QPixmap holds undefined pixels, so it is cleared before painting; the transparent
    // ground lets the bar's colour show around the shapes.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x20, 0x30, 0x60), 1.6));
    switch (comando) {
    case Comando::Esci: // a door with an arrow leaving it
        g.setBrush(QColor(0xd8, 0xc0, 0x90));
        g.drawRect(5, 3, 14, 26);
        g.setBrush(QColor(0x30, 0x80, 0x30));
        g.drawPolygon(QPolygon({{15, 13}, {24, 13}, {24, 8}, {31, 16}, {24, 24}, {24, 19}, {15, 19}}));
        break;
    case Comando::Precedente:
    case Comando::Successivo: { // an arrow to the left or to the right
        g.setBrush(QColor(0x40, 0x70, 0xc0));
        QPolygon freccia({{4, 16}, {16, 5}, {16, 11}, {28, 11}, {28, 21}, {16, 21}, {16, 27}});
        if (comando == Comando::Successivo) {
            // Mirrors the left arrow inside the 32-pixel square by x' = 32 - x: the tip at (4, 16)
            // goes to (28, 16) and the tail's edge from x = 28 to x = 4, while y is unchanged.
            freccia = QTransform(-1, 0, 0, 1, 32, 0).map(freccia);
        }
        g.drawPolygon(freccia);
        break;
    }
    case Comando::Copia: // two sheets
        g.setBrush(Qt::white);
        g.drawRect(4, 3, 16, 20);
        // Drawn second, so its white fill hides the overlapped corner of the first sheet; the text
        // lines at y = 14, 19 and 24 belong to this sheet.
        g.drawRect(12, 9, 16, 20);
        for (int y = 14; y <= 24; y += 5) {
            g.drawLine(15, y, 25, y);
        }
        break;
    case Comando::Calcola: // a calculator
        g.setBrush(QColor(0xe8, 0xe8, 0xe0));
        g.drawRoundedRect(6, 2, 20, 28, 2, 2);
        g.setBrush(QColor(0x90, 0xc0, 0x90));
        g.drawRect(9, 5, 14, 6);
        g.setBrush(QColor(0x40, 0x50, 0x70));
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Keys are 3 pixels wide at a pitch of 5, giving columns at x = 9, 14, 19 and rows
                // at y = 14, 19, 24, which stay inside the body drawn above.
                g.drawRect(9 + c * 5, 14 + r * 5, 3, 3);
            }
        }
        break;
    case Comando::Disegna: // a pencil over a zone with a unit heater
        // Without a brush the zone is an outline only and its inside stays transparent.
        g.setBrush(Qt::NoBrush);
        g.drawRect(3, 8, 20, 20);
        g.setBrush(QColor(0x40, 0x70, 0xc0));
        g.drawRect(7, 12, 8, 5);
        g.setBrush(QColor(0xf0, 0xc0, 0x30));
        g.drawPolygon(QPolygon({{14, 24}, {27, 5}, {31, 8}, {18, 27}, {13, 29}}));
        break;
    case Comando::Relazioni: // a written page with a folded corner
        g.setBrush(Qt::white);
        g.drawPolygon(QPolygon({{6, 2}, {21, 2}, {27, 8}, {27, 30}, {6, 30}}));
        g.drawPolyline(QPolygon({{21, 2}, {21, 8}, {27, 8}}));
        g.setPen(QPen(QColor(0x40, 0x70, 0xc0), 1.6));
        g.drawLine(10, 9, 18, 9);
        for (int y = 14; y <= 26; y += 4) {
            g.drawLine(10, y, 23, y);
        }
        break;
    case Comando::StampaDisegno: // a printer giving out a plan
        g.setBrush(Qt::white);
        g.drawRect(9, 2, 14, 10);
        g.setBrush(QColor(0xb0, 0xb8, 0xc8));
        g.drawRoundedRect(3, 11, 26, 12, 2, 2);
        g.setBrush(Qt::white);
        g.drawRect(8, 19, 16, 11);
        g.setPen(QPen(QColor(0xc0, 0x40, 0x40), 1.2));
        g.drawRect(11, 22, 10, 6);
        g.drawLine(16, 22, 16, 28);
        break;
    case Comando::SalvaDisegno: // a disk with a plan on its label
        g.setBrush(QColor(0x40, 0x60, 0x90));
        g.drawPolygon(QPolygon({{3, 3}, {25, 3}, {29, 7}, {29, 29}, {3, 29}}));
        g.setBrush(QColor(0xd0, 0xd8, 0xe0));
        g.drawRect(9, 3, 13, 8);
        g.setBrush(Qt::white);
        g.drawRect(7, 15, 18, 14);
        g.setPen(QPen(QColor(0xc0, 0x40, 0x40), 1.2));
        g.drawRect(10, 18, 12, 8);
        break;
    }
    return p;
}

} // namespace ImmaginiBarra
