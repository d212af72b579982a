#pragma once

#include <QString>
#include <vector>

class DrawingStore;

// The exact geometry of the program's blocks (and its one way of defining a text style), written once for
// every database that defines them: the job's drawing databases, the working database's ghost copies, the
// conversion of an older job and the DXF export. Coordinates are in metres around the insertion point; every
// insert is scaled by the job's drawing units per metre.
namespace GeometriaBlocchi {

enum class TipoMembro { Linea, Cerchio, Punto };

// One member of a block: a line from (x1, y1) to (x2, y2), a circle round (x1, y1) of radius x2, or a
// point at (x1, y1). `coloreZero`: the member's ECOLOR is "0", which the attachment searches and the
// export expect of an attachment's members.
struct Membro {
    TipoMembro tipo = TipoMembro::Linea;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool coloreZero = false;
};

// A block's members in the order they are created: the outline, the air-flow strokes (drawn on
// "LineeVentilari" when the block is a symbol), then the members marking where pipes connect.
struct Blocco {
    const char* nome;
    std::vector<Membro> contorno;
    std::vector<Membro> tratti;
    std::vector<Membro> connessione;
};

const Blocco& Termostriscia();       // TERMOSTRISCIA: the radiant strip
const Blocco& VentorSoffitto();      // VENTILAROSC: the ceiling unit
const Blocco& VentorSoffittoTarvo(); // VENTILAROSA: the ceiling unit with a diffuser
const Blocco& VentorParete();        // VENTILAROP: the wall unit
const Blocco& VentorUSP();           // VENTILAROSBP: the door air curtain
const Blocco& Attacco();             // ATTACCO: a unit's pipe attachment
const Blocco& Pilastro();            // PILASTRO: a pillar
const Blocco& Centrale();            // CENTRALE: the boiler room, its connection point above it

// The five unit symbols in the order the databases define them.
const std::vector<const Blocco*>& Simboli();

// Adds the members to the open database in order, on the current layer (inside a block the caller
// began, or as entities).
void AggiungiMembri(DrawingStore& dbc, const std::vector<Membro>& membri);

// Defines a unit symbol: layer "0" made current, the outline, then "LineeVentilari" made current for
// the strokes (when there are any). Gives the new block's id, trimmed.
QString DefinisciSimbolo(DrawingStore& dbc, const Blocco& blocco);

// Defines a block with all its members on the layer current now. Gives the new block's id, trimmed.
QString DefinisciBlocco(DrawingStore& dbc, const Blocco& blocco);

// Defines a text style with the font and values every text style of the program has.
void DefinisciStileTesto(DrawingStore& dbc, const QString& nome);

} // namespace GeometriaBlocchi
