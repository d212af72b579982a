/*
 * Builds a dialog's heading label, coloured from the desktop and left without text until the form
 * translation fills it by number.
 */
#include "shell/kit/HeadingBand.h"

#include "shell/kit/SystemColours.h"
#include "shell/kit/TraduciForm.h"

#include <QLabel>

QLabel* makeHeadingBand(int numeroTesto, QWidget* parent) {
    auto* band = new QLabel(parent);
    modLingua::impostaNumeroTesto(band, numeroTesto);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    font.setBold(true);
    band->setFont(font);
    // A label leaves its background unpainted by default, so the workspace colour needs this.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, SystemColours::appWorkspace());
    palette.setColor(QPalette::WindowText, SystemColours::highlightText());
    band->setPalette(palette);
    band->setMargin(4);
    return band;
}
