/*
 * Drives two picture button bars, sdBar with titles below its pictures and sdBarEX with list rows,
 * through synthetic QTest mouse events. Results are read three ways: element geometry converted to
 * twips, BtnClick and other signals caught by QSignalSpy, and pixels grabbed from the rendered
 * widgets. Two fixtures build the bars in the order the tests rely on: the last index first, then
 * the buttons, then Refresh to lay them out, then showing the window. Hover state is followed
 * through BottoneEvidenziato, which gives the framed button's index or Nessuno, and pressed state
 * through BottonePremuto.
 */
#include "shell/kit/SystemColours.h"
#include "shell/kit/sdBar.h"
#include "shell/kit/sdBarEX.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A picture of one flat colour, so the pixels of the frame and border stand out against it.
QPixmap square(int size, QColor colour) {
    QPixmap p(size, size);
    p.fill(colour);
    return p;
}

// Converts an element's pixel geometry, relative to its parent, with the bar's own scale. At 96
// dpi a pixel is 1440 / 96 = 15 twips, so a 32-pixel picture measures 480.
QRect twips(const PictureButtonBar& bar, const QWidget* element) {
    const QRect g = element->geometry();
    return {bar.tw(g.x()), bar.tw(g.y()), bar.tw(g.width()), bar.tw(g.height())};
}

// Renders the widget afresh at each call, so a colour read here reflects the current state. The
// point is in the widget's own pixels, not the bar's.
QColor pixelOf(QWidget* widget, QPoint at) {
    return widget->grab().toImage().pixelColor(at);
}

// A workflow bar as the project window sets it up: buttons 0 to last, 32-pixel pictures, a window
// that shows it at 100 x 600 pixels (1500 x 9000 twips at 96 dpi).
struct BarFixture {
    QWidget window;
    // Owned by window through the Qt parent link, so the fixture never deletes it.
    sdBar* bar;

    // The argument is the highest index, not a count: BarFixture(3) makes four buttons, 0 to 3.
    // Style 0 gives push buttons, style 1 radio buttons that stay pressed.
    explicit BarFixture(int last, qint32 style = 0) {
        window.resize(300, 600);
        bar = new sdBar(&window);
        bar->setGeometry(0, 0, 100, 600);
        bar->setNumBottoni(qint16(last));
        for (int i = 0; i <= last; ++i) {
            bar->xAddBottone(qint16(i), QStringLiteral("Pagina %1").arg(i), QStringLiteral("tip %1").arg(i),
                             square(32, QColor(0, 0, 160)), square(32, QColor(90, 90, 90)), style,
                             QStringLiteral("key%1").arg(i));
        }
        // Must follow the adds, because titles are measured and buttons placed here; a title
        // changed later needs another Refresh before the layout follows.
        bar->Refresh();
        bar->setCaptionTitle(QStringLiteral("Funzioni"));
        window.show();
        // EXPECT rather than ASSERT, since googletest's fatal assertions return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(sdBar, TwipsFollowTheScreensLogicalDpi) {
    BarFixture f(0);
    // Fatal, because the twip figures in this test hold at 15 twips to the pixel: 345 / 15 = 23
    // pixels, the height of the caption.
    ASSERT_EQ(f.bar->logicalDpiX(), 96) << "the tests below assume the offscreen screen's 96 dpi";
    EXPECT_EQ(f.bar->tw(1), 15);
    EXPECT_EQ(f.bar->px(345), 23);
}

TEST(sdBar, ButtonsAreLaidOutUnderTheCaptionWithTheirTitles) {
    BarFixture f(3);
    sdBar& bar = *f.bar;
    EXPECT_EQ(twips(bar, bar.captionButton()), QRect(0, 0, 1500, 345));
    EXPECT_EQ(bar.CaptionTitle(), QStringLiteral("Funzioni"));
    ASSERT_NE(bar.picture(3), nullptr);
    EXPECT_EQ(bar.picture(4), nullptr);

    // The title height depends on the font, so it is measured from the first label and fed into
    // the expected positions instead of being fixed.
    const int lh = twips(bar, bar.label(0)).height();
    EXPECT_GT(lh, 0);
    // The first picture starts 60 twips below the 345-twip caption: 345 + 60 = 405.
    int y = 405;
    for (qint16 i = 0; i <= 3; ++i) {
        // (1500 - 480) / 2 = 510 twips: the pictures are centred
        EXPECT_EQ(twips(bar, bar.picture(i)), QRect(510, y, 480, 480)) << i;
        EXPECT_EQ(twips(bar, bar.label(i)), QRect(0, y + 480 + 60, 1500, lh)) << i;
        // Of the 240 twips, 60 separate the picture from its title and the other 180 separate the
        // title from the next picture.
        y += 480 + lh + 240;
    }
}

TEST(sdBar, WrappedTitleMakesItsButtonTallerAfterRefresh) {
    BarFixture f(2);
    sdBar& bar = *f.bar;
    const int before = twips(bar, bar.picture(2)).y();
    const int oneLine = twips(bar, bar.label(1)).height();
    // Adding at an index already filled replaces that button's title. This one is too long for the
    // 100-pixel bar and has to wrap.
    bar.xAddBottone(1, QStringLiteral("Calcolo delle tubazioni di mandata"), {}, QPixmap(), QPixmap());
    EXPECT_EQ(twips(bar, bar.picture(2)).y(), before) << "titles are measured by Refresh";
    bar.Refresh();
    const int wrapped = twips(bar, bar.label(1)).height();
    EXPECT_GE(wrapped, 2 * oneLine);
    // Button 2 moves down by exactly the height the title above it gained; the gaps stay as they
    // were.
    EXPECT_EQ(twips(bar, bar.picture(2)).y(), before + wrapped - oneLine);
}

TEST(sdBar, LastIndexCountsTheButtonsAndBoundsTheAdds) {
    BarFixture none(0);
    // NumBottoni returns the last index, so 0 means a bar with one button, not an empty one.
    EXPECT_EQ(none.bar->NumBottoni(), 0);
    EXPECT_NE(none.bar->picture(0), nullptr);
    EXPECT_EQ(none.bar->picture(1), nullptr);

    BarFixture f(3);
    EXPECT_TRUE(f.bar->picture(3) != nullptr);
    // With 3 as the last index, 4 and -1 fall just outside the range at either end. Both adds
    // report false, and button 3 keeps its title.
    EXPECT_FALSE(f.bar->xAddBottone(4, QStringLiteral("x"), {}, square(32, Qt::red), QPixmap()));
    EXPECT_FALSE(f.bar->xAddBottone(-1, QStringLiteral("x"), {}, square(32, Qt::red), QPixmap()));
    EXPECT_EQ(f.bar->label(3)->text(), QStringLiteral("Pagina 3"));

    // Setting the count again rebuilds blank buttons that must be given again.
    f.bar->setNumBottoni(1);
    EXPECT_EQ(f.bar->picture(2), nullptr);
    EXPECT_TRUE(f.bar->label(0)->text().isEmpty());
    EXPECT_TRUE(f.bar->label(1)->text().isEmpty());
}

TEST(sdBar, ButtonUnderThePointerIsFramedUntilThePointerLeavesIt) {
    BarFixture f(2);
    sdBar& bar = *f.bar;
    QWidget* pic = bar.picture(1);
    EXPECT_EQ(bar.BottoneEvidenziato(), PictureButtonBar::Nessuno);

    // A real movement event is needed to frame a button; before it the bar reports Nessuno even
    // though it is already on screen.
    QTest::mouseMove(pic, QPoint(10, 10));
    EXPECT_EQ(bar.BottoneEvidenziato(), 1);
    // White light edges on the top and left, black dark edges 2 pixels inside the bottom and right.
    EXPECT_EQ(pixelOf(pic, {0, 10}), QColor(255, 255, 255));
    EXPECT_EQ(pixelOf(pic, {10, 0}), QColor(255, 255, 255));
    // The picture is 32 pixels wide, so its last column is 31 and the dark edge is looked for at
    // 30; the same holds for the rows in the next check.
    EXPECT_EQ(pixelOf(pic, {30, 10}), QColor(0, 0, 0));
    EXPECT_EQ(pixelOf(pic, {10, 30}), QColor(0, 0, 0));
    EXPECT_EQ(pixelOf(pic, {10, 10}), QColor(0, 0, 160));

    // Down onto the title: still on the button.
    QTest::mouseMove(bar.label(1), QPoint(bar.label(1)->width() / 2, 3));
    EXPECT_EQ(bar.BottoneEvidenziato(), 1);
    EXPECT_EQ(pixelOf(pic, {0, 10}), QColor(255, 255, 255));

    // Onto the bar's own surface below the last button: the frame goes at once.
    QTest::mouseMove(&bar, QPoint(50, 590));
    EXPECT_EQ(bar.BottoneEvidenziato(), PictureButtonBar::Nessuno);
    EXPECT_NE(pixelOf(pic, {0, 10}), QColor(255, 255, 255));
    EXPECT_NE(pixelOf(pic, {10, 30}), QColor(0, 0, 0));

    QTest::mouseMove(bar.picture(0), QPoint(5, 5));
    EXPECT_EQ(bar.BottoneEvidenziato(), 0);
    QTest::mouseMove(bar.picture(2), QPoint(5, 5)); // leaves button 0 first, then frames button 2
    // After the first movement the test requires no more than that button 0 has lost its frame.
    // The second movement, one pixel further, is what must leave button 2 framed.
    EXPECT_NE(bar.BottoneEvidenziato(), 0);
    QTest::mouseMove(bar.picture(2), QPoint(6, 6));
    EXPECT_EQ(bar.BottoneEvidenziato(), 2);
    EXPECT_NE(pixelOf(bar.picture(0), {0, 10}), QColor(255, 255, 255));
}

TEST(sdBar, PressRaisesBtnClickWithIndexAndKeyForAnyMouseButton) {
    BarFixture f(2);
    sdBar& bar = *f.bar;
    QSignalSpy clicks(&bar, &sdBar::BtnClick);

    QTest::mouseMove(bar.picture(1), QPoint(10, 10));
    QTest::mousePress(bar.picture(1), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(bar.picture(1), Qt::LeftButton, {}, QPoint(10, 10));
    // No movement precedes this press: a button need not be framed first to be clicked, and the
    // right mouse button counts like the left.
    QTest::mousePress(bar.picture(2), Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseRelease(bar.picture(2), Qt::RightButton, {}, QPoint(3, 3));

    // Two press and release pairs give two signals, so a release adds none. The check is fatal
    // because the lines below index into the list.
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0][0].value<qint16>(), 1);
    EXPECT_EQ(clicks[0][1].toString(), QStringLiteral("key1"));
    EXPECT_EQ(clicks[1][0].value<qint16>(), 2);
    EXPECT_EQ(clicks[1][1].toString(), QStringLiteral("key2"));
    EXPECT_FALSE(bar.BottonePremuto(1)) << "push buttons are never pressed";

    // A press over a title while its button is framed reaches the button. (The first movement still goes
    // to button 2, which held the capture, and only sees the pointer leave it.)
    QTest::mouseMove(bar.label(0), QPoint(bar.label(0)->width() / 2, 2));
    QTest::mouseMove(bar.label(0), QPoint(bar.label(0)->width() / 2, 3));
    EXPECT_EQ(bar.BottoneEvidenziato(), 0);
    QTest::mousePress(bar.label(0), Qt::LeftButton, {}, QPoint(bar.label(0)->width() / 2, 3));
    ASSERT_EQ(clicks.size(), 3);
    EXPECT_EQ(clicks[2][0].value<qint16>(), 0);
}

// A press on a push button takes the frame off at once. The check after the release follows a
// one-pixel movement, so it shows that the frame is back by the time the pointer moves again.
TEST(sdBar, PushButtonPressErasesTheFrameAndReleaseBringsItBack) {
    BarFixture f(1);
    sdBar& bar = *f.bar;
    QWidget* pic = bar.picture(0);
    QTest::mouseMove(pic, QPoint(10, 10));
    QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(bar.BottoneEvidenziato(), PictureButtonBar::Nessuno);
    EXPECT_NE(pixelOf(pic, {0, 10}), QColor(255, 255, 255));
    QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(pic, QPoint(11, 11));
    EXPECT_EQ(bar.BottoneEvidenziato(), 0);
    EXPECT_EQ(pixelOf(pic, {0, 10}), QColor(255, 255, 255));
}

TEST(sdBar, RadioButtonStaysPressedUntilAnotherIsPressed) {
    BarFixture f(2, 1);
    sdBar& bar = *f.bar;
    QSignalSpy clicks(&bar, &sdBar::BtnClick);
    // Sampled while no button is pressed: this is the baseline corner colour that the pressed look
    // must differ from below.
    const QColor sunkenEdge = pixelOf(bar.picture(1), {0, 0});

    QTest::mouseClick(bar.picture(1), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(bar.BottonePremuto(1));
    EXPECT_FALSE(bar.BottonePremuto(0));
    EXPECT_FALSE(bar.BottonePremuto(2));
    // The pressed button shows its sunken border instead of the hover frame.
    EXPECT_NE(pixelOf(bar.picture(1), {0, 0}), sunkenEdge);
    EXPECT_NE(pixelOf(bar.picture(1), {0, 10}), QColor(255, 255, 255));

    QTest::mouseClick(bar.picture(1), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(bar.BottonePremuto(1)) << "pressing it again leaves it pressed";
    // The second click changed no state but still raised BtnClick, so a host must expect repeated
    // clicks on the button that is already pressed.
    EXPECT_EQ(clicks.size(), 2);

    QTest::mouseClick(bar.picture(2), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(bar.BottonePremuto(1));
    EXPECT_TRUE(bar.BottonePremuto(2));

    // Setting a radio button from code follows the same rule as a click: button 0 becomes pressed
    // and button 2, pressed until now, is released.
    bar.setBottonePremuto(0, true);
    EXPECT_TRUE(bar.BottonePremuto(0));
    EXPECT_FALSE(bar.BottonePremuto(2));
    bar.setBottonePremuto(1, false); // releases every button of the bar
    for (qint16 i = 0; i <= 2; ++i) {
        EXPECT_FALSE(bar.BottonePremuto(i)) << i;
    }
    // Reading the state of an index outside 0 to 2 gives false instead of failing.
    EXPECT_FALSE(bar.BottonePremuto(7));
    bar.setBottonePremuto(7, true); // out of range: ignored
}

TEST(sdBar, PushButtonsIgnoreThePressedSetter) {
    BarFixture f(1, 0);
    f.bar->setBottonePremuto(0, true);
    EXPECT_FALSE(f.bar->BottonePremuto(0));
    // One style is listed per button, so a last index of 1 gives two entries, both 0 for push
    // buttons.
    EXPECT_EQ(f.bar->StiliBottoni(), (QVector<qint32>{0, 0}));
}

TEST(sdBar, DisabledButtonShowsItsDisabledLookAndTakesNoPress) {
    BarFixture f(2);
    sdBar& bar = *f.bar;
    QSignalSpy clicks(&bar, &sdBar::BtnClick);
    bar.setBottoneAbilitato(1, false);
    EXPECT_FALSE(bar.BottoneAbilitato(1));
    EXPECT_TRUE(bar.BottoneAbilitato(0));
    EXPECT_FALSE(bar.BottoneAbilitato(9));
    bar.setBottoneAbilitato(9, true); // ignored

    // The fixture gives each button a blue picture for the enabled state and a grey one (90, 90,
    // 90) for the disabled state, so the centre colour tells which one is shown.
    EXPECT_EQ(pixelOf(bar.picture(1), {10, 10}), QColor(90, 90, 90));
    EXPECT_EQ(pixelOf(bar.picture(0), {10, 10}), QColor(0, 0, 160));
    // The title's colour is set through the label's style sheet, so the test looks for the
    // colour's name in that text rather than grabbing antialiased letters.
    EXPECT_TRUE(bar.label(1)->styleSheet().contains(SystemColours::inactiveBorder().name()));

    QTest::mouseMove(bar.picture(1), QPoint(10, 10));
    EXPECT_EQ(bar.BottoneEvidenziato(), PictureButtonBar::Nessuno);
    QTest::mouseClick(bar.picture(1), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.size(), 0);

    bar.setBottoneAbilitato(1, true);
    EXPECT_EQ(pixelOf(bar.picture(1), {10, 10}), QColor(0, 0, 160));
    EXPECT_TRUE(bar.label(1)->styleSheet().contains(SystemColours::highlightText().name()));
    QTest::mouseClick(bar.picture(1), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.size(), 1);
}

TEST(sdBar, SurfaceMovesAndCaptionClicksReachTheHost) {
    BarFixture f(0);
    sdBar& bar = *f.bar;
    QSignalSpy moves(&bar, &sdBar::MouseMove);
    QSignalSpy caption(&bar, &sdBar::CaptionClick);
    QTest::mouseMove(&bar, QPoint(20, 500));
    // The number of movement events delivered is not fixed, so at least one is asked for and the
    // last one is examined.
    ASSERT_GE(moves.size(), 1);
    // The third and fourth arguments are the position in twips: 20 x 15 = 300 across and 500 x 15
    // = 7500 down.
    EXPECT_EQ(moves.last()[2].toFloat(), 300.0f);
    EXPECT_EQ(moves.last()[3].toFloat(), 7500.0f);
    QTest::mouseClick(bar.captionButton(), Qt::LeftButton);
    EXPECT_EQ(caption.size(), 1);
}

TEST(sdBar, PicturesFromFilesLoadWhenTheFileHoldsOne) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(square(24, Qt::darkGreen).save(png));
    sdBar bar;
    bar.setNumBottoni(1);
    // The add succeeds although the second file, the disabled picture, does not exist.
    EXPECT_TRUE(bar.xAddBottoneEX(0, QStringLiteral("a"), {}, png, dir.filePath(QStringLiteral("none.png"))));
    EXPECT_EQ(bar.picture(0)->size(), QSize(24, 24)) << "the picture element takes its picture's size";
    // The reverse case: here the enabled picture is the absent one. Disabling button 1 then shows
    // the green picture that did load.
    EXPECT_TRUE(bar.xAddBottoneEX(1, QStringLiteral("b"), {}, dir.filePath(QStringLiteral("none.png")), png));
    bar.setBottoneAbilitato(1, false);
    EXPECT_EQ(pixelOf(bar.picture(1), {5, 5}), QColor(Qt::darkGreen));
}

struct ListFixture {
    QWidget window;
    sdBarEX* bar;

    // As in the other fixture, last is the highest index. The 200-pixel bar is 3000 twips wide,
    // and these rows take no style argument.
    explicit ListFixture(int last) {
        window.resize(300, 400);
        bar = new sdBarEX(&window);
        bar->setGeometry(0, 0, 200, 400);
        bar->setNumBottoni(qint16(last));
        for (int i = 0; i <= last; ++i) {
            bar->xAddBottone(qint16(i), QStringLiteral("Tubo %1").arg(i), {}, square(16, QColor(0, 120, 0)),
                             square(16, Qt::gray), QStringLiteral("t%1").arg(i));
        }
        bar->Refresh();
        bar->setCaptionTitle(QStringLiteral("Oggetti"));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(sdBarEX, RowsAreLaidOutAsAList) {
    ListFixture f(3);
    sdBarEX& bar = *f.bar;
    EXPECT_EQ(twips(bar, bar.captionButton()), QRect(0, 0, 3000, 345));
    const int lh = twips(bar, bar.label(0)).height();
    for (qint16 i = 0; i <= 3; ++i) {
        // A row takes 375 twips: a 315-twip picture square, 21 pixels, and a 60-twip gap. Row 2
        // therefore starts at 405 + 750 = 1155 twips. The 16-pixel pictures are given the full
        // square.
        EXPECT_EQ(twips(bar, bar.picture(i)), QRect(60, 405 + 375 * i, 315, 315)) << i;
        // The title starts 15 twips right of the picture's edge (60 + 315 + 15 = 390) and 60 below
        // its top. It is as wide as the whole bar, so its right end lies beyond the bar's edge.
        EXPECT_EQ(twips(bar, bar.label(i)), QRect(390, 465 + 375 * i, 3000, lh)) << i;
    }
}

TEST(sdBarEX, FrameRunsAroundTheHoveredRowAndPressesReachTheHost) {
    ListFixture f(3);
    sdBarEX& bar = *f.bar;
    QSignalSpy clicks(&bar, &sdBarEX::BtnClick);

    QTest::mouseMove(bar.picture(2), QPoint(5, 5));
    EXPECT_EQ(bar.BottoneEvidenziato(), 2);
    // Row 2's picture starts 405 + 750 twips down: 77 px; the frame's top is one pixel above it.
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(100, 76), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(0, 85), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(194, 85), QColor(0, 0, 0)); // 90 twips short of the right edge
    // The picture covers pixel rows 77 to 97, so the bottom edge at 98 lies just outside it. This
    // is why the whole bar is grabbed here, not the picture element.
    EXPECT_EQ(image.pixelColor(100, 98), QColor(0, 0, 0));

    // Over the row's title: still the row.
    QTest::mouseMove(bar.label(2), QPoint(10, 5));
    EXPECT_EQ(bar.BottoneEvidenziato(), 2);
    QTest::mousePress(bar.label(2), Qt::RightButton, {}, QPoint(10, 5));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<qint16>(), 2);
    EXPECT_EQ(clicks[0][1].toString(), QStringLiteral("t2"));
    // The press alone removes the frame; no release has been sent yet.
    EXPECT_EQ(bar.BottoneEvidenziato(), PictureButtonBar::Nessuno);
    EXPECT_NE(bar.grab().toImage().pixelColor(100, 76), QColor(255, 255, 255));
}

// A click leaves its row unframed; a second click at the same spot, with no movement between, is a
// click too, on the title as on the picture.
TEST(sdBarEX, ASecondPressWithoutMovingIsAClickAgain) {
    ListFixture f(2);
    sdBarEX& bar = *f.bar;
    QSignalSpy clicks(&bar, &sdBarEX::BtnClick);
    // The cast gives both list entries the same type, without which the braced list could not be
    // deduced.
    for (QWidget* w : {static_cast<QWidget*>(bar.label(1)), bar.picture(1)}) {
        // Emptied for each element, so that the two clicks counted below belong to the title alone
        // or to the picture alone.
        clicks.clear();
        QTest::mouseMove(w, QPoint(5, 5));
        for (int volta = 0; volta < 2; ++volta) {
            QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 5));
        }
        ASSERT_EQ(clicks.size(), 2);
        EXPECT_EQ(clicks[1][0].value<qint16>(), 1);
    }
}

// A picture larger than the row's 315-twip square is shrunk into it whole: its far corner shows.
TEST(sdBarEX, APictureLargerThanItsRowIsShrunkNotCut) {
    ListFixture f(0);
    sdBarEX& bar = *f.bar;
    QPixmap grande(32, 32);
    grande.fill(QColor(0, 0, 160));
    {
        QPainter g(&grande);
        // The red corner covers pixels 24 to 31 of 32. Shrunk to the 21-pixel square it starts
        // near 24 x 21 / 32 = 15.75, so pixel 19 is red; a picture cut at 21 pixels would show
        // blue there.
        g.fillRect(24, 24, 8, 8, QColor(200, 0, 0));
    }
    bar.xAddBottone(0, QStringLiteral("Tubo"), {}, grande, grande);
    bar.Refresh();
    QWidget* pic = bar.picture(0);
    const QImage image = pic->grab().toImage();
    const QColor angolo = image.pixelColor(pic->width() - 2, pic->height() - 2);
    // Limits instead of an exact colour leave room for blending when the picture is scaled.
    EXPECT_GT(angolo.red(), 150) << "the picture's red corner at the element's corner";
    EXPECT_LT(angolo.blue(), 100);
}

TEST(sdBarEX, SingleButtonListOfTheDoorCurtainPage) {
    ListFixture f(0);
    EXPECT_NE(f.bar->picture(0), nullptr);
    EXPECT_EQ(f.bar->picture(1), nullptr);
    // A last index of 0 leaves room for a single row, so index 1 is refused.
    EXPECT_FALSE(f.bar->xAddBottone(1, QStringLiteral("x"), {}, QPixmap(), QPixmap()));
}

} // namespace

namespace {

TEST(sdBar, DisabledBarFramesNothingAndTakesNoPress) {
    BarFixture f(1);
    QSignalSpy clicks(f.bar, &sdBar::BtnClick);
    f.bar->setEnabled(false);
    EXPECT_FALSE(f.bar->Enabled());
    QTest::mouseMove(f.bar->picture(0), QPoint(10, 10));
    QTest::mouseClick(f.bar->picture(0), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(f.bar->BottoneEvidenziato(), PictureButtonBar::Nessuno);
    EXPECT_EQ(clicks.size(), 0);
    // Disabling the bar blocks its buttons without altering their own flags, so the two states
    // must be kept apart.
    EXPECT_TRUE(f.bar->BottoneAbilitato(0)) << "the buttons keep their own state";
}

TEST(sdBar, HostMayRebuildTheBarFromItsClickHandler) {
    BarFixture f(3);
    sdBar& bar = *f.bar;
    // The handler replaces the buttons while the press on one of them is still being handled. The
    // bar must not touch the old button after raising BtnClick.
    QObject::connect(&bar, &sdBar::BtnClick, &bar, [&bar](qint16, const QString&) {
        bar.setNumBottoni(1);
        bar.xAddBottone(0, QStringLiteral("a"), {}, square(32, Qt::red), QPixmap());
        bar.xAddBottone(1, QStringLiteral("b"), {}, square(32, Qt::red), QPixmap());
        bar.Refresh();
    });
    QTest::mouseMove(bar.picture(3), QPoint(10, 10));
    QTest::mousePress(bar.picture(3), Qt::LeftButton, {}, QPoint(10, 10));
    // Runs pending deferred deletions now, as no event loop does it here, so that the checks below
    // meet the bar after its old elements have really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bar.picture(2), nullptr);
    // One movement is enough to frame a new button, which shows that no hover state tied to the
    // old button 3 is left.
    QTest::mouseMove(bar.picture(1), QPoint(10, 10));
    EXPECT_EQ(bar.BottoneEvidenziato(), 1);
}

} // namespace
