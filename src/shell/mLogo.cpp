/*
 * Builds the frameless start-up window around its picture, centres it in the available area of its
 * screen and, as the last step of construction, has the settings read through
 * modGenerale::LeggiIni.
 */
#include "shell/mLogo.h"

#include "core/Impostazioni.h"
#include "shell/kit/Immagini.h"

#include <QLabel>
#include <QScreen>

mLogo::mLogo(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("mLogo"));
    auto* picture = new QLabel(this);
    picture->setPixmap(Immagini::logo());
    picture->move(0, 0);
    picture->resize(picture->pixmap().size());
    // The window takes the picture's size.
    setFixedSize(picture->size());
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    modGenerale::LeggiIni();
}
