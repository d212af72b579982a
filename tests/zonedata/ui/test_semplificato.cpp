// The zone form's simplified calculation: the element grid with its drop-downs and row demands, the
// deletion question, and the zone demand from the elements and the ventilation share.
#include "ZoneFormFixture.h"
#include "core/modLingua.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/EditableRows.h"
#include "selection/Catalogo.h"

#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

using modLingua::Testo;

namespace {

// A job of two zones, the first computed by the simplified method; the form open on the first.
struct Semplificato : ZoneForm {
    // Row ids in DatiZone, filled by the constructor; the tests use them to check which zone a
    // stored element or demand belongs to.
    qint64 zona1 = 0;
    qint64 zona2 = 0;

    // Each string is a whole VALUES list pasted into the SQL as it stands, so it must follow the
    // table's column order: zone id first, then structure, transmittance and exposure, with the
    // demand last. The tests write the zone as a literal 1 or 2, which relies on the two zones
    // inserted here getting those ids.
    explicit Semplificato(const QStringList& elementi = {}) {
        zona1 = job.zona(1, 4, QVariant(), QVariant(), 1234.0, 200, 5);
        zona2 = job.zona(2, 1, QVariant(), QVariant(), 500.0, 50, 5);
        // 77, like the demand of 1234 above, is a marker that no calculation in these tests
        // arrives at, so finding it again proves that nothing was written.
        job.db->exec(QStringLiteral("UPDATE DatiZone SET QTotaleZonaCS = 77 WHERE ID = ?"), {zona1});
        for (const QString& valori : elementi) {
            job.db->exec(QStringLiteral("INSERT INTO ZoneCalcSemplificato VALUES (%1)").arg(valori));
        }
        // The elements must be in the table by now, since opening the form is what loads them into
        // the grid.
        apri(0);
    }
    grid::DataGrid& grid() { return *form.grdCalcoloSemplificato; }
    grid::EditableRows& righe() { return *form.dbCalcSemplificato(); }
    // Finds the column by field name, so the tests do not depend on the order or the visibility of
    // the grid's columns.
    QModelIndex cella(int riga, const char* campo) {
        return righe().index(riga, righe().fieldIndex(QString::fromLatin1(campo)));
    }
    // What the user types into a cell, and what a pick puts there.
    void scrivi(int riga, const char* campo, const QString& testo) {
        // The text goes into the row in edit and reaches the table when that row is written. A
        // failed ASSERT leaves this helper but not the calling test, which runs on.
        ASSERT_TRUE(grid().scriviCella(cella(riga, campo), testo)) << campo;
    }
    void scegli(int riga, const char* campo, const QString& testo) {
        ASSERT_TRUE(grid().scegliVoce(cella(riga, campo), testo)) << campo;
    }
    // The condition is pasted in as SQL text and a single value comes back, so it should match one
    // row for the answer to be definite.
    QVariant elemento(const QString& where, const char* campo) {
        return job.db->scalar(QStringLiteral("SELECT \"%1\" FROM ZoneCalcSemplificato WHERE %2")
                                  .arg(QString::fromLatin1(campo), where));
    }
    // The default condition "1" is true for each row, so a call without an argument counts the
    // elements of both zones.
    int elementi(const QString& where = QStringLiteral("1")) {
        return job.db->scalar(QStringLiteral("SELECT COUNT(*) FROM ZoneCalcSemplificato WHERE ") + where)
            .toInt();
    }
    // Sends the key straight to the grid, so no keyboard focus is needed. sendEvent returns after
    // the event has been handled, so the question and the deletion can be checked on the next
    // line.
    void premiCanc() {
        QKeyEvent canc(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&grid(), &canc);
    }
};

} // namespace

TEST(ZoneFormSimplified, TheGridShowsTheZonesElementsUnderTheirCaptionsWithTheDropDowns) {
    // The second element belongs to zone 2 and must stay out of the grid: the row count of 1 below
    // checks that filter.
    Semplificato s({QStringLiteral("1, 'Pavimento su terreno', 0.5, 'Sud', 200, 15, 1500"),
                    QStringLiteral("2, 'Altrove', 1, 'Sud', 1, 1, 1")});
    EXPECT_EQ(s.grid().titoliVisibili(),
              QStringList({Testo(126), Testo(128), Testo(129), Testo(130), Testo(131), Testo(132)}));
    EXPECT_EQ(s.grid().righe(), 1);
    EXPECT_EQ(s.grid().valore(0, QStringLiteral("Fabbisogno")).toInt(), 1500);
    EXPECT_EQ(s.grid().dropDown(QStringLiteral("Struttura")), s.form.cmbDropDownStruttura);
    EXPECT_EQ(s.grid().dropDown(QStringLiteral("CoefEsposizione")), s.form.cmbDropDownCoeffEsp);
    EXPECT_EQ(s.form.cmbDropDownStruttura->titoliVisibili(), QStringList({Testo(126), Testo(710)}));
    EXPECT_EQ(s.form.cmbDropDownCoeffEsp->titoliVisibili(), QStringList({Testo(129), Testo(710)}));
    EXPECT_EQ(s.form.cmbRicambi->titoliVisibili(), QStringList({Testo(13), Testo(710)}));
    EXPECT_GT(s.form.cmbDropDownStruttura->count(), 10);
    // The cell type decides how typed text is stored: a Long surface turns 12,5 into 12, as the
    // demand test below relies on, while a Double transmittance keeps its decimals.
    EXPECT_EQ(s.righe().tipoCella(s.righe().fieldIndex("Sup")), grid::TipoCella::Long);
    EXPECT_EQ(s.righe().tipoCella(s.righe().fieldIndex("Trasmittanza")), grid::TipoCella::Double);
}

TEST(ZoneFormSimplified, APickFillsTheTransmittanceOfAKnownElementOnly) {
    // With no elements stored, row 0 is the empty row for a new entry, and each case below fills
    // the next one.
    Semplificato s;
    // element picked or typed -> transmittance of the row (the one typed before it stays otherwise)
    const struct {
        const char* struttura;
        double trasmittanza;
    } cases[] = {
        {"Pavimento su terreno", 0.5},
        {"PANNELLO SANDWICH METALLICO 50 MM", 0.45},
        {"Parete di paglia", 9},
        {"", 9},
    };
    int riga = 0;
    for (const auto& c : cases) {
        // 9 stands for a value typed by the user. A known structure must replace it, with 0.5 for
        // the first case, while an unknown or empty one must leave it at 9.
        s.scrivi(riga, "Trasmittanza", QStringLiteral("9"));
        s.scegli(riga, "Struttura", QString::fromUtf8(c.struttura));
        EXPECT_EQ(s.grid().valore(riga, QStringLiteral("Trasmittanza")).toDouble(), c.trasmittanza)
            << c.struttura;
        // Writing the row makes the next index the new empty row, which the following case needs.
        s.grid().aggiornaRiga();
        ++riga;
    }
    // The user may overwrite the transmittance afterwards.
    s.scrivi(0, "Trasmittanza", QStringLiteral("0,3"));
    s.grid().aggiornaRiga();
    EXPECT_EQ(s.elemento(QStringLiteral("Struttura = 'Pavimento su terreno'"), "Trasmittanza").toDouble(),
              0.3);
}

TEST(ZoneFormSimplified, AWrittenRowGetsTheZoneAndItsDemandFromItsExposure) {
    Semplificato s;
    // The edits below change the row's fields, so it is found by the lowest rowid. That still
    // points at row 0 after a second row is added at the end.
    const QString riga0 = QStringLiteral("rowid = (SELECT MIN(rowid) FROM ZoneCalcSemplificato)");
    // The pick also fills in the transmittance of 0.5, which is never typed here. The first demand
    // is therefore 1.1 x 0.5 x 10 x 20 = 110.
    s.scegli(0, "Struttura", QStringLiteral("Pavimento su terreno"));
    s.scegli(0, "CoefEsposizione", QStringLiteral("Est")); // 1.1
    s.scrivi(0, "Sup", QStringLiteral("10"));
    s.scrivi(0, "DT", QStringLiteral("20"));
    s.grid().setRigaCorrente(1); // leaving the row writes it
    EXPECT_EQ(s.elemento(riga0, "Fabbisogno").toDouble(), 110);
    // The zone id was not entered in any cell; writing the row adds it.
    EXPECT_EQ(s.elemento(riga0, "IDZona").toLongLong(), s.zona1);
    EXPECT_EQ(s.grid().valore(0, QStringLiteral("Fabbisogno")).toInt(), 110);

    // edit of the row -> demand stored
    const struct {
        // The cases build on each other and their order matters, as each edit starts from the row
        // the previous one left. The first keeps the exposure Est: 1.1 x 0.33 x 10 x 20 = 72.6,
        // stored as 73. The second shows that the exposure is found whatever its case.
        const char* campo;
        const char* testo;
        double fabbisogno;
    } cases[] = {
        {"Trasmittanza", "0,33", 73},                  // 72.6
        {"CoefEsposizione", "nord", 79},               // 1.2 x 0.33 x 10 x 20 = 79.2
        {"CoefEsposizione", "Esposizione ignota", 79}, // the former demand stays
        {"Sup", "12,5", 79},                           // 12 (half to even), still an unknown exposure
        {"CoefEsposizione", "Sud", 79},                // 1 x 0.33 x 12 x 20 = 79.2
        {"DT", "", 0},                                 // an empty cell reads 0
    };
    for (const auto& c : cases) {
        s.scrivi(0, c.campo, QString::fromUtf8(c.testo));
        s.grid().aggiornaRiga();
        EXPECT_EQ(s.elemento(riga0, "Fabbisogno").toDouble(), c.fabbisogno) << c.campo << " " << c.testo;
    }
    EXPECT_EQ(s.elemento(riga0, "Sup").toDouble(), 12);

    // A new row whose exposure the list lacks is written without a demand.
    s.scrivi(1, "Struttura", QStringLiteral("Muro"));
    s.scrivi(1, "CoefEsposizione", QStringLiteral("Altro"));
    s.scrivi(1, "Sup", QStringLiteral("5"));
    s.grid().aggiornaRiga();
    EXPECT_EQ(
        s.elementi(QStringLiteral("Struttura = 'Muro' AND Fabbisogno IS NULL AND IDZona = %1").arg(s.zona1)),
        1);
}

TEST(ZoneFormSimplified, RowsWrittenAfterNextBelongToTheNewZone) {
    Semplificato s;
    s.scrivi(0, "Struttura", QStringLiteral("in edit on zone 1"));
    // The row must be written while the form is still on zone 1. Written after the move, it would
    // be given the id of zone 2.
    s.form.tlbOpzioni_BtnClick(2, QString()); // Next: the row in edit is written first
    EXPECT_EQ(s.form.idZona(), s.zona2);
    EXPECT_EQ(s.elementi(QStringLiteral("IDZona = %1").arg(s.zona1)), 1);
    EXPECT_EQ(s.grid().righe(), 0);
    // Zone 2 has no elements, so row 0 is again the new row.
    s.scrivi(0, "Struttura", QStringLiteral("on zone 2"));
    s.grid().aggiornaRiga();
    EXPECT_EQ(s.elemento(QStringLiteral("Struttura = 'on zone 2'"), "IDZona").toLongLong(), s.zona2);
    // And one still in edit when the form closes is kept too.
    s.scrivi(1, "Struttura", QStringLiteral("at closing"));
    s.chiudi();
    EXPECT_EQ(s.elemento(QStringLiteral("Struttura = 'at closing'"), "IDZona").toLongLong(), s.zona2);
}

TEST(ZoneFormSimplified, DeletingAsksOnceAndNoKeepsTheRows) {
    // The first two rows are equal in each column, so a deletion that looked for matching values
    // would remove both. The count of 1 after Yes rules that out.
    Semplificato s({QStringLiteral("1, 'Muro', 0.5, 'Sud', 10, 20, 100"),
                    QStringLiteral("1, 'Muro', 0.5, 'Sud', 10, 20, 100"),
                    QStringLiteral("1, 'Vetro', 5.8, 'Sud', 4, 20, 464")});
    s.grid().selectionModel()->select(s.cella(0, "Struttura"),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The answer is set before the key is sent, because the question is asked and answered while
    // the key event is being handled.
    s.ui->answer(MsgBox::No);
    s.premiCanc();
    ASSERT_EQ(s.ui->boxes().size(), 1u);
    const MessageBoxRequest& domanda = s.ui->boxes()[0];
    EXPECT_EQ(domanda.text, Testo(138));
    EXPECT_EQ(domanda.title, Testo(139));
    EXPECT_EQ(domanda.buttons, MsgBox::YesNo);
    EXPECT_EQ(domanda.icon, MsgBox::Question);
    EXPECT_EQ(s.elementi(), 3);

    // Yes: one of the two equal rows goes, with no second prompt.
    s.ui->answer(MsgBox::Yes);
    // The row is not selected again: refusing the deletion must leave the selection as it was.
    s.premiCanc();
    // The list of boxes grows through the whole test, so 2 means one question for each of the two
    // key presses.
    EXPECT_EQ(s.ui->boxes().size(), 2u);
    EXPECT_EQ(s.elementi(QStringLiteral("Struttura = 'Muro'")), 1);

    // Two rows selected: one question, both deleted; the zone demand is left for the next calculation.
    s.grid().selectionModel()->select(s.cella(0, "Struttura"),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    s.grid().selectionModel()->select(s.cella(1, "Struttura"),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    s.ui->answer(MsgBox::Yes);
    s.premiCanc();
    EXPECT_EQ(s.ui->boxes().size(), 3u);
    EXPECT_EQ(s.elementi(), 0);
    // The zone still has the demand it was created with, although its elements are gone.
    EXPECT_EQ(s.numero(s.zona1, "Fabbisogno"), 1234);
}

TEST(ZoneFormSimplified, TheZoneDemandIsTheVentilationShareAndTheRows) {
    // The stored demands are summed as they are, not worked out again: the Vetro row has 3500,
    // though 5.8 x 4 x 20 gives 464. The row without a demand counts as nothing, so the elements
    // give 2500 + 3500 = 6000.
    Semplificato s({QStringLiteral("1, 'Muro', 0.5, 'Sud', 100, 50, 2500"),
                    QStringLiteral("1, 'Vetro', 5.8, 'Sud', 4, 20, 3500"),
                    QStringLiteral("1, 'Senza esposizione', 1, NULL, 1, 1, NULL")});
    // Typed just before the click, never committed.
    s.form.txtSPianta->setText(QStringLiteral("200"));
    s.form.txtAltezza->setText(QStringLiteral("5"));
    s.form.cmbRicambi->setEditText(QStringLiteral("0,5"));
    s.form.txtDT->setText(QStringLiteral("20"));
    // setText does not signal a finished edit, so the click itself has to read the four fields and
    // store them.
    s.form.cmdAggiornaSemplificato_Click();
    EXPECT_TRUE(s.ui->boxes().empty());
    // The share is the product of the four fields times 0.35: 200 x 5 x 0.5 x 20 = 10000 gives
    // 3500. With the 6000 of the elements the zone comes to 9500.
    EXPECT_EQ(s.numero(s.zona1, "QTotaleZonaCS"), 3500);
    EXPECT_EQ(s.numero(s.zona1, "Fabbisogno"), 9500);
    EXPECT_EQ(s.griglia(0, "Fabbisogno").toDouble(), 9500); // the caller's grid follows
    EXPECT_EQ(s.numero(s.zona1, "SPiantaZonaCS"), 200);
    EXPECT_EQ(s.numero(s.zona1, "AltezzaZonaCS"), 5);
    EXPECT_EQ(s.numero(s.zona1, "RicambiZonaCS"), 0.5);
    EXPECT_EQ(s.numero(s.zona1, "DTZonaCS"), 20);
    // The reload shows what was stored.
    EXPECT_EQ(s.form.txtSPianta->text(), "200");
    // Typed with a comma, shown with a point: the text now comes from the stored number.
    EXPECT_EQ(s.form.cmbRicambi->currentText(), "0.5");
    EXPECT_EQ(s.form.lblTotZona->text(), "3500");
    EXPECT_EQ(s.form.Label34->text(), "9500");

    // Unrounded, and a row in edit is written before the sum (a demand typed on a row whose exposure
    // the list lacks is kept).
    s.form.txtSPianta->setText(QStringLiteral("10,5"));
    s.form.txtAltezza->setText(QStringLiteral("4"));
    s.form.cmbRicambi->setEditText(QStringLiteral("0.3"));
    s.form.txtDT->setText(QStringLiteral("15"));
    // Row 2 is the one without an exposure, so its typed 1000 is not replaced by a calculation.
    // The elements now give 2500 + 3500 + 1000 = 7000.
    s.scrivi(2, "Fabbisogno", QStringLiteral("1000"));
    s.form.cmdAggiornaSemplificato_Click();
    // 10.5 x 4 x 0.3 x 15 = 189, times 0.35 is 66.15. The tolerance allows for binary fractions,
    // while a rounded result would still fail.
    EXPECT_NEAR(s.numero(s.zona1, "QTotaleZonaCS"), 66.15, 1e-9);
    EXPECT_NEAR(s.numero(s.zona1, "Fabbisogno"), 7066.15, 1e-9);
}

TEST(ZoneFormSimplified, WithoutElementsTheZoneDoesNotChange) {
    Semplificato s;
    // A surface is typed so that the test can tell whether the refusal comes before any field is
    // stored: SPiantaZonaCS must still be NULL at the end.
    s.form.txtSPianta->setText(QStringLiteral("200"));
    s.ui->answer(MsgBox::Ok);
    s.form.cmdAggiornaSemplificato_Click();
    ASSERT_EQ(s.ui->boxes().size(), 1u);
    EXPECT_EQ(s.ui->boxes()[0].text, Testo(141));
    EXPECT_TRUE(s.ui->boxes()[0].title.isEmpty());
    EXPECT_EQ(s.ui->boxes()[0].icon, MsgBox::Exclamation);
    EXPECT_EQ(s.numero(s.zona1, "QTotaleZonaCS"), 77);
    EXPECT_EQ(s.numero(s.zona1, "Fabbisogno"), 1234);
    EXPECT_TRUE(s.job.campo(s.zona1, QStringLiteral("SPiantaZonaCS")).isNull());
}

TEST(ZoneFormSimplifiedLook, TheColumnsFitAndEachDropDownOpensWithItsTwoColumns) {
    // Unset, the variable reads as an empty string: no pictures are saved, but the checks all run.
    const QString cartella = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    for (int lingua : {0, 1000, 2000, 4000, 9000}) {
        ZoneForm f;
        // The language is set both in the program's settings and in the job, before the form opens
        // and takes its captions.
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = std::int16_t(lingua);
        f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = ?"), {lingua});
        const qint64 id = f.job.zona(1, 4, QVariant(), QVariant(), 9500.0, 200, 5);
        f.job.zona(2, 1);
        catalogo::Catalogo archivio(modGenerale::impostazioni().PercorsoArchivioComponenti);
        const auto elementi = archivio.Lista(catalogo::ListaCombo::Struttura, lingua);
        const auto esposizioni = archivio.Lista(catalogo::ListaCombo::CoeffEsposizione, lingua);
        // The longest descriptions of the lists, with large numbers.
        for (int i = 0; i < 4; ++i) {
            f.job.db->exec(
                QStringLiteral("INSERT INTO ZoneCalcSemplificato VALUES (?, ?, 5.8, ?, 12500, 25, 1812500)"),
                {id, elementi[std::size_t(9 + i)].descrizione, esposizioni[std::size_t(8 - i)].descrizione});
        }
        // A floor without an exposure, whose heat loss says why it has none.
        f.job.db->exec(
            QStringLiteral("INSERT INTO ZoneCalcSemplificato VALUES (?, ?, 0.5, NULL, 200, 15, NULL)"),
            {id, elementi[0].descrizione});
        f.apri(0);
        grid::DataGrid& g = *f.form.grdCalcoloSemplificato;
        grid::EditableRows& righe = *f.form.dbCalcSemplificato();
        // Lets the pending layout and paint events run, so that the widths measured below are the
        // final ones.
        QApplication::processEvents();
        // A scroll range of 0 means that the visible columns fit in the grid's width together.
        EXPECT_EQ(g.horizontalScrollBar()->maximum(), 0) << lingua;
        {
            const int fabbisogno = righe.fieldIndex(QStringLiteral("Fabbisogno"));
            // Four elements were inserted before the floor, so it is row 4. Its demand is NULL and
            // the cell carries a note instead.
            EXPECT_EQ(g.notaCella(4, fabbisogno), Testo(921));
            QFont corsivo = g.font();
            corsivo.setItalic(true);
            // Text 922 does not appear in this grid, but it is measured too, so that both notes
            // fit the column in each language.
            for (int testo : {921, 922}) {
                EXPECT_LT(QFontMetrics(corsivo).horizontalAdvance(Testo(testo)), g.columnWidth(fabbisogno))
                    << Testo(testo).toStdString();
            }
            if (!cartella.isEmpty()) {
                // Brings the floor's row into view and lets it be painted before the screen is
                // grabbed.
                g.scrollTo(righe.index(4, fabbisogno));
                QApplication::processEvents();
                QDir().mkpath(cartella);
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QStringLiteral("%1/elementi-%2.png").arg(cartella).arg(lingua));
            }
        }
        // Every caption stands whole on the header's two lines (captions wrap at their blanks); the
        // descriptions keep the widest column.
        int massima = 0;
        for (int c = 0; c < g.model()->columnCount(); ++c) {
            if (!g.isColumnHidden(c)) {
                const QString titolo = g.model()->headerData(c, Qt::Horizontal).toString();
                QFont grassetto = g.horizontalHeader()->font();
                grassetto.setBold(true); // as a selected row shows the captions
                const QFontMetrics misure(grassetto);
                const QStringList parole = titolo.split(QLatin1Char(' '));
                // True if the caption fits on one line. Otherwise the loop tries each blank as the
                // break: "A B C" is tried as "A" over "B C", then as "A B" over "C". A caption of
                // one word has no break and must fit as it is.
                bool inDueRighe = misure.horizontalAdvance(titolo) <= g.columnWidth(c);
                for (int k = 1; k < parole.size(); ++k) {
                    inDueRighe =
                        inDueRighe ||
                        (misure.horizontalAdvance(parole.mid(0, k).join(QLatin1Char(' '))) <=
                             g.columnWidth(c) &&
                         misure.horizontalAdvance(parole.mid(k).join(QLatin1Char(' '))) <= g.columnWidth(c));
                }
                EXPECT_TRUE(inDueRighe) << titolo.toStdString();
                massima = qMax(massima, g.columnWidth(c));
            }
        }
        EXPECT_EQ(g.columnWidth(righe.fieldIndex(QStringLiteral("Struttura"))), massima);
        for (const char* campo : {"Struttura", "CoefEsposizione"}) {
            const QModelIndex cella = righe.index(1, righe.fieldIndex(QString::fromLatin1(campo)));
            g.setCurrentIndex(cella);
            g.edit(cella);
            // The editor that edit() opened is reached through its cell. The cast gives null if
            // the cell got some other kind of editor.
            auto* combo = qobject_cast<grid::DataCombo*>(g.indexWidget(cella));
            ASSERT_NE(combo, nullptr) << campo;
            combo->showPopup();
            QApplication::processEvents();
            QTableView* lista = combo->vista();
            EXPECT_TRUE(lista->isVisible()) << campo;
            EXPECT_EQ(combo->titoliVisibili().size(), 2) << campo;
            int larghezza = 0;
            for (int c = 0; c < lista->model()->columnCount(); ++c) {
                larghezza += lista->isColumnHidden(c) ? 0 : lista->columnWidth(c);
            }
            // The list must show its visible columns without scrolling sideways; two pixels of
            // difference are allowed.
            EXPECT_GE(lista->viewport()->width(), larghezza - 2) << campo;
            if (!cartella.isEmpty()) {
                QDir().mkpath(cartella);
                QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral("%1/elementi-%2-%3.png")
                                                                         .arg(cartella)
                                                                         .arg(lingua)
                                                                         .arg(QString::fromLatin1(campo)));
            }
            // Closes the list, then its editor, and clears the current cell, so that the second
            // field starts from a grid with nothing in edit.
            combo->hidePopup();
            g.closePersistentEditor(cella);
            g.setCurrentIndex({});
        }
        f.chiudi();
    }
    // The setting belongs to the whole process and outlives the forms. Left alone, later tests
    // would run with the last offset, 9000.
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 0;
}
