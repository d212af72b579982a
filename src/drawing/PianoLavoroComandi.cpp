// The plan's operations in plan terms, which the plan commands call instead of driving the drawing
// control themselves: each opens the drawing it works on through the plan, once per step.
#include "drawing/BuildingOutline.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PianoLavoro.h"
#include "drawing/PlanZones.h"
#include "platform/cad/DrawingControl.h"

using namespace DrawingCursor;

// ------------------------------------------------------------------ the step

PianoLavoro::Passo::Passo(PianoLavoro& piano) : piano_(piano) {
    ++piano_.passiAperti_;
}

PianoLavoro::Passo::~Passo() {
    if (!chiuso_) {
        try {
            chiudi();
        } catch (...) {
            // See the header: the step's own failure is the one the caller hears of.
        }
    }
}

void PianoLavoro::Passo::chiudi() {
    chiuso_ = true;
    if (--piano_.passiAperti_ == 0) {
        piano_.lascia();
    }
}

DrawingControl& PianoLavoro::apri(DisegnoPiano disegno) {
    openUnlessOpen(dbc_, percorso(disegno));
    return dbc_;
}

void PianoLavoro::lascia() {
    if (passiAperti_ == 0) {
        closeDatabase(dbc_);
    }
}

// ------------------------------------------------------------------ the outline and the zones

std::vector<VerticePoligono> PianoLavoro::Contorno() {
    std::vector<VerticePoligono> contorno = BuildingOutline::LeggiPoligoniLocali(apri(DisegnoPiano::Main));
    lascia();
    return contorno;
}

std::vector<VerticePoligono> PianoLavoro::Zone() {
    std::vector<VerticePoligono> zone = PlanZones::LeggiZone(apri(DisegnoPiano::Main));
    lascia();
    return zone;
}

QString PianoLavoro::AggiungiZona(QPointF a, QPointF b, long colore) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    const QString id = PlanZones::AggiungiRettangoloZona(dbc, a, b).trimmed();
    // The fill code is the colour, in the rectangle's text as the fill codes are.
    if (seekEntity(dbc, id)) {
        dbc.SetField(QStringLiteral("ECOLOR"), QString::number(colore));
        dbc.SetField(QStringLiteral("TEXT"), QString::number(colore));
    }
    lascia();
    return id;
}

void PianoLavoro::DefinisciLayerZona(const QString& idZona) {
    // The zone's unit heaters are drawn on it: colour 7, line style 2.
    apri(DisegnoPiano::Termo).DefineLayer(idZona, 7, 2);
    lascia();
}

// ------------------------------------------------------------------ the rubber band

void PianoLavoro::Elastico::Linea(double& x, double& y, bool orto) {
    const PlanContext& ctx = piano_.ctx_;
    BuildingOutline::AggiornaLineaElastica(piano_.apri(DisegnoPiano::Appoggio),
                                           {ctx.Curr_X_Click, ctx.Curr_Y_Click}, x, y, orto ? -1 : 0);
    piano_.lascia();
}

void PianoLavoro::Elastico::Rettangolo(double x, double y) {
    const PlanContext& ctx = piano_.ctx_;
    BuildingOutline::AggiornaRettangoloElastico(piano_.apri(DisegnoPiano::Appoggio),
                                                {ctx.Curr_X_Click, ctx.Curr_Y_Click}, x, y);
    piano_.lascia();
}

std::optional<std::array<double, 4>> PianoLavoro::Elastico::PrendiLinea() {
    const auto linea = BuildingOutline::PrendiLineaElastica(piano_.apri(DisegnoPiano::Appoggio));
    piano_.lascia();
    return linea;
}

void PianoLavoro::Elastico::Cancella(bool dallaVista) {
    BuildingOutline::CancellaElastico(piano_.apri(DisegnoPiano::Appoggio), dallaVista);
    piano_.lascia();
}
