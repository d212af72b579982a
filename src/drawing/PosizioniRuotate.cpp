#include "drawing/PosizioniRuotate.h"

#include "core/Database.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PosizioniApparecchi.h"
#include "platform/cad/DrawingStore.h"

#include <cmath>

namespace PosizioniRuotate {

namespace {

constexpr double s = 0.70710678118654752; // √2 / 2, for the diagonal steps
// Level and upright steps put the label where the layout puts it.
constexpr double D = PosizioniApparecchi::DistanzaTesto;

// One row of a table: the attachments' offsets and the label's offset as a + b·T on each axis, in
// metres, and the label's rotation in degrees.
struct Voce {
    double a1x, a1y, a2x, a2y;
    double tx, txT, ty, tyT;
    double rotazioneTesto;
};

// Wall unit heaters. The label lies D out on the level and upright steps, as the layout puts it,
// and 0.45 m out and below the unit on every diagonal; the return attachment is the lower one at 0
// and 180 degrees, the left one at 90 and 270.
constexpr Voce Parete[8] = {
    {-0.43, -0.2, -0.43, +0.2, 0, 0, -D, -2, 0},            // 0
    {-0.5, -0.14, -0.17, -0.46, +0.45, +1, -0.45, -1, 45},  // 45
    {-0.2, -0.43, +0.2, -0.43, +D, +2, 0, 0, 90},           // 90
    {+0.5, -0.14, +0.17, -0.46, -0.45, -1, -0.45, -1, 315}, // 135
    {+0.43, -0.2, +0.43, +0.2, 0, 0, +D, +1, 0},            // 180
    {+0.5, +0.14, +0.17, +0.46, +0.45, +1, -0.45, -1, 45},  // 225
    {-0.2, +0.43, +0.2, +0.43, -D, -1, 0, 0, 90},           // 270
    {-0.5, +0.14, -0.17, +0.46, -0.45, -1, -0.45, -1, 315}, // 315
};

// Ceiling unit heaters ("VENTILAROSC", "VENTILAROSA").
constexpr Voce Soffitto[8] = {
    {-0.6, -0.25, -0.6, +0.25, 0, 0, -0.65, -2, 0},                                // 0
    {-(0.25 + 0.5 * s), -(0.5 * s - 0.125), -(0.5 * s - 0.0625), -(0.5 * s + 0.2), //
     +0.65 * s, +s, +0.65 * s, +s, 315},                                           // 45
    {-0.25, -0.6, +0.25, -0.6, +0.65, +2, 0, 0, 90},                               // 90
    {+(0.25 + 0.5 * s), -(0.5 * s - 0.125), +(0.5 * s - 0.0625), -(0.5 * s + 0.2), //
     -0.65 * s, -s, +0.65 * s, +s, 45},                                            // 135
    {+0.6, -0.25, +0.6, +0.25, 0, 0, +0.65, +1, 0},                                // 180
    {+(0.25 + 0.5 * s), +(0.5 * s - 0.125), +(0.5 * s - 0.0625), +(0.5 * s + 0.2), //
     -0.65 * s, -2 * s, -0.65 * s, -2 * s, 315},                                   // 225
    {-0.25, +0.6, +0.25, +0.6, -0.65, -1, 0, 0, 90},                               // 270
    {-(0.25 + 0.5 * s), +(0.5 * s - 0.125), -(0.5 * s - 0.0625), +(0.5 * s + 0.2), //
     +0.65 * s, +2 * s, -0.65 * s, -2 * s, 45},                                    // 315
};

// Door units ("VENTILAROSBP"): attachment 1 is the supply, at 0 degrees the left one.
constexpr Voce Porta[8] = {
    {-0.25, -0.6, +0.25, -0.6, 0, 0, +0.65, +0.5, 0},                            // 0
    {+(0.5 * s + 0.2), -(0.5 * s - 0.125), +(0.5 * s - 0.125), -(0.5 * s + 0.2), //
     -0.65 * s, -0.5 * s, +0.65 * s, +0.5 * s, 45},                              // 45
    {+0.6, +0.25, +0.6, -0.25, -0.65, -0.5, 0, 0, 90},                           // 90
    {+(0.5 * s - 0.125), +(0.5 * s + 0.2), +(0.5 * s + 0.2), +(0.5 * s - 0.125), //
     -0.65 * s, -1.5 * s, -0.65 * s, -1.5 * s, 315},                             // 135
    {-0.25, +0.6, +0.25, +0.6, 0, 0, -0.65, -1.5, 0},                            // 180
    {-(0.5 * s + 0.2), +(0.5 * s - 0.125), -(0.5 * s - 0.125), +(0.5 * s + 0.2), //
     +0.65 * s, +1.5 * s, -0.65 * s, -1.5 * s, 45},                              // 225
    {-0.6, +0.25, -0.6, -0.25, +0.65, +1.5, 0, 0, 90},                           // 270
    {-(0.5 * s - 0.125), -(0.5 * s + 0.2), -(0.5 * s + 0.2), -(0.5 * s - 0.125), //
     +0.65 * s, +0.5 * s, +0.65 * s, +0.5 * s, 315},                             // 315
};

// The table row of a rotation: 0 to 7 for 0, 45, ... 315 degrees (360 read as 0), none otherwise.
std::optional<int> passo(double rotazione) {
    if (rotazione == 360) {
        rotazione = 0;
    }
    for (int k = 0; k < 8; ++k) {
        if (rotazione == 45.0 * k) {
            return k;
        }
    }
    return std::nullopt;
}

void attacchi(const Voce& v, double x, double y, double u, Posizioni& p) {
    p.XAttacco1 = x + v.a1x * u;
    p.YAttacco1 = y + v.a1y * u;
    p.XAttacco2 = x + v.a2x * u;
    p.YAttacco2 = y + v.a2y * u;
}

void etichetta(const Voce& v, double x, double y, double u, double T, Posizioni& p) {
    p.XTesto = x + (v.tx + v.txT * T) * u;
    p.YTesto = y + (v.ty + v.tyT * T) * u;
}

// The label of a wall unit that keeps its side: offsets in metres for the step k, the test on the
// label's present place deciding between the two sides (ties fall to the second).
void latoParete(int k, double XT, double YT, double XR, double YR, double T, double& dx, double& dy,
                double& rotazioneTesto) {
    const double vicino = 0.45 + T;
    // Steps 0 and 4 (level) put it above or below, 2 and 6 (upright) beside, as far as the table; the
    // diagonal steps 1 and 5 beside and below on one side only, 3 and 7 the other way round.
    if (k == 0 || k == 4) {
        const double d = k == 0 ? D + 2 * T : D + T;
        dx = 0;
        dy = YT < YR ? -d : +d;
        rotazioneTesto = 0;
    } else if (k == 2) {
        dx = XT > XR ? +(D + 2 * T) : -(D + 2 * T);
        dy = 0;
        rotazioneTesto = 90;
    } else if (k == 6) {
        dx = XT < XR ? -(D + T) : +(D + T);
        dy = 0;
        rotazioneTesto = 90;
    } else if (k == 1 || k == 5) {
        dx = XT > XR ? +vicino : -vicino;
        dy = XT > XR ? -vicino : 0;
    } else {
        dx = XT > XR ? +vicino : -vicino;
        dy = XT > XR ? 0 : -vicino;
    }
}

std::optional<RigaSimbolo> riga(Database& db, const QString& sql, const QString& id) {
    Query q = db.query(sql, {id.trimmed()});
    if (!q.next()) {
        return std::nullopt;
    }
    RigaSimbolo r;
    r.IdSimbolo = q.text(QStringLiteral("simbolo")).trimmed();
    r.IdAttacco1 = q.text(QStringLiteral("id_graficoAttacco1")).trimmed();
    r.IdAttacco2 = q.text(QStringLiteral("id_graficoAttacco2")).trimmed();
    r.IdTesto = q.text(QStringLiteral("id_graficoTesto")).trimmed();
    r.BlockName = q.text(QStringLiteral("BlockName")).trimmed();
    r.IdZona = q.text(QStringLiteral("id_graficoZona")).trimmed();
    return r;
}

void scrivi(DrawingStore& dbc, const RigaSimbolo& r, const Posizioni& p, double RotazioneTesto,
            Precedenti& prec, bool scrive) {
    using DrawingCursor::field;
    using DrawingCursor::seekEntity;
    using DrawingCursor::setNumber;
    if (seekEntity(dbc, r.IdTesto) && scrive) {
        setNumber(dbc, "VY1", p.YTesto);
        setNumber(dbc, "VX1", p.XTesto);
        setNumber(dbc, "VX2", RotazioneTesto);
    }
    // An attachment: where it stood, then its new point.
    const auto attacco = [&](const QString& id, double& xPrec, double& yPrec, double x, double y) {
        if (seekEntity(dbc, id)) {
            xPrec = field(dbc, "VX1");
            yPrec = field(dbc, "VY1");
            if (scrive) {
                setNumber(dbc, "VY1", y);
                setNumber(dbc, "VX1", x);
            }
        }
    };
    attacco(r.IdAttacco1, prec.XPrecAttacco1, prec.YPrecAttacco1, p.XAttacco1, p.YAttacco1);
    attacco(r.IdAttacco2, prec.XPrecAttacco2, prec.YPrecAttacco2, p.XAttacco2, p.YAttacco2);
}

} // namespace

Etichetta LeggiEtichetta(DrawingStore& dbc, const QString& idTesto) {
    Etichetta e;
    if (DrawingCursor::seekEntity(dbc, idTesto)) {
        e.x = DrawingCursor::field(dbc, "VX1");
        e.y = DrawingCursor::field(dbc, "VY1");
        e.rotazione = DrawingCursor::field(dbc, "VX2");
    }
    return e;
}

bool BloccoVentilaro(const QString& BlockName) {
    return BlockName == QLatin1String("VENTILAROP") || BlockName == QLatin1String("VENTILAROSC") ||
           BlockName == QLatin1String("VENTILAROSA");
}

std::optional<RigaSimbolo> RigaVentilaro(Database& db, const QString& idGraficoVentilaro) {
    return riga(
        db,
        QStringLiteral("SELECT id_graficoVentilaro AS simbolo, id_graficoAttacco1, id_graficoAttacco2, "
                       "id_graficoTesto, id_graficoZona, BlockName FROM DatiGraficiVentilari "
                       "WHERE TRIM(id_graficoVentilaro) = ? ORDER BY rowid LIMIT 1"),
        idGraficoVentilaro);
}

std::optional<RigaSimbolo> RigaUSP(Database& db, const QString& idGraficoUSP) {
    return riga(db,
                QStringLiteral("SELECT id_graficoUSP AS simbolo, id_graficoAttacco1, id_graficoAttacco2, "
                               "id_graficoTesto, id_graficoZona, '' AS BlockName FROM DatiUSP "
                               "WHERE TRIM(id_graficoUSP) = ? ORDER BY rowid LIMIT 1"),
                idGraficoUSP);
}

bool CalcolaPosizioniRuotate(double XInserimento, double YInserimento, Posizioni& p, double Rotazione,
                             double XTestoAttuale, double YTestoAttuale, double XRiferimento,
                             double YRiferimento, bool MantieniLato, double& RotazioneTesto,
                             double UnitaDisegno, const QString& BlockName, double DimTestoTermo) {
    const auto k = passo(Rotazione);
    if (!k) {
        return false;
    }
    const bool parete = BlockName == QLatin1String("VENTILAROP");
    if (!parete && !BloccoVentilaro(BlockName)) {
        return false;
    }
    const double u = UnitaDisegno, T = DimTestoTermo;
    const Voce& v = parete ? Parete[*k] : Soffitto[*k];
    attacchi(v, XInserimento, YInserimento, u, p);
    if (parete && MantieniLato) {
        double dx = 0, dy = 0;
        latoParete(*k, XTestoAttuale, YTestoAttuale, XRiferimento, YRiferimento, T, dx, dy, RotazioneTesto);
        p.XTesto = XInserimento + dx * u;
        p.YTesto = YInserimento + dy * u;
    } else {
        etichetta(v, XInserimento, YInserimento, u, T, p);
        RotazioneTesto = v.rotazioneTesto;
    }
    return true;
}

bool CalcolaPosizioniRuotateUSP(double XInserimento, double YInserimento, Posizioni& p, double Rotazione,
                                double& RotazioneTesto, double UnitaDisegno, double DimTestoTermo) {
    const auto k = passo(Rotazione);
    if (!k) {
        return false;
    }
    const Voce& v = Porta[*k];
    attacchi(v, XInserimento, YInserimento, UnitaDisegno, p);
    etichetta(v, XInserimento, YInserimento, UnitaDisegno, DimTestoTermo, p);
    RotazioneTesto = v.rotazioneTesto;
    return true;
}

void LeggiPosizioniAttacchi(DrawingStore& dbc, const RigaSimbolo& riga, const Posizioni& p,
                            double RotazioneTesto, Precedenti& prec) {
    scrivi(dbc, riga, p, RotazioneTesto, prec, BloccoVentilaro(riga.BlockName));
}

void LeggiPosizioniAttacchiUSP(DrawingStore& dbc, const RigaSimbolo& riga, const Posizioni& p,
                               double RotazioneTesto, Precedenti& prec) {
    scrivi(dbc, riga, p, RotazioneTesto, prec, true);
}

} // namespace PosizioniRuotate
