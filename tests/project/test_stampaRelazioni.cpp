// The project window's print command: when it opens the print dialog and what the dialog finds.
#include "ProgettoFixture.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingControl.h"
#include "platform/ui/PrinterChooser.h"
#include "project/FrameDatiGenerali.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "reports/ui/mStampe.h"
#include "shell/kit/sdBar.h"
#include "shell/mMain.h"
#include "support/ModalDriver.h"
#include "support/RtfReader.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QTimer>

namespace {

// The print dialog the command shows, once it is up; nullptr when none is open.
mStampe* dialogoAperto() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<mStampe*>(w); d && d->isVisible()) {
            return d;
        }
    }
    return nullptr;
}

// Runs `comando`, and while the print dialog it opens is up runs `mentreAperto` and closes the dialog.
// Gives whether a dialog opened.
bool conDialogo(const std::function<void()>& comando,
                const std::function<void(mStampe&)>& mentreAperto = {}) {
    bool aperto = false;
    // The check is dropped with this call: a command that opens no dialog (and so runs no event loop)
    // must not leave it pending on this call's locals for the next event loop, a later test's.
    QObject finoAlRitorno;
    QTimer::singleShot(0, &finoAlRitorno, [&] {
        QApplication::processEvents();
        if (mStampe* d = dialogoAperto()) {
            aperto = true;
            if (mentreAperto) {
                mentreAperto(*d);
            }
            d->close();
        }
    });
    comando();
    return aperto;
}

} // namespace

TEST_F(ProgettoTest, TheDesignerTypedOnPageOneIsStoredWhenTheDialogShows) {
    ScriptedUiScope ui;
    mProgetto* w = apri(false);
    // Typed, and the field not left: no editing-finished signal has written it yet.
    w->pagineFinestra().frameDatiGenerali()->txtProg()->setText(QStringLiteral("Ing. Nováková"));
    QVariant mentreAperto;
    EXPECT_TRUE(conDialogo([&] { w->StampaRelazioni(); },
                           [&](mStampe&) { mentreAperto = generale("Progettista1"); }));
    EXPECT_EQ(mentreAperto.toString(), QStringLiteral("Ing. Nováková"));
}

TEST_F(ProgettoTest, TheTechnicalReportPrintsTheDesignerTypedAndNotLeft) {
    ScriptedUiScope ui;
    mProgetto* w = apri(false);
    w->pagineFinestra().frameDatiGenerali()->txtProg()->setText(QStringLiteral("Ing. Nováková"));
    const QString file = dir.filePath(QStringLiteral("Tecnica.rtf"));
    ui->answerFile(file);
    QAction* voce = w->pagineFinestra().menu()->azione(QStringLiteral("mnStampa"));
    EXPECT_TRUE(conDialogo([&] { voce->trigger(); },
                           [&](mStampe& d) {
                               d.optStampe[0]->setChecked(true);
                               d.tlbOpzioni_BtnClick(1);
                           }));
    const rtfreader::Document doc = rtfreader::parseFile(file);
    ASSERT_EQ(doc.find(modLingua::Testo(448)).size(), 1u);
    EXPECT_EQ(doc.find(modLingua::Testo(448))[0]->text(),
              modLingua::Testo(448) + QStringLiteral("\tIng. Nováková"));
}

TEST_F(ProgettoTest, TheMenuAndTheToolBarOpenThePrintDialog) {
    ScriptedUiScope ui;
    mMain principale;
    ospite = &principale;
    mProgetto* w = apri(true);
    principale.MostraComandiProgetto(true);
    QAction* voce = w->pagineFinestra().menu()->azione(QStringLiteral("mnStampa"));
    ASSERT_TRUE(voce->isEnabled());
    EXPECT_TRUE(conDialogo([&] { voce->trigger(); }));
    QAction* pulsante = principale.pulsante(QStringLiteral("stampa"));
    ASSERT_TRUE(pulsante->isEnabled());
    EXPECT_TRUE(conDialogo([&] { pulsante->trigger(); },
                           [&](mStampe& d) {
                               // The dialog knows the job: its background box follows the job's option.
                               EXPECT_EQ(d.chkStampaSfondo->isVisible(), w->GetOpzioneSfondo() != 1);
                           }));
}

TEST_F(ProgettoTest, NothingOpensWhileAPlanCommandWaitsForAPoint) {
    ScriptedUiScope ui;
    mProgetto* w = apri(false);
    w->show();
    w->sdOptions()->BtnClick(1, QString()); // the plan on screen
    bool aperto = true;
    bool duranteInput = false;
    QTimer::singleShot(0, [&] {
        duranteInput = w->editor().inputModaleInCorso();
        aperto = conDialogo([&] { w->StampaRelazioni(); });
        w->DBC()->cancelInput();
    });
    double x = 0, y = 0;
    w->DBC()->GetPoint(QStringLiteral("punto"), x, y);
    EXPECT_TRUE(duranteInput);
    EXPECT_FALSE(aperto);
}

TEST_F(ProgettoTest, ThePlanButtonPrintsThePlanOnceTheDialogHasClosed) {
    // The printer dialog answers a cancel: the print command reached it, after the print dialog closed.
    struct Annulla : PrinterChooser {
        bool dialogoChiuso = false;
        std::unique_ptr<QPrinter> choosePrinter(QWidget*, const QString&) override {
            dialogoChiuso = dialogoAperto() == nullptr;
            return nullptr;
        }
    };
    auto scelta = std::make_unique<Annulla>();
    Annulla* annulla = scelta.get();
    auto precedente = setPrinterChooser(std::move(scelta));
    ScriptedUiScope ui;
    mProgetto* w = apri(false);
    EXPECT_EQ(w->PaginaAttiva, 1);
    bool aperto = false;
    QObject finoAllaFine; // as in conDialogo: nothing left pending past this test
    QTimer::singleShot(0, &finoAllaFine, [&] {
        QApplication::processEvents();
        if (mStampe* d = dialogoAperto()) {
            aperto = true;
            d->tlbOpzioni_BtnClick(2);
        }
    });
    w->StampaRelazioni();
    EXPECT_TRUE(aperto);
    EXPECT_TRUE(annulla->dialogoChiuso);
    EXPECT_EQ(w->PaginaAttiva, 2); // the plan page, where printing leaves the window
    setPrinterChooser(std::move(precedente));
}
