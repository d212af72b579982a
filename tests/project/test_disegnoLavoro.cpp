/*
 * Checks the passage of drawing settings between an ImpostazioniDisegno and the DatiGenerali row
 * of a job. Scrivi stores just the columns it is given by name, and Leggi fills the settings from
 * a record, in full or only in part depending on the mode passed. Each test opens a job of its
 * own, writes through Scrivi or plain SQL, then looks at the raw columns or at what Leggi returns.
 * The refusals are checked by error number.
 */
#include "core/Database.h"
#include "drawing/DisegnoLavoro.h"
#include "support/JobFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// The row with its values, as the window's model gives it.
QSqlRecord riga(Database& db) {
    // The record is a copy of the row at this moment, so it has to be fetched again after each
    // UPDATE. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QSqlQuery q(db.connection());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM DatiGenerali")));
    EXPECT_TRUE(q.next());
    return q.record();
}

} // namespace

TEST(DisegnoLavoro, NamedSettingsAreWrittenAndAnExistingJobReadsThemAllBack) {
    JobFixture job;
    auto db = job.open();
    ImpostazioniDisegno d;
    d.UnitaDisegno = 100;
    d.StartX = 12.5;
    d.StartY = -3;
    d.DimensioneDisegnoH = 4000;
    d.DimensioneDisegnoV = 2500;
    d.AreaDimensionata = true;
    // This value matters to the file name below: with 1 in this column Leggi leaves the name
    // alone, as the last test shows.
    d.OpzioneSfondo = 2;
    // The quotes would end an SQL text literal early if the value were pasted into the statement
    // as it is.
    d.NomeFileSfondo = QStringLiteral("/tmp/pianta 'a'.bmp");
    d.IDLineaBordo = QStringLiteral("12");
    d.GrigliaAttiva = true;
    d.OrthoAttivo = true;
    d.PassoHGrid = 3;
    d.PassoVGrid = 4;
    d.PosizioneXNodo = 1.5;
    d.PosizioneYNodo = 2.5;
    d.PrimoNodoGrigliaX = 7;
    d.PrimoNodoGrigliaY = 8;
    d.PassoHSnap = 0.5;
    d.PassoVSnap = 0.25;
    d.PrimoNodoSnapX = 9;
    d.PrimoNodoSnapY = 10;
    d.DpLineareTubi = 12.5;
    d.DimTestoTermo = 0.3;
    d.DimTestoRete = 0.35;
    // The list holds column names, which are not always the field names: UnitaDisegno goes to
    // Unita, and GrigliaAttiva to StatoGriglia.
    DisegnoLavoro::Scrivi(*db, d,
                          {"Unita",
                           "StartX",
                           "StartY",
                           "DimensioneDisegnoH",
                           "DimensioneDisegnoV",
                           "AreaDimensionata",
                           "OpzioneSfondo",
                           "NomeFileSfondo",
                           "IDLineaBordo",
                           "StatoGriglia",
                           "StatoSnap",
                           "StatoORTHO",
                           "PassoHGrid",
                           "PassoVGrid",
                           "PosizioneXNodo",
                           "PosizioneYNodo",
                           "PrimoNodoGrigliaX",
                           "PrimoNodoGrigliaY",
                           "PassoHSnap",
                           "PassoVSnap",
                           "PrimoNodoSnapX",
                           "PrimoNodoSnapY",
                           "DpLineareTubi",
                           "DimTestoTermo",
                           "DimTestoRete"});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT StatoORTHO FROM DatiGenerali")).toInt(), 1);

    // Starting from a fresh object means that a match with the values above comes from the row and
    // not from d.
    ImpostazioniDisegno letto;
    DisegnoLavoro::Leggi(riga(*db), letto, DisegnoLavoro::Lettura::Tutte);
    EXPECT_EQ(letto.UnitaDisegno, 100);
    EXPECT_EQ(letto.StartX, 12.5);
    EXPECT_EQ(letto.StartY, -3);
    EXPECT_EQ(letto.DimensioneDisegnoH, 4000);
    EXPECT_EQ(letto.DimensioneDisegnoV, 2500);
    EXPECT_TRUE(letto.AreaDimensionata);
    EXPECT_EQ(letto.OpzioneSfondo, 2);
    EXPECT_EQ(letto.NomeFileSfondo, d.NomeFileSfondo);
    EXPECT_EQ(letto.IDLineaBordo, QStringLiteral("12"));
    // SnapAttivo was never set in d, so StatoSnap was written as off and must come back off.
    EXPECT_TRUE(letto.GrigliaAttiva && letto.OrthoAttivo && !letto.SnapAttivo);
    EXPECT_EQ(letto.PassoHGrid, 3);
    EXPECT_EQ(letto.PassoVGrid, 4);
    EXPECT_EQ(letto.PosizioneXNodo, 1.5);
    EXPECT_EQ(letto.PosizioneYNodo, 2.5);
    EXPECT_EQ(letto.PrimoNodoGrigliaX, 7);
    EXPECT_EQ(letto.PrimoNodoGrigliaY, 8);
    EXPECT_EQ(letto.PassoHSnap, 0.5);
    EXPECT_EQ(letto.PassoVSnap, 0.25);
    EXPECT_EQ(letto.PrimoNodoSnapX, 9);
    EXPECT_EQ(letto.PrimoNodoSnapY, 10);
    EXPECT_EQ(letto.DpLineareTubi, 12.5);
    // The comparison is exact, so 0.3 must survive storage as the same double, without rounding to
    // a few decimals.
    EXPECT_EQ(letto.DimTestoTermo, 0.3);
    EXPECT_EQ(letto.DimTestoRete, 0.35);

    // A new job takes only the switches and the pressure drop; its area stays the window's own.
    ImpostazioniDisegno nuovo;
    // The row still holds 100 for the unit and 4000 for the width, yet the object must keep its
    // own 1.0 and 100.
    DisegnoLavoro::Leggi(riga(*db), nuovo, DisegnoLavoro::Lettura::SoloStati);
    EXPECT_TRUE(nuovo.GrigliaAttiva && nuovo.OrthoAttivo);
    EXPECT_EQ(nuovo.DpLineareTubi, 12.5);
    EXPECT_EQ(nuovo.UnitaDisegno, 1.0);
    EXPECT_EQ(nuovo.DimensioneDisegnoH, 100);
    EXPECT_TRUE(nuovo.NomeFileSfondo.isEmpty());
}

TEST(DisegnoLavoro, OnlyTheNamedStoredSettingsCanBeWrittenAndOnlyThoseChange) {
    JobFixture job;
    auto db = job.open();
    ImpostazioniDisegno d;
    d.StartX = 5;
    d.StartY = 6;
    d.UnitaDisegno = 50;
    // StartY and the unit also differ in d, so writing more than the named column would show up as
    // 6 or 50.
    DisegnoLavoro::Scrivi(*db, d, {"StartX"});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT StartX FROM DatiGenerali")).toDouble(), 5);
    EXPECT_NE(db->scalar(QStringLiteral("SELECT StartY FROM DatiGenerali")).toDouble(), 6);
    EXPECT_NE(db->scalar(QStringLiteral("SELECT Unita FROM DatiGenerali")).toDouble(), 50);

    // A name outside the settings (even a real field of the row, or one made to break the statement)
    // is refused before anything is written.
    for (const char* nome : {"Progettista1", "TolleranzaAggancio", "StartY\" = 1, \"Unita"}) {
        // The valid StartY comes first on purpose: if names were checked one at a time while
        // writing, its 6 would already be in the row when the second name is refused.
        EXPECT_EQ(errorNumber([&] { DisegnoLavoro::Scrivi(*db, d, {"StartY", nome}); }), 51) << nome;
    }
    EXPECT_NE(db->scalar(QStringLiteral("SELECT StartY FROM DatiGenerali")).toDouble(), 6);
}

TEST(DisegnoLavoro, TheBackgroundFileIsReadOnlyForAPictureOrADrawingAndAnEmptyNumberFails) {
    JobFixture job;
    auto db = job.open();
    db->exec(QStringLiteral("UPDATE DatiGenerali SET OpzioneSfondo = 1, NomeFileSfondo = 'vecchio.bmp', "
                            "IDLineaBordo = NULL"));
    ImpostazioniDisegno d;
    // A name set beforehand tells "not read" apart from "read as empty"; vecchio.bmp must not
    // replace it.
    d.NomeFileSfondo = QStringLiteral("finestra.bmp");
    DisegnoLavoro::Leggi(riga(*db), d, DisegnoLavoro::Lettura::Tutte);
    EXPECT_EQ(d.NomeFileSfondo, QStringLiteral("finestra.bmp"));
    // A NULL text counts as empty and raises no error, unlike the NULL number below.
    EXPECT_TRUE(d.IDLineaBordo.isEmpty());

    db->exec(QStringLiteral("UPDATE DatiGenerali SET PassoHSnap = NULL"));
    QString messaggio;
    // The message has to name the column, so that the empty field can be found among the many that
    // are read.
    EXPECT_EQ(
        errorNumber([&] { DisegnoLavoro::Leggi(riga(*db), d, DisegnoLavoro::Lettura::Tutte); }, &messaggio),
        94);
    EXPECT_TRUE(messaggio.contains(QStringLiteral("PassoHSnap"))) << messaggio.toStdString();
}
