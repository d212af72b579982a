// Alt+letter reaches exactly one entry: in every language, the entries of a menu bar, and of each menu,
// have different accelerator letters.
#include "ProgettoFixture.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "shell/mMain.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <map>

namespace {

constexpr std::int16_t kLingue[] = {0, 1000, 2000, 4000, 9000};

// The accelerator letters shared by more than one entry of the list, each with the entries' texts.
QStringList acceleratoriDoppi(const QList<QAction*>& voci) {
    std::map<QString, QStringList> perLettera;
    for (const QAction* voce : voci) {
        if (voce->isSeparator() || voce->text().isEmpty()) {
            continue;
        }
        const QKeySequence tasto = QKeySequence::mnemonic(voce->text());
        if (!tasto.isEmpty()) {
            perLettera[tasto.toString()].append(voce->text());
        }
    }
    QStringList doppi;
    for (const auto& [lettera, testi] : perLettera) {
        if (testi.size() > 1) {
            doppi << lettera + QStringLiteral(": ") + testi.join(QStringLiteral(" / "));
        }
    }
    return doppi;
}

// The clashes of a menu bar and of every menu and submenu it opens.
QStringList acceleratoriDoppiDellaBarra(QMenuBar* barra) {
    QStringList doppi = acceleratoriDoppi(barra->actions());
    QList<QMenu*> daVedere;
    for (QAction* voce : barra->actions()) {
        if (voce->menu()) {
            daVedere.append(voce->menu());
        }
    }
    while (!daVedere.isEmpty()) {
        QMenu* menu = daVedere.takeFirst();
        for (const QString& d : acceleratoriDoppi(menu->actions())) {
            doppi << menu->title() + QStringLiteral(" > ") + d;
        }
        for (QAction* voce : menu->actions()) {
            if (voce->menu()) {
                daVedere.append(voce->menu());
            }
        }
    }
    return doppi;
}

class AcceleratoriTest : public ProgettoTest {};

TEST_F(AcceleratoriTest, EveryMenuBarHasUniqueAcceleratorsInEveryLanguage) {
    ScriptedUiScope ui;
    for (const std::int16_t lingua : kLingue) {
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = lingua;
        mMain principale;
        principale.show();
        EXPECT_EQ(acceleratoriDoppiDellaBarra(principale.menuBar()).join("; ").toStdString(), "")
            << "main window, " << lingua;

        ospite = &principale;
        mProgetto* w = apri(false);
        // Every menu of the job, also those shown only on the drawing pages.
        for (const char* menu : {"mnLocale", "mnZone", "mnCollegamenti"}) {
            w->pagineFinestra().menu()->azione(QLatin1String(menu))->setVisible(true);
        }
        principale.findChild<QMdiArea*>()->setActiveSubWindow(w);
        QApplication::processEvents();
        ASSERT_EQ(principale.menuBar()->actions().first()->menu(), w->menuFinestra().first())
            << "the job's menus stand in the main window's menu bar";
        EXPECT_EQ(acceleratoriDoppiDellaBarra(principale.menuBar()).join("; ").toStdString(), "")
            << "job window, " << lingua;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ospite = nullptr;
    }
}

// Every item of the plan's popups has its letter, and no popup has two items with one letter, in
// every language: a letter shared would reach neither item.
TEST_F(AcceleratoriTest, EveryPlanPopupItemHasItsOwnAcceleratorInEveryLanguage) {
    ScriptedUiScope ui;
    for (const std::int16_t lingua : kLingue) {
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = lingua;
        mProgetto* w = apri(false);
        const QList<QMenu*>& popups = w->pagineFinestra().menu()->popups();
        ASSERT_GE(popups.size(), 7);
        for (const QMenu* popup : popups) {
            SCOPED_TRACE(popup->objectName().toStdString() + ", " + std::to_string(lingua));
            EXPECT_EQ(acceleratoriDoppi(popup->actions()).join("; ").toStdString(), "");
            for (const QAction* voce : popup->actions()) {
                if (!voce->isSeparator()) {
                    EXPECT_FALSE(QKeySequence::mnemonic(voce->text()).isEmpty())
                        << voce->text().toStdString();
                }
            }
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
