// Where attachments and labels go for each rotation, and how they are written into the unit-heater
// drawing database.
#include "../../core/CommaLocale.h"
#include "EditorFixture.h"
#include "drawing/PosizioniRuotate.h"

#include <QLocale>
#include <cmath>

using namespace PosizioniRuotate;

namespace {

// X and Y differ from each other and from zero, so a swapped axis or a result left relative to the
// origin fails the checks.
constexpr double X = 10, Y = 20; // insertion point
// Far from every expected position, so a coordinate the calculation did not write can be told from
// one it did.
constexpr double Sentinel = -999;

struct Caso {
    const char* nome;
    // Selects the function under test: the door-unit name goes to CalcolaPosizioniRuotateUSP,
    // which takes neither a block name nor a label side; the other names go to
    // CalcolaPosizioniRuotate.
    const char* blocco; // "VENTILAROSBP": the door-unit operation
    double rotazione;
    // When true, a wall unit's label stays on the side where it stands now. At rotation 0 a label
    // at y = -1 stays below (-1.05), while one level with the reference goes above (+1.05).
    bool mantieniLato;
    double xTesto, yTesto; // where the label stands now, from the insertion point (the reference)
    // Passed by reference and possibly overwritten. The odd values 7, 33 and 0.1 show whether the
    // call set a rotation or kept the one it was given.
    double rotazioneTestoIn;
    // u scales the offsets and T is the label height before scaling. A door unit at rotation 0
    // with u = 100 has its first attachment at (-25, -60), which is (-0.25, -0.6) times 100.
    double u, T;
    // False where there is no table for the block or the angle; the call must then leave the
    // positions and the label's rotation as they were.
    bool calcola;
    // Expected offsets from the insertion point, drawing units; the label's rotation after the call.
    double a1x, a1y, a2x, a2y, tx, ty, rotazioneTesto;
};

// Sine and cosine of 45 degrees. The ceiling rows on the diagonals are written with it, so their
// terms stay readable: 0.25 + 0.5 * s is about 0.6036, and at u = 100 it gives the 60.3553 of the
// 225 row.
constexpr double s = 0.70710678118654752;

// Each row is one call with its full result. The values after calcola are offsets from (X, Y)
// already multiplied by u, so a new row with another u needs its offsets scaled by hand. The rows
// at 360 repeat the results at 0, which fixes that a full turn counts as no turn.
const Caso casi[] = {
    // Wall units: the table row, and the side rule with MantieniLato.
    {"parete 0", "VENTILAROP", 0, false, 0, 0, 7, 1, 0.2, true, -0.43, -0.2, -0.43, 0.2, 0, -1.05, 0},
    {"parete 0 alla quota del riferimento: sopra", "VENTILAROP", 0, true, 0, 0, 7, 1, 0.2, true, -0.43, -0.2,
     -0.43, 0.2, 0, 1.05, 0},
    {"parete 0 sotto resta sotto", "VENTILAROP", 0, true, 0, -1, 7, 1, 0.2, true, -0.43, -0.2, -0.43, 0.2, 0,
     -1.05, 0},
    {"parete 90 in pari: a sinistra", "VENTILAROP", 90, true, 0, 0, 7, 1, 0.2, true, -0.2, -0.43, 0.2, -0.43,
     -1.05, 0, 90},
    {"parete 90", "VENTILAROP", 90, false, 0, 0, 7, 1, 0.2, true, -0.2, -0.43, 0.2, -0.43, 1.05, 0, 90},
    {"parete 270 in pari: a destra", "VENTILAROP", 270, true, 0, 0, 7, 1, 0.2, true, -0.2, 0.43, 0.2, 0.43,
     0.85, 0, 90},
    {"parete 270", "VENTILAROP", 270, false, 0, 0, 7, 1, 0.2, true, -0.2, 0.43, 0.2, 0.43, -0.85, 0, 90},
    {"parete 180 sotto", "VENTILAROP", 180, true, 0, -2, 7, 1, 0.2, true, 0.43, -0.2, 0.43, 0.2, 0, -0.85, 0},
    {"parete 45 tiene la rotazione", "VENTILAROP", 45, true, 1, -1, 0.1, 1, 0.2, true, -0.5, -0.14, -0.17,
     -0.46, 0.65, -0.65, 0.1},
    {"parete 45 a sinistra", "VENTILAROP", 45, true, -1, -1, 0.1, 1, 0.2, true, -0.5, -0.14, -0.17, -0.46,
     -0.65, 0, 0.1},
    {"parete 315 a destra", "VENTILAROP", 315, true, 1, 0, 33, 1, 0.2, true, -0.5, 0.14, -0.17, 0.46, 0.65, 0,
     33},
    {"parete 135 senza lato", "VENTILAROP", 135, false, 1, 0, 33, 1, 0.2, true, 0.5, -0.14, 0.17, -0.46,
     -0.65, -0.65, 315},
    {"parete 360 come 0", "VENTILAROP", 360, false, 0, 0, 7, 1, 0.2, true, -0.43, -0.2, -0.43, 0.2, 0, -1.05,
     0},
    // Ceiling units: one table, the label side rule does not apply.
    {"soffitto 90 con lato", "VENTILAROSC", 90, true, -5, 0, 7, 1, 0.2, true, -0.25, -0.6, 0.25, -0.6, 1.05,
     0, 90},
    {"soffitto 90 senza lato", "VENTILAROSA", 90, false, -5, 0, 7, 1, 0.2, true, -0.25, -0.6, 0.25, -0.6,
     1.05, 0, 90},
    {"soffitto 45", "VENTILAROSC", 45, false, 0, 0, 7, 1, 0.5, true, -(0.25 + 0.5 * s), -(0.5 * s - 0.125),
     -(0.5 * s - 0.0625), -(0.5 * s + 0.2), 1.15 * s, 1.15 * s, 315},
    {"soffitto 225 a 100 unità", "VENTILAROSC", 225, false, 0, 0, 7, 100, 0.2, true, 60.3553, 22.8553,
     29.1053, 55.3553, -(1.05 * s) * 100, -(1.05 * s) * 100, 315},
    // Door units.
    {"porta 0 a U 100", "VENTILAROSBP", 0, false, 0, 0, 7, 100, 0.2, true, -25, -60, 25, -60, 0, 75, 0},
    {"porta 180", "VENTILAROSBP", 180, false, 0, 0, 7, 1, 0.2, true, -0.25, 0.6, 0.25, 0.6, 0, -0.95, 0},
    {"porta 270", "VENTILAROSBP", 270, false, 0, 0, 7, 1, 0.2, true, -0.6, 0.25, -0.6, -0.25, 0.95, 0, 90},
    {"porta 360 come 0", "VENTILAROSBP", 360, false, 0, 0, 7, 100, 0.2, true, -25, -60, 25, -60, 0, 75, 0},
    // Nothing computed, nothing written.
    {"parete 30", "VENTILAROP", 30, false, 0, 0, 7, 1, 0.2, false, 0, 0, 0, 0, 0, 0, 7},
    {"porta 30", "VENTILAROSBP", 30, false, 0, 0, 7, 1, 0.2, false, 0, 0, 0, 0, 0, 0, 7},
    {"blocco sconosciuto", "TERMOSTRISCIA", 0, false, 0, 0, 7, 1, 0.2, false, 0, 0, 0, 0, 0, 0, 7},
};

} // namespace

TEST(PosizioniRuotate, EachBlockFamilyAndRotationPlacesAttachmentsAndLabelFromItsTable) {
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Every coordinate starts at the sentinel, so the rows that compute nothing can prove that
        // none was touched.
        Posizioni p{Sentinel, Sentinel, Sentinel, Sentinel, Sentinel, Sentinel};
        double rotazioneTesto = c.rotazioneTestoIn;
        const bool porta = QLatin1String(c.blocco) == QLatin1String("VENTILAROSBP");
        // The label's position is given as absolute coordinates, hence X and Y are added to the
        // row's offsets; the second X, Y pair is the reference against which the side is judged.
        const bool calcolato =
            porta
                ? CalcolaPosizioniRuotateUSP(X, Y, p, c.rotazione, rotazioneTesto, c.u, c.T)
                : CalcolaPosizioniRuotate(X, Y, p, c.rotazione, X + c.xTesto, Y + c.yTesto, X, Y,
                                          c.mantieniLato, rotazioneTesto, c.u, QLatin1String(c.blocco), c.T);
        // A wrong return value ends the whole test, because the checks below depend on which kind
        // of row this is. The trace names the row that failed.
        ASSERT_EQ(calcolato, c.calcola);
        // Checked before the branch so that it also covers the rows without a result, where the
        // incoming 7 must come back unchanged.
        EXPECT_EQ(rotazioneTesto, c.rotazioneTesto);
        if (!c.calcola) {
            for (double v : {p.XAttacco1, p.YAttacco1, p.XAttacco2, p.YAttacco2, p.XTesto, p.YTesto}) {
                EXPECT_EQ(v, Sentinel);
            }
            continue;
        }
        // Wide enough for the expected values rounded to four decimals, such as 60.3553 for
        // 60.35534 at u = 100.
        constexpr double eps = 1e-4;
        EXPECT_NEAR(p.XAttacco1, X + c.a1x, eps);
        EXPECT_NEAR(p.YAttacco1, Y + c.a1y, eps);
        EXPECT_NEAR(p.XAttacco2, X + c.a2x, eps);
        EXPECT_NEAR(p.YAttacco2, Y + c.a2y, eps);
        EXPECT_NEAR(p.XTesto, X + c.tx, eps);
        EXPECT_NEAR(p.YTesto, Y + c.ty, eps);
    }
}

TEST(PosizioniRuotate, AHigherLabelMovesLabelsAndNeverAttachments) {
    for (const char* blocco : {"VENTILAROP", "VENTILAROSC"}) {
        // Steps of 45 degrees reach both the straight and the diagonal rotations; 30 degrees, for
        // one, has no table for wall units and would return false.
        for (int r = 0; r < 360; r += 45) {
            Posizioni basso, alto;
            double rb = 0, ra = 0;
            ASSERT_TRUE(CalcolaPosizioniRuotate(X, Y, basso, r, X, Y - 1, X, Y, false, rb, 100,
                                                QLatin1String(blocco), 0.2));
            ASSERT_TRUE(CalcolaPosizioniRuotate(X, Y, alto, r, X, Y - 1, X, Y, false, ra, 100,
                                                QLatin1String(blocco), 0.5));
            // Compared exactly: T must not enter the attachments' formulas at all, not even as a
            // rounding difference.
            EXPECT_EQ(basso.XAttacco1, alto.XAttacco1);
            EXPECT_EQ(basso.YAttacco2, alto.YAttacco2);
            // The direction of the label changes with the rotation, so its distance from the
            // insertion point is compared instead of a single coordinate.
            EXPECT_GT(std::hypot(alto.XTesto - X, alto.YTesto - Y),
                      std::hypot(basso.XTesto - X, basso.YTesto - Y))
                << blocco << " " << r;
        }
    }
}

// The writing half on a unit drawn in a real unit-heater database.
class ScritturaPosizioni : public EditorTest {
protected:
    // Builds a wall unit in its unrotated layout: attachments at (10 - 0.43, 20 ∓ 0.2) and the
    // label at 20 - 1.05, as in the table's row for 0. Each id is read straight after its
    // insertion, since the next one changes the current record. The tests open the drawing again
    // before they write.
    void SetUp() override {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), X, Y, 1, 1, 45, QString());
        riga.IdSimbolo = dbc.CurrentId().trimmed();
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 9.57, 19.8, 1, 1, 0, QStringLiteral("R"));
        riga.IdAttacco1 = dbc.CurrentId().trimmed();
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 9.57, 20.2, 1, 1, 0, QStringLiteral("A"));
        riga.IdAttacco2 = dbc.CurrentId().trimmed();
        dbc.AddText(QString(), 10, 18.95, QStringLiteral("C"), 0.2, 0, 0.1, QStringLiteral("1,1 - (TQ 45)"));
        riga.IdTesto = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        riga.BlockName = QStringLiteral("VENTILAROP");
    }

    // Returns the field as stored text, so the tests see the decimal separator itself and not just
    // the number. It opens and closes the drawing on its own, so a test that wants to write
    // afterwards must open it again.
    QString campo(const QString& id, const char* nome) {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        dbc.Seek(QStringLiteral("E") + id);
        const QString v = dbc.Found() ? dbc.GetField(QLatin1String(nome)) : QStringLiteral("missing");
        dbc.OpenDrawingDb(QString());
        return v;
    }

    RigaSimbolo riga;
};

// Under a comma locale a number formatted by the locale would be stored as "0,1". The label stands
// exactly below the unit, at x = 10, and with the side kept that counts as left, so it goes to
// (9.35, 20).
TEST_F(ScritturaPosizioni, TheDiagonalKeepsTheLabelsRotationAndWritesItWithAPoint) {
    CommaLocale comma;
    QLocale::setDefault(QLocale(QLocale::Italian));
    Posizioni p;
    double rotazioneTesto = 0.1; // as the label's VX2 gives it
    ASSERT_TRUE(
        CalcolaPosizioniRuotate(X, Y, p, 45, 10, 18.95, X, Y, true, rotazioneTesto, 1, riga.BlockName, 0.2));
    Precedenti prec;
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    LeggiPosizioniAttacchi(dbc, riga, p, rotazioneTesto, prec);
    dbc.OpenDrawingDb(QString());
    // The Qt default locale is shared by the whole process, so it is put back before anything else
    // runs.
    QLocale::setDefault(QLocale::c());

    EXPECT_EQ(campo(riga.IdTesto, "VX2"), QStringLiteral("0.1"));
    EXPECT_EQ(campo(riga.IdTesto, "VX1"), QStringLiteral("9.35")); // left of the unit: 10 - 0.65
    EXPECT_EQ(campo(riga.IdTesto, "VY1"), QStringLiteral("20"));
    EXPECT_EQ(campo(riga.IdAttacco1, "VX1"), QStringLiteral("9.5"));
    EXPECT_EQ(campo(riga.IdAttacco1, "VY1"), QStringLiteral("19.86"));
    EXPECT_EQ(campo(riga.IdAttacco2, "VY1"), QStringLiteral("19.54"));
    // The previous points are those read before the move: 9.57 here, although the record now holds
    // 9.5.
    EXPECT_DOUBLE_EQ(prec.XPrecAttacco1, 9.57);
    EXPECT_DOUBLE_EQ(prec.YPrecAttacco1, 19.8);
    EXPECT_DOUBLE_EQ(prec.XPrecAttacco2, 9.57);
    EXPECT_DOUBLE_EQ(prec.YPrecAttacco2, 20.2);
}

TEST_F(ScritturaPosizioni, AMissingLabelStillMovesAndReportsTheAttachments) {
    riga.IdTesto = QStringLiteral("999999");
    Posizioni p;
    double rot = 0;
    // The new insertion point (20, 30) is far from the drawn unit, so the old attachment points in
    // prec cannot be confused with the new ones, 19.57 and 30.2.
    ASSERT_TRUE(CalcolaPosizioniRuotate(20, 30, p, 0, 0, 0, 20, 30, false, rot, 1, riga.BlockName, 0.2));
    Precedenti prec{-1, -1, -1, -1};
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    LeggiPosizioniAttacchi(dbc, riga, p, rot, prec);
    dbc.OpenDrawingDb(QString());
    EXPECT_DOUBLE_EQ(prec.XPrecAttacco1, 9.57);
    EXPECT_DOUBLE_EQ(prec.YPrecAttacco2, 20.2);
    EXPECT_EQ(campo(riga.IdAttacco1, "VX1"), QStringLiteral("19.57"));
    EXPECT_EQ(campo(riga.IdAttacco2, "VY1"), QStringLiteral("30.2"));
}

TEST_F(ScritturaPosizioni, ARowWithoutATableWritesNothingButReportsWhereTheAttachmentsAre) {
    riga.BlockName = QStringLiteral("TERMOSTRISCIA");
    riga.IdAttacco2 = QStringLiteral("missing");
    // Positions unlike the stored ones, so that any write would show: the first attachment would
    // move from 9.57 to 1.
    Posizioni p{1, 2, 3, 4, 5, 6};
    Precedenti prec{-1, -1, -1, -1};
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    LeggiPosizioniAttacchi(dbc, riga, p, 90, prec);
    dbc.OpenDrawingDb(QString());
    EXPECT_DOUBLE_EQ(prec.XPrecAttacco1, 9.57);
    EXPECT_DOUBLE_EQ(prec.YPrecAttacco1, 19.8);
    EXPECT_EQ(prec.XPrecAttacco2, -1); // no record: left as the caller set it
    EXPECT_EQ(campo(riga.IdAttacco1, "VX1"), QStringLiteral("9.57"));
    // The rotation of 90 passed in was not written either.
    EXPECT_EQ(campo(riga.IdTesto, "VX2"), QStringLiteral("0.1"));
}

TEST_F(ScritturaPosizioni, ANonNumericStoredPointReadsAsZero) {
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    dbc.Seek(QStringLiteral("E") + riga.IdAttacco1);
    dbc.SetField(QStringLiteral("VX1"), QStringLiteral("abc"));
    Posizioni p;
    double rot = 0;
    // The door-unit pair of functions works on the same records although the row's BlockName is a
    // wall unit's. The unreadable "abc" becomes 0 in prec and is then replaced by the new
    // position.
    ASSERT_TRUE(CalcolaPosizioniRuotateUSP(X, Y, p, 0, rot, 1, 0.2));
    Precedenti prec{-1, -1, -1, -1};
    LeggiPosizioniAttacchiUSP(dbc, riga, p, rot, prec);
    dbc.OpenDrawingDb(QString());
    EXPECT_EQ(prec.XPrecAttacco1, 0);
    EXPECT_DOUBLE_EQ(prec.YPrecAttacco1, 19.8);
    EXPECT_EQ(campo(riga.IdAttacco1, "VX1"), QStringLiteral("9.75")); // the door unit's supply: X - 0.25
}

TEST_F(EditorTest, AUnitsJobRowIsFoundByABoundIdEvenWithAnApostrophe) {
    piano.database()->exec(
        QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                       "id_graficoAttacco2, id_graficoTesto, BlockName) VALUES (?, ?, ?, ?, ?)"),
        {QStringLiteral("7'1"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10 "),
         QStringLiteral("VENTILAROSA")});
    piano.database()->exec(
        QStringLiteral("INSERT INTO DatiUSP (id_graficoUSP, id_graficoAttacco1, id_graficoAttacco2, "
                       "id_graficoTesto) VALUES (?, ?, ?, ?)"),
        {QStringLiteral("u'2"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const auto r = RigaVentilaro(*piano.database(), QStringLiteral("7'1"));
    ASSERT_TRUE(r);
    // Stored as "10 " and returned without the blank, as the fixture's own ids are.
    EXPECT_EQ(r->IdTesto, QStringLiteral("10"));
    EXPECT_EQ(r->BlockName, QStringLiteral("VENTILAROSA"));
    // The id must match as a whole; "7" does not find "7'1".
    EXPECT_FALSE(RigaVentilaro(*piano.database(), QStringLiteral("7")));
    const auto u = RigaUSP(*piano.database(), QStringLiteral("u'2"));
    ASSERT_TRUE(u);
    EXPECT_EQ(u->IdAttacco2, QStringLiteral("b"));
    // As a bound value this is just an id that no row has. Spliced into the statement, its quotes
    // would end the literal and the condition would hold for the existing row.
    EXPECT_FALSE(RigaUSP(*piano.database(), QStringLiteral("x' OR '1'='1")));
}
