// The results picker opened as the unit-heater form opens it: grids, green rows, the answer and its
// copy into the group's record, and every way of leaving without a choice.
#include "core/modLingua.h"
#include "platform/grid/DataGrid.h"
#include "selection/ProponiModello.h"
#include "selection/ui/mRisultatiProponiModello.h"
#include "support/JobFixture.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUserInterface.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// Only what differs between the tests' candidates; candidato fills the other columns with fixed
// values.
struct Candidato {
    QString serie;
    QString modello;
    double lancio;
    int ranghi;
    int nFile;
};

// A job with one unit-heater group, whose ID is kept in gruppo, and as many candidates as a test
// adds. The picker opens the job by its path, while campo reads the group through db to see what
// was or was not written.
struct PickerJob : JobFixture {
    std::shared_ptr<Database> db = open();
    qint64 gruppo = 0;

    // A zone's unit-heater group as the form leaves it before the choice.
    explicit PickerJob(const QString& posizione, QVariant altezza = 6.0) {
        // The old values are chosen to differ from the candidates': 'vecchio', 9 files and 3 coil
        // rows make any write visible. A null altezza gives a group without a mounting height.
        gruppo = db->insert(
            "INSERT INTO DatiVentilari (id_zona, Posizione, Serie, AltezzaPosa, PolaritaMotore, "
            "NumeroRicircoli, "
            "Ranghi, RangoProposto, Velocita, TipoCalcolo, Allineamento, DescrizioneModello, NumeroFile) "
            "VALUES (1, ?, 'Tarvo', ?, 6, 2.5, 3, 2, 'Bassa', 0, 'Orizzontale', 'vecchio', 9)",
            {posizione, altezza});
    }
    // The fixed values fit together, 4 units x 8462 W = 33848 W, and the test of the copy looks
    // for them again in the group's record.
    void candidato(const Candidato& c) {
        db->exec(
            "INSERT INTO RisultatiProponiModello (Serie, Modello, NPoli, NVentilari, ResaVentilaro, "
            "ResaTotale, "
            "TAria, LivelloSonoro, DP, Lancio, Grandezza, NRicircoli, PortataAcqua, PortataAria, Ranghi, "
            "ContH2O, NFileTeorico, VelocitaInt) VALUES (?, ?, 6, 4, 8462, 33848, 32.1, 51.123, 12, ?, 35, "
            "3.4, 728, 2000, ?, 6.5, ?, 1)",
            {c.serie, c.modello, c.lancio, c.ranghi, c.nFile});
    }
    // A column name cannot be bound as a parameter, so it is joined into the SQL. A name with a
    // blank in it has to bring its own double quotes, as "DP Ventilaro" does below.
    QVariant campo(const QString& nome) {
        return db->scalar("SELECT " + nome + " FROM DatiVentilari WHERE ID = ?", {gruppo});
    }
};

// Opens the picker as the form does: job, group, position, then a modal show.
void prepara(mRisultatiProponiModello& picker, PickerJob& job, const QString& posizione) {
    // All three are set before the modal show: the path says where the candidates are, the ID
    // which group's mounting height counts, and the position which of the two grids appears.
    picker.setNomeProgetto(job.path);
    picker.setIDVentilaro(job.gruppo);
    picker.setTipoInstallazione(posizione);
}

} // namespace

// Both bounds belong to the range: for a height of 6 m it runs from 5.5 to 7. A missing height is
// never green, whereas a height of 0 is a real value, so a throw of 0 matches it.
TEST(ProponiModello, GreenWhenTheThrowIsWithinHalfAMetreBelowAndAMetreAboveTheHeight) {
    struct Caso {
        double lancio;
        std::optional<double> h;
        bool verde;
    };
    for (const Caso& c : {Caso{5.5, 6, true}, Caso{7, 6, true}, Caso{6, 6, true}, Caso{5.49, 6, false},
                          Caso{7.01, 6, false}, Caso{6, std::nullopt, false}, Caso{0, 0, true}}) {
        EXPECT_EQ(ProponiModello::LancioVicinoAllaPosa(c.lancio, c.h), c.verde) << c.lancio;
    }
}

// Testo(103) is the ceiling position, which shows SSDBGrid2 and the note about the colours. The
// group's height is the default 6 m, so of the five throws the three from 5.5 to 7 are green and
// the ones 0.01 m outside are not.
TEST(ResultsPicker, CeilingGridColoursTheRowsAtTheThrowBoundsAndShowsTheNote) {
    ScriptedUiScope ui;
    PickerJob job(Testo(103));
    for (double lancio : {5.49, 5.5, 6.25, 7.0, 7.01}) {
        job.candidato({"Quilmen", "Q", lancio, 0, 2});
    }
    mRisultatiProponiModello picker;
    prepara(picker, job, Testo(103));
    runModal(picker, [&] {
        EXPECT_TRUE(picker.SSDBGrid2->isVisible());
        EXPECT_FALSE(picker.SSDBGrid1->isVisible());
        EXPECT_TRUE(picker.lblNota->isVisible());
        EXPECT_TRUE(picker.cmdSeleziona->isEnabled());
        EXPECT_EQ(picker.SSDBGrid2->titoliVisibili(),
                  QStringList({"Serie", "Gr.", "Poli", "N Vtl.", "Resa Vtl [W]", "ResaTot. [W]", "T Aria [C]",
                               "dB(A)", "DP [daPa]", "Lancio [m]", "Ric."}));
        std::vector<bool> verdi;
        for (int r = 0; r < 5; ++r) {
            // coloreRiga returns an optional; a row without a colour compares unequal to green and
            // so counts as false.
            verdi.push_back(picker.SSDBGrid2->coloreRiga(r) == QColor(0, 255, 0));
        }
        EXPECT_EQ(verdi, std::vector<bool>({false, true, true, true, false}));
        // The dialog is closed from inside the callback, since the checks run while it is shown
        // modally.
        picker.cmdAnnulla->click();
    });
    EXPECT_TRUE(ui->boxes().empty());
}

TEST(ResultsPicker, NoMountingHeightNoGreenAndTheWallGridHasTheProposedRows) {
    ScriptedUiScope ui;
    {
        // The throw of 6 m would be green at the default height, so the missing colour below comes
        // from the null height alone.
        PickerJob job(Testo(103), QVariant());
        job.candidato({"Quilmen", "Q", 6, 0, 2});
        mRisultatiProponiModello picker;
        prepara(picker, job, Testo(103));
        runModal(picker, [&] {
            EXPECT_FALSE(picker.SSDBGrid2->coloreRiga(0).has_value());
            picker.cmdAnnulla->click();
        });
    }
    PickerJob job(Testo(104));
    job.candidato({"Tarvo", "T", 6, 2, 2});
    mRisultatiProponiModello picker;
    prepara(picker, job, Testo(104));
    runModal(picker, [&] {
        EXPECT_TRUE(picker.SSDBGrid1->isVisible());
        EXPECT_FALSE(picker.SSDBGrid2->isVisible());
        EXPECT_FALSE(picker.lblNota->isVisible());
        const QStringList titoli = picker.SSDBGrid1->titoliVisibili();
        // The wall grid has one title more than the ceiling grid's eleven, the theoretical number
        // of files. The assertion also guards the indexing in the next two lines.
        ASSERT_EQ(titoli.size(), 12);
        EXPECT_EQ(titoli[10], "File Teor.");
        EXPECT_EQ(titoli[11], "Ric.");
        // Throw and height are both 6 m here, which would be green on the ceiling grid; the wall
        // grid does not colour its rows.
        EXPECT_FALSE(picker.SSDBGrid1->coloreRiga(0).has_value());
        EXPECT_EQ(picker.windowTitle(), "Risultati");
        picker.cmdAnnulla->click();
    });
}

// The choice takes two steps: the picker only keeps the chosen row in Scelta, and CopiaNelGruppo
// then writes it to the group. Without a click the first candidate counts as chosen, so T-35/2
// with 3 files is expected and not T-45/2 with 4.
TEST(ResultsPicker, OkAnswersTheFirstRowWhenNoneWasClickedAndItsCopyFillsTheGroup) {
    ScriptedUiScope ui;
    PickerJob job(Testo(104));
    job.candidato({"Tarvo", "T-35/2", 8, 2, 3});
    job.candidato({"Tarvo", "T-45/2", 9, 2, 4});
    mRisultatiProponiModello picker;
    prepara(picker, job, Testo(104));
    runModal(picker, [&] { picker.cmdSeleziona->click(); });

    ASSERT_TRUE(picker.Scelta().has_value());
    EXPECT_EQ(job.campo("DescrizioneModello").toString(), "vecchio") << "the picker writes nothing";
    // The copy returns the theoretical number of files of the chosen row, or nothing if no group
    // was written.
    const auto file = ProponiModello::CopiaNelGruppo(*job.db, *picker.Scelta(), job.gruppo);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, 3);
    EXPECT_EQ(job.campo("DescrizioneModello").toString(), "T-35/2");
    EXPECT_EQ(job.campo("Serie").toString(), "Tarvo");
    EXPECT_EQ(job.campo("PolaritaMotore").toInt(), 6);
    EXPECT_DOUBLE_EQ(job.campo("NumeroRicircoliCalc").toDouble(), 3.4);
    EXPECT_EQ(job.campo("Grandezza").toInt(), 35);
    EXPECT_EQ(job.campo("NumeroVentilari").toInt(), 4);
    EXPECT_DOUBLE_EQ(job.campo("ResaVtl").toDouble(), 8462);
    EXPECT_DOUBLE_EQ(job.campo("ResaTotale").toDouble(), 33848);
    EXPECT_DOUBLE_EQ(job.campo("TAriaUscita").toDouble(), 32.1);
    EXPECT_DOUBLE_EQ(job.campo("LivSonoro").toDouble(), 51.123);
    EXPECT_DOUBLE_EQ(job.campo("\"DP Ventilaro\"").toDouble(), 12);
    EXPECT_DOUBLE_EQ(job.campo("Lancio").toDouble(), 8);
    EXPECT_DOUBLE_EQ(job.campo("PortataAria").toDouble(), 2000);
    EXPECT_DOUBLE_EQ(job.campo("PortataAcqua").toDouble(), 728);
    EXPECT_EQ(job.campo("Ranghi").toInt(), 2); // first series: its coil rows
    EXPECT_EQ(job.campo("NumeroFileTeorico").toInt(), 3);
    // The theoretical number also becomes the actual one, replacing the 9 the group had before.
    EXPECT_EQ(job.campo("NumeroFile").toInt(), 3);
    EXPECT_EQ(job.campo("VelocitaInt").toInt(), 1);
    EXPECT_DOUBLE_EQ(job.campo("ContH2O").toDouble(), 6.5);
    // What the form completes after a choice stays as it was.
    EXPECT_EQ(job.campo("Posizione").toString(), Testo(104));
    EXPECT_DOUBLE_EQ(job.campo("AltezzaPosa").toDouble(), 6);
    EXPECT_DOUBLE_EQ(job.campo("NumeroRicircoli").toDouble(), 2.5);
    EXPECT_EQ(job.campo("RangoProposto").toInt(), 2);
    EXPECT_EQ(job.campo("Velocita").toString(), "Bassa");
    EXPECT_EQ(job.campo("Allineamento").toString(), "Orizzontale");
}

// A candidate of the second series carries 0 coil rows. Copying that would wipe the group's 3, so
// the copy leaves Ranghi alone for this series while it replaces the model and the number of
// files.
TEST(ResultsPicker, ASecondSeriesRowClickedKeepsTheGroupsCoilRows) {
    ScriptedUiScope ui;
    PickerJob job(Testo(103));
    job.candidato({"Tarvo", "T", 6, 1, 2});
    job.candidato({"Quilmen", "Q-60", 6.5, 0, 5});
    mRisultatiProponiModello picker;
    prepara(picker, job, Testo(103));
    runModal(picker, [&] {
        // Rows count from 0, so this picks Q-60, the second candidate; without it OK would take
        // the Tarvo row.
        picker.SSDBGrid2->setRigaCorrente(1);
        picker.cmdSeleziona->click();
    });
    ASSERT_TRUE(picker.Scelta().has_value());
    // value_or(-1) makes a copy that wrote nothing fail the comparison instead of dereferencing an
    // empty optional.
    EXPECT_EQ(ProponiModello::CopiaNelGruppo(*job.db, *picker.Scelta(), job.gruppo).value_or(-1), 5);
    EXPECT_EQ(job.campo("DescrizioneModello").toString(), "Q-60");
    EXPECT_EQ(job.campo("Ranghi").toInt(), 3);
    EXPECT_EQ(job.campo("NumeroFile").toInt(), 5);
}

TEST(ResultsPicker, NoCandidateIsReportedOnceAndCountsAsAnnulla) {
    ScriptedUiScope ui;
    PickerJob job(Testo(104));
    const QByteArray prima = fileBytes(job.path);
    mRisultatiProponiModello picker;
    prepara(picker, job, Testo(104));
    // The answer has to be queued before the show, because the message appears while runModal is
    // running and no callback is there to click anything.
    ui->answer(MsgBox::Ok);
    EXPECT_EQ(runModal(picker), QDialog::Rejected);

    ASSERT_EQ(ui->boxes().size(), 1u);
    // The message is two texts joined by a line break in a single box, so a box count of 1 also
    // covers both.
    EXPECT_EQ(ui->boxes()[0].text, Testo(569) + "\n" + Testo(570));
    EXPECT_EQ(ui->boxes()[0].title, QString());
    EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);
    EXPECT_FALSE(picker.cmdSeleziona->isEnabled());
    EXPECT_FALSE(picker.Scelta().has_value());
    EXPECT_EQ(job.campo("DescrizioneModello").toString(), "vecchio");
}

// The button and the window's close box have to end the same way: no choice, and the group keeps
// its old model and its 9 files. Each round uses a job of its own, so a write in the first could
// not hide one in the second.
TEST(ResultsPicker, AnnullaAndTheCloseBoxWriteNothingAndCountAsAnnulla) {
    ScriptedUiScope ui;
    for (bool closeBox : {false, true}) {
        PickerJob job(Testo(104));
        job.candidato({"Tarvo", "T", 6, 1, 2});
        mRisultatiProponiModello picker;
        prepara(picker, job, Testo(104));
        runModal(picker, [&] {
            if (closeBox) {
                picker.close();
            } else {
                picker.cmdAnnulla->click();
            }
        });
        EXPECT_FALSE(picker.Scelta().has_value()) << closeBox;
        EXPECT_EQ(job.campo("DescrizioneModello").toString(), "vecchio");
        EXPECT_EQ(job.campo("NumeroFile").toInt(), 9);
    }
}

// The picker takes its rows from the candidates, so OK still gives a choice when the group's ID is
// not in the job. The missing group shows only in the copy, which returns an empty optional and
// leaves the existing group as it was.
TEST(ResultsPicker, OkForAGroupTheJobNoLongerHoldsIsAChoiceWhoseCopyWritesNothing) {
    ScriptedUiScope ui;
    PickerJob job(Testo(104));
    job.candidato({"Tarvo", "T", 6, 1, 2});
    mRisultatiProponiModello picker;
    picker.setNomeProgetto(job.path);
    // The job's only inserted group has the ID gruppo, so 100 above it names none.
    picker.setIDVentilaro(job.gruppo + 100);
    picker.setTipoInstallazione(Testo(104));
    runModal(picker, [&] { picker.cmdSeleziona->click(); });
    ASSERT_TRUE(picker.Scelta().has_value());
    EXPECT_FALSE(ProponiModello::CopiaNelGruppo(*job.db, *picker.Scelta(), job.gruppo + 100).has_value());
    EXPECT_EQ(job.campo("DescrizioneModello").toString(), "vecchio");
}
