#pragma once

#include <QPixmap>

// The control's pictures, drawn in code so that the library carries no binary resources: the item
// images of the file list and the images of the three view buttons and of the places combo.
namespace DossivaIcons {

QPixmap folder();      // 16 x 16, item image 0
QPixmap file();        // 16 x 16, item image 1
QPixmap up();          // 15 x 13, an open folder with an arrow
QPixmap listView();    // 16 x 14
QPixmap detailsView(); // 16 x 14
QPixmap place();       // 16 x 16, a drive for the places combo

} // namespace DossivaIcons
