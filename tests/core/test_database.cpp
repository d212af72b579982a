// The data layer on real SQLite files: opening by path (and refusing bad files without touching them),
// bound values, field access without regard to case, nested transactions, shared connections.
#include "core/AppError.h"
#include "core/Database.h"
#include "core/DatabaseRows.h"
#include "core/JobDatabase.h"
#include "support/JobFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <type_traits>

// Damaged copies are cut from a good job's bytes, so a case differs from a valid file just in what
// is missing. Writable and read-only opens go through the same checks, and the bytes are compared
// after both.
TEST(DatabaseOpen, RefusesBadFilesWithThePathAndLeavesThemUntouched) {
    QTemporaryDir dir;
    JobFixture job;
    const QByteArray good = fileBytes(job.path);
    // More than two 4096-byte steps are needed for the cuts below to be real cuts: left(4096 +
    // 1000) has to end inside the file, and the halved length has to come out above zero.
    ASSERT_GT(good.size(), 8192);

    struct Case {
        const char* name;
        QByteArray bytes;
        int expected;
        // A fragment of the expected message, enough to tell an empty file, a foreign one and a
        // truncated one apart while the error number is the same for the three.
        const char* says;
    };
    // The cuts fall at different places. 60 bytes end inside SQLite's 100-byte file header, and
    // 5096 end inside the second page. The halved one is rounded down to whole pages: 20480 bytes
    // would give 10240, then 2 * 4096 = 8192. That file and the one short of its last page end on
    // a page boundary, so an odd length cannot give them away.
    const Case cases[] = {
        {"empty.dat", QByteArray(), ErrorCodes::DatabaseNotSqlite, "vuoto"},
        {"text.dat", QByteArray("Progettista;Edificio\nRossi;Capannone 3\n"), ErrorCodes::DatabaseNotSqlite,
         "SQLite"},
        {"zeros.dat", QByteArray(8192, '\0'), ErrorCodes::DatabaseNotSqlite, "SQLite"},
        {"header-only.dat", good.left(60), ErrorCodes::DatabaseNotSqlite, "troncato"},
        {"half-page.dat", good.left(4096 + 1000), ErrorCodes::DatabaseNotSqlite, "troncato"},
        {"half.dat", good.left(good.size() / 2 / 4096 * 4096), ErrorCodes::DatabaseNotSqlite, "troncato"},
        {"last-page-missing.dat", good.left(good.size() - 4096), ErrorCodes::DatabaseNotSqlite, "troncato"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeFileBytes(path, c.bytes);
        // Taken after the write and before the first open, so a difference seen later can come
        // just from the open.
        const QDateTime modified = QFileInfo(path).lastModified();
        QString message;
        // The writable open goes first because it is the one that could alter the file, for
        // instance by making a database out of an empty one.
        EXPECT_EQ(errorNumber([&] { Database::open(path); }, &message), c.expected) << c.name;
        EXPECT_TRUE(message.contains(path)) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << c.name << ": " << message.toStdString();
        EXPECT_EQ(fileBytes(path), c.bytes) << c.name;
        // Equal bytes alone would miss a rewrite with the same content; the modification time
        // shows that too.
        EXPECT_EQ(QFileInfo(path).lastModified(), modified) << c.name;
        EXPECT_EQ(errorNumber([&] { Database::open(path, Database::Access::ReadOnly); }), c.expected)
            << c.name;
        EXPECT_EQ(fileBytes(path), c.bytes) << c.name;
    }
    // No journal or other file was left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), std::size(cases));
}

TEST(DatabaseOpen, DamagedPageInsideAWholeFileIsRefused) {
    JobFixture job;
    // Opened whole once: a later change to the file is checked again, not taken on trust.
    EXPECT_NO_THROW(Database::open(job.path, Database::Access::ReadOnly));
    // Read after the successful open, so the damage is applied to exactly the content that was
    // accepted a moment before.
    QByteArray bytes = fileBytes(job.path);
    // Scribble over the b-tree page header of a page in the middle; the file keeps its size.
    const qsizetype page = (bytes.size() / 4096 / 2) * 4096;
    // Twelve bytes cover the longest b-tree page header SQLite has (8 bytes on a leaf, 12 on an
    // interior page), and 0x7f is not a valid page type.
    for (int i = 0; i < 12; ++i) {
        bytes[page + i] = char(0x7f);
    }
    writeFileBytes(job.path, bytes);
    {
        // The rewrite can fall in the same clock tick as the fixture's own write, and the size has
        // not changed. Moving the time five seconds ahead makes the change visible in the file's
        // details whatever the resolution of the file system.
        QFile file(job.path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    }
    QString message;
    EXPECT_EQ(errorNumber([&] { Database::open(job.path); }, &message), ErrorCodes::DatabaseNotSqlite);
    EXPECT_TRUE(message.contains(job.path));
    // Refusing must not turn into repairing: the damaged bytes are still there as they were
    // written.
    EXPECT_EQ(fileBytes(job.path), bytes);
}

// SQLite by default creates a database that is not there, which would hand the user an empty job
// in place of an error. Both access modes and the job-level open have to refuse instead.
TEST(DatabaseOpen, MissingFileIsNeitherOpenedNorCreated) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    QString message;
    EXPECT_EQ(errorNumber([&] { Database::open(path); }, &message), ErrorCodes::FileNotFound);
    EXPECT_TRUE(message.contains(path));
    EXPECT_EQ(errorNumber([&] { Database::open(path, Database::Access::ReadOnly); }),
              ErrorCodes::FileNotFound);
    EXPECT_EQ(errorNumber([&] { JobDatabase::open(path); }), ErrorCodes::FileNotFound);
    // Checked after the three attempts, so one that created the file and then threw would be
    // caught as well.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // A folder exists but is not a file, so it gets a number of its own rather than the one for a
    // missing path.
    EXPECT_EQ(errorNumber([&] { Database::open(dir.path()); }), ErrorCodes::PathFileAccess);
}

// Two steps of protection: a file that can be read but not written refuses just the writable open,
// and one without permissions refuses the read-only open too.
TEST(DatabaseOpen, UnreadableOrWriteProtectedFile) {
    JobFixture job;
    QFile::setPermissions(job.path, QFileDevice::ReadOwner);
    // A superuser can write in spite of the permission bits, so the refusals below would not
    // happen; the test is skipped rather than failed.
    if (QFileInfo(job.path).isWritable()) {
        GTEST_SKIP() << "file permissions do not bind this user";
    }
    QString message;
    EXPECT_EQ(errorNumber([&] { Database::open(job.path); }, &message), ErrorCodes::PermissionDenied);
    EXPECT_TRUE(message.contains(job.path));
    // Reading is still possible, as the catalogue is read.
    EXPECT_NO_THROW(Database::open(job.path, Database::Access::ReadOnly));

    // An empty permission set takes reading away as well, so read-only access no longer helps.
    QFile::setPermissions(job.path, QFileDevice::Permissions());
    EXPECT_EQ(errorNumber([&] { Database::open(job.path, Database::Access::ReadOnly); }),
              ErrorCodes::PermissionDenied);
    // Gives the owner reading and writing back before the fixture is destroyed.
    QFile::setPermissions(job.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// In an SQLite URI a question mark starts the parameters, a hash the fragment and a percent sign
// an escape. Read that way, "lavoro?mode=rwc.dat" would name a file "lavoro" with a mode
// parameter, not the file asked for.
TEST(DatabaseOpen, PathsWithSignsAndBlanksAreOpenedAsPaths) {
    QTemporaryDir dir;
    for (const char* name :
         {"Capannone 3 (bis).dat", "lavoro?mode=rwc.dat", "lavoro#1 100%.dat", "città è.dat"}) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        // Creating and opening go through separate calls with the same path, so both have to take
        // the name literally for the version to be read back.
        JobDatabase::createFromSchema(path);
        auto db = JobDatabase::open(path);
        EXPECT_EQ(JobDatabase::versionInfo(*db).versione, "2.1") << name;
    }
    // Nothing else was created on the way (a URI parameter taken from the name would have made a file).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST(DatabaseOpen, ReadOnlyOpenReadsAndRefusesWrites) {
    JobFixture job;
    // The reference is taken before the connection exists and compared after the block has let it
    // go, so anything written while closing would show as well.
    const QByteArray before = fileBytes(job.path);
    {
        auto db = Database::open(job.path, Database::Access::ReadOnly);
        EXPECT_TRUE(db->isReadOnly());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Versione FROM _Info")).toString(), "2.1");
        // The refusal comes out as an ordinary query error, so callers need no separate handling
        // for a read-only connection.
        EXPECT_EQ(errorNumber([&] { db->exec(QStringLiteral("DELETE FROM DatiGenerali")); }),
                  ErrorCodes::DatabaseQuery);
        // Code that wraps its reads in a transaction has to work on a read-only connection too:
        // beginning and committing are accepted as long as nothing is written.
        Transaction transaction(db);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiGenerali")).toInt(), 1);
        transaction.commit();
    }
    EXPECT_EQ(fileBytes(job.path), before);
}

// The writable open is used here, the one that could leave a trace. Version, schema check and an
// ordinary read together must not change the bytes or the time, so looking at a job does not make
// it seem modified.
TEST(DatabaseOpen, OpeningAndReadingWriteNothing) {
    JobFixture job;
    const QByteArray before = fileBytes(job.path);
    const QDateTime modified = QFileInfo(job.path).lastModified();
    {
        auto db = JobDatabase::open(job.path);
        JobDatabase::versionInfo(*db);
        JobDatabase::checkSchema(*db);
        // Left on its first row on purpose: the query is dropped before the connection at the end
        // of the block, and an unfinished read must leave no trace either.
        Query q = db->query(QStringLiteral("SELECT * FROM DatiGenerali"));
        ASSERT_TRUE(q.next());
    }
    EXPECT_EQ(fileBytes(job.path), before);
    EXPECT_EQ(QFileInfo(job.path).lastModified(), modified);
}

// Sharing lets a dialog work inside a transaction the window has begun. With two connections the
// dialog would wait on the window's lock, and its rows would not belong to the window's rollback.
TEST(DatabaseOpen, SamePathSharesOneConnection) {
    JobFixture job;
    auto window = JobDatabase::open(job.path);
    // The extra "./" spells the same file differently, so connections have to be matched by the
    // file the path leads to and not by its text.
    auto dialog = Database::open(QDir(job.dir.path()).filePath(QStringLiteral("./PrjVentilari.dat")));
    EXPECT_EQ(window.get(), dialog.get());
    auto reader = Database::open(job.path, Database::Access::ReadOnly);
    // Read-only access gets its own connection; handing back the shared writable one would let a
    // reader write.
    EXPECT_NE(reader.get(), window.get());

    // A dialog's operation inside the window's transaction joins it.
    Transaction outer(window);
    {
        Transaction inner(dialog);
        // The dialog's handle leads to the connection on which the window has already begun, so
        // this transaction counts as nested.
        EXPECT_TRUE(inner.isNested());
        dialog->exec(QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione) VALUES (?, ?)"),
                     {1, QStringLiteral("Zona1")});
        inner.commit();
    }
    // The inner commit just passed its row on to the outer transaction. Rolling back the outer one
    // removes that row too, and the count goes back to 0.
    outer.rollback();
    EXPECT_EQ(window->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiZone")).toInt(), 0);
}

TEST(DatabaseQuery, ValuesAreBoundNeverSpliced) {
    JobFixture job;
    auto db = JobDatabase::open(job.path);
    // Carries what would break spliced SQL: a closing quote, a statement separator, a comment
    // start, both kinds of quoted names and a question mark that could be taken for a placeholder.
    const QString hostile = QStringLiteral("Sala 'A'; DROP TABLE DatiZone; -- \"x\" [y] ?");
    const qint64 id =
        db->insert(QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione, id_grafico) VALUES (?, ?, ?)"),
                   {1, hostile, QStringLiteral("A1?")});
    // The table starts empty, so the first key is 1; this also shows that insert gives back the
    // new row's key.
    EXPECT_EQ(id, 1);
    // The same texts are bound again in the condition, so finding the row proves that they were
    // stored and compared unchanged.
    Query q = db->query(QStringLiteral("SELECT * FROM DatiZone WHERE Descrizione = ? AND id_grafico = ?"),
                        {hostile, QStringLiteral("A1?")});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("Descrizione")), hostile);
    EXPECT_TRUE(db->hasTable(QStringLiteral("DatiZone")));
}

TEST(DatabaseQuery, FieldsByNameWithoutRegardToCase) {
    JobFixture job;
    auto db = JobDatabase::open(job.path);
    // Text '12,5' is not a number to SQLite, which therefore keeps it as text whatever the
    // column's declared type. That leaves the comma for number() to deal with when the field is
    // read.
    db->exec(QStringLiteral(
        "INSERT INTO DatiZone (Zona, \"Altezza Locale\", Temperatura, Fabbisogno, Descrizione) "
        "VALUES (1, 6.5, NULL, '12,5', NULL)"));
    Query zone = db->query(QStringLiteral("SELECT * FROM DatiZone"));
    ASSERT_TRUE(zone.next());
    EXPECT_EQ(zone.value(QStringLiteral("ZONA")).toInt(), 1);
    EXPECT_DOUBLE_EQ(zone.number(QStringLiteral("altezza locale")), 6.5);
    EXPECT_DOUBLE_EQ(zone.number(QStringLiteral("Temperatura")), 0);   // Null reads as 0
    EXPECT_DOUBLE_EQ(zone.number(QStringLiteral("fabbisogno")), 12.5); // a stored text with a comma
    EXPECT_TRUE(zone.isNull(QStringLiteral("descrizione")));
    // QString treats null and empty as equal, so this settles just that the text is empty; isNull
    // above is what tells Null apart.
    EXPECT_EQ(zone.text(QStringLiteral("descrizione")), QString());
    QString message;
    // "Altezza" is merely the beginning of "Altezza Locale". A field has to match by its whole
    // name, and a miss throws a schema error naming the field instead of reading as Null or 0.
    EXPECT_EQ(errorNumber([&] { zone.value(QStringLiteral("Altezza")); }, &message),
              ErrorCodes::DatabaseSchema);
    EXPECT_TRUE(message.contains(QStringLiteral("Altezza")));

    Query general = db->query(QStringLiteral("SELECT * FROM DatiGenerali"));
    ASSERT_TRUE(general.next());
    EXPECT_DOUBLE_EQ(general.number(QStringLiteral("Dt")), general.number(QStringLiteral("DT")));
    EXPECT_EQ(general.value(QStringLiteral("fluido")), general.value(QStringLiteral("Fluido")));
    EXPECT_TRUE(general.hasField(QStringLiteral("statoGriglia")));
    // Asked of the database rather than of a row, the table name is matched without regard to case
    // as well as the field.
    EXPECT_TRUE(db->hasField(QStringLiteral("datigenerali"), QStringLiteral("statoortho")));
    // Bracketed names in SQL text, as the program writes them.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT [Altezza Locale] FROM DatiZone")).toDouble(), 6.5);
}

TEST(DatabaseQuery, FailedStatementNamesDatabaseAndStatement) {
    JobFixture job;
    auto db = JobDatabase::open(job.path);
    QString message;
    EXPECT_EQ(errorNumber([&] { db->query(QStringLiteral("SELECT Nulla FROM DatiZone")); }, &message),
              ErrorCodes::DatabaseQuery);
    // The path and the full statement both belong in the message: several databases can be open at
    // once, and the number alone would not say which statement failed.
    EXPECT_TRUE(message.contains(job.path));
    EXPECT_TRUE(message.contains(QStringLiteral("SELECT Nulla FROM DatiZone")));
}

// A statement prepared once runs again with new values, each run's key read back; a run the database
// refuses throws with the statement, and the statement can run on afterwards.
TEST(DatabaseQuery, APreparedStatementRunsManyTimesWithNewValues) {
    JobFixture job;
    auto db = JobDatabase::open(job.path);
    // The trigger makes the database refuse one particular value while the statement itself is
    // valid, so the failure happens during a run and not at the prepare.
    db->exec(QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON DatiZone WHEN NEW.Zona = 3 "
                            "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    Statement insert = db->prepare(QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione) VALUES (?, ?)"));
    // exec returns the number of rows changed, 1 for a single-row insert; the key has to be asked
    // for separately, before another insert replaces it.
    EXPECT_EQ(insert.exec({1, QStringLiteral("uno")}), 1);
    EXPECT_EQ(insert.lastInsertId(), 1);
    EXPECT_EQ(insert.exec({2, QStringLiteral("d'uno")}), 1);
    EXPECT_EQ(insert.lastInsertId(), 2);
    QString message;
    // The values are bound and the run starts before the trigger aborts it, so the statement must
    // be reset after the throw to be of use again.
    EXPECT_EQ(errorNumber(
                  [&] {
                      insert.exec({3, QStringLiteral("tre")});
                  },
                  &message),
              ErrorCodes::DatabaseQuery);
    EXPECT_TRUE(message.contains(QStringLiteral("INSERT INTO DatiZone")));
    // The same statement object goes on after its failed run. The text joined below has "quattro"
    // and no "tre", so nothing of the refused row was kept or carried over.
    insert.exec({4, QStringLiteral("quattro")});
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT GROUP_CONCAT(Descrizione, ',') FROM DatiZone ORDER BY rowid")),
        QStringLiteral("uno,d'uno,quattro"));
    // An unknown column is found when the statement is prepared, so a wrong statement fails where
    // it is written and not at its first run.
    EXPECT_EQ(errorNumber([&] { db->prepare(QStringLiteral("SELECT Nulla FROM DatiZone")); }),
              ErrorCodes::DatabaseQuery);
}

// A prepared statement stores every kind of value as a one-off statement does: the kind SQLite keeps,
// the bytes, in columns with and without a declared type (an Int16 or a float goes in as its text, a
// null text as Null, an empty one as empty text, non-ASCII and broken UTF-16 texts as the driver's).
TEST(DatabaseQuery, APreparedStatementStoresEachKindOfValueAsAOneOffStatement) {
    auto db = Database::inMemory();
    // Column a has no type and keeps a value in the kind it was bound, while the others may
    // convert it. The text "12" stays text in a and s but becomes an integer in i and a real in r,
    // so a wrong kind at binding can show in one column and be hidden in another.
    db->exec(QStringLiteral("CREATE TABLE t (k INTEGER, a, i INTEGER, r REAL, s TEXT)"));
    // Edge values sit among the plain ones: a typed but null int, numbers past 32 bits, an
    // unsigned one past the signed 64-bit maximum, null against empty text, a text with a NUL
    // inside and one with half a surrogate pair.
    const QVariantList values = {
        QVariant(),
        QVariant(QMetaType::fromType<int>()),
        42,
        -1,
        true,
        false,
        3.25,
        0.1,
        1e300,
        qint64(1) << 40,
        4000000000u,
        qulonglong(18000000000000000000ull),
        std::int16_t(-7),
        std::uint16_t(65000),
        21.6f,
        QStringLiteral("abc"),
        QString(),
        QStringLiteral(""),
        QStringLiteral(" "),
        QString::fromUtf8("città °C"),
        QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"),
        QString(QChar(0xD800)) + QStringLiteral("x"),
        QStringLiteral("12"),
        QStringLiteral("1.50"),
        QByteArray("\x01\x02", 2),
        QByteArray(),
        QDate(2026, 12, 17),
        QDateTime(QDate(2026, 12, 17), QTime(18, 5, 1, 250)),
        QTime(18, 5, 1, 250),
        QVariant::fromValue(QChar(u'z')),
    };
    Statement insert = db->prepare(QStringLiteral("INSERT INTO t (k, a, i, r, s) VALUES (?, ?, ?, ?, ?)"));
    for (int n = 0; n < values.size(); ++n) {
        const QVariant& v = values[n];
        // The two ways of writing get keys 1000 apart, n and 1000 + n. With 30 values the ranges 0
        // to 29 and 1000 to 1029 cannot meet.
        db->exec(QStringLiteral("INSERT INTO t (k, a, i, r, s) VALUES (?, ?, ?, ?, ?)"), {n, v, v, v, v});
        insert.exec({1000 + n, v, v, v, v});
    }
    // Kind and bytes of the four columns in one text. 42 gives integer:3432 in a and i,
    // real:34322E30 in r and text:3432 in s. A Null gives "null:", because hex of Null is an empty
    // text and the joined result does not itself turn Null.
    const QString columns = QStringLiteral(
        "typeof(a) || ':' || hex(a) || '|' || typeof(i) || ':' || hex(i) || '|' || typeof(r) || ':' || "
        "hex(r) || '|' || typeof(s) || ':' || hex(s)");
    for (int n = 0; n < values.size(); ++n) {
        // The column expression is put into the SQL text because it cannot be bound; the key still
        // is.
        const QVariant once = db->scalar(QStringLiteral("SELECT %1 FROM t WHERE k = ?").arg(columns), {n});
        const QVariant prepared =
            db->scalar(QStringLiteral("SELECT %1 FROM t WHERE k = ?").arg(columns), {1000 + n});
        // The one-off statement is the reference here: no stored form is spelled out, just that
        // both ways agree.
        EXPECT_EQ(prepared.toString().toStdString(), once.toString().toStdString())
            << n << " " << values[n].typeName();
    }
    // The row's key comes back whichever way a value went in.
    insert.exec({2000, QDate(2026, 1, 1), 1, 1, 1});
    EXPECT_EQ(insert.lastInsertId(),
              db->scalar(QStringLiteral("SELECT rowid FROM t WHERE k = 2000")).toLongLong());
    insert.exec({2001, 1, 1, 1, 1});
    EXPECT_EQ(insert.lastInsertId(),
              db->scalar(QStringLiteral("SELECT rowid FROM t WHERE k = 2001")).toLongLong());
}

// A typed run stores each value as exec stores the same value in a QVariant: the kind SQLite keeps and
// the bytes, in columns with and without a declared type (a float through its text, a null text as
// Null, a Latin-1 view as its text).
TEST(DatabaseQuery, ATypedRunStoresEachValueAsItsVariant) {
    auto db = Database::inMemory();
    db->exec(QStringLiteral("CREATE TABLE t (k INTEGER, a, i INTEGER, r REAL, s TEXT)"));
    const QString sql = QStringLiteral("INSERT INTO t (k, a, i, r, s) VALUES (?, ?, ?, ?, ?)");
    Statement insert = db->prepare(sql);
    int n = 0;
    // Writes one value both ways: as a QVariant through exec under key n, and in its own type
    // through run under 1000 + n. It takes the value as a template parameter, so run is
    // instantiated for the exact type and nothing is converted on the way.
    const auto both = [&](const auto& v) {
        QVariant variant;
        // The variant side gets the view's characters as a QString, so its row shows what the same
        // text gives when it is passed as ordinary text.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QLatin1StringView>) {
            variant = QString(v);
        } else {
            variant = QVariant::fromValue(v);
        }
        db->exec(sql, {n, variant, variant, variant, variant});
        EXPECT_EQ(insert.run(1000 + n, v, v, v, v), 1);
        // Raised once both rows are in, so n ends as the number of values and the loop below can
        // use it as its limit.
        ++n;
    };
    both(42);
    both(-1);
    both(true);
    both(qint64(1) << 40);
    both(0.1);
    both(1e300);
    // Widened to a double this float is about 21.60000038, while its text is 21.6. The two ways of
    // writing must not differ in which of them they store.
    both(21.6f);
    both(0.1f);
    both(0.0f);
    // Negative zero equals zero in a comparison but can be written differently, so the stored
    // bytes have to be compared.
    both(-0.0f);
    both(QStringLiteral("abc"));
    both(QString());
    both(QStringLiteral(""));
    both(QString::fromUtf8("città °C"));
    both(QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"));
    both(QString(QChar(0xD800)) + QStringLiteral("x"));
    both(QStringLiteral("12"));
    both(QLatin1StringView("0*12*0*"));
    // One Latin-1 byte for the accented letter has to become two in UTF-8: the stored text ends in
    // C3A9, not in E9.
    both(QLatin1StringView("caf\xe9"));
    // The length is given because a view made from the literal alone would end at the NUL and lose
    // the "b".
    both(QLatin1StringView("a\0b", 3));
    both(QLatin1StringView(""));
    // A null view differs from the empty one above it: it has no data pointer, and it has to end
    // up like the QString made from it.
    both(QLatin1StringView());
    const QString columns = QStringLiteral(
        "typeof(a) || ':' || hex(a) || '|' || typeof(i) || ':' || hex(i) || '|' || typeof(r) || ':' || "
        "hex(r) || '|' || typeof(s) || ':' || hex(s)");
    for (int k = 0; k < n; ++k) {
        const QVariant once = db->scalar(QStringLiteral("SELECT %1 FROM t WHERE k = ?").arg(columns), {k});
        const QVariant typed =
            db->scalar(QStringLiteral("SELECT %1 FROM t WHERE k = ?").arg(columns), {1000 + k});
        EXPECT_EQ(typed.toString().toStdString(), once.toString().toStdString()) << k;
    }
    // In each pair the typed run comes second, so the newest row is its own: 22 values written
    // twice make the key 44.
    EXPECT_EQ(insert.lastInsertId(), db->scalar(QStringLiteral("SELECT MAX(rowid) FROM t")).toLongLong());
}

// Each text of a row keeps its own bytes, whatever length the same place had in the run before.
TEST(DatabaseQuery, TypedRunsKeepEveryTextOfEveryRow) {
    auto db = Database::inMemory();
    db->exec(QStringLiteral("CREATE TABLE t (a TEXT, b TEXT, c TEXT)"));
    Statement insert = db->prepare(QStringLiteral("INSERT INTO t (a, b, c) VALUES (?, ?, ?)"));
    const QString lungo = QStringLiteral("a text longer than any short-string buffer, of many bytes");
    // The long text moves from the first place to the second and then to the third, with short and
    // empty ones before and after it. A buffer kept too small, or a length left over from the run
    // before, would show as a cut or overlong text.
    const QList<QStringList> righe = {
        {lungo, QStringLiteral("b"), QStringLiteral("0*1*")},
        {QStringLiteral("x"), lungo + lungo, QStringLiteral("")},
        {QString::fromUtf8("città"), QStringLiteral("zz"), lungo},
        {QStringLiteral(""), QStringLiteral("y"), QStringLiteral("7*")},
    };
    for (const QStringList& r : righe) {
        // The view below does not own its characters, so the Latin-1 bytes need a named variable
        // that lives until run has returned.
        const QByteArray terzo = r[2].toLatin1();
        insert.run(r[0], r[1], QLatin1StringView(terzo));
    }
    // Read back after the last run, so a text overwritten by a later row would be noticed too.
    Query q = db->query(QStringLiteral("SELECT a, b, c FROM t ORDER BY rowid"));
    for (const QStringList& r : righe) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), r[0]);
        EXPECT_EQ(q.value(1).toString(), r[1]);
        EXPECT_EQ(q.value(2).toString(), r[2]);
    }
    EXPECT_FALSE(q.next());
}

// A stored text is known the same as an earlier one without reading it, and only when it is.
TEST(DatabaseQuery, RowsTellAStoredTextTheSameAsAnEarlierOne) {
    auto db = Database::inMemory();
    // The column has no type so that 12 stays an integer; a TEXT column would turn it into the
    // text '12' and the case for a number could not be tested.
    db->exec(QStringLiteral("CREATE TABLE t (k INTEGER, a)"));
    // A value to store, a text the caller already holds, and whether sameText may say that they
    // are the same.
    struct Caso {
        QVariant stored;
        QString earlier;
        bool same;
    };
    // True is a promise, false is not the opposite: "città" against itself gives false, so after a
    // false the caller has to read the text. A number, a Null and a null earlier text do not count
    // as the same either, even where both would print alike.
    const std::vector<Caso> casi = {
        {QStringLiteral("DBCMain"), QStringLiteral("DBCMain"), true},
        {QStringLiteral(""), QStringLiteral(""), true},
        {QStringLiteral(" 12 "), QStringLiteral(" 12 "), true},
        {QStringLiteral("DBCMain"), QStringLiteral("DBCMaio"), false},
        {QStringLiteral("DBCMain"), QStringLiteral("DBCMai"), false},
        {QStringLiteral("12"), QStringLiteral(" 12"), false},
        {QVariant(), QStringLiteral(""), false},
        {QStringLiteral(""), QString(), false},
        {12, QStringLiteral("12"), false},
        {QString::fromUtf8("città"), QString::fromUtf8("città"), false},
        {QString::fromUtf8("città"), QStringLiteral("citt"), false},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        // The key is the position in the list, so reading in order of k lines the rows up with the
        // cases.
        db->exec(QStringLiteral("INSERT INTO t (k, a) VALUES (?, ?)"), {qint64(i), casi[i].stored});
    }
    Rows r(*db, QStringLiteral("SELECT a FROM t ORDER BY k"));
    for (const Caso& c : casi) {
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.sameText(0, c.earlier), c.same) << c.stored.toString().toStdString();
        // sameText must leave the row readable: after a true answer the text can still be fetched,
        // and it equals the earlier one.
        if (c.same) {
            EXPECT_EQ(r.text(0), c.earlier);
        }
    }
}

// Rows read straight from SQLite give what the driver's reading gives for every kind of stored value;
// a statement SQLite refuses is reported as a query reports it.
TEST(DatabaseQuery, RowsReadEachStoredValueAsTheDriverReadsIt) {
    auto db = Database::inMemory();
    // Without a declared type the values keep the kind they were bound with, so integer, real,
    // text, blob and Null reach the reader unconverted.
    db->exec(QStringLiteral("CREATE TABLE t (k INTEGER, a)"));
    const QVariantList values = {
        QVariant(),
        42,
        -1,
        qint64(1) << 40,
        3.25,
        -0.1,
        1e300,
        QStringLiteral("12"),
        QStringLiteral(" 1.50 "),
        QStringLiteral("2,5"),
        QStringLiteral("abc"),
        QStringLiteral(""),
        QString::fromUtf8("città °C"),
        QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"),
        QByteArray("7", 1),
        QByteArray("\x01\xff", 2),
    };
    for (int n = 0; n < values.size(); ++n) {
        db->exec(QStringLiteral("INSERT INTO t (k, a) VALUES (?, ?)"), {n, values[n]});
    }
    // Written as a literal too large for a double, which SQLite reads as infinity. Its key is 16,
    // the next after the list's 0 to 15.
    db->exec(QStringLiteral("INSERT INTO t (k, a) VALUES (?, 1e999)"), {values.size()}); // infinity
    // Seventeen significant digits are enough to tell two different doubles apart, and as text
    // infinity can be compared like the rest.
    const auto numero = [](double x) { return QString::number(x, 'g', 17).toStdString(); };
    {
        // The third column is computed and belongs to no table, so it has no declared type to go
        // by: for k = 3 it is the text "3x".
        const QString sql = QStringLiteral("SELECT a, k, k || 'x' FROM t ORDER BY k");
        Query q = db->query(sql);
        Rows r(*db, sql);
        int n = 0;
        // Both readers step together through the same statement, so the driver's row is the
        // expected value for the direct one.
        while (q.next()) {
            ASSERT_TRUE(r.next());
            // The trace puts the row number on a failure and counts the rows at the same time.
            SCOPED_TRACE(n++);
            EXPECT_EQ(r.integer(0), q.value(0).toLongLong());
            EXPECT_EQ(numero(r.number(0)), numero(Query::numberOf(q.value(0))));
            // Compared as UTF-16 units, so the text with a NUL inside is checked to its end.
            EXPECT_EQ(r.text(0).toStdU16String(), q.value(0).toString().toStdU16String());
            // A null and an empty text give the same empty string in the line above, so being null
            // is compared on its own.
            EXPECT_EQ(r.text(0).isNull(), q.value(0).toString().isNull());
            EXPECT_EQ(r.integer(1), q.value(1).toLongLong());
            EXPECT_EQ(r.text(2), q.value(2).toString());
        }
        // Sixteen values and the infinity make 17 rows; without this count a walk that ended early
        // would pass unnoticed.
        EXPECT_EQ(n, values.size() + 1);
        EXPECT_FALSE(r.next());
    }
    // The constructor itself throws, before a first call of next.
    EXPECT_EQ(errorNumber([&] { Rows(*db, QStringLiteral("SELECT Nulla FROM t")); }),
              ErrorCodes::DatabaseQuery);
}

// Rows read by rowid come in the order they were added. Removing the second of three leaves a gap
// which the next insert does not fill, since SQLite takes one more than the largest rowid: the new
// row gets 4 and comes last.
TEST(DatabaseQuery, StoredOrderIsRowidOrder) {
    JobFixture job;
    auto db = JobDatabase::open(job.path);
    for (const char* element : {"Parete nord", "Copertura", "Finestre"}) {
        db->exec(QStringLiteral("INSERT INTO ZoneCalcSemplificato (IDZona, Struttura) VALUES (1, ?)"),
                 {QString::fromUtf8(element)});
    }
    db->exec(QStringLiteral("DELETE FROM ZoneCalcSemplificato WHERE Struttura = 'Copertura'"));
    db->exec(QStringLiteral("INSERT INTO ZoneCalcSemplificato (IDZona, Struttura) VALUES (1, 'Pavimento')"));
    QStringList order;
    Query q = db->query(
        QStringLiteral("SELECT Struttura FROM ZoneCalcSemplificato WHERE IDZona = ? ORDER BY rowid"), {1});
    while (q.next()) {
        order << q.text(QStringLiteral("Struttura"));
    }
    EXPECT_EQ(order, (QStringList{"Parete nord", "Finestre", "Pavimento"}));
}

namespace {

int zoneCount(Database& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM DatiZone")).toInt();
}

// Has no transaction of its own, so the row belongs to whichever one the caller has open, or is
// committed at once if there is none.
void addZone(Database& db, int number) {
    db.exec(QStringLiteral("INSERT INTO DatiZone (Zona) VALUES (?)"), {number});
}

// An operation with its own transaction, as a cascade calls it.
void addZoneWithGroup(Database& db, int number, bool failAfterZone) {
    // Begins the outermost transaction when called alone and a nested one when the caller already
    // has one open; the function does not need to know which.
    Transaction transaction(db);
    const qint64 zone = db.insert(QStringLiteral("INSERT INTO DatiZone (Zona) VALUES (?)"), {number});
    if (failAfterZone) {
        // Leaves with the zone row written and its group missing. The transaction's destructor
        // then undoes the zone, so no half-written pair stays behind.
        throw std::runtime_error("failure between the two rows");
    }
    // The group refers to the key the database gave the zone, not to the zone's number.
    db.exec(QStringLiteral("INSERT INTO DatiVentilari (id_zona) VALUES (?)"), {zone});
    transaction.commit();
}

} // namespace

TEST(DatabaseTransaction, CommitKeepsAndLeavingWithoutCommitUndoes) {
    JobFixture job;
    auto db = JobDatabase::open(job.path);
    {
        Transaction transaction(db);
        addZone(*db, 1);
        transaction.commit();
    }
    // The exception has to pass through unchanged while the rollback happens on the way out; the
    // count stays at 1 and the depth returns to 0.
    EXPECT_THROW(addZoneWithGroup(*db, 2, true), std::runtime_error);
    EXPECT_EQ(zoneCount(*db), 1);
    EXPECT_EQ(db->transactionDepth(), 0);
    addZoneWithGroup(*db, 2, false);
    EXPECT_EQ(zoneCount(*db), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiVentilari")).toInt(), 1);
    // The handle must go first: as long as it is held, opening the same path gives back the same
    // connection, and the rows could be seen without being in the file.
    db.reset();
    // Committed rows are in the file: a new connection sees them.
    EXPECT_EQ(zoneCount(*JobDatabase::open(job.path)), 2);
}

TEST(DatabaseTransaction, NestedOperationsCommitOrRollBackWhole) {
    JobFixture job;
    auto db = JobDatabase::open(job.path);

    // The inner operations succeed, then the cascade fails: nothing of it stays.
    try {
        Transaction cascade(db);
        addZoneWithGroup(*db, 1, false);
        addZoneWithGroup(*db, 2, false);
        // Back to 1 after two nested operations have begun and ended: each closed its own level
        // and left the cascade's open.
        EXPECT_EQ(db->transactionDepth(), 1);
        // Thrown after both parts have committed, which shows that a nested commit is not final
        // until the outermost one is.
        throw std::runtime_error("cascade fails after its parts");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(zoneCount(*db), 0);

    // An inner operation fails: the failure reaches the cascade, which undoes its earlier parts too.
    try {
        Transaction cascade(db);
        addZoneWithGroup(*db, 1, false);
        // Throws out of the second part, so the commit below is not reached and the first part,
        // though it had succeeded, goes with the cascade.
        addZoneWithGroup(*db, 2, true);
        cascade.commit();
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(zoneCount(*db), 0);
    // The groups are counted as well as the zones, since a rollback that took back just one of the
    // two tables would leave rows without their partner.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiVentilari")).toInt(), 0);

    // All parts succeed: the cascade commits them together.
    {
        Transaction cascade(db);
        addZoneWithGroup(*db, 1, false);
        addZoneWithGroup(*db, 2, false);
        cascade.commit();
    }
    EXPECT_EQ(zoneCount(*db), 2);
    EXPECT_EQ(db->transactionDepth(), 0);
}

TEST(DatabaseTransaction, InnerRollbackUndoesOnlyItsOwnPart) {
    JobFixture job;
    auto db = JobDatabase::open(job.path);
    Transaction outer(db);
    addZone(*db, 1);
    {
        Transaction inner(db);
        addZone(*db, 2);
        // Takes back zone 2 and leaves the outer transaction open and usable: zone 3 is added
        // afterwards, and the commit keeps 1 and 3.
        inner.rollback();
    }
    addZone(*db, 3);
    outer.commit();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Zona) FROM DatiZone")).toString(), "1,3");
}

TEST(DatabaseTransaction, OutOfOrderEndIsRefused) {
    JobFixture job;
    auto db = JobDatabase::open(job.path);
    Transaction outer(db);
    Transaction inner(db);
    // The inner transaction is still open, so ending the outer one would close both out of order.
    // The refusal changes nothing: the two commits that follow, in the right order, succeed.
    EXPECT_EQ(errorNumber([&] { outer.commit(); }), ErrorCodes::Internal);
    inner.commit();
    outer.commit();
    // A transaction ends once; a second commit on it is refused rather than ignored.
    EXPECT_EQ(errorNumber([&] { outer.commit(); }), ErrorCodes::Internal);
}

TEST(DatabaseScript, SplitsAtStatementEndsOnly) {
    // Semicolons are placed where they do not end a statement: in both kinds of comment, in a
    // double-quoted and a bracketed name, in a default value and in a text with a doubled quote.
    // The lone one between blanks makes an empty statement, and the last statement has none at its
    // end.
    const QString script =
        QStringLiteral("-- a comment; with a semicolon\n"
                       "CREATE TABLE \"a;b\" (x TEXT DEFAULT ';', [y;z] INTEGER);\n"
                       "/* block; comment */ INSERT INTO \"a;b\" (x) VALUES ('it''s; fine');\n"
                       "  ;  \n"
                       "SELECT 1");
    const QStringList statements = Database::splitScript(script);
    // The empty statement is dropped, leaving CREATE, INSERT and SELECT. It is an ASSERT because
    // the lines below index the list.
    ASSERT_EQ(statements.size(), 3);
    EXPECT_TRUE(statements[0].startsWith(QStringLiteral("CREATE TABLE \"a;b\"")));
    EXPECT_TRUE(statements[1].endsWith(QStringLiteral("VALUES ('it''s; fine')")));
    EXPECT_EQ(statements[2], "SELECT 1");

    auto db = Database::inMemory();
    // Runs the same script for real, so the pieces are shown to be valid SQL and not just cut at
    // the expected places.
    db->execScript(script);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT x FROM \"a;b\"")).toString(), "it's; fine");
}

TEST(DatabaseTransaction, CascadeWritesWhileReadingRows) {
    JobFixture job;
    auto db = job.open();
    for (int zone = 1; zone <= 3; ++zone) {
        addZoneWithGroup(*db, zone, false);
    }
    // Deleting each zone's group while walking the zones, ending the transaction with the walk unfinished.
    for (const bool fail : {true, false}) {
        try {
            Transaction cascade(db);
            // Declared after the transaction, so when the exception leaves the block the query is
            // destroyed first and the rollback comes with the read already closed.
            Query zones = db->query(QStringLiteral("SELECT ID FROM DatiZone ORDER BY rowid"));
            ASSERT_TRUE(zones.next());
            db->exec(QStringLiteral("DELETE FROM DatiVentilari WHERE id_zona = ?"),
                     {zones.value(QStringLiteral("ID"))});
            ASSERT_TRUE(zones.next());
            db->exec(QStringLiteral("DELETE FROM DatiVentilari WHERE id_zona = ?"),
                     {zones.value(QStringLiteral("ID"))});
            if (fail) {
                throw std::runtime_error("failure in the middle of the walk");
            }
            // Two of the three zones have been read, so the query is still open on its row while
            // the commit runs; an unfinished read must not stop it.
            cascade.commit();
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiVentilari")).toInt(), fail ? 3 : 1);
        EXPECT_EQ(db->transactionDepth(), 0);
    }
}

// Another program holding the job's write lock: after SQLite's wait the user is told the job is in use,
// not that it is damaged.
TEST(DatabaseOpen, AJobLockedByAnotherProgramIsReportedInUse) {
    JobFixture job;
    const QString other = QStringLiteral("other-program");
    {
        // Opened through Qt directly under its own connection name. Going through the data layer
        // would give the shared connection for this path, which cannot stand in for another
        // program.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        holder.setDatabaseName(job.path);
        ASSERT_TRUE(holder.open());
        QSqlQuery lock(holder);
        // An exclusive lock keeps other connections from reading as well, so the job's open
        // already meets it during its checks.
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(lock.exec(QStringLiteral("UPDATE DatiGenerali SET Unita = 1")));

        QString message;
        // Failing to read a locked file must not be taken for a damaged one, so the number is the
        // one for a failed open and not the one for a file that is no database.
        EXPECT_EQ(errorNumber([&] { JobDatabase::open(job.path); }, &message), ErrorCodes::DatabaseOpen);
        EXPECT_TRUE(message.contains(QStringLiteral("in uso da un altro programma"))) << qPrintable(message);
        EXPECT_FALSE(message.contains(QStringLiteral("danneggiato")));
        // Ends the lock and takes the update back, so the open below finds the job as it was.
        lock.exec(QStringLiteral("ROLLBACK"));
        holder.close();
    }
    // Done outside the block because Qt wants no QSqlDatabase or QSqlQuery of a connection left
    // alive when the connection is removed.
    QSqlDatabase::removeDatabase(other);
    // The earlier failure must not be remembered: once the lock is gone the same path opens.
    EXPECT_NO_THROW(JobDatabase::open(job.path));
}

// SQLite needs the folder for its journal: a job in a write-protected folder is refused at the open for
// writing, with the message for a write-protected job, instead of failing at the first edit.
TEST(DatabaseOpen, AJobInAWriteProtectedFolderIsRefusedAtOnce) {
    JobFixture job;
    // Read and execute stay, so the folder can be listed and the job in it reached; what is gone
    // is the right to create a file beside it.
    QFile::setPermissions(job.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(job.dir.path()).isWritable()) {
        // The permissions are put back before skipping too, because the skip leaves the test at
        // once.
        QFile::setPermissions(job.dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "file permissions do not bind this user";
    }
    QString message;
    // The job file itself can still be written, so the refusal has to come from looking at the
    // folder.
    EXPECT_EQ(errorNumber([&] { Database::open(job.path); }, &message), ErrorCodes::PermissionDenied);
    EXPECT_TRUE(message.contains(QStringLiteral("sola lettura"))) << qPrintable(message);
    EXPECT_NO_THROW(Database::open(job.path, Database::Access::ReadOnly));
    // Without write permission the folder's contents could not be deleted when the fixture cleans
    // up.
    QFile::setPermissions(job.dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(DatabaseBackup, CopyHoldsWhatIsCommittedEvenDuringATransaction) {
    JobFixture job;
    auto db = job.open();
    // Runs outside a transaction, so it is committed at once and belongs in the copy.
    db->exec(QStringLiteral("INSERT INTO DatiZone (Descrizione) VALUES ('salvata')"));
    const QString copia = job.dir.filePath(QStringLiteral("copia.dat"));
    {
        Transaction open(db);
        db->exec(QStringLiteral("INSERT INTO DatiZone (Descrizione) VALUES ('in corso')"));
        // The backup is taken from the handle that has the uncommitted row, the case where that
        // row could most easily slip into the copy.
        db->backupTo(copia);
    } // rolled back
    auto copy = Database::open(copia, Database::Access::ReadOnly);
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT group_concat(Descrizione) FROM DatiZone")).toString(),
              QStringLiteral("salvata"));

    // A target that cannot be written names the source and fails with the database range's number.
    QString message;
    // The folder "manca" does not exist, so the target file cannot be created. The message names
    // the job being saved, which tells the user whose backup failed.
    EXPECT_EQ(
        errorNumber([&] { db->backupTo(job.dir.filePath(QStringLiteral("manca/copia.dat"))); }, &message),
        ErrorCodes::DatabaseOpen);
    EXPECT_TRUE(message.contains(job.path)) << message.toStdString();
}
