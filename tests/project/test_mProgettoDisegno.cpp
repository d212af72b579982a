/*
 * Checks how a job window sets up its drawing area, redraws its plan, fills zones and is opened
 * and closed inside the main window. The drawing tests put settings into the window's Disegno() or
 * the job database, call the window's methods, then read the outcome back from both and from the
 * drawing files. Content added through a separate DrawingStore is closed with an empty path before
 * the window works on the same files. The two tests at the end use ProgettoTest directly, because
 * the main window must exist before the job window is made.
 */
#include "../support/JobFixture.h"
#include "../support/ScriptedUserInterface.h"
#include "ProgettoFixture.h"
#include "platform/cad/DrawingControl.h"
#include "shell/mMain.h"
#include "shell/modLavori.h"
#include "support/DrawingReader.h"

#include <QAction>
#include <QImage>
#include <QTextStream>

namespace {

// "VX1 VY1 VX2 VY2" of every line of the entity with that id.
QStringList lineeEntita(const QString& path, const QString& id) {
    // A border is stored as one row per side, all sharing one id, so each match is kept in file
    // order. An unknown id gives an empty list.
    QStringList result;
    for (const DrawingRow& e : drawingRows(path, QStringLiteral("E"))) {
        if (e[QStringLiteral("ID")] == id) {
            result << summary(e, {"VX1", "VY1", "VX2", "VY2"});
        }
    }
    return result;
}

// A DXF file holding one line.
QString scriviDxf(const QString& path, double x1, double y1, double x2, double y2) {
    QFile f(path);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // QString does not allow.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&f);
    // DXF alternates a group code and its value: 8 is the layer, 10/20/30 the start point and
    // 11/21/31 the end point. There is no header section, so the extents can only come from the
    // line itself.
    out << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n"
        << x1 << "\n20\n"
        << y1 << "\n30\n0\n11\n"
        << x2 << "\n21\n"
        << y2 << "\n31\n0\n0\nENDSEC\n0\nEOF\n";
    // Locals are destroyed in reverse order: out flushes its text before f closes, so the file is
    // complete when the caller gets the path.
    return path;
}

class DisegnoTest : public ProgettoTest {
protected:
    // Each test starts from a new job: an area of 100 by 100 at the origin, the layers of the main
    // database in place and no border yet.
    void SetUp() override { w = apri(false); }
    mProgetto* w = nullptr;
};

} // namespace

TEST_F(DisegnoTest, WithoutBackgroundTheAreaSitsAtTheOriginAndItsBorderIsDrawnOnce) {
    ScriptedUiScope ui; // the set-up shows nothing
    // Only the stored value becomes 7, the window still holds 0. Finding 0 in the database
    // afterwards shows that the set-up writes the origin back.
    scriviGenerale("StartX", 7.0);
    w->InizializzaDisegno(false);
    EXPECT_FALSE(w->piano().Disegno().IDLineaBordo.isEmpty());
    EXPECT_EQ(lineeEntita(w->piano().percorsi().NomeDBGraficoMAIN, w->piano().Disegno().IDLineaBordo),
              QStringList({"0 0 100 0", "100 0 100 100", "100 100 0 100", "0 100 0 0"}));
    EXPECT_EQ(generale("IDLineaBordo").toString(), w->piano().Disegno().IDLineaBordo);
    EXPECT_EQ(generale("StartX").toDouble(), 0);
    EXPECT_EQ(
        drawingRows(w->piano().percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))[0][QStringLiteral("LAYER")],
        QStringLiteral("0"));

    w->InizializzaDisegno(false); // every showing of a drawing page: no second border
    EXPECT_EQ(drawingRows(w->piano().percorsi().NomeDBGraficoMAIN, QStringLiteral("E")).size(), 4u);

    // Comparing bytes also catches a record rewritten in place, which would leave the count at 4.
    const QByteArray prima = fileBytes(JobFiles::dbfPath(w->piano().percorsi().NomeDBGraficoMAIN));
    w->InizializzaDisegno(true); // the main database exists: nothing to do
    EXPECT_EQ(fileBytes(JobFiles::dbfPath(w->piano().percorsi().NomeDBGraficoMAIN)), prima);
    EXPECT_EQ(drawingRows(w->piano().percorsi().NomeDBGraficoMAIN, QStringLiteral("E")).size(), 4u);
}

TEST_F(DisegnoTest, VectorDrawingSetsTheAreaFromItsExtents) {
    ScriptedUiScope ui;
    // Option 3 is a vector drawing, 2 a picture and 1 no background. It is set in the window only,
    // which is where InizializzaDisegno takes it from.
    w->piano().Disegno().OpzioneSfondo = 3;
    w->piano().Disegno().NomeFileSfondo =
        scriviDxf(dir.filePath(QStringLiteral("pianta.dxf")), 100, 200, 1100, 700);
    w->InizializzaDisegno(false);
    // The line runs from (100, 200) to (1100, 700): the width is 1100 - 100 = 1000, the height 700
    // - 200 = 500, and the lower corner becomes the start.
    EXPECT_EQ(w->piano().Disegno().DimensioneDisegnoH, 1000);
    EXPECT_EQ(w->piano().Disegno().DimensioneDisegnoV, 500);
    EXPECT_EQ(w->piano().Disegno().StartX, 100);
    EXPECT_EQ(w->piano().Disegno().StartY, 200);
    EXPECT_EQ(generale("StartX").toDouble(), 100);
    EXPECT_EQ(generale("StartY").toDouble(), 200);
    EXPECT_EQ(lineeEntita(w->piano().percorsi().NomeDBGraficoMAIN, w->piano().Disegno().IDLineaBordo),
              QStringList({"100 200 1100 200", "1100 200 1100 700", "1100 700 100 700", "100 700 100 200"}));
}

TEST_F(DisegnoTest, RasterPictureKeepsTheAreaAtTheOriginAndAMissingOneGivesNoBackground) {
    ScriptedUiScope ui;
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    const QString bmp = dir.filePath(QStringLiteral("pianta.bmp"));
    ASSERT_TRUE(picture.save(bmp));
    // The 7 goes into both the window and the database, so that the reset to 0 is checked in each.
    w->piano().Disegno().StartX = 7;
    scriviGenerale("StartX", 7.0);
    w->piano().Disegno().OpzioneSfondo = 2;
    w->piano().Disegno().NomeFileSfondo = bmp;
    w->InizializzaDisegno(false);
    EXPECT_EQ(w->piano().Disegno().StartX, 0);
    EXPECT_EQ(generale("StartX").toDouble(), 0);
    EXPECT_EQ(w->piano().Disegno().DimensioneDisegnoH,
              100); // the picture is stretched over the area, not the other way
    EXPECT_EQ(lineeEntita(w->piano().percorsi().NomeDBGraficoMAIN, w->piano().Disegno().IDLineaBordo).size(),
              4);

    // A picture that is gone: the user is offered to find it and cancels; no background, no
    // message, and the area's origin stays as stored.
    w->piano().Disegno().StartX = 7;
    w->piano().Disegno().NomeFileSfondo = dir.filePath(QStringLiteral("sparita.bmp"));
    // An empty file name stands for a cancelled dialog and has to be queued before the call that
    // opens it.
    ui->answerFile(QString());
    w->InizializzaDisegno(false);
    EXPECT_EQ(w->piano().Disegno().StartX, 7);
    EXPECT_TRUE(ui->boxes().empty());
    ASSERT_EQ(ui->fileDialogs().size(), 1u);
    // The fallback to option 1 is stored in the job, not just applied to this showing.
    EXPECT_EQ(generale("OpzioneSfondo").toInt(), 1);
    // In Qt a null string equals an empty one, so a Null field and an empty text both pass.
    EXPECT_EQ(generale("NomeFileSfondo").toString(), QString());
}

TEST_F(DisegnoTest, VectorDrawingThatCannotBeUsedLeavesTheAreaAsItWasWithoutAMessage) {
    ScriptedUiScope ui; // an unanswered box would fail the test
    QFile dwg(dir.filePath(QStringLiteral("pianta.dwg")));
    ASSERT_TRUE(dwg.open(QIODevice::WriteOnly));
    dwg.write("AC1015 not readable here");
    dwg.close();
    const QString piatto = scriviDxf(dir.filePath(QStringLiteral("linea.dxf")), 0, 5, 80, 5); // no height
    ui->answerFile(QString()); // the missing drawing is not looked for

    // Three ways to be unusable: a file that cannot be read, extents of 80 by 0, and a file that
    // is not there.
    for (const QString& file : {dwg.fileName(), piatto, dir.filePath(QStringLiteral("manca.dxf"))}) {
        w->piano().Disegno().OpzioneSfondo = 3;
        w->piano().Disegno().NomeFileSfondo = file;
        // A border is drawn only while its id is empty. Clearing it makes each round draw a new
        // one, found by its own id among those of earlier rounds.
        w->piano().Disegno().IDLineaBordo.clear();
        w->InizializzaDisegno(false);
        // The flat line is 80 wide, so a width taken over without a valid height would show here
        // as 80 instead of 100.
        EXPECT_EQ(w->piano().Disegno().DimensioneDisegnoH, 100) << file.toStdString();
        EXPECT_EQ(w->piano().Disegno().StartX, 0) << file.toStdString();
        // The border is still drawn round the area as it is.
        EXPECT_EQ(lineeEntita(w->piano().percorsi().NomeDBGraficoMAIN, w->piano().Disegno().IDLineaBordo)[1],
                  QStringLiteral("100 0 100 100"));
    }
    EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(DisegnoTest, RedrawPaintsTheLayersInTheirOrderUnderTheSwitches) {
    w->InizializzaDisegno(false); // border: 4 lines on layer "0"
    // A different number of lines on each layer, so each pass shows which layers it holds.
    DrawingStore dbc;
    dbc.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoMAIN);
    const struct {
        const char* layer;
        int linee;
    } contenuto[] = {{"LOCALE", 1},       {"MODIFICA", 100},    {"PILASTRO", 2}, {"ZONA", 3},
                     {"VESTIZIONE", 4},   {"ANDATARITORNO", 5}, {"RITORNO", 6},  {"ANDATA", 7},
                     {"NUMERIANDATA", 8}, {"NUMERIRITORNO", 9}, {"ABBINATI", 20}};
    for (const auto& c : contenuto) {
        dbc.SetCurrentLayer(QLatin1String(c.layer));
        for (int i = 0; i < c.linee; ++i) {
            // The lines go on the layer set last; only their number matters to the passes below.
            dbc.AddLine(QString(), 0, i, 1, i);
        }
    }
    dbc.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoTERMO);
    dbc.SetCurrentLayer(QStringLiteral("NUMERITERMOSTRISCE"));
    dbc.AddLine(QString(), 0, 0, 1, 1);
    dbc.OpenDrawingDb(QString());

    // Passes over the main database add up, since each shows one more layer. They start at 24, the
    // border's 4 plus ABBINATI's 20. With all switches on, LOCALE makes 25, PILASTRO 27, ZONA 30
    // and so on to 69, after the grid's 102. A switched-off layer loses its pass: without LOCALE,
    // 24 goes straight to 26. MODIFICA's 100 lines would push any main pass past 69. The TERMO
    // database gives two passes of 1 with its numbers on, a single pass of 0 with them off.
    struct Caso {
        bool griglia, perimetro, zone, andata, ritorno, termo;
        std::vector<std::size_t> passaggi; // lines of each pass, in order
    };
    // ABBINATI's 20 lines are never hidden: they are in every pass of the main database.
    const Caso casi[] = {
        {true, true, true, true, true, true, {102, 24, 25, 27, 30, 34, 39, 45, 52, 60, 69, 1, 1}},
        {false, false, false, false, false, false, {24, 26, 30, 35, 41, 48, 0}},
        {false, true, false, false, true, true, {24, 25, 27, 31, 36, 42, 49, 58, 1, 1}},
    };
    for (const Caso& c : casi) {
        w->piano().Disegno().GrigliaAttiva = c.griglia;
        w->piano().Disegno().MostraPerimetro = c.perimetro;
        w->piano().Disegno().MostraZone = c.zone;
        w->piano().Disegno().MostraNumeriAndata = c.andata;
        w->piano().Disegno().MostraNumeriRitorno = c.ritorno;
        w->piano().Disegno().MostraNumeriTermo = c.termo;
        // What each pass painted, taken as it is added (a later pass takes over the records it repaints).
        std::vector<std::size_t> linee;
        const auto conn = QObject::connect(w->DBC(), &DrawingControl::sceneChanged, [&] {
            // The signal may come without a new pass, so a count is taken only when the list has
            // grown.
            if (w->DBC()->passes().size() > linee.size()) {
                linee.push_back(w->DBC()->passes().back().shapes.size());
            }
        });
        w->RidisegnaTutto();
        // The lambda holds linee by reference, and linee ends with this round of the loop; a
        // connection left alive would write to a dead vector.
        QObject::disconnect(conn);
        EXPECT_EQ(linee, c.passaggi);
        // An equal total shows that the passes of the previous redraw were dropped first.
        EXPECT_EQ(w->DBC()->passes().size(), c.passaggi.size());
        EXPECT_FALSE(w->DBC()->isOpen());
    }
    // MODIFICA ends hidden after every redraw.
    for (const DrawingRow& l : drawingRows(w->piano().percorsi().NomeDBGraficoMAIN, QStringLiteral("L"))) {
        if (l[QStringLiteral("DESCR")] == QLatin1String("MODIFICA")) {
            EXPECT_EQ(l[QStringLiteral("TEXT")], QStringLiteral("H"));
        }
    }
}

TEST_F(DisegnoTest, RedrawSkipsABackgroundFileThatIsGone) {
    ScriptedUiScope ui;
    w->piano().Disegno().OpzioneSfondo = 2;
    w->piano().Disegno().NomeFileSfondo = dir.filePath(QStringLiteral("sparita.bmp"));
    w->RidisegnaTutto();
    EXPECT_TRUE(ui->boxes().empty());
    // The missing file costs only the background: the plan's own passes are still painted.
    EXPECT_FALSE(w->DBC()->passes().empty());
}

TEST_F(DisegnoTest, ZoneFillCodesGoThroughTheZoneRows) {
    DrawingStore dbc;
    dbc.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("ZONA"));
    dbc.BeginPolygon(QString(), 1, QString());
    // With no id given, the store makes one. It is read here, without its padding, to link the
    // polygon to a zone row later.
    const QString id = dbc.CurrentId().trimmed();
    dbc.AddVertex(0, 0);
    dbc.AddVertex(0, 5);
    dbc.AddVertex(5, 5);
    dbc.AddVertex(5, 0);
    dbc.OpenDrawingDb(QString());

    // No zone rows: nothing changes and nothing is redrawn.
    w->DBC()->ClearView(0);
    w->ImpostaRiempimentoZone(QStringLiteral("7"));
    EXPECT_TRUE(w->DBC()->passes().empty());

    JobDatabase::open(w->NomeFileLavoro())
        ->exec("INSERT INTO DatiZone (Zona, id_grafico) VALUES (1, ?)", {id});
    // Now a DatiZone row carries the polygon's id in id_grafico, so the same call that did nothing
    // before finds the polygon, changes its code and redraws.
    w->ImpostaRiempimentoZone(QStringLiteral("7"));
    EXPECT_FALSE(w->DBC()->passes().empty());
    EXPECT_EQ(
        drawingRows(w->piano().percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))[0][QStringLiteral("DESCR")],
        QStringLiteral("POLYGON   7"));
    // This method is given the polygon's id directly, where ImpostaRiempimentoZone reaches its
    // polygons through the zone rows.
    w->ImpostaRiempimentoZona(id, QStringLiteral("1"), false);
    EXPECT_EQ(
        drawingRows(w->piano().percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))[0][QStringLiteral("DESCR")],
        QStringLiteral("POLYGON   1"));
}

TEST_F(ProgettoTest, ClosingFreesTheSlotAndTheLastJobHidesTheJobCommands) {
    mMain principale;
    // The host has to be set before apri, which places the new window in its MDI area.
    ospite = &principale;
    mProgetto* primo = apri(false);
    // The same job is opened a second time, which gives two windows in two slots.
    mProgetto* secondo = apri(true);
    ASSERT_EQ(primo->parentWidget() != nullptr, true); // in the main window's MDI area
    EXPECT_TRUE(primo->windowState() & Qt::WindowMaximized);
    principale.MostraComandiProgetto(true);
    principale.MostraPulsantiZoom(true);
    const int s1 = primo->Tag().toInt();
    const int s2 = secondo->Tag().toInt();
    ASSERT_NE(s1, s2);
    TabellaProgetti& tabella = TabellaProgetti::instance();

    // One job is still open, so only this slot is freed and the job commands stay visible.
    secondo->close();
    EXPECT_TRUE(tabella.Libero(s2));
    EXPECT_FALSE(tabella.Libero(s1));
    EXPECT_TRUE(principale.pulsante(QStringLiteral("stampa"))->isVisible());
    EXPECT_TRUE(principale.pulsante(QStringLiteral("Zoom In"))->isVisible());

    primo->close();
    EXPECT_TRUE(tabella.Libero(s1));
    EXPECT_FALSE(principale.pulsante(QStringLiteral("stampa"))->isVisible());
    EXPECT_FALSE(principale.pulsante(QStringLiteral("Zoom In"))->isVisible());
    EXPECT_FALSE(principale.pulsante(QStringLiteral("separatore2"))->isVisible());
    EXPECT_FALSE(tabella.CiSonoProgettiAperti());
    // The next job takes the lowest free slot.
    EXPECT_EQ(tabella.SlotProgettoLibero(), std::min(s1, s2));
}

TEST_F(ProgettoTest, TheJobOperationsOpenAJobInABoundWindowOfTheMainWindow) {
    apri(false)->close(); // a job with its drawing databases
    // Starts from an empty table, so the slot found below belongs to the window ApriLavoro makes.
    TabellaProgetti::instance().Azzera();
    mMain principale;
    FabbricaProgetto::Installa();
    modLavori::ImpostaOspite(&principale);
    modLavori::ApriLavoro(cartella);
    // The host is shared state and principale is a local, so the pointer is taken back before it
    // can outlive the window.
    modLavori::ImpostaOspite(nullptr);

    // The cast gives null both when no window is active and when it is of another type, so the
    // assertion covers the two cases.
    auto* w = dynamic_cast<mProgetto*>(principale.progettoAttivo());
    ASSERT_NE(w, nullptr);
    // apri did not make this window, so it is added to the fixture's list by hand.
    finestre.append(w);
    EXPECT_EQ(w->Caption(), QStringLiteral("Capannone"));
    EXPECT_EQ(w->NomeDirLavoro(), cartella + QLatin1Char('/'));
    EXPECT_EQ(w->NomeFileLavoroTemp(), w->NomeFileLavoro());
    EXPECT_EQ(TabellaProgetti::instance().Progetto(w->Tag().toInt()), w);
    EXPECT_EQ(w->PaginaAttiva, 1);
    EXPECT_FALSE(w->IDBloccoCentrale().isEmpty());
    EXPECT_TRUE(principale.pulsante(QStringLiteral("stampa"))->isVisible());
    // Removes the window factory set by Installa, so that later tests do not inherit it.
    modLavori::ImpostaFabbricaFinestra({});
}
