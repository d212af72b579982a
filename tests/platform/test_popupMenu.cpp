// The program's popup menus as the Qt service opens them: at the cursor, modally, answering the chosen
// item's name; and the text of its message boxes as they wrap it.
#include "platform/ui/QtUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTextLayout>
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

// A message box wraps its text at a width of its own: however it wraps, no line ends up holding the
// text's last word alone ("…maggiore di" / "0."). Shown through the service, the lines read back.
TEST(MessageBox, TheLastWordIsNeverLeftAloneOnALine) {
    const QString testi[] = {
        QString::fromUtf8("Passo orizzontale (Passo griglia) deve essere un numero maggiore di 0."),
        QString::fromUtf8("Vodorovná rozteč (Rozteč přichytávání) musí být číslo větší než 0."),
        QStringLiteral("uno"),
        QStringLiteral("  due parole  \nseconda riga x"),
    };
    EXPECT_EQ(QtUserInterface::boxText(QStringLiteral("  due parole  \nseconda riga x")),
              QStringLiteral("  due") + QChar(0x00A0) + QStringLiteral("parole  \nseconda riga") +
                  QChar(0x00A0) + QStringLiteral("x"));
    EXPECT_EQ(QtUserInterface::boxText(QStringLiteral("uno")), QStringLiteral("uno"));
    for (const QString& testo : testi) {
        SCOPED_TRACE(testo.toStdString());
        QStringList righe;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto* etichetta = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(etichetta, nullptr);
            // The label's lines as it lays them out at its width.
            QTextLayout layout(etichetta->text(), etichetta->font());
            QTextOption opzioni;
            opzioni.setWrapMode(etichetta->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
            layout.setTextOption(opzioni);
            layout.beginLayout();
            for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine()) {
                riga.setLineWidth(etichetta->contentsRect().width());
                righe << etichetta->text().mid(riga.textStart(), riga.textLength());
            }
            layout.endLayout();
            box->accept();
        });
        QtUserInterface ui;
        ui.messageBox({testo, QStringLiteral("Attenzione"), MsgBox::OkOnly, MsgBox::Exclamation});
        ASSERT_FALSE(righe.isEmpty());
        if (testo.trimmed().contains(QLatin1Char(' ')) && !testo.contains(QLatin1Char('\n'))) {
            EXPECT_TRUE(righe.last().trimmed().contains(QChar(0x00A0)) || righe.size() == 1)
                << righe.join(QLatin1Char('|')).toStdString();
        }
    }
}
