#pragma once

#include <QString>
#include <cstdint>

// A pipe of the catalogue as the sizing reads it, in the catalogue's stored order. The calculation run
// fills the rows once per run, with the descriptions of the program's current language.
struct TuboCatalogo {
    std::int32_t idTubo = 0;
    QString dNom;        // nominal diameter label
    double dInt = 0;     // inner diameter, mm
    double dExt = 0;     // outer diameter, mm
    int formulaDp = 0;   // pressure-drop formula of the pipe's material; 0 when the field is empty
    QString descrizione; // in the current language
};

// The values a segment's calculation row receives, rounded as the row stores them.
struct RisultatiTratto {
    std::int32_t ID_Tratto = 0;
    double Portata = 0;  // kg/h, "0.0"
    double Velocita = 0; // m/s, "0.00"
    double DPBil = 0;    // daPa, "0"
    double DPTubo = 0;   // daPa, "0"
    double DPTermo = 0;  // daPa, "0": the unit's drop, on the supply network only
    double DPValle = 0;  // daPa, "0": the segment's downstream total
    QString DNTubo;
    float DITubo = 0;
    float DETubo = 0;
    QString NomeTubo;
    bool TuboImposto = false;
};
