/*
 * Draws the program's pictures in code, so they need no image files. The logo, the main window's
 * background, the information band and the program icon all share disegnaAerotermo, which scales
 * one drawing to the rectangle it is given. Button icons take another path: iconaPulsante picks a
 * style, theme or zoom icon by its key, then conAspettoDisabilitato adds a grey version for the
 * disabled state. Pixmaps, style and palette all need the QApplication to exist first.
 */
#include "shell/kit/Immagini.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace Immagini {

namespace {

const QColor kBluScuro(18, 52, 86);
const QColor kBlu(34, 96, 150);
const QColor kAria(210, 232, 246);
const QColor kCaldo(226, 106, 44);

// A wall unit heater seen from the front: casing, fan grille and the louvres of the outlet, with the
// warm air leaving it. Drawn inside `r`.
void disegnaAerotermo(QPainter& p, const QRectF& r, const QColor& linea, const QColor& aria) {
    // Paired with the restore at the end, so the caller's pen, brush and render hints come back
    // unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    // The casing takes the left 62% of the width and the air the rest. In the logo's 300 by 220
    // rectangle the casing is 186 wide and the air has 114.
    const QRectF casing(r.left(), r.top(), w * 0.62, r.height());
    p.setPen(QPen(linea, w * 0.018));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(casing, w * 0.03, w * 0.03);
    // Fan grille: concentric rings and four blades.
    const QPointF c = casing.center();
    // The radius follows the height but must also fit half the casing's width: in the logo it is
    // 74.8 against 93. A much narrower rectangle would push the grille out of the casing.
    const qreal radius = casing.height() * 0.34;
    for (int i = 1; i <= 3; ++i) {
        p.drawEllipse(c, radius * i / 3.0, radius * i / 3.0);
    }
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(c);
        // The blades stand at 20, 110, 200 and 290 degrees. The save and restore around each one
        // keep the rotations from adding up.
        p.rotate(i * 90.0 + 20.0);
        QPainterPath blade;
        blade.moveTo(0, 0);
        blade.cubicTo(radius * 0.3, -radius * 0.35, radius * 0.85, -radius * 0.25, radius * 0.9, 0);
        blade.cubicTo(radius * 0.6, radius * 0.1, radius * 0.25, radius * 0.1, 0, 0);
        p.setBrush(linea);
        p.drawPath(blade);
        // This also drops the blade's solid brush, so the air curves below are stroked and not
        // filled.
        p.restore();
    }
    // Louvres and the warm air.
    p.setPen(QPen(aria, w * 0.02, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        // The streams leave at 20, 40, 60 and 80% of the casing's height.
        const qreal y = casing.top() + casing.height() * (0.2 + 0.2 * i);
        QPainterPath flow;
        flow.moveTo(casing.right() + w * 0.04, y);
        flow.cubicTo(casing.right() + w * 0.15, y - w * 0.04, casing.right() + w * 0.22, y + w * 0.04,
                     r.right(), y);
        p.drawPath(flow);
    }
    p.restore();
}

// The program's name in bold white, in the given height, within `r`.
void scriviTitolo(QPainter& p, const QRectF& r, int altezza) {
    QFont titolo(QStringLiteral("Sans Serif"));
    // A size in pixels keeps the title in proportion to the picture whatever the screen's
    // resolution; a size in points would not.
    titolo.setPixelSize(altezza);
    titolo.setBold(true);
    p.setFont(titolo);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ventilari"));
}

// A picture filled with a gradient from `da` to `a`, across (`orizzontale`) or down.
QPixmap sfumatura(int w, int h, const QColor& da, const QColor& a, bool orizzontale) {
    QPixmap pixmap(w, h);
    QPainter p(&pixmap);
    // One end coordinate stays 0, so the colour changes along a single axis.
    QLinearGradient gradient(0, 0, orizzontale ? w : 0, orizzontale ? 0 : h);
    gradient.setColorAt(0, da);
    gradient.setColorAt(1, a);
    // A new pixmap has undefined contents, so the fill must cover all of it.
    p.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

QPixmap nuovaPixmap(int w, int h, const QColor& fondo) {
    QPixmap pixmap(w, h);
    pixmap.fill(fondo);
    return pixmap;
}

} // namespace

QPixmap logo() {
    // The coordinates below are fixed for 800 by 600; another size would need them all changed.
    QPixmap pixmap = sfumatura(800, 600, kBlu, kBluScuro, false);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    disegnaAerotermo(p, QRectF(60, 150, 300, 220), Qt::white, kCaldo);
    scriviTitolo(p, QRectF(390, 170, 400, 100), 72);
    QFont sotto(QStringLiteral("Sans Serif"));
    sotto.setPixelSize(26);
    p.setFont(sotto);
    p.setPen(kAria);
    p.drawText(QRectF(394, 270, 360, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("2.0"));
    p.fillRect(QRectF(0, 520, 800, 4), kCaldo);
    p.setPen(kAria);
    p.drawText(QRectF(40, 535, 720, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velmora"));
    return pixmap;
}

QPixmap sfondoPrincipale() {
    // The palette is read at the time of the call, so a picture already made does not follow a
    // later change of desktop colours.
    const QColor fondo = QApplication::palette().color(QPalette::Dark);
    QPixmap pixmap = nuovaPixmap(1638, 1228, fondo);
    QPainter p(&pixmap);
    // The drawing is centred, with its corner at 639, 494. Line and air share a shade slightly
    // lighter than the background, so it shows only as a faint mark.
    disegnaAerotermo(p, QRectF(1638 / 2.0 - 180, 1228 / 2.0 - 120, 360, 240), fondo.lighter(112),
                     fondo.lighter(112));
    return pixmap;
}

QPixmap bandaInformazioni(int larghezza) {
    QPixmap pixmap = sfumatura(larghezza, 90, kBluScuro, kBlu, true);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    disegnaAerotermo(p, QRectF(16, 14, 96, 62), Qt::white, kCaldo);
    // The title starts at 130, right of the drawing, and ends 10 pixels before the edge: a band
    // 400 wide leaves it 260.
    scriviTitolo(p, QRectF(130, 0, larghezza - 140, 90), 34);
    return pixmap;
}

namespace {

// A magnifying glass with a sign or a frame, for the zoom buttons.
QIcon iconaZoom(const QString& chiave) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBluScuro, 3));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(QPen(kBluScuro, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(QPen(kCaldo, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Both signs share the horizontal stroke through the lens centre at 13, 13; only Zoom In adds
    // the vertical one that makes a plus.
    if (chiave == QLatin1String("Zoom In") || chiave == QLatin1String("Zoom Out")) {
        p.drawLine(QPointF(9, 13), QPointF(17, 13));
        if (chiave == QLatin1String("Zoom In")) {
            p.drawLine(QPointF(13, 9), QPointF(13, 17));
        }
    } else if (chiave == QLatin1String("Zoom Adatta")) {
        p.drawRect(QRectF(9, 9, 8, 8));
    } else if (chiave == QLatin1String("Zoom Finestra")) {
        p.setPen(QPen(kCaldo, 1.5, Qt::DashLine));
        p.drawRect(QRectF(8, 9, 10, 8));
    } else {
        // Back to the previous view: an arrow turning left.
        QPainterPath arrow;
        // Any key not matched above ends here, an unknown one included, so a mistyped key shows
        // this arrow and raises no error.
        arrow.moveTo(17, 15);
        arrow.cubicTo(17, 9, 11, 9, 10, 12);
        p.drawPath(arrow);
        p.drawLine(QPointF(10, 12), QPointF(8, 9));
        p.drawLine(QPointF(10, 12), QPointF(13, 11));
    }
    return QIcon(pixmap);
}

} // namespace

QIcon iconaProgramma() {
    QIcon icona;
    // Each size is drawn on its own, so the desktop can pick a close match instead of scaling one
    // picture.
    for (const int lato : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(lato, lato);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlu);
        p.drawRoundedRect(QRectF(0, 0, lato, lato), lato * 0.18, lato * 0.18);
        // The unit heater fills the tile; its lines stay at least one pixel wide in the small sizes.
        const qreal margine = lato * 0.12;
        // The top margin of 22% and the height of 56% leave 22% below, which centres the drawing
        // vertically.
        disegnaAerotermo(p, QRectF(margine, lato * 0.22, lato - 2 * margine, lato * 0.56), Qt::white, kCaldo);
        // Painting must end before the icon takes the pixmap.
        p.end();
        icona.addPixmap(pixmap);
    }
    return icona;
}

namespace {

// The icon with a picture of its own for a disabled button: grey and faint. Some styles and icon themes
// grey only coloured pictures, and a black-and-white one would then look the same enabled or not.
QIcon conAspettoDisabilitato(const QIcon& icona) {
    QIcon risultato;
    for (const int lato : {16, 22, 24, 32, 48}) {
        const QPixmap normale = icona.pixmap(lato, QIcon::Normal);
        // An icon without a picture yields a null pixmap at every size, and the result is then an
        // empty icon.
        if (normale.isNull()) {
            continue;
        }
        risultato.addPixmap(normale, QIcon::Normal);
        // This format holds one 32-bit value per pixel, which the QRgb cast below relies on. Its
        // colours are not premultiplied, so the alpha can be cut without rescaling them.
        QImage spenta = normale.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < spenta.height(); ++y) {
            auto* riga = reinterpret_cast<QRgb*>(spenta.scanLine(y));
            for (int x = 0; x < spenta.width(); ++x) {
                // Black becomes 96 and white 96 + 159 = 255, so the grey is lifted yet never
                // exceeds a byte. The alpha falls to two fifths: an opaque 255 becomes 102, and
                // transparent pixels stay transparent.
                const int grigio = 96 + qGray(riga[x]) * 5 / 8;
                riga[x] = qRgba(grigio, grigio, grigio, qAlpha(riga[x]) * 2 / 5);
            }
        }
        QPixmap disabilitata = QPixmap::fromImage(spenta);
        // Keeps the grey picture at the same logical size as the normal one on high-density
        // screens.
        disabilitata.setDevicePixelRatio(normale.devicePixelRatio());
        risultato.addPixmap(disabilitata, QIcon::Disabled);
    }
    return risultato;
}

QIcon iconaPulsanteAbilitato(const QString& chiave) {
    QStyle* style = QApplication::style();
    if (chiave == QLatin1String("esci")) {
        return style->standardIcon(QStyle::SP_DialogCloseButton);
    }
    if (chiave == QLatin1String("nuovo")) {
        return style->standardIcon(QStyle::SP_FileIcon);
    }
    if (chiave == QLatin1String("apri")) {
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    }
    if (chiave == QLatin1String("salva")) {
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    }
    if (chiave == QLatin1String("stampa")) {
        // The icon theme may have no print icon; the style's detailed-view icon then stands in.
        return QIcon::fromTheme(QStringLiteral("document-print"),
                                style->standardIcon(QStyle::SP_FileDialogDetailedView));
    }
    if (chiave == QLatin1String("help")) {
        return style->standardIcon(QStyle::SP_DialogHelpButton);
    }
    // The zoom keys are not checked here, so every remaining key goes to iconaZoom and its
    // fallback.
    return iconaZoom(chiave);
}

} // namespace

QIcon iconaPulsante(const QString& chiave) {
    return conAspettoDisabilitato(iconaPulsanteAbilitato(chiave));
}

} // namespace Immagini
