// The door-curtain unit picker opened as the plan commands open it, on the sample catalogue.
#include "core/Database.h"
#include "core/modLingua.h"
#include "platform/grid/DataGrid.h"
#include "selection/ui/mSceltaUSP.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolders.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// The path is built from buildDir(), so the tests read the sample catalogue below the build
// folder.
QString catalogoCampione() {
    return buildDir() + "/archivi/ArchVentilari.dat";
}

// Sets the picker up in the callers' order and opens it; `whileOpen` ends it.
void apri(mSceltaUSP& picker, const QString& catalogo, double tMandata, std::int32_t id,
          std::int16_t materiale, bool aggiornamento, const std::function<void()>& whileOpen) {
    // The id and the material are handed over twice, here through the setters and again as
    // arguments of ApriScelta. Both must carry the same values, which is why one helper does it
    // for every test.
    picker.setDBName(catalogo);
    picker.setTempMandata(tMandata);
    picker.setUSPId(id);
    picker.setAggiornamento(aggiornamento);
    picker.setMaterialeTubi(materiale);
    // The third argument makes runModal open the picker through ApriScelta. The result getters are
    // read by the tests once this call has returned.
    runModal(picker, whileOpen, [&] { picker.ApriScelta(id, materiale); });
}

// Gathers the distinct TAcqua values of the listed rows. A set ignores order and repeats, so
// comparing it with the expected set catches a class too many as well as one missing.
QSet<int> classi(mSceltaUSP& picker) {
    QSet<int> trovate;
    for (int r = 0; r < picker.SSDBGrid1->righe(); ++r) {
        trovate << picker.SSDBGrid1->valore(r, "TAcqua").toInt();
    }
    return trovate;
}

} // namespace

TEST(DoorUnitPicker, SupplyAbove100DegreesListsClassOneUpTo100ClassTwoAndClassThreeAlways) {
    ScriptedUiScope ui;
    struct Caso {
        double t;
        QSet<int> classi;
    };
    // 100 and 100.1 sit on either side of the limit: exactly 100 still gives classes 2 and 3,
    // while 100.1 swaps class 2 for class 1. Each case gets a picker of its own, so no state
    // carries over.
    for (const Caso& c : {Caso{100, {2, 3}}, Caso{100.1, {1, 3}}, Caso{80, {2, 3}}}) {
        mSceltaUSP picker;
        apri(picker, catalogoCampione(), c.t, -1, 1, false, [&] {
            // EXPECT lets the lambda run on after a mismatch, so the click on cmdAnnulla that ends
            // the picker is still reached.
            EXPECT_EQ(classi(picker), c.classi) << c.t;
            QStringList nomi;
            for (int r = 0; r < picker.SSDBGrid1->righe(); ++r) {
                nomi << picker.SSDBGrid1->valore(r, "modello").toString();
            }
            // The order is checked by sorting a copy without regard to case and comparing it with
            // the rows as listed.
            QStringList ordinati = nomi;
            ordinati.sort(Qt::CaseInsensitive);
            EXPECT_EQ(nomi, ordinati) << "listed by name";
            picker.cmdAnnulla->click();
        });
        EXPECT_FALSE(picker.ChiusoConOK());
    }
}

TEST(DoorUnitPicker, InsertingNewUnitsReturnsTheChosenModelAndMaterial) {
    ScriptedUiScope ui;
    mSceltaUSP picker;
    // Id -1 names no model, so the picker is expected to start on row 0. With aggiornamento false
    // the buttons offer to insert and to close.
    apri(picker, catalogoCampione(), 80, -1, 1, false, [&] {
        EXPECT_EQ(picker.windowTitle(), Testo(798));
        EXPECT_EQ(picker.cmdOK->text(), "Inserisci");
        EXPECT_EQ(picker.cmdAnnulla->text(), "Chiudi");
        // These are the visible titles only. Cells are read by field name instead, such as HPorta
        // under the title for the door heights, or ID and TAcqua, which have no visible column.
        EXPECT_EQ(picker.SSDBGrid1->titoliVisibili(),
                  QStringList({"modello", "classe", "grandezza", "rango", "Port. aria", "Liv. sonoro",
                               "Altezze porta [m]", "Largh. porta [m]"}));
        EXPECT_EQ(picker.SSDBGrid1->rigaCorrente(), 0);
        // The buttons count from 0 and the material from 1: material 1 is button 0, material 2 is
        // button 1.
        EXPECT_TRUE(picker.optMateriale[0]->isChecked());
        EXPECT_EQ(picker.SSDBGrid1->valore(0, "HPorta").toString(), "3.5 - 6");
        // Row and material are both moved off their opening values, so the results checked below
        // cannot be the ones the picker was opened with.
        picker.SSDBGrid1->setRigaCorrente(2);
        picker.optMateriale[1]->setChecked(true);
        picker.cmdOK->click();
    });
    EXPECT_TRUE(picker.ChiusoConOK());
    EXPECT_EQ(picker.MaterialeTubi(), 2);
    EXPECT_GT(picker.USPId(), 0);
    // The name is looked up by the returned ID in the same catalogue, which proves that USPId and
    // USPNome belong to one model without fixing which model sits in row 2.
    const QString nome = Database::open(catalogoCampione(), Database::Access::ReadOnly)
                             ->scalar("SELECT modello FROM USP_Modelli WHERE ID = ?", {picker.USPId()})
                             .toString();
    EXPECT_EQ(picker.USPNome(), nome);
}

TEST(DoorUnitPicker, ChangingAPlacedUnitOpensOnItsModelAndMaterial) {
    ScriptedUiScope ui;
    mSceltaUSP picker;
    apri(picker, catalogoCampione(), 80, 10, 2, true, [&] {
        EXPECT_EQ(picker.cmdOK->text(), Testo(6));
        EXPECT_EQ(picker.cmdAnnulla->text(), Testo(532));
        // The row is not a fixed number because it depends on the sorting by name; what counts is
        // that the current row carries ID 10.
        const int riga = picker.SSDBGrid1->rigaCorrente();
        EXPECT_EQ(picker.SSDBGrid1->valore(riga, "ID").toInt(), 10);
        EXPECT_TRUE(picker.optMateriale[1]->isChecked());
        // Only the material changes, from 2 to 1, so OK must return the same unit with the new
        // material.
        picker.optMateriale[0]->setChecked(true);
        picker.cmdOK->click();
    });
    EXPECT_TRUE(picker.ChiusoConOK());
    EXPECT_EQ(picker.USPId(), 10);
    EXPECT_EQ(picker.USPNome(), "UP2-2R 6P");
    EXPECT_EQ(picker.MaterialeTubi(), 1);
}

TEST(DoorUnitPicker, TheCloseBoxCountsAsClosingAndAnEmptyListOffersNothingToInsert) {
    ScriptedUiScope ui;
    {
        mSceltaUSP picker;
        // close() takes the path of the window's close box, not of a button, and must leave
        // ChiusoConOK false just as cmdAnnulla does.
        apri(picker, catalogoCampione(), 80, -1, 1, false, [&] { picker.close(); });
        EXPECT_FALSE(picker.ChiusoConOK());
    }
    QTemporaryDir dir;
    // The folder is declared before the picker that reads from it, so it is removed only after
    // that picker is gone.
    const QString path = dir.filePath("ArchVentilari.dat");
    // The only model has TAcqua 1, which is not listed at 80 degrees. The catalogue is therefore
    // valid and filled, yet the grid stays empty.
    Database::create(path)->execScript(
        "CREATE TABLE USP_Modelli (ID INTEGER, modello TEXT, classe TEXT, grandezza INTEGER, rango INTEGER, "
        "TAcqua INTEGER);"
        "CREATE TABLE USP_DatiTecnici (ID_Modello INTEGER, PortataAria REAL, LivelloSonoro REAL, HMinPorta "
        "REAL, "
        "HMaxPorta REAL, LMaxPorta REAL);"
        "INSERT INTO USP_Modelli VALUES (1, 'UV-solo vapore', '4P', 1, 1, 1);"
        "INSERT INTO USP_DatiTecnici VALUES (1, 3000, 55, 3, 5, 4);");
    mSceltaUSP picker;
    apri(picker, path, 80, -1, 1, false, [&] {
        EXPECT_EQ(picker.SSDBGrid1->righe(), 0);
        EXPECT_FALSE(picker.cmdOK->isEnabled());
        // Qt ignores click() on a disabled button, so the picker must still be open afterwards and
        // cmdAnnulla has to end it.
        picker.cmdOK->click();
        EXPECT_TRUE(picker.isVisible());
        picker.cmdAnnulla->click();
    });
    EXPECT_FALSE(picker.ChiusoConOK());
}
