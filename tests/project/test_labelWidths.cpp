// No text is cut off: in each language, every label, button and toggle of page 1, the plan page, the
// options dialog and the quick selection is at least as wide as its text, once the window is drawn.
#include "ProgettoFixture.h"
#include "core/Impostazioni.h"
#include "core/modLingua.h"
#include "platform/ui/QtTranslations.h"
#include "project/FrameDatiGenerali.h"
#include "project/PagineFinestra.h"
#include "shell/kit/sdBar.h"
#include "shell/mMain.h"
#include "shell/mOpzioni.h"
#include "support/ScriptedUserInterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>

namespace {

constexpr std::int16_t kLingue[] = {0, 1000, 2000, 4000, 9000};

// The text a label shows: without the mnemonic marks of a buddy label, line by line.
QStringList righeMostrate(const QString& testo) {
    QString t = testo;
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t.split(QLatin1Char('\n'));
}

// "class name 'text': needs N, has M" for every control shown in `radice` whose text does not fit.
QStringList testiTagliati(QWidget* radice) {
    QStringList tagliati;
    auto segnala = [&](QWidget* w, const QString& testo, int serve, int ha) {
        if (serve > ha) {
            tagliati << QStringLiteral("%1 %2 '%3': needs %4, has %5")
                            .arg(QLatin1String(w->metaObject()->className()), w->objectName(), testo)
                            .arg(serve)
                            .arg(ha);
        }
    };
    for (QWidget* w : radice->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(radice) || w->width() == 0) {
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) {
                continue;
            }
            const int ha = l->contentsRect().width() - 2 * l->margin() - qMax(0, l->indent());
            for (const QString& riga : righeMostrate(l->text())) {
                segnala(l, riga, l->fontMetrics().horizontalAdvance(riga), ha);
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!b->text().isEmpty()) {
                segnala(b, b->text(), b->sizeHint().width(), b->width());
            }
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (!g->title().isEmpty()) {
                segnala(g, g->title(), g->minimumSizeHint().width(), g->width());
            }
        }
    }
    return tagliati;
}

// Draws the window as the screen would, saves the picture next to the test program for a look
// (labels-<name>.png), and gives what is cut off in it.
std::string tagliatiDopoIlDisegno(QWidget* w, const QString& nome) {
    QApplication::processEvents();
    w->grab().save(buildDir() + QStringLiteral("/labels-%1.png").arg(nome));
    return testiTagliati(w).join(QStringLiteral("\n  ")).toStdString();
}

class LarghezzeTest : public ProgettoTest {
protected:
    LarghezzeTest() {
        modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
            buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
    }
    ~LarghezzeTest() override { QtTranslations::install(0); }
};

TEST_F(LarghezzeTest, NoTextIsCutOffInAnyLanguage) {
    ScriptedUiScope ui;
    for (const std::int16_t lingua : kLingue) {
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = lingua;
        QtTranslations::install(lingua);
        mProgetto* w = apri(false);
        // Within the offscreen screen, so the saved pictures show the whole window.
        w->resize(790, 700);
        w->show();
        EXPECT_EQ(tagliatiDopoIlDisegno(w, QStringLiteral("page1-%1").arg(lingua)), "")
            << "page 1, language " << lingua;

        // The quick selection, opened from its button on page 1.
        std::string rapida = "not opened";
        QTimer::singleShot(0, [&] {
            QWidget* dialogo = QApplication::activeModalWidget();
            if (dialogo) {
                rapida = tagliatiDopoIlDisegno(dialogo, QStringLiteral("quick-%1").arg(lingua));
                dialogo->close();
            }
        });
        w->pagineFinestra().frameDatiGenerali()->cmdSelezioneRapida()->click();
        EXPECT_EQ(rapida, "") << "quick selection, language " << lingua;

        // The plan page.
        w->sdOptions()->BtnClick(1, QString());
        EXPECT_EQ(tagliatiDopoIlDisegno(w, QStringLiteral("plan-%1").arg(lingua)), "")
            << "plan page, language " << lingua;

        // The options dialog, each of its pages.
        {
            mOpzioni opzioni(w);
            opzioni.setPathProgetto(w->NomeFileLavoro());
            opzioni.SetProgetto(w);
            opzioni.show();
            for (int pagina = 0; pagina < opzioni.tabOpzioni->count(); ++pagina) {
                opzioni.tabOpzioni->setCurrentIndex(pagina);
                EXPECT_EQ(
                    tagliatiDopoIlDisegno(&opzioni, QStringLiteral("options%1-%2").arg(pagina).arg(lingua)),
                    "")
                    << "options page " << pagina << ", language " << lingua;
            }
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LarghezzeTest, TheDrawingTogglesStayInViewInASmallMainWindow) {
    ScriptedUiScope ui;
    mMain principale;
    principale.resize(640, 480);
    principale.show();
    ospite = &principale;
    mProgetto* w = apri(false);
    w->showMaximized();
    w->sdOptions()->BtnClick(1, QString());
    QApplication::processEvents();
    principale.grab().save(buildDir() + QStringLiteral("/labels-plan-small-main.png"));
    QWidget* area = principale.findChild<QMdiArea*>()->viewport();
    for (const char* nome : {"lblGriglia", "lblSnap", "lblORTHO"}) {
        auto* toggle = w->findChild<QLabel*>(QLatin1String(nome));
        ASSERT_NE(toggle, nullptr) << nome;
        const QRect dove(toggle->mapTo(area, QPoint(0, 0)), toggle->size());
        EXPECT_TRUE(toggle->isVisible() && area->rect().contains(dove))
            << nome << " lies at " << dove.x() << "," << dove.y() << " " << dove.width() << "x"
            << dove.height() << " in a window area of " << area->width() << "x" << area->height();
        EXPECT_GE(toggle->height(), toggle->minimumSizeHint().height()) << nome;
    }
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ospite = nullptr;
}

} // namespace
