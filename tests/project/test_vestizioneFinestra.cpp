// Annotation texts through the project window: its menu items, the plan's clicks and the window's own
// text dialogs, on a job made from the master database.
#include "../support/ScriptedUserInterface.h"
#include "ProgettoFixture.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingControl.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "support/DrawingReader.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

namespace {

// Drives annotation texts through the window's menu items, with the dialogs answered from inside
// their own event loop. A test first calls alDialogo to schedule its answer, then voce to trigger
// the menu item, which may block while the dialog is open; the order cannot be swapped. The
// scheduled action fills the dialog and ends it with ok. Results are read back with testi from the
// main drawing, or from the job's settings.
class VestizioneFinestra : public ProgettoTest {
protected:
    void SetUp() override {
        w = apri(false);
        // With 100 drawing units to the metre, a dialog height of 0.5 is stored as 50, which the
        // expected RAD values below rely on.
        w->piano().Disegno().UnitaDisegno = 100;
        // The page is set directly, without its button, so the menus have to be refreshed
        // afterwards to match it.
        w->PaginaAttiva = 2;
        w->pagineFinestra().AggiornaMenuPagina(); // the building page's menus
    }
    // A failed assertion here returns from this helper only; the calling test goes on to its next
    // line.
    void voce(const char* nome) {
        QAction* a = w->pagineFinestra().menu()->azione(QLatin1String(nome));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << nome;
        a->trigger();
    }
    // Acts on the modal dialog the next step opens, once it is up.
    void alDialogo(std::function<void(QDialog&)> azione) {
        // A zero timer fires only once events are processed, which here is in the dialog's modal
        // loop. The action is captured by value because this function has returned by then; what
        // the action itself captures by reference must still be alive.
        QTimer::singleShot(0, [this, azione] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialogoVisto = d != nullptr;
            if (d) {
                azione(*d);
            }
        });
    }
    // Presses the default button, whatever its caption, so the language of the window does not
    // matter.
    static void ok(QDialog& d) {
        for (QPushButton* b : d.findChildren<QPushButton*>()) {
            if (b->isDefault()) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no OK button";
        // Without this the modal loop would keep running and the test would hang instead of
        // failing.
        d.reject();
    }
    std::vector<DrawingRow> testi() const {
        std::vector<DrawingRow> r;
        for (const DrawingRow& e :
             drawingRows(w->piano().percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            if (e.value(QStringLiteral("DESCR")).startsWith(QLatin1String("TEXT"))) {
                r.push_back(e);
            }
        }
        return r;
    }

    mProgetto* w = nullptr;
    bool dialogoVisto = false;
};

} // namespace

TEST_F(VestizioneFinestra, ANewTextFromTheMenuIsHalfAMetreHighAtTheZeroDegreeRotation) {
    ScriptedUiScope ui;
    QString altezzaMostrata;
    bool zeroScelto = false;
    alDialogo([&](QDialog& d) {
        const auto caselle = d.findChildren<QLineEdit*>(); // the text, then the height
        ASSERT_EQ(caselle.size(), 2);
        altezzaMostrata = caselle[1]->text();
        zeroScelto = d.findChildren<QRadioButton*>().value(0)->isChecked();
        caselle[0]->setText(QStringLiteral("Magazzino"));
        ok(d);
    });
    // The insertion point is queued before the command starts and comes back below as VX1 300 and
    // VY1 400.
    w->DBC()->queueInput(DrawingControl::InputPoint, 300, 400);
    voce("mnInserisciTesto");
    EXPECT_TRUE(dialogoVisto);
    EXPECT_EQ(altezzaMostrata, QStringLiteral("0.5"));
    EXPECT_TRUE(zeroScelto);
    const auto t = testi();
    ASSERT_EQ(t.size(), 1u);
    // Height 0.5 m times 100 units gives RAD 50; the zero-degree option is stored in VX2 as 0.1,
    // not 0.
    EXPECT_EQ(summary(t[0], {"TEXT", "VX1", "VY1", "RAD", "VX2"}),
              QStringLiteral("Magazzino 300 400 50 0.1"));
}

TEST_F(VestizioneFinestra, EditingATextShowsItsHeightInMetresAndStoresWhatTheDialogGives) {
    ScriptedUiScope ui;
    // Each case starts from a stored height and rotation and confirms the dialog. The box shows
    // one decimal and OK stores what it shows: 27 units are 0.27 m, shown as 0.3, and come back as
    // 30 even though nothing was typed. Likewise a stored rotation of 0 becomes 0.1, while 90
    // stays unless the zero option is clicked.
    struct Caso {
        const char* nome;
        double rad, vx2;
        bool zero; // the "0°" option chosen in the dialog
        const char* altezzaMostrata;
        const char* memorizzato; // ECOLOR RAD VX2 afterwards
    } casi[] = {
        {"unchanged", 50, 0.1, false, "0.5", "7 50 0.1"},
        {"shown rounded", 27, 0.1, false, "0.3", "7 30 0.1"},
        {"vertical made horizontal", 50, 90, true, "0.5", "7 50 0.1"},
        {"rotation 0", 50, 0, false, "0.5", "7 50 0.1"},
        {"vertical kept", 50, 90, false, "0.5", "7 50 90"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        DrawingControl& dbc = *w->DBC();
        dbc.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
        // Written straight into the drawing, since a height of 27 or a rotation of 0 is not what
        // the dialog itself would store.
        dbc.AddText(QString(), 500, 500, QStringLiteral("L"), c.rad, 0, c.vx2, QStringLiteral("Uffici"));
        // Read right after the insertion, while the new text is still the current entity; the id
        // later picks out its row and its record.
        const QString id = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());

        QString altezza;
        alDialogo([&](QDialog& d) {
            const auto caselle = d.findChildren<QLineEdit*>();
            ASSERT_EQ(caselle.size(), 2);
            altezza = caselle[1]->text();
            if (c.zero) {
                d.findChildren<QRadioButton*>().value(0)->click();
            }
            ok(d);
        });
        voce("mnModificaTesto");
        // The two clicks are opposite corners of a selection window, 400 to 600 on both axes,
        // around the text at 500, 500.
        emit dbc.Click(1, 400, 400);
        emit dbc.MouseMove(600, 600);
        emit dbc.Click(1, 600, 600);
        EXPECT_TRUE(dialogoVisto);
        EXPECT_EQ(altezza, QLatin1String(c.altezzaMostrata));
        for (const DrawingRow& t : testi()) {
            if (t.value(QStringLiteral("ID")) == id) {
                EXPECT_EQ(summary(t, {"ECOLOR", "RAD", "VX2"}), QLatin1String(c.memorizzato));
                EXPECT_EQ(t.value(QStringLiteral("TEXT")), QStringLiteral("Uffici"));
            }
        }
        // The next case's text is the only one in the window.
        dbc.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoMAIN);
        // DeleteRecord takes no key, so the text's record must first be made current by its key,
        // the letter E followed by the id.
        dbc.Seek(QStringLiteral("E") + id);
        dbc.DeleteRecord();
        dbc.Pack();
        dbc.OpenDrawingDb(QString());
    }
}

TEST_F(VestizioneFinestra, TheFreeDrawingItemsAndThePipeItemsAreEnabled) {
    MenuProgetto& menu = *w->pagineFinestra().menu();
    for (const char* nome : {"mnDisegnaLinea", "mnDisegnaPolilinea", "mnDisegnaRettangolo",
                             "mnInseriscifreccia", "mnMisuraDistanza", "mnInserisciTesto", "mnCancellaTesto",
                             "mnModificaTesto", "mnSpostaTesto", "mnDimensioneTestoTermostriscia"}) {
        EXPECT_TRUE(menu.azione(QLatin1String(nome))->isEnabled()) << nome;
    }
    for (const char* nome : {"mnCancellaTubiTutti", "mnCancellaTubiAR", "mnCancellaTubiA", "mnCancellaTubiR",
                             "mnCancellazioneMultipla", "mnCollegamentoMultiplo", "mnCancellaTubo"}) {
        // Stops the test on a missing item before the next line dereferences it.
        ASSERT_NE(menu.azione(QLatin1String(nome)), nullptr) << nome;
        EXPECT_TRUE(menu.azione(QLatin1String(nome))->isEnabled()) << nome;
    }
    EXPECT_EQ(menu.azione(QStringLiteral("mnCancellazioneMultipla"))->text(), modLingua::Testo(837));
    EXPECT_TRUE(menu.menu(QStringLiteral("mnCancellaTubi"))
                    ->actions()
                    .contains(menu.azione(QStringLiteral("mnCancellazioneMultipla"))));
}

TEST_F(VestizioneFinestra, ChangedTextHeightsAreStoredInTheJob) {
    ScriptedUiScope ui;
    alDialogo([&](QDialog& d) {
        const auto caselle = d.findChildren<QLineEdit*>(); // the labels, then the network numbers
        ASSERT_EQ(caselle.size(), 2);
        caselle[1]->setText(QStringLiteral("0.4"));
        ok(d);
    });
    // Taken before the dialog opens, because OK confirms both heights and the untouched one must
    // come out unchanged.
    const double termo = w->piano().Disegno().DimTestoTermo;
    voce("mnDimensioneTestoTermostriscia");
    EXPECT_TRUE(dialogoVisto);
    // These heights are kept as typed, 0.4, without the factor of 100 that applies to a text's
    // RAD. The value is checked both in memory and in the job.
    EXPECT_DOUBLE_EQ(w->piano().Disegno().DimTestoRete, 0.4);
    EXPECT_DOUBLE_EQ(generale("DimTestoRete").toDouble(), 0.4);
    EXPECT_DOUBLE_EQ(generale("DimTestoTermo").toDouble(), termo);
}
