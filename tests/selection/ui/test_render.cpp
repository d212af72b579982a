// The three selection windows filled from the sample catalogue, drawn offscreen and saved next to the
// test program for a look (selection-*.png).
#include "core/Impostazioni.h"
#include "core/modLingua.h"
#include "platform/grid/DataGrid.h"
#include "selection/CalcolaSceltaAutomatica.h"
#include "selection/ui/mRisultatiProponiModello.h"
#include "selection/ui/mSceltaUSP.h"
#include "selection/ui/mSelezioneRapida.h"
#include "support/CatalogueFixture.h"
#include "support/JobFixture.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolders.h"

#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// Looks for one pixel of exactly this colour and stops at the first. A blended or slightly
// different shade does not count, so the colour must appear somewhere as a plain fill.
bool contiene(const QImage& image, const QColor& colore) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colore) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(Render, ResultsPickerWithTheCeilingCandidatesOfTheSampleCatalogue) {
    ScriptedUiScope ui;
    // The sample catalogue is selected before anything is calculated and stays alive until the
    // picker has closed.
    CatalogueFixture sample(CatalogueFixture::Tables::Sample);
    sample.select();
    // The language offset is fixed before the first Testo() call. Testo(103) is stored in the
    // group, passed to the calculation and given to the picker, and all three must be the same
    // text.
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 0;
    JobFixture job;
    auto db = job.open();
    // The returned row id is kept because it is how the picker is told which group to show.
    const qint64 gruppo =
        db->insert("INSERT INTO DatiVentilari (id_zona, Posizione, Serie, AltezzaPosa, Ranghi) "
                   "VALUES (1, ?, 'Tarvo', 5, 2)",
                   {Testo(103)});
    // Position, series, mounting height and coil rows repeat what the group's row stores, so the
    // calculation and the job describe the same installation.
    modCalcoli::CalcolaSceltaAutomatica(*db, {.fluido = 0,
                                              .posizione = Testo(103),
                                              .tMandataOSaturazione = 80,
                                              .dt = 10,
                                              .volume = 3000,
                                              .ta = 18,
                                              .fabbisogno = 60000,
                                              .altezza = 5,
                                              .modello = {},
                                              .serie = "Tarvo",
                                              .poli = 6,
                                              .nMin = 1,
                                              .numero = 0,
                                              .ranghi = 2,
                                              .allineamento = Testo(60),
                                              .lx = 40,
                                              .ly = 25,
                                              .diffusore = "0"});
    mRisultatiProponiModello picker;
    // The picker is given no candidates directly, only the job's path, the group and the position;
    // it finds the rows through the job.
    picker.setNomeProgetto(job.path);
    picker.setIDVentilaro(gruppo);
    picker.setTipoInstallazione(Testo(103));
    runModal(picker, [&] {
        // At least two rows are needed, or the last row would be the first one and the selection
        // would cover the green.
        ASSERT_GT(picker.SSDBGrid2->righe(), 1);
        picker.SSDBGrid2->resizeColumnsToContents();
        // The green candidate is the first; the selection moves off it so its own colour shows.
        picker.SSDBGrid2->setRigaCorrente(picker.SSDBGrid2->righe() - 1);
        // The widget is drawn into a pixmap and turned into an image, because single pixels can be
        // read only from the image.
        const QImage image = picker.grab().toImage();
        // The picture is for looking at; the test itself rests on the colour check that follows.
        image.save(buildDir() + "/selection-picker.png");
        EXPECT_TRUE(contiene(image, QColor(0, 255, 0))) << "a candidate near the mounting height is green";
        picker.cmdAnnulla->click();
    });
}

TEST(Render, QuickSelectionListsTheSampleCatalogue) {
    ScriptedUiScope ui;
    CatalogueFixture sample(CatalogueFixture::Tables::Sample);
    sample.select();
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 0;
    JobFixture job;
    // A plain titled widget takes the place of the project window. It is declared before the
    // selection window, which holds a pointer to it, and so is destroyed after it.
    QWidget progetto;
    progetto.setWindowTitle("Magazzino");
    mSelezioneRapida w;
    w.setSerieParete("Tarvo");
    w.setSerieSoffitto("Quilmen");
    w.setPosInstallazione(1);
    w.SetProgetto(&progetto);
    w.setNomeProgetto(job.path);
    // Italian number format gives the report its decimal comma.
    w.setLocaleNumeri(QLocale(QLocale::Italian, QLocale::Italy));
    runModal(w, [&] {
        w.tlbOpzioni_BtnClick(1);
        // A lower bound instead of an exact count, so the test does not depend on how many models
        // the sample holds.
        EXPECT_GT(w.SSDBGrid2->righe(), 5);
        w.grab().save(buildDir() + "/selection-quick.png");
        // A report to look at, converted by LibreOffice where it is installed.
        ui->answerFile(buildDir() + "/selection-quick-report.rtf");
        // The report needs the list calculated above and the file name queued just before, as this
        // button opens the save dialog.
        w.tlbOpzioni_BtnClick(2);
        w.tlbOpzioni_BtnClick(0);
    });
}

TEST(Render, DoorUnitPickerOnTheSampleCatalogue) {
    ScriptedUiScope ui;
    mSceltaUSP picker;
    picker.setDBName(CatalogueFixture(CatalogueFixture::Tables::Sample).path);
    picker.setTempMandata(80);
    // An existing model id together with aggiornamento false: the picker's own tests pair false
    // only with -1.
    picker.setUSPId(10);
    picker.setAggiornamento(false);
    picker.setMaterialeTubi(1);
    runModal(
        picker,
        [&] {
            // The picture is taken while the picker is open, when its grid has been filled and
            // laid out; close() then ends it like the close box.
            picker.grab().save(buildDir() + "/selection-doorunits.png");
            picker.close();
        },
        [&] { picker.ApriScelta(10, 1); });
}
