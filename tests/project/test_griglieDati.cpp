// The grids under the plan as plain data: their column sets, the cell styles, the pipe corrections
// and the highlight of a pipe segment's lines.
#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "core/JobFiles.h"
#include "platform/cad/DrawingStore.h"
#include "project/GriglieDati.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GriglieDati;

namespace {

// "name:field:caption[:hidden][:format][:editable]" of every column, in order.
QStringList descrivi(const QList<ColonnaGriglia>& colonne) {
    QStringList righe;
    for (const ColonnaGriglia& c : colonne) {
        QString r =
            QStringLiteral("%1:%2:%3").arg(QLatin1String(c.nome), QLatin1String(c.campo)).arg(c.testo);
        if (c.nascosta) {
            r += QStringLiteral(":hidden");
        }
        // The first character decides: an empty format adds nothing to the text. The pointer is
        // read without a null check, so each column has to carry a format string, even an empty
        // one.
        if (*c.formato) {
            r += QLatin1Char(':') + QLatin1String(c.formato);
        }
        if (c.modificabile) {
            r += QStringLiteral(":editable");
        }
        righe << r;
    }
    return righe;
}

} // namespace

TEST(GriglieDati, ColumnSetsOfTheThreeGrids) {
    // A column's name and its field may differ: "Altezza TS" reads the field "Altezza Locale". The
    // third part is a caption number, not a text; hidden columns carry 0 there.
    EXPECT_EQ(descrivi(ColonneZone()),
              QStringList({"Zona:Zona:253", "Descrizione:Descrizione:254", "Sup_pianta:Sup_pianta:264",
                           "Altezza TS:Altezza Locale:265", "Temperatura:Temperatura:266",
                           "Fabbisogno:Fabbisogno:267"}));
    EXPECT_EQ(
        descrivi(ColonneVentilari()),
        QStringList({"ID:ID:0:hidden", "Zona:Zona:253", "Descrizione:Descrizione:254",
                     "id_zona:id_zona:0:hidden", "id_grafico:id_grafico:0:hidden", "Posizione:Posizione:255",
                     "Serie:Serie:256", "Grandezza:Grandezza:257", "PolaritaMotore:PolaritaMotore:258",
                     "DescrizioneModello:DescrizioneModello:259", "NumeroVentilari:NumeroVentilari:260",
                     "ResaTotale:ResaTotale:261", "Fabbisogno:Fabbisogno:262"}));
    EXPECT_EQ(
        descrivi(ColonneTubi()),
        QStringList({"Nodi:Nodi:269", "LunghezzaTot:LunghezzaTot:270:0.00",
                     "CorrLunghezza:CorrLunghezza:271:0.00:editable", "id_grafico:id_grafico:0:hidden",
                     "AltreCurve:AltreCurve:272:0:editable", "NomeTubo:NomeTubo:254", "DNTubo:DNTubo:273",
                     "Portata:Portata:274", "Velocita:Velocita:275", "DPBil:DPBil:276", "DPTermo:DPTermo:277",
                     "DPTubo:DPTubo:278", "DPValle:DPValle:279", "TuboImposto:TuboImposto:0:hidden"}));
}

TEST(GriglieDati, DemandRedOnlyAboveTheOutputAndImposedPipesByTheirFlag) {
    struct Caso {
        QVariant fabbisogno, resa;
        const char* stile;
    };
    // The last row proves that the comma counts as a decimal point: 1200.5 is above 1200 and gives
    // "rosso", while reading only up to the comma would give 1200, which is equal and so "Verde".
    const Caso casi[] = {
        {1000.0, 1000.0, "Verde"}, // equal is enough
        {1000.5, 1000.0, "rosso"}, // applied in lower case: the grid finds "Rosso"
        {900.0, 1000.0, "Verde"},
        {QVariant(), QVariant(), "Verde"}, // Nulls read as 0
        {500.0, QVariant(), "rosso"},
        {QStringLiteral("1200,5"), 1200.0, "rosso"}, // a stored text read as a number
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(StileFabbisogno(c.fabbisogno, c.resa), QLatin1String(c.stile))
            << c.fabbisogno.toString().toStdString();
    }
    EXPECT_EQ(StileTubo(1), StileImposto);
    EXPECT_EQ(StileTubo(true), StileImposto);
    EXPECT_EQ(StileTubo(0), StileLibero);
    // A Null flag counts as 0, so a pipe nobody has marked is free.
    EXPECT_EQ(StileTubo(QVariant()), StileLibero);
}

TEST(GriglieDati, CorrectionsTakeACommaOrAPointStoreEmptyAsZeroAndRefuseWords) {
    auto db = Database::inMemory();
    // Two rows with different values, so that an update reaching beyond its own segment, or
    // writing the wrong column, shows up.
    db->execScript("CREATE TABLE DatiTubiCalcolo (ID_Tratto INTEGER PRIMARY KEY, CorrLunghezza DOUBLE, "
                   "AltreCurve DOUBLE, LunghezzaTot DOUBLE);"
                   "INSERT INTO DatiTubiCalcolo VALUES (7, 2, 3, 10), (8, 4, 5, 20);");
    // A column name cannot be bound as a parameter, so it is put into the statement text; the id
    // is bound.
    const auto campo = [&](const char* nome, int id) {
        return db->scalar(
            QStringLiteral("SELECT %1 FROM DatiTubiCalcolo WHERE ID_Tratto = ?").arg(QLatin1String(nome)),
            {id});
    };
    ScriviCorrezione(*db, 7, QStringLiteral("CorrLunghezza"), QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(campo("CorrLunghezza", 7).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(campo("CorrLunghezza", 8).toDouble(), 4); // only the segment's own row
    ScriviCorrezione(*db, 7, QStringLiteral("AltreCurve"), QStringLiteral(" 2.0 "));
    EXPECT_DOUBLE_EQ(campo("AltreCurve", 7).toDouble(), 2);
    ScriviCorrezione(*db, 7, QStringLiteral("AltreCurve"), QString());
    EXPECT_EQ(campo("AltreCurve", 7).toDouble(), 0);
    EXPECT_FALSE(campo("AltreCurve", 7).isNull());

    try {
        ScriviCorrezione(*db, 7, QStringLiteral("CorrLunghezza"), QStringLiteral("abc"));
        // Reached only if nothing was thrown; without it, a word accepted silently would pass the
        // test.
        FAIL() << "a word was stored";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), ErrorCodes::TypeMismatch);
    }
    // The refused word leaves the earlier correction in place, so the check comes before the
    // write.
    EXPECT_DOUBLE_EQ(campo("CorrLunghezza", 7).toDouble(), 1.5);
    // A field outside the two corrections never reaches the statement.
    EXPECT_THROW(ScriviCorrezione(*db, 7, QStringLiteral("LunghezzaTot"), QStringLiteral("1")), AppError);
    // This name begins with a permitted field and then goes on, so matching only the beginning
    // would accept it.
    EXPECT_THROW(ScriviCorrezione(*db, 7, QStringLiteral("AltreCurve\" = 1; --"), QStringLiteral("1")),
                 AppError);
    EXPECT_DOUBLE_EQ(campo("LunghezzaTot", 7).toDouble(), 10);
}

TEST(GriglieDati, PipeHighlightRestoresTheOldSegmentAndKeepsItWhenTheNewOneHasNoLines) {
    QTemporaryDir cartella;
    const QString path = JobFiles::drawingBasePath(cartella.path(), QStringLiteral("DBCMain"));
    DrawingStore dbc;
    dbc.CreateDrawingDb(path);
    dbc.OpenDrawingDb(QString());
    auto db = Database::inMemory();
    // Segment 1 has two lines, segment 2 has one, and segment 9, used below, has none.
    db->execScript("CREATE TABLE DatiIDGraficiTubi (ID_Tratto INTEGER, id_grafico TEXT);"
                   "INSERT INTO DatiIDGraficiTubi VALUES (1, 'A1'), (1, 'A2'), (2, 'B1');");
    QStringList chiamate;
    const Evidenzia evidenzia = [&](const QString& id, int colore) {
        // Checked inside the callback because the drawing is open only while lines are being
        // recoloured; EvidenziaTratto has closed it again by the time it returns.
        EXPECT_TRUE(dbc.isOpen());
        chiamate << QStringLiteral("%1:%2").arg(id).arg(colore);
    };

    // The two numbers are the old and the new segment, and 0 as the old one means that nothing is
    // highlighted. The result is the id the caller has to pass as the old segment next time.
    EXPECT_EQ(EvidenziaTratto(dbc, *db, path, 0, 1, evidenzia), 1);
    EXPECT_EQ(chiamate, QStringList({"A1:1", "A2:1"}));
    EXPECT_FALSE(dbc.isOpen());

    chiamate.clear();
    // The old lines are restored with 256 before the new ones get 1. In the opposite order, a line
    // belonging to both segments would end up without its highlight.
    EXPECT_EQ(EvidenziaTratto(dbc, *db, path, 1, 2, evidenzia), 2);
    EXPECT_EQ(chiamate, QStringList({"A1:256", "A2:256", "B1:1"}));

    // A segment without lines: the old lines go back and the old id stays.
    chiamate.clear();
    // The result is 2, not 9, although B1 has already been restored: an id without lines is never
    // handed back as the highlighted one.
    EXPECT_EQ(EvidenziaTratto(dbc, *db, path, 2, 9, evidenzia), 2);
    EXPECT_EQ(chiamate, QStringList({"B1:256"}));

    // After the reset to 0 nothing old is restored.
    chiamate.clear();
    EXPECT_EQ(EvidenziaTratto(dbc, *db, path, 0, 1, evidenzia), 1);
    EXPECT_EQ(chiamate, QStringList({"A1:1", "A2:1"}));
}
