#pragma once

#include "drawing/PosizioniRuotate.h"

#include <QPointF>
#include <QString>

// A wall unit heater drawn as the unit layout draws it: the symbol, its return ("R") and supply ("A")
// attachments and, when given, its number as a label, on the drawing's current layer. The drawing is
// anything with the drawing store's insert calls (the store itself or the window's control).
struct VentilaroDisegnato {
    QString simbolo, ritorno, mandata, testo;
    QPointF r, a;
};

template <class Disegno>
VentilaroDisegnato disegnaVentilaro(Disegno& dbc, double x, double y, double u, double altezzaTesto,
                                    const QString& numero = {}) {
    PosizioniRuotate::Posizioni p{};
    double rotazioneTesto = 0;
    PosizioniRuotate::CalcolaPosizioniRuotate(x, y, p, 0, x, y, x, y, false, rotazioneTesto, u,
                                              QStringLiteral("VENTILAROP"), altezzaTesto);
    VentilaroDisegnato v;
    dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), x, y, u, u, 0, QString());
    v.simbolo = dbc.CurrentId().trimmed();
    dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), p.XAttacco1, p.YAttacco1, u, u, 0,
                    QStringLiteral("R"));
    v.ritorno = dbc.CurrentId().trimmed();
    dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), p.XAttacco2, p.YAttacco2, u, u, 0,
                    QStringLiteral("A"));
    v.mandata = dbc.CurrentId().trimmed();
    if (!numero.isEmpty()) {
        dbc.AddText(QString(), p.XTesto, p.YTesto, QStringLiteral("C"), altezzaTesto * u, 0, rotazioneTesto,
                    numero);
        v.testo = dbc.CurrentId().trimmed();
    }
    v.r = {p.XAttacco1, p.YAttacco1};
    v.a = {p.XAttacco2, p.YAttacco2};
    return v;
}
