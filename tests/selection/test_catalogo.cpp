// The catalogue reader on small catalogues built here, and on the sample catalogue of the build.

#include "core/Database.h"
#include "core/Impostazioni.h"
#include "selection/Catalogo.h"
#include "selection/FormatoPrezzi.h"
#include "support/CatalogueFixture.h"
#include "support/JobFixture.h"
#include "support/TestFolders.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace catalogo;

namespace {

// The fixture here is a temporary, gone before the caller uses the path. The tests therefore rely
// on the sample file outliving it, and on a second call giving the same path again.
QString sampleCatalogue() {
    return CatalogueFixture(CatalogueFixture::Tables::Sample).path;
}

// Keeps the order of the models, so one comparison of name lists checks both which models were
// chosen and in what sequence.
std::vector<QString> names(const std::vector<modCalcoli::Modello>& models) {
    std::vector<QString> out;
    for (const auto& m : models)
        out.push_back(m.modello);
    return out;
}

// errorNumber runs the call, returns the number of the error it raised (0 would mean none) and
// puts the text in message. Both failures must name the path, so that a user can tell which file
// the program tried.
TEST(Catalogo, OpensReadOnlyAndNamesThePathOfAMissingOrDamagedFile) {
    QTemporaryDir dir;
    // Neither the file nor its archivi folder exists in the fresh temporary folder, so creating
    // either one on opening would show.
    const QString missing = dir.filePath(QStringLiteral("archivi/ArchVentilari.dat"));
    QString message;
    EXPECT_EQ(errorNumber([&] { Catalogo c(missing); }, &message), ErrorCodes::FileNotFound);
    EXPECT_TRUE(message.contains(missing)) << message.toStdString();
    EXPECT_FALSE(QFile::exists(missing)); // opening never creates a catalogue

    const QString damaged = dir.filePath(QStringLiteral("damaged.dat"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database, just text that happens to be long enough to have a header....");
    // The text must be on disk before the catalogue opens the file: an empty file counts as a
    // valid, empty SQLite database and would not give this error.
    f.close();
    // SQLite looks at a file's header only when it first reads from it, so for the error to come
    // from the constructor, the constructor must already read something.
    EXPECT_EQ(errorNumber([&] { Catalogo c(damaged); }, &message), ErrorCodes::DatabaseNotSqlite);
    EXPECT_TRUE(message.contains(damaged)) << message.toStdString();

    CatalogueFixture fixture(QStringLiteral("INSERT INTO DatiVapore VALUES (100, 538.95);"));
    // Taken before the catalogue is opened, to show at the end that neither opening, nor a refused
    // write, nor closing changes a single byte.
    const QByteArray before = fileBytes(fixture.path);
    {
        // The inner block closes the catalogue before the bytes are compared, so anything written
        // only on closing would be noticed too.
        Catalogo c(fixture.path);
        // DELETE is valid SQL on a table that exists, so only the read-only opening can refuse it.
        // Which error number comes back is left open; the row must still be there afterwards.
        EXPECT_NE(errorNumber([&] { c.database().exec(QStringLiteral("DELETE FROM DatiVapore")); }), 0);
        EXPECT_EQ(c.DatiVapore().size(), 1u);
    }
    EXPECT_EQ(fileBytes(fixture.path), before);
}

TEST(Catalogo, DefaultPathIsTheSettingAndTheBuildHasTheSampleThere) {
    // A copy, not a reference: the settings are shared by the whole program and the lines below
    // change them in place.
    const Impostazioni saved = modGenerale::impostazioni();
    // The default of the setting: archivi/ArchVentilari.dat in the program folder, which the build fills.
    EXPECT_TRUE(
        QFile::exists(modGenerale::cartellaProgramma() + QStringLiteral("archivi/ArchVentilari.dat")));

    QTemporaryDir dir;
    // The path is changed before the catalogue is constructed, because a Catalogo without an
    // argument takes its path from this setting.
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
        dir.filePath(QStringLiteral("none.dat"));
    QString message;
    // The message must show the path just set, which proves that the default constructor reads the
    // current setting and not a fixed location.
    EXPECT_EQ(errorNumber([] { Catalogo c; }, &message), ErrorCodes::FileNotFound);
    EXPECT_TRUE(message.contains(dir.filePath(QStringLiteral("none.dat")))) << message.toStdString();

    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti = sampleCatalogue();
    Catalogo c;
    EXPECT_EQ(c.percorso(), sampleCatalogue());
    // Puts the shared settings back for the tests that follow. The checks above are EXPECTs, which
    // carry on after a failure; an ASSERT would return early and skip this line.
    modGenerale::impostazioniModificabili() = saved;
}

// The last column of modelliTarvo is the size, different in each row, so the size found tells
// which row answered. A doubled quote in the SQL is one quote in the stored name: rows 2 and 3 are
// TV1'A and TV1'.
TEST(Catalogo, AModelNameFindsItsOwnRowAndNothingElse) {
    CatalogueFixture fixture(QStringLiteral(
        "INSERT INTO modelliTarvo VALUES (1, 'TV1', '4P', 1, 1, 1);"
        "INSERT INTO modelliTarvo VALUES (2, 'TV1''A', '4P', 1, 1, 2);"
        "INSERT INTO modelliTarvo VALUES (3, 'TV1''', '4P', 1, 1, 3);"
        "INSERT INTO modelliTarvo VALUES (4, 'TV1', '6P', 1, 1, 4);"
        "INSERT INTO TarvoTecnica (rango, classe, Grandezza, ResaAcqua1, ResaVapore, PortataAria, Kae, Esp, "
        "LivelloSonoro, LancioVerticale, LancioOrizzontale, ContenutoAcqua) VALUES "
        "(1, '4P', 2, 8490, 13580, 1510, 0.0017, 1.85, 55, 5.4, 9.2, 0.8);"
        "INSERT INTO modelliQuilmen VALUES (7, 'QM''0', '4P', 1, 0);"));
    Catalogo c(fixture.path);
    const struct {
        const char* name;
        const char* cls;
        int size; // 0: not found
    } cases[] = {
        {"TV1", "4P", 1}, {"TV1'A", "4P", 2},          {"TV1'", "4P", 3},        {"TV1", "6P", 4},
        {"tv1", "4P", 0}, {"TV1' OR '1'='1", "4P", 0}, {"' OR 1=1 --", "4P", 0}, {"TV1'A", "6P", 0},
    };
    // Name and class must both match, and case counts: TV1 gives size 1 in class 4P and size 4 in
    // 6P, while tv1 gives nothing. A quote belongs to the name, so a text that would read as a
    // condition in SQL is just a name no row has.
    for (const auto& k : cases) {
        const auto found = c.ModelloPerNome(true, QString::fromUtf8(k.name), QLatin1String(k.cls));
        ASSERT_EQ(found.has_value(), k.size != 0) << k.name << " " << k.cls;
        if (found) {
            EXPECT_EQ(found->modello.grandezza, k.size) << k.name;
        }
    }
    // The technical row comes with the model where the catalogue has one.
    EXPECT_TRUE(c.ModelloPerNome(true, QStringLiteral("TV1'A"), QStringLiteral("4P"))->tecnica.has_value());
    // The only technical row is for class 4P and size 2, the size of TV1'A. TV1 has size 1: the
    // model is still found, and only its tecnica stays empty.
    EXPECT_FALSE(c.ModelloPerNome(true, QStringLiteral("TV1"), QStringLiteral("4P"))->tecnica.has_value());

    // IdModello takes no class, so the two rows named TV1, ids 1 and 4, are both candidates for
    // that name. The first argument chooses the table: true for modelliTarvo, false for
    // modelliQuilmen.
    EXPECT_EQ(c.IdModello(true, QStringLiteral("TV1'")), 3);
    EXPECT_EQ(c.IdModello(true, QStringLiteral("TV1")), 1); // the first row of that name
    EXPECT_EQ(c.IdModello(false, QStringLiteral("QM'0")), 7);
    EXPECT_FALSE(c.IdModello(false, QStringLiteral("QM'0' OR ''='")).has_value());
}

// A language is known by its offset, and the offset written as text is the name of its column.
// Since it becomes part of the SQL text, it must be one of a fixed list.
TEST(Catalogo, LanguageColumnsComeOnlyFromTheFiveLanguages) {
    for (int offset : {0, 1000, 2000, 4000, 9000})
        EXPECT_EQ(ColonnaLingua(offset), QString::number(offset));
    // The brackets are needed because the column name consists of digits only; without them SQL
    // would not read 1000 as a name.
    EXPECT_EQ(SqlListaCombo(ListaCombo::Poli, 1000),
              QStringLiteral("SELECT ComboPoli.[1000] AS Descr, ComboPoli.Poli AS valore FROM ComboPoli"));

    // A catalogue that even has a column named 3000: an offset outside the list is still refused, with
    // error 5 and before any SQL (a statement on the missing table would fail with 30003).
    CatalogueFixture fixture(
        CatalogueFixture::Tables::None,
        QStringLiteral("CREATE TABLE ComboStruttura (\"0\" TEXT, \"3000\" TEXT, datoStruttura REAL);"
                       "INSERT INTO ComboStruttura VALUES ('Muro', 'Wall', 1.8);"));
    Catalogo c(fixture.path);
    for (int offset : {3000, -1, 1, 10000}) {
        EXPECT_EQ(errorNumber([&] { c.Lista(ListaCombo::Struttura, offset); }), ErrorCodes::InvalidArgument);
        // The source language 0 is allowed and Muro is stored, so the refusal can only come from
        // the target offset. Both ends of a conversion are languages, and a good source does not
        // excuse a bad target.
        EXPECT_EQ(errorNumber([&] {
                      c.ConvertiDescrizione(ListaCombo::Struttura, 0, offset, QStringLiteral("Muro"));
                  }),
                  ErrorCodes::InvalidArgument);
        EXPECT_EQ(errorNumber([&] { c.Lista(ListaCombo::Poli, offset); }), ErrorCodes::InvalidArgument);
        EXPECT_EQ(errorNumber([&] { c.Tubazioni(offset); }), ErrorCodes::InvalidArgument);
        // No catalogue is involved in this call: the check belongs to the building of the SQL
        // text, so code that uses the statement directly gets it as well.
        EXPECT_EQ(errorNumber([&] { SqlListaCombo(ListaCombo::Ricambi, offset); }),
                  ErrorCodes::InvalidArgument);
    }
    // An allowed language whose column the catalogue lacks fails in the database, naming it.
    QString message;
    // Offset 1000 passes the check of the languages, but this table has only the columns 0 and
    // 3000. The error is therefore a database one, not InvalidArgument.
    EXPECT_EQ(errorNumber([&] { c.Lista(ListaCombo::Struttura, 1000); }, &message),
              ErrorCodes::DatabaseQuery);
    EXPECT_TRUE(message.contains(fixture.path)) << message.toStdString();
}

TEST(Catalogo, ChoiceListsAndTheConversionOfStoredDescriptions) {
    // The first text is the one of offset 0, the second of 1000 and the fifth of 9000; the number
    // is the value. The third row has Null for offset 0, which the conversions below must tell
    // apart from a text that is not found.
    CatalogueFixture fixture(QStringLiteral(
        "INSERT INTO ComboCoeffEsposizione VALUES ('Nord', 'North', 'Nord', 'Norte', 'Sever', 1.2);"
        "INSERT INTO ComboCoeffEsposizione VALUES ('Sud', 'South', 'Sud', 'Sur', 'Jih', 1.0);"
        "INSERT INTO ComboCoeffEsposizione VALUES (NULL, 'Roof', 'Toit', 'Techo', 'Střecha', 1.1);"));
    Catalogo c(fixture.path);
    const auto english = c.Lista(ListaCombo::CoeffEsposizione, 1000);
    ASSERT_EQ(english.size(), 3u);
    EXPECT_EQ(english[0].descrizione, QStringLiteral("North"));
    EXPECT_DOUBLE_EQ(english[0].valore, 1.2);
    EXPECT_EQ(english[2].descrizione, QStringLiteral("Roof"));
    EXPECT_EQ(c.Lista(ListaCombo::CoeffEsposizione, 0)[2].descrizione, QString()); // Null reads as empty

    // A conversion looks for the row by its text in the source language and returns the same row's
    // text in the target language: Sud in column 0 leads to Jih in column 9000.
    EXPECT_EQ(c.ConvertiDescrizione(ListaCombo::CoeffEsposizione, 0, 9000, QStringLiteral("Sud")),
              QStringLiteral("Jih"));
    // Case does not count here, unlike in model names: NORD finds Nord, and the result has the
    // spelling stored in the target column.
    EXPECT_EQ(c.ConvertiDescrizione(ListaCombo::CoeffEsposizione, 0, 1000, QStringLiteral("NORD")),
              QStringLiteral("North"));
    // The row is found but its text for offset 0 is Null, so the result holds an empty string. It
    // is not an empty optional, which would mean that no row matched.
    EXPECT_EQ(c.ConvertiDescrizione(ListaCombo::CoeffEsposizione, 9000, 0, QStringLiteral("střecha")),
              QString());
    EXPECT_FALSE(
        c.ConvertiDescrizione(ListaCombo::CoeffEsposizione, 0, 1000, QStringLiteral("Ovest")).has_value());
    // An empty text matches nothing, not even the third row, whose Null reads as empty in the
    // list. Otherwise a job without a choice would turn into Roof.
    EXPECT_FALSE(c.ConvertiDescrizione(ListaCombo::CoeffEsposizione, 0, 1000, QString()).has_value());
}

// After the class come the number of rows (rango), the speed code and the size. For 8 poles A7b
// falls out by its code 4 and A1x by its 3 rows; A7 and A7c, both of size 7, keep their stored
// order.
TEST(Catalogo, CandidateModelsComeInTheOrderTheModesExamineThem) {
    // Stored out of size order on purpose.
    CatalogueFixture fixture(QStringLiteral("INSERT INTO modelliTarvo VALUES (1, 'A7', '8P', 2, 1, 7);"
                                            "INSERT INTO modelliTarvo VALUES (2, 'A3', '8P', 2, 3, 3);"
                                            "INSERT INTO modelliTarvo VALUES (3, 'A7b', '8P', 2, 4, 7);"
                                            "INSERT INTO modelliTarvo VALUES (4, 'A1', '8P', 2, 3, 1);"
                                            "INSERT INTO modelliTarvo VALUES (5, 'A7c', '8P', 2, 3, 7);"
                                            "INSERT INTO modelliTarvo VALUES (6, 'A1x', '8P', 3, 3, 1);"
                                            "INSERT INTO modelliTarvo VALUES (7, 'B5', '6P', 2, 1, 5);"
                                            "INSERT INTO modelliTarvo VALUES (8, 'B2', '6P', 2, 1, 2);"
                                            "INSERT INTO modelliQuilmen VALUES (1, 'Q4', '8P', 4, 4);"
                                            "INSERT INTO modelliQuilmen VALUES (2, 'Q1', '8P', 4, 1);"
                                            "INSERT INTO modelliQuilmen VALUES (3, 'Q2', '8P', 1, 2);"));
    Catalogo c(fixture.path);
    // 8 poles: codes 1 and 3 by ascending size, equal sizes in stored order; code 4 and 3 rows left out.
    EXPECT_EQ(names(c.ModelliTarvo(QStringLiteral("8P"), 2, modCalcoli::CodiciVelocitaPerPoli(8, true))),
              (std::vector<QString>{"A1", "A3", "A7", "A7c"}));
    // 6 poles: code 1 in stored order.
    EXPECT_EQ(names(c.ModelliTarvo(QStringLiteral("6P"), 2, modCalcoli::CodiciVelocitaPerPoli(6, true))),
              (std::vector<QString>{"B5", "B2"}));
    // Another pole count has no code and no candidate.
    EXPECT_TRUE(c.ModelliTarvo(QStringLiteral("2P"), 2, modCalcoli::CodiciVelocitaPerPoli(2, true)).empty());
    // The second series is asked by class and rango only, without speed codes, and stays in stored
    // order: Q4 of size 4 comes before Q1 of size 1, and Q2 is left out because its rango is 1.
    EXPECT_EQ(names(c.ModelliQuilmen(QStringLiteral("8P"), 4)), (std::vector<QString>{"Q4", "Q1"}));
    // Without arguments the whole table comes back, all classes and speed codes, with the first
    // stored row, A7, in front.
    EXPECT_EQ(c.ModelliTarvo().size(), 8u);
    EXPECT_EQ(c.ModelliTarvo()[0].rango, 2);
    EXPECT_EQ(c.ModelliTarvo()[0].velocita, 1);
}

TEST(Catalogo, SecondSeriesColumnsFollowTheDiffuser) {
    const QString rows = QStringLiteral(
        "INSERT INTO QuilmenTecnica (classe, Grandezza, ResaAcqua, ResaVapore, PortataAria, Kae, Esp, "
        "LivelloSonoro, "
        "ContenutoAcqua, LancioVerticale0, LancioVerticale1, LancioVerticale2, LancioVerticale3, "
        "LancioVerticale4, "
        "AreaLancioVerticale0, AreaLancioVerticale1, AreaLancioVerticale2, AreaLancioVerticale3, "
        "AreaLancioVerticale4) VALUES ('6P', 5, 25350, NULL, 2620, 0.0021, 1.85, 54, 1.9, 9.8, 7.4, 5.4, "
        "11.8, 7.9, "
        "116, 173, 242, 78, 145);");
    CatalogueFixture fixture(rows);
    Catalogo c(fixture.path);
    // In the order of the columns in the INSERT above. The ten numbers all differ, so reading a
    // neighbouring diffuser's column, or a throw in place of an area, would fail.
    const double throws[] = {9.8, 7.4, 5.4, 11.8, 7.9};
    const double areas[] = {116, 173, 242, 78, 145};
    // The diffuser number selects a pair of columns, not a row: the same row answers five times,
    // and only the throw and its area change while the water output stays 25350.
    for (int n = 0; n <= 4; ++n) {
        const auto t = c.TecnicheQuilmen(QStringLiteral("6P"), n);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_DOUBLE_EQ(t[0].lancioVerticale, throws[n]);
        EXPECT_DOUBLE_EQ(t[0].areaLancioVerticale, areas[n]);
        EXPECT_DOUBLE_EQ(t[0].resaAcqua, 25350);
        EXPECT_DOUBLE_EQ(t[0].resaVapore, 0); // no steam rating
    }
    // A diffuser without columns is the catalogue's error, before any query.
    QString message;
    // The number 5 becomes part of the column name LancioVerticale5, which the error must name.
    // The error number differs from the InvalidArgument of a bad language offset.
    EXPECT_EQ(errorNumber([&] { c.TecnicheQuilmen(QStringLiteral("6P"), 5); }, &message),
              ErrorCodes::DatabaseSchema);
    EXPECT_TRUE(message.contains(QStringLiteral("LancioVerticale5"))) << message.toStdString();
    // No model named x exists, yet the diffuser's error is what comes back, not an empty result:
    // the columns are checked before the model is looked up.
    EXPECT_EQ(errorNumber([&] { c.ModelloPerNome(false, QStringLiteral("x"), QStringLiteral("6P"), -1); }),
              ErrorCodes::DatabaseSchema);

    // A catalogue whose table lacks the columns of diffuser 4 fails on that diffuser only.
    CatalogueFixture older(
        CatalogueFixture::Tables::None,
        QStringLiteral("CREATE TABLE QuilmenTecnica (classe TEXT, Grandezza INTEGER, ResaAcqua REAL, "
                       "ResaVapore REAL, PortataAria REAL, Kae REAL, Esp REAL, LivelloSonoro REAL, "
                       "ContenutoAcqua REAL, LancioVerticale0 REAL, AreaLancioVerticale0 REAL);"
                       "INSERT INTO QuilmenTecnica VALUES ('6P', 5, 1, 2, 3, 4, 5, 6, 7, 8, 9);"));
    Catalogo o(older.path);
    EXPECT_EQ(o.TecnicheQuilmen(QStringLiteral("6P"), 0).size(), 1u);
    // The columns are judged against the table that is actually open: diffuser 4 worked on the
    // fuller table above and fails here, where only those of diffuser 0 exist.
    EXPECT_EQ(errorNumber([&] { o.TecnicheQuilmen(QStringLiteral("6P"), 4); }, &message),
              ErrorCodes::DatabaseSchema);
    EXPECT_TRUE(message.contains(QStringLiteral("LancioVerticale4"))) << message.toStdString();
}

TEST(Catalogo, AnEmptyTechnicalValueIsAnErrorNamingItsField) {
    CatalogueFixture fixture(QStringLiteral(
        "INSERT INTO TarvoTecnica (rango, classe, Grandezza, ResaAcqua1, ResaVapore, PortataAria, Kae, Esp, "
        "LivelloSonoro, LancioVerticale, LancioOrizzontale, ContenutoAcqua) VALUES "
        "(1, '4P', 2, 8490, NULL, NULL, 0.0017, 1.85, 55, 5.4, 9.2, 0.8);"));
    Catalogo c(fixture.path);
    QString message;
    // The row has two Nulls, ResaVapore and PortataAria, and the air flow is the one to be
    // reported. In the second series an empty steam rating simply reads as 0; an air flow read as
    // 0 would instead spoil the counts and outlet temperatures worked out from it.
    EXPECT_EQ(errorNumber([&] { c.TecnicheTarvo(QStringLiteral("4P"), 1); }, &message),
              ErrorCodes::InvalidUseOfNull);
    EXPECT_TRUE(message.contains(QStringLiteral("PortataAria"))) << message.toStdString();
    EXPECT_TRUE(message.contains(fixture.path)) << message.toStdString();
}

// The last column of USP_Modelli is the water class: 1 for supplies above 100 degC, 2 for those up
// to 100, 3 for both. U-no-data has class 3 but no technical row, so it appears in none of the
// lists.
TEST(Catalogo, DoorUnitsAreListedByTheWaterClassOfTheSupply) {
    CatalogueFixture fixture(QStringLiteral(
        "INSERT INTO USP_Modelli VALUES (1, 'U-hot', '6P', 1, 1, 1);"
        "INSERT INTO USP_Modelli VALUES (2, 'U-warm', '6P', 1, 2, 2);"
        "INSERT INTO USP_Modelli VALUES (3, 'U-both', '6P', 2, 1, 3);"
        "INSERT INTO USP_Modelli VALUES (4, 'U-no-data', '6P', 2, 1, 3);"
        "INSERT INTO USP_DatiTecnici VALUES (1, 1930, 50, 2.5, 4, 2, 11320, 0.0005, 1.85, 2.6);"
        "INSERT INTO USP_DatiTecnici VALUES (2, 1830, 51, 2.5, 4, 2, 19010, 0.0009, 1.85, 4.8);"
        "INSERT INTO USP_DatiTecnici VALUES (3, 2890, 52, 3.5, 6, 3, 16980, 0.0003, 1.85, 3.7);"));
    Catalogo c(fixture.path);
    auto list = [&](double t) {
        std::vector<QString> out;
        for (const ModelloUSP& m : c.ModelliUSP(t))
            out.push_back(m.modello);
        return out;
    };
    // U-both comes first although it is stored third, so the list does not follow the stored
    // order.
    EXPECT_EQ(list(120), (std::vector<QString>{"U-both", "U-hot"}));
    // Exactly 100 still belongs to the warm class, and 100.5 in the next check already to the hot
    // one.
    EXPECT_EQ(list(100), (std::vector<QString>{"U-both", "U-warm"}));
    EXPECT_EQ(list(100.5), (std::vector<QString>{"U-both", "U-hot"}));
    EXPECT_EQ(list(70), (std::vector<QString>{"U-both", "U-warm"}));

    // The grid shows the door heights as one text.
    Query q = c.database().query(SqlListaUSP(70));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("HPorta")), QStringLiteral("3.5 - 6"));

    const auto data = c.DatiTecniciUSPPerModello(2);
    ASSERT_TRUE(data.has_value());
    EXPECT_DOUBLE_EQ(data->resaAcqua1, 19010);
    EXPECT_DOUBLE_EQ(data->hMaxPorta, 4);
    // Model 4 exists but has no technical data: the result is empty, not an error, just as for an
    // id that no model has.
    EXPECT_FALSE(c.DatiTecniciUSPPerModello(4).has_value());
    EXPECT_EQ(c.ModelloUSPPerId(3)->tAcqua, 3);
    EXPECT_FALSE(c.ModelloUSPPerId(9).has_value());
}

TEST(Catalogo, PipesByStoredOrderDiameterKeyAndLabel) {
    // A mixed fixture: steel (formula 1) and copper EN 1057 (formula 2), stored out of diameter order.
    CatalogueFixture fixture(QStringLiteral(
        "INSERT INTO Tubazioni VALUES (10, 'DN 20', 21.7, 26.9, 1, 'Acciaio 3/4', 'Steel 3/4', 'a', 'b', "
        "'c');"
        "INSERT INTO Tubazioni VALUES (20, '18x1', 16, 18, 2, 'Rame 18x1', 'Copper 18x1', 'd', 'e', 'f');"
        "INSERT INTO Tubazioni VALUES (30, '22x1', 20, 22, NULL, 'Rame 22x1', 'Copper 22x1', 'g', 'h', "
        "'i');"));
    Catalogo c(fixture.path);
    const auto stored = c.Tubazioni(1000);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].idTubo, 10);
    EXPECT_EQ(stored[0].descrizione, QStringLiteral("Steel 3/4"));
    // Null becomes 0 here, which is neither of the two formulas, 1 and 2, used by the other rows.
    EXPECT_EQ(stored[2].formulaDp, 0); // an empty formula
    const auto byDiameter = c.TubazioniPerDiametro(0);
    // Ascending by diameter, inner/outer: 18x1 is 16/18, 22x1 is 20/22 and DN 20 is 21.7/26.9, so
    // the pipe stored first comes last.
    EXPECT_EQ(byDiameter[0].dNom, QStringLiteral("18x1"));
    EXPECT_EQ(byDiameter[1].dNom, QStringLiteral("22x1"));
    EXPECT_EQ(byDiameter[2].descrizione, QStringLiteral("Acciaio 3/4"));
    EXPECT_DOUBLE_EQ(c.TubazionePerId(20, 0)->dExt, 18);
    EXPECT_FALSE(c.TubazionePerId(99, 0).has_value());
    // The nominal diameter is found whatever its case. The language decides only which label comes
    // with the pipe, not which pipe is found.
    EXPECT_EQ(c.TubazionePerDNom(QStringLiteral("dn 20"), 9000)->idTubo, 10);
    EXPECT_FALSE(c.TubazionePerDNom(QStringLiteral("DN 20' OR '1'='1"), 0).has_value());

    // Pipe names follow the job's language like the choice lists.
    EXPECT_EQ(c.ConvertiNomeTubo(0, 1000, QStringLiteral("rame 18X1")), QStringLiteral("Copper 18x1"));
    // Neither language has to be Italian: the label is looked up in column 1000 and answered
    // straight from column 2000.
    EXPECT_EQ(c.ConvertiNomeTubo(1000, 2000, QStringLiteral("Steel 3/4")), QStringLiteral("a"));
    EXPECT_FALSE(c.ConvertiNomeTubo(0, 1000, QStringLiteral("Rame 28x1")).has_value());
    EXPECT_EQ(errorNumber([&] { c.ConvertiNomeTubo(0, 3000, QStringLiteral("Rame 18x1")); }),
              ErrorCodes::InvalidArgument);
}

// The price lookups tell apart two kinds of nothing: no row for the model and language, which
// gives an empty outer result, and a row whose price is Null, which gives a result holding an
// empty price.
TEST(Catalogo, PricesPerLanguageAndDiffuserColumn) {
    CatalogueFixture fixture(
        QStringLiteral("INSERT INTO PrezziTarvo VALUES (1, 0, 515, 565);"
                       "INSERT INTO PrezziTarvo VALUES (1, 1000, 445, NULL);"
                       "INSERT INTO PrezziQuilmen VALUES (2, 9000, 19000);"
                       "INSERT INTO PrezziDiffusoriQuilmen VALUES (3, 0, 10, 11, 12, NULL);"
                       "INSERT INTO USP_Prezzi VALUES (0, 5, 1650, 1780);"
                       "INSERT INTO USP_Prezzi VALUES (1000, 5, 1420, 1535);"
                       "INSERT INTO USP_Prezzi VALUES (0, 6, NULL, 1900);"
                       "INSERT INTO ValutePrezzi VALUES (9000, 'Kč', '# ##0');"));
    Catalogo c(fixture.path);
    EXPECT_EQ(c.PrezzoModelloTarvo(1, 0)->tubiRame, 565.0);
    // The row for language 1000 is there with its steel price only, so the row can be dereferenced
    // and just tubiRame is empty. In the next check there is no row for 2000 at all.
    EXPECT_FALSE(c.PrezzoModelloTarvo(1, 1000)->tubiRame.has_value());
    EXPECT_FALSE(c.PrezzoModelloTarvo(1, 2000).has_value());
    // The outer optional says whether a row exists, the inner one whether it has a price; hence
    // the double type in the comparison.
    EXPECT_EQ(c.PrezzoModelloQuilmen(2, 9000), std::optional<std::optional<double>>(19000.0));
    EXPECT_FALSE(c.PrezzoModelloQuilmen(2, 0).has_value());

    // Diffusers 0 and 1 share the first price column, then one column each.
    const std::optional<double> expected[] = {10, 10, 11, 12, std::nullopt};
    // Type 2 reads the second price column, 11, and type 4 the fourth, which is Null. Wrapping
    // expected[4] still gives a filled outer optional, so that case demands an existing row with
    // an empty price and not an absent row.
    for (int type = 0; type <= 4; ++type)
        EXPECT_EQ(c.PrezzoDiffusore(3, type, 0), std::optional<std::optional<double>>(expected[type]))
            << type;
    EXPECT_EQ(errorNumber([&] { c.PrezzoDiffusore(3, 5, 0); }), ErrorCodes::InvalidArgument);

    // Only the two rows of language 0 are returned; the price of model 5 for language 1000 is left
    // out. Model 6 stays in the list though one of its two prices is Null.
    const auto usp = c.PrezziUSP(0);
    ASSERT_EQ(usp.size(), 2u);
    EXPECT_EQ(usp[0].idModello, 5);
    EXPECT_FALSE(usp[1].tubiAll.has_value());
    EXPECT_EQ(c.ValutaPrezzi(9000)->simbolo, QStringLiteral("Kč"));
    EXPECT_FALSE(c.ValutaPrezzi(0).has_value());
}

TEST(Catalogo, SteamTableInStoredOrder) {
    CatalogueFixture fixture(QStringLiteral("INSERT INTO DatiVapore VALUES (60, 563.12);"
                                            "INSERT INTO DatiVapore VALUES (65, 560.2);"));
    Catalogo c(fixture.path);
    // CalcolaPortataVapore interpolates between neighbouring rows of this table, so the sequence
    // of the rows is part of the data.
    const auto table = c.DatiVapore();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_DOUBLE_EQ(table[1].temperatura, 65);
    EXPECT_DOUBLE_EQ(table[1].calVaporizz, 560.2);
}

TEST(Catalogo, PriceFormats) {
    // A pattern gives the thousands separator, the decimal separator and the number of decimals.
    // Halves round away from zero: 1234.5 becomes 1 235 and 12.5 becomes 13, where rounding to
    // even would give 1234 and 12. In 999.995 the rounding carries into a new group, 1,000.00, so
    // it must come before the grouping.
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {1234.5, "#.##0,00", "1.234,50"},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234.5, "# ##0", "1 235"},
        {1234567.891, "#.##0,00", "1.234.567,89"},
        {999.995, "#,##0.00", "1,000.00"},
        {0, "#.##0,00", "0,00"},
        {-1234.5, "#.##0,00", "-1.234,50"},
        {1234.5, "0.00", "1234.50"},
        {12.5, "0", "13"},
        {123, "#'##0.0", "123.0"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(FormattaPrezzo(k.value, QString::fromUtf8(k.pattern)), QString::fromUtf8(k.text))
            << k.pattern;
    // Refused are, among others, an empty pattern, one character for both separators, a decimal
    // separator without zeros after it, and a currency sign, which is kept apart as simbolo.
    // LeggiFormattazione answers with an empty optional, FormattaPrezzo with an error.
    for (const char* bad : {"", "#,##0,00", "#.##0.", "0.0#", "00", "€ #,##0", "#,##", "#.##0,0x"}) {
        EXPECT_FALSE(LeggiFormattazione(QString::fromUtf8(bad)).has_value()) << bad;
        EXPECT_EQ(errorNumber([&] { FormattaPrezzo(1, QString::fromUtf8(bad)); }),
                  ErrorCodes::InvalidArgument)
            << bad;
    }
}

// The reader on the whole sample catalogue: every table and field it reads is there, in every language.
TEST(Catalogo, ReadsEveryTableOfTheSampleCatalogue) {
    Catalogo c(sampleCatalogue());
    EXPECT_EQ(
        names(c.ModelliTarvo(QStringLiteral("8P"), 2, modCalcoli::CodiciVelocitaPerPoli(8, true))).size(),
        10u);
    // The sizes must run 1, 2, 3 and so on without gap or repetition, which is stricter than
    // ascending order.
    int size = 0;
    for (const auto& m : c.ModelliTarvo(QStringLiteral("8P"), 2, modCalcoli::CodiciVelocitaPerPoli(8, true)))
        EXPECT_EQ(m.grandezza, ++size);
    EXPECT_EQ(c.TecnicheTarvo(QStringLiteral("6P"), 3).size(), 10u);
    EXPECT_EQ(c.ModelliQuilmen(QStringLiteral("8P"), 4).size(), 10u);
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(c.TecnicheQuilmen(QStringLiteral("4P"), n).size(), 6u);
    const auto steam = c.DatiVapore();
    // The expected flow is worked out in kJ: 100000 W are 360000 kJ/h, and divided by 2202.15
    // kJ/kg they give about 163.5 kg/h. The table must also have a row above 120 degC, or the flow
    // would be 0.
    EXPECT_NEAR(modCalcoli::CalcolaPortataVapore(120, 100000, steam), 100000 * 3.6 / 2202.15, 0.2);

    for (int language : {0, 1000, 2000, 4000, 9000}) {
        for (ListaCombo l : {ListaCombo::Poli, ListaCombo::Ricircoli, ListaCombo::Struttura,
                             ListaCombo::CoeffEsposizione, ListaCombo::Ricambi}) {
            const auto list = c.Lista(l, language);
            // Without this check an empty list would skip the loop below and pass unnoticed.
            ASSERT_FALSE(list.empty());
            // Every description of this language converts to Italian and back to itself.
            for (const VoceCombo& v : list) {
                // The way there and back works only if no two entries of a list share a text in
                // either language; with a duplicate, the search could come back with the other
                // row's text.
                const auto italian = c.ConvertiDescrizione(l, language, 0, v.descrizione);
                ASSERT_TRUE(italian.has_value()) << v.descrizione.toStdString();
                EXPECT_EQ(c.ConvertiDescrizione(l, 0, language, *italian), v.descrizione);
            }
        }
        EXPECT_EQ(c.Tubazioni(language).size(), 11u);
        for (const Tubazione& t : c.Tubazioni(language))
            EXPECT_EQ(c.ConvertiNomeTubo(language, 0, t.descrizione),
                      c.TubazionePerId(t.idTubo, 0)->descrizione);
        const auto currency = c.ValutaPrezzi(language);
        ASSERT_TRUE(currency.has_value());
        // FormattaPrezzo raises an error on a pattern it cannot read, so a bad one in the
        // catalogue would stop the display of prices in that language.
        EXPECT_TRUE(LeggiFormattazione(currency->formattazione).has_value())
            << currency->formattazione.toStdString();
        // 50 degC lists classes 2 and 3, 120 degC classes 1 and 3. Together they cover all three
        // classes with the four units of class 3 counted twice, so the prices must be as many as
        // the units.
        EXPECT_EQ(c.PrezziUSP(language).size(), c.ModelliUSP(50).size() + c.ModelliUSP(120).size() -
                                                    /* class 3 is in both */ 4u);
        const auto id = c.IdModello(true, QStringLiteral("TV3-2R 4-8P/8"));
        ASSERT_TRUE(id.has_value());
        EXPECT_TRUE(c.PrezzoModelloTarvo(*id, language)->tubiAcciaio.has_value());
        // The arrow reaches the inner optional, so this asks for a price and not merely for a row.
        // Type 4 reads the last of the price columns.
        EXPECT_TRUE(c.PrezzoDiffusore(9, 4, language)->has_value());
    }
    EXPECT_EQ(FormattaPrezzo(1234.5, c.ValutaPrezzi(0)->formattazione), QStringLiteral("1.234,50"));
    // DN 50 is the same text in all languages; offset 2000 only selects the French label checked
    // below.
    const auto pipe = c.TubazionePerDNom(QStringLiteral("DN 50"), 2000);
    ASSERT_TRUE(pipe.has_value());
    EXPECT_DOUBLE_EQ(pipe->dInt, 53.1);
    EXPECT_EQ(pipe->descrizione, QStringLiteral("Tube acier EN 10255 série moyenne DN 50 (2\")"));
}

} // namespace
