// The pipe-calculation dialogs: the choice of a segment's pipe and the balancing-valve list.
#include "core/Database.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "network/ui/mCambiaDiametro.h"
#include "network/ui/mDpBilanciamento.h"
#include "platform/grid/DataGrid.h"
#include "support/JobFixture.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// The ids differ from the row indexes, so a dialog that returned the row instead of the id would
// fail.
std::vector<mCambiaDiametro::Tubo> tubi() {
    return {{11, "DN15", "Acciaio 1/2\""}, {12, "DN20", "Acciaio 3/4\""}, {13, "DN25", "Acciaio 1\""}};
}

} // namespace

TEST(mCambiaDiametro, OpensOnThePresentPipeAndOkTakesItUnmoved) {
    mCambiaDiametro d(tubi());
    // IDNuovoTubo works both ways: the caller sets the present pipe before opening, and OK
    // replaces it with the chosen one.
    d.IDNuovoTubo = 12;
    const int esito = runModal(d, [&] {
        EXPECT_EQ(d.windowTitle(), Testo(9));
        EXPECT_EQ(d.grdDatiTubi->horizontalHeaderItem(0)->text(), Testo(12));
        EXPECT_EQ(d.grdDatiTubi->horizontalHeaderItem(1)->text(), Testo(13));
        EXPECT_EQ(d.cmdOK->text(), Testo(6));
        EXPECT_EQ(d.cmdAnnulla->text(), Testo(532));
        // Pipe 12 is the second in the list, hence row 1.
        EXPECT_EQ(d.grdDatiTubi->currentRow(), 1);
        EXPECT_EQ(d.lblDiametroAttuale->text(), "DN20");
        d.cmdOK->click();
    });
    EXPECT_EQ(esito, QDialog::Accepted);
    EXPECT_TRUE(d.ChiusoConOK);
    EXPECT_EQ(d.IDNuovoTubo, 12);
    // The name is filled in even though the row was never moved.
    EXPECT_EQ(d.DNNuovoTubo, "DN20");
}

TEST(mCambiaDiametro, WithoutAPipeItOpensOnTheFirstRowAndADoubleClickChooses) {
    for (std::int32_t presente : {0, 99}) { // none, or one the catalogue lacks
        mCambiaDiametro d(tubi());
        d.IDNuovoTubo = presente;
        runModal(d, [&] {
            EXPECT_EQ(d.grdDatiTubi->currentRow(), 0) << presente;
            // The first row is current only as a starting point; the label stays empty because no
            // present pipe was found.
            EXPECT_TRUE(d.lblDiametroAttuale->text().isEmpty()) << presente;
            d.grdDatiTubi->setCurrentCell(2, 0);
            // The handler is called directly, without a mouse event. It accepts and closes like
            // OK, taking row 2, which is pipe 13.
            d.grdDatiTubi_DoppioClic();
        });
        EXPECT_TRUE(d.ChiusoConOK);
        EXPECT_EQ(d.IDNuovoTubo, 13);
        EXPECT_EQ(d.DNNuovoTubo, "DN25");
    }
}

TEST(mCambiaDiametro, CancelOrTheFrameChangesNothing) {
    for (bool annulla : {true, false}) {
        mCambiaDiametro d(tubi());
        d.IDNuovoTubo = 11;
        runModal(d, [&] {
            // The row is moved first, to show that a selection alone writes nothing to the result.
            d.grdDatiTubi->setCurrentCell(2, 0);
            // Both branches need the same type: click() returns nothing and close() a bool, hence
            // the cast.
            annulla ? d.cmdAnnulla->click() : (void)d.close();
        });
        EXPECT_FALSE(d.ChiusoConOK);
        EXPECT_EQ(d.IDNuovoTubo, 11);
        // The name stays empty although pipe 11 has one, since it is written only on acceptance.
        EXPECT_TRUE(d.DNNuovoTubo.isEmpty());
    }
}

namespace {

// Stands in for the project and records, in order, the segments the dialog asks it to show.
struct ProgettoProva : mDpBilanciamento::Progetto {
    QStringList mostrati;
    void MostraTratto(const QString& nodi) override { mostrati << nodi; }
};

} // namespace

TEST(mDpBilanciamento, ListsTheValvesAndShowsTheChosenSegment) {
    JobFixture job;
    auto db = job.open();
    db->exec(
        QStringLiteral("INSERT INTO StampaDPBilanciamento VALUES (?, 500, 200), (?, 250.5, 14), (?, 800, 3)"),
        {"1 - 2", "3 - 'A", "4 - 7"});
    ProgettoProva progetto;
    mDpBilanciamento d;
    // The database path and the project are set before Form_Load, which fills the grid.
    d.setDBName(job.path);
    d.SetProgetto(&progetto);
    d.Form_Load();
    EXPECT_EQ(d.windowTitle(), Testo(167));
    EXPECT_EQ(d.lblTitolo->text(), Testo(168));
    EXPECT_EQ(d.grdBilanciamenti->titoliVisibili(), (QStringList{Testo(169), Testo(170), Testo(171)}));
    ASSERT_EQ(d.grdBilanciamenti->righe(), 3);
    EXPECT_EQ(d.grdBilanciamenti->testoCella(1, QStringLiteral("Portata")), "250.5");
    // Whatever loading may have shown is dropped, so that only the two row changes below count.
    progetto.mostrati.clear();
    d.grdBilanciamenti->setRigaCorrente(1);
    d.grdBilanciamenti->setRigaCorrente(2);
    // The node text arrives exactly as stored, apostrophe included.
    EXPECT_EQ(progetto.mostrati, (QStringList{"3 - 'A", "4 - 7"}));
}
