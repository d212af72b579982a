// The program's popup menus as the Qt service opens them: at the cursor, modally, answering the chosen
// item's name.
#include "platform/ui/QtUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Popup {
    Popup() {
        for (const char* nome : {"mnPrimo", "mnSpento", "mnTerzo"}) {
            QAction* voce = menu.addAction(QString::fromLatin1(nome).mid(2));
            voce->setObjectName(QLatin1String(nome));
        }
        menu.actions()[1]->setEnabled(false);
    }

    // Opens the menu through the service; `mentreAperto` acts on it once it is up. A menu still open
    // after a few seconds is closed and the test fails.
    QString apri(const std::function<void(QMenu&)>& mentreAperto) {
        bool aperto = false;
        QTimer attesa;
        int tentativi = 0;
        QObject::connect(&attesa, &QTimer::timeout, [&] {
            if (QApplication::activePopupWidget() == &menu) {
                attesa.stop();
                aperto = true;
                posizione = menu.pos();
                mentreAperto(menu);
            } else if (++tentativi > 200) {
                attesa.stop();
                menu.close();
            }
        });
        attesa.start(10);
        QtUserInterface servizio;
        const QString scelta = servizio.popupMenu({QStringLiteral("mnProva"), {}, {}, &menu});
        EXPECT_TRUE(aperto) << "the menu did not open";
        return scelta;
    }

    QMenu menu;
    QPoint posizione;
};

} // namespace

TEST(PopupMenu, OpensAtTheCursorAndAnswersTheChosenItemOrNothing) {
    Popup p;
    QCursor::setPos(QPoint(120, 80));
    EXPECT_EQ(p.apri([](QMenu& m) {
        QTest::keyClick(&m, Qt::Key_Down);
        QTest::keyClick(&m, Qt::Key_Return);
    }),
              QStringLiteral("mnPrimo"));
    EXPECT_EQ(p.posizione, QCursor::pos());

    EXPECT_EQ(p.apri([](QMenu& m) { QTest::keyClick(&m, Qt::Key_Escape); }), QString());

    EXPECT_EQ(p.apri([](QMenu& m) {
        QTest::mouseClick(&m, Qt::LeftButton, {}, m.actionGeometry(m.actions()[2]).center());
    }),
              QStringLiteral("mnTerzo"));

    // A greyed item cannot be chosen: the click leaves the menu open until it is closed.
    EXPECT_EQ(p.apri([](QMenu& m) {
        QTest::mouseClick(&m, Qt::LeftButton, {}, m.actionGeometry(m.actions()[1]).center());
        EXPECT_TRUE(m.isVisible());
        QTest::keyClick(&m, Qt::Key_Escape);
    }),
              QString());
}
