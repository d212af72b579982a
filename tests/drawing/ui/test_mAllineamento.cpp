// The alignment dialog: opens on the caller's alignment, OK answers the choice, the close box nothing.
#include "DialogDriver.h"
#include "core/modLingua.h"
#include "drawing/ui/mAllineamento.h"
#include "support/ScriptedUserInterface.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Opens the alignment dialog through its own controls and checks what comes back. DialogDriver
// takes a list of actions, and the successive Chiedi calls use them in list order. OK gives the
// index of the checked option, and closing the window gives an empty optional. The picture test
// needs no answer, so it shows the dialog with mostra and only looks at which pictures are
// visible.
TEST(mAllineamento, OkWithoutAChangeGivesBackTheAlignmentItOpenedWith) {
    ScriptedUiScope ui;
    struct Caso {
        std::int16_t inizio;
        int scelta;
        std::int16_t risultato;
    };
    // Any value but 0 and 1 opens on horizontal.
    for (const Caso& c : {Caso{0, 0, 0}, Caso{1, 1, 1}, Caso{5, 0, 0}}) {
        mAllineamento dialogo;
        DialogDriver driver(dialogo, {[&] {
                                mAllineamento& f = dialogo;
                                EXPECT_EQ(f.finestra()->windowTitle(), modLingua::Testo(529));
                                // A start value of 5 checks option 0, and OK then answers 0: the
                                // unknown value is not handed back.
                                EXPECT_TRUE(f.Option1[c.scelta]->isChecked()) << c.inizio;
                                f.Command1->click();
                            }});
        EXPECT_EQ(dialogo.Chiedi(c.inizio), c.risultato) << c.inizio;
    }
}

TEST(mAllineamento, OkAnswersTheChoiceAndTheCloseBoxNothing) {
    ScriptedUiScope ui;
    mAllineamento dialogo;
    DialogDriver driver(dialogo, {[&] {
                                      dialogo.Option1[1]->click();
                                      dialogo.Command1->click();
                                  },
                                  [&] {
                                      dialogo.Option1[1]->click();
                                      dialogo.finestra()->close();
                                  }});
    EXPECT_EQ(dialogo.Chiedi(0), std::optional<std::int16_t>(1));
    // The second action also picks option 1 before closing, so an empty result shows that a pick
    // without OK is dropped.
    EXPECT_EQ(dialogo.Chiedi(0), std::nullopt);
}

TEST(mAllineamento, PicturesFollowTheMountingPosition) {
    ScriptedUiScope ui;
    mAllineamento dialogo;
    // Ends on false again so that pictures hidden for the ceiling must come back in the same
    // dialog object.
    for (bool soffitto : {false, true, false}) {
        dialogo.setASoffitto(soffitto);
        mostra(dialogo, [&] {
            mAllineamento& f = dialogo;
            // Qt reports a child of a hidden window as not visible, so these checks run while the
            // dialog is showing.
            EXPECT_EQ(f.pctOrizzontale->isVisible(), !soffitto);
            EXPECT_EQ(f.pctVerticale->isVisible(), !soffitto);
            EXPECT_EQ(f.pctOrizzontaleSoff->isVisible(), soffitto);
            EXPECT_EQ(f.pctVerticaleSoff->isVisible(), soffitto);
            f.finestra()->close();
        });
        EXPECT_EQ(dialogo.ASoffitto(), soffitto);
    }
}
