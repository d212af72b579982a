// The view buttons and the path label of the browser.
#include "BrowserDriver.h"
#include "jobbrowser/CBrowseDialog.h"
#include "jobbrowser/CColorStatic.h"
#include "jobbrowser/CHoverButton.h"
#include "jobbrowser/Dossiva.h"

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Sends the button what a real click would: the pointer comes in, then the left button goes down
// and up at the centre. The enter event goes first because sendEvent moves no real pointer, so the
// button would not learn otherwise that the pointer is over it.
void click(CHoverButton& button) {
    const QPoint centre = button.rect().center();
    const QPointF local(centre);
    QEnterEvent enter(local, local, QPointF(button.mapToGlobal(centre)));
    QApplication::sendEvent(&button, &enter);
    driver::mouse(&button, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    driver::mouse(&button, QEvent::MouseButtonRelease, centre, Qt::LeftButton);
}

} // namespace

TEST(HoverButton, StickyButtonStaysCheckedOrFlips) {
    CHoverButton button;
    button.resize(22, 22);
    button.show();
    button.m_bSticky = true;
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    click(button);
    EXPECT_TRUE(button.m_bChecked);
    click(button);
    EXPECT_FALSE(button.m_bChecked); // flips by default
    button.m_bFlipOnClick = false;
    // Two clicks tell setting from flipping: the button starts unchecked, so a flipping one would
    // end unchecked again, while one that only sets stays checked.
    click(button);
    click(button);
    EXPECT_TRUE(button.m_bChecked); // sets when told not to flip
    // Counts all four clicks, including the last one, which left the checked state as it was.
    EXPECT_EQ(clicked.count(), 4);
    // No leave event was sent, so the button still counts the pointer as over it until ClearHover.
    EXPECT_TRUE(button.isHot());
    button.ClearHover();
    EXPECT_FALSE(button.isHot());
}

TEST(HoverButton, ExactlyOneViewButtonIsCheckedAfterAnyClick) {
    Dossiva control;
    control.resize(400, 250);
    control.show();
    CBrowseDialog& dialog = *control.browseDialog();
    click(*dialog.detailsButton());
    EXPECT_EQ(dialog.list()->m_nView, CFileListCtrl::DetailsView);
    EXPECT_TRUE(dialog.detailsButton()->m_bChecked);
    EXPECT_FALSE(dialog.listButton()->m_bChecked);
    // A click from the keyboard (the pointer elsewhere) switches the view and checks its button too.
    dialog.listButton()->click();
    EXPECT_EQ(dialog.list()->m_nView, CFileListCtrl::ListView);
    EXPECT_TRUE(dialog.listButton()->m_bChecked);
    EXPECT_FALSE(dialog.detailsButton()->m_bChecked);
    // Clicking the button of the view already in use must not uncheck it, or no view button would
    // be checked.
    click(*dialog.listButton());
    EXPECT_TRUE(dialog.listButton()->m_bChecked);
    EXPECT_FALSE(dialog.detailsButton()->m_bChecked);
}

TEST(ColorStatic, PaleYellowWhileEnabledSystemColoursWhenDisabled) {
    CColorStatic label;
    label.setText(QStringLiteral("/jobs/"));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(255, 255, 128));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::black));
    label.setEnabled(false);
    // The yellow must go while disabled and come back when enabled again, so the colour follows
    // the state and is not set just once.
    EXPECT_NE(label.palette().color(QPalette::Window), QColor(255, 255, 128));
    label.setEnabled(true);
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(255, 255, 128));
}
