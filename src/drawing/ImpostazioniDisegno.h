#pragma once

#include <QString>
#include <cstdint>

// The drawing settings of a job's plan: the drawing area and its background, the display grid and the snap
// lattice, the drawing aids' switches, the text heights and what the plan shows. Plain data: the project
// window holds one, reads it from the job and writes it back; the grid, the snap and the area set-up compute
// from it. Lengths are in drawing units unless a field says metres.
struct ImpostazioniDisegno {
    double UnitaDisegno = 1.0;     // drawing units per metre
    double StartX = 0, StartY = 0; // origin of the drawing area
    double DimensioneDisegnoH = 100, DimensioneDisegnoV = 100;
    bool AreaDimensionata = false;  // the main drawing database exists for the current area
    std::int16_t OpzioneSfondo = 0; // 1 none, 2 raster picture, 3 vector drawing
    QString NomeFileSfondo;
    QString IDLineaBordo; // the border of the area; empty: the next area set-up draws it

    bool GrigliaAttiva = false, SnapAttivo = false, OrthoAttivo = false;
    double PassoHGrid = 2.0, PassoVGrid = 2.0;     // m
    double PosizioneXNodo = 0, PosizioneYNodo = 0; // grid reference node, m
    double PrimoNodoGrigliaX = 0, PrimoNodoGrigliaY = 0;
    double PassoHSnap = 1.0, PassoVSnap = 1.0; // m
    double PrimoNodoSnapX = 0, PrimoNodoSnapY = 0;
    double DpLineareTubi = 0; // daPa/m

    double DimTestoTermo = 0.2, DimTestoRete = 0.2;

    bool MostraPerimetro = true, MostraZone = true, MostraSfondo = true;
    bool MostraNumeriAndata = true, MostraNumeriRitorno = true, MostraNumeriTermo = true;
};
