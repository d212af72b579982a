#pragma once

#include "drawing/DrawingRecords.h"
#include "drawing/PlaneGeometry.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class DrawingControl;

// What every plan procedure of the drawing module works on: the project window's drawing control,
// the job's paths and the plan settings the procedures read. It stands in for the project window, so
// the drawing code never reaches a widget; the window (later its plan editor) fills one from its own
// fields, and tests build one on a temporary job folder.
struct PlanContext {
    explicit PlanContext(DrawingControl& control) : dbc(control) {}

    DrawingControl& dbc;

    QString NomeFileLavoro; // the job database
    // Drawing databases as folder/NAME (no extension).
    QString NomeDBGraficoMAIN, NomeDBGraficoAPP, NomeDBGraficoGRID, NomeDBGraficoTERMO;

    double UnitaDisegno = 1.0; // drawing units per metre
    double Curr_X_Click = 0;   // last accepted click on the plan after snapping, drawing units
    double Curr_Y_Click = 0;
    double TolleranzaAggancio = PlaneGeometry::OutlineSnapTolerance; // drawing units, not scaled
    double DimTestoTermo = 0.2;                                      // height of the unit-heater labels, m

    // The job's language offset (DatiGenerali.OffsetLingua): stored texts are compared in it.
    std::int16_t OffsetLingua = 0;

    // The outline while one of its sides is dragged: elements 1 to the last are its vertices, the two
    // that move with the side named "mod1" and "mod2" (BuildingOutline::ModificaPoligonoLocale).
    std::vector<VerticePoligono> VerticiModificaLocale;

    // Called after a procedure changed job rows the window's grids show (zones, unit heaters); the
    // window re-reads its models. Empty in tests that do not count the calls.
    std::function<void()> AggiornaModelli;
};
