#pragma once

#include <QString>
#include <cstdint>

class TrattoRete;

// The values a segment's calculation row (DatiTubiCalcolo) receives when an analysed tree is written,
// in the order they are written. The row's other columns keep a new row's values until the
// calculation fills them.
struct RigaCalcolo {
    std::int16_t TipoEstremo = -1; // 0 unit heater, 1000 door unit, -1 no unit at the far end
    QString IDEstremo;             // the attachment at the far end, " " without one
    std::int32_t IDUnivoco = 0;
    std::int16_t TipoDiRete = 0;      // 2 supply, 3 return
    std::int32_t ID_TrattoPADRE = -1; // the parent's row, -1 at the root
    double LunghezzaTot = 0;          // metres, rounded to two decimals
    double AltreCurve = 0;
    double CurveCalcolate = 0;
    QString Nodi; // "start - end", or "start - unit number" for a terminal segment
};

// The row image of `tratto` under the parent row `idPadre` (-1 at the root).
RigaCalcolo rigaCalcolo(const TrattoRete& tratto, std::int32_t idPadre);
