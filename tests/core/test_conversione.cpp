/*
 * Exercises the version check made when a job is opened, and the conversion of older jobs that
 * follows from it. Fixture tests prepare a job folder in a temporary directory, queue answers for
 * the message boxes they expect, call ControlloVersioneLavoro and compare database, files, boxes
 * and backup with the state before. The drawing steps are replaced by PassiProva objects that
 * record their calls in a Stato owned by the fixture. Answers must be queued before the call, in
 * the order the boxes appear. Version classification and the adding of a single field are also
 * tested directly.
 */
#include "core/AppError.h"
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "core/TestiFissi.h"
#include "core/modConversione.h"
#include "support/JobFixture.h"
#include "support/OldJobFixture.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using namespace modConversione;

namespace {

// Drawing steps that stand in for the drawing store: they record their calls, change the drawing files
// as the real steps would, and can fail at a chosen point.
struct PassiProva : PassiGrafici {
    // Kept apart from PassiProva because the factory builds a new object whenever it is called.
    // The counts therefore add up over retries, and a test can read them after the object is gone.
    struct Stato {
        int cerca = 0;
        int converti = 0;
        int dimentica = 0;
        bool failInConverti = false;
    };
    explicit PassiProva(Stato& s) : stato(s) {}
    IdBlocchi CercaIDBlocchi(const QString&) override {
        ++stato.cerca;
        // The blanks are deliberate: the conversion test expects "7" in the database, so the
        // caller has to trim the ids.
        return {QStringLiteral(" 7 "), QStringLiteral("9")};
    }
    QString ConvertiDatabase(const QString& cartella) override {
        ++stato.converti;
        for (const QString& name : {QStringLiteral("DBCTermo"), QStringLiteral("DBCAppoggio")}) {
            QFile f(JobFiles::dbfPath(JobFiles::drawingBasePath(cartella, name)));
            f.open(QIODevice::WriteOnly);
            f.write("converted");
            // Throws after the first file is written and before the second is touched. This leaves
            // the drawings half converted, which is the state the rollback tests need.
            if (stato.failInConverti) {
                throw AppError(ErrorCodes::DrawingWrite, QStringLiteral("disk full"));
            }
        }
        return QStringLiteral(" 42");
    }
    void Dimentica(const QString&) override { ++stato.dimentica; }
    Stato& stato;
};

QByteArray bytes(const QString& path) {
    return fileBytes(path);
}

// Every file of a folder with its content, to show a folder is byte-identical to before.
std::map<QString, QByteArray> folderBytes(const QString& folder) {
    std::map<QString, QByteArray> files;
    // Lists regular files of the top level only. Subfolders do not count, and neither does a named
    // pipe, which matters because reading one would block.
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        files[name] = bytes(folder + QLatin1Char('/') + name);
    }
    return files;
}

// Gives one string per column with name, type, NOT NULL mark and default, in table order.
// Comparing two lists therefore also compares the column order.
QStringList columnTypes(Database& db, const QString& table) {
    QStringList types;
    Query q = db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)"),
                       {table});
    while (q.next()) {
        types << QStringLiteral("%1 %2 %3 %4")
                     .arg(q.text(QStringLiteral("name")), q.text(QStringLiteral("type")),
                          q.text(QStringLiteral("notnull")), q.text(QStringLiteral("dflt_value")));
    }
    return types;
}

struct ConversionFixture : ::testing::Test {
    QTemporaryDir root;
    // The members depend on each other in this order: the job path is built from root and the
    // database path from job, so they must stay declared this way round.
    QString job = root.filePath(QStringLiteral("Lavori/Job1"));
    QString db = JobFiles::jobDatabasePath(job);
    PassiProva::Stato stato;
    ScriptedUiScope ui;

    void SetUp() override {
        // The factory captures this fixture, so it must not outlive it; TearDown replaces it with
        // an empty function.
        ImpostaPassiGrafici([this] { return std::make_unique<PassiProva>(stato); });
        // A small pipe catalogue: two sizes.
        const QString catalogo = root.filePath(QStringLiteral("ArchVentilari.dat"));
        auto cat = Database::create(catalogo);
        cat->exec(
            QStringLiteral("CREATE TABLE Tubazioni (ID_Tubo INTEGER, DNom TEXT, DInt REAL, DExt REAL)"));
        cat->exec(QStringLiteral(
            "INSERT INTO Tubazioni VALUES (1, '1/2\"', 16.1, 21.3), (2, '3/4\"', 21.7, 26.9)"));
        // Set again for each test, because one test points this shared setting at a file that does
        // not exist.
        modGenerale::impostazioniModificabili().PercorsoArchivioComponenti = catalogo;
    }
    void TearDown() override { ImpostaPassiGrafici({}); }

    // Call after the old job folder has been made, since the rows go into its database. The three
    // pipes cover a size found in the catalogue, a size that is not in it, and no size at all.
    void addPipes() {
        auto d = Database::open(db);
        for (const QString& table : {QStringLiteral("DatiTubiCalcolo"), QStringLiteral("DatiAnalisiReti")}) {
            d->exec(
                QStringLiteral("INSERT INTO %1 (DNTubo) VALUES ('3/4\"'), ('DN 999'), (NULL)").arg(table));
        }
        d->exec(QStringLiteral("INSERT INTO DatiTubi (id_grafico) VALUES ('t1')"));
        d->exec(QStringLiteral("INSERT INTO DatiVentilari (id_zona) VALUES (1)"));
    }
};

} // namespace

TEST(ClassificaVersione, TheFourClasses) {
    struct Case {
        bool haVersione;
        const char* versione;
        Esito esito;
        bool completa;
    };
    // The text is compared as it stands, not as a number: "2.10" and " 2.1" are not current,
    // although they look close to "2.1". The capital "OEM" is refused even without a number. A
    // full conversion is due for "1.5", for an empty version and for a missing record, but not for
    // the 2.x texts.
    const Case cases[] = {
        {true, "2.1", Esito::Corrente, false},     {true, "2.1 OEM", Esito::Rifiutato, false},
        {true, "OEM", Esito::Rifiutato, false},    {true, "2.0 oem", Esito::DaConvertire, false},
        {true, "2.0", Esito::DaConvertire, false}, {true, "2.10", Esito::DaConvertire, false},
        {true, "1.5", Esito::DaConvertire, true},  {true, "", Esito::DaConvertire, true},
        {false, "", Esito::DaConvertire, true},    {true, " 2.1", Esito::DaConvertire, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versione);
        EXPECT_EQ(ClassificaVersione(c.haVersione, QString::fromLatin1(c.versione)), c.esito);
        // The kind of conversion matters only for jobs that are to be converted, so completa is
        // not checked in the other rows.
        if (c.esito == Esito::DaConvertire) {
            EXPECT_EQ(ConversioneCompleta(QString::fromLatin1(c.versione)), c.completa);
        }
    }
}

TEST_F(ConversionFixture, ACurrentJobOpensWithoutAQuestion) {
    QDir().mkpath(job);
    JobDatabase::createFromSchema(db);
    EXPECT_TRUE(ControlloVersioneLavoro(job, db));
    // No answer was queued, as a job made from the schema already carries the current version.
    EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(ConversionFixture, AnOemJobIsRefusedAndLeftAlone) {
    // The tables have the 2.0 shape but the record says otherwise, so the refusal must come from
    // the version text.
    OldJob::makeFolder(job, OldJob::Kind::Version20, QStringLiteral("2.1 OEM"));
    const auto before = folderBytes(job);
    ui->answer(MsgBox::Ok);
    EXPECT_FALSE(ControlloVersioneLavoro(job, db));
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, TestiFissi::VersioneNonCompatibile);
    EXPECT_EQ(ui->boxes()[0].title, QStringLiteral("Attenzione"));
    EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);
    EXPECT_EQ(folderBytes(job), before);
    EXPECT_FALSE(QFileInfo::exists(CartellaBackup(job)));
}

TEST_F(ConversionFixture, DecliningTheConversionChangesNothing) {
    OldJob::makeFolder(job, OldJob::Kind::NoVersionRecord);
    const auto before = folderBytes(job);
    ui->answer(MsgBox::No);
    EXPECT_FALSE(ControlloVersioneLavoro(job, db));
    EXPECT_EQ(ui->boxes()[0].text, TestiFissi::DomandaConversione);
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::YesNo);
    EXPECT_EQ(folderBytes(job), before);
    EXPECT_FALSE(QFileInfo::exists(CartellaBackup(job)));
}

TEST_F(ConversionFixture, AJobWithoutVersionRecordGetsTheFullConversion) {
    OldJob::makeFolder(job, OldJob::Kind::NoVersionRecord);
    addPipes();
    // Taken after addPipes, so the backup must contain the added rows as well.
    const auto before = folderBytes(job);
    ui->answer(MsgBox::Yes);
    ASSERT_TRUE(ControlloVersioneLavoro(job, db));

    // The backup holds the job as it was.
    EXPECT_EQ(folderBytes(CartellaBackup(job)), before);

    auto d = JobDatabase::open(db);
    EXPECT_NO_THROW(JobDatabase::checkSchema(*d));
    // The old job had no version record; the conversion has to add exactly one.
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM _Info")).toInt(), 1);
    EXPECT_TRUE(JobDatabase::versionInfo(*d).isCurrent());

    Query g = d->query(QStringLiteral("SELECT * FROM DatiGenerali"));
    ASSERT_TRUE(g.next());
    // From here on the values are those the conversion fills into the general data. The last three
    // are the ids from the drawing steps, without their blanks.
    EXPECT_EQ(g.number(QStringLiteral("StatoBtn8")), 1);
    EXPECT_EQ(g.number(QStringLiteral("TemperaturaAria")), 20);
    EXPECT_EQ(g.number(QStringLiteral("PolaritaMotore")), 6);
    EXPECT_EQ(g.number(QStringLiteral("Ranghi")), 1);
    EXPECT_EQ(g.number(QStringLiteral("SceltaSelezione")), 0);
    EXPECT_EQ(g.text(QStringLiteral("IDBloccoCentrale")), QStringLiteral("7"));
    EXPECT_EQ(g.text(QStringLiteral("IDBloccoPilastro")), QStringLiteral("9"));
    EXPECT_EQ(g.text(QStringLiteral("IDBloccoVentorUSP")), QStringLiteral("42"));
    EXPECT_EQ(stato.cerca, 1);
    EXPECT_EQ(stato.converti, 1);

    for (const QString& table : {QStringLiteral("DatiTubiCalcolo"), QStringLiteral("DatiAnalisiReti")}) {
        SCOPED_TRACE(table.toStdString());
        // The order by rowid is the order of insertion, so the results line up with the expected
        // pairs: 3/4" takes 21.7 and 26.9 from the catalogue, while the unknown size and the NULL
        // get zeros.
        Query p = d->query(QStringLiteral("SELECT DITubo, DETubo FROM %1 ORDER BY rowid").arg(table));
        const std::pair<double, double> expected[] = {{21.7, 26.9}, {0, 0}, {0, 0}};
        for (const auto& [di, de] : expected) {
            ASSERT_TRUE(p.next());
            EXPECT_NEAR(p.number(QStringLiteral("DITubo")), di, 1e-6);
            EXPECT_NEAR(p.number(QStringLiteral("DETubo")), de, 1e-6);
        }
    }
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT TipoNodoI + TipoNodoF FROM DatiTubi")).toInt(), 0);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT DaRicalcolare FROM DatiVentilari")).toInt(), 0);

    // The new tables are made as a new job's are.
    QTemporaryDir fresh;
    // A job created from the schema serves as the reference, so the test follows later schema
    // changes without lists of its own.
    JobDatabase::createFromSchema(fresh.filePath(QStringLiteral("n.dat")));
    auto n = Database::open(fresh.filePath(QStringLiteral("n.dat")));
    for (const QString& table : {QStringLiteral("DatiUSP"), QStringLiteral("RisultatiSelezioneRapida")}) {
        EXPECT_EQ(columnTypes(*d, table), columnTypes(*n, table)) << table.toStdString();
    }
}

TEST_F(ConversionFixture, AVersion1JobWithAVersionRecordConvertsAndKeepsOneRecord) {
    // Here a version record already exists, so it must be brought up to date and not joined by a
    // second one.
    OldJob::makeFolder(job, OldJob::Kind::Version1, QStringLiteral("1.5"));
    ui->answer(MsgBox::Yes);
    ASSERT_TRUE(ControlloVersioneLavoro(job, db));
    auto d = JobDatabase::open(db);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM _Info")).toInt(), 1);
    EXPECT_TRUE(JobDatabase::versionInfo(*d).isCurrent());
    EXPECT_NO_THROW(JobDatabase::checkSchema(*d));
}

TEST_F(ConversionFixture, AVersion20JobGetsOnlyTheBlockIds) {
    OldJob::makeFolder(job, OldJob::Kind::Version20, QStringLiteral("2.0"));
    std::map<QString, QStringList> before;
    {
        // The inner block closes this connection before the conversion opens and changes the file.
        auto d = Database::open(db);
        for (const QString& t : d->tableNames()) {
            before[t] = d->fieldNames(t);
        }
    }
    const auto drawings = folderBytes(job);
    ui->answer(MsgBox::Yes);
    ASSERT_TRUE(ControlloVersioneLavoro(job, db));

    auto d = JobDatabase::open(db);
    EXPECT_TRUE(JobDatabase::versionInfo(*d).isCurrent());
    for (const QString& t : d->tableNames()) {
        QStringList expected = before[t];
        if (t == QLatin1String("DatiGenerali")) {
            // New columns go to the end of a table, so the order of these two names is part of the
            // check.
            expected << QStringLiteral("IDBloccoPilastro") << QStringLiteral("IDBloccoCentrale");
        }
        EXPECT_EQ(d->fieldNames(t), expected) << t.toStdString();
    }
    // Catches a table that has disappeared. An added one fails in the loop above, where before[t]
    // yields an empty field list.
    EXPECT_EQ(d->tableNames().size(), int(before.size()));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT IDBloccoCentrale FROM DatiGenerali")).toString(),
              QStringLiteral("7"));
    EXPECT_EQ(stato.converti, 0);
    // Drawing files untouched.
    auto after = folderBytes(job);
    for (const auto& [name, content] : drawings) {
        // The database file is left out because the conversion is meant to change it.
        if (name != QLatin1String(JobFiles::JobDatabaseName)) {
            EXPECT_EQ(after[name], content) << name.toStdString();
        }
    }
}

TEST_F(ConversionFixture, AFieldAlreadyThereKeepsItsValuesAndItsFillIsSkipped) {
    OldJob::makeFolder(job, OldJob::Kind::NoVersionRecord);
    {
        auto d = Database::open(db);
        // The name is in lower case on purpose: the existing column must be recognised whatever
        // its case. The full conversion otherwise sets StatoBtn8 to 1, so the 0 read at the end
        // shows that the fill was skipped.
        d->exec(QStringLiteral("ALTER TABLE DatiGenerali ADD COLUMN statobtn8 BOOLEAN NOT NULL DEFAULT 0"));
        EXPECT_FALSE(AggiungiCampo(*d, QStringLiteral("DatiGenerali"),
                                   {QStringLiteral("StatoBtn8"), TipoCampo::SiNo, 0, true}));
    }
    ui->answer(MsgBox::Yes);
    ASSERT_TRUE(ControlloVersioneLavoro(job, db));
    auto d = JobDatabase::open(db);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT StatoBtn8 FROM DatiGenerali")).toInt(), 0);
}

TEST_F(ConversionFixture, AFailureHalfWayLeavesTheWholeJobAsItWas) {
    OldJob::makeFolder(job, OldJob::Kind::NoVersionRecord);
    addPipes();
    const auto before = folderBytes(job);
    stato.failInConverti = true;
    ui->answer(MsgBox::Yes);    // convert
    ui->answer(MsgBox::Ignore); // the error box of the conversion
    EXPECT_FALSE(ControlloVersioneLavoro(job, db));
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_TRUE(ui->boxes()[1].text.contains(QStringLiteral("CONVERSIONE LAVORO")));
    // Covers the drawing file that the failing step had already overwritten as well as the
    // database.
    EXPECT_EQ(folderBytes(job), before);
    // Dimentica is expected once per failed run, here 1 and in the retry test 2.
    EXPECT_EQ(stato.dimentica, 1);

    // Opening it again offers the conversion again; this time it runs through.
    stato.failInConverti = false;
    ui->answer(MsgBox::Yes);
    EXPECT_TRUE(ControlloVersioneLavoro(job, db));
    // The second backup does not replace the first.
    EXPECT_EQ(folderBytes(CartellaBackup(job)), before);
    // The next backup gets a numbered name. That it equals the first one also shows that the
    // failed run left nothing behind in the job.
    EXPECT_EQ(folderBytes(CartellaBackup(job) + QStringLiteral(" (2)")), before);
}

TEST_F(ConversionFixture, RetryRunsTheConversionAgainFromTheJobAsItWas) {
    OldJob::makeFolder(job, OldJob::Kind::NoVersionRecord);
    stato.failInConverti = true;
    ui->answer(MsgBox::Yes);
    // Retry leads straight back into the conversion: only one Yes is queued, and the next answer
    // is already for the second error box. Both runs fail, which gives two calls of each step.
    ui->answer(MsgBox::Retry);
    ui->answer(MsgBox::Ignore);
    EXPECT_FALSE(ControlloVersioneLavoro(job, db));
    EXPECT_EQ(stato.converti, 2);
    EXPECT_EQ(stato.dimentica, 2);
}

TEST_F(ConversionFixture, AFailedBackupAsksWhetherToGoOn) {
    OldJob::makeFolder(job, OldJob::Kind::Version20, QStringLiteral("2.0"));
    // A named pipe in the folder cannot be copied: the backup fails.
    ASSERT_EQ(::mkfifo(QFile::encodeName(job + QStringLiteral("/pipe")).constData(), 0600), 0);
    const auto before = folderBytes(job);
    ui->answer(MsgBox::Yes); // convert
    ui->answer(MsgBox::No);  // not without a backup
    EXPECT_FALSE(ControlloVersioneLavoro(job, db));
    EXPECT_EQ(ui->boxes()[1].text, TestiFissi::DomandaSenzaBackup);
    EXPECT_EQ(ui->boxes()[1].icon, MsgBox::Exclamation);
    EXPECT_EQ(folderBytes(job), before);
    // A refused conversion must not leave a partly copied backup folder either.
    EXPECT_FALSE(QFileInfo::exists(CartellaBackup(job)));

    // The pipe is still there, so the backup fails again and the same two questions return. This
    // time the job is converted without a copy.
    ui->answer(MsgBox::Yes);
    ui->answer(MsgBox::Yes); // go on without a backup
    EXPECT_TRUE(ControlloVersioneLavoro(job, db));
}

TEST_F(ConversionFixture, AFolderWithoutJobShowsTheVersionCheckBox) {
    QDir().mkpath(job);
    // Retry repeats the check and fails again, hence two boxes. Checking must not create the
    // missing database.
    ui->answer(MsgBox::Retry);
    ui->answer(MsgBox::Ignore);
    EXPECT_FALSE(ControlloVersioneLavoro(job, db));
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_TRUE(ui->boxes()[0].text.contains(QStringLiteral("CONTROLLO VERSIONE LAVORO")));
    EXPECT_FALSE(QFileInfo::exists(db));
}

TEST_F(ConversionFixture, AMissingCatalogueLeavesTheDiametersAtZeroAfterIgnore) {
    OldJob::makeFolder(job, OldJob::Kind::NoVersionRecord);
    addPipes();
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
        root.filePath(QStringLiteral("nessuno.dat"));
    ui->answer(MsgBox::Yes);
    ui->answer(MsgBox::Ignore); // Assegna Diametri, DatiAnalisiReti
    ui->answer(MsgBox::Ignore); // Assegna Diametri, DatiTubiCalcolo
    // Ignoring the two diameter errors does not undo the conversion: the job still opens, unlike
    // after an ignored failure of the conversion itself.
    EXPECT_TRUE(ControlloVersioneLavoro(job, db));
    // Box 0 is the question whether to convert, so the first diameter error is box 1.
    EXPECT_TRUE(ui->boxes()[1].text.contains(QStringLiteral("ASSEGNA DIAMETRI")));
    auto d = JobDatabase::open(db);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT sum(DITubo) FROM DatiTubiCalcolo")).toDouble(), 0);
}

TEST(AggiungiCampo, AddsOnceAndReportsAFailureAsAFailure) {
    JobFixture job;
    auto d = job.open();
    const Campo campo{QStringLiteral("Prova"), TipoCampo::Testo, 10, QString()};
    EXPECT_TRUE(AggiungiCampo(*d, QStringLiteral("DatiZone"), campo));
    EXPECT_FALSE(AggiungiCampo(*d, QStringLiteral("DatiZone"), campo));
    // A different type makes no difference: a name that matches apart from its case counts as
    // already there, and the column stays as it is.
    EXPECT_FALSE(
        AggiungiCampo(*d, QStringLiteral("DatiZone"), {QStringLiteral("PROVA"), TipoCampo::Double, 0, 0}));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT Prova FROM DatiZone")), QVariant());
    // A table that is not there: the field cannot be made, and the caller hears of it.
    EXPECT_EQ(errorNumber([&] { AggiungiCampo(*d, QStringLiteral("Nessuna"), campo); }),
              ErrorCodes::DatabaseQuery);
}
