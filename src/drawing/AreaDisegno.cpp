/*
 * Computes the numbers behind a plan's area and background, and checks the sides an area may have.
 * World points are in drawing units with y growing upwards, while pixel rows grow downwards, so
 * each placement ties pixel (0, 0) to the top-left corner and a second pixel to the bottom-right
 * one. Limits are compared in metres, after dividing by the units per metre.
 */
#include "drawing/AreaDisegno.h"

#include "core/Rounding.h"
#include "core/TestiFissi.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/ImpostazioniDisegno.h"

#include <QDir>

namespace AreaDisegno {

Sfondo SfondoBianco(const ImpostazioniDisegno& d) {
    const double larghezza = d.DimensioneDisegnoH;
    const double altezza = d.DimensioneDisegnoV;
    const double u = d.UnitaDisegno;
    // With 10 units per metre, a width of 410 is 41 m, so 20.5 pixels. The size becomes 25.5,
    // rounded to 26, while the placement keeps 20.5 to hold the scale exact.
    const double mezziX = larghezza / u * 0.5;
    const double mezziY = altezza / u * 0.5;
    Sfondo s;
    s.larghezza = CLng(mezziX + 5);
    s.altezza = CLng(mezziY + 5);
    s.posizionamento = {0, 0, 0, altezza, mezziX, mezziY, larghezza, 0};
    return s;
}

Posizionamento PosizionamentoRaster(const ImpostazioniDisegno& d, int w, int h) {
    // Pixels count from 0, so the last one of an 800 × 600 picture is (799, 599).
    return {0, 0, 0, d.DimensioneDisegnoV, double(w - 1), double(h - 1), d.DimensioneDisegnoH, 0};
}

std::optional<Sfondo> SfondoVettoriale(const Estensioni& e) {
    const double w = e.larghezza();
    const double h = e.altezza();
    // Also refuses NaN extents.
    if (!(w > 0 && h > 0)) {
        return std::nullopt;
    }
    Sfondo s;
    // Extents of 200 × 100 give a placement of 400 × 200 and a size of 405 × 202, since 202.5
    // rounds to the even number. A square takes this branch too.
    if (w >= h) {
        s.posizionamento = {0, 0, e.xmin, e.ymax, 400, h * 400 / w, e.xmax, e.ymin};
        s.larghezza = 405;
        s.altezza = CLng(h * 405 / w);
    } else {
        s.posizionamento = {0, 0, e.xmin, e.ymax, w * 400 / h, 400, e.xmax, e.ymin};
        s.larghezza = CLng(w * 405 / h);
        s.altezza = 405;
    }
    return s;
}

std::array<std::array<double, 4>, 4> LatiBordo(const ImpostazioniDisegno& d, double x0, double y0) {
    const double x1 = x0 + d.DimensioneDisegnoH;
    const double y1 = y0 + d.DimensioneDisegnoV;
    return {{{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}}};
}

FileDialogRequest RichiestaFileSfondo(bool vettoriale) {
    FileDialogRequest richiesta;
    richiesta.title = modLingua::Testo(vettoriale ? 575 : 573);
    // There is no drive "c:\" here: the search starts in the user's home folder.
    richiesta.directory = QDir::homePath();
    // The dialog opens on its first filter: DXF, the vector drawing this platform reads. DWG files are
    // still listed under the second, so that choosing one tells the user to save it as DXF.
    richiesta.filter = vettoriale ? TestiFissi::FiltroDxf + QStringLiteral(";;") + modLingua::Testo(576)
                                  : modLingua::Testo(574);
    richiesta.defaultSuffix = vettoriale ? QStringLiteral("dxf") : QStringLiteral("bmp");
    return richiesta;
}

QString ControllaEstensioni(const Estensioni& e, double unita) {
    const double x = e.larghezza() / unita;
    const double y = e.altezza() / unita;
    // Exactly 1000 m passes. Only the upper limit is tested here; SfondoVettoriale turns down
    // sides of zero or less.
    if (x <= LatoMassimo && y <= LatoMassimo) {
        return {};
    }
    return modLingua::Testo(356) + QLatin1Char('\n') +
           TestiFissi::EstensioniSfondo.arg(formatNumber(x, 1), formatNumber(y, 1),
                                            formatNumber(LatoMassimo, 0));
}

Lati ControllaLati(const QString& latoX, const QString& latoY, double unita) {
    Lati lati;
    for (const QString& lato : {latoX, latoY}) {
        // ValoreNumerico alone would read "12abc" as 12, so the whole text is tested first. A
        // number too large for a double passes that test but reads as 0, and is refused here as
        // well.
        if (!modGenerale::TestoNumerico(lato) || modGenerale::ValoreNumerico(lato) <= 0) {
            lati.messaggio = 355;
            return lati;
        }
    }
    lati.x = modGenerale::ValoreNumerico(latoX);
    lati.y = modGenerale::ValoreNumerico(latoY);
    // With 10 units per metre, a typed 12000 is 1200 m and is refused, yet x and y keep the values
    // read.
    if (lati.x / unita > LatoMassimo || lati.y / unita > LatoMassimo) {
        lati.messaggio = 356;
    }
    return lati;
}

} // namespace AreaDisegno
