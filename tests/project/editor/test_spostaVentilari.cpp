// Unit heaters on a real job driven through the editor as the plan's clicks, moves and popup items
// reach it: the window selection, the move of one unit or of a selection, and the five rotations.
#include "EditorFixture.h"
#include "core/modLingua.h"
#include "drawing/DisegnaApparecchiNellaZona.h"
#include "drawing/DrawingRecords.h"
#include "project/editor/RotazioneVentilari.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Ventilari.h"
#include "support/DrawingReader.h"

#include <QPointF>
#include <cmath>
#include <map>
#include <set>

using modLingua::Testo;
using RotazioneVentilari::Comando;

namespace {

// A drawn unit heater: its insert, return and supply attachments and label in DBCTermo.
struct Unita {
    // Ids are stored trimmed, so they compare equal to the ids the tests read back and can follow
    // the letter E in a Seek key.
    QString id, attacco1, attacco2, testo;
};

// Shared ground for the tests: helpers that draw units and zones straight into the drawings,
// readers that fetch stored rows afresh, and wrappers for the clicks. Since punto(), rad() and
// copie() read the database at each call, a value needed for comparison after a command has to be
// saved before it.
class Ventilari : public EditorTest {
protected:
    Ventilari() {
        // The raw pointer is taken before the move, because the editor becomes the owner and the
        // local unique_ptr is empty afterwards.
        auto fake = std::make_unique<RecordingPipes>();
        tubi = fake.get();
        editor.setPipeServices(std::move(fake));
        // The scale 1 and the text height 0.2 are repeated as literals in the calls to
        // CalcolaPosizioniRuotate in unita() and posizioni(). Changing them here alone would make
        // the expected points differ from those the editor works out.
        piano.Disegno().UnitaDisegno = 1;
        piano.Disegno().DimTestoTermo = 0.2;
        host.pagina = 4;
    }

    // A unit heater as the layout draws it: the insert at scale u, the attachments and the label
    // where the geometry puts them for its angle (off the steps, on the insertion point), and its
    // DatiGraficiVentilari row in the zone given.
    Unita unita(const char* blocco, double x, double y, double rad = 0, const QString& zona = {}) {
        // All three points start on the insertion point. The result of the calculation below is
        // not checked, unlike in posizioni(), so a unit at 30 degrees can be drawn too: its label
        // and attachments just stay at (x, y).
        PosizioniRuotate::Posizioni p{x, y, x, y, x, y};
        double rotazioneTesto = 0;
        // The unit is new, so the insertion point serves as both the previous label point and the
        // reference, and mantieniLato is false as there is no earlier side to keep. The label's
        // rotation comes back through rotazioneTesto and is used in AddText.
        PosizioniRuotate::CalcolaPosizioniRuotate(x, y, p, rad, x, y, x, y, false, rotazioneTesto, 1,
                                                  QLatin1String(blocco), 0.2);
        Unita u;
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        dbc.InsertBlock(QString(), QLatin1String(blocco), x, y, 1, 1, rad, QString());
        // CurrentId refers to the entity just drawn, so each id has to be read before the next
        // insert.
        u.id = dbc.CurrentId().trimmed();
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), p.XAttacco1, p.YAttacco1, 1, 1, 0,
                        QStringLiteral("R"));
        u.attacco1 = dbc.CurrentId().trimmed();
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), p.XAttacco2, p.YAttacco2, 1, 1, 0,
                        QStringLiteral("A"));
        u.attacco2 = dbc.CurrentId().trimmed();
        // The text 1,1 matters: the refusal of a single move names the unit by it, and a test
        // below compares that message.
        dbc.AddText(QString(), p.XTesto, p.YTesto, QStringLiteral("C"), 0.2, 0, rotazioneTesto,
                    QStringLiteral("1,1"));
        u.testo = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        // This row ties the four drawn entities together and to their zone. With no zone passed,
        // id_graficoZona is left empty, and such units can still be moved.
        piano.database()->exec(
            QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                           "id_graficoAttacco2, id_graficoTesto, id_graficoZona, BlockName) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {u.id, u.attacco1, u.attacco2, u.testo, zona, QLatin1String(blocco)});
        return u;
    }

    // A zone rectangle on layer ZONA of the main database; its drawing id.
    QString zona(double x1, double y1, double x2, double y2) {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(QString(), 1, QString());
        // The id is read as soon as the polygon is begun, before the vertices are added.
        const QString id = dbc.CurrentId().trimmed();
        // The corners run round the rectangle, so its sides do not cross. Just the first one
        // spells out std::pair: the element type is deduced from it and the other braces convert
        // to it.
        for (auto [x, y] : {std::pair{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}}) {
            dbc.AddVertex(x, y);
        }
        dbc.OpenDrawingDb(QString());
        return id;
    }

    // Scans the entity rows for the id. An id that is not found gives a default row and no test
    // failure, so a wrong id shows up later as an unexpected value.
    DrawingRow riga(const QString& path, const QString& id) const {
        for (const DrawingRow& r : drawingRows(path, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("ID")) == id) {
                return r;
            }
        }
        return {};
    }
    DrawingRow termo(const QString& id) const { return riga(piano.percorsi().NomeDBGraficoTERMO, id); }
    // The insertion point as stored now. QPointF compares with a small tolerance, so EXPECT_EQ on
    // points forgives rounding in the last digits, while the angles from rad() are compared
    // exactly.
    QPointF punto(const QString& id) const {
        const DrawingRow r = termo(id);
        return {r.value(QStringLiteral("VX1")).toDouble(), r.value(QStringLiteral("VY1")).toDouble()};
    }
    // The same reading as punto(), but from the working drawing, where the ghosts of a move are
    // kept.
    QPointF copia(const QString& id) const {
        const DrawingRow r = riga(piano.percorsi().NomeDBGraficoAPP, id);
        return {r.value(QStringLiteral("VX1")).toDouble(), r.value(QStringLiteral("VY1")).toDouble()};
    }
    // Despite its name the RAD field holds degrees, for example 315 after a +45 turn from 0.
    double rad(const QString& id) const { return termo(id).value(QStringLiteral("RAD")).toDouble(); }
    // Every entity of the working database.
    std::vector<DrawingRow> copie() const {
        return drawingRows(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("E"));
    }

    // Where the geometry puts a unit's attachments and label.
    PosizioniRuotate::Posizioni posizioni(const char* blocco, double x, double y, double r, QPointF testo,
                                          QPointF riferimento, bool mantieniLato) const {
        PosizioniRuotate::Posizioni p;
        double rt = 0;
        // Success is expected, so r has to be an angle the geometry handles, not one such as 30.
        // The checks after a turn pass false for mantieniLato, those after a move pass true
        // together with the old insertion point as riferimento. The label's rotation in rt is
        // dropped.
        EXPECT_TRUE(PosizioniRuotate::CalcolaPosizioniRuotate(x, y, p, r, testo.x(), testo.y(),
                                                              riferimento.x(), riferimento.y(), mantieniLato,
                                                              rt, 1, QLatin1String(blocco), 0.2));
        return p;
    }

    // The right click on page 4 that picks a unit and opens its popup (closed without a choice).
    void scegli(const Unita& u) {
        // The click lands on the stored insertion point, so the helper still finds the unit after
        // it has been moved. Button 2 is the right one.
        const QPointF p = punto(u.id);
        editor.DBC_Click(2, p.x(), p.y());
        // A failed ASSERT leaves this helper but not the calling test, which goes on with whatever
        // selection there is.
        ASSERT_EQ(editor.selezione().IdVentilaroSelezionato.trimmed(), u.id);
        // The flag is reset by hand because the tests then call the commands directly.
        // ThePopupsItemsActOnTheWindowSelectionOrOnThePickedUnit goes without this helper to see
        // the editor clear it.
        editor.ImpostaPopupAppenaMostrato(false);
    }

    // The window selection from its menu item through the two corners.
    void finestra(double x1, double y1, double x2, double y2) {
        // Starts the command, gives the first corner, drags, and gives the second. The corners may
        // come in either order; the window's centre, halfway between them, is what the units'
        // offsets are measured from.
        Avvii::mnSelezioneMultiplaVentilari(editor);
        editor.DBC_Click(1, x1, y1);
        editor.DBC_MouseMove(x2, y2);
        editor.DBC_Click(1, x2, y2);
        editor.ImpostaPopupAppenaMostrato(false);
    }

    // Builds the text that RecordingPipes logs for one pipe update: node, drawing, old point, new
    // point. The number format has to match the log, as the tests compare whole strings.
    QString aggiorna(const QString& id, QPointF prima, QPointF dopo) const {
        return QStringLiteral("AggiornaTubiCollegati %1 DBCTermo %2 %3 %4 %5")
            .arg(id)
            .arg(prima.x())
            .arg(prima.y())
            .arg(dopo.x())
            .arg(dopo.y());
    }
    // Keeps the updates in the order they were made and drops other calls, such as the
    // NodoGiaCollegato queries. An exact comparison with this list therefore also proves that no
    // further update was made.
    QStringList aggiornamenti() const { return tubi->calls.filter(QStringLiteral("AggiornaTubiCollegati")); }

    // Borrowed: the editor owns the object, so this is valid as long as the editor keeps these
    // pipe services. Tests set its answers through nodiCollegati or collegato and read its log
    // from calls.
    RecordingPipes* tubi = nullptr;
};

// Sorted as text, so the order in which the window found the units does not matter; an expected
// list has to be sorted the same way. A selection holding just the blank entry gives an empty
// string, which equals the QString() expected when nothing is found.
QString ids(const std::vector<VentilaroSelezionato>& selezione) {
    QStringList l;
    for (const VentilaroSelezionato& v : selezione) {
        l << v.Id;
    }
    l.sort();
    return l.join(QLatin1Char(','));
}

} // namespace

// ---------------------------------------------------------------- rotation rule

TEST(RotazioneVentilari, EachStoredAngleAndCommandGivesTheAngleOfTheTable) {
    // stored, +45, -45, +90, -90, +180
    const double tabella[9][6] = {
        {0, 315, 45, 270, 90, 180},    {45, 0, 90, 315, 135, 225},    {90, 45, 135, 0, 180, 270},
        {135, 90, 180, 45, 225, 315},  {180, 135, 225, 90, 270, 0},   {225, 180, 270, 135, 315, 45},
        {270, 225, 315, 180, 360, 90}, {315, 270, 360, 225, 45, 135}, {360, 315, 45, 270, 90, 180},
    };
    // The order has to follow the columns of the table, since command c is checked against r[c +
    // 1]. A plus command lowers the stored angle: +45 from 0 gives 315. Full turns are not folded
    // to one value: -90 from 270 gives 360, while +90 from 90 gives 0.
    const Comando comandi[] = {Comando::P45, Comando::M45, Comando::P90, Comando::M90, Comando::P180};
    for (const auto& r : tabella) {
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(RotazioneVentilari::NuovoAngolo(comandi[c], r[0]), r[c + 1])
                << "stored " << r[0] << " command " << c;
        }
    }
}

// Repeats each command until the steps add up to a full turn, feeding each result back in. This
// shows that every angle the rule returns, 360 included, is also accepted as input.
TEST(RotazioneVentilari, AFullTurnOfEachStepReturnsToTheFirstOrientation) {
    struct Giro {
        Comando comando;
        int passi;
    } giri[] = {
        {Comando::P45, 8}, {Comando::P90, 4}, {Comando::P180, 2}, {Comando::M45, 8}, {Comando::M90, 4}};
    for (const Giro& g : giri) {
        // The range includes both 0 and 360, as either may be stored for the same orientation.
        // Multiples of 45 are exact in a double, so the loop counter does not drift.
        for (double inizio = 0; inizio <= 360; inizio += 45) {
            double r = inizio;
            for (int i = 0; i < g.passi; ++i) {
                r = RotazioneVentilari::NuovoAngolo(g.comando, r);
                EXPECT_GE(r, 0);
                EXPECT_LE(r, 360);
            }
            // Both sides are reduced because a turn may end on the other name of the same angle:
            // -90 four times from 0 goes 90, 180, 270, 360, and 360 reduces to 0.
            EXPECT_EQ(std::fmod(r, 360), std::fmod(inizio, 360)) << "from " << inizio;
        }
    }
}

// ---------------------------------------------------------------- rotations on the plan

TEST_F(Ventilari, EachCommandWritesTheTablesAngleAndNeverMovesTheInsertionPoint) {
    // One unit goes through all the cases. Just its angle is overwritten between them, so the
    // label and attachments still stand where the last case left them, and the checks show that
    // their places come from the insertion point and the new angle, not from the old positions.
    const Unita u = unita("VENTILAROSC", 5, 5);
    scegli(u);
    struct Caso {
        RotazioneVentilari::Comando comando;
        double da, a;
    } casi[] = {{RotazioneVentilari::Comando::P45, 0, 315},   {RotazioneVentilari::Comando::M45, 315, 360},
                {RotazioneVentilari::Comando::M45, 360, 45},  {RotazioneVentilari::Comando::P90, 45, 315},
                {RotazioneVentilari::Comando::M90, 270, 360}, {RotazioneVentilari::Comando::P180, 360, 180},
                {RotazioneVentilari::Comando::P90, 0, 270}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.da);
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        // Seek makes the unit's row current, and SetField then writes to that row. The key is the
        // entity letter E followed by the id.
        dbc.Seek(QStringLiteral("E") + u.id);
        dbc.SetField(QStringLiteral("RAD"), QString::number(c.da));
        dbc.OpenDrawingDb(QString());
        const int ridisegni = host.redraws;
        // Makes the command take the single unit picked by scegli() instead of a window selection.
        editor.selezione().SelezioneMultiplaAttiva = false;
        ComandoRuotaVentilari(editor, c.comando).esegui();
        EXPECT_EQ(rad(u.id), c.a);
        EXPECT_EQ(punto(u.id), QPointF(5, 5));
        // Counted from the value saved before the command, so that each case proves exactly one
        // redraw.
        EXPECT_EQ(host.redraws, ridisegni + 1);
        // The label and attachments stand where the geometry puts them for the new angle.
        const auto p = posizioni("VENTILAROSC", 5, 5, c.a, {}, {5, 5}, false);
        EXPECT_EQ(punto(u.attacco1), QPointF(p.XAttacco1, p.YAttacco1));
        EXPECT_EQ(punto(u.attacco2), QPointF(p.XAttacco2, p.YAttacco2));
        EXPECT_EQ(punto(u.testo), QPointF(p.XTesto, p.YTesto));
    }
    EXPECT_EQ(editor.StatoComando(), 0);
}

TEST_F(Ventilari, ATurnMovesThePipeOnlyOnTheSupplyAttachmentFromItsOldToItsNewPlace) {
    const Unita u = unita("VENTILAROP", 5, 5, 0);
    // The fake reports a pipe on the supply attachment alone, so the return attachment can be
    // asked about without an update following.
    tubi->nodiCollegati << u.attacco2;
    scegli(u);
    // Read before the turn, because the update needs the old place and the drawing no longer holds
    // it afterwards.
    const QPointF prima = punto(u.attacco2);
    ComandoRuotaVentilari(editor, RotazioneVentilari::Comando::P90).esegui();
    const QPointF dopo = punto(u.attacco2);
    // Makes sure the attachment really moved; otherwise the comparison below could pass with equal
    // start and end points.
    EXPECT_NE(prima, dopo);
    EXPECT_EQ(aggiornamenti(), QStringList{aggiorna(u.attacco2, prima, dopo)});
    // The return attachment was queried as well, so the missing update comes from the answer and
    // not from the node being skipped.
    EXPECT_TRUE(tubi->calls.contains(QStringLiteral("NodoGiaCollegato %1 DBCTermo").arg(u.attacco1)));
}

TEST_F(Ventilari, ASelectionTurnsEachUnitAboutItsOwnPointAndRedrawsOnce) {
    // Different blocks and starting angles show that each unit is turned from its own stored
    // angle: -90 takes 0 to 90 and 90 to 180.
    const Unita a = unita("VENTILAROP", 2, 2), b = unita("VENTILAROSA", 6, 2, 90);
    finestra(0, 0, 10, 4);
    ASSERT_TRUE(editor.selezione().SelezioneMultiplaAttiva);
    // A unit of the selection deleted meanwhile is passed over.
    editor.selezione().VentilariSelezionati.push_back(
        {QStringLiteral("999"), QStringLiteral("VENTILAROP"), 0, 0, {}});
    const int ridisegni = host.redraws;
    ComandoRuotaVentilari(editor, RotazioneVentilari::Comando::M90).esegui();
    EXPECT_EQ(rad(a.id), 90);
    EXPECT_EQ(rad(b.id), 180);
    // Unchanged insertion points rule out a turn about the centre of the window, which would have
    // swung both units round it.
    EXPECT_EQ(punto(a.id), QPointF(2, 2));
    EXPECT_EQ(punto(b.id), QPointF(6, 2));
    const auto p = posizioni("VENTILAROSA", 6, 2, 180, {}, {6, 2}, false);
    EXPECT_EQ(punto(b.attacco1), QPointF(p.XAttacco1, p.YAttacco1));
    EXPECT_EQ(host.redraws, ridisegni + 1);
    // A turn uses up the selection, unlike a move cancelled with the right button, which keeps it
    // for the next command.
    EXPECT_FALSE(editor.selezione().SelezioneMultiplaAttiva);
}

TEST_F(Ventilari, ASingleTurnWithoutAUnitChangesNothingButEndsTheSelection) {
    const Unita u = unita("VENTILAROP", 2, 2);
    struct Caso {
        const char* caso;
        QString id;
    } casi[] = {{"no unit picked", QString()}, {"insert gone", QStringLiteral("999")}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        editor.selezione().IdVentilaroSelezionato = c.id;
        editor.selezione().SelezioneMultiplaAttiva = false;
        // Raised beforehand, so the check below shows that the command lowers the flag even when
        // it finds no unit to turn.
        editor.ImpostaPopupAppenaMostrato(true);
        ComandoRuotaVentilari(editor, RotazioneVentilari::Comando::P90).esegui();
        // An absolute count over both cases: neither of them may redraw.
        EXPECT_EQ(host.redraws, 0);
        EXPECT_FALSE(editor.PopupAppenaMostrato());
        EXPECT_FALSE(editor.selezione().SelezioneMultiplaAttiva);
        EXPECT_EQ(rad(u.id), 0);
    }
}

TEST_F(Ventilari, AnAngleOffTheStepsTakesTheRuleButLeavesLabelAttachmentsAndPipes) {
    // 30 is not a multiple of 45, so the insert takes the new angle while the geometry has no
    // place to offer for the label and attachments.
    const Unita u = unita("VENTILAROP", 5, 5, 30);
    tubi->collegato = true;
    scegli(u);
    const QPointF etichetta = punto(u.testo), attacco = punto(u.attacco1);
    ComandoRuotaVentilari(editor, RotazioneVentilari::Comando::P90).esegui();
    // The rule needs no step angle: 30 less 90 is -60, which is brought back into range as 300.
    EXPECT_EQ(rad(u.id), 300);
    EXPECT_EQ(punto(u.testo), etichetta);
    EXPECT_EQ(punto(u.attacco1), attacco);
    EXPECT_TRUE(aggiornamenti().isEmpty());
}

// ---------------------------------------------------------------- window selection

TEST_F(Ventilari, TheWindowTakesTheUnitHeatersStrictlyInsideInEitherDirection) {
    const Unita a = unita("VENTILAROP", 2, 3), b = unita("VENTILAROSC", 5, 1), c = unita("VENTILAROSA", 8, 2);
    unita("VENTILAROP", 10, 2); // on the right edge
    unita("VENTILAROSC", 4, 4); // on the top edge
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    // The block name differs from VENTILAROSC just in its ending, so the selection has to match
    // whole names and not a common beginning.
    dbc.InsertBlock(QString(), QStringLiteral("VENTILAROSBP"), 6, 3, 1, 1, 0, QString()); // a door unit
    // A unit whose stored point is not a number reads as (0, 0).
    dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), 1, 1, 1, 1, 0, QString());
    const QString nonNumerico = dbc.CurrentId().trimmed();
    // SetField acts on the current record, here the insert just drawn, so this has to come before
    // any other insert or Seek.
    dbc.SetField(QStringLiteral("VX1"), QStringLiteral("x"));
    dbc.SetField(QStringLiteral("VY1"), QString());
    dbc.OpenDrawingDb(QString());

    QStringList tre{a.id, b.id, c.id};
    tre.sort();
    const QString attesi = tre.join(QLatin1Char(','));
    // The first four cases draw one window from each of its corners. The unreadable unit at (0, 0)
    // is on that window's corner and stays out; the window from (-1, -1) to (0.5, 0.5) has it
    // strictly inside and takes it alone. In the window (2, 1)-(5, 3) the units at (2, 3) and (5,
    // 1) are on corners, so nothing is taken.
    struct Caso {
        double x1, y1, x2, y2;
        QString selezionati;
    } casi[] = {
        {0, 0, 10, 4, attesi},           {10, 4, 0, 0, attesi},   {0, 4, 10, 0, attesi},
        {10, 0, 0, 4, attesi},           {2, 1, 5, 3, QString()}, // units on the corners only
        {-1, -1, 0.5, 0.5, nonNumerico},                          // the unreadable point
        {20, 20, 30, 30, QString()},                              // nothing there
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(k.x1).arg(k.y1).arg(k.x2).arg(k.y2).toStdString());
        // Calls and prompts are cleared for each case because the checks look at the whole record,
        // not at its last entry.
        host.calls.clear();
        host.prompts.clear();
        finestra(k.x1, k.y1, k.x2, k.y2);
        EXPECT_EQ(ids(editor.selezione().VentilariSelezionati), k.selezionati);
        EXPECT_EQ(editor.selezione().SelezioneMultiplaAttiva, !k.selezionati.isEmpty());
        EXPECT_EQ(host.calls.contains(QStringLiteral("popup mnPopupVentilaro")), !k.selezionati.isEmpty());
        EXPECT_EQ(editor.StatoComando(), 0);
        // One prompt for each corner, then an empty one that clears the message when the command
        // ends, whether or not units were found.
        EXPECT_EQ(host.prompts, (QStringList{Testo(658), Testo(612), QString()}));
        // The list is not empty even when nothing was found: it then holds one entry with an empty
        // Id. Code that needs to know whether there is a selection has to look at
        // SelezioneMultiplaAttiva, not at the size.
        ASSERT_FALSE(editor.selezione().VentilariSelezionati.empty());
    }
    // Each entry's block and offset from the window's centre (5, 2), the same from every corner.
    finestra(10, 4, 0, 0);
    const std::map<QString, QString> blocchi = {{a.id, QStringLiteral("VENTILAROP")},
                                                {b.id, QStringLiteral("VENTILAROSC")},
                                                {c.id, QStringLiteral("VENTILAROSA")}};
    for (const VentilaroSelezionato& v : editor.selezione().VentilariSelezionati) {
        // The offset is the unit's point less the centre: the unit at (2, 3) gets (-3, 1). A later
        // move adds it to the cursor to keep the layout.
        EXPECT_EQ(QPointF(v.dx, v.dy), punto(v.Id) - QPointF(5, 2)) << v.Id.toStdString();
        EXPECT_EQ(v.Blocco, blocchi.at(v.Id));
        // Ghost ids are filled in when a move starts, not by the selection.
        EXPECT_TRUE(v.IdCopia.isEmpty());
    }
}

TEST_F(Ventilari, TheSelectedUnitsAreShownInRedUntilTheNextRedraw) {
    unita("VENTILAROP", 2, 3);
    unita("VENTILAROSC", 5, 1);
    finestra(0, 0, 10, 4);
    int rossi = 0;
    for (const OverlayItem& o : dbc.overlay()) {
        // Mode 1 marks the red items, and counting by mode leaves out anything else in the
        // overlay.
        rossi += o.mode == 1;
    }
    EXPECT_EQ(rossi, 2);
}

TEST_F(Ventilari, WithoutTheUnitBlocksNothingIsSelected) {
    // Replaces the unit-heater drawing with one that defines no unit block, just ATTACCO. The
    // insert at (2, 2) lies inside the window, so it is its block that keeps it out.
    dbc.CreateDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    dbc.BeginBlock(QStringLiteral("ATTACCO"));
    dbc.AddLine(QString(), 0, 0, 1, 1);
    dbc.EndBlock();
    dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 2, 2, 1, 1, 0, QString());
    dbc.OpenDrawingDb(QString());
    finestra(0, 0, 10, 4);
    // The size is asserted before element 0 is read. The single entry is the blank one that stands
    // for an empty result.
    ASSERT_EQ(editor.selezione().VentilariSelezionati.size(), 1u);
    EXPECT_TRUE(editor.selezione().VentilariSelezionati[0].Id.isEmpty());
    EXPECT_FALSE(editor.selezione().SelezioneMultiplaAttiva);
}

TEST_F(Ventilari, ARightClickOnEitherCornerCancelsTheSelection) {
    // The first pass cancels before any corner is given, the second after the first corner and a
    // drag.
    for (int corners = 0; corners < 2; ++corners) {
        // Set in advance, so that the false checked below has to come from the cancelled command.
        editor.selezione().SelezioneMultiplaAttiva = true;
        Avvii::mnSelezioneMultiplaVentilari(editor);
        if (corners) {
            editor.DBC_Click(1, 0, 0);
            editor.DBC_MouseMove(3, 3);
        }
        editor.DBC_Click(2, 3, 3);
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_FALSE(editor.selezione().SelezioneMultiplaAttiva);
        // The working drawing is empty again, so the cancelled command left nothing there.
        EXPECT_TRUE(copie().empty());
        EXPECT_EQ(host.prompts.last(), QString());
    }
}

// ---------------------------------------------------------------- multiple move

TEST_F(Ventilari, ASelectionMovesWithItsLayoutToTheClickAndKeepsItsZones) {
    const QString z = zona(0, 0, 40, 40);
    const Unita a = unita("VENTILAROP", 2, 3, 0, z), b = unita("VENTILAROSC", 8, 1, 90, z);
    finestra(0, 0, 10, 4);
    ComandoSpostaVentilari::avvia(editor);
    // State 13 means that units are picked up and waiting for the click that puts them down; 0
    // means no command is running.
    EXPECT_EQ(editor.StatoComando(), 13);
    // A selection prompts with text 629, a single unit with 628.
    EXPECT_EQ(host.prompts.last(), Testo(629));

    // A ghost of each unit at its place, layer "0", scale u, the unit's angle.
    auto g = copie();
    ASSERT_EQ(g.size(), 2u);
    for (const VentilaroSelezionato& v : editor.selezione().VentilariSelezionati) {
        const DrawingRow copia = riga(piano.percorsi().NomeDBGraficoAPP, v.IdCopia);
        EXPECT_EQ(copia.value(QStringLiteral("LAYER")), QStringLiteral("0"));
        EXPECT_EQ(summary(copia, {"VX1", "VY1", "VX2", "VY2", "RAD"}),
                  summary(termo(v.Id), {"VX1", "VY1", "VX2", "VY2", "RAD"}));
    }

    // The ghosts keep the layout, the window's centre at the cursor.
    editor.DBC_MouseMove(30, 30);
    // A second position shows that each ghost is placed from the cursor and its fixed offset, with
    // nothing carried over from the move before: the unit at offset (-3, 1) has its ghost at (37,
    // 42).
    editor.DBC_MouseMove(40, 41);
    for (const VentilaroSelezionato& v : editor.selezione().VentilariSelezionati) {
        const DrawingRow copia = riga(piano.percorsi().NomeDBGraficoAPP, v.IdCopia);
        EXPECT_EQ(QPointF(copia.value(QStringLiteral("VX1")).toDouble(),
                          copia.value(QStringLiteral("VY1")).toDouble()),
                  QPointF(40 + v.dx, 41 + v.dy));
    }
    // Each ghost shown once, in its own colour, beside the red units.
    int immagini = 0;
    for (const OverlayItem& o : dbc.overlay()) {
        // Mode 256 marks the ghosts' images, mode 1 the red units, so the two are counted apart.
        // More than two here would mean that images from the previous cursor position were still
        // shown.
        immagini += o.mode == 256;
    }
    EXPECT_EQ(immagini, 2);

    // Put down elsewhere in the zone: the window (0, 0)-(10, 4) with a unit at (2, 3) clicked at
    // (20, 20) gives (17, 21).
    const QPointF testoA = punto(a.testo) - punto(a.id);
    const int ridisegni = host.redraws;
    editor.DBC_Click(1, 20, 20);
    EXPECT_EQ(punto(a.id), QPointF(17, 21));
    // The second unit's offset from the centre (5, 2) is (3, -1), which gives (23, 19) for the
    // click at (20, 20).
    EXPECT_EQ(punto(b.id), QPointF(23, 19));
    EXPECT_EQ(punto(a.testo) - punto(a.id), testoA);
    // The old insertion point (8, 1) goes in as the reference and the side is kept, as a move
    // does; the angle stays 90.
    const auto p = posizioni("VENTILAROSC", 23, 19, 90, {}, {8, 1}, true);
    EXPECT_EQ(punto(b.attacco1), QPointF(p.XAttacco1, p.YAttacco1));
    EXPECT_EQ(punto(b.testo), QPointF(p.XTesto, p.YTesto));
    EXPECT_TRUE(copie().empty());
    EXPECT_EQ(host.redraws, ridisegni + 1);
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_EQ(host.prompts.last(), QString());
    EXPECT_FALSE(editor.selezione().SelezioneMultiplaAttiva);
    // The rows still name the same zone, so the move changed the drawing without detaching the
    // units from it.
    Query q = piano.database()->query(
        QStringLiteral("SELECT COUNT(*) FROM DatiGraficiVentilari WHERE id_graficoZona = ?"), {z});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}

// Guards the cost of a move: with three units the counts below would rise if a drawing were opened
// once for each unit instead of once for the whole pass.
TEST_F(Ventilari, AMoveOfManyUnitsOpensTheWorkingDrawingOnceAnEvent) {
    const QString z = zona(0, 0, 40, 40);
    unita("VENTILAROP", 2, 3, 0, z);
    unita("VENTILAROSC", 5, 1, 90, z);
    unita("VENTILAROSA", 8, 2, 0, z);
    finestra(0, 0, 10, 4);
    ASSERT_EQ(editor.selezione().VentilariSelezionati.size(), 3u);
    const PianoLavoro::Percorsi& p = piano.percorsi();
    // Opens of the main, unit-heater and working drawings.
    const auto aperture = [&] {
        // The figures read main, unit-heater, working, so 0 1 1 means that the main drawing was
        // not opened.
        return QStringLiteral("%1 %2 %3")
            .arg(dbc.openCount(p.NomeDBGraficoMAIN))
            .arg(dbc.openCount(p.NomeDBGraficoTERMO))
            .arg(dbc.openCount(p.NomeDBGraficoAPP));
    };
    // Every unit read, then every ghost drawn.
    dbc.clearOpenCounts();
    ComandoSpostaVentilari::avvia(editor);
    EXPECT_EQ(aperture(), QStringLiteral("0 1 1"));
    for (const QPointF cursore : {QPointF(30, 30), QPointF(31, 30)}) {
        // Cleared before each event, so the figures belong to that one mouse move; it should touch
        // the working drawing alone.
        dbc.clearOpenCounts();
        editor.DBC_MouseMove(cursore.x(), cursore.y());
        EXPECT_EQ(aperture(), QStringLiteral("0 0 1"));
    }
    // The zones are read before the ghosts go, the units moved and the plan painted again: the
    // redraw opens the main and the unit-heater drawings once more.
    dbc.clearOpenCounts();
    editor.DBC_Click(1, 20, 20);
    EXPECT_EQ(aperture(), QStringLiteral("2 2 1"));
    EXPECT_TRUE(copie().empty());
}

TEST_F(Ventilari, AUnitMissingFromTheSelectionLeavesTheOtherGhostsWithTheirUnits) {
    // These units have no zone in their rows, and the click at the end still moves them.
    unita("VENTILAROP", 1, 1);
    unita("VENTILAROSC", 2, 2);
    unita("VENTILAROSA", 3, 3);
    finestra(0, 0, 4, 4);
    ASSERT_EQ(editor.selezione().VentilariSelezionati.size(), 3u);
    // The first unit of the selection is gone: the others' ghosts still follow the cursor.
    const QString mancante = editor.selezione().VentilariSelezionati.front().Id;
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    dbc.Seek(QStringLiteral("E") + mancante);
    // The row is deleted after the selection was made, so the selection still lists an id that the
    // drawing no longer holds when the move starts.
    dbc.DeleteRecord();
    dbc.Pack();
    dbc.OpenDrawingDb(QString());
    ComandoSpostaVentilari::avvia(editor);
    ASSERT_EQ(copie().size(), 2u);
    // Each ghost starts on its own unit and follows the cursor at that unit's offset.
    std::map<QString, QPointF> prima;
    for (const VentilaroSelezionato& v : editor.selezione().VentilariSelezionati) {
        // The missing unit keeps its entry with an empty IdCopia. Ghosts are therefore matched to
        // units entry by entry; matching by position in the working drawing would shift each ghost
        // to the wrong unit.
        EXPECT_EQ(v.IdCopia.isEmpty(), v.Id == mancante);
        if (!v.IdCopia.isEmpty()) {
            EXPECT_EQ(copia(v.IdCopia), punto(v.Id));
            prima[v.Id] = punto(v.Id);
        }
    }
    editor.DBC_MouseMove(10, 10);
    for (const VentilaroSelezionato& v : editor.selezione().VentilariSelezionati) {
        if (!v.IdCopia.isEmpty()) {
            EXPECT_EQ(copia(v.IdCopia), QPointF(10 + v.dx, 10 + v.dy));
        }
    }
    editor.DBC_Click(1, 10, 10); // the window's centre (2, 2) to (10, 10)
    ASSERT_EQ(prima.size(), 2u);
    for (const auto& [id, p] : prima) {
        // Every remaining unit moves by the same step, the click less the old centre: (10, 10) -
        // (2, 2) = (8, 8).
        EXPECT_EQ(punto(id), p + QPointF(8, 8));
    }
}

TEST_F(Ventilari, ARightClickDuringAMoveKeepsTheSelectionForTheNextCommandUntilAUnitIsPicked) {
    const QString z = zona(0, 0, 10, 4);
    const Unita a = unita("VENTILAROP", 2, 3, 0, z), b = unita("VENTILAROSC", 5, 1, 0, z);
    finestra(0, 0, 10, 4);
    ComandoSpostaVentilari::avvia(editor);
    editor.DBC_MouseMove(30, 30);
    const int ridisegni = host.redraws;
    // The whole unit-heater drawing is kept for comparison, so a change to a label or attachment
    // would be caught as well as one to an insert.
    const auto prima = drawingRows(piano.percorsi().NomeDBGraficoTERMO);
    editor.DBC_Click(2, 30, 30);
    EXPECT_TRUE(copie().empty());
    EXPECT_EQ(drawingRows(piano.percorsi().NomeDBGraficoTERMO), prima);
    EXPECT_EQ(host.redraws, ridisegni + 1);
    EXPECT_EQ(host.prompts.last(), QString());
    EXPECT_EQ(editor.StatoComando(), 0);
    // Cancelling gives up the move but not the selection. A completed move or a turn does end it.
    EXPECT_TRUE(editor.selezione().SelezioneMultiplaAttiva);

    // The same selection moves again...
    ComandoSpostaVentilari::avvia(editor);
    EXPECT_EQ(copie().size(), 2u);
    editor.DBC_Click(2, 0, 0);
    // ...until a right click picks one unit: its popup acts on it alone.
    scegli(a);
    // Picking a unit switches the multiple selection off; if it stayed on, the next move would
    // take both units.
    EXPECT_FALSE(editor.selezione().SelezioneMultiplaAttiva);
    ComandoSpostaVentilari::avvia(editor);
    EXPECT_EQ(copie().size(), 1u);
    EXPECT_EQ(host.prompts.last(), Testo(628));
    editor.DBC_Click(1, 3, 2);
    EXPECT_EQ(punto(a.id), QPointF(3, 2));
    // The other unit was in the earlier window and has to stay put, since the move now concerns
    // the picked unit alone.
    EXPECT_EQ(punto(b.id), QPointF(5, 1));
}

// ---------------------------------------------------------------- single move

TEST_F(Ventilari, ASingleUnitMovesToTheSnappedClickInsideItsZoneWithItsLabelOnTheSameSide) {
    const QString z = zona(0, 0, 20, 10);
    const Unita u = unita("VENTILAROP", 5, 5, 0, z);
    // The label put above the unit by hand: it stays above.
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    dbc.Seek(QStringLiteral("E") + u.testo);
    // At 0 degrees the label would stand below the unit, at y 3.95. Raising it to 6.5 puts it on
    // the other side of the insertion point at y 5.
    dbc.SetField(QStringLiteral("VY1"), QStringLiteral("6.5"));
    dbc.OpenDrawingDb(QString());
    piano.Disegno().SnapAttivo = true;
    piano.Disegno().PassoHSnap = piano.Disegno().PassoVSnap = 1;
    tubi->nodiCollegati << u.attacco2;
    scegli(u);
    ComandoSpostaVentilari::avvia(editor);
    ASSERT_EQ(editor.StatoComando(), 13);
    EXPECT_EQ(host.prompts.last(), Testo(628));
    const QPointF attacco = punto(u.attacco2);
    editor.DBC_MouseMove(12.2, 6.7);
    // The ghost already follows the snap while the cursor moves: (12.2, 6.7) with a step of 1 is
    // shown at (12, 7), the point where the unit will land.
    EXPECT_EQ(
        summary(riga(piano.percorsi().NomeDBGraficoAPP, editor.comando<ComandoSpostaVentilari>()->idCopia()),
                {"VX1", "VY1"}),
        QStringLiteral("12 7"));
    editor.DBC_Click(1, 12.2, 6.7);
    EXPECT_EQ(punto(u.id), QPointF(12, 7));
    EXPECT_GT(punto(u.testo).y(), 7);
    // The old label point (5, 6.5) and the old insertion point (5, 5) are passed in so that the
    // geometry can tell the label was above and keep it there.
    const auto p = posizioni("VENTILAROP", 12, 7, 0, {5, 6.5}, {5, 5}, true);
    EXPECT_EQ(punto(u.testo), QPointF(p.XTesto, p.YTesto));
    EXPECT_EQ(punto(u.attacco2), QPointF(p.XAttacco2, p.YAttacco2));
    EXPECT_EQ(aggiornamenti(), QStringList{aggiorna(u.attacco2, attacco, punto(u.attacco2))});
    EXPECT_TRUE(copie().empty());
    // An absolute count: picking the unit, starting the move and dragging cause no redraw, and
    // putting it down causes one.
    EXPECT_EQ(host.redraws, 1);
}

TEST_F(Ventilari, ASingleUnitPutDownOutsideItsOwnZoneIsRefusedNamingItAndStaysPickedUp) {
    const QString z = zona(0, 0, 10, 10);
    zona(10, 0, 20, 10);
    const Unita u = unita("VENTILAROSC", 5, 5, 0, z);
    tubi->collegato = true;
    struct Caso {
        const char* caso;
        double x, y;
    } casi[] = {{"another zone", 15, 5}, {"outside", 25, 5}, {"its border", 10, 5}, {"its corner", 0, 0}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        scegli(u);
        ComandoSpostaVentilari::avvia(editor);
        const auto prima = drawingRows(piano.percorsi().NomeDBGraficoTERMO);
        const int ridisegni = host.redraws;
        const int beep = host.beeps;
        editor.DBC_Click(1, c.x, c.y);
        EXPECT_EQ(drawingRows(piano.percorsi().NomeDBGraficoTERMO), prima);
        EXPECT_EQ(host.redraws, ridisegni);
        EXPECT_EQ(host.beeps, beep + 1);
        // The message names the unit by its label text, 1,1, as unita() draws it.
        EXPECT_EQ(host.prompts.last(), Testo(948).arg(QStringLiteral("1,1")));
        EXPECT_EQ(editor.StatoComando(), 13) << "the unit is still picked up for a click in its zone";
        // The ghost is still there after the refusal, so the user can click again without starting
        // over.
        EXPECT_FALSE(copie().empty());
        EXPECT_TRUE(aggiornamenti().isEmpty());
        // The host runs timers on request, so any started by the refusal are run before the next
        // case starts.
        host.fireTimers();
        editor.DBC_Click(2, c.x, c.y);
        EXPECT_TRUE(copie().empty());
    }
}

// A window selection moves under the same rule as a single unit: a unit that would leave its zone
// stops the whole move, and with SNAP on each unit lands on the snap lattice.
TEST_F(Ventilari, ASelectionMoveKeepsEveryUnitInItsZoneAndLandsOnTheSnapLattice) {
    const QString z1 = zona(0, 0, 20, 10), z2 = zona(20, 0, 40, 10);
    // The coordinates are off the lattice, so the result shows whether each unit is snapped by
    // itself. From the centre (4, 2) the offsets are (-1.7, 1.4) and (1.6, -0.8).
    const Unita a = unita("VENTILAROP", 2.3, 3.4, 0, z1), b = unita("VENTILAROSC", 5.6, 1.2, 0, z1);
    const Unita c = unita("VENTILAROP", 25, 5, 0, z2);
    piano.Disegno().SnapAttivo = true;
    piano.Disegno().PassoHSnap = piano.Disegno().PassoVSnap = 1;
    // The selection's centre: the window (0, 0)-(8, 4) has it at (4, 2).
    struct Caso {
        const char* caso;
        QPointF click;
        bool mosso;
        QPointF a, b;
    } casi[] = {
        {"into the next zone", {24, 5}, false, {}, {}},
        {"out of the building", {4, 12}, false, {}, {}},
        {"a unit onto its zone's side", {18, 5}, false, {}, {}},
        {"inside the zone, each on the lattice", {10, 5}, true, {8, 6}, {12, 4}},
    };
    // The click at (10, 5) gives (8.3, 6.4) and (11.6, 4.2), snapped to (8, 6) and (12, 4). The
    // click at (18, 5) puts the second unit at x 19.6, inside the zone, but it snaps to 20, on the
    // side; so the zone is tested with the snapped point, and one failing unit stops both.
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.caso);
        // The window is drawn anew for each case and finds the units at their starting places. The
        // case that moves them therefore has to stay last.
        finestra(0, 0, 8, 4);
        ASSERT_EQ(editor.selezione().VentilariSelezionati.size(), 2u);
        ComandoSpostaVentilari::avvia(editor);
        const auto prima = drawingRows(piano.percorsi().NomeDBGraficoTERMO);
        editor.DBC_MouseMove(k.click.x(), k.click.y());
        editor.DBC_Click(1, k.click.x(), k.click.y());
        if (k.mosso) {
            EXPECT_EQ(punto(a.id), k.a);
            EXPECT_EQ(punto(b.id), k.b);
            EXPECT_EQ(editor.StatoComando(), 0);
        } else {
            EXPECT_EQ(drawingRows(piano.percorsi().NomeDBGraficoTERMO), prima);
            // Just the part of the message before its first placeholder is compared, so the check
            // does not depend on which unit it names.
            EXPECT_TRUE(host.prompts.last().startsWith(Testo(948).section(QLatin1Char('%'), 0, 0)));
            EXPECT_EQ(editor.StatoComando(), 13);
            host.fireTimers();
            editor.DBC_Click(2, 0, 0);
        }
    }
    EXPECT_EQ(punto(c.id), QPointF(25, 5));
}

TEST_F(Ventilari, AUnitStoredAt360MovesLikeOneAt0) {
    const QString z = zona(0, 0, 20, 10);
    const Unita a = unita("VENTILAROP", 5, 5, 0, z), b = unita("VENTILAROP", 5, 2, 360, z);
    // Each unit is moved to x 15 at its own height, so any difference between the two afterwards
    // has to come from the stored angle.
    for (const Unita* u : {&a, &b}) {
        scegli(*u);
        ComandoSpostaVentilari::avvia(editor);
        editor.DBC_Click(1, 15, punto(u->id).y());
    }
    EXPECT_EQ(punto(b.attacco1) - punto(b.id), punto(a.attacco1) - punto(a.id));
    EXPECT_EQ(punto(b.testo) - punto(b.id), punto(a.testo) - punto(a.id));
    EXPECT_EQ(punto(b.id), QPointF(15, 2));
}

TEST_F(Ventilari, AMoveWhoseGhostIsGoneMovesNothingAndAMissingInsertArmsNothing) {
    const QString z = zona(0, 0, 20, 10);
    const Unita u = unita("VENTILAROP", 5, 5, 0, z);
    scegli(u);
    ComandoSpostaVentilari::avvia(editor);
    // The working drawing is emptied behind the command's back, so the ghost it started with is no
    // longer there when the mouse moves and clicks.
    DrawingRecords::SvuotaDatabaseAppoggio(dbc, piano.percorsi().NomeDBGraficoAPP);
    dbc.OpenDrawingDb(QString());
    editor.DBC_MouseMove(12, 5);
    editor.DBC_Click(1, 12, 5);
    EXPECT_EQ(punto(u.id), QPointF(5, 5));
    // The command still ends with one redraw, though it moved nothing.
    EXPECT_EQ(host.redraws, 1);

    editor.selezione().IdVentilaroSelezionato = QStringLiteral("999");
    ComandoSpostaVentilari::avvia(editor);
    // With no insert to pick up, the start leaves the state at 0 and draws no ghost, so later
    // clicks are not taken for a move.
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_TRUE(copie().empty());
}

// ---------------------------------------------------------------- through the popup

TEST_F(Ventilari, ThePopupsItemsActOnTheWindowSelectionOrOnThePickedUnit) {
    const Unita a = unita("VENTILAROP", 2, 3), b = unita("VENTILAROSC", 5, 1);
    // "&Sposta" chosen in the popup the window selection opens: the move runs with an empty prompt.
    host.popupAnswers << QStringLiteral("mnSpostaVentilaro");
    // The steps are written out instead of calling finestra(), which would reset the popup flag
    // itself and hide whether the editor does so.
    Avvii::mnSelezioneMultiplaVentilari(editor);
    editor.DBC_Click(1, 0, 0);
    editor.DBC_Click(1, 10, 4);
    // The popup opens at the second corner and its answer starts the move within the same click,
    // so the state is already 13 here.
    EXPECT_EQ(editor.StatoComando(), 13);
    EXPECT_FALSE(editor.PopupAppenaMostrato());
    EXPECT_EQ(copie().size(), 2u);
    EXPECT_EQ(host.prompts.last(), QString());
    editor.DBC_Click(2, 0, 0);

    // A right click on one unit and "&Ruota +90°" turns that unit alone.
    host.popupAnswers << QStringLiteral("mnRuotaP90");
    editor.DBC_Click(2, 2, 3);
    // +90 from 0 gives 270, as in the table of angles.
    EXPECT_EQ(rad(a.id), 270);
    EXPECT_EQ(rad(b.id), 0);
    EXPECT_FALSE(editor.selezione().SelezioneMultiplaAttiva);
}

// ---------------------------------------------------------------- one rule for labels

// A wall unit's label stands as far from its unit after the automatic layout, after a move and after
// each turn: 0.65 m and two label heights on the unit's front or side (one height at 180 and 270).
TEST_F(Ventilari, ALabelStandsAsFarFromItsUnitAfterTheLayoutAMoveAndEachTurn) {
    const QString z = zona(0, 0, 30, 20);
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    dbc.DefineLayer(z, 7, 2);
    dbc.OpenDrawingDb(QString());
    // Two horizontal rows of wall units: the lower row turned one way, the upper the other.
    std::vector<QString> a1, a2, app, testo, etichette;
    std::vector<std::int16_t> numeri;
    ASSERT_TRUE(Apparecchi::DisegnaApparecchiNellaZona(
        editor.contesto(), piano.percorsi().NomeDBGraficoMAIN, piano.percorsi().NomeDBGraficoTERMO,
        modLingua::TestoInLingua(104, 0), z, 0, 2, 2, QStringLiteral("TQ 45"), a1, a2, app, testo, 0, numeri,
        etichette, 1, 1, QString()));
    // Exactly two units are needed, one in each row, for the check of the layout's angles below.
    ASSERT_EQ(app.size(), 2u);
    // This local list hides the fixture's unita() for the rest of the test; here the units come
    // from the layout.
    std::vector<Unita> unita;
    for (std::size_t i = 0; i < app.size(); ++i) {
        // Adds the rows that link each unit to its attachments, label and zone, as unita() does
        // for units drawn by hand.
        piano.database()->exec(
            QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                           "id_graficoAttacco2, id_graficoTesto, id_graficoZona, BlockName) "
                           "VALUES (?, ?, ?, ?, ?, 'VENTILAROP')"),
            {app[i].trimmed(), a1[i], a2[i], testo[i].trimmed(), z});
        unita.push_back({app[i].trimmed(), a1[i], a2[i], testo[i].trimmed()});
    }
    // Has to equal the DimTestoTermo set by the fixture. With 0.2 the label stands 1.05 from the
    // unit at 0 and 90 degrees and 0.85 at 180 and 270.
    const double T = 0.2;
    // The label's offset from the insertion point, by the unit's angle.
    const std::map<int, QPointF> attesa = {
        {0, {0, -(0.65 + 2 * T)}}, {90, {0.65 + 2 * T, 0}}, {180, {0, 0.65 + T}}, {270, {-(0.65 + T), 0}}};
    const auto controlla = [&](const Unita& u, const char* dopo) {
        SCOPED_TRACE(dopo);
        // The remainder lets a unit stored at 360 use the entry for 0.
        const int angolo = int(rad(u.id)) % 360;
        // Keeps at() below from throwing on an angle without an entry. The failed ASSERT leaves
        // the lambda, not the test.
        ASSERT_TRUE(attesa.count(angolo)) << angolo;
        const QPointF scarto = punto(u.testo) - punto(u.id);
        EXPECT_NEAR(scarto.x(), attesa.at(angolo).x(), 1e-9) << "angle " << angolo;
        // At 180 degrees the label keeps the side it had (above or below).
        EXPECT_NEAR(angolo == 180 ? std::abs(scarto.y()) : scarto.y(), attesa.at(angolo).y(), 1e-9)
            << "angle " << angolo;
    };
    std::set<int> angoliDellaDisposizione;
    for (const Unita& u : unita) {
        angoliDellaDisposizione.insert(int(rad(u.id)));
        controlla(u, "layout");
    }
    // The two rows face opposite ways, so the move is tried from both angles.
    EXPECT_EQ(angoliDellaDisposizione, (std::set<int>{90, 270}));
    // The turns follow one another. The unit at 90 passes through 0, 180, 270 and 360, the one at
    // 270 through 180, 0, 90 and 180, so together they reach every entry of the expected offsets.
    const struct {
        const char* nome;
        RotazioneVentilari::Comando comando;
    } giri[] = {{"+90", RotazioneVentilari::Comando::P90},
                {"+180", RotazioneVentilari::Comando::P180},
                {"-90", RotazioneVentilari::Comando::M90},
                {"-90 again", RotazioneVentilari::Comando::M90}};
    for (const Unita& u : unita) {
        scegli(u);
        ComandoSpostaVentilari::avvia(editor);
        // Three units to the right and one towards the middle height of the zone, y 10, so that
        // neither row is pushed towards its nearer side and the move is not refused.
        const QPointF verso = punto(u.id) + QPointF(3, punto(u.id).y() < 10 ? 1 : -1);
        editor.DBC_MouseMove(verso.x(), verso.y());
        editor.DBC_Click(1, verso.x(), verso.y());
        // A refused move would leave the unit in place with its label still correct, so the
        // arrival has to be asserted before the label is checked.
        ASSERT_EQ(punto(u.id), verso);
        controlla(u, "move");
        for (const auto& g : giri) {
            scegli(u);
            ComandoRuotaVentilari(editor, g.comando).esegui();
            controlla(u, g.nome);
        }
    }
}
