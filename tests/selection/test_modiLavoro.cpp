// The four calculation modes on a real job database (made from the job schema) and a purpose-made
// catalogue: the rows they write, their rounding and order, their boxes, and what they leave alone.
#include "GruppoRiferimento.h"
#include "core/Impostazioni.h"
#include "core/modLingua.h"
#include "selection/CalcolaGrandezzaDatoNumero.h"
#include "selection/CalcolaNumeroDataGrandezza.h"
#include "selection/CalcolaResaDatiNumeroEGrandezza.h"
#include "selection/CalcolaSceltaAutomatica.h"
#include "selection/modCalcoliArchivio.h"
#include "support/CatalogueFixture.h"
#include "support/JobFixture.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolders.h"

#include <QFile>
#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace modCalcoli;

namespace {

// Fetches a program text by number. The offset selects the language, and 0 gives the Italian text,
// which is how the seeded record stores its position and alignment.
QString testo(int numero, int offset = 0) {
    return modLingua::TestoInLingua(numero, offset);
}

// A job with one zone's unit-heater group, and the catalogue in the settings while it lives.
struct LavoroProva {
    // The order of these members matters. The database is opened from the job, so the job must be
    // built first, and as members are destroyed in reverse the handle is released before the job
    // goes.
    JobFixture job;
    std::shared_ptr<Database> db = job.open();
    CatalogueFixture catalogo;
    qint64 idGruppo = 0;

    LavoroProva() {
        catalogo.tabellaVapore();
        catalogo.select();
        // Seeds the group with values that no test expects from a calculation, such as 'prima',
        // 111 and 9.5, so a field that was overwritten can be told from one left alone. The three
        // placeholders take the wall position, the speed text and the horizontal alignment, in
        // that order.
        idGruppo = db->insert(
            QStringLiteral(
                "INSERT INTO DatiVentilari (id_zona, Posizione, Serie, PolaritaMotore, Ranghi, "
                "RangoProposto, Velocita, VelocitaInt, TipoCalcolo, DescrizioneModello, NumeroVentilari, "
                "Allineamento, ResaTotale, ContH2O) VALUES (1, ?, 'Tarvo', 6, 2, 2, ?, 1, 1, 'prima', 3, ?, "
                "111, 9.5)"),
            {testo(104), testo(706), testo(60)});
    }
    void linguaLavoro(int offset) {
        // No WHERE clause: the language belongs to the whole job and not to a zone or a group.
        db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = ?"), {offset});
    }

    QVariant campo(const QString& nome) {
        // The column name is placed in quotes because one of the columns read, "DP Ventilaro",
        // contains a space. Names cannot be bound as parameters, while the ID is.
        return db->scalar(QStringLiteral("SELECT \"%1\" FROM DatiVentilari WHERE ID = ?").arg(nome),
                          {idGruppo});
    }
    // Takes every column of the group in table order, so comparing two snapshots catches a change
    // in a field that a test does not name. A missing row gives an empty list.
    QVariantList gruppo() {
        Query q = db->query(QStringLiteral("SELECT * FROM DatiVentilari WHERE ID = ?"), {idGruppo});
        QVariantList valori;
        if (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) {
                valori << q.value(i);
            }
        }
        return valori;
    }
    QStringList proposti() {
        QStringList nomi;
        // Ordering by rowid returns the rows as they were inserted, which is the order in which
        // the mode lists its models. Without it the order of the result would not be defined.
        Query q = db->query(QStringLiteral("SELECT Modello FROM RisultatiProponiModello ORDER BY rowid"));
        while (q.next()) {
            nomi << q.text("Modello");
        }
        return nomi;
    }

    // Mode 0 at the catalogue's reference conditions (water 85/75 in 15 degC air).
    void sceltaAutomatica(const QString& posizione, std::int16_t poli, const QString& serie = SeriePrima,
                          const QString& diffusore = "0", std::int16_t fluido = 0, double tMandata = 85) {
        // Starts from the reference inputs with a horizontal alignment and overrides what the
        // caller passes. The default temperature of 85 is meant for water, so a steam run has to
        // give its own temperature together with the medium.
        IngressiGruppo i = GruppoRiferimento::ingressi(posizione, testo(60));
        i.fluido = fluido;
        i.tMandataOSaturazione = tMandata;
        i.poli = poli;
        i.serie = serie;
        i.diffusore = diffusore;
        CalcolaSceltaAutomatica(*db, i);
    }
};

} // namespace

// For four poles the list takes class "4P", the two coil rows asked for and speed 1, and it keeps
// the order in which the catalogue stores the models. Sizes 3, 1 and 2 are entered in that order
// so that sorting by size would be noticed.
TEST(ModoZeroSuLavoro, RowsInStoredOrderForFourPolesRoundedAsStored) {
    LavoroProva l;
    l.catalogo.modelloTarvo("T4-c", "4P", 2, 1, 3);
    l.catalogo.modelloTarvo("T4-a", "4P", 2, 1, 1);
    l.catalogo.modelloTarvo("T4-velocita2", "4P", 2, 2, 2);
    l.catalogo.modelloTarvo("T4-rango1", "4P", 1, 1, 2);
    l.catalogo.modelloTarvo("T4-b", "4P", 2, 1, 2);
    // Size 7 passes the query on models but has no technical row, so it must drop out without an
    // error.
    l.catalogo.modelloTarvo("T4-senza-tecnica", "4P", 2, 1, 7);
    l.catalogo.tecnicaTarvo("4P", 2, 1, 5000, 2000);
    l.catalogo.tecnicaTarvo("4P", 2, 2, 7000, 2500);
    l.catalogo.tecnicaTarvo("4P", 2, 3, 9000, 3000, 10, 8.0005);
    // Gives the model with one coil row a complete technical row, so that it is left out because
    // of its coil rows and not for lack of data.
    l.catalogo.tecnicaTarvo("4P", 1, 2, 7000, 2500);

    l.sceltaAutomatica(testo(104), 4);
    EXPECT_EQ(l.proposti(), (QStringList{"T4-c", "T4-a", "T4-b"}));

    Query r = l.db->query(QStringLiteral("SELECT * FROM RisultatiProponiModello WHERE Modello = 'T4-c'"));
    // The query stands before its first row until next() succeeds, so the assertion is also what
    // makes the reads below valid.
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("Serie"), "Tarvo");
    EXPECT_EQ(r.number("NPoli"), 4);
    EXPECT_EQ(r.number("NVentilari"), 3);
    EXPECT_EQ(r.number("ResaVentilaro"), 9000);
    EXPECT_EQ(r.number("ResaTotale"), 27000);
    EXPECT_DOUBLE_EQ(r.number("TAria"), 23.6);
    // Rounded to three decimals for the list. Mode 1 stores the sound level of its model as read,
    // with all five decimals.
    EXPECT_DOUBLE_EQ(r.number("LivelloSonoro"), 43.123);
    EXPECT_EQ(r.number("DP"), 215);
    EXPECT_DOUBLE_EQ(r.number("Lancio"), 8.001);
    EXPECT_EQ(r.number("Grandezza"), 3);
    EXPECT_DOUBLE_EQ(r.number("NRicircoli"), 4.5);
    EXPECT_EQ(r.number("PortataAcqua"), 774);
    EXPECT_EQ(r.number("PortataAria"), 3000);
    EXPECT_EQ(r.number("Ranghi"), 2);
    EXPECT_EQ(r.number("ContH2O"), 5);
    EXPECT_EQ(r.number("NFileTeorico"), 3);
    EXPECT_EQ(r.number("VelocitaInt"), 1);
}

// Eight poles accept speed codes 1 and 3 but not 2, and they are listed by size instead of stored
// order: the largest model is entered first and expected last. The two models of size 1 keep the
// order of entry.
TEST(ModoZeroSuLavoro, EightPolesBySizeWithBothSpeedCodesAndARerunReplacesTheRows) {
    LavoroProva l;
    l.catalogo.modelloTarvo("T8-grande", "8P", 2, 3, 3);
    l.catalogo.modelloTarvo("T8-piccolo-a", "8P", 2, 1, 1);
    l.catalogo.modelloTarvo("T8-velocita2", "8P", 2, 2, 2);
    l.catalogo.modelloTarvo("T8-piccolo-b", "8P", 2, 3, 1);
    l.catalogo.modelloTarvo("T8-medio", "8P", 2, 1, 2);
    for (int g = 1; g <= 3; ++g) {
        l.catalogo.tecnicaTarvo("8P", 2, g, 4000 + 1000 * g, 2500);
    }
    l.sceltaAutomatica(testo(104), 8);
    EXPECT_EQ(l.proposti(), (QStringList{"T8-piccolo-a", "T8-piccolo-b", "T8-medio", "T8-grande"}));

    l.catalogo.modelloTarvo("T6", "6P", 2, 1, 1);
    l.catalogo.tecnicaTarvo("6P", 2, 1, 6000, 2500);
    // The second run must clear the four earlier rows before it writes, otherwise "T6" would be
    // added to them.
    l.sceltaAutomatica(testo(104), 6);
    EXPECT_EQ(l.proposti(), QStringList{"T6"});

    l.sceltaAutomatica(testo(104), 2); // no speed codes: an empty list, no error
    EXPECT_TRUE(l.proposti().isEmpty());
}

// The diffuser number becomes part of the column names, so "2" reads LancioVerticale2 and
// AreaLancioVerticale2. The fixture's base throw is 5 and the expected one is 7, which proves that
// the diffuser's own column was read.
TEST(ModoZeroSuLavoro, SecondSeriesReadsTheDiffusersColumns) {
    LavoroProva l;
    l.catalogo.modelloQuilmen("Q-0", "6P", 1, 0);
    l.catalogo.modelloQuilmen("Q-8P", "8P", 4, 0);
    l.catalogo.tecnicaQuilmen("6P", 0, 9000, 3000, 5);
    l.sceltaAutomatica(testo(103), 6, SerieSeconda, "2");
    ASSERT_EQ(l.proposti(), QStringList{"Q-0"});
    Query r = l.db->query(QStringLiteral("SELECT * FROM RisultatiProponiModello"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("Serie"), "Quilmen");
    EXPECT_DOUBLE_EQ(r.number("Lancio"), 7); // LancioVerticale2
    EXPECT_EQ(r.number("NFileTeorico"), 3);  // 20 / sqrt(AreaLancioVerticale2 = 36)
    EXPECT_EQ(r.number("Ranghi"), 0);        // not written: the field's default

    // A diffuser without its columns fails and leaves the last results as they were.
    QString messaggio;
    // The error has to arise before the old results are lost. A change that emptied the table
    // first and read the catalogue afterwards would break the last expectation.
    EXPECT_EQ(errorNumber([&] { l.sceltaAutomatica(testo(103), 6, SerieSeconda, "7"); }, &messaggio),
              ErrorCodes::DatabaseSchema);
    EXPECT_TRUE(messaggio.contains("LancioVerticale7"));
    EXPECT_EQ(l.proposti(), QStringList{"Q-0"});
}

// This case differs from a medium no warmer than the air: here the old list is emptied, while that
// refusal leaves it standing. The first run puts a row in the table so that the emptying can be
// seen.
TEST(ModoZeroSuLavoro, SteamBeyondTheTableEmptiesTheResultsWithOneBox) {
    LavoroProva l;
    l.catalogo.modelloTarvo("T6", "6P", 2, 1, 1);
    l.catalogo.tecnicaTarvo("6P", 2, 1, 6000, 2500);
    l.sceltaAutomatica(testo(104), 6);
    ASSERT_EQ(l.proposti().size(), 1);

    ScriptedUiScope ui;
    // The answer has to be queued before the run, because the mode shows its box while it is
    // calculating.
    ui->answer(MsgBox::Ok);
    l.sceltaAutomatica(testo(104), 6, SeriePrima, "0", 1, 150);
    EXPECT_TRUE(l.proposti().isEmpty());
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].title, "Attenzione");
    EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);
    EXPECT_TRUE(ui->boxes()[0].text.contains("150"));
}

TEST(ModoZeroSuLavoro, AnEmptyCatalogueNumberIsAnErrorNotAZero) {
    LavoroProva l;
    l.catalogo.modelloTarvo("T6", "6P", 2, 1, 1);
    // An empty QVariant stores a null rating. Read as 0 it would quietly drop the model from the
    // list, as a unit without output does, and the gap in the catalogue would go unnoticed.
    l.catalogo.tecnicaTarvo("6P", 2, 1, QVariant(), 2500);
    EXPECT_EQ(errorNumber([&] { l.sceltaAutomatica(testo(104), 6); }), ErrorCodes::InvalidUseOfNull);
}

// The catalogue is read once and kept while its file is unchanged: a catalogue replaced on disk
// between two runs, or written in place, gives the new results at the next run.
TEST(ModoZeroSuLavoro, ACatalogueChangedOnDiskIsReadAgain) {
    LavoroProva l;
    l.catalogo.modelloTarvo("vecchio", "6P", 2, 1, 1);
    l.catalogo.tecnicaTarvo("6P", 2, 1, 6000, 2500);
    l.sceltaAutomatica(testo(104), 6);
    ASSERT_EQ(l.proposti(), QStringList{"vecchio"});

    CatalogueFixture nuovo;

    nuovo.tabellaVapore();
    nuovo.modelloTarvo("nuovo", "6P", 2, 1, 1);
    nuovo.tecnicaTarvo("6P", 2, 1, 6000, 2500);
    // Both handles are released before the files are touched, so the copy is made from a closed
    // database and the old file can be removed.
    nuovo.db.reset();
    const QString percorso = l.catalogo.path;
    l.catalogo.db.reset();
    // QFile::copy does not overwrite an existing file, so the old catalogue has to be removed
    // first. The new one takes the same path, which means the path cannot tell the program that
    // the content has changed.
    ASSERT_TRUE(QFile::remove(percorso));
    ASSERT_TRUE(QFile::copy(nuovo.path, percorso));
    l.sceltaAutomatica(testo(104), 6);
    EXPECT_EQ(l.proposti(), QStringList{"nuovo"});

    // Written in place at once, the size unchanged: the next run still sees it.
    auto db = Database::open(percorso);
    // Renames the one model in the file. The handle is dropped before the next run, so the change
    // is complete on disk when the mode looks at the file again.
    db->exec(QStringLiteral("UPDATE modelliTarvo SET modello = 'rinominato'"));
    db.reset();
    l.sceltaAutomatica(testo(104), 6);
    EXPECT_EQ(l.proposti(), QStringList{"rinominato"});
}

// Three units of "A" give 19500 against a demand of 20000, so "B" with 21000 is the first fit. The
// whole path is followed: the inputs as texts, the search in the catalogue, and the record written
// back.
TEST(ModoUnoSuLavoro, WritesTheModelFoundInTheJobsLanguage) {
    LavoroProva l;
    l.catalogo.modelloTarvo("A", "6P", 2, 1, 1);
    l.catalogo.modelloTarvo("B", "6P", 2, 1, 2);
    l.catalogo.tecnicaTarvo("6P", 2, 1, 6500, 3000);
    l.catalogo.tecnicaTarvo("6P", 2, 2, 7000, 3000);
    // The job's own language decides how its stored texts read (Italian while a table lacks English).
    const int inglese = modLingua::EsisteVoce(modLingua::OffsetInglese + 103) ? modLingua::OffsetInglese : 0;
    // Must come before the mode runs, since the language in which position and alignment are
    // recognised is taken from the job. The texts passed below use the same offset, otherwise they
    // would match neither.
    l.linguaLavoro(inglese);

    IngressiGruppo i =
        GruppoRiferimento::ingressi(testo(103, inglese), testo(59, inglese)); // ceiling, vertical rows
    EXPECT_TRUE(CalcolaGrandezzaDatoNumero(*l.db, l.idGruppo, i)) << "the row was written";
    EXPECT_EQ(l.campo("DescrizioneModello").toString(), "B");
    EXPECT_EQ(l.campo("Serie").toString(), "Tarvo");
    EXPECT_EQ(l.campo("ResaVtl").toDouble(), 7000);
    EXPECT_EQ(l.campo("ResaTotale").toDouble(), 21000);
    EXPECT_DOUBLE_EQ(l.campo("NumeroRicircoliCalc").toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(l.campo("TAriaUscita").toDouble(), 21.7);
    EXPECT_DOUBLE_EQ(l.campo("LivSonoro").toDouble(), 42.12345); // as read
    EXPECT_EQ(l.campo("DP Ventilaro").toDouble(), 148);          // 0.01 x 602^1.5 = 147.7
    EXPECT_DOUBLE_EQ(l.campo("Lancio").toDouble(), 10);          // ceiling: the vertical throw
    EXPECT_EQ(l.campo("PortataAcqua").toDouble(), 602);
    // The last argument is 1 for the vertical alignment given above, while the horizontal case in
    // the tests on plain values passes 0.
    EXPECT_EQ(l.campo("NumeroFile").toInt(), CalcolaNumeroFile(30, 20, 3, 1));
    EXPECT_EQ(l.campo("NumeroFileTeorico").toInt(), CalcolaNumeroFile(30, 20, 3, 1));
    EXPECT_EQ(l.campo("VelocitaInt").toInt(), 1);
    // The record was seeded with the Italian text, so where English is present this shows that the
    // speed is written again in the job's language.
    EXPECT_EQ(l.campo("Velocita").toString(), testo(706, inglese));
    EXPECT_DOUBLE_EQ(l.campo("ContH2O").toDouble(), 4);
    EXPECT_EQ(l.campo("NumeroVentilari").toInt(), 3);
    EXPECT_EQ(l.campo("TipoCalcolo").toInt(), 1);
}

// Three units give 19500 against a demand of a million. The return value tells the caller whether
// the record changed, and the snapshot confirms that no field was touched before the search
// failed.
TEST(ModoUnoSuLavoro, NoModelShowsItsBoxAndLeavesTheRecord) {
    LavoroProva l;
    l.catalogo.modelloTarvo("A", "6P", 2, 1, 1);
    l.catalogo.tecnicaTarvo("6P", 2, 1, 6500, 3000);
    QVariantList prima = l.gruppo();
    IngressiGruppo i = GruppoRiferimento::ingressi(testo(104), testo(60));
    i.fabbisogno = 1e6;
    ScriptedUiScope ui;
    ui->answer(MsgBox::Ok);
    EXPECT_FALSE(CalcolaGrandezzaDatoNumero(*l.db, l.idGruppo, i)) << "nothing written";
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text,
              "Non esistono modelli compatibili: variare il numero di apparecchi e ripetere il "
              "calcolo");
    EXPECT_EQ(ui->boxes()[0].title, "Attenzione");
    EXPECT_EQ(l.gruppo(), prima);
}

// The apostrophe would end a quoted string if the name were pasted into the SQL text. The count
// starts from 10000 / 9000 + 0.95 = 2.06, so 2 units, and the air changes raise it to 3.
TEST(ModoDueSuLavoro, CountsAndWritesTheNamedModel) {
    LavoroProva l;
    l.catalogo.modelloTarvo("T'2", "6P", 2, 1, 2); // any name finds its own row
    l.catalogo.modelloTarvo("T2", "6P", 2, 1, 3);
    l.catalogo.tecnicaTarvo("6P", 2, 2, 9000, 3000);
    // A rating and an air flow of 1 make the similar name "T2" a trap: picking it by mistake would
    // give quite different figures.
    l.catalogo.tecnicaTarvo("6P", 2, 3, 1, 1);
    IngressiGruppo i = GruppoRiferimento::ingressi(testo(104), testo(60));
    i.modello = "T'2";
    i.fabbisogno = 10000;
    CalcolaNumeroDataGrandezza(*l.db, l.idGruppo, i);
    EXPECT_EQ(l.campo("DescrizioneModello").toString(), "T'2");
    EXPECT_EQ(l.campo("NumeroVentilari").toInt(), 3); // 2 units give 3.0 changes, one more
    EXPECT_DOUBLE_EQ(l.campo("NumeroRicircoliCalc").toDouble(), 4.5);
    EXPECT_EQ(l.campo("ResaTotale").toDouble(), 27000);
    EXPECT_EQ(l.campo("NumeroFile").toInt(), 3); // wall, horizontal: 20 / 8 + 0.5
    EXPECT_DOUBLE_EQ(l.campo("ContH2O").toDouble(), 4);
    EXPECT_EQ(l.campo("VelocitaInt").toInt(), 1);
    EXPECT_EQ(l.campo("RangoProposto").toInt(), 2);
}

// Two reasons not to write: the model is not in the catalogue, or it has no rating for the chosen
// medium. In both the call returns false and the record stays equal to the snapshot taken at the
// start.
TEST(ModoDueSuLavoro, MissingModelOrNoSteamRatingLeavesTheRecord) {
    LavoroProva l;
    l.catalogo.modelloTarvo("T2", "6P", 2, 1, 2);
    // The last argument sets the steam rating to 0, while the water rating stays at 9000.
    l.catalogo.tecnicaTarvo("6P", 2, 2, 9000, 3000, 10, 8, 0);
    QVariantList prima = l.gruppo();

    IngressiGruppo i = GruppoRiferimento::ingressi(testo(104), testo(60));
    i.modello = "nessuno";
    ScriptedUiScope ui;
    // A model the catalogue lacks is named in plain words, with no error number and no path.
    ui->answer(MsgBox::Ok);
    EXPECT_FALSE(CalcolaNumeroDataGrandezza(*l.db, l.idGruppo, i));
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes()[0].text.contains("nessuno"));
    EXPECT_FALSE(ui->boxes()[0].text.contains(l.catalogo.path));
    EXPECT_FALSE(ui->boxes()[0].text.contains("3021"));
    EXPECT_EQ(l.gruppo(), prima);

    // The boxes add up within one scope, so the second run is checked at index 1 with a total of
    // 2.
    i.modello = "T2";
    i.fluido = 1;
    i.tMandataOSaturazione = 110;
    ui->answer(MsgBox::Ok);
    EXPECT_FALSE(CalcolaNumeroDataGrandezza(*l.db, l.idGruppo, i));
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(ui->boxes()[1].text, "Per il modello T2 non è disponibile la resa a vapore");
    EXPECT_EQ(ui->boxes()[1].title, "");
    EXPECT_EQ(l.gruppo(), prima);
}

// Both warnings are raised at once to fix their order, throw first and then air changes, and
// neither stops the writing. With a throw of 11 the window runs from 4.4 to 13.2, and three units
// give 4.5 changes against the 5 asked.
TEST(ModoTreSuLavoro, WarnsInOrderAndWritesTheGivenCount) {
    LavoroProva l;
    l.catalogo.modelloQuilmen("Q1", "6P", 1, 1);
    l.catalogo.tecnicaQuilmen("6P", 1, 9000, 3000, 10);
    IngressiGruppo i = GruppoRiferimento::ingressi(testo(103), testo(60));
    i.serie = SerieSeconda;
    i.modello = "Q1";
    i.diffusore = "1"; // throw 11 m: 3 m is outside
    i.altezza = 3;
    i.nMin = 5;
    i.numero = 3;
    i.fabbisogno = 1e9; // plays no part
    ScriptedUiScope ui;
    // One answer for each of the two expected boxes, queued before the mode runs.
    ui->answer(MsgBox::Ok);
    ui->answer(MsgBox::Ok);
    CalcolaResaDatiNumeroEGrandezza(*l.db, l.idGruppo, i);
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_TRUE(ui->boxes()[0].text.startsWith("Il lancio verticale è fuori dal campo richiesto.\n"));
    EXPECT_TRUE(ui->boxes()[1].text.startsWith("Il numero di ricircoli è inferiore al valore richiesto.\n"));
    EXPECT_EQ(l.campo("Serie").toString(), "Quilmen");
    EXPECT_EQ(l.campo("DescrizioneModello").toString(), "Q1");
    EXPECT_DOUBLE_EQ(l.campo("Lancio").toDouble(), 11);
    EXPECT_EQ(l.campo("ResaTotale").toDouble(), 27000);
    EXPECT_DOUBLE_EQ(l.campo("NumeroRicircoliCalc").toDouble(), 4.5);
    EXPECT_EQ(l.campo("NumeroVentilari").toInt(), 3);
    EXPECT_EQ(l.campo("Ranghi").toInt(), 2); // the second series keeps the group's coil rows
    EXPECT_DOUBLE_EQ(l.campo("ContH2O").toDouble(), 4);
}

// Refusals write nothing: a count below 1 in modes 1 and 3, a medium no warmer than the air in every
// mode (water and steam). Each shows its one box in the user's language and leaves the group record
// and the proposed models as they were.
TEST(ModiSuLavoro, RefusalsShowOneBoxAndWriteNothing) {
    LavoroProva l;
    l.catalogo.modelloTarvo("T6", "6P", 2, 1, 1);
    l.catalogo.tecnicaTarvo("6P", 2, 1, 6000, 2500);
    l.sceltaAutomatica(testo(104), 6);
    // The refusals below have to leave a list in place, so there must be one first. Without this
    // check an empty table before and after would hide a failure to list anything.
    ASSERT_EQ(l.proposti(), QStringList{"T6"});
    const QVariantList prima = l.gruppo();

    // Runs one mode and checks one box, the record and the list. Each call has its own scope, so
    // its boxes are counted from zero. The assertion inside ends just this helper, and the
    // remaining cases still run.
    auto unBox = [&](const std::function<void()>& modo, int testoAtteso, const char* caso) {
        ScriptedUiScope ui;
        ui->answer(MsgBox::Ok);
        modo();
        ASSERT_EQ(ui->boxes().size(), 1u) << caso;
        EXPECT_EQ(ui->boxes()[0].text, modLingua::Testo(testoAtteso)) << caso;
        EXPECT_EQ(l.gruppo(), prima) << caso;
        EXPECT_EQ(l.proposti(), QStringList{"T6"}) << caso;
    };
    for (std::int16_t numero : {0, -3}) {
        IngressiGruppo i = GruppoRiferimento::ingressi(testo(104), testo(60));
        // Mode 3 works on a named model, so the name must exist. Otherwise the box could be about
        // a missing model instead of the count.
        i.modello = "T6";
        i.numero = numero;
        unBox([&] { CalcolaGrandezzaDatoNumero(*l.db, l.idGruppo, i); }, 853, "mode 1");
        unBox([&] { CalcolaResaDatiNumeroEGrandezza(*l.db, l.idGruppo, i); }, 853, "mode 3");
    }
    for (std::int16_t fluido : {0, 1}) {
        IngressiGruppo i = GruppoRiferimento::ingressi(testo(104), testo(60));
        i.modello = "T6";
        i.fluido = fluido;
        // Both media are set exactly level with the air at 20, the limit that must still be
        // refused.
        i.tMandataOSaturazione = fluido == 0 ? 25 : 20; // water: 25 - 10/2 = 20, the air 15 + 5
        i.ta = 20;
        unBox([&] { EXPECT_FALSE(CalcolaSceltaAutomatica(*l.db, i)); }, 854, "mode 0");
        unBox([&] { CalcolaGrandezzaDatoNumero(*l.db, l.idGruppo, i); }, 854, "mode 1");
        unBox([&] { CalcolaNumeroDataGrandezza(*l.db, l.idGruppo, i); }, 854, "mode 2");
        unBox([&] { CalcolaResaDatiNumeroEGrandezza(*l.db, l.idGruppo, i); }, 854, "mode 3");
    }
}

TEST(Archivio, SteamFlowFromTheCataloguesTable) {
    CatalogueFixture prova;
    prova.tabellaVapore();
    catalogo::Catalogo archivio(prova.path);
    EXPECT_NEAR(Archivio::CalcolaPortataVapore(110, 10000, archivio), 10000 * 0.2390585 * 3.6 / 532.35, 1e-9);
    EXPECT_EQ(Archivio::CalcolaPortataVapore(140, 10000, archivio), 0.0);
}

// Every choice the unit-heater form offers runs on the sample catalogue of the build: the modes'
// queries and the catalogue agree on tables and columns, and the listed models rate in modes 2 and 3.
TEST(CatalogoCampione, EveryCombinationRunsInEveryMode) {
    LavoroProva l;
    // Replaces the catalogue that the constructor has just selected, so it must come after the job
    // is built. From here on the modes read the sample catalogue, while the job database stays the
    // same.
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
        buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
    struct Combinazione {
        QString serie;
        int posizione;
        QString diffusore;
    };
    // The first series is tried on the wall and under the ceiling, the second under the ceiling
    // alone with three diffusers. Five combinations by three pole counts by three coil rows make
    // 45 runs.
    const Combinazione combinazioni[] = {{SeriePrima, 104, "0"},
                                         {SeriePrima, 103, "0"},
                                         {SerieSeconda, 103, "0"},
                                         {SerieSeconda, 103, "2"},
                                         {SerieSeconda, 103, "4"}};
    int elencati = 0;
    for (const auto& c : combinazioni) {
        for (std::int16_t poli : {4, 6, 8}) {
            for (std::int16_t ranghi : {1, 2, 3}) {
                // Designated initialisers must follow the order in which the fields are declared.
                // The count of 0 is accepted because this mode works out the count itself, while
                // modes 1 and 3 refuse it.
                CalcolaSceltaAutomatica(*l.db, {.fluido = 0,
                                                .posizione = testo(c.posizione),
                                                .tMandataOSaturazione = 80,
                                                .dt = 10,
                                                .volume = 3000,
                                                .ta = 18,
                                                .fabbisogno = 30000,
                                                .altezza = 5,
                                                .modello = {},
                                                .serie = c.serie,
                                                .poli = poli,
                                                .nMin = 3,
                                                .numero = 0,
                                                .ranghi = ranghi,
                                                .allineamento = testo(60),
                                                .lx = 40,
                                                .ly = 25,
                                                .diffusore = c.diffusore});
                // The last model listed (the largest, as a rule) goes through modes 2 and 3.
                Query q = l.db->query(QStringLiteral(
                    "SELECT Modello FROM RisultatiProponiModello ORDER BY rowid DESC LIMIT 1"));
                // A combination may list nothing and is then passed over. The count kept here
                // makes sure that this does not happen too often.
                if (q.next()) {
                    ++elencati;
                    IngressiGruppo i = GruppoRiferimento::ingressi(testo(c.posizione), testo(60));
                    i.serie = c.serie;
                    i.modello = q.text("Modello");
                    i.poli = poli;
                    i.diffusore = c.diffusore;
                    i.altezza = 5;
                    ScriptedUiScope ui;
                    // Up to three boxes can appear: the throw warning of mode 2, then the throw
                    // and air change warnings of mode 3.
                    for (int k = 0; k < 3; ++k) {
                        ui->answer(MsgBox::Ok);
                    }
                    CalcolaNumeroDataGrandezza(*l.db, l.idGruppo, i);
                    EXPECT_EQ(l.campo("DescrizioneModello").toString(), i.modello);
                    // The demand is positive, so mode 2 has to give at least one unit whatever the
                    // size of the model.
                    EXPECT_GT(l.campo("NumeroVentilari").toInt(), 0) << i.modello.toStdString();
                    CalcolaResaDatiNumeroEGrandezza(*l.db, l.idGruppo, i);
                    EXPECT_GT(l.campo("ResaTotale").toDouble(), 0) << i.modello.toStdString();
                }
            }
        }
    }
    // At least 31 of the 45 runs must list a model. Without this limit an empty or mismatched
    // catalogue would pass, because the checks above would be skipped.
    EXPECT_GT(elencati, 30);
}

// Stored texts are read in the job's own language: the same words in another language are neither
// position nor alignment.
TEST(TestiDelLavoro, PositionAndAlignmentReadInTheJobsLanguage) {
    // Texts 104 and 103 are wall and ceiling, 60 and 59 horizontal and vertical. Each is read back
    // with the offset it was written with, and an empty position counts as neither.
    for (std::int16_t lingua : modLingua::OffsetLingue) {
        EXPECT_EQ(PosizioneDaTesto(testo(104, lingua), lingua), Posizione::Parete) << lingua;
        EXPECT_EQ(PosizioneDaTesto(testo(103, lingua), lingua), Posizione::Soffitto) << lingua;
        EXPECT_EQ(PosizioneDaTesto(QString(), lingua), Posizione::Altra) << lingua;
        EXPECT_TRUE(AllineamentoOrizzontale(testo(60, lingua), lingua)) << lingua;
        EXPECT_FALSE(AllineamentoOrizzontale(testo(59, lingua), lingua)) << lingua;
    }
    const int inglese = modLingua::OffsetInglese;
    EXPECT_EQ(testo(60, inglese), "Horizontal");
    EXPECT_EQ(PosizioneDaTesto(testo(104), inglese), Posizione::Altra); // "a parete" in an English job
    // An alignment text that is not recognised gives false, the same answer as a vertical one, so
    // a text in the wrong language changes the row count without any error.
    EXPECT_FALSE(AllineamentoOrizzontale(testo(60), inglese));
}
