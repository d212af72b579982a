// The unit-heater form's lists and field rules, driven as a user's picks reach them.
#include "UnitHeaterFormFixture.h"
#include "core/modLingua.h"
#include "platform/grid/DataCombo.h"
#include "shell/kit/sdBar.h"
#include "zonedata/RowBinding.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using modLingua::Testo;

namespace {

// Gives the entries from top to bottom, so comparing with a QStringList checks order and count as
// well as content. A current text that is no entry, like the size 9 given to a list of 1 to 6,
// does not appear here.
QStringList voci(const QComboBox* c) {
    QStringList v;
    for (int i = 0; i < c->count(); ++i) {
        v << c->itemText(i);
    }
    return v;
}

// A pick in a list: the entry with that text becomes current and the list reports it.
void scegli(QComboBox* c, const QString& testo) {
    const int i = c->findText(testo);
    // A failed ASSERT leaves only this helper: the calling test is marked failed but goes on with
    // its next line, with nothing picked.
    ASSERT_GE(i, 0) << testo.toStdString();
    // setCurrentIndex does not emit activated, which Qt keeps for a user's own pick, so the signal
    // is sent by hand. It goes out even when the entry was already current, as in a click on the
    // position the group already has.
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// A typed text, then the list's click (an editable list takes what was typed).
void digita(QComboBox* c, const QString& testo) {
    // On an editable list this changes only the edit text. The index sent with the signal is still
    // that of the entry current before, so a handler has to go by the text to see what was typed.
    c->setCurrentText(testo);
    emit c->activated(c->currentIndex());
}

// isHidden looks at the widget's own state, not at its parents'. A control counts as shown here
// even when the frame or window around it is not on screen, which isVisible would deny.
bool mostrato(const QWidget* w) {
    return !w->isHidden();
}

} // namespace

// One size pick runs a chain: the size is stored, the speed list is rebuilt for it, a speed is
// chosen and stored as code and text, and the revolutions label follows. The test walks through a
// size with two speeds, one with a single speed, and a text that is no size.
TEST(UnitHeaterFormRules, SizeClickOfAnEightPoleFirstSeriesGroupSettlesItsSpeed) {
    UnitHeaterForm f(2);
    const qint64 id = f.gruppo(1, {{QStringLiteral("PolaritaMotore"), 8},
                                   {QStringLiteral("Grandezza"), 3},
                                   {QStringLiteral("Ranghi"), 1},
                                   {QStringLiteral("TipoCalcolo"), 2}});
    f.apri();
    auto& form = f.form();
    ASSERT_TRUE(mostrato(form.cmbGrandezza));
    EXPECT_EQ(voci(form.cmbGrandezza).size(), 10);
    // Enabled by hand, so that finding it disabled after the pick proves that the pick did it.
    form.tlbOpzioni->setBottoneAbilitato(5, true);

    scegli(form.cmbGrandezza, QStringLiteral("7"));
    EXPECT_EQ(voci(form.cmbVelocita), QStringList({Testo(706), Testo(709)}));
    EXPECT_EQ(form.cmbVelocita->currentText(), Testo(706));
    EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 7);
    // The stored code is not the entry's place in the list. Size 7 selects the first entry,
    // Testo(706), and stores 1; size 6 also selects its first entry, but that is Testo(708) and
    // the code is 3.
    EXPECT_EQ(f.campo(id, QStringLiteral("VelocitaInt")).toInt(), 1);
    EXPECT_EQ(f.campo(id, QStringLiteral("Velocita")).toString(), Testo(706));
    EXPECT_EQ(form.lblGiri1->text(), QStringLiteral("700"));
    EXPECT_FALSE(form.tlbOpzioni->BottoneAbilitato(5));
    // The speed click inside marked the change.
    EXPECT_FALSE(f.form().Calcolato());

    scegli(form.cmbGrandezza, QStringLiteral("6"));
    EXPECT_EQ(voci(form.cmbVelocita), QStringList({Testo(708)}));
    EXPECT_EQ(f.campo(id, QStringLiteral("VelocitaInt")).toInt(), 3);
    EXPECT_EQ(f.campo(id, QStringLiteral("Velocita")).toString(), Testo(708));
    EXPECT_EQ(form.lblGiri1->text(), QStringLiteral("1400 - 700"));

    // A text that is no size keeps the stored one and still rebuilds the speeds of it.
    digita(form.cmbGrandezza, QStringLiteral("grande"));
    EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 6);
    EXPECT_EQ(voci(form.cmbVelocita), QStringList({Testo(708)}));
    f.ui->answer(MsgBox::Ok); // the save comes first; the calculation is refused without minimum air changes
    form.tlbOpzioni_BtnClick(4);
    // Read again after the save of command 4: the text "grande" has not reached the table by that
    // way either.
    EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 6);
    // The refused launch left the recalculation pending: closing asks.
    f.ui->answer(MsgBox::Yes);
    f.chiudi();
}

TEST(UnitHeaterFormRules, SizeListKeepsAGivenSizeOutsideItAndThePolesRuleClampsFirst) {
    UnitHeaterForm f(2);
    const qint64 id = f.gruppo(1, {{QStringLiteral("PolaritaMotore"), 4}, {QStringLiteral("Grandezza"), 3}});
    f.apri();
    // Called directly, the fill does not limit the size. The list gets the six sizes of 4 poles,
    // while 9 is shown as its text and written to the row. Only the poles' click below brings it
    // down to 6.
    f.form().RiempiComboGrandezza(9);
    EXPECT_EQ(voci(f.form().cmbGrandezza), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(f.form().cmbGrandezza->currentText(), QStringLiteral("9"));
    EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 9);
    // Through the poles' click the size is brought within 4 poles first.
    scegli(f.form().cmbPolMotore, QStringLiteral("4"));
    EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 6);
    EXPECT_EQ(f.form().cmbGrandezza->currentText(), QStringLiteral("6"));
    // A poles' click leaves a recalculation pending, and closing would then ask about it. Setting
    // the flag back lets the form close without a message box, here and in the tests below.
    f.form().impostaCalcolato(true);
    f.chiudi();
}

TEST(UnitHeaterFormRules, PolesRuleProposesRowsLimitsTheSizeAndMarksTheChange) {
    // The first three cases settle the proposed rows: 2 at a TMandata of 90, 1 at 120, and 1 for
    // steam even at 90. The others settle the size limit, which depends on series and poles: Tarvo
    // 8 at 4 poles becomes 6, Quilmen 10 at 6 poles becomes 9, Quilmen 7 at 4 poles becomes 5. A
    // size within the limit stays, and so does 0.
    const struct {
        const char* caso;
        int fluido;
        double tMandata, dt;
        QString serie;
        int grandezza, poli;
        int rangoProposto, grandezzaDopo;
    } casi[] = {
        {"x = 67", 0, 90, 10, "Tarvo", 3, 6, 2, 3},
        {"x = 97", 0, 120, 10, "Tarvo", 3, 6, 1, 3},
        {"steam", 1, 90, 10, "Tarvo", 3, 6, 1, 3},
        {"first series 8 to 4 poles", 0, 90, 10, "Tarvo", 8, 4, 2, 6},
        {"second series size 10", 0, 90, 10, "Quilmen", 10, 6, 2, 9},
        {"second series 7 at 4 poles", 0, 90, 10, "Quilmen", 7, 4, 2, 5},
        {"second series size 0", 0, 90, 10, "Quilmen", 0, 4, 2, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        UnitHeaterForm f(0, c.fluido);
        f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET TMandata = ?, DT = ?"), {c.tMandata, c.dt});
        const qint64 id = f.gruppo(1, {{QStringLiteral("Serie"), c.serie},
                                       {QStringLiteral("PolaritaMotore"), 8},
                                       {QStringLiteral("Ranghi"), 1},
                                       {QStringLiteral("VelocitaInt"), 2}});
        f.apri();
        // The size is written only once the form is open, because loading can settle a size by
        // itself: an unsized first-series group comes out as 1 in the last test. After the reload
        // the poles' click is the first rule to meet the case's size.
        f.job.db->exec(QStringLiteral("UPDATE DatiVentilari SET Grandezza = ?, VelocitaInt = 2 WHERE ID = ?"),
                       {c.grandezza, id});
        f.form().dbDatiVentilari()->reload();
        f.form().tlbOpzioni->setBottoneAbilitato(5, true);
        scegli(f.form().cmbPolMotore, QString::number(c.poli));
        EXPECT_EQ(f.campo(id, QStringLiteral("PolaritaMotore")).toInt(), c.poli);
        EXPECT_EQ(f.campo(id, QStringLiteral("RangoProposto")).toInt(), c.rangoProposto);
        EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), c.grandezzaDopo);
        EXPECT_EQ(f.form().lblGiri->text(), Testo(c.poli == 4 ? 92 : 93));
        EXPECT_EQ(f.form().lblGiri1->text(), Testo(95));
        EXPECT_FALSE(f.form().tlbOpzioni->BottoneAbilitato(5));
        EXPECT_FALSE(f.form().Calcolato());
        f.form().impostaCalcolato(true);
        f.chiudi();
    }
}

TEST(UnitHeaterFormRules, PositionRuleMovesAGroupBetweenWallAndCeiling) {
    {
        UnitHeaterForm f(1);
        const qint64 id = f.gruppo(1, {{QStringLiteral("Grandezza"), 10}, {QStringLiteral("Ranghi"), 2}});
        // With Tarvo as the ceiling series too, the ceiling's size limit shows: 10 becomes 9. The
        // second block leaves the setting alone, and there the move changes the series to Quilmen.
        f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET SerieSoffitto = 'Tarvo'"));
        f.apri();
        scegli(f.form().cmbPosizione, QStringLiteral("a soffitto"));
        EXPECT_EQ(f.campo(id, QStringLiteral("Posizione")).toString(), QStringLiteral("a soffitto"));
        EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 9);
        EXPECT_EQ(f.form().Label23->text(), Testo(59));
        EXPECT_TRUE(f.form().dialogoAllineamento().ASoffitto());
        EXPECT_FALSE(f.form().Calcolato());
        f.form().impostaCalcolato(true);
        f.chiudi();
    }
    {
        UnitHeaterForm f(1);
        const qint64 id = f.gruppo(1, {{QStringLiteral("Grandezza"), 4}, {QStringLiteral("Ranghi"), 2}});
        f.apri();
        // Read after opening, so that a value written by loading is not taken for a change made by
        // the move to the ceiling.
        const int rango = f.campo(id, QStringLiteral("RangoProposto")).toInt();
        scegli(f.form().cmbPosizione, QStringLiteral("a soffitto"));
        EXPECT_EQ(f.campo(id, QStringLiteral("Serie")).toString(), QStringLiteral("Quilmen"));
        EXPECT_EQ(f.campo(id, QStringLiteral("Ranghi")).toInt(), 2);
        EXPECT_EQ(f.campo(id, QStringLiteral("RangoProposto")).toInt(), rango);
        // The second series at the ceiling only hides the row controls. The stored rows and the
        // proposed rows keep their values, as checked just above. The casts give the braced list
        // one element type, which the loop needs.
        for (QWidget* w :
             {static_cast<QWidget*>(f.form().Label5), static_cast<QWidget*>(f.form().cmbRanghi),
              static_cast<QWidget*>(f.form().lblRanghi2), static_cast<QWidget*>(f.form().Label32),
              static_cast<QWidget*>(f.form().lblRanghiProp)}) {
            EXPECT_FALSE(mostrato(w));
        }
        // And back to the wall.
        scegli(f.form().cmbPosizione, QStringLiteral("a parete"));
        EXPECT_EQ(f.campo(id, QStringLiteral("Serie")).toString(), QStringLiteral("Tarvo"));
        EXPECT_TRUE(mostrato(f.form().cmbRanghi));
        EXPECT_FALSE(f.form().dialogoAllineamento().ASoffitto());
        EXPECT_EQ(f.form().Label23->text(), Testo(60));
        f.form().impostaCalcolato(true);
        f.chiudi();
    }
}

TEST(UnitHeaterFormRules, MountingHeightBelowTheRoomOnly) {
    // The limit itself is refused: in a group made with 6, both 6 and 7 are turned down and
    // replaced by 5, not by the 4 stored before. A decimal comma is accepted, so "5,5" gives 5.5.
    // For the empty text the expected 0 stands for Null.
    const struct {
        const char* testo;
        bool rifiutata;
        double attesa;
    } casi[] = {{"6", true, 5}, {"7", true, 5}, {"5,5", false, 5.5}, {"", false, 0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        UnitHeaterForm f(2);
        const qint64 id = f.gruppo(1, {{QStringLiteral("AltezzaPosa"), 4.0}}, 6);
        f.apri();
        f.form().tlbOpzioni->setBottoneAbilitato(5, true);
        f.form().cmbAltezzaPosa->setCurrentText(QString::fromLatin1(c.testo));
        // The answer has to be waiting before the handler runs, since the box is raised inside it.
        // An accepted height gets none, and the check below expects no box.
        if (c.rifiutata) {
            f.ui->answer(MsgBox::Ok);
        }
        f.form().altezzaPosaLasciata();
        // The height rule neither marks the change nor touches the draw button.
        EXPECT_TRUE(f.form().tlbOpzioni->BottoneAbilitato(5));
        EXPECT_TRUE(f.form().Calcolato());
        if (c.rifiutata) {
            ASSERT_EQ(f.ui->boxes().size(), 1u);
            EXPECT_EQ(f.ui->boxes()[0].text, Testo(66));
            EXPECT_EQ(f.ui->boxes()[0].title, Testo(67));
            EXPECT_EQ(f.ui->boxes()[0].icon, MsgBox::Exclamation);
            // A refused height is corrected in the table at once, with no save in between. An
            // accepted one is read only after command 4 has saved it.
            EXPECT_DOUBLE_EQ(f.campo(id, QStringLiteral("AltezzaPosa")).toDouble(), 5);
            EXPECT_EQ(f.form().cmbAltezzaPosa->currentText(), QStringLiteral("5"));
        } else {
            EXPECT_TRUE(f.ui->boxes().empty());
            // The save comes first; the calculation is refused for the missing height or air changes.
            f.ui->answer(MsgBox::Ok);
            f.form().tlbOpzioni_BtnClick(4);
            if (c.attesa == 0) {
                EXPECT_TRUE(f.campo(id, QStringLiteral("AltezzaPosa")).isNull());
            } else {
                EXPECT_DOUBLE_EQ(f.campo(id, QStringLiteral("AltezzaPosa")).toDouble(), c.attesa);
            }
        }
        f.chiudi();
    }
}

TEST(UnitHeaterFormRules, EachHandlerMarksTheChangeAsItsRuleSays) {
    // handler, draw button disabled, Calcolato cleared (unless a group is loading; the alignment
    // command always)
    const struct {
        const char* caso;
        std::function<void(UnitHeaterForm&)> esegui;
        bool disegno;
        bool calcolato; // cleared when not loading
        bool sempre;    // cleared also while loading
    } casi[] = {
        {"height click", [](UnitHeaterForm& f) { emit f.form().cmbAltezzaPosa->activated(2); }, true, true,
         false},
        {"poles click", [](UnitHeaterForm& f) { scegli(f.form().cmbPolMotore, QStringLiteral("6")); }, true,
         true, false},
        {"position click",
         [](UnitHeaterForm& f) { scegli(f.form().cmbPosizione, QStringLiteral("a parete")); }, true, true,
         false},
        {"air changes typed", [](UnitHeaterForm& f) { f.form().ricircoliDigitati(); }, true, true, false},
        {"air changes click", [](UnitHeaterForm& f) { emit f.form().cmbRicircoli->activated(0); }, false,
         false, false},
        {"options", [](UnitHeaterForm& f) { f.form().optCalcoli[1]->click(); }, false, true, false},
        {"size click", [](UnitHeaterForm& f) { scegli(f.form().cmbGrandezza, QStringLiteral("2")); }, true,
         true, false},
        {"rows click", [](UnitHeaterForm& f) { scegli(f.form().cmbRanghi, QStringLiteral("2")); }, true, true,
         false},
        {"speed click", [](UnitHeaterForm& f) { emit f.form().cmbVelocita->activated(0); }, false, true,
         false},
        {"alignment",
         [](UnitHeaterForm& f) {
             // Queued before the click, so that it runs in the event loop of the dialog the click
             // opens; a call placed after the click would come too late to close it.
             QTimer::singleShot(0, [&f] { f.form().dialogoAllineamento().Command1_Click(); });
             f.form().cmdInfo->click();
         },
         false, true, true},
    };
    for (bool caricando : {false, true}) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(c.caso) + (caricando ? " while loading" : ""));
            UnitHeaterForm f(1);
            f.gruppo(1, {{QStringLiteral("Grandezza"), 3}, {QStringLiteral("TipoCalcolo"), 3}});
            f.apri();
            f.form().tlbOpzioni->setBottoneAbilitato(5, true);
            // Set after opening, which has its own loading behind it, so the handler alone runs
            // under the flag. It is cleared again before the checks and the closing.
            f.form().impostaInCaricamento(caricando);
            c.esegui(f);
            f.form().impostaInCaricamento(false);
            EXPECT_EQ(f.form().tlbOpzioni->BottoneAbilitato(5), !c.disegno);
            // While loading, a size click gives !(true && (false || false)), so Calcolato stays
            // true; the alignment command gives !(true && (false || true)), so it is cleared. The
            // draw button's check above has no such exception: a handler that disables it does so
            // while loading too.
            EXPECT_EQ(f.form().Calcolato(), !(c.calcolato && (!caricando || c.sempre)));
            EXPECT_TRUE(f.ui->boxes().empty());
            f.form().impostaCalcolato(true);
            f.chiudi();
        }
    }
}

TEST(UnitHeaterFormRules, AlignmentCommandStoresTheFlagsTextAlsoWithoutOK) {
    UnitHeaterForm f(3);
    const qint64 id = f.gruppo(1);
    f.apri();
    EXPECT_EQ(f.campo(id, QStringLiteral("Allineamento")).toString(), Testo(60));
    auto& dialogo = f.form().dialogoAllineamento();
    QTimer::singleShot(0, [&] {
        ASSERT_NE(dialogo.finestra(), nullptr);
        // Choosing the option with index 1 gives flag 1, whose text is Testo(59). The group opened
        // with Testo(60), so the label and the stored text must both change.
        dialogo.Option1[1]->setChecked(true);
        dialogo.Command1_Click();
    });
    f.form().cmdInfo->click();
    EXPECT_EQ(f.form().Allineamento(), 1);
    EXPECT_EQ(f.campo(id, QStringLiteral("Allineamento")).toString(), Testo(59));
    EXPECT_EQ(f.form().lblAllineamento->text(), Testo(59));
    EXPECT_FALSE(f.form().Calcolato());
    // Closed without OK: the flag stays and its text is written again.
    f.job.db->exec(QStringLiteral("UPDATE DatiVentilari SET Allineamento = 'x'"));
    // Put back to true, so that the second check shows that closing without OK clears it again,
    // although the flag has not changed.
    f.form().impostaCalcolato(true);
    QTimer::singleShot(0, [&] { dialogo.Unload(); });
    f.form().cmdInfo->click();
    EXPECT_EQ(f.campo(id, QStringLiteral("Allineamento")).toString(), Testo(59));
    EXPECT_FALSE(f.form().Calcolato());
    f.form().impostaCalcolato(true);
    f.chiudi();
}

// The mode decides which of two controls shows a value: the one the user fills in or the label.
// Mode 3 shows the box for the count and the size list; mode 0 hides both and shows the size as a
// label. Each click also stores its mode in TipoCalcolo.
TEST(UnitHeaterFormRules, CalculationOptionsArrangeTheirControls) {
    UnitHeaterForm f(1);
    // A model of the group's own size 4 with one row, entered before the form opens, so that mode
    // 3 finds one to name in lblModello1.
    f.catalogo.modelloTarvo(QStringLiteral("T4 6P 1R"), QStringLiteral("6P"), 1, 1, 4);
    const qint64 id = f.gruppo(1, {{QStringLiteral("Grandezza"), 4}, {QStringLiteral("Ranghi"), 1}});
    f.apri();
    auto& form = f.form();
    form.optCalcoli[3]->click();
    EXPECT_EQ(f.campo(id, QStringLiteral("TipoCalcolo")).toInt(), 3);
    EXPECT_TRUE(mostrato(form.txtNVentilari));
    EXPECT_FALSE(mostrato(form.lblNVentilari));
    EXPECT_TRUE(mostrato(form.cmbGrandezza));
    EXPECT_TRUE(mostrato(form.frmInputModello));
    EXPECT_TRUE(mostrato(form.cmbRanghi));
    EXPECT_EQ(form.cmbVelocita->currentText(), Testo(706));
    EXPECT_EQ(form.lblModello1->text(), QStringLiteral("T4 6P 1R"));
    form.optCalcoli[0]->click();
    EXPECT_EQ(f.campo(id, QStringLiteral("TipoCalcolo")).toInt(), 0);
    EXPECT_FALSE(mostrato(form.txtNVentilari));
    EXPECT_TRUE(mostrato(form.lblGrandezza));
    EXPECT_FALSE(mostrato(form.cmbGrandezza));
    // Mode 1 on a second-series ceiling group hides the row list but leaves the caption as it was.
    scegli(form.cmbPosizione, QStringLiteral("a soffitto"));
    // Taken after the position pick and before the mode click, so the comparison holds the mode
    // click alone to account, whatever the position rule did to the caption.
    const bool caption = mostrato(form.Label5);
    form.optCalcoli[1]->click();
    EXPECT_FALSE(mostrato(form.cmbRanghi));
    EXPECT_FALSE(mostrato(form.lblRanghi2));
    EXPECT_EQ(mostrato(form.Label5), caption);
    f.form().impostaCalcolato(true);
    f.chiudi();
}

// Loading itself writes to the row: size 0 becomes 1, and the only speed of that size is stored
// with code 1. Unlike the same changes made by a pick, this leaves Calcolato true, so the form
// closes without a question and no answer is prepared.
TEST(UnitHeaterFormRules, LoadingAnUnsizedFirstSeriesGroupBuildsItsLists) {
    UnitHeaterForm f(2);
    const qint64 id = f.gruppo(1, {{QStringLiteral("Grandezza"), 0}, {QStringLiteral("TipoCalcolo"), 2}});
    f.apri();
    EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 1);
    EXPECT_EQ(voci(f.form().cmbGrandezza).size(), 10);
    EXPECT_EQ(voci(f.form().cmbVelocita), QStringList({Testo(706)}));
    EXPECT_EQ(f.campo(id, QStringLiteral("VelocitaInt")).toInt(), 1);
    EXPECT_TRUE(f.form().Calcolato());
    f.chiudi();
}
