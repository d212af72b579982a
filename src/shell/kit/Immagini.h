#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn in code so the program carries no binary artwork: the logo, the main
// window's background, the about box's band and the toolbar icons.
namespace Immagini {

// The logo window's picture, 800 x 600 pixels.
QPixmap logo();
// The picture behind the main window's MDI area, 1638 x 1228 pixels.
QPixmap sfondoPrincipale();
// The band across the top of the about box.
QPixmap bandaInformazioni(int larghezza);
// The program's window icon: the unit heater on a blue tile, in the sizes desktops ask for.
QIcon iconaProgramma();
// The toolbar icon of a toolbar key ("esci", "nuovo", "apri", "salva", "stampa", "Zoom In", ...).
QIcon iconaPulsante(const QString& chiave);

} // namespace Immagini
