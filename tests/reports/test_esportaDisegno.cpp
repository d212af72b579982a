/*
 * Exports the drawing of a small prepared job to DXF and bitmap files and checks what ends up in
 * them. Most DXF tests write through EsportaDxf, read the file back into a DxfLetto and compare
 * layers, blocks, styles and entities; one hands the file to a separate Python reader instead.
 * Dialogs and message boxes are answered from a script, so an answer has to be queued before the
 * call that asks for it. The tests cover the plan alone, the plan over a background drawing with
 * its names mended, the choice of file and format, and failures, after which the job folder and
 * earlier files must be unchanged. The last test goes through the print dialog's own save button.
 */
#include "DisegniLavoro.h"
#include "LettoreDxfTest.h"
#include "core/AppError.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingControl.h"
#include "reports/DatabaseDxf.h"
#include "reports/EsportaDisegno.h"
#include "reports/ui/mStampe.h"
#include "shell/kit/sdBar.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"
#include "support/ModalDriver.h"
#include "support/PlainReportHost.h"
#include "support/ScriptedUserInterface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QtEndian>
#include <QtMath>
#include <gtest/gtest.h>

using namespace EsportaDisegno;

namespace {

// The layer name is compared exactly, case included. The result holds pointers, not copies, and
// the callers keep the parsed drawing in a local while they use them.
std::vector<const DxfLetto::Entita*> sulLayer(const DxfLetto& d, const std::string& tipo,
                                              const std::string& layer) {
    std::vector<const DxfLetto::Entita*> out;
    for (const auto* e : d.di(tipo)) {
        if (e->layer == layer) {
            out.push_back(e);
        }
    }
    return out;
}

// Selects by the name of the inserted block, so it also shows which inserts use a renamed one:
// VENTILAROP and VENTILAROP_1 are counted apart.
std::vector<const DxfLetto::Entita*> inserimentiDi(const DxfLetto& d, const std::string& blocco) {
    std::vector<const DxfLetto::Entita*> out;
    for (const auto* e : d.di("INSERT")) {
        if (e->blocco == blocco) {
            out.push_back(e);
        }
    }
    return out;
}

// No two of the names are equal without regard to case.
void distinti(const std::vector<std::string>& nomi, const char* cosa) {
    // Compared in upper case because DXF readers take names that differ only in case as the same.
    // Callers pass the plain name lists, since a container keyed by name could not show a repeated
    // one.
    QSet<QString> visti;
    for (const std::string& n : nomi) {
        const QString chiave = QString::fromStdString(n).toUpper();
        EXPECT_FALSE(visti.contains(chiave)) << cosa << " " << n << " twice";
        visti.insert(chiave);
    }
}

// Every layer an entity or a block member lies on is defined.
void layerDefiniti(const DxfLetto& d) {
    // Block members are checked as well as the drawing's own entities, because a renamed layer has
    // to be followed inside the blocks too.
    auto controlla = [&](const DxfLetto::Entita& e) {
        EXPECT_TRUE(d.layer.count(e.layer)) << e.tipo << " on undefined layer " << e.layer;
    };
    for (const auto& e : d.entita) {
        controlla(e);
    }
    for (const auto& [nome, membri] : d.blocchi) {
        for (const auto& e : membri) {
            controlla(e);
        }
    }
}

// Gives each test a fresh job, an output folder outside it and scripted answers. dxf is built from
// uscita, so it has to stay declared after it.
class EsportaDisegnoTest : public ::testing::Test {
protected:
    ScriptedUiScope ui;
    DisegniLavoro lavoro;
    QTemporaryDir uscita;
    QString dxf = uscita.filePath(QStringLiteral("pianta.dxf"));

    // Exports and reads the result back. An AppError from the export is not caught here, so tests
    // that expect a failure call EsportaDxf themselves.
    DxfLetto esporta(const Sorgenti& s) {
        EsportaDxf(s, dxf);
        bool letto = false;
        DxfLetto d = LettoreDxfTest::leggi(dxf, &letto);
        EXPECT_TRUE(letto);
        return d;
    }
};

} // namespace

TEST_F(EsportaDisegnoTest, WithoutABackgroundThePlanKeepsItsNamesAndGainsTheSymbols) {
    // A change the window made to the plan and has not written yet goes into the export.
    DrawingStore finestra;
    finestra.SelectWorkArea(1);
    finestra.OpenDrawingDb(lavoro.main);
    finestra.SetCurrentLayer(QStringLiteral("ZONA"));
    finestra.AddLine(QString(), 7, 7, 77, 77);
    // Taken while the new line is still unwritten, so an export that saved it into the job would
    // show up as a difference in the comparison at the end.
    const auto prima = lavoro.contenuto();

    const DxfLetto d = esporta(lavoro.sorgenti);

    for (const char* l :
         {"0", "LOCALE", "PILASTRO", "ZONA", "ANDATARITORNO", "TERMOSTRISCE", "LineeVentilari"}) {
        EXPECT_TRUE(d.layer.count(l)) << l;
    }
    EXPECT_EQ(d.layer.at("TERMOSTRISCE").colore, 7);
    layerDefiniti(d);
    for (const char* s : {"STILE1", "NUMERIANDATA", "NUMERIRITORNO", "NUMERITERMO"}) {
        EXPECT_NE(std::find(d.stili.begin(), d.stili.end(), s), d.stili.end()) << s;
    }
    for (const char* b : {"PILASTRO", "CENTRALE", "TERMOSTRISCIA", "VENTILAROSC", "VENTILAROSA", "VENTILAROP",
                          "VENTILAROSBP", "ATTACCO"}) {
        EXPECT_TRUE(d.blocchi.count(b)) << b;
    }
    // The lists in file order are used here, not the maps looked up above, so that a name defined
    // twice is seen.
    distinti(d.ordineBlocchi, "block");
    distinti(d.ordineLayer, "layer");
    distinti(d.stili, "style");

    // The wall unit, its two attachments and its label; the door unit.
    const auto parete = inserimentiDi(d, "VENTILAROP");
    // ASSERT rather than EXPECT, because the lines below read element 0 and must not run on an
    // empty result.
    ASSERT_EQ(parete.size(), 1U);
    EXPECT_EQ(parete[0]->layer, "TERMOSTRISCE");
    EXPECT_DOUBLE_EQ(parete[0]->punti[0], 1500);
    EXPECT_DOUBLE_EQ(parete[0]->punti[1], 800);
    EXPECT_DOUBLE_EQ(parete[0]->scalaX, 100);
    EXPECT_DOUBLE_EQ(parete[0]->scalaY, 100);
    // An insert's angle is in degrees, while the label's further down is in radians: the same 30
    // degrees come back there as about 0.5236.
    EXPECT_DOUBLE_EQ(parete[0]->rotazione, 30);
    EXPECT_EQ(inserimentiDi(d, "ATTACCO").size(), 2U);
    ASSERT_EQ(inserimentiDi(d, "VENTILAROSBP").size(), 1U);
    EXPECT_EQ(inserimentiDi(d, "VENTILAROSBP")[0]->layer, "TERMOSTRISCE");
    const auto etichette = sulLayer(d, "TEXT", "TERMOSTRISCE");
    ASSERT_EQ(etichette.size(), 1U);
    EXPECT_EQ(etichette[0]->testo, "V1");
    EXPECT_EQ(etichette[0]->allineamento, 1);
    EXPECT_DOUBLE_EQ(etichette[0]->altezza, 40);
    EXPECT_DOUBLE_EQ(etichette[0]->punti[0], 1500);
    // The label keeps the unit's x and sits 100 above it, at 900 against 800.
    EXPECT_DOUBLE_EQ(etichette[0]->punti[1], 900);
    EXPECT_NEAR(etichette[0]->rotazione, qDegreesToRadians(30.0), 1e-12)
        << "a text's angle as dxflib gives it";
    EXPECT_EQ(etichette[0]->stile, "NUMERITERMO");

    // The plan as it is: the boiler room keeps its turn, the zone is a closed outline of four vertices.
    ASSERT_EQ(inserimentiDi(d, "CENTRALE").size(), 1U);
    EXPECT_DOUBLE_EQ(inserimentiDi(d, "CENTRALE")[0]->rotazione, 90);
    const auto zone = sulLayer(d, "POLYLINE", "ZONA");
    ASSERT_EQ(zone.size(), 1U);
    EXPECT_TRUE(zone[0]->chiusa);
    // Eight numbers are four x, y pairs. The closing side comes from the closed flag; a repeated
    // first vertex would give ten.
    EXPECT_EQ(zone[0]->punti.size(), 8U);
    EXPECT_EQ(sulLayer(d, "LINE", "ZONA").size(), 1U) << "the change not yet written";

    EXPECT_EQ(lavoro.contenuto(), prima) << "the job folder is only read";
}

TEST_F(EsportaDisegnoTest, TheZoneStepTurnsOnlyZonePolygonsIntoOutlines) {
    // An id of no entity, an empty id and the id of a line are passed over.
    DrawingStore dbc;
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(lavoro.main);
    dbc.AddLine(QString(), 0, 0, 1, 1);
    const QString idLinea = dbc.CurrentId().trimmed();
    dbc.OpenDrawingDb(QString());
    Sorgenti s = lavoro.sorgenti;
    // Only the last id belongs to a zone polygon. The other three must neither stop the export nor
    // turn into outlines, and they come first so that the real one is reached after them.
    s.IdGraficiZone = {QStringLiteral("XXXXXXXX"), QString(), idLinea, lavoro.idZona};

    DrawingControl copia;
    copia.OpenScratchDb();
    EsportaDxf(s, dxf);
    // The exported file is read back into a scratch database, so the check works on the records
    // that an import makes of the outlines.
    copia.ImportDrawing(dxf);
    int contorni = 0;
    // Seek goes to the first record of section E, and the loop runs until the cursor leaves that
    // section. The Skip at its end is what moves it on.
    copia.Seek(QStringLiteral("E"));
    while (DrawingCursor::inSection(copia, QStringLiteral("E"))) {
        const QString descr = copia.GetField(QStringLiteral("DESCR"));
        if (descr.startsWith(QLatin1String("POLYGON"))) {
            // The kind is padded to ten characters before the number: POLYGON and three blanks,
            // then 7.
            EXPECT_EQ(descr, QStringLiteral("POLYGON   7"));
            ++contorni;
        }
        copia.Skip(1);
    }
    // Two is the number of polygons in the plan, as the test with the background also finds. The
    // line's id has added none.
    EXPECT_EQ(contorni, 2);
}

TEST_F(EsportaDisegnoTest, TheBackgroundQuestionComesOnlyForAVectorBackgroundWithAFile) {
    struct Case {
        std::int16_t opzione;
        bool conFile;
        bool chiede;
    };
    const QString sfondo = uscita.filePath(QStringLiteral("sfondo.dxf"));
    // An export of the same job serves as a valid vector background, so the cases differ only in
    // the option and in whether a file is named.
    EsportaDxf(lavoro.sorgenti, sfondo);
    // Only option 3 together with a file asks. Options 1 and 2 have a file and do not ask, and
    // option 3 without one has nothing to ask about.
    for (const Case c :
         {Case{1, true, false}, Case{2, true, false}, Case{3, false, false}, Case{3, true, true}}) {
        SCOPED_TRACE(c.opzione);
        Sorgenti s = lavoro.sorgenti;
        s.OpzioneSfondo = c.opzione;
        s.NomeFileSfondo = c.conFile ? sfondo : QString();
        // The boxes of earlier cases stay in the list, so each case counts only those added since
        // this point.
        const std::size_t prima = ui->boxes().size();
        if (c.chiede) {
            ui->answer(MsgBox::No);
        }
        const DxfLetto d = esporta(s);
        ASSERT_EQ(ui->boxes().size() - prima, c.chiede ? 1U : 0U);
        if (c.chiede) {
            EXPECT_EQ(ui->boxes().back().buttons, MsgBox::YesNo);
            EXPECT_EQ(ui->boxes().back().icon, MsgBox::Question);
        }
        // No background: the plan's own layers and one copy of each symbol.
        EXPECT_TRUE(d.layer.count("ZONA"));
        EXPECT_EQ(inserimentiDi(d, "VENTILAROP").size(), 1U);
    }
}

TEST_F(EsportaDisegnoTest, WithTheBackgroundThePlanIsDrawnAgainOnTheSymbolLayer) {
    // A background whose names need mending: blanks, brackets, a stop, two names made equal, a nested
    // insert, a polygon.
    const QString sfondo = uscita.filePath(QStringLiteral("sfondo.dxf"));
    {
        DrawingControl bg;
        bg.OpenScratchDb();
        bg.DefineLayer(QStringLiteral("0"), 7, 0);
        // Each unsuitable character becomes one underscore, without merging: the blank and the
        // opening bracket give two, the closing bracket and the stop two more, hence
        // Muro_esterno__1__a.
        bg.DefineLayer(QStringLiteral("Muro esterno (1).a"), 2, 0);
        bg.DefineLayer(QStringLiteral("A.B"), 3, 0);
        // A.B and A-B both mend to A_B. The one defined first keeps that name and this one becomes
        // A_B_1.
        bg.DefineLayer(QStringLiteral("A-B"), 4, 0);
        bg.DefineLayer(QStringLiteral("Quote"), 5, 0);
        bg.SetCurrentLayer(QStringLiteral("Muro esterno (1).a"));
        bg.BeginBlock(QStringLiteral("Anta/1"));
        bg.AddLine(QString(), 0, 0, 90, 0);
        bg.EndBlock();
        bg.BeginBlock(QStringLiteral("Porta+1"));
        // The insert refers to a block whose name is about to change from Anta/1 to Anta_1, so the
        // reference has to follow the new name.
        bg.InsertBlock(QString(), QStringLiteral("Anta/1"), 0, 0, 1, 1, 0, QString());
        bg.AddLine(QString(), 0, 0, 0, 90);
        bg.EndBlock();
        bg.InsertBlock(QString(), QStringLiteral("Porta+1"), 3000, 500, 1, 1, 0, QString());
        // The polygon lies on A.B and is looked for on A_B at the end, which shows that entities
        // move along with their renamed layer.
        bg.SetCurrentLayer(QStringLiteral("A.B"));
        bg.BeginPolygon(QString(), 7, QString());
        for (auto [x, y] : {std::pair{-10, -10}, {-10, 2010}, {3010, 2010}, {3010, -10}}) {
            bg.AddVertex(x, y);
        }
        bg.ExportDxf(sfondo);
    }
    Sorgenti s = lavoro.sorgenti;
    s.OpzioneSfondo = 3;
    s.NomeFileSfondo = sfondo;
    ui->answer(MsgBox::Yes);
    const DxfLetto d = esporta(s);

    for (const char* l :
         {"0", "Muro_esterno__1__a", "A_B", "A_B_1", "Quote", "TERMOSTRISCE", "LineeVentilari"}) {
        EXPECT_TRUE(d.layer.count(l)) << l;
    }
    // ZONA and LOCALE are the plan's own layers. They must be missing because its entities are
    // drawn on TERMOSTRISCE here, and the old background name because it was mended.
    for (const char* l : {"ZONA", "LOCALE", "Muro esterno (1).a"}) {
        EXPECT_FALSE(d.layer.count(l)) << l;
    }
    layerDefiniti(d);
    // The nested insert still finds its block under the mended name.
    ASSERT_TRUE(d.blocchi.count("Porta_1"));
    const auto& porta = d.blocchi.at("Porta_1");
    ASSERT_FALSE(porta.empty());
    // The insert was added to the block before the line, so it is the first member.
    EXPECT_EQ(porta[0].tipo, "INSERT");
    EXPECT_EQ(porta[0].blocco, "Anta_1");
    EXPECT_TRUE(d.blocchi.count("Anta_1"));
    EXPECT_EQ(inserimentiDi(d, "Porta_1").size(), 1U);
    for (const char* st : {"NUMERIANDATA", "NUMERIRITORNO", "NUMERITERMO"}) {
        EXPECT_NE(std::find(d.stili.begin(), d.stili.end(), st), d.stili.end()) << st;
    }

    // The plan again on TERMOSTRISCE: pillar, boiler room (still turned), the coloured line, the text,
    // the two polygons as closed outlines; polygons give no texts.
    ASSERT_EQ(inserimentiDi(d, "CENTRALE").size(), 1U);
    EXPECT_EQ(inserimentiDi(d, "CENTRALE")[0]->layer, "TERMOSTRISCE");
    EXPECT_DOUBLE_EQ(inserimentiDi(d, "CENTRALE")[0]->rotazione, 90);
    EXPECT_EQ(inserimentiDi(d, "PILASTRO").size(), 1U);
    const auto linee = sulLayer(d, "LINE", "TERMOSTRISCE");
    ASSERT_EQ(linee.size(), 1U);
    EXPECT_EQ(linee[0]->colore, 5);
    std::vector<std::string> testi;
    for (const auto* t : sulLayer(d, "TEXT", "TERMOSTRISCE")) {
        testi.push_back(t->testo);
        EXPECT_EQ(t->allineamento, 1);
    }
    // Sorted so that the comparison does not depend on the order in which the texts are written.
    // Nota comes from the plan, V1 is the unit's label.
    std::sort(testi.begin(), testi.end());
    EXPECT_EQ(testi, (std::vector<std::string>{"Nota", "V1"}));
    const auto poligoni = sulLayer(d, "POLYLINE", "TERMOSTRISCE");
    // The background's polygon is not among these two; it stays on its own layer and is counted
    // separately below.
    ASSERT_EQ(poligoni.size(), 2U);
    for (const auto* p : poligoni) {
        EXPECT_TRUE(p->chiusa);
        EXPECT_EQ(p->punti.size(), 8U);
    }
    // The background's own outline is still there, on its mended layer.
    EXPECT_EQ(sulLayer(d, "POLYLINE", "A_B").size(), 1U);
}

TEST_F(EsportaDisegnoTest, AnEarlierExportAsBackgroundRepeatsNoName) {
    const QString prima = uscita.filePath(QStringLiteral("prima.dxf"));
    // An earlier export defines the same layers, blocks and styles as the new one, so this
    // background clashes with the export's own names instead of only holding awkward ones.
    EsportaDxf(lavoro.sorgenti, prima);
    Sorgenti s = lavoro.sorgenti;
    s.OpzioneSfondo = 3;
    s.NomeFileSfondo = prima;
    ui->answer(MsgBox::Yes);
    const DxfLetto d = esporta(s);
    distinti(d.ordineBlocchi, "block");
    distinti(d.ordineLayer, "layer");
    distinti(d.stili, "style");
    // The export's own inserts name the export's blocks; the background's keep theirs, renamed.
    EXPECT_EQ(inserimentiDi(d, "VENTILAROP").size(), 1U);
    EXPECT_EQ(inserimentiDi(d, "VENTILAROP")[0]->layer, "TERMOSTRISCE");
    // The export keeps its plain names and the background gets the suffix, for the block as well
    // as for the layer that the insert lies on.
    EXPECT_EQ(inserimentiDi(d, "VENTILAROP_1").size(), 1U);
    EXPECT_EQ(inserimentiDi(d, "VENTILAROP_1")[0]->layer, "TERMOSTRISCE_1");
}

TEST(NormalizzaLayerSfondo, MendsOnlyLayerBlockAndStyleNames) {
    DrawingStore dbc;
    dbc.OpenScratchDb();
    dbc.DefineLayer(QStringLiteral("0"), 7, 0);
    dbc.DefineLayer(QStringLiteral("Piano terra"), 7, 0);
    dbc.DefineLayer(QStringLiteral("Pulito"), 7, 0);
    // Twenty characters to replace, the last of them the blank, and then an x that stays: the
    // result is twenty underscores and x.
    dbc.DefineLayer(QStringLiteral(".,;()?/!%&[]+-*\\|^' x"), 7, 0);
    // Nothing in this database clashes with this name. It gets _1 because the export will add its
    // own LineeVentilari, which differs only in case; the style numeritermo below is renamed in
    // the same way because of NUMERITERMO.
    dbc.DefineLayer(QStringLiteral("lineeventilari"), 7, 0);
    dbc.DefineTextStyle(QStringLiteral("numeritermo"), QStringLiteral("Arial"), 400, 0, 1);
    dbc.BeginBlock(QStringLiteral("Blocco 1"));
    dbc.AddLine(QString(), 0, 0, 1, 1);
    dbc.EndBlock();
    dbc.BeginBlock(QStringLiteral("Esterno"));
    dbc.InsertBlock(QString(), QStringLiteral("Blocco 1"), 0, 0, 1, 1, 0, QString());
    dbc.EndBlock();
    // A polygon's record text contains blanks too. It has to stay POLYGON and three blanks, so the
    // mending may touch DESCR only in records that hold a name.
    dbc.BeginPolygon(QString(), 7, QString());
    dbc.AddVertex(0, 0);

    EsportaDisegno::NormalizzaLayerSfondo(dbc);

    QStringList layer, blocchi, stili, entita, membri;
    // The expected lists are compared in a fixed order, so the records are walked in key order.
    dbc.UseKeyOrder();
    while (!dbc.Eof()) {
        // SECTION tells what a record holds: L a layer, N a block name, S a style, E an entity, B
        // a block member. Other sections fall in with the entities, which does no harm because
        // that list is only searched for one value.
        const QString sezione = dbc.GetField(QStringLiteral("SECTION"));
        const QString descr = dbc.GetField(QStringLiteral("DESCR"));
        (sezione == "L"   ? layer
         : sezione == "N" ? blocchi
         : sezione == "S" ? stili
         : sezione == "E" ? entita
         : sezione == "B" ? membri
                          : entita)
            .push_back(descr);
        dbc.Skip(1);
    }
    // Joined into one string so that a failure prints the whole list at once.
    EXPECT_EQ(layer.join('|').toStdString(),
              (QStringList{"0", "Piano_terra", "Pulito", QString(20, '_') + "x", "lineeventilari_1"})
                  .join('|')
                  .toStdString());
    EXPECT_EQ(blocchi.join('|').toStdString(), "Blocco_1|Esterno");
    EXPECT_EQ(stili.join('|').toStdString(), "numeritermo_1");
    EXPECT_TRUE(entita.contains(QStringLiteral("POLYGON   7")));
    // A member keeps its kind and the id of the block it inserts.
    EXPECT_TRUE(std::any_of(membri.begin(), membri.end(),
                            [](const QString& m) { return m.startsWith(QLatin1String("INSERT    ")); }));
}

TEST(DatabaseDxf, APlanWithoutPolygonsGivesNoListAndWritesNothing) {
    DrawingStore dbc;
    dbc.OpenScratchDb();
    dbc.AddLine(QString(), 0, 0, 1, 1);
    dbc.BeginPolygon(QString(), 1, QString()); // no vertices: left out
    EXPECT_TRUE(DatabaseDxf::LeggiPoligoniPerDxf(dbc).empty());
    // Counted after the reading above, so the comparison covers only the write with an empty list.
    const long prima = dbc.RecordCount();
    DatabaseDxf::ScriviPoligoniDxf(dbc, {});
    EXPECT_EQ(dbc.RecordCount(), prima);
}

TEST(DatabaseDxf, AnEmptyBlockIdMapsNothing) {
    DisegniLavoro lavoro;
    DatabaseDxf::IdBlocchi ids; // a converted job that kept no ids
    DrawingStore termo, dxf;
    // The symbols come from the job's second drawing, opened for reading, and are copied into the
    // scratch drawing dxf.
    termo.OpenDrawingDbForReading(lavoro.termo);
    dxf.OpenScratchDb();
    dxf.DefineLayer(QStringLiteral("TERMOSTRISCE"), 7, 2);
    DatabaseDxf::DefinisciBlocchiDxf(dxf, false);
    // The layer and the block definitions above add records of their own, so the count starts only
    // after them.
    const long prima = dxf.RecordCount();
    DatabaseDxf::CopiaSimboliVentilari(dxf, termo, ids);
    // The inserts need a block id to find their block and are passed over without one. The label
    // is a text and needs none, so it is the single new record.
    EXPECT_EQ(dxf.RecordCount() - prima, 1) << "only the label";
}

TEST(FileScelto, TheNameDecidesTheFormatAndTheFilterOnlyAMissingSuffix) {
    // scelto is the name as typed and bitmap the filter chosen in the dialog; percorso and
    // comeBitmap are the path and format that must come out.
    struct Case {
        const char* scelto;
        bool bitmap; // filter chosen
        const char* percorso;
        bool comeBitmap;
    };
    // Blanks around the name go and its case stays. A suffix decides alone, even against the
    // filter: .bmp in any case means a bitmap, .dxf and .txt do not. Without a suffix the filter
    // adds one, and a trailing dot is not doubled, so "pianta." becomes pianta.bmp. With two
    // suffixes the last one counts.
    const Case cases[] = {
        {" /x/pianta.bmp ", false, "/x/pianta.bmp", true},
        {"/x/pianta.BMP", false, "/x/pianta.BMP", true},
        {"/x/pianta.Bmp", true, "/x/pianta.Bmp", true},
        {"/x/pianta.dxf", true, "/x/pianta.dxf", false},
        {"/x/pianta.txt", true, "/x/pianta.txt", false},
        {"/x/pianta", true, "/x/pianta.bmp", true},
        {"/x/pianta", false, "/x/pianta.dxf", false},
        {"/x/pianta.", true, "/x/pianta.bmp", true},
        {"/x/pianta.bmp.dxf", true, "/x/pianta.bmp.dxf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scelto);
        const auto f = FileScelto(QString::fromUtf8(c.scelto), c.bitmap ? FiltroBitmap() : FiltroDxf());
        // No result is a possible answer, as for the blank name below, so it is checked before f
        // is dereferenced.
        ASSERT_TRUE(f);
        EXPECT_EQ(f->percorso, QString::fromUtf8(c.percorso));
        EXPECT_EQ(f->bitmap, c.comeBitmap);
    }
    EXPECT_FALSE(FileScelto(QStringLiteral("  "), FiltroDxf()));
}

TEST(ChiediFileDisegno, AsksInTheJobFolderWithBothFiltersAndCancelDoesNothing) {
    ScriptedUiScope ui;
    // An empty file name stands for a cancelled dialog. The result must then be empty, with no
    // message box.
    ui->answerFile(QString());
    EXPECT_FALSE(ChiediFileDisegno(QStringLiteral("Capannone"), QStringLiteral("/lavori/Capannone/")));
    ASSERT_EQ(ui->fileDialogs().size(), 1U);
    const FileDialogRequest& r = ui->fileDialogs()[0];
    EXPECT_EQ(r.title, QStringLiteral("Salva file disegno"));
    EXPECT_EQ(r.fileName, QStringLiteral("Capannone"));
    EXPECT_EQ(r.directory, QStringLiteral("/lavori/Capannone/"));
    EXPECT_EQ(r.filter, QStringLiteral("File DXF (*.dxf);;File Bitmap (*.bmp)"));
    EXPECT_EQ(r.defaultSuffix, QStringLiteral("dxf"));
    EXPECT_TRUE(ui->boxes().empty());

    // The second argument is the filter picked in the dialog. The name has no suffix, so the
    // filter is what makes this a bitmap.
    ui->answerFile(QStringLiteral("/tmp/pianta"), FiltroBitmap());
    const auto f = ChiediFileDisegno(QStringLiteral("Capannone"), QStringLiteral("/lavori/Capannone/"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->percorso, QStringLiteral("/tmp/pianta.bmp"));
    EXPECT_TRUE(f->bitmap);
}

TEST_F(EsportaDisegnoTest, TheBitmapIsTheViewAndTheClipboardIsLeftAlone) {
    // A marker text: if the export went through the clipboard, this would no longer be there
    // afterwards.
    QGuiApplication::clipboard()->setText(QStringLiteral("tenuto"));
    // Odd and unequal sides, so that swapped sides or a size taken from elsewhere would be
    // noticed.
    QImage vista(321, 203, QImage::Format_RGB32);
    vista.fill(Qt::white);
    const QString bmp = uscita.filePath(QStringLiteral("pianta.bmp"));
    ui->answer(MsgBox::Ok);
    // The view is passed as a function that returns the image, so the test can supply its own
    // without a window.
    Esporta({bmp, true}, lavoro.sorgenti, [&] { return vista; });

    const QByteArray b = fileBytes(bmp);
    // The header fields read below end at byte 26: the height is four bytes long and starts at 22.
    ASSERT_GT(b.size(), 26);
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 18), 321);
    // A BMP height may be negative, which means that the rows run from top to bottom, so only its
    // size is compared.
    EXPECT_EQ(std::abs(qFromLittleEndian<qint32>(b.constData() + 22)), 203);
    EXPECT_EQ(QImage(bmp).size(), QSize(321, 203));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("tenuto"));
    ASSERT_EQ(ui->boxes().size(), 1U);
    EXPECT_EQ(ui->boxes()[0].text, QStringLiteral("File\n") + bmp + QStringLiteral("\nSalvato."));
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::OkOnly);
    EXPECT_EQ(ui->boxes()[0].icon, MsgBox::NoIcon);
}

TEST_F(EsportaDisegnoTest, FailuresLeaveTheJobFolderAndAnEarlierFileAsTheyWere) {
    const auto prima = lavoro.contenuto();
    // A job file as the target, either format: refused with the failure message.
    PlainReportHost host = lavoro.ospite();
    // A valid view, so that the refusals below can only come from the target file and not from an
    // empty image.
    host.vista = QImage(8, 8, QImage::Format_RGB32);
    // Two job files in two formats give four attempts. Each must end with a critical message that
    // names the file, and the comparison with prima further down shows that both files are still
    // intact.
    for (const QString& f : {JobFiles::dbfPath(lavoro.main), JobFiles::jobDatabasePath(lavoro.dir.path())}) {
        for (bool bitmap : {false, true}) {
            ui->answer(MsgBox::Ok);
            SalvaDisegno(host, {f, bitmap});
            EXPECT_EQ(ui->boxes().back().icon, MsgBox::Critical);
            EXPECT_TRUE(ui->boxes().back().text.contains(f));
        }
    }
    // A bitmap of an empty view, or into a folder that is not there: the message, no file.
    host.vista = QImage();
    const QString vuota = uscita.filePath(QStringLiteral("vuota.bmp"));
    ui->answer(MsgBox::Ok);
    SalvaDisegno(host, {vuota, true});
    EXPECT_EQ(ui->boxes().back().icon, MsgBox::Critical);
    EXPECT_FALSE(QFile::exists(vuota));
    const QString senzaCartella = uscita.filePath(QStringLiteral("manca/pianta.dxf"));
    ui->answer(MsgBox::Ok);
    SalvaDisegno(host, {senzaCartella, false});
    EXPECT_EQ(ui->boxes().back().icon, MsgBox::Critical);
    EXPECT_TRUE(ui->boxes().back().text.contains(senzaCartella));
    // A background that fails half-way through the run: truncated.
    const QString rotto = uscita.filePath(QStringLiteral("rotto.dxf"));
    EsportaDxf(lavoro.sorgenti, rotto);
    // Half of a valid export: the file exists and starts correctly, so the fault is met only while
    // the background is being read.
    writeFileBytes(rotto, fileBytes(rotto).left(fileBytes(rotto).size() / 2));
    Sorgenti s = lavoro.sorgenti;
    s.OpzioneSfondo = 3;
    s.NomeFileSfondo = rotto;
    ui->answer(MsgBox::Yes);
    // EsportaDxf reports a failure by throwing, while SalvaDisegno above turns it into a message.
    // No file may be left under the target name, which has not been written before in this test.
    EXPECT_THROW(EsportaDxf(s, dxf), AppError);
    EXPECT_FALSE(QFile::exists(dxf));
    EXPECT_EQ(lavoro.contenuto(), prima);

    // A write that runs out of room keeps the earlier files whole.
    EsportaDxf(lavoro.sorgenti, dxf);
    const QString bmp = uscita.filePath(QStringLiteral("pianta.bmp"));
    QImage vista(300, 300, QImage::Format_RGB32);
    vista.fill(Qt::red);
    // Both files now exist in good form, and their bytes are kept to compare after the failed
    // writes.
    ScriviBitmap(vista, bmp);
    const QByteArray dxfPrima = fileBytes(dxf), bmpPrima = fileBytes(bmp);
    {
        // The limit holds only inside these braces, so the files are read again and compared once
        // it is lifted.
        FileSizeLimit limite(1000);
        EXPECT_THROW(EsportaDxf(lavoro.sorgenti, dxf), AppError);
        EXPECT_THROW(ScriviBitmap(vista, bmp), AppError);
    }
    EXPECT_EQ(fileBytes(dxf), dxfPrima);
    EXPECT_EQ(fileBytes(bmp), bmpPrima);
    // The three files are rotto.dxf, pianta.dxf and pianta.bmp. vuota.bmp and the one in the
    // missing folder were never created, and a fourth would be a leftover of a failed write.
    EXPECT_EQ(QDir(uscita.path()).entryList(QDir::Files).size(), 3U) << "no temporary file left";
    EXPECT_EQ(lavoro.contenuto(), prima);
}

TEST_F(EsportaDisegnoTest, EachOutputsFailureNamesTheOutputTheFileAndTheReason) {
    PlainReportHost host = lavoro.ospite();
    const QString manca = uscita.filePath(QStringLiteral("manca/pianta"));
    // uscita and motivo are text numbers for modLingua::Testo, so the expected message follows the
    // texts in use instead of repeating them here.
    struct Caso {
        const char* cosa;
        FileDisegno file;
        QImage vista;
        int uscita; // the output's text
        int motivo; // the reason's text
    };
    // 970 goes with a failed DXF and 971 with a failed bitmap. The reasons are 968 for the missing
    // folder, 978 for the job file as a target and 979 for the empty view.
    const Caso casi[] = {
        {"DXF, folder missing",
         {manca + QStringLiteral(".dxf"), false},
         QImage(8, 8, QImage::Format_RGB32),
         970,
         968},
        {"bitmap, folder missing",
         {manca + QStringLiteral(".bmp"), true},
         QImage(8, 8, QImage::Format_RGB32),
         971,
         968},
        {"DXF over a job file",
         {JobFiles::dbfPath(lavoro.main), false},
         QImage(8, 8, QImage::Format_RGB32),
         970,
         978},
        {"bitmap of an empty view", {uscita.filePath(QStringLiteral("vuota.bmp")), true}, QImage(), 971, 979},
    };
    for (const Caso& c : casi) {
        // A new script for each case, so the list of boxes starts empty and exactly one is
        // expected.
        ScriptedUiScope locale;
        host.vista = c.vista;
        locale->answer(MsgBox::Ok);
        SalvaDisegno(host, c.file);
        ASSERT_EQ(locale->boxes().size(), 1u) << c.cosa;
        // The message has three lines: what could not be written, the path, and why.
        EXPECT_EQ(locale->boxes()[0].text, modLingua::Testo(c.uscita) + QLatin1Char('\n') + c.file.percorso +
                                               QLatin1Char('\n') + modLingua::Testo(c.motivo))
            << c.cosa;
        EXPECT_EQ(locale->boxes()[0].icon, MsgBox::Critical) << c.cosa;
    }
}

TEST_F(EsportaDisegnoTest, AnotherDxfReaderFindsNoFaultInTheExport) {
    Sorgenti s = lavoro.sorgenti;
    const QString sfondo = uscita.filePath(QStringLiteral("sfondo.dxf"));
    // The plan alone, written first, is then the background of the second export, so both files
    // exist for the reader and the second has clashing names to sort out.
    EsportaDxf(s, sfondo);
    s.OpzioneSfondo = 3;
    s.NomeFileSfondo = sfondo;
    ui->answer(MsgBox::Yes);
    EsportaDxf(s, dxf);
    // The script prints one label and value per line for the checks below. Besides the reader's
    // audit it walks the raw pairs of code and value lines and collects the handles, which are
    // hexadecimal under codes 5 and 105. The value after $HANDSEED also has code 5 and is left
    // out, since it has to be one above the highest handle. Block names starting with * are not
    // counted as duplicates, and only inserts in model space are counted.
    const char* script = R"(
import sys, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
print("fixes", len(auditor.fixes))
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
pairs = list(zip(lines[0::2], lines[1::2]))
handles = [int(v, 16) for (c, v), (pc, pv) in zip(pairs[1:], pairs) if c.strip() in ("5", "105") and pv != "$HANDSEED"]
print("seed above every handle", int(doc.header["$HANDSEED"], 16) == max(handles) + 1)
# Readers that size their page from the extents (LibreOffice Draw) refuse a file without them.
print("extents", "$EXTMIN" in doc.header and doc.header["$EXTMIN"][0] < doc.header["$EXTMAX"][0])
for entry in auditor.errors + auditor.fixes:
    print("audit", entry.message)
names = [b.name.upper() for b in doc.blocks if not b.name.startswith("*")]
print("duplicates", len(names) - len(set(names)))
counts = collections.Counter(e.dxf.name for e in doc.modelspace().query("INSERT"))
for name in sorted(counts):
    print("insert", name, counts[name])
)";
    // Runs the script on one file and returns what it printed. A script that fails, for instance
    // because ezdxf is not installed, gives an exit code other than 0, and the test fails with the
    // error text. The wait is limited to two minutes.
    const auto leggi = [&](const QString& file) {
        QProcess python;
        // The system's interpreter, which the Debian package of the reader installs for.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromUtf8(script), file});
        EXPECT_TRUE(python.waitForFinished(120000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QString::fromUtf8(python.readAllStandardOutput());
    };
    // The plan alone and the plan over its background: neither has a fault the reader must mend (an
    // object without its owner, a layout outside the layout dictionary, a handle seed below a handle).
    for (const QString& file : {sfondo, dxf}) {
        const QString letto = leggi(file);
        // The line end belongs to the searched text, so the number is matched whole; the insert
        // counts below do the same, where "ATTACCO 2" must not match 20.
        EXPECT_TRUE(letto.contains(QStringLiteral("errors 0\n"))) << letto.toStdString();
        EXPECT_TRUE(letto.contains(QStringLiteral("fixes 0\n"))) << letto.toStdString();
        EXPECT_TRUE(letto.contains(QStringLiteral("seed above every handle True\n"))) << letto.toStdString();
        EXPECT_TRUE(letto.contains(QStringLiteral("extents True\n"))) << letto.toStdString();
    }
    const QString out = leggi(dxf);
    EXPECT_TRUE(out.contains(QStringLiteral("duplicates 0\n"))) << out.toStdString();
    // VENTILARI_SCREENSHOTS names a folder that receives both drawings for a look in a drawing program.
    if (const QByteArray cartella = qgetenv("VENTILARI_SCREENSHOTS"); !cartella.isEmpty()) {
        QFile::copy(sfondo, QString::fromLocal8Bit(cartella) + QStringLiteral("/pianta.dxf"));
        QFile::copy(dxf, QString::fromLocal8Bit(cartella) + QStringLiteral("/pianta-con-sfondo.dxf"));
    }
    // Names without a suffix are the export's own inserts, those with _1 the background's. Both
    // sets are complete: one wall unit and two attachments each.
    for (const char* riga :
         {"insert VENTILAROP 1", "insert VENTILAROP_1 1", "insert ATTACCO 2", "insert ATTACCO_1 2",
          "insert VENTILAROSBP 1", "insert CENTRALE 1", "insert PILASTRO 1"}) {
        EXPECT_TRUE(out.contains(QLatin1String(riga) + QLatin1Char('\n'))) << riga << "\n"
                                                                           << out.toStdString();
    }
}

TEST_F(EsportaDisegnoTest, ThePrintDialogsSaveButtonWritesBothFormats) {
    PlainReportHost host = lavoro.ospite();
    host.vista = QImage(240, 120, QImage::Format_RGB32);
    host.vista.fill(Qt::white);
    // The second zone has no drawing id and is passed on as an empty string. The export skips such
    // an entry, as the zone step test shows.
    EXPECT_EQ(SorgentiDi(host).IdGraficiZone, (QStringList{lavoro.idZona, QString()}));
    const QString senzaSuffisso = uscita.filePath(QStringLiteral("pianta"));
    mStampe dialogo;
    dialogo.SetProgetto(&host);
    // The function runs while the dialog is open, and closing the dialog at its end lets runModal
    // return.
    runModal(dialogo, [&] {
        EXPECT_TRUE(dialogo.tlbOpzioni->BottoneAbilitato(3));
        ui->answerFile(QString()); // cancelled: nothing
        dialogo.tlbOpzioni_BtnClick(3);
        EXPECT_TRUE(ui->boxes().empty());
        // The same name without a suffix is given twice. The filter makes it pianta.bmp the first
        // time and pianta.dxf the second, so the two files do not overwrite each other.
        ui->answerFile(senzaSuffisso, FiltroBitmap());
        ui->answer(MsgBox::Ok);
        dialogo.tlbOpzioni_BtnClick(3);
        ui->answerFile(senzaSuffisso, FiltroDxf());
        ui->answer(MsgBox::Ok);
        dialogo.tlbOpzioni_BtnClick(3);
        EXPECT_TRUE(dialogo.isVisible()) << "the dialog stays open after an export";
        dialogo.close();
    });
    // An image that cannot be loaded has no size, so this also shows that the file exists and is
    // readable.
    EXPECT_EQ(QImage(senzaSuffisso + QStringLiteral(".bmp")).size(), QSize(240, 120));
    bool letto = false;
    const DxfLetto d = LettoreDxfTest::leggi(senzaSuffisso + QStringLiteral(".dxf"), &letto);
    EXPECT_TRUE(letto);
    EXPECT_EQ(inserimentiDi(d, "VENTILAROSBP").size(), 1U);
    // Three clicks but two boxes: the cancelled one adds none, and the others follow in the order
    // bitmap, DXF.
    ASSERT_EQ(ui->boxes().size(), 2U);
    EXPECT_EQ(ui->boxes()[0].text, QStringLiteral("File\n%1.bmp\nSalvato.").arg(senzaSuffisso));
    EXPECT_EQ(ui->boxes()[1].text, QStringLiteral("File\n%1.dxf\nSalvato.").arg(senzaSuffisso));
}
