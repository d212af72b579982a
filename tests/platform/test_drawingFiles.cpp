#include "DrawingFixture.h"
#include "core/AppError.h"
#include "core/modGenerale.h"
#include "platform/cad/DbaseFile.h"
#include "platform/cad/DrawingTableCache.h"
#include "support/Errors.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <cstring>

namespace {

// Makes the rename of the atomic write fail for as long as it lives.
struct FailingRename {
    FailingRename() {
        DbaseFile::setRenameFunction([](const QString&, const QString&) { return false; });
    }
    ~FailingRename() { DbaseFile::setRenameFunction({}); }
};

} // namespace

// The files written on close hold everything, and a fresh process (no loaded table) reads it back.
TEST_F(DrawingTest, ADatabaseRoundTripsThroughItsFiles) {
    dbc.CreateDrawingDb(base());
    dbc.DefineLayer(QStringLiteral("LOCALE"), 7, 3);
    dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
    dbc.AddLine(QString(), 0.5, 1, 2, 3);
    dbc.AddText(QStringLiteral("t"), 0, 0, QStringLiteral("L"), 1, 0, 0, QStringLiteral("Perché così"));
    dbc.DeleteRecord(); // the mark travels with the file, as in any dBase table
    dbc.OpenDrawingDb(QString());
    EXPECT_TRUE(QFile::exists(JobFiles::dbfPath(base())));
    EXPECT_TRUE(QFile::exists(JobFiles::ndxPath(base())));

    DrawingTable table;
    EXPECT_TRUE(DbaseFile::load(base(), table)); // the stored index is taken as it is
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table.field(2, DrawingField::VX1), QStringLiteral("0.5"));
    EXPECT_EQ(table.field(2, DrawingField::Layer), QStringLiteral("1"));
    EXPECT_EQ(table.field(3, DrawingField::Text), QStringLiteral("Perché così"));
    EXPECT_TRUE(table.isDeleted(3));
    EXPECT_EQ(table.idCounter(), 2u);

    // A genuine dBase III header: version, count, lengths, and character field descriptors.
    const QByteArray bytes = fileBytes(JobFiles::dbfPath(base()));
    ASSERT_GT(bytes.size(), 417);
    EXPECT_EQ(bytes[0], 0x03);
    EXPECT_EQ(bytes[4], 4);
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8), 417);
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]) | (static_cast<unsigned char>(bytes[11]) << 8), 428);
    EXPECT_EQ(QByteArray(bytes.constData() + 32, 7), QByteArray("SECTION"));
    EXPECT_EQ(bytes[32 + 11], 'C');
    EXPECT_EQ(bytes[416], 0x0D);
    EXPECT_EQ(bytes.size(), 417 + 4 * 428 + 1);
    EXPECT_EQ(bytes.back(), 0x1A);
}

// A number field reads as ValoreNumerico reads its text, whether the text is the stored form read in
// place or anything else a hand-edited or imported drawing may hold.
TEST_F(DrawingTest, ANumberFieldReadsAsValoreNumericoReadsItsText) {
    DrawingTable table;
    DrawingTable::Values values;
    values[static_cast<int>(DrawingField::Section)] = "E";
    const DrawingTable::RecNo rec = table.append(values);
    for (const char* text : {"12.5",  "-3", ".5",   "-.25",    "1E3", "2.5e-2", "1,5",
                             " 7",    "",   "abc",  "1.2.3",   "-",   "inf",    "nan",
                             "1e400", "+4", "&H10", "0012.50", "1e",  "3-4",    "12.34567890123456789"}) {
        table.setField(rec, DrawingField::VX1, QLatin1String(text));
        EXPECT_EQ(table.number(rec, DrawingField::VX1), modGenerale::ValoreNumerico(QLatin1String(text)))
            << text;
    }
}

TEST_F(DrawingTest, IdsAreNeverReusedAcrossPackAndReopen) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QString(), 0, 0, 1, 1);
    dbc.AddLine(QString(), 0, 0, 1, 1);
    const QString last = dbc.CurrentId();
    dbc.DeleteRecord();
    dbc.Pack();
    dbc.AddLine(QString(), 0, 0, 1, 1);
    EXPECT_GT(dbc.CurrentId(), last);
    const QString afterPack = dbc.CurrentId();
    dbc.DeleteRecord();
    dbc.Pack();
    dbc.OpenDrawingDb(QString());

    // Read again from disk: the counter comes from the header, not from the ids still present.
    QFile::remove(JobFiles::ndxPath(base()));
    DrawingStore fresh;
    DrawingTable table;
    DbaseFile::load(base(), table);
    EXPECT_EQ(table.idCounter(), 4u);
    fresh.OpenDrawingDb(base());
    fresh.AddPoint(QString(), 0, 0);
    EXPECT_GT(fresh.CurrentId(), afterPack);
}

TEST_F(DrawingTest, TheCounterIsNeverBelowTheLargestIdPlusOne) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QStringLiteral("0000000077"), 0, 0, 1, 1);
    dbc.OpenDrawingDb(QString());
    // Another writer zeroed the reserved bytes that hold the counter.
    QByteArray bytes = fileBytes(JobFiles::dbfPath(base()));
    std::memset(bytes.data() + 16, 0, 8);
    writeFileBytes(JobFiles::dbfPath(base()), bytes);

    DrawingStore other;
    other.OpenDrawingDb(base());
    other.AddLine(QString(), 0, 0, 1, 1);
    EXPECT_EQ(other.CurrentId(), QStringLiteral("0000000078"));
}

TEST_F(DrawingTest, AMissingOrStaleIndexIsRebuilt) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QStringLiteral("b"), 0, 0, 1, 1);
    dbc.AddLine(QStringLiteral("a"), 0, 0, 2, 2);
    dbc.OpenDrawingDb(QString());
    const QByteArray goodIndex = fileBytes(JobFiles::ndxPath(base()));

    // Another index: the same records listed in record order, which is not their key order.
    QByteArray stale = goodIndex;
    for (int i = 0; i < 3; ++i) {
        const char n = static_cast<char>(i);
        std::memcpy(stale.data() + 12 + 4 * i, "\0\0\0\0", 4);
        stale[12 + 4 * i] = n;
    }
    const QList<QByteArray> indexes{QByteArray(), QByteArray("junk"), stale};
    for (const QByteArray& index : indexes) {
        if (index.isNull()) {
            QFile::remove(JobFiles::ndxPath(base()));
        } else {
            writeFileBytes(JobFiles::ndxPath(base()), index);
        }
        DrawingTable table;
        EXPECT_FALSE(DbaseFile::load(base(), table));
        EXPECT_EQ(table.field(table.atPosition(0), DrawingField::Id), QStringLiteral("a"));
        EXPECT_EQ(table.field(table.atPosition(1), DrawingField::Id), QStringLiteral("b"));
    }

    // Opened by a control, the rebuilt index is written back when the database is closed.
    DrawingStore other;
    other.OpenDrawingDb(base());
    other.Seek(QStringLiteral("Eb"));
    EXPECT_EQ(other.GetField(QStringLiteral("VX2")), QStringLiteral("1"));
    other.OpenDrawingDb(QString());
    EXPECT_EQ(fileBytes(JobFiles::ndxPath(base())), goodIndex);
}

TEST_F(DrawingTest, ABadFileIsAClearErrorAndIsNotOverwritten) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QString(), 0, 0, 1, 1);
    dbc.OpenDrawingDb(QString());
    const QByteArray good = fileBytes(JobFiles::dbfPath(base()));

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray foreignField = good;
    std::memcpy(foreignField.data() + 32 + 32 * 3, "PRICE\0\0\0\0\0\0", 11); // DESCR renamed
    QByteArray badFlag = good;
    badFlag[417] = 'x';
    QByteArray nulFlag = good;
    nulFlag[417] = '\0';
    QByteArray numericField = good;
    numericField[32 + 11] = 'N';
    // Another writer's table of the given character fields and record count, rows of blanks.
    auto table = [](std::initializer_list<std::pair<const char*, int>> fields, std::uint32_t count,
                    std::uint32_t rows) {
        int recordLength = 1;
        for (const auto& f : fields) {
            recordLength += f.second;
        }
        const int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1;
        QByteArray bytes(headerLength, '\0');
        bytes[0] = 0x03;
        for (int i = 0; i < 4; ++i) {
            bytes[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
        }
        bytes[8] = static_cast<char>(headerLength & 0xFF);
        bytes[9] = static_cast<char>(headerLength >> 8);
        bytes[10] = static_cast<char>(recordLength & 0xFF);
        bytes[11] = static_cast<char>(recordLength >> 8);
        int at = 32;
        for (const auto& [name, width] : fields) {
            std::memcpy(bytes.data() + at, name, std::strlen(name));
            bytes[at + 11] = 'C';
            bytes[at + 16] = static_cast<char>(width);
            at += 32;
        }
        bytes[headerLength - 1] = 0x0D;
        bytes += QByteArray(static_cast<qsizetype>(rows) * recordLength, ' ');
        return bytes + '\x1A';
    };
    QByteArray fewerDeclared = good;
    fewerDeclared[4] = static_cast<char>(fewerDeclared[4] - 1);
    const Case cases[] = {
        {"empty", QByteArray()},
        {"zero-width fields", table({{"SECTION", 0}, {"ID", 0}}, 20000, 20000)},
        // Narrow rows would grow to far more memory than the file's size.
        {"many narrow records", table({{"SECTION", 1}, {"ID", 1}}, 20000, 20000)},
        {"fewer records declared than present", fewerDeclared},
        {"truncated header", good.left(20)},
        {"truncated records", good.left(good.size() - 200)},
        {"not dBase", QByteArray("%PDF-1.4 some other file, long enough to hold a header of 32 bytes")},
        {"foreign field", foreignField},
        {"numeric field", numericField},
        {"damaged record", badFlag},
        {"delete flag NUL", nulFlag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(JobFiles::dbfPath(base()), c.bytes);
        DrawingStore other;
        EXPECT_TRUE(throwsAppError(
            ErrorCodes::DrawingFormat, [&] { other.OpenDrawingDb(base()); }, JobFiles::dbfPath(base())));
        EXPECT_FALSE(other.isOpen());
        other.OpenDrawingDb(QString());
        EXPECT_EQ(fileBytes(JobFiles::dbfPath(base())), c.bytes);
    }

    QFile::remove(JobFiles::dbfPath(base()));
    DrawingStore other;
    EXPECT_TRUE(throwsAppError(ErrorCodes::FileNotFound, [&] { other.OpenDrawingDb(base()); }));
    EXPECT_FALSE(QFile::exists(JobFiles::dbfPath(base())));
}

TEST_F(DrawingTest, AFailedWriteLeavesThePreviousFilesIntact) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QString(), 0, 0, 1, 1);
    dbc.OpenDrawingDb(QString());
    const QByteArray before = fileBytes(JobFiles::dbfPath(base()));

    dbc.OpenDrawingDb(base());
    dbc.AddLine(QString(), 5, 5, 6, 6);
    {
        FailingRename failing;
        EXPECT_TRUE(throwsAppError(ErrorCodes::DrawingWrite, [&] { dbc.OpenDrawingDb(QString()); }));
    }
    EXPECT_EQ(fileBytes(JobFiles::dbfPath(base())), before);
    EXPECT_FALSE(QFile::exists(JobFiles::dbfPath(base()) + QStringLiteral(".tmp")));

    // The change failed with its step: it is not held in memory to reach the disk with a later write
    // (a full disk that empties again would receive drawings whose rows were rolled back).
    dbc.OpenDrawingDb(base());
    EXPECT_EQ(dbc.RecordCount(), 2);
    dbc.AddText(QStringLiteral("dopo"), 0, 0, QStringLiteral("L"), 1, 0, 0, QStringLiteral("dopo"));
    dbc.OpenDrawingDb(QString());
    DrawingTable table;
    DbaseFile::load(base(), table);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.field(1, DrawingField::Descr).trimmed(), QStringLiteral("LINE"));
    EXPECT_EQ(table.field(2, DrawingField::Text), QStringLiteral("dopo"));
}

TEST_F(DrawingTest, ControlsShareOneTablePerPathAndReuseAnUnchangedFile) {
    dbc.CreateDrawingDb(base(QStringLiteral("DBCAppoggio")));
    dbc.AddLine(QStringLiteral("a"), 0, 0, 1, 1);

    DrawingStore dialog; // a dialog's hidden control on the same file, while the window has it open
    dialog.OpenDrawingDb(base(QStringLiteral("DBCAppoggio")));
    EXPECT_EQ(dialog.table(), dbc.table());
    dialog.Seek(QStringLiteral("Ea"));
    EXPECT_TRUE(dialog.Found()); // sees the change not yet written
    dialog.DeleteRecord();
    dialog.Pack();
    EXPECT_EQ(dbc.RecordCount(), 1);
    EXPECT_FALSE(dbc.Eof()); // the window's cursor went back to the top, not to a lost record
    dialog.OpenDrawingDb(QString());

    const DrawingTable* loaded = dbc.table();
    dbc.OpenDrawingDb(QString());
    dbc.OpenDrawingDb(base(QStringLiteral("DBCAppoggio")));
    EXPECT_EQ(dbc.table(), loaded); // unchanged on disk: reused, not parsed again

    // Changed on disk by someone else (a copy put in place): read again.
    dbc.OpenDrawingDb(QString());
    DrawingStore writer;
    writer.CreateDrawingDb(base(QStringLiteral("Other")));
    writer.AddPoint(QString(), 1, 1);
    writer.AddPoint(QString(), 2, 2);
    writer.OpenDrawingDb(QString());
    QFile::remove(JobFiles::dbfPath(base(QStringLiteral("DBCAppoggio"))));
    QFile::copy(JobFiles::dbfPath(base(QStringLiteral("Other"))),
                JobFiles::dbfPath(base(QStringLiteral("DBCAppoggio"))));
    dbc.OpenDrawingDb(base(QStringLiteral("DBCAppoggio")));
    EXPECT_EQ(dbc.RecordCount(), 3);
}

TEST_F(DrawingTest, CreatingOverAnExistingDatabaseReplacesIt) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QString(), 0, 0, 1, 1);
    dbc.OpenDrawingDb(QString());
    dbc.CreateDrawingDb(base());
    EXPECT_EQ(dbc.RecordCount(), 1); // layer "0" only
    dbc.OpenDrawingDb(QString());
    DrawingTable table;
    DbaseFile::load(base(), table);
    EXPECT_EQ(table.size(), 1u);
}

TEST_F(DrawingTest, FlushWritesAnOpenDatabase) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QString(), 0, 0, 1, 1);
    dbc.FlushDrawingDb();
    DrawingTable table;
    DbaseFile::load(base(), table);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_TRUE(dbc.isOpen());
}

TEST_F(DrawingTest, AReaderSeesPendingChangesAndClosingItWritesNothing) {
    dbc.CreateDrawingDb(base());
    dbc.OpenDrawingDb(QString());
    const QByteArray scritto = fileBytes(JobFiles::dbfPath(base()));
    dbc.OpenDrawingDb(base());
    dbc.AddLine(QString(), 0, 0, 1, 1); // pending in the shared table
    DrawingStore lettore;
    lettore.OpenDrawingDbForReading(base());
    EXPECT_EQ(lettore.RecordCount(), 2);
    lettore.OpenDrawingDb(QString());
    EXPECT_EQ(fileBytes(JobFiles::dbfPath(base())), scritto);
    // Reopened the ordinary way, the same store writes again on closing.
    lettore.OpenDrawingDb(base());
    lettore.OpenDrawingDb(QString());
    EXPECT_NE(fileBytes(JobFiles::dbfPath(base())), scritto);
}

TEST_F(DrawingTest, CreatingInAFolderThatCannotTakeTheFilesFailsAtOnce) {
    const QString missing = JobFiles::drawingBasePath(folder.path() + QStringLiteral("/no/such/folder"),
                                                      QStringLiteral("DBCMain"));
    EXPECT_TRUE(throwsAppError(
        ErrorCodes::DrawingWrite, [&] { dbc.CreateDrawingDb(missing); }, JobFiles::dbfPath(missing)));
}

// A full disk while writing a drawing file: the previous file stays whole and the reason is given.
TEST_F(DrawingTest, AFullDiskLeavesTheDrawingFileAndSaysWhy) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QString(), 0, 0, 1, 1);
    dbc.OpenDrawingDb(QString());
    const QByteArray before = fileBytes(JobFiles::dbfPath(base()));

    dbc.OpenDrawingDb(base());
    for (int i = 0; i < 50; ++i) {
        dbc.AddLine(QString(), i, 0, i, 1);
    }
    {
        FileSizeLimit limit(static_cast<rlim_t>(before.size() + 1000));
        try {
            dbc.OpenDrawingDb(QString());
            ADD_FAILURE() << "the failed write was reported as success";
        } catch (const AppError& error) {
            EXPECT_EQ(error.number(), ErrorCodes::DrawingWrite);
            EXPECT_TRUE(error.message().contains(QStringLiteral("File too large")))
                << qPrintable(error.message());
        }
    }
    EXPECT_EQ(fileBytes(JobFiles::dbfPath(base())), before);
    EXPECT_FALSE(QFile::exists(JobFiles::dbfPath(base()) + QStringLiteral(".tmp")));
}

// Other dBase readers learn the encoding from NAME.cpg; a temporary file left by a crash goes at the
// next open.
TEST_F(DrawingTest, ACodePageFileStandsBesideAndCrashLeftoversGo) {
    dbc.CreateDrawingDb(base());
    dbc.AddText(QString(), 0, 0, QStringLiteral("L"), 1, 0, 0, QStringLiteral("Perché"));
    dbc.OpenDrawingDb(QString());
    EXPECT_EQ(fileBytes(JobFiles::cpgPath(base())), "UTF-8");

    const QString leftover = JobFiles::dbfPath(base()) + QStringLiteral(".tmp");
    writeFileBytes(leftover, "half a file");
    DrawingTableCache::instance().discard(base());
    dbc.OpenDrawingDb(base());
    EXPECT_FALSE(QFile::exists(leftover));
    dbc.OpenDrawingDb(QString());
}

// A link planted as the index: the save replaces the link and never writes into what it points to.
TEST_F(DrawingTest, ALinkedIndexLeavesItsTargetUntouched) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QString(), 0, 0, 1, 1);
    dbc.OpenDrawingDb(QString());
    const QString precious = folder.filePath(QStringLiteral("precious.txt"));
    writeFileBytes(precious, "precious data that is no index");
    for (const QString& path : {JobFiles::ndxPath(base()), JobFiles::dbfPath(base())}) {
        SCOPED_TRACE(qPrintable(path));
        const QByteArray content = fileBytes(path);
        QFile::remove(path);
        writeFileBytes(precious + QStringLiteral(".copy"), content);
        ASSERT_TRUE(QFile::rename(precious + QStringLiteral(".copy"), path + QStringLiteral(".real")));
        // The file becomes a link to its real content... and the index a link to someone else's file.
        ASSERT_TRUE(
            QFile::link(path == JobFiles::ndxPath(base()) ? precious : path + QStringLiteral(".real"), path));
        dbc.OpenDrawingDb(base());
        dbc.AddLine(QString(), 2, 2, 3, 3);
        dbc.OpenDrawingDb(QString());
        EXPECT_EQ(fileBytes(precious), "precious data that is no index");
        EXPECT_FALSE(QFileInfo(path).isSymLink());
    }
    DrawingTable table;
    DbaseFile::load(base(), table);
    EXPECT_EQ(table.size(), 4u);
}

// Some writers pad values with NUL bytes instead of blanks: read as blank-padded.
TEST_F(DrawingTest, ValuesPaddedWithNulReadAsBlankPadded) {
    dbc.CreateDrawingDb(base());
    dbc.AddText(QStringLiteral("t1"), 0, 0, QStringLiteral("L"), 1, 0, 0, QStringLiteral("Sala"));
    dbc.OpenDrawingDb(QString());
    QByteArray bytes = fileBytes(JobFiles::dbfPath(base()));
    const int dataStart = 417;
    for (qsizetype i = dataStart + 1; i < bytes.size() - 1; ++i) {
        if (bytes[i] == ' ' && (i - dataStart) % 428 != 0) { // the delete flags stay
            bytes[i] = '\0';
        }
    }
    writeFileBytes(JobFiles::dbfPath(base()), bytes);
    QFile::remove(JobFiles::ndxPath(base()));
    DrawingTableCache::instance().discard(base());
    dbc.OpenDrawingDb(base());
    dbc.Seek(QStringLiteral("Et1"));
    ASSERT_TRUE(dbc.Found());
    EXPECT_EQ(dbc.GetField(QStringLiteral("TEXT")), QStringLiteral("Sala"));
    EXPECT_EQ(dbc.GetField(QStringLiteral("ID")), QStringLiteral("t1"));
    dbc.OpenDrawingDb(QString());
}

// A large file is read and checked a slice of records at a time: a bad delete flag or NUL padding far
// past the first slice is found as in a small file.
TEST_F(DrawingTest, RecordsBeyondTheFirstSliceAreCheckedToo) {
    constexpr int Records = 5000; // more than two slices
    dbc.CreateDrawingDb(base());
    for (int i = 1; i < Records; ++i) {
        dbc.AddLine(QString(), i, 0, i, 1);
    }
    dbc.AddText(QStringLiteral("t1"), 0, 0, QStringLiteral("L"), 1, 0, 0, QStringLiteral("Sala"));
    dbc.OpenDrawingDb(QString());
    const QByteArray good = fileBytes(JobFiles::dbfPath(base()));
    const qsizetype last = good.size() - 1 - 428; // the text's row, before the end mark
    ASSERT_EQ(good[last], ' ');

    QByteArray padded = good;
    for (qsizetype i = last + 1; i < last + 428; ++i) {
        padded[i] = padded[i] == ' ' ? '\0' : padded[i];
    }
    writeFileBytes(JobFiles::dbfPath(base()), padded);
    DrawingTableCache::instance().discard(base());
    dbc.OpenDrawingDb(base());
    dbc.Seek(QStringLiteral("Et1"));
    ASSERT_TRUE(dbc.Found());
    EXPECT_EQ(dbc.GetField(QStringLiteral("TEXT")), QStringLiteral("Sala"));
    EXPECT_EQ(dbc.RecordCount(), Records + 1); // layer "0" too
    dbc.OpenDrawingDb(QString());

    QByteArray badFlag = good;
    badFlag[last] = 'x';
    writeFileBytes(JobFiles::dbfPath(base()), badFlag);
    DrawingTableCache::instance().discard(base());
    DrawingStore other;
    EXPECT_TRUE(throwsAppError(
        ErrorCodes::DrawingFormat, [&] { other.OpenDrawingDb(base()); }, JobFiles::dbfPath(base())));
}
