// The building outline, the zones and deleting the whole plan from the project window: its menus, its
// side bar and its drawing databases, with the commands driven as a user drives them.
#include "ProgettoFixture.h"
#include "core/JobFiles.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingControl.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "shell/kit/sdBar.h"
#include "support/DrawingReader.h"
#include "support/Errors.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QFile>
#include <QSqlRecord>
#include <QSqlTableModel>

using modLingua::Testo;

namespace {

// Holds the window steps and the readers the tests share. Commands go in through menu entries,
// plan clicks and window calls; results are read back from three places that can disagree: the
// window's own state (menus, bar, models), the job database rows and the records in the drawing
// files.
class EdificioFinestra : public ProgettoTest {
protected:
    void SetUp() override {
        w = apri(false);
        // The building entries are looked up by the tests after button 1 of the side bar is
        // pressed, so this belongs to the set-up of each test.
        w->pagineFinestra().sdOptions_BtnClick(1);
    }
    QAction* voce(const char* nome) { return w->pagineFinestra().menu()->azione(QLatin1String(nome)); }
    PlanEditor& editor() { return w->editor(); }
    // A 100 x 50 outline drawn and closed through the plan's clicks.
    void contorno() {
        // The first click sets the corner at 0,0; each later corner is moved to and then clicked,
        // as the mouse would do. Three sides are drawn this way and closing supplies the fourth,
        // from 0,50 back to 0,0.
        Avvii::mnDisegnaLocale(editor());
        editor().DBC_Click(1, 0, 0);
        for (QPointF p : {QPointF(100, 0), QPointF(100, 50), QPointF(0, 50)}) {
            editor().DBC_MouseMove(p.x(), p.y());
            editor().DBC_Click(1, p.x(), p.y());
        }
        // The answer must be queued before the right click below, because that click is what
        // brings up the popup.
        ui->answerPopup(QStringLiteral("mnChiudiLocale"));
        emit w->DBC()->Click(2, 0, 50);
    }
    void zona(double x1, double y1, double x2, double y2) {
        Avvii::mnCreaZona(editor());
        editor().DBC_Click(1, x1, y1);
        editor().DBC_MouseMove(x2, y2);
        editor().DBC_Click(1, x2, y2);
        // State 0 means the command has ended after its second corner. A fatal assertion leaves
        // only this helper, so the calling test still runs on after a failure here.
        ASSERT_EQ(editor().StatoComando(), 0);
    }
    std::shared_ptr<Database> db() { return JobDatabase::open(JobFiles::jobDatabasePath(cartella)); }
    int righe(const char* tabella) {
        // A table name cannot be bound as an SQL parameter, so it is placed in the text between
        // quotes; callers pass literal names.
        return db()
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(tabella)))
            .toInt();
    }
    // Entity records of the main database on a layer number.
    int entita(const char* layer) {
        int n = 0;
        for (const DrawingRow& r : drawingRows(base("DBCMain"), QStringLiteral("E"))) {
            // The comparison adds 1 or 0. The whole number is compared as text, so asking for "1"
            // does not count layers such as "10" or "12".
            n += r.value(QStringLiteral("LAYER")) == QLatin1String(layer);
        }
        return n;
    }
    // Whether the layer is hidden in the database (as the last redraw left it).
    bool nascosto(const char* database, const char* layer) {
        for (const DrawingRow& r : drawingRows(base(database), QStringLiteral("L"))) {
            if (r.value(QStringLiteral("DESCR")) == QLatin1String(layer)) {
                // A layer record has its name in DESCR and "H" in TEXT while hidden; the first
                // record with the name decides.
                return r.value(QStringLiteral("TEXT")) == QLatin1String("H");
            }
        }
        // Without this failure a misspelt layer would return false and pass for a visible one in
        // the EXPECT_FALSE checks.
        ADD_FAILURE() << "no layer " << layer;
        return false;
    }
    bool pulsante(int i) { return w->sdOptions()->BottoneAbilitato(qint16(i)); }

    // As a member it exists before SetUp opens the window and lasts through the test body; popups
    // and message boxes take their queued answers from it.
    ScriptedUiScope ui;
    mProgetto* w = nullptr;
};

} // namespace

// Walks through three stages: no outline, outline without zones, outline with one zone. The
// entries and buttons are checked at each stage, so a command that forgets to refresh them shows
// up here.
TEST_F(EdificioFinestra, TheBuildingMenusFollowTheOutlineAndTheZones) {
    EXPECT_TRUE(voce("mnDisegnaLocale")->isEnabled());
    EXPECT_FALSE(voce("mnZone")->isVisible());
    contorno();
    EXPECT_EQ(generale("LocaleDisegnato").toInt(), 1);
    // Four sides give one entity: closing joins the loose sides into a single record on layer 1.
    EXPECT_EQ(entita("1"), 1);
    // One outline a plan: drawing another is not offered.
    EXPECT_FALSE(voce("mnDisegnaLocale")->isEnabled());
    EXPECT_TRUE(voce("mnZone")->isVisible());
    EXPECT_TRUE(voce("mnCreaZona")->isEnabled());
    EXPECT_FALSE(voce("mnCancellaZona")->isEnabled());
    EXPECT_FALSE(pulsante(2));

    // The zone takes the left half of the 100 x 50 outline.
    zona(0, 0, 50, 50);
    EXPECT_TRUE(voce("mnCancellaZona")->isEnabled());
    for (int i : {2, 3, 4}) {
        EXPECT_TRUE(pulsante(i)) << i;
    }
    EXPECT_EQ(w->DataDatiZone()->rowCount(), 1);
    // The window's general-data row shows what the zone wrote.
    EXPECT_EQ(w->DataDatiGenerali()->record(0).value(QStringLiteral("StatoBtn3")).toInt(), 1);
}

TEST_F(EdificioFinestra, HidingTheOutlineOrTheZonesHidesOnlyTheirLayerAndZonesAreStillMade) {
    contorno();
    for (const char* nome : {"mnNascondiLocale", "mnNascondiZone"}) {
        EXPECT_TRUE(voce(nome)->isCheckable()) << nome;
        EXPECT_TRUE(voce(nome)->isChecked()) << nome;
    }
    // A checked entry means the layer is shown, so one trigger unchecks it and hides the layer.
    voce("mnNascondiZone")->trigger();
    EXPECT_FALSE(voce("mnNascondiZone")->isChecked());
    EXPECT_FALSE(w->piano().Disegno().MostraZone);
    EXPECT_TRUE(nascosto("DBCMain", "ZONA"));
    EXPECT_FALSE(nascosto("DBCMain", "LOCALE"));

    zona(0, 0, 50, 50);
    EXPECT_EQ(righe("DatiZone"), 1);
    EXPECT_EQ(entita("4"), 1);
    // Making a zone redraws the plan; the new entity must not bring its hidden layer back into
    // view.
    EXPECT_TRUE(nascosto("DBCMain", "ZONA"));

    voce("mnNascondiLocale")->trigger();
    EXPECT_TRUE(nascosto("DBCMain", "LOCALE"));
    // Corners still snap to the hidden outline.
    Avvii::mnCreaZona(editor());
    // The click is 2 units short of the corner in both directions, so the stored click must become
    // 100,50 and not stay at 98,48.
    editor().DBC_Click(1, 98, 48);
    EXPECT_EQ(editor().contestoAttuale().Curr_X_Click, 100);
    EXPECT_EQ(editor().contestoAttuale().Curr_Y_Click, 50);
    editor().DBC_Click(2, 0, 0);

    voce("mnNascondiZone")->trigger();
    voce("mnNascondiLocale")->trigger();
    EXPECT_TRUE(voce("mnNascondiZone")->isChecked());
    EXPECT_FALSE(nascosto("DBCMain", "ZONA"));
    EXPECT_FALSE(nascosto("DBCMain", "LOCALE"));
}

TEST_F(EdificioFinestra, AnsweringNoToDeletingThePlanChangesNothing) {
    contorno();
    zona(0, 0, 50, 50);
    // Kept for comparison after the answer: a border drawn again under a new id would show that
    // the drawing had been touched.
    const QString bordo = w->piano().Disegno().IDLineaBordo;
    ui->answer(MsgBox::No);
    w->mnCancellaLocale_Click();
    // Fatal on purpose, since the checks below index the first box and there must be one.
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, Testo(635) + QLatin1Char('\n') + Testo(636));
    EXPECT_EQ(ui->boxes()[0].title, Testo(67));
    // Enter never deletes the plan: No is the default button.
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::YesNo);
    EXPECT_EQ(ui->boxes()[0].defaultButton, 2);
    EXPECT_EQ(righe("DatiZone"), 1);
    EXPECT_EQ(entita("1"), 1);
    EXPECT_EQ(w->piano().Disegno().IDLineaBordo, bordo);
    EXPECT_TRUE(pulsante(2));
}

TEST_F(EdificioFinestra, DeletingThePlanEmptiesItsRowsAndDrawingsAndStartsAgainFromTheOutline) {
    contorno();
    zona(0, 0, 50, 50);
    auto d = db();
    // Drawing a zone is not relied on to fill these three tables, so a row is put in each
    // directly; otherwise a count of 0 after the deletion would prove nothing about them.
    d->exec("INSERT INTO DatiTubi DEFAULT VALUES");
    d->exec("INSERT INTO DatiUSP DEFAULT VALUES");
    d->exec("INSERT INTO DatiGraficiVentilari DEFAULT VALUES");

    ui->answer(MsgBox::Yes);
    w->mnCancellaLocale_Click();
    for (const char* t : {"DatiZone", "DatiVentilari", "DatiTubi", "DatiUSP", "DatiGraficiVentilari"}) {
        EXPECT_EQ(righe(t), 0) << t;
    }
    for (const char* campo : {"LocaleDisegnato", "StatoBtn3", "StatoBtn4", "StatoBtn7"}) {
        EXPECT_EQ(generale(campo).toInt(), 0) << campo;
    }
    EXPECT_EQ(entita("1"), 0);
    EXPECT_EQ(entita("4"), 0);
    // The new main database has the border of the area again: four sides under one id.
    EXPECT_FALSE(w->piano().Disegno().IDLineaBordo.isEmpty());
    EXPECT_EQ(entita("0"), 4);
    EXPECT_EQ(generale("IDLineaBordo").toString(), w->piano().Disegno().IDLineaBordo);
    for (int i : {2, 3, 4}) {
        EXPECT_FALSE(pulsante(i)) << i;
    }
    EXPECT_EQ(w->DataDatiZone()->rowCount(), 0);
    EXPECT_TRUE(voce("mnDisegnaLocale")->isEnabled());
    EXPECT_FALSE(voce("mnZone")->isVisible());

    // The plan starts again: a new outline, and the first zone is Zona 1 again.
    contorno();
    zona(0, 0, 50, 50);
    // Number and description are joined into one value, so a single comparison shows that
    // numbering restarted at 1 and that the default name follows it.
    EXPECT_EQ(db()->scalar("SELECT Zona || ' ' || Descrizione FROM DatiZone").toString(), "1 Zona1");
}

TEST_F(EdificioFinestra, AFailureEmptyingThePlanRowsLeavesRowsAndDrawingsAsTheyWere) {
    contorno();
    zona(0, 0, 50, 50);
    // Drawing changes can still be held back from the files, so they are flushed before the bytes
    // are taken as the reference.
    DrawingStore::FlushAllDrawingDbs();
    const auto leggi = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray main = leggi(JobFiles::dbfPath(base("DBCMain")));
    const QByteArray termo = leggi(JobFiles::dbfPath(base("DBCTermo")));
    // A file that cannot be opened reads as empty, and two empty arrays would compare equal at the
    // end.
    ASSERT_FALSE(main.isEmpty());
    // SQLite runs such a trigger once per deleted row, so an empty DatiUSP would be emptied
    // without error. The row inserted next is what makes the deletion fail.
    db()->exec("CREATE TRIGGER blocca BEFORE DELETE ON DatiUSP BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    db()->exec("INSERT INTO DatiUSP DEFAULT VALUES");

    // Set to true beforehand so that a failed deletion that resets the highlight is noticed.
    w->EvidenziaZona = true;
    ui->answer(MsgBox::Yes);
    EXPECT_TRUE(throwsAppError(30003, [&] { w->mnCancellaLocale_Click(); }));
    // Flushed again so that a drawing change still waiting in memory would reach the files and be
    // seen by the comparison.
    DrawingStore::FlushAllDrawingDbs();
    // Zone and heater rows must both survive whatever order the tables are emptied in, which needs
    // the earlier deletions undone together with the failing one.
    EXPECT_EQ(righe("DatiZone"), 1);
    EXPECT_EQ(righe("DatiVentilari"), 1);
    EXPECT_EQ(generale("LocaleDisegnato").toInt(), 1);
    EXPECT_EQ(leggi(JobFiles::dbfPath(base("DBCMain"))), main);
    EXPECT_EQ(leggi(JobFiles::dbfPath(base("DBCTermo"))), termo);
    EXPECT_TRUE(w->EvidenziaZona);
}
