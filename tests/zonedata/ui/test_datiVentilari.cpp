// The unit-heater form: loading a group (set-ups, model check, defaults), its commands and its closing.
#include "CopyDialogDriver.h"
#include "UnitHeaterFormFixture.h"
#include "core/modLingua.h"
#include "platform/grid/DataCombo.h"
#include "shell/kit/sdBar.h"
#include "support/ModalDriver.h"
#include "zonedata/RowBinding.h"
#include "zonedata/RowCursor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using modLingua::Testo;
using modLingua::TestoInLingua;

namespace {

// The position is stored as text in the job's language; these are the texts of language 0.
const QString Parete = QStringLiteral("a parete");
const QString Soffitto = QStringLiteral("a soffitto");

// Asks for the widget's own flag, which isVisible would mix with the state of its parents and of
// the window.
bool mostrato(const QWidget* w) {
    return !w->isHidden();
}

} // namespace

// ------------------------------------------------------------------ position set-ups

TEST(UnitHeaterFormSetUp, EachSetUpWritesAndShowsWhatThePositionAndSeriesCallFor) {
    // Loading runs the set-up, then the option of the group (mode 0 here: its row rule) and the poles'
    // click (proposed rows from the poles, whatever the series); the free set-up's pick of a position
    // runs the position rule.
    const struct {
        const char* caso;
        // 1 leaves the position to the user, 2 fixes the wall, 3 the ceiling.
        int installazione;
        QString posizione; // stored before loading
        QString serieSoffitto;
        int fluido;
        // written
        QString posizioneDopo, serieDopo;
        // Three for water at 62 K, one for steam; the stored 0 shows that the value was written by
        // the load.
        int rangoProposto;
        // shown
        bool lista;
        // The entry of the position list, 0 wall, 1 ceiling, -1 none; looked at only where the
        // list shows.
        int voce;
        // cmbRanghi and lblRanghi2 are never both shown: with the first series water gets the list
        // and steam the label; the second series and the group without a position get neither.
        bool label5, cmbRanghi, lblRanghi2, proposte, allineamento;
        // Text number of Label23: 60 for the wall, 59 for everything else, the group without a
        // position included.
        int label23;
        bool aSoffitto;
    } casi[] = {
        {"free, wall", 1, Parete, "Quilmen", 0, Parete, "Tarvo", 3, true, 0, true, true, false, true, true,
         60, false},
        {"free, ceiling second series", 1, Soffitto, "Quilmen", 0, Soffitto, "Quilmen", 3, true, 1, false,
         false, false, false, true, 59, true},
        {"free, ceiling first series", 1, Soffitto, "Tarvo", 0, Soffitto, "Tarvo", 3, true, 1, true, true,
         false, true, true, 59, true},
        // No position: no series written, no entry; the row rule of mode 0 hides both row controls.
        {"free, no position", 1, QString(), "Quilmen", 0, QString(), "Tarvo", 3, true, -1, true, false, false,
         true, true, 59, true},
        {"wall only, steam", 2, Soffitto, "Quilmen", 1, Parete, "Tarvo", 1, false, -1, true, false, true,
         true, true, 60, false},
        {"wall only, water", 2, QString(), "Quilmen", 0, Parete, "Tarvo", 3, false, -1, true, true, false,
         true, true, 60, false},
        {"ceiling only, second series", 3, Parete, "Quilmen", 0, Soffitto, "Quilmen", 3, false, -1, false,
         false, false, false, true, 59, true},
        {"ceiling only, first series, steam", 3, Parete, "Tarvo", 1, Soffitto, "Tarvo", 1, false, -1, true,
         false, true, true, true, 59, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        UnitHeaterForm f(c.installazione, c.fluido);
        // This is the job's series for ceiling units. It does not touch the wall: with 'Quilmen'
        // here, the wall cases still store 'Tarvo'.
        f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET SerieSoffitto = ?"), {c.serieSoffitto});
        // 6 poles, two rows; water at 90/70 degC in a room at 18 degC: 62 K above the room, 3 rows.
        const qint64 id = f.gruppo(1, {{QStringLiteral("Posizione"), c.posizione},
                                       {QStringLiteral("Serie"), QStringLiteral("Tarvo")},
                                       {QStringLiteral("PolaritaMotore"), 6},
                                       {QStringLiteral("Ranghi"), 2},
                                       {QStringLiteral("RangoProposto"), 0},
                                       {QStringLiteral("Grandezza"), 3},
                                       {QStringLiteral("Velocita"), QStringLiteral("singola")}});
        // Creating and showing are kept apart so that the ceiling flag can be set wrong in
        // between; if loading did not set it, the check below would fail.
        f.crea();
        f.form().dialogoAllineamento().setASoffitto(!c.aSoffitto);
        f.mostra();
        EXPECT_TRUE(f.ui->boxes().empty());
        EXPECT_EQ(f.campo(id, QStringLiteral("Posizione")).toString(), c.posizioneDopo);
        EXPECT_EQ(f.campo(id, QStringLiteral("Serie")).toString(), c.serieDopo);
        EXPECT_EQ(f.campo(id, QStringLiteral("RangoProposto")).toInt(), c.rangoProposto);
        // Loading forces one row for steam and keeps the stored two for water.
        EXPECT_EQ(f.campo(id, QStringLiteral("Ranghi")).toInt(), c.fluido == 1 ? 1 : 2);
        EXPECT_EQ(mostrato(f.form().cmbPosizione), c.lista);
        EXPECT_EQ(mostrato(f.form().lblPosizione), !c.lista);
        if (c.lista) {
            EXPECT_EQ(f.form().cmbPosizione->currentIndex(), c.voce);
        } else {
            EXPECT_EQ(f.form().lblPosizione->text(), c.posizioneDopo);
        }
        EXPECT_EQ(mostrato(f.form().Label5), c.label5);
        EXPECT_EQ(mostrato(f.form().cmbRanghi), c.cmbRanghi);
        EXPECT_EQ(mostrato(f.form().lblRanghi2), c.lblRanghi2);
        EXPECT_EQ(mostrato(f.form().Label32), c.proposte);
        EXPECT_EQ(mostrato(f.form().lblRanghiProp), c.proposte);
        EXPECT_EQ(mostrato(f.form().lblAllineamento), c.allineamento);
        EXPECT_EQ(f.form().Label23->text(), Testo(c.label23));
        EXPECT_EQ(f.form().dialogoAllineamento().ASoffitto(), c.aSoffitto);
        // What loading writes does not count as a change by the user: the group must come up as
        // calculated, or closing would ask about a recalculation.
        EXPECT_TRUE(f.form().Calcolato());
        f.chiudi();
    }
}

// Code 0 is none of the three set-ups, so the stored position and series stay, no entry is picked
// although the position is a valid one, and Label23 shows text 59 as it does for any group not on
// the wall.
TEST(UnitHeaterFormSetUp, NoSetUpWithoutAPositionCode) {
    UnitHeaterForm f(0);
    const qint64 id = f.gruppo(
        1, {{QStringLiteral("Serie"), QStringLiteral("Tarvo")}, {QStringLiteral("Posizione"), Soffitto}});
    f.apri();
    EXPECT_EQ(f.campo(id, QStringLiteral("Posizione")).toString(), Soffitto);
    EXPECT_EQ(f.campo(id, QStringLiteral("Serie")).toString(), QStringLiteral("Tarvo"));
    EXPECT_EQ(f.form().cmbPosizione->currentIndex(), -1);
    EXPECT_EQ(f.form().Label23->text(), Testo(59));
    f.chiudi();
}

TEST(UnitHeaterFormSetUp, ProposedRowsFollowTheMeanWaterTemperatureAndSteamHasOne) {
    // 6 poles: above 95 K one row, above 62.5 K two, else three; steam always one.
    const struct {
        double tMandata;
        int fluido;
        int attesi;
    } casi[] = {{123, 0, 2}, {123.5, 0, 1}, {90.5, 0, 3}, {91, 0, 2}, {90, 1, 1}};
    // The cases sit on the limits. With a drop of 20 K between flow and return and a room at 18
    // degC, a flow of 123 has a mean of 113, which is 95 K above the room: not above the limit, so
    // two rows. 123.5 gives 95.5 K and one row. 90.5 gives 62.5 K and three rows, 91 gives 63 K
    // and two. The last case, at 90, would call for three with water, but steam takes one.
    for (const auto& c : casi) {
        UnitHeaterForm f(2, c.fluido);
        f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET TMandata = ?"), {c.tMandata});
        const qint64 id = f.gruppo(1, {{QStringLiteral("PolaritaMotore"), 6}, {QStringLiteral("Ranghi"), 2}});
        f.apri();
        EXPECT_EQ(f.campo(id, QStringLiteral("RangoProposto")).toInt(), c.attesi) << c.tMandata;
        EXPECT_EQ(f.form().lblRanghiProp->text(), QString::number(c.attesi));
        f.chiudi();
    }
}

// The two models differ in their rows only, and the one with 3 rows is stored first. Finding the
// other proves that the check goes by size 1 and one row, not by the group's 3 rows or by the
// order stored.
TEST(UnitHeaterFormSetUp, WallGroupOfSizeZeroIsCheckedAtSizeOneRowsOne) {
    UnitHeaterForm f(2);
    f.catalogo.modelloTarvo(QStringLiteral("T1 6P 3R"), QStringLiteral("6P"), 3, 1, 1);
    f.catalogo.modelloTarvo(QStringLiteral("T1 6P 1R"), QStringLiteral("6P"), 1, 1, 1);
    const qint64 id = f.gruppo(1, {{QStringLiteral("PolaritaMotore"), 6},
                                   {QStringLiteral("Ranghi"), 3},
                                   {QStringLiteral("Grandezza"), 0},
                                   {QStringLiteral("DescrizioneModello"), QStringLiteral("altro")}});
    f.apri();
    EXPECT_EQ(f.campo(id, QStringLiteral("DescrizioneModello")).toString(), QStringLiteral("T1 6P 1R"));
    EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 1);
    // The lookup shows the model of the rows the group keeps (3), the check stored the one of size 1.
    EXPECT_EQ(f.form().lblModello1->text(), QStringLiteral("T1 6P 3R"));
    f.chiudi();
}

TEST(UnitHeaterFormSetUp, CeilingModelCheckReplacesAnUnknownSecondSeriesModelAndLeavesTheFirstSeries) {
    {
        UnitHeaterForm f(3);
        // The unknown model with size 10 is replaced by a size 0 model. The 6-pole model is stored
        // first, so getting the 4-pole one proves that the poles are matched.
        f.catalogo.modelloQuilmen(QStringLiteral("Q0 6P"), QStringLiteral("6P"), 1, 0);
        f.catalogo.modelloQuilmen(QStringLiteral("Q0 4P"), QStringLiteral("4P"), 1, 0);
        const qint64 id =
            f.gruppo(1, {{QStringLiteral("PolaritaMotore"), 4},
                         {QStringLiteral("Grandezza"), 10},
                         {QStringLiteral("DescrizioneModello"), QStringLiteral("sconosciuto")}});
        f.apri();
        EXPECT_EQ(f.campo(id, QStringLiteral("DescrizioneModello")).toString(), QStringLiteral("Q0 4P"));
        EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 0);
        f.chiudi();
    }
    {
        UnitHeaterForm f(3);
        // With the first series on the ceiling the stored model stays, although the catalogue
        // holds one that fits the group exactly: the unknown name is not kept for want of a
        // replacement.
        f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET SerieSoffitto = 'Tarvo'"));
        f.catalogo.modelloTarvo(QStringLiteral("T5 4P"), QStringLiteral("4P"), 1, 1, 5);
        const qint64 id =
            f.gruppo(1, {{QStringLiteral("PolaritaMotore"), 4},
                         {QStringLiteral("Ranghi"), 1},
                         {QStringLiteral("Grandezza"), 5},
                         {QStringLiteral("DescrizioneModello"), QStringLiteral("sconosciuto")}});
        f.apri();
        EXPECT_EQ(f.campo(id, QStringLiteral("DescrizioneModello")).toString(),
                  QStringLiteral("sconosciuto"));
        EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 5);
        f.chiudi();
    }
}

// ------------------------------------------------------------------ model lookup

TEST(UnitHeaterFormLookup, ShowsTheFirstStoredModelAndItsSpeedsAndKeepsTheLabelsWithoutAMatch) {
    // All four models are of size 3 with 6 poles. The first has 2 rows and must be passed over; A
    // and B are equal but for the name, so the lookup must give A, the first stored, although the
    // group holds B; D alone has speed code 4.
    UnitHeaterForm f(2);
    f.catalogo.modelloTarvo(QStringLiteral("T3 6P 2R"), QStringLiteral("6P"), 2, 1, 3);
    f.catalogo.modelloTarvo(QStringLiteral("T3 6P A"), QStringLiteral("6P"), 1, 1, 3);
    f.catalogo.modelloTarvo(QStringLiteral("T3 6P B"), QStringLiteral("6P"), 1, 1, 3);
    f.catalogo.modelloTarvo(QStringLiteral("T3 6P D"), QStringLiteral("6P"), 1, 4, 3);
    const qint64 id = f.gruppo(1, {{QStringLiteral("PolaritaMotore"), 6},
                                   {QStringLiteral("Ranghi"), 1},
                                   {QStringLiteral("Grandezza"), 3},
                                   {QStringLiteral("DescrizioneModello"), QStringLiteral("T3 6P B")}});
    f.apri();
    auto& form = f.form();
    const auto cerca = [&](const QString& velocita) {
        // Sets the speed and calls the lookup itself, so the check does not rest on whether
        // changing the list sets one off.
        form.cmbVelocita->setCurrentText(velocita);
        form.CercaModello();
    };
    // Marker texts: a search that does nothing must leave them in both labels.
    form.lblGiri1->setText(QStringLiteral("prima"));
    form.lblModello1->setText(QStringLiteral("prima"));
    // An empty or unknown speed searches nothing.
    cerca(QString());
    EXPECT_EQ(form.lblModello1->text(), QStringLiteral("prima"));
    EXPECT_EQ(form.lblGiri1->text(), QStringLiteral("prima"));
    cerca(QStringLiteral("veloce"));
    EXPECT_EQ(form.lblModello1->text(), QStringLiteral("prima"));
    // Code 1 with 6 poles: the first stored row of size, class, speed and rows; 900 rpm.
    cerca(QStringLiteral("singola"));
    EXPECT_EQ(form.lblModello1->text(), QStringLiteral("T3 6P A"));
    EXPECT_EQ(form.lblGiri1->text(), Testo(93));
    // Code 4: its two speeds whatever the poles.
    cerca(QStringLiteral("doppia 6-8 poli"));
    EXPECT_EQ(form.lblModello1->text(), QStringLiteral("T3 6P D"));
    EXPECT_EQ(form.lblGiri1->text(), Testo(97));
    // No such row: both labels stay.
    cerca(QStringLiteral("doppia 4-8 poli"));
    EXPECT_EQ(form.lblModello1->text(), QStringLiteral("T3 6P D"));
    EXPECT_EQ(form.lblGiri1->text(), Testo(97));
    // The lookup writes nothing, and a later save does not store what it showed (the calculation after
    // the save is refused: the group has no minimum air changes).
    EXPECT_EQ(f.campo(id, QStringLiteral("DescrizioneModello")).toString(), QStringLiteral("T3 6P B"));
    f.ui->answer(MsgBox::Ok);
    // Button 4 saves and then calculates. The save must not take the model from the label, which
    // now shows D, over the stored B.
    form.tlbOpzioni_BtnClick(4);
    EXPECT_EQ(f.campo(id, QStringLiteral("DescrizioneModello")).toString(), QStringLiteral("T3 6P B"));
    f.chiudi();
}

TEST(UnitHeaterFormLookup, ASeriesWithoutModelsSearchesNothing) {
    // Code 0 is needed: with codes 2 and 3 the set-up would write a series of its own over
    // 'Altra'. The catalogue model fits in poles, rows and size, so only the series keeps it from
    // being found.
    UnitHeaterForm f(0);
    f.catalogo.modelloTarvo(QStringLiteral("T3 4P"), QStringLiteral("4P"), 1, 1, 3);
    f.gruppo(1, {{QStringLiteral("Serie"), QStringLiteral("Altra")},
                 {QStringLiteral("PolaritaMotore"), 4},
                 {QStringLiteral("Ranghi"), 1},
                 {QStringLiteral("Grandezza"), 3}});
    f.apri();
    f.form().cmbVelocita->setCurrentText(QStringLiteral("singola"));
    f.form().CercaModello();
    EXPECT_EQ(f.form().lblModello1->text(), QString());
    f.chiudi();
}

// ------------------------------------------------------------------ loading defaults

TEST(UnitHeaterFormLoad, MountingHeightAlignmentAndRowsGetTheirDefaults) {
    // An unset height gets a default, and both 0 and null count as unset. The wall gets 3 m in a 6
    // m room and 4 m in a 5 m room; the ceiling gets one metre less than the room. On the ceiling
    // a height equal to the room's is replaced as well, 8 by 7, while a lower one such as 4.5 on
    // the wall is kept.
    const struct {
        const char* caso;
        int installazione;
        double altezzaLocale;
        QVariant altezzaPosa;
        double attesa;
    } casi[] = {
        {"wall, 6 m room", 2, 6, 0.0, 3},        {"wall, 5 m room", 2, 5, QVariant(), 4},
        {"ceiling, 8 m room", 3, 8, 0.0, 7},     {"equal to the room", 3, 8, 8.0, 7},
        {"lower than the room", 2, 8, 4.5, 4.5},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        UnitHeaterForm f(c.installazione);
        const qint64 id = f.gruppo(1, {{QStringLiteral("AltezzaPosa"), c.altezzaPosa}}, c.altezzaLocale);
        f.apri();
        EXPECT_DOUBLE_EQ(f.campo(id, QStringLiteral("AltezzaPosa")).toDouble(), c.attesa);
        EXPECT_EQ(f.form().cmbAltezzaPosa->currentText(), QString::number(c.attesa));
        f.chiudi();
    }
}

TEST(UnitHeaterFormLoad, AlignmentIsReadFromTheGroupAndWrittenWhenEmpty) {
    UnitHeaterForm f(1);
    const qint64 vuoto = f.gruppo(1);
    const qint64 verticale = f.gruppo(2, {{QStringLiteral("Allineamento"), QStringLiteral("Verticale")}});
    f.crea(0);
    // Starts from the wrong value, so the 0 found after loading was set by the load and is not a
    // leftover.
    f.form().impostaAllineamento(1);
    f.mostra();
    EXPECT_EQ(f.campo(vuoto, QStringLiteral("Allineamento")).toString(), QStringLiteral("Orizzontale"));
    EXPECT_EQ(f.form().lblAllineamento->text(), QStringLiteral("Orizzontale"));
    EXPECT_EQ(f.form().Allineamento(), 0);
    // Button 2 moves to the next group: loading the second reads its own text back as 1.
    f.form().tlbOpzioni_BtnClick(2);
    EXPECT_EQ(f.form().IdTermo(), verticale);
    EXPECT_EQ(f.form().Allineamento(), 1);
    f.chiudi();
}

TEST(UnitHeaterFormLoad, FirstSeriesGetsSizeAndRowsAndSteamForcesOneRow) {
    {
        UnitHeaterForm f(2);
        // The first series has no use for size 0, so size and rows are both raised to 1 in the
        // table, and the label shows the new size.
        const qint64 id = f.gruppo(1, {{QStringLiteral("Grandezza"), 0}, {QStringLiteral("Ranghi"), 0}});
        f.apri();
        EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 1);
        EXPECT_EQ(f.form().lblGrandezza->text(), QStringLiteral("1"));
        EXPECT_EQ(f.campo(id, QStringLiteral("Ranghi")).toInt(), 1);
        f.chiudi();
    }
    {
        // Second series in a steam job: size 0 stays, rows are forced to one.
        UnitHeaterForm f(3, 1);
        const qint64 id = f.gruppo(1, {{QStringLiteral("Grandezza"), 0},
                                       {QStringLiteral("Ranghi"), 3},
                                       {QStringLiteral("RangoProposto"), 2}});
        f.apri();
        EXPECT_EQ(f.campo(id, QStringLiteral("Serie")).toString(), QStringLiteral("Quilmen"));
        EXPECT_EQ(f.campo(id, QStringLiteral("Grandezza")).toInt(), 0);
        EXPECT_EQ(f.campo(id, QStringLiteral("Ranghi")).toInt(), 1);
        EXPECT_EQ(f.campo(id, QStringLiteral("RangoProposto")).toInt(), 1);
        f.chiudi();
    }
}

TEST(UnitHeaterFormLoad, OptionRpmAndSpeedOfTheGroupAreShown) {
    UnitHeaterForm f(2);
    // Poles and speed are shown apart: lblGiri follows the 8 poles, lblGiri1 speed code 3.
    const qint64 id = f.gruppo(1, {{QStringLiteral("TipoCalcolo"), 2},
                                   {QStringLiteral("PolaritaMotore"), 8},
                                   {QStringLiteral("VelocitaInt"), 3},
                                   {QStringLiteral("Velocita"), QStringLiteral("doppia 4-8 poli")}});
    f.apri();
    EXPECT_TRUE(f.form().optCalcoli[2]->isChecked());
    EXPECT_EQ(f.form().lblGiri->text(), Testo(94));
    EXPECT_EQ(f.form().lblGiri1->text(), Testo(96));
    // A two-speed group keeps its speed text.
    EXPECT_EQ(f.campo(id, QStringLiteral("Velocita")).toString(), QStringLiteral("doppia 4-8 poli"));
    EXPECT_EQ(f.form().cmbVelocita->currentText(), QStringLiteral("doppia 4-8 poli"));
    f.chiudi();
}

TEST(UnitHeaterFormLoad, ATwoSpeedGroupIsReadInTheJobsLanguageAfterTheProgramsChanged) {
    UnitHeaterForm f(2);
    // Both models fit the group in poles, rows and size and differ in the speed code, 1 and 3.
    // Should the stored text no longer be recognised as a two-speed one, the lookup could not give
    // the second.
    f.catalogo.modelloTarvo(QStringLiteral("T2 4P mono"), QStringLiteral("4P"), 1, 1, 2);
    f.catalogo.modelloTarvo(QStringLiteral("T2 4P bi"), QStringLiteral("4P"), 1, 3, 2);
    const QString doppia = TestoInLingua(708, 0);
    const qint64 id = f.gruppo(1, {{QStringLiteral("PolaritaMotore"), 4},
                                   {QStringLiteral("Ranghi"), 1},
                                   {QStringLiteral("Grandezza"), 2},
                                   {QStringLiteral("VelocitaInt"), 3},
                                   {QStringLiteral("Velocita"), doppia}});
    f.gruppo(2);
    f.apri(0);
    // The program turns English while the form is open; the group's texts are still the job's.
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 1000;
    // Going to the second group and back loads the first again, now with the program in another
    // language.
    f.form().tlbOpzioni_BtnClick(2);
    f.form().tlbOpzioni_BtnClick(1);
    EXPECT_EQ(f.form().IdTermo(), id);
    EXPECT_EQ(f.campo(id, QStringLiteral("Velocita")).toString(), doppia);
    EXPECT_EQ(f.campo(id, QStringLiteral("VelocitaInt")).toInt(), 3);
    EXPECT_EQ(f.campo(id, QStringLiteral("Posizione")).toString(), TestoInLingua(104, 0));
    // The speed list stays in the job's language, since its text must match the one stored in the
    // group.
    EXPECT_EQ(f.form().cmbVelocita->itemText(1), doppia);
    f.form().CercaModello();
    EXPECT_EQ(f.form().lblModello1->text(), QStringLiteral("T2 4P bi"));
    // Labels that are only shown use the program's language.
    EXPECT_EQ(f.form().lblGiri1->text(), TestoInLingua(96, 1000));
    EXPECT_EQ(f.form().Label23->text(), TestoInLingua(60, 1000));
    f.chiudi();
}

TEST(UnitHeaterFormLoad, AGroupTheJobLacksShowsEmptyBlocksAndEditsNoOtherRow) {
    UnitHeaterForm f(2);
    // This group is the only one in the job. It is the one a load that fell back on the caller's
    // row 0 would alter.
    const qint64 altro = f.gruppo(1, {{QStringLiteral("AltezzaPosa"), 4.0}});
    const QVariant prima = f.campo(altro, QStringLiteral("Posizione"));
    f.gruppi.setQuery(QStringLiteral("SELECT * FROM DatiVentilari"), f.job.db->connection());
    // The caller's row went before the form loaded it.
    f.forma = std::make_unique<mDatiVentilari>(f.progetto.piano, altro + 100,
                                               mDatiVentilari::Chiamante{&f.gruppi, 0, &f.selezione});
    f.form().show();
    // Lets the events raised by showing the form run before the labels are read.
    QApplication::processEvents();
    EXPECT_EQ(f.form().lblNumeroZona->text(), QString());
    EXPECT_EQ(f.form().lblVolume->text(), QString());
    EXPECT_EQ(f.form().lblSerie2->text(), QString());
    EXPECT_EQ(f.campo(altro, QStringLiteral("Posizione")), prima);
    f.ui->answer(MsgBox::Ok);
    f.form().tlbOpzioni_BtnClick(4);
    ASSERT_EQ(f.ui->boxes().size(), 1u);
    // The refusal is the same as for a zone without volume, text 82.
    EXPECT_EQ(f.ui->boxes()[0].text, Testo(81) + QLatin1Char('\n') + Testo(82));
    f.chiudi();
    EXPECT_EQ(f.campo(altro, QStringLiteral("Posizione")), prima);
    EXPECT_DOUBLE_EQ(f.campo(altro, QStringLiteral("AltezzaPosa")).toDouble(), 4.0);
}

TEST(UnitHeaterFormLoad, BadValuesInTheRowOpenTheFormWithOnlyTheMissingSeriesReported) {
    UnitHeaterForm f(1);
    // Text in number columns, a mode outside 0 to 3 and an unknown speed must not stop the load,
    // and the mode must not be used to pick an option button.
    f.gruppo(1, {{QStringLiteral("PolaritaMotore"), QStringLiteral("tanti")},
                 {QStringLiteral("Grandezza"), QStringLiteral("x")},
                 {QStringLiteral("TipoCalcolo"), 7},
                 {QStringLiteral("Posizione"), QStringLiteral("sul tetto")},
                 {QStringLiteral("Velocita"), QStringLiteral("rapida")},
                 {QStringLiteral("VelocitaInt"), 9}});
    // A group without a position has no series: the size list says so.
    f.ui->answer(MsgBox::Ok);
    f.apri();
    ASSERT_EQ(f.ui->boxes().size(), 1u);
    EXPECT_EQ(f.ui->boxes()[0].text, Testo(102));
    // Poles that cannot be read give the same text as 8 poles.
    EXPECT_EQ(f.form().lblGiri->text(), Testo(94));
    EXPECT_EQ(f.form().lblModello1->text(), QString());
    f.chiudi();
}

TEST(UnitHeaterFormLoad, AMissingCatalogueIsReportedAndTheGroupStillLoads) {
    UnitHeaterForm f(2);
    // The path must be set before the form opens, as the lists are read while loading.
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
        f.progetto.cartella() + QStringLiteral("/manca.dat");
    const qint64 id = f.gruppo(1);
    f.ui->answer(MsgBox::Ok);
    f.apri();
    // One box only, though more than one list comes from the catalogue; the group's own set-up
    // still runs and stores the wall position.
    ASSERT_EQ(f.ui->boxes().size(), 1u);
    EXPECT_EQ(f.campo(id, QStringLiteral("Posizione")).toString(), Parete);
    EXPECT_EQ(f.form().cmbPolMotore->count(), 0);
    f.chiudi();
}

TEST(UnitHeaterFormLoad, CatalogueListsSpeakTheProgramsLanguage) {
    UnitHeaterForm f(2);
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 1000;
    f.gruppo(1, {{QStringLiteral("PolaritaMotore"), 6}, {QStringLiteral("NumeroRicircoli"), 1.5}});
    f.apri();
    ASSERT_EQ(f.form().cmbPolMotore->count(), 3);
    // Two things are checked per list: the box shows the bare value, 6 or 1.5, which has no
    // language, while the description in the record behind it is English.
    EXPECT_EQ(f.form().cmbPolMotore->currentText(), QStringLiteral("6"));
    EXPECT_EQ(f.form().cmbRicircoli->currentText(), QStringLiteral("1.5"));
    EXPECT_EQ(f.form().dbDatiCombo()->record(1).value(QStringLiteral("Descr")).toString(),
              QStringLiteral("6 poles"));
    EXPECT_EQ(f.form().dbComboRicircoli()->record(0).value(QStringLiteral("Descr")).toString(),
              QStringLiteral("No minimum"));
    EXPECT_EQ(f.form().windowTitle(), TestoInLingua(562, 1000));
    f.chiudi();
}

TEST(UnitHeaterFormLoad, FlowRowFollowsTheJobsFluid) {
    for (int fluido : {0, 1}) {
        UnitHeaterForm f(2, fluido);
        f.gruppo(1);
        f.apri();
        // Text 61 heads the row for water, 846 for steam; the three widgets below show for water
        // only.
        EXPECT_EQ(f.form().Label35->text(), Testo(fluido == 0 ? 61 : 846));
        EXPECT_EQ(mostrato(f.form().Label38), fluido == 0);
        EXPECT_EQ(mostrato(f.form().lblDPVtl), fluido == 0);
        EXPECT_EQ(mostrato(f.form().Label37), fluido == 0);
        f.chiudi();
    }
}

TEST(UnitHeaterFormLoad, DrawnUnitsOfTheGroupAreReadAtEachLoad) {
    UnitHeaterForm f(2);
    const qint64 primo = f.gruppo(1);
    const qint64 secondo = f.gruppo(2);
    for (int k = 1; k <= 3; ++k) {
        // Units 1 and 2 go to the first group, unit 3 to the second. The counts differ, so rows
        // left from the first load would show up as 2 after the move.
        f.job.db->exec(
            QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, NumeroVentilaro) VALUES (?, ?)"),
            {k < 3 ? primo : secondo, k});
    }
    f.apri(0);
    EXPECT_EQ(f.form().dbDatiGraficiVentilari()->rowCount(), 2);
    f.form().tlbOpzioni_BtnClick(2);
    EXPECT_EQ(f.form().dbDatiGraficiVentilari()->rowCount(), 1);
    f.chiudi();
}

// ------------------------------------------------------------------ commands

TEST(UnitHeaterFormCommands, MovesStopAtBothEndsAndMarkTheGroupCalculated) {
    UnitHeaterForm f(2);
    const qint64 g1 = f.gruppo(1);
    const qint64 g2 = f.gruppo(2);
    f.apri(0);
    auto& form = f.form();
    EXPECT_TRUE(f.form().Calcolato());
    EXPECT_FALSE(f.form().InCaricamento());

    // Set to false so that the true found after the move can only come from the move.
    f.form().impostaCalcolato(false);
    form.tlbOpzioni_BtnClick(1); // before the first: back onto it, nothing loaded
    EXPECT_EQ(f.form().IdTermo(), g1);
    // The caller's cursor must come back too: left before the first row, it would no longer name
    // the group shown.
    EXPECT_EQ(form.DataVentilariChiamante()->row(), 0);
    EXPECT_TRUE(f.form().Calcolato());

    f.form().impostaCalcolato(false);
    form.tlbOpzioni_BtnClick(2);
    EXPECT_EQ(f.form().IdTermo(), g2);
    EXPECT_EQ(form.lblNumeroZona->text(), QStringLiteral("2"));
    // The caller's selection is moved along with the form.
    EXPECT_EQ(f.selezione.currentIndex().row(), 1);
    EXPECT_TRUE(f.form().Calcolato());
    EXPECT_TRUE(f.ui->boxes().empty());

    form.tlbOpzioni_BtnClick(2); // past the last: back onto it
    EXPECT_EQ(f.form().IdTermo(), g2);
    EXPECT_EQ(form.DataVentilariChiamante()->row(), 1);
    // Going back from the last group must reach the first in one step, so the stopped move has not
    // left the cursor one too far.
    form.tlbOpzioni_BtnClick(1);
    EXPECT_EQ(f.form().IdTermo(), g1);
    EXPECT_EQ(form.lblNumeroZona->text(), QStringLiteral("1"));
    f.chiudi();
}

TEST(UnitHeaterFormCommands, CalculateSavesTypedValuesAndRefusesZonesUnfitForIt) {
    const struct {
        const char* caso;
        double volume, temperatura, fabbisogno;
        int secondo; // 0: no box; -1: the temperature's refusal, naming it and the range
    } casi[] = {
        {"fit", 600, 18, 20000, 0},
        {"no volume", 0, 18, 20000, 82},
        {"no temperature", 600, 0, 20000, -1},
        {"a temperature the form takes", 600, -5, 20000, -1},
        {"no demand", 600, 18, 0, 83},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        UnitHeaterForm f(2);
        const qint64 id =
            f.gruppo(1, {{QStringLiteral("AltezzaPosa"), 4.0}, {QStringLiteral("NumeroRicircoli"), 1.0}});
        f.job.db->exec(QStringLiteral("UPDATE DatiZone SET VolumeZona = ?, Temperatura = ?, Fabbisogno = ?"),
                       {c.volume, c.temperatura, c.fabbisogno});
        f.apri();
        f.motoreInerte();
        // Starts as not calculated: true at the end means that the calculation went through, false
        // that it was refused.
        f.form().impostaCalcolato(false);
        // A decimal comma must be read as well as a point: 4,5 is stored as 4.5.
        f.form().cmbAltezzaPosa->setCurrentText(QStringLiteral("4,5"));
        // Another part of the program writes a field the form shows but the user did not touch.
        f.job.db->exec(QStringLiteral("UPDATE DatiVentilari SET NumeroRicircoli = 2 WHERE ID = ?"), {id});
        if (c.secondo != 0) {
            f.ui->answer(MsgBox::Ok);
        }
        f.form().tlbOpzioni_BtnClick(4);
        // Checked in the refused cases too: the save comes before the checks of the zone, so a
        // refusal loses nothing typed.
        EXPECT_DOUBLE_EQ(f.campo(id, QStringLiteral("AltezzaPosa")).toDouble(), 4.5);
        // Still 2: writing every field shown would have put 1 back.
        EXPECT_DOUBLE_EQ(f.campo(id, QStringLiteral("NumeroRicircoli")).toDouble(), 2);
        if (c.secondo == 0) {
            EXPECT_TRUE(f.ui->boxes().empty());
            EXPECT_TRUE(f.form().Calcolato());
        } else {
            ASSERT_EQ(f.ui->boxes().size(), 1u);
            const auto& box = f.ui->boxes()[0];
            // The box has two lines, a common first one and the reason. For the temperature the
            // reason holds the value and the range 0 to 50; 0 itself is refused although the range
            // starts there, as it counts as no temperature.
            const QString motivo = c.secondo > 0 ? Testo(c.secondo)
                                                 : Testo(914).arg(QString::number(c.temperatura),
                                                                  QStringLiteral("0"), QStringLiteral("50"));
            EXPECT_EQ(box.text, Testo(81) + QLatin1Char('\n') + motivo);
            EXPECT_EQ(box.title, QString());
            EXPECT_EQ(box.icon, MsgBox::Exclamation);
            EXPECT_EQ(box.buttons, MsgBox::OkOnly);
            EXPECT_FALSE(f.form().Calcolato());
            // Otherwise closing would ask about the pending calculation, and no answer is queued.
            f.form().impostaCalcolato(true);
        }
        f.chiudi();
    }
}

TEST(UnitHeaterFormCommands, DrawButtonFollowsTheOutputGoesOffAfterACopyAndDrawRedrawsThePlan) {
    UnitHeaterForm f(2);
    f.gruppo(1, {{QStringLiteral("ResaTotale"), 15000.0}});
    f.apri();
    // A group with a positive output may be drawn.
    EXPECT_TRUE(f.form().tlbOpzioni->BottoneAbilitato(5));
    // Copy, cancelled: the draw button goes off all the same.
    conDialogoCopia(
        f.form(), [&] { f.form().tlbOpzioni_BtnClick(3); }, [](mCopiaVentilaro& d) { d.cmdAnnulla_Click(); });
    EXPECT_FALSE(f.form().tlbOpzioni->BottoneAbilitato(5));
    // Only drawing is turned off; calculating stays possible.
    EXPECT_TRUE(f.form().tlbOpzioni->BottoneAbilitato(4));
    f.ui->answer(MsgBox::Ok); // the group has no units to draw yet
    // The handler is called directly, so it runs although the button is off.
    f.form().tlbOpzioni_BtnClick(5);
    // The plan is redrawn once even though the group had nothing to draw.
    EXPECT_EQ(f.progetto.ridisegni, 1);
    f.chiudi();
}

// ------------------------------------------------------------------ closing

TEST(UnitHeaterFormClose, PendingRecalculationIsAskedAndNoKeepsTheWindow) {
    UnitHeaterForm f(2);
    const qint64 id = f.gruppo(1);
    f.apri();
    // Makes a recalculation pending. The height typed next is there to show what each answer does
    // with it.
    f.form().impostaCalcolato(false);
    f.form().cmbAltezzaPosa->setCurrentText(QStringLiteral("5"));
    f.ui->answer(MsgBox::No);
    // No refuses this close, so the same form goes on below.
    f.chiudi();
    ASSERT_EQ(f.ui->boxes().size(), 1u);
    EXPECT_EQ(f.ui->boxes()[0].text, Testo(79) + QLatin1Char('\n') + Testo(80));
    EXPECT_EQ(f.ui->boxes()[0].title, Testo(67));
    EXPECT_EQ(f.ui->boxes()[0].buttons, MsgBox::YesNo);
    EXPECT_EQ(f.ui->boxes()[0].icon, MsgBox::NoIcon);
    EXPECT_TRUE(f.form().isVisible());
    EXPECT_EQ(f.form().cmbAltezzaPosa->currentText(), QStringLiteral("5"));

    // Esc asks the same; Yes closes, and the typed height goes with the window.
    f.ui->answer(MsgBox::Yes);
    // reject is what Esc calls. It must go through the same question instead of closing at once.
    f.form().reject();
    QApplication::processEvents();
    EXPECT_EQ(f.ui->boxes().size(), 2u);
    EXPECT_FALSE(f.form().isVisible());
    EXPECT_DOUBLE_EQ(f.campo(id, QStringLiteral("AltezzaPosa")).toDouble(), 5);
}

TEST(UnitHeaterFormClose, OpenedModallyByTheProtocolAndLeftWithEsci) {
    UnitHeaterForm f(2);
    const qint64 id = f.gruppo(1);
    // The query joins the zone in, so that the caller's rows carry the zone number besides the
    // group's columns.
    f.gruppi.setQuery(QStringLiteral("SELECT DatiVentilari.*, DatiZone.Zona FROM DatiZone INNER JOIN "
                                     "DatiVentilari ON DatiZone.ID = DatiVentilari.id_zona"),
                      f.job.db->connection());
    f.forma = std::make_unique<mDatiVentilari>(f.progetto.piano, id,
                                               mDatiVentilari::Chiamante{&f.gruppi, 0, &f.selezione});
    // Here runModal shows the form in place of apri, so the checks run while it is modal. Loading
    // must be finished by then, and button 0 is what closes the form.
    runModal(f.form(), [&] {
        EXPECT_EQ(f.form().lblNumeroZona->text(), QStringLiteral("1"));
        EXPECT_FALSE(f.form().InCaricamento());
        f.form().tlbOpzioni_BtnClick(0);
    });
    EXPECT_FALSE(f.form().isVisible());
    EXPECT_TRUE(f.ui->boxes().empty());
    EXPECT_EQ(f.campo(id, QStringLiteral("Posizione")).toString(), Parete);
}
