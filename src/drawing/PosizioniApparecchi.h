#pragma once

#include <cstdint>
#include <vector>

// Where the units of a zone's group stand when they are laid out automatically: a pure calculation on
// the zone's rectangle, with no drawing database in reach. DisegnaApparecchiNellaZona draws what it
// gives.
//
// Ceiling units are spread over a grid of equal cells covering the zone, each unit in a cell's centre.
// Wall units stand in rows parallel to two sides of the zone, the outer rows 1.3 m from those sides,
// each row from 1.5 m after its lower or left end to 1.5 m before the other, facing into the zone
// with their attachments on the side of the nearer wall.
//
// Rows are filled turn by turn from the outside in: numbering the row places 1 to R from the lower
// (horizontal rows) or left (vertical rows) side, the turns take the places 1, R, 2, R - 1, 3, ...
// Every row gets P = Int(N / R) units and the rows of the first N - R·P turns one more. Units are
// numbered in drawing order: the row of turn 1 from its start, then turn 2, and so on.
namespace PosizioniApparecchi {

// A label stands this many metres from its unit's insertion point on the side it is put (plus one or
// two label heights): half the symbol's width and 0.15 m. The layout, the move, the rotations and a
// new label height all place labels by it.
inline constexpr double DistanzaTesto = 0.65;

enum class Installazione { Soffitto, Parete };

// Side of a single row of wall units, as the layout dialog stores it.
enum LatoFilaUnica : std::int16_t { Nessuno = 0, Destra = 1, Sinistra = 2, Alto = 3, Basso = 4 };

struct Rettangolo {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0; // drawing units
};

struct Disposizione {
    Rettangolo zona;
    Installazione installazione = Installazione::Soffitto;
    std::int16_t Allineamento = 0; // 1 vertical rows (running along y); any other value horizontal
    int NumeroFile = 1;            // R
    int NumeroApparecchi = 1;      // N
    std::int16_t PosizioneFilaUnica = Nessuno; // wall units in one row only
    double DimTestoTermo = 0.2;                // T, label height in metres
    double UnitaDisegno = 1;                   // u, drawing units per metre
};

struct Punto {
    double x = 0, y = 0;
};

// One unit, in drawing units and degrees.
struct Apparecchio {
    Punto posizione;             // insertion point of the unit's block
    double rotazione = 0;        // 0 ceiling; 0, 90, 180 or 270 wall
    Punto ritorno;               // return attachment ("R")
    Punto mandata;               // supply attachment ("A")
    Punto testo;                 // label point
    double rotazioneTesto = 0.1; // 0.1, 90 or 450
};

// The units of the group, entry k - 1 for unit k. Empty when they cannot be laid out: N < 1, R < 1,
// R > N, or a single wall row whose side does not suit the alignment (right or left need vertical
// rows, top or bottom horizontal ones).
std::vector<Apparecchio> Disponi(const Disposizione& d);

// The row place of each turn (1-based places, turns in order): 1, R, 2, R - 1, ...
std::vector<int> PostiFile(int R);

} // namespace PosizioniApparecchi
