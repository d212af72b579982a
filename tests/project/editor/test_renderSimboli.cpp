// The three symbol families at the eight steps with their attachments and labels, drawn into a real
// unit-heater database and rendered: saved next to the test program for a look (simboli-*.png).
#include "EditorFixture.h"
#include "drawing/PosizioniRuotate.h"

#include <QImage>

using namespace PosizioniRuotate;

namespace {

// Computes, draws and renders a grid of units, so the positions checked by number elsewhere can be
// judged by eye. For each cell the position function for its family runs first, then the symbol,
// its two attachments and its label are drawn from the result; the two tests differ in the label
// height T alone.
class RenderSimboli : public EditorTest {
protected:
    // One row per family, one column per step, 3 m apart, u = 100.
    QImage disegna(double T) {
        static const char* const blocchi[] = {"VENTILAROP", "VENTILAROSC", "VENTILAROSBP"};
        constexpr double u = 100;
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        dbc.SetCurrentTextStyle(QStringLiteral("NUMERITERMO"));
        for (int riga = 0; riga < 3; ++riga) {
            const QString blocco = QLatin1String(blocchi[riga]);
            for (int k = 0; k < 8; ++k) {
                // Rows go downwards: the ceiling unit at step 3 stands at (900, -300), turned by
                // 135 degrees.
                const double x = k * 3 * u, y = -riga * 3 * u;
                Posizioni p;
                double rt = 0;
                const bool ok = riga == 2 ? CalcolaPosizioniRuotateUSP(x, y, p, 45.0 * k, rt, u, T)
                                          : CalcolaPosizioniRuotate(x, y, p, 45.0 * k, x, y - 1, x, y, false,
                                                                    rt, u, blocco, T);
                // EXPECT and not ASSERT, because the method returns an image and a fatal assertion
                // needs a void function.
                EXPECT_TRUE(ok);
                dbc.InsertBlock(QString(), blocco, x, y, u, u, 45.0 * k, QString());
                // Door units have the supply as first attachment and the other families have the
                // return, so colours and tags swap: supply is drawn in 6 and return in 4 in every
                // row.
                const bool porta = riga == 2;
                dbc.SetCurrentColor(porta ? 6 : 4);
                dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), p.XAttacco1, p.YAttacco1, u, u, 0,
                                porta ? QStringLiteral("USPA") : QStringLiteral("R"));
                dbc.SetCurrentColor(porta ? 4 : 6);
                dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), p.XAttacco2, p.YAttacco2, u, u, 0,
                                porta ? QStringLiteral("USPR") : QStringLiteral("A"));
                // Set again so that the label, and the next unit's symbol, do not take the last
                // attachment's colour.
                dbc.SetCurrentColor(256);
                // The text height is scaled like the symbols: 20 units for T = 0.2 and 50 for 0.5.
                dbc.AddText(QString(), p.XTesto, p.YTesto, QStringLiteral("C"), T * u, 0, rt,
                            QStringLiteral("%1,1 - (TQ 45)").arg(k + 1));
            }
        }
        dbc.setViewportSize(QSize(1400, 600));
        dbc.Redraw();
        dbc.Zoom(0);
        dbc.OpenDrawingDb(QString());
        return dbc.renderImage();
    }
};

} // namespace

TEST_F(RenderSimboli, EightStepsOfEachFamilyWithSmallLabels) {
    const QImage image = disegna(0.2);
    ASSERT_FALSE(image.isNull());
    image.save(buildDir() + QStringLiteral("/simboli-T02.png"));
}

// The taller text shows whether labels still clear the symbols; its own file name keeps both
// pictures for comparison.
TEST_F(RenderSimboli, EightStepsOfEachFamilyWithLargeLabels) {
    const QImage image = disegna(0.5);
    ASSERT_FALSE(image.isNull());
    image.save(buildDir() + QStringLiteral("/simboli-T05.png"));
}
