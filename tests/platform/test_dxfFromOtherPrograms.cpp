// DXF files as other programs write them (old-style polylines, code pages, files cut short) and the
// export as other programs read it.
#include "ViewFixture.h"
#include "core/AppError.h"
#include "platform/cad/DxfFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray entities(const QByteArray& body) {
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

// The group code and value pairs of a DXF text, as a reader sees them.
QList<QPair<int, QByteArray>> groups(const QByteArray& text) {
    QList<QPair<int, QByteArray>> out;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        out.append({lines[i].trimmed().toInt(), lines[i + 1].trimmed()});
    }
    return out;
}

// Every record of the database, so a failed import can be seen to change nothing.
QStringList allRecords(DrawingControl& dbc) {
    QStringList out;
    dbc.UseRecordOrder();
    for (dbc.GoToRecord(1); !dbc.Eof(); dbc.Skip(1)) {
        QStringList fields;
        for (const char* name : {"SECTION", "ID", "LAYER", "DESCR", "VX1", "VY1", "TEXT"}) {
            fields << dbc.GetField(QString::fromLatin1(name));
        }
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// The texts of the database's TEXT entities, in record order.
QStringList texts(DrawingControl& dbc) {
    QStringList out;
    dbc.UseRecordOrder();
    for (dbc.GoToRecord(1); !dbc.Eof(); dbc.Skip(1)) {
        if (dbc.GetField(QStringLiteral("DESCR")).startsWith(QLatin1String("TEXT"))) {
            out << dbc.GetField(QStringLiteral("TEXT"));
        }
    }
    return out;
}

} // namespace

// R12 files (and 2D polylines of newer ones) write POLYLINE, VERTEX ... SEQEND: every vertex arrives.
TEST_F(ViewTest, OldStylePolylinesArriveWithEveryVertex) {
    const QByteArray vertices = "0\nVERTEX\n8\nMURI\n10\n0\n20\n0\n"
                                "0\nVERTEX\n8\nMURI\n10\n4\n20\n0\n"
                                "0\nVERTEX\n8\nMURI\n10\n4\n20\n3\n0\nSEQEND\n8\nMURI\n";
    const QByteArray r12 = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                           "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n$MODEL_"
                           "SPACE\n70\n0\n10\n0\n20\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n"
                           "0\nPOLYLINE\n8\nMURI\n66\n1\n70\n0\n" +
                           vertices + "0\nPOLYLINE\n8\nMURI\n66\n1\n70\n1\n" + vertices +
                           "0\nLINE\n8\nMURI\n10\n9\n20\n9\n11\n10\n21\n10\n"
                           "0\nENDSEC\n0\nEOF\n";
    const DxfModel model = DxfFile::readBytes(r12, QStringLiteral("r12.dxf"));
    EXPECT_TRUE(model.blocks.empty()); // the R12 model space is the drawing, not a block
    ASSERT_EQ(model.entities.size(), 3u);
    EXPECT_EQ(model.entities[0].kind, DxfEntity::Polyline);
    EXPECT_EQ(model.entities[0].points, (std::vector<QPointF>{{0, 0}, {4, 0}, {4, 3}}));
    EXPECT_EQ(model.entities[1].kind, DxfEntity::Polygon);
    EXPECT_EQ(model.entities[1].points, (std::vector<QPointF>{{0, 0}, {4, 0}, {4, 3}}));
    EXPECT_EQ(model.entities[2].kind, DxfEntity::Line);

    // A careless file without SEQEND: the next entity ends the polyline.
    QByteArray noSeqend = r12;
    noSeqend.replace("0\nSEQEND\n8\nMURI\n", "");
    const DxfModel careless = DxfFile::readBytes(noSeqend, QStringLiteral("r12.dxf"));
    ASSERT_EQ(careless.entities.size(), 3u);
    EXPECT_EQ(careless.entities[1].points.size(), 3u);
}

// Texts of older files are in the code page their header names; 2007 and later files are UTF-8.
TEST_F(ViewTest, DxfTextsAreReadByTheirCodePage) {
    struct Case {
        const char* what;
        QByteArray header;
        QByteArray text;
        QString expected;
    };
    const Case cases[] = {
        {"Central European", "9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1250\n", "St\xecny \x8e\x9a",
         QStringLiteral("Stěny Žš")},
        {"Western", "9\n$ACADVER\n1\nAC1009\n9\n$DWGCODEPAGE\n3\nANSI_1252\n",
         "\x80 5 \x96 \x8e\x9a \xb0"
         "C",
         QStringLiteral("€ 5 – Žš °C")},
        {"no code page named", "9\n$ACADVER\n1\nAC1009\n",
         "\x80 20\xb0"
         "C",
         QStringLiteral("€ 20°C")},
        {"2007 and later", "9\n$ACADVER\n1\nAC1021\n9\n$DWGCODEPAGE\n3\nANSI_1252\n", "Stěny €",
         QStringLiteral("Stěny €")},
        {"escapes, one beyond the first plane", "9\n$ACADVER\n1\nAC1015\n",
         "\\U+017Da \\U+1F600 \\U+00E9 \\U+D83D\\U+DE00", QStringLiteral("Ža 😀 é 😀")},
        {"an escape of eight digits, and four followed by hex letters", "9\n$ACADVER\n1\nAC1015\n",
         "\\U+0001f600! \\U+0001f600a \\U+00E9abcd", QStringLiteral("😀! 😀a éabcd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray dxf = "0\nSECTION\n2\nHEADER\n" + c.header + "0\nENDSEC\n" +
                               entities("0\nTEXT\n8\n0\n10\n1\n20\n2\n40\n0.5\n1\n" + c.text + "\n");
        const DxfModel model = DxfFile::readBytes(dxf, QStringLiteral("testi.dxf"));
        ASSERT_EQ(model.entities.size(), 1u);
        EXPECT_EQ(model.entities[0].text, c.expected);
    }
}

// A file cut short is damaged: imports and backgrounds refuse it, and the database keeps what it had.
TEST_F(ViewTest, ATruncatedOrFailingDxfChangesNothing) {
    dbc.DefineLayer(QStringLiteral("VECCHIO"), 3, 0);
    dbc.SetCurrentLayer(QStringLiteral("VECCHIO"));
    dbc.AddLine(QStringLiteral("vecchia"), 0, 0, 1, 1);
    dbc.AddText(QString(), 0, 0, QStringLiteral("L"), 1, 0, 0, QStringLiteral("resta"));
    const QStringList before = allRecords(dbc);

    QByteArray whole = entities("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n"
                                "0\nLINE\n8\n0\n10\n1\n20\n1\n11\n6\n21\n6\n");
    QByteArray longFont = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nLUNGO\n70\n0\n3\n" +
                          QByteArray(304, 'f') + "\n0\nENDTAB\n0\nENDSEC\n" + whole;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"no end mark", whole.left(whole.indexOf("0\nEOF"))},
        {"section not closed", whole.left(whole.indexOf("0\nENDSEC"))},
        {"cut inside an entity", whole.left(whole.size() / 2)},
        {"a font name longer than the field", longFont},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = folder.filePath(QStringLiteral("rotto.dxf"));
        writeBytes(file, c.bytes);
        EXPECT_THROW(dbc.ImportDrawing(file), AppError);
        EXPECT_EQ(allRecords(dbc), before);
    }

    // A background cut short is refused with the file named, not drawn in part.
    const QString cut = folder.filePath(QStringLiteral("sfondo.dxf"));
    writeBytes(cut, whole.left(whole.indexOf("0\nEOF")));
    try {
        dbc.AttachVectorBackground(QString(), cut, QStringLiteral("BK_Vect"));
        FAIL() << "a truncated background was drawn";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), ErrorCodes::DrawingImport);
        EXPECT_TRUE(e.message().contains(cut));
    }

    const QString good = folder.filePath(QStringLiteral("buono.dxf"));
    writeBytes(good, whole);
    dbc.ImportDrawing(good);
    EXPECT_EQ(dbc.RecordCount(), 3); // layer "0" and the two lines
}

// A count with trailing letters is taken by its leading number, as dxflib reads it, and capped.
TEST_F(ViewTest, ACountWithTrailingLettersIsCapped) {
    const QByteArray dxf =
        entities("0\nLWPOLYLINE\n8\n0\n90\n200000000x\n70\n0\n10\n0\n20\n0\n10\n1\n20\n1\n");
    const DxfModel model = DxfFile::readBytes(dxf, QStringLiteral("conteggio.dxf"));
    ASSERT_EQ(model.entities.size(), 1u);
    EXPECT_EQ(model.entities[0].points.size(), 2u);
}

// dxflib's line buffer holds 1,023 bytes: longer texts are read whole, a longer number refuses the
// file, and neither ever keeps the reader turning.
TEST_F(ViewTest, LinesLongerThanTheReadersBufferAreReadWholeOrRefused) {
    const QByteArray longText(1200, 'x');
    const QByteArray longName = QByteArray(1100, 'L');
    const QByteArray text = "0\nTEXT\n8\n" + longName + "\n10\n1\n20\n2\n40\n0.5\n1\n" + longText + "\n";
    // An MTEXT's chunks (group 3) and its last part (group 1), each longer than the buffer.
    const QByteArray mtext = "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n3\n" + QByteArray(1100, 'a') + "\n1\n" +
                             QByteArray(1050, 'b') + "\n";
    // A text holding the byte that marks a value set aside keeps it as written.
    const QByteArray marked = "0\nTEXT\n8\n0\n10\n1\n20\n2\n40\n0.5\n1\nA\x1F"
                              "0\x1F"
                              "B\n";
    const DxfModel model = DxfFile::readBytes(entities(text + mtext + marked), QStringLiteral("lunghe.dxf"));
    ASSERT_EQ(model.entities.size(), 3u);
    EXPECT_EQ(model.entities[0].text, QString::fromLatin1(longText));
    EXPECT_EQ(model.entities[0].layer, QString::fromLatin1(longName));
    EXPECT_EQ(model.entities[1].text, QString(1100, 'a') + QString(1050, 'b'));
    EXPECT_EQ(model.entities[2].text, QStringLiteral("A\x1F"
                                                     "0\x1F"
                                                     "B"));

    // A number longer than the buffer is damage, not a coordinate; padding around a short one is not.
    const QByteArray longNumber =
        entities("0\nLINE\n8\n0\n10\n" + QByteArray(1100, '1') + "\n20\n0\n11\n1\n21\n1\n");
    EXPECT_THROW(DxfFile::readBytes(longNumber, QStringLiteral("numero.dxf")), AppError);
    const QByteArray padded =
        entities("0\nLINE\n8\n0\n10\n" + QByteArray(1100, ' ') + "3\n20\n0\n11\n1\n21\n1\n");
    const DxfModel line = DxfFile::readBytes(padded, QStringLiteral("spazi.dxf"));
    ASSERT_EQ(line.entities.size(), 1u);
    EXPECT_EQ(line.entities[0].points.front(), QPointF(3, 0));

    // Imported, the long text is cut to the record's field between characters; the file reads.
    const QString file = folder.filePath(QStringLiteral("lunghe.dxf"));
    writeBytes(file, entities(text));
    dbc.ImportDrawing(file);
    EXPECT_EQ(texts(dbc), QStringList{QString(254, 'x')});
}

// Other programs see the text style's font in group 3 and keep the texts of polygons and inserts.
TEST_F(ViewTest, ExportCarriesFontsAndTheTextsOfPolygonsAndInserts) {
    dbc.DefineTextStyle(QStringLiteral("NUMERI"), QStringLiteral("romans.shx"), 400, 0, 1.0);
    dbc.BeginBlock(QStringLiteral("CENTRALE"));
    dbc.AddLine(QString(), 0, 0, 1, 0);
    dbc.EndBlock();
    dbc.BeginPolygon(QString(), 7, QStringLiteral("Zona nord"));
    dbc.AddVertex(0, 0);
    dbc.AddVertex(5, 0);
    dbc.AddVertex(5, 5);
    dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), 2, 2, 1, 1, 0, QStringLiteral("Caldaia 1"));
    const QString file = folder.filePath(QStringLiteral("export.dxf"));
    dbc.ExportDxf(file);

    const auto g = groups(readBytes(file));
    QMap<QByteArray, QByteArray> fontOfStyle;
    QMap<QByteArray, QByteArray> textOfEntity;
    QByteArray entity, name, app;
    for (const auto& [code, value] : g) {
        if (code == 0) {
            entity = value;
            name.clear();
        } else if (entity == "STYLE" && code == 2) {
            name = value;
        } else if (entity == "STYLE" && code == 3) {
            fontOfStyle[name] = value;
        } else if (code == 1001) {
            app = value;
        } else if (code == 1000 && app == "VENTILARI") {
            textOfEntity[entity] = value;
        }
    }
    EXPECT_EQ(fontOfStyle.value("NUMERI"), "romans.shx");
    EXPECT_EQ(fontOfStyle.value("Standard"), "txt");
    EXPECT_EQ(textOfEntity.value("LWPOLYLINE"), "Zona nord");
    EXPECT_EQ(textOfEntity.value("INSERT"), "Caldaia 1");
    // Still a drawing dxflib reads back whole.
    EXPECT_NO_THROW(DxfFile::read(file));
}

// A full disk while exporting: the previous export stays as it was and the reason is given.
TEST_F(ViewTest, AFailedExportLeavesThePreviousFile) {
    dbc.AddLine(QString(), 0, 0, 1, 1);
    const QString file = folder.filePath(QStringLiteral("pianta.dxf"));
    dbc.ExportDxf(file);
    const QByteArray before = readBytes(file);
    for (int i = 0; i < 200; ++i) {
        dbc.AddLine(QString(), i, 0, i, 10);
    }
    try {
        FileSizeLimit limit(static_cast<rlim_t>(before.size() + 100));
        dbc.ExportDxf(file);
        FAIL() << "the export cannot have been written";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(file));
        EXPECT_TRUE(e.message().contains(QStringLiteral("File too large"))) << qPrintable(e.message());
    }
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("pianta*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("pianta.dxf")});
}

// A coordinate too large for a DXF value is an error naming the entity; the previous file stays.
TEST_F(ViewTest, AnExportWithAnUnwritableNumberNamesTheEntity) {
    dbc.AddLine(QStringLiteral("buona"), 0, 0, 1, 1);
    const QString file = folder.filePath(QStringLiteral("pianta.dxf"));
    dbc.ExportDxf(file);
    const QByteArray before = readBytes(file);
    struct Case {
        const char* what;
        double x;
    };
    const Case cases[] = {
        {"a coordinate of 1e64", 1e64},
        {"a negative one of 1e63", -1e63},
        {"the largest", 1.7e308},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QStringLiteral("lontana%1").arg(&c - cases);
        dbc.AddLine(id, c.x, 0, 1, 1);
        try {
            dbc.ExportDxf(file);
            FAIL() << "the export cannot have been written";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), ErrorCodes::Overflow);
            EXPECT_TRUE(e.message().contains(file)) << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains(QStringLiteral("LINE ") + id)) << qPrintable(e.message());
        }
        EXPECT_EQ(readBytes(file), before);
        dbc.Seek(QStringLiteral("E") + id);
        ASSERT_TRUE(dbc.Found());
        dbc.DeleteRecord();
    }
    // A coordinate that fits is written and reads back the same.
    dbc.AddLine(QStringLiteral("grande"), 1e60, 0, 1, 1);
    dbc.ExportDxf(file);
    const DxfModel model = DxfFile::read(file);
    ASSERT_EQ(model.entities.size(), 2u);
    EXPECT_EQ(model.entities[1].points.front().x(), 1e60);
}
