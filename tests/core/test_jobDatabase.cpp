// The job schema, the master job database the build makes from it, the version record and the schema
// check of a current job.
#include "core/AppError.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/modLingua.h"
#include "support/JobFixture.h"
#include "support/TestFolders.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both MasterDatabase tests open this one built file in place, not a copy of it, so a test that
// wrote to it would change what the other one finds.
QString masterPath() {
    return buildDir() + QStringLiteral("/Master/Master.dat");
}

// Typed out by hand, apart from schemaTables(). A table added to the schema has to be added here
// as well: nothing compares this list with the schema, so its rows in the master would go
// uncounted without any test failing.
const char* const allTables[] = {
    "_Info",
    "DatiGenerali",
    "DatiZone",
    "ZoneCalcSemplificato",
    "DatiVentilari",
    "DatiGraficiVentilari",
    "DatiUSP",
    "DatiTubi",
    "DatiTubiCalcolo",
    "DatiIDGraficiTubi",
    "DatiAnalisiReti",
    "RisultatiProponiModello",
    "RisultatiSelezioneRapida",
    "StampaDPBilanciamento",
    "StampaComputo",
    "LunghezzeStriscie",
};

} // namespace

// Compares the schema by position with a list kept by hand, so the order of the tables is checked
// as well as their names and sizes. Adding, removing or moving a table or field means changing the
// list here.
TEST(JobSchema, HoldsEveryTableWithItsFieldCount) {
    struct Count {
        const char* table;
        int fields;
    };
    // Field counts as the tables define them; a field lost or added by mistake changes a count.
    const Count counts[] = {
        {"_Info", 1},
        {"DatiGenerali", 66},
        {"DatiZone", 19},
        {"ZoneCalcSemplificato", 7},
        {"DatiVentilari", 30},
        {"DatiGraficiVentilari", 10},
        {"DatiUSP", 17},
        {"DatiTubi", 16},
        {"DatiTubiCalcolo", 23},
        {"DatiIDGraficiTubi", 2},
        {"DatiAnalisiReti", 40},
        {"RisultatiProponiModello", 18},
        {"RisultatiSelezioneRapida", 18},
        {"StampaDPBilanciamento", 3},
        {"StampaComputo", 8},
        {"LunghezzeStriscie", 4},
    };
    const auto& tables = JobDatabase::schemaTables();
    // Must stop the test on a mismatch: the loop runs over the schema's size but also indexes
    // counts, so a longer schema would read past the end of the array.
    ASSERT_EQ(tables.size(), std::size(counts));
    for (qsizetype i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].table, counts[i].table);
        EXPECT_EQ(tables[i].fields.size(), counts[i].fields) << counts[i].table;
    }
    // The fields the conversion makes keep its order.
    EXPECT_EQ(tables[6].fields.first(), "IDusp");
    // Index 6 is DatiUSP in the list above, 11 is RisultatiProponiModello and 12 is
    // RisultatiSelezioneRapida. These checks rely on the order the loop has just compared.
    EXPECT_EQ(tables[6].fields.last(), "PortataAriaUSP");
    // Positions count from 0, so mid(11, 3) takes the fields at 11, 12 and 13 of the 18.
    EXPECT_EQ(tables[12].fields.mid(11, 3), (QStringList{"NRicircoli", "Grandezza", "PortataAcqua"}));
    // The result list has the quick selection's fields except its key, plus ContH2O.
    QStringList quick = tables[12].fields.mid(1);
    QStringList proposals = tables[11].fields;
    // Both lists come down to 17 names: 18 less the key on one side, 18 less ContH2O on the other.
    // If ContH2O were missing, nothing would be removed and the lists would differ. They are
    // sorted because only the set of names has to agree, not the order.
    proposals.removeOne(QStringLiteral("ContH2O"));
    quick.sort();
    proposals.sort();
    EXPECT_EQ(proposals, quick);
}

// Holds the built master against two sources: schemaTables() for tables and fields, and a fixture
// job for the indexes, which the schema list does not describe.
TEST(MasterDatabase, MatchesTheSchemaScript) {
    ASSERT_TRUE(QFile::exists(masterPath())) << "the build makes " << masterPath().toStdString();
    auto master = JobDatabase::open(masterPath());
    QStringList tables;
    for (const auto& t : JobDatabase::schemaTables()) {
        tables << t.table;
        // Compares whole lists, so the fields must have the same order and letter case as in the
        // schema, which is stricter than checkSchema() below.
        EXPECT_EQ(master->fieldNames(t.table), t.fields) << t.table.toStdString();
    }
    // The loop only looks up tables the schema knows. This comparison also fails on an extra table
    // in the master, or on tables made in another order.
    EXPECT_EQ(master->tableNames(), tables);
    EXPECT_NO_THROW(JobDatabase::checkSchema(*master));

    // The same indexes as a database made from the script.
    JobFixture job;
    // Joins the CREATE INDEX statements into one text, sorted by index name so that the order of
    // creation does not matter. Indexes SQLite makes by itself for a constraint have a Null sql,
    // which group_concat leaves out.
    const QString indexes =
        QStringLiteral("SELECT group_concat(sql, ';') FROM "
                       "(SELECT sql FROM sqlite_master WHERE type = 'index' ORDER BY name)");
    EXPECT_EQ(master->scalar(indexes).toString(), job.open()->scalar(indexes).toString());
    // The comparison above would also hold if both databases had no index at all. This lower bound
    // rules that out, counting only indexes created by a statement.
    EXPECT_GE(master
                  ->scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
                  .toInt(),
              20);
}

TEST(MasterDatabase, HoldsTheRowsOfANewJob) {
    // Opened read only because this is the build's own file.
    auto master = Database::open(masterPath(), Database::Access::ReadOnly);
    for (const char* table : allTables) {
        const int rows =
            master->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table))).toInt();
        // Only the version record and the general data start with a row; the other tables of a new
        // job are empty.
        const int expected = QLatin1String(table) == QLatin1String("_Info") ||
                                     QLatin1String(table) == QLatin1String("DatiGenerali")
                                 ? 1
                                 : 0;
        EXPECT_EQ(rows, expected) << table;
    }
    EXPECT_EQ(JobDatabase::versionInfo(*master).versione, "2.1");
    EXPECT_TRUE(JobDatabase::versionInfo(*master).isCurrent());

    // The type of the expected value picks the comparison further down: a text is compared as
    // text, an int or a double as a number.
    struct Value {
        const char* field;
        QVariant expected;
    };
    // These are the values of the master's row, which can differ from the column defaults: Ranghi
    // is 1 here, while a freshly inserted row gets -1. Progettista1 is a single space, not an
    // empty text, and is compared untrimmed.
    const Value values[] = {
        {"TemperaturaAria", 20},
        {"PolaritaMotore", 6},
        {"SceltaSelezione", 0},
        {"Ranghi", 1},
        {"StatoBtn8", 1},
        {"StatoBtn2", 1},
        {"Unita", 1},
        {"OpzioneSfondo", 1},
        {"NomeFileSfondo", ""},
        {"StartX", 0},
        {"StartY", 0},
        {"StatoBtn3", 0},
        {"StatoBtn4", 0},
        {"StatoBtn7", 0},
        {"LocaleDisegnato", 0},
        {"AreaDimensionata", 1},
        {"Fluido", 0},
        {"TMandata", 80},
        {"DT", 10},
        {"DpLineareTubi", 10},
        {"OffsetLingua", 0},
        {"PressioneVapore", 1},
        {"TSaturazione", 99.6},
        {"TipoDiffusore", 0},
        {"PosizioneInstallazione", 0},
        {"SerieParete", ""},
        {"SerieSoffitto", ""},
        {"Progettista1", " "},
        {"StatoGriglia", 0},
        {"StatoSnap", 0},
        {"StatoORTHO", 0},
        {"IDBloccoVentorUSP", ""},
    };
    Query row = master->query(QStringLiteral("SELECT * FROM DatiGenerali"));
    ASSERT_TRUE(row.next());
    for (const Value& v : values) {
        const QVariant actual = row.value(QString::fromLatin1(v.field));
        // Needed besides the comparison: a Null converts to 0 or to an empty text, so it would
        // pass wherever one of those is expected.
        EXPECT_FALSE(actual.isNull()) << v.field;
        if (v.expected.typeId() == QMetaType::QString) {
            EXPECT_EQ(actual.toString(), v.expected.toString()) << v.field;
        } else {
            // Compares as double whichever numeric type the column returns, so 20 and 20.0 are
            // equal and 99.6 needs no case of its own.
            EXPECT_DOUBLE_EQ(actual.toDouble(), v.expected.toDouble()) << v.field;
        }
    }
    // A new job writes the rest, but nothing in the row is Null: every field reads as a value.
    for (int i = 0; i < row.record().count(); ++i) {
        EXPECT_FALSE(row.value(i).isNull()) << row.record().fieldName(i).toStdString();
    }
}

// Each table goes through insert, insert, delete, insert, empty, reopen, insert and must number
// its rows 1, 2, 3, 4. A number used again would let an old reference to a deleted row point at a
// new one.
TEST(JobSchema, AutoNumbersAreNeverGivenAgain) {
    JobFixture job;
    struct Key {
        const char* table;
        const char* key;
        // Sets one ordinary column and leaves out the key, so that the database assigns the
        // number.
        const char* insert;
    };
    const Key keys[] = {
        {"DatiZone", "ID", "INSERT INTO DatiZone (Zona) VALUES (1)"},
        {"DatiVentilari", "ID", "INSERT INTO DatiVentilari (id_zona) VALUES (1)"},
        {"DatiUSP", "IDusp", "INSERT INTO DatiUSP (ID_Zona) VALUES (1)"},
        {"DatiTubiCalcolo", "ID_Tratto", "INSERT INTO DatiTubiCalcolo (TipoDiRete) VALUES (2)"},
        {"DatiAnalisiReti", "ID", "INSERT INTO DatiAnalisiReti (ID_Padre) VALUES (-1)"},
        {"RisultatiSelezioneRapida", "ID", "INSERT INTO RisultatiSelezioneRapida (Serie) VALUES ('Tarvo')"},
    };
    for (const Key& k : keys) {
        auto db = job.open();
        const QString insert = QString::fromLatin1(k.insert);
        EXPECT_EQ(db->insert(insert), 1) << k.table;
        EXPECT_EQ(db->insert(insert), 2) << k.table;
        // Deleting the newest row, or emptying the table as the analyses and result lists do.
        db->exec(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = 2")
                     .arg(QLatin1String(k.table), QLatin1String(k.key)));
        // The highest key left is 1, so a number taken as the largest plus one would be 2 again.
        // Getting 3 shows that the last number given is remembered apart from the rows.
        EXPECT_EQ(db->insert(insert), 3) << k.table;
        db->exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(k.table)));
        // Lets go of this connection before the job is opened again, so the 4 has to come from
        // what the file stores. With the table empty, a count based on its rows would restart at
        // 1.
        db.reset();
        EXPECT_EQ(job.open()->insert(insert), 4) << k.table << " after reopening";
    }
}

TEST(JobSchema, DefaultsAndYesNoFields) {
    JobFixture job;
    auto db = job.open();
    // Names only ID_Zona, so the values read below come from the column defaults.
    db->insert(QStringLiteral("INSERT INTO DatiUSP (ID_Zona) VALUES (7)"));
    Query unit = db->query(QStringLiteral("SELECT * FROM DatiUSP"));
    ASSERT_TRUE(unit.next());
    EXPECT_EQ(unit.value(QStringLiteral("PortataUSP")).toDouble(), 1);
    EXPECT_EQ(unit.value(QStringLiteral("TipoTubi")).toInt(), 1);
    EXPECT_EQ(unit.value(QStringLiteral("IDVentilaro")).toInt(), 0);
    EXPECT_EQ(unit.value(QStringLiteral("NomeVentilaro")).toString(), "");
    // Asks for Null directly, since a conversion would turn a Null into an empty text or 0 and
    // hide it.
    EXPECT_FALSE(unit.isNull(QStringLiteral("id_graficoAttacco1")));
    // A default applies only to a column the INSERT leaves out. A Null given by name reaches the
    // column and is refused.
    EXPECT_EQ(errorNumber([&] { db->exec(QStringLiteral("INSERT INTO DatiUSP (ID_Zona) VALUES (NULL)")); }),
              ErrorCodes::DatabaseQuery); // required

    db->exec(QStringLiteral("INSERT INTO DatiTubi (id_grafico) VALUES ('1A')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT TipoNodoI + TipoNodoF FROM DatiTubi")).toInt(), 0);
    db->exec(QStringLiteral("INSERT INTO DatiVentilari (id_zona) VALUES (1)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ContH2O FROM DatiVentilari")).toDouble(), 0);
    db->exec(QStringLiteral("INSERT INTO DatiGenerali (Progettista1) VALUES ('x')"));
    // The fixture job already has its general-data row, so the new one is picked by its text.
    Query fresh = db->query(QStringLiteral("SELECT * FROM DatiGenerali WHERE Progettista1 = 'x'"));
    ASSERT_TRUE(fresh.next());
    EXPECT_EQ(fresh.value(QStringLiteral("Ranghi")).toInt(),
              -1); // the column default, unlike the master's row
    EXPECT_EQ(fresh.value(QStringLiteral("StatoBtn8")).toInt(), 1);
    EXPECT_EQ(fresh.value(QStringLiteral("StatoGriglia")).toInt(), 0);

    // Yes/No fields hold 1 or 0; a bool from code is stored as 1, a stray -1 or Null is refused.
    db->exec(QStringLiteral("UPDATE DatiGenerali SET StatoGriglia = ?"), {true});
    // The UPDATE has no WHERE and sets both rows. A minimum of 1 shows that neither kept 0 and
    // that true was not stored as -1.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT MIN(StatoGriglia) FROM DatiGenerali")).toInt(), 1);
    // The default-constructed QVariant is bound as Null.
    for (const QVariant& bad : {QVariant(-1), QVariant(2), QVariant()}) {
        EXPECT_EQ(
            errorNumber([&] { db->exec(QStringLiteral("UPDATE DatiGenerali SET StatoSnap = ?"), {bad}); }),
            ErrorCodes::DatabaseQuery);
    }
    // An empty version text is refused, whereas a Null one is accepted: the "Null version" case of
    // the version test relies on that.
    EXPECT_EQ(errorNumber([&] { db->exec(QStringLiteral("UPDATE _Info SET Versione = ''")); }),
              ErrorCodes::DatabaseQuery);
}

// Asks SQLite for its plan and never runs the lookups, so empty tables are enough. Dropping an
// index, or changing its leading column, shows up here as a table scan.
TEST(JobSchema, LookupsUseAnIndex) {
    JobFixture job;
    auto db = job.open();
    const char* const lookups[] = {
        "SELECT * FROM DatiZone WHERE id_grafico = ?",
        "SELECT * FROM DatiVentilari WHERE id_zona = ?",
        "SELECT * FROM DatiVentilari WHERE id_grafico = ?",
        "SELECT * FROM ZoneCalcSemplificato WHERE IDZona = ?",
        "SELECT * FROM DatiGraficiVentilari WHERE ID_Ventilaro = ?",
        "SELECT * FROM DatiGraficiVentilari WHERE id_graficoVentilaro = ?",
        "SELECT * FROM DatiGraficiVentilari WHERE id_graficoAttacco1 = ?",
        "SELECT * FROM DatiGraficiVentilari WHERE id_graficoAttacco2 = ?",
        "SELECT * FROM DatiUSP WHERE id_graficoUSP = ?",
        "SELECT * FROM DatiUSP WHERE ID_Zona = ?",
        "SELECT * FROM DatiTubi WHERE id_grafico = ?",
        "SELECT * FROM DatiTubi WHERE id_graficoNodoI = ?",
        "SELECT * FROM DatiTubi WHERE id_graficoNodoF = ?",
        "SELECT * FROM DatiTubiCalcolo WHERE ID_Tratto = ?",
        "SELECT * FROM DatiTubiCalcolo WHERE id_grafico = ?",
        "SELECT * FROM DatiIDGraficiTubi WHERE ID_Tratto = ?",
        "SELECT * FROM DatiIDGraficiTubi WHERE id_grafico = ?",
        "SELECT * FROM DatiAnalisiReti WHERE ID_Padre = ? AND QualeRete = ?",
        "SELECT * FROM DatiAnalisiReti WHERE ID = ?",
    };
    for (const char* sql : lookups) {
        const QString statement = QString::fromLatin1(sql);
        QVariantList values;
        // Binds one value for each question mark, two for the ID_Padre and QualeRete lookup. The
        // value itself does not matter, as the statement is only explained.
        for (int i = 0; i < statement.count(u'?'); ++i) {
            values << 1;
        }
        Query plan = db->query(QStringLiteral("EXPLAIN QUERY PLAN ") + statement, values);
        QString detail;
        while (plan.next()) {
            detail += plan.text(QStringLiteral("detail"));
        }
        // An indexed lookup reads like "SEARCH ... USING INDEX name", and one by the row's own
        // number like "USING INTEGER PRIMARY KEY". A plain "SCAN table" contains neither and
        // fails.
        EXPECT_TRUE(detail.contains(QStringLiteral("USING INDEX")) ||
                    detail.contains(QStringLiteral("PRIMARY KEY")) ||
                    detail.contains(QStringLiteral("INTEGER PRIMARY KEY")))
            << sql << ": " << detail.toStdString();
    }
}

// Opening has to work for jobs of other versions too, so that versionInfo() can tell what they
// are. Neither step may change the file.
TEST(JobVersion, OlderJobsOpenForTheVersionCheck) {
    struct Case {
        const char* name;
        const char* change;
        bool hasTable;
        bool hasRow;
        const char* versione;
    };
    // "2.1 OEM" is not current although it begins with 2.1, so the start of the text is not
    // enough. An emptied _Info and a Null version both give an empty versione; only hasInfoRow
    // tells them apart.
    const Case cases[] = {
        {"current", "", true, true, "2.1"},
        {"no _Info", "DROP TABLE _Info", false, false, ""},
        {"1.5", "UPDATE _Info SET Versione = '1.5'", true, true, "1.5"},
        {"2.0 OEM", "UPDATE _Info SET Versione = '2.1 OEM'", true, true, "2.1 OEM"},
        {"empty _Info", "DELETE FROM _Info", true, false, ""},
        {"Null version", "UPDATE _Info SET Versione = NULL", true, true, ""},
        {"older job without newer tables",
         "DROP TABLE DatiUSP; DROP TABLE RisultatiSelezioneRapida; "
         "ALTER TABLE DatiGenerali DROP COLUMN StatoBtn8; DROP TABLE _Info",
         false, false, ""},
    };
    for (const Case& c : cases) {
        JobFixture job;
        if (*c.change) {
            Database::open(job.path)->execScript(QString::fromLatin1(c.change));
        }
        // Taken after the case's own change and before JobDatabase::open(), so a difference at the
        // end can only come from opening, reading or closing.
        const QByteArray before = fileBytes(job.path);
        {
            std::shared_ptr<Database> db;
            ASSERT_NO_THROW(db = JobDatabase::open(job.path)) << c.name;
            const auto info = JobDatabase::versionInfo(*db);
            EXPECT_EQ(info.hasInfoTable, c.hasTable) << c.name;
            EXPECT_EQ(info.hasInfoRow, c.hasRow) << c.name;
            EXPECT_EQ(info.versione, QString::fromLatin1(c.versione)) << c.name;
            // Only the case named "current" is expected to be current, so that name is part of the
            // test and not just a label for messages.
            EXPECT_EQ(info.isCurrent(), QLatin1String(c.name) == QLatin1String("current")) << c.name;
        }
        // Compared outside the block, once db has been released, so that anything written on
        // closing would show as well.
        EXPECT_EQ(fileBytes(job.path), before) << c.name;
    }
}

// DatiGenerali is the table open() insists on. Without it the file is refused at once, while the
// test above opens a job that lacks DatiUSP.
TEST(JobVersion, FileWithoutGeneralDataIsNoJob) {
    JobFixture job;
    // The temporary connection closes at the end of the statement, so the bytes read next already
    // include the change.
    Database::open(job.path)->exec(QStringLiteral("DROP TABLE DatiGenerali"));
    const QByteArray before = fileBytes(job.path);
    QString message;
    EXPECT_EQ(errorNumber([&] { JobDatabase::open(job.path); }, &message), ErrorCodes::DatabaseSchema);
    EXPECT_TRUE(message.contains(job.path));
    EXPECT_TRUE(message.contains(QStringLiteral("DatiGenerali")));
    EXPECT_EQ(fileBytes(job.path), before);
}

TEST(JobVersion, CurrentJobMissingATableOrFieldIsReported) {
    struct Case {
        const char* change;
        const char* named;
    };
    // The expected text says "tabella" with the table, or "campo" with table and field joined by a
    // dot. Names with spaces appear without the quotes SQL needs.
    const Case cases[] = {
        {"DROP TABLE StampaComputo", "tabella StampaComputo"},
        {"ALTER TABLE DatiZone DROP COLUMN \"Altezza Locale\"", "campo DatiZone.Altezza Locale"},
        {"ALTER TABLE DatiVentilari DROP COLUMN \"DP Ventilaro\"", "campo DatiVentilari.DP Ventilaro"},
        {"ALTER TABLE DatiGenerali DROP COLUMN IDBloccoCentrale", "campo DatiGenerali.IDBloccoCentrale"},
    };
    for (const Case& c : cases) {
        JobFixture job;
        Database::open(job.path)->exec(QString::fromLatin1(c.change));
        const QByteArray before = fileBytes(job.path);
        // Opening succeeds although something is missing; it is checkSchema() that reports it.
        auto db = JobDatabase::open(job.path);
        QString message;
        EXPECT_EQ(errorNumber([&] { JobDatabase::checkSchema(*db); }, &message), ErrorCodes::DatabaseSchema)
            << c.change;
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.named))) << message.toStdString();
        EXPECT_TRUE(message.contains(job.path));
        // Releases the connection first, so the comparison covers what closing it might write.
        db.reset();
        EXPECT_EQ(fileBytes(job.path), before);
    }

    // Names in another letter case are the same names.
    JobFixture job;
    // Goes through a temporary name because SQLite takes names that differ only in letter case as
    // the same table, and refuses the direct rename as already existing.
    Database::open(job.path)->execScript(QStringLiteral(
        "ALTER TABLE StampaComputo RENAME TO Lavoro_tmp; ALTER TABLE Lavoro_tmp RENAME TO stampacomputo; "
        "ALTER TABLE DatiZone RENAME COLUMN Temperatura TO TEMPERATURA"));
    EXPECT_NO_THROW(JobDatabase::checkSchema(*JobDatabase::open(job.path)));
}

TEST(JobDatabaseCreate, NeverOverwritesAndLeavesNoPartialFile) {
    JobFixture job;
    const QByteArray before = fileBytes(job.path);
    EXPECT_EQ(errorNumber([&] { JobDatabase::createFromSchema(job.path); }), ErrorCodes::FileAlreadyExists);
    EXPECT_EQ(fileBytes(job.path), before);
    // The refused call may not leave a second file beside the job, such as a half-made database.
    EXPECT_EQ(QDir(job.dir.path()).entryList(QDir::Files), QStringList{"PrjVentilari.dat"});

    QTemporaryDir dir;
    const QString nowhere = dir.filePath(QStringLiteral("missing-folder/PrjVentilari.dat"));
    // Which error comes back is left open; it only has to be one.
    EXPECT_NE(errorNumber([&] { JobDatabase::createFromSchema(nowhere); }), 0);
    // Lists folders as well as files, so creating the missing folder on the way would also fail.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The general-data row: one read of every field, one bound write of the named fields, names checked
// against the table so that nothing but a column of DatiGenerali ever reaches the statement.
TEST(DatiGenerali, ReadsAndWritesNamedFieldsOfTheOneRow) {
    JobFixture job;
    auto db = job.open();
    using JobDatabase::DatiGenerali;

    // The result is the number of rows written, not of fields: three fields give 1. The quotes in
    // the first value would break the statement if it were pasted in instead of bound.
    EXPECT_EQ(DatiGenerali::write(*db, {{QStringLiteral("Progettista1"), QStringLiteral("O'Hara \"x\"")},
                                        {QStringLiteral("dt"), 15.5}, // any letter case
                                        {QStringLiteral("Fluido"), 1}}),
              1);
    const DatiGenerali row = DatiGenerali::read(*db);
    ASSERT_TRUE(row.exists());
    EXPECT_EQ(row.text(QStringLiteral("progettista1")), QStringLiteral("O'Hara \"x\""));
    EXPECT_DOUBLE_EQ(row.number(QStringLiteral("DT")), 15.5);
    EXPECT_EQ(row.value(QStringLiteral("Fluido")).toInt(), 1);

    // An unknown name (or one trying to smuggle SQL in) writes nothing at all.
    QString message;
    EXPECT_EQ(errorNumber(
                  [&] {
                      // The valid field comes first on purpose. Fluido is 1 at this point and must
                      // still be 1 afterwards, so names have to be checked before anything is
                      // written.
                      DatiGenerali::write(*db, {{QStringLiteral("Fluido"), 0},
                                                {QStringLiteral("DT = 0, Note"), QStringLiteral("x")}});
                  },
                  &message),
              ErrorCodes::DatabaseSchema);
    EXPECT_TRUE(message.contains(QStringLiteral("DT = 0, Note"))) << message.toStdString();
    EXPECT_EQ(DatiGenerali::read(*db).value(QStringLiteral("Fluido")).toInt(), 1);
    // Reading an unknown name is an error too, so a misspelt field cannot pass for a Null.
    EXPECT_EQ(errorNumber([&] { (void)row.value(QStringLiteral("NonCampo")); }), ErrorCodes::DatabaseSchema);

    // Only the job's row (the first) is written, should a damaged job hold a second one.
    db->exec(QStringLiteral("INSERT INTO DatiGenerali (Progettista1) VALUES ('secondo')"));
    DatiGenerali::write(*db, {{QStringLiteral("Note"), QStringLiteral("n")}});
    // The count of 1 shows that one of the two rows was written; the read after it shows that it
    // is the row read() returns.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiGenerali WHERE Note = 'n'")).toInt(), 1);
    EXPECT_EQ(DatiGenerali::read(*db).text(QStringLiteral("Note")), QStringLiteral("n"));

    // Without a row: the read says so and gives Nulls, the write changes nothing.
    db->exec(QStringLiteral("DELETE FROM DatiGenerali"));
    const DatiGenerali empty = DatiGenerali::read(*db);
    EXPECT_FALSE(empty.exists());
    EXPECT_TRUE(empty.isNull(QStringLiteral("DT")));
    EXPECT_EQ(empty.number(QStringLiteral("DT")), 0);
    EXPECT_EQ(DatiGenerali::write(*db, {{QStringLiteral("DT"), 5}}), 0);
    // With no row to read, the language offset falls back to 0.
    EXPECT_EQ(JobDatabase::OffsetLinguaLavoro(*db), 0);
}

// Values the row holds already are not written again: the file stays as it is (a full disk would refuse
// the rewrite), and the answer still says the row is there.
TEST(DatiGenerali, ValuesTheRowHoldsAlreadyAreNotWrittenAgain) {
    JobFixture job;
    auto db = job.open();
    using JobDatabase::DatiGenerali;
    // Includes a Null, so the second write also has to see that Null equals Null and not take it
    // for a change.
    const DatiGenerali::Fields campi{{QStringLiteral("Note"), QStringLiteral("n")},
                                     {QStringLiteral("DT"), 20.0},
                                     {QStringLiteral("Edificio1"), QVariant()}};
    EXPECT_EQ(DatiGenerali::write(*db, campi), 1);
    // total_changes() counts the rows changed through this connection since it was opened, so the
    // same db has to serve the whole test. The SELECT adds nothing to it.
    const auto scritture = [&] { return db->scalar(QStringLiteral("SELECT total_changes()")).toInt(); };
    const int prima = scritture();
    EXPECT_EQ(DatiGenerali::write(*db, campi), 1);
    // The stored 20.0 and the integer 20 differ in type only and must count as equal.
    EXPECT_EQ(DatiGenerali::write(*db, {{QStringLiteral("DT"), 20}}), 1); // the same number as an integer
    EXPECT_EQ(scritture(), prima);
    // One value changed among them: the row is written.
    EXPECT_EQ(DatiGenerali::write(
                  *db, {{QStringLiteral("Note"), QStringLiteral("n")}, {QStringLiteral("DT"), 21.0}}),
              1);
    // One more change for the whole row, though two fields were passed.
    EXPECT_EQ(scritture(), prima + 1);
    EXPECT_DOUBLE_EQ(DatiGenerali::read(*db).number(QStringLiteral("DT")), 21.0);
}

TEST(DatiGenerali, StoredTextsAreComparedInTheJobsLanguage) {
    JobFixture job;
    auto db = job.open();
    JobDatabase::DatiGenerali::write(*db, {{QStringLiteral("OffsetLingua"), 1000}});
    const int lingua = JobDatabase::OffsetLinguaLavoro(*db);
    EXPECT_EQ(lingua, 1000);
    // A stored text matches only if both number and language agree: 104 in the job's language is
    // accepted, while 104 in language 0 and 103 in the job's language are not.
    EXPECT_TRUE(JobDatabase::isJobText(modLingua::TestoInLingua(104, lingua), 104, lingua));
    EXPECT_FALSE(JobDatabase::isJobText(modLingua::TestoInLingua(104, 0), 104, lingua));
    EXPECT_FALSE(JobDatabase::isJobText(modLingua::TestoInLingua(103, lingua), 104, lingua));
}
