// An outline being drawn when its job window closes, or when the program ended under it, leaves no
// loose sides on the plan: they go at the close, and any a crash left go at the next opening.
#include "OspiteStato.h"
#include "ProgettoFixture.h"
#include "platform/cad/DrawingControl.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "support/DrawingReader.h"
#include "support/ScriptedUserInterface.h"

namespace {

// The entities on the outline's layer (number 1): their kinds, "LINE" for a loose side.
QStringList suLocale(const QString& main) {
    QStringList tipi;
    for (const DrawingRow& r : drawingRows(main, QStringLiteral("E"))) {
        if (r.value(QStringLiteral("LAYER")) == QLatin1String("1")) {
            tipi << r.value(QStringLiteral("DESCR")).section(QLatin1Char(' '), 0, 0);
        }
    }
    return tipi;
}

// Two sides of an outline drawn through the plan's clicks, the outline left open.
void dueLati(mProgetto& w) {
    PlanEditor& e = w.editor();
    Avvii::mnDisegnaLocale(e);
    emit w.DBC()->Click(1, 0, 0);
    for (QPointF p : {QPointF(30, 0), QPointF(30, 20)}) {
        emit w.DBC()->MouseMove(p.x(), p.y());
        emit w.DBC()->Click(1, p.x(), p.y());
    }
}

} // namespace

TEST_F(ProgettoTest, AnOutlineLeftOpenIsRemovedWhenItsWindowClosesAndItsPromptGoes) {
    ScriptedUiScope ui;
    OspiteStato host;
    ospite = &host;
    mProgetto* w = apri(false);
    w->pagineFinestra().sdOptions_BtnClick(1);
    dueLati(*w);
    const QString main = w->piano().percorsi().NomeDBGraficoMAIN;
    ASSERT_EQ(suLocale(main), (QStringList{"LINE", "LINE"}));
    ASSERT_FALSE(host.stato.isEmpty());
    w->close();
    EXPECT_TRUE(suLocale(main).isEmpty());
    EXPECT_TRUE(host.stato.isEmpty()) << "the status bar keeps no prompt of the closed window";
    ospite = nullptr;
    EXPECT_EQ(generale("LocaleDisegnato").toInt(), 0);
}

TEST_F(ProgettoTest, SidesAnEndedProgramLeftAreRemovedAtTheNextOpening) {
    const QString main = base("DBCMain");
    {
        ScriptedUiScope ui;
        mProgetto* w = apri(false);
        w->pagineFinestra().sdOptions_BtnClick(1);
        w->close();
    }
    // What a program that ended while the outline was being drawn leaves behind.
    {
        DrawingStore s;
        s.OpenDrawingDb(main);
        s.SetCurrentLayer(QStringLiteral("LOCALE"));
        s.AddLine(QStringLiteral("77"), 0, 0, 30, 0);
        s.AddLine(QStringLiteral("77"), 30, 0, 30, 20);
    }
    ASSERT_EQ(suLocale(main).size(), 2);
    ScriptedUiScope ui;
    apri(true);
    EXPECT_TRUE(suLocale(main).isEmpty());
}
