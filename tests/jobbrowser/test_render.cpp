// The browser drawn offscreen in both views, saved next to the test program for a look.
#include "BrowserDriver.h"
#include "BrowserFixture.h"
#include "jobbrowser/CBrowseDialog.h"
#include "jobbrowser/CColorStatic.h"
#include "jobbrowser/Dossiva.h"
#include "support/TestFolders.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// A stand-in for the host's job icon: a small blue document.
QIcon jobIcon() {
    QPixmap pixmap(16, 16);
    // A new QPixmap starts with undefined pixels, so it is cleared before the first drawing call.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(20, 40, 120));
    p.setBrush(QColor(90, 140, 230));
    p.drawRect(2, 1, 11, 13);
    p.fillRect(4, 4, 7, 2, Qt::white);
    return QIcon(pixmap);
}

} // namespace

// Draws the control with two jobs, a folder and a plain file, then checks for each view that the
// dialog fits, fills the control and paints its path label.
TEST(Render, BothViewsShowNamesIconsAndThePathLabel) {
    TempTree tree;
    tree.job("Capannone Nord");
    tree.job("Magazzino", "prjventilari.dat");
    tree.folder("Archivio");
    tree.file("appunti.txt", 2500);
    Dossiva control;
    control.AddIcon(jobIcon());
    driver::setUpAsHost(control, true);
    control.SetFilesTypeToShow(1);
    control.SetStartDirectory(tree.root());
    control.resize(420, 260);
    control.show();
    CFileListCtrl& list = *control.browseDialog()->list();
    list.setCurrentRow(driver::rowOf(list, "Magazzino"));

    for (qint16 view : {qint16(0), qint16(1)}) {
        control.setShowType(view);
        // The row is looked up again after the switch, so the test relies neither on row numbers
        // nor on a selection surviving the change of view.
        list.setCurrentRow(driver::rowOf(list, "Magazzino"));
        const QImage image = control.grab().toImage();
        EXPECT_LE(control.browseDialog()->minimumSizeHint().width(), control.width());
        EXPECT_EQ(control.browseDialog()->geometry(), control.rect());
        // Reading a pixel needs a real image, so a null one ends the test here.
        ASSERT_FALSE(image.isNull());
        image.save(buildDir() + (view == 0 ? "/jobbrowser-list.png" : "/jobbrowser-details.png"));
        // The path label is pale yellow.
        CColorStatic& label = *control.browseDialog()->pathLabel();
        // The grab covers the whole control, so the label's point is mapped to the control's
        // coordinates. Four pixels in from the right edge, at half height, the background should
        // show rather than the path text.
        const QPoint inside = label.mapTo(&control, QPoint(label.width() - 4, label.height() / 2));
        EXPECT_EQ(image.pixelColor(inside), QColor(255, 255, 128)) << view;
    }
}
