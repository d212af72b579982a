// The copy dialog: its lists, OK, double click, cancel, failures, and the two forms that open it.
#include "CopyDialogDriver.h"
#include "UnitHeaterFormFixture.h"
#include "ZoneFormFixture.h"
#include "core/modLingua.h"
#include "platform/grid/DataGrid.h"
#include "shell/kit/sdBar.h"
#include "support/ModalDriver.h"
#include "zonedata/RowBinding.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>

using modLingua::Testo;

namespace {

// Takes the place of the form that opens the dialog: a job with some zones, the first being the
// edited one, and a binding on its row. The order of the members matters. The binding is built
// from the job's database and the dialog is given the binding's address, so both are made before
// the dialog and destroyed after it.
struct Dialogo {
    ScriptedUiScope ui;
    ZoneJob job;
    QList<qint64> zone;
    RowBinding binding{job.db, QStringLiteral("DatiZone")};
    mCopiaVentilaro dialogo;

    // numero must be at least 1, since zone[0] is read.
    explicit Dialogo(int numero) {
        // Language 0, because some expected texts are written out in it.
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 0;
        for (int n = 1; n <= numero; ++n) {
            // Zone n is 3 + n metres high: 4, 5 and 6 m for zones 1 to 3. The height found after a
            // copy tells which zone was taken.
            zone << job.zona(n, QVariant(), QVariant(), QVariant(), QVariant(), 100, 3 + n);
        }
        binding.seek(zone[0]);
        dialogo.setNomeProgetto(job.path);
        dialogo.setIdSRC(zone[0]);
        // Mode 1 lists zones, mode 2 the groups of DatiVentilari.
        dialogo.setModo(1);
        dialogo.SetDataControl(&binding);
    }
    // Goes to the job and not to the dialog or its binding, so it tells what was really stored.
    double altezza() { return job.campo(zone[0], QStringLiteral("Altezza Locale")).toDouble(); }
};

} // namespace

TEST(CopyDialog, ZoneModeListsTheOtherZonesAndADoubleClickCopiesAtOnce) {
    Dialogo d(3);
    const QString lunga = QStringLiteral("Reparto d'imballaggio e spedizione");
    d.job.db->exec(QStringLiteral("UPDATE DatiZone SET Descrizione = ? WHERE ID = ?"), {lunga, d.zone[1]});
    // Zone 1's height is replaced each time: the copy asks, and is told Yes.
    d.ui->answer(MsgBox::Yes);
    d.ui->answer(MsgBox::Yes);
    // The lambda runs while the dialog is up, and runModal returns once it closes. The steps must
    // therefore end in something that closes it, here the double click.
    const int esito = runModal(d.dialogo, [&] {
        EXPECT_EQ(d.dialogo.windowTitle(), Testo(14));
        EXPECT_EQ(d.dialogo.lblCaption->text(), Testo(18));
        EXPECT_TRUE(d.dialogo.lblCaption->text().startsWith(QLatin1Char(' ')));
        EXPECT_FALSE(d.dialogo.grdElencoZone->isHidden());
        EXPECT_TRUE(d.dialogo.grdElencoTermo->isHidden());
        EXPECT_EQ(d.dialogo.grdElencoZone->titoliVisibili(), (QStringList{Testo(16), Testo(13)}));
        // Three zones less the edited one.
        EXPECT_EQ(d.dialogo.grdElencoZone->righe(), 2);
        EXPECT_EQ(d.dialogo.grdElencoZone->rigaCorrente(), 0);
        // A row is picked by its description: shown whole, not cut off.
        const grid::DataGrid& g = *d.dialogo.grdElencoZone;
        EXPECT_GE(g.columnWidth(g.sqlModel()->record().indexOf(QStringLiteral("Descrizione"))),
                  g.fontMetrics().horizontalAdvance(lunga));
        EXPECT_EQ(d.dialogo.cmdCopia->text(), Testo(6));
        EXPECT_EQ(d.dialogo.cmdAnnulla->text(), Testo(532));
        EXPECT_LT(d.dialogo.cmdCopia->x(), d.dialogo.cmdAnnulla->x());
        EXPECT_FALSE(d.dialogo.ChiusoConOK());
        // List rows count from 0 and leave out zone 1, so row 1 is zone 3.
        d.dialogo.grdElenco_DblClick(1); // zone 3, 6 m
    });
    EXPECT_EQ(esito, QDialog::Accepted);
    EXPECT_TRUE(d.dialogo.ChiusoConOK());
    EXPECT_EQ(d.altezza(), 6);
    EXPECT_EQ(d.job.campo(d.zone[0], QStringLiteral("Descrizione")).toString(), "Zona 3");

    // Shown again: ChiusoConOK starts False; OK takes the first row (zone 2, 5 m).
    runModal(d.dialogo, [&] {
        EXPECT_FALSE(d.dialogo.ChiusoConOK());
        d.dialogo.cmdCopia->click();
    });
    EXPECT_TRUE(d.dialogo.ChiusoConOK());
    EXPECT_EQ(d.altezza(), 5);
}

// The dialog says which way it copies; a copy that would replace data the user gave the edited zone
// asks first, naming both zones and what goes, with No as its default: No copies nothing and keeps
// the dialog open. A zone with nothing of its own (a description only) is copied into at once.
TEST(CopyDialog, ReplacingTheEditedZonesDataAsksFirst) {
    Dialogo d(2);
    // Zone 1 gets a description, a demand and, in the next statement, one element, besides its
    // height of 4 m: the four things the question must name.
    d.job.db->exec(
        QStringLiteral("UPDATE DatiZone SET Descrizione = 'Hall West', Fabbisogno = 29389 WHERE ID = ?"),
        {d.zone[0]});
    d.job.db->exec(QStringLiteral("INSERT INTO ZoneCalcSemplificato (IDZona, Struttura) VALUES (?, 'Muro')"),
                   {d.zone[0]});
    d.ui->answer(MsgBox::No);
    runModal(d.dialogo, [&] {
        EXPECT_EQ(d.dialogo.lblDirezione->text(), Testo(918).arg(QStringLiteral("1")));
        d.dialogo.cmdCopia->click();
        ASSERT_EQ(d.ui->boxes().size(), 1u);
        const MessageBoxRequest& domanda = d.ui->boxes()[0];
        EXPECT_EQ(domanda.buttons, MsgBox::YesNo);
        // Buttons count from 1, so 2 is the second of Yes and No.
        EXPECT_EQ(domanda.defaultButton, 2) << "No is the default";
        // Source first, then target, then what is lost; the elements appear as a count, here 1.
        EXPECT_EQ(domanda.text,
                  Testo(915).arg("2", "1",
                                 "Descrizione, Altezza locale, Fabbisogno di calore, " + Testo(917).arg(1)));
        EXPECT_TRUE(d.dialogo.isVisible()) << "No keeps the dialog";
        // Queued only now, so that the first click could meet nothing but No.
        d.ui->answer(MsgBox::Yes);
        d.dialogo.cmdCopia->click();
    });
    EXPECT_EQ(d.ui->boxes().size(), 2u);
    EXPECT_TRUE(d.dialogo.ChiusoConOK());
    EXPECT_EQ(d.altezza(), 5);
    EXPECT_EQ(d.job.campo(d.zone[0], QStringLiteral("Descrizione")).toString(), "Zona 2");

    // Zone 1 now holds zone 2's data: copying zone 2 again replaces nothing, and asks nothing.
    runModal(d.dialogo, [&] { d.dialogo.cmdCopia->click(); });
    // Still two boxes: the third copy added none.
    EXPECT_EQ(d.ui->boxes().size(), 2u);
    EXPECT_TRUE(d.dialogo.ChiusoConOK());
}

TEST(CopyDialog, CancelCloseBoxAndAnEmptyListChangeNothing) {
    {
        Dialogo d(2);
        runModal(d.dialogo, [&] { d.dialogo.cmdAnnulla->click(); });
        EXPECT_FALSE(d.dialogo.ChiusoConOK());
        // Closing the window must count as a cancel, not as an OK.
        runModal(d.dialogo, [&] { d.dialogo.close(); });
        EXPECT_FALSE(d.dialogo.ChiusoConOK());
        EXPECT_EQ(d.altezza(), 4);
    }
    {
        // With one zone there is no other to copy. OK and a double click, even one naming row 0,
        // must find no source, open no box and leave the dialog up.
        Dialogo d(1);
        runModal(d.dialogo, [&] {
            EXPECT_EQ(d.dialogo.grdElencoZone->righe(), 0);
            d.dialogo.cmdCopia->click();
            d.dialogo.grdElenco_DblClick(0);
            EXPECT_TRUE(d.dialogo.isVisible());
            d.dialogo.cmdAnnulla->click();
        });
        EXPECT_FALSE(d.dialogo.ChiusoConOK());
        EXPECT_TRUE(d.ui->boxes().empty());
    }
}

TEST(CopyDialog, AFailureIsShownAndTheDialogStaysOpen) {
    Dialogo d(2);
    // The element must be in before the trigger exists, or this insert would abort too. Copying
    // zone 2 then fails at its element.
    d.job.db->exec(QStringLiteral("INSERT INTO ZoneCalcSemplificato (IDZona, Struttura) VALUES (?, 'Muro')"),
                   {d.zone[1]});
    d.job.db->exec(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON ZoneCalcSemplificato "
                                  "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    d.ui->answer(MsgBox::Yes); // zone 1's height is replaced
    // Answers are used in order: Yes to the question, Ok to the error box.
    d.ui->answer(MsgBox::Ok);
    runModal(d.dialogo, [&] {
        d.dialogo.cmdCopia->click();
        ASSERT_EQ(d.ui->boxes().size(), 2u);
        EXPECT_TRUE(d.ui->boxes()[1].text.contains(QStringLiteral("disco pieno")));
        EXPECT_TRUE(d.dialogo.isVisible());
        EXPECT_FALSE(d.dialogo.ChiusoConOK());
        d.dialogo.cmdAnnulla->click();
    });
    // The height is still 4, so a failure at the elements leaves the zone's own row as it was: the
    // copy takes effect whole or not at all.
    EXPECT_EQ(d.altezza(), 4);
}

TEST(CopyDialog, AListThatCannotBeReadIsShownAsAnErrorNotAsAnEmptyList) {
    Dialogo d(2);
    d.dialogo.setModo(2);
    d.job.db->exec(QStringLiteral("DROP TABLE DatiVentilari"));
    d.ui->answer(MsgBox::Ok);
    runModal(d.dialogo, [&] {
        // The box is already there when the lambda starts, since the list is read as the dialog is
        // shown.
        ASSERT_EQ(d.ui->boxes().size(), 1u);
        EXPECT_TRUE(d.ui->boxes()[0].text.contains(QStringLiteral("DatiVentilari")))
            << d.ui->boxes()[0].text.toStdString();
        EXPECT_EQ(d.dialogo.grdElencoTermo->righe(), 0);
        d.dialogo.cmdCopia->click();
        EXPECT_FALSE(d.dialogo.ChiusoConOK());
        d.dialogo.cmdAnnulla->click();
    });
    EXPECT_EQ(d.altezza(), 4);
}

TEST(CopyDialog, GroupModeFromTheUnitHeaterFormCopiesAndKeepsDrawOff) {
    UnitHeaterForm f(1);
    // Three counts tell the sources apart: 2 is stored, 5 typed, 9 in the group copied from. 5 at
    // the end means that the typed value was saved and that the copy leaves the count alone.
    const qint64 id = f.gruppo(1, {{QStringLiteral("NumeroVentilari"), 2}});
    f.gruppo(2, {{QStringLiteral("AltezzaPosa"), 4.5},
                 {QStringLiteral("DescrizioneModello"), QStringLiteral("T 40")},
                 {QStringLiteral("NumeroVentilari"), 9}});
    f.apri();
    f.form().txtNVentilari->setText(QStringLiteral("5"));
    f.ui->answer(MsgBox::Yes); // the group's mounting height is replaced
    // The first lambda opens the dialog through the form's own copy button; the second drives the
    // dialog once it is up.
    conDialogoCopia(
        f.form(), [&] { f.form().tlbOpzioni_BtnClick(3); },
        [&](mCopiaVentilaro& d) {
            EXPECT_EQ(d.lblCaption->text(), Testo(15));
            EXPECT_TRUE(d.grdElencoZone->isHidden());
            EXPECT_EQ(d.grdElencoTermo->titoliVisibili(), (QStringList{Testo(16), Testo(13), Testo(17)}));
            ASSERT_EQ(d.grdElencoTermo->righe(), 1);
            d.cmdCopia->click();
        });
    EXPECT_DOUBLE_EQ(f.campo(id, QStringLiteral("AltezzaPosa")).toDouble(), 4.5);
    EXPECT_EQ(f.campo(id, QStringLiteral("DescrizioneModello")).toString(), "T 40");
    EXPECT_EQ(f.campo(id, QStringLiteral("NumeroVentilari")).toInt(), 5); // typed before the copy
    EXPECT_FALSE(f.form().tlbOpzioni->BottoneAbilitato(5));
    f.form().impostaCalcolato(true); // no recalculation asked on closing
    f.chiudi();
}

TEST(CopyDialog, ZoneModeFromTheZoneFormShowsTheCopiedValues) {
    ZoneForm z;
    const qint64 uno = z.job.zona(1, 1, QVariant(), QVariant(), 1000.0, 200, 4);
    const qint64 due = z.job.zona(2, 1, QVariant(), QVariant(), 2000.0, 50, 6);
    z.job.db->exec(QStringLiteral("UPDATE DatiZone SET Descrizione = 'Officina d''angolo' WHERE ID = ?"),
                   {due});
    z.apri(0);
    z.ui->answer(MsgBox::Yes); // zone 1's description, height and demand are replaced
    conDialogoCopia(
        z.form, [&] { z.form.tlbOpzioni_BtnClick(3, QString()); },
        [&](mCopiaVentilaro& d) {
            ASSERT_EQ(d.grdElencoZone->righe(), 1);
            d.cmdCopia->click();
        });
    EXPECT_EQ(z.form.txtDescrizioneZona->text(), "Officina d'angolo");
    EXPECT_EQ(z.form.cmbAltezzaZona->currentText(), "6");
    // Own floor area of 200 times the copied height of 6: the area is not copied (50 would give
    // 300), and the volume is worked out again.
    EXPECT_EQ(z.job.campo(uno, QStringLiteral("VolumeZona")).toDouble(), 1200);
    z.chiudi();
    // Closing must not write the old description back over the copied one.
    EXPECT_EQ(z.job.campo(uno, QStringLiteral("Descrizione")).toString(), "Officina d'angolo");
}

// The copy takes the source's demand method with it: the form shows and keeps what the copy wrote,
// never the method the caller's rows held before it.
TEST(CopyDialog, AZoneCopiedFromASimplifiedZoneKeepsItsMethodAndItsElements) {
    ZoneForm z;
    const qint64 uno = z.job.zona(1, 1, QVariant(), QVariant(), 1000.0, 200, 4);
    const qint64 due = z.job.zona(2, 4, QVariant(), QVariant(), 2000.0, 50, 6);
    z.job.db->exec(QStringLiteral("INSERT INTO ZoneCalcSemplificato VALUES (?, 'Pavimento su terreno', 0.5, "
                                  "'Sud', 200, 15, 1500)"),
                   {due});
    z.apri(0);
    // Method 1 is option 0; after the copy, method 4 is option 3.
    ASSERT_EQ(z.opzione(), 0);
    z.ui->answer(MsgBox::Yes);
    conDialogoCopia(
        z.form, [&] { z.form.tlbOpzioni_BtnClick(3, QString()); },
        [&](mCopiaVentilaro& d) {
            ASSERT_EQ(d.grdElencoZone->righe(), 1);
            d.cmdCopia->click();
        });
    EXPECT_EQ(z.opzione(), 3);
    EXPECT_EQ(z.cornice(), 3) << "the elements show";
    EXPECT_EQ(z.form.grdCalcoloSemplificato->righe(), 1);
    EXPECT_EQ(z.job.campo(uno, QStringLiteral("TipoDiCalcolo")).toInt(), 4);
    z.chiudi();
    EXPECT_EQ(z.job.campo(uno, QStringLiteral("TipoDiCalcolo")).toInt(), 4) << "and it stays after closing";
    // One element after closing too: the copied row is neither lost nor doubled.
    EXPECT_EQ(
        z.job.db->scalar(QStringLiteral("SELECT COUNT(*) FROM ZoneCalcSemplificato WHERE IDZona = ?"), {uno})
            .toInt(),
        1);
}
