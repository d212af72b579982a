// The alignment dialog: opens on the form's alignment, OK writes it back, the close box does not.
#include "DialogDriver.h"
#include "FormProva.h"
#include "core/modLingua.h"
#include "drawing/ui/mAllineamento.h"
#include "support/ScriptedUserInterface.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TEST(mAllineamento, OkWithoutAChangeGivesBackTheAlignmentItOpenedWith) {
    ScriptedUiScope ui;
    struct Caso {
        std::int16_t inizio;
        int scelta;
        std::int16_t risultato;
    };
    // Any value but 0 and 1 opens on horizontal.
    for (const Caso& c : {Caso{0, 0, 0}, Caso{1, 1, 1}, Caso{5, 0, 0}}) {
        FormProva form;
        form.allineamento = c.inizio;
        mAllineamento dialogo(form);
        mostra(dialogo, [&] {
            mAllineamento& f = dialogo;
            EXPECT_EQ(f.finestra()->windowTitle(), modLingua::Testo(529));
            EXPECT_TRUE(f.Option1[c.scelta]->isChecked()) << c.inizio;
            f.Command1->click();
        });
        EXPECT_EQ(form.allineamentoScritto, c.risultato) << c.inizio;
    }
}

TEST(mAllineamento, OkWritesTheChoiceAndTheCloseBoxNothing) {
    ScriptedUiScope ui;
    FormProva form;
    mAllineamento dialogo(form);
    mostra(dialogo, [&] {
        dialogo.Option1[1]->click();
        dialogo.Command1->click();
    });
    EXPECT_EQ(form.allineamentoScritto, 1);
    form.allineamentoScritto.reset();
    mostra(dialogo, [&] {
        dialogo.Option1[1]->click();
        dialogo.finestra()->close();
    });
    EXPECT_FALSE(form.allineamentoScritto.has_value());
}

TEST(mAllineamento, PicturesFollowTheMountingPosition) {
    ScriptedUiScope ui;
    FormProva form;
    mAllineamento dialogo(form);
    for (bool soffitto : {false, true, false}) {
        dialogo.setASoffitto(soffitto);
        mostra(dialogo, [&] {
            mAllineamento& f = dialogo;
            EXPECT_EQ(f.pctOrizzontale->isVisible(), !soffitto);
            EXPECT_EQ(f.pctVerticale->isVisible(), !soffitto);
            EXPECT_EQ(f.pctOrizzontaleSoff->isVisible(), soffitto);
            EXPECT_EQ(f.pctVerticaleSoff->isVisible(), soffitto);
            f.finestra()->close();
        });
        EXPECT_EQ(dialogo.ASoffitto(), soffitto);
    }
}
