#pragma once

#include <QString>
#include <vector>

class DrawingStore;

// What the DXF export writes into its export database besides the copy of the plan: the blocks and
// text style the unit symbols need, the symbols and labels of the unit-heater drawing, and, when a
// vector background has replaced the copy of the plan, the plan's pillars, boiler room, lines, texts
// and polygons again. Everything copied lands on layer "TERMOSTRISCE", which the caller defines first.
// The job's drawing databases are only read, through readers the caller opened on them.
namespace DatabaseDxf {

// The ids the job's drawing databases gave their blocks; an empty id (a converted job) maps nothing.
struct IdBlocchi {
    QString termostriscia;       // TERMOSTRISCIA, unit-heater drawing
    QString ventorSoffitto;      // VENTILAROSC
    QString ventorSoffittoTarvo; // VENTILAROSA
    QString ventorParete;        // VENTILAROP
    QString ventorUSP;           // VENTILAROSBP
    QString attacco;             // ATTACCO
    QString pilastro;            // PILASTRO, plan
    QString centrale;            // CENTRALE
};

struct VerticeDxf {
    double X = 0;
    double Y = 0;
    QString ID; // the polygon's id
};

// One polygon of the plan with its vertices in the order of their records; never without vertices.
struct PoligonoDxf {
    std::vector<VerticeDxf> Vertici;
    QString ID;
};

// The layer every copied entity lands on.
inline constexpr const char* LayerSimboli = "TERMOSTRISCE";

// The names of the blocks and text styles the export defines (some only after an import), for the
// background's names to keep clear of.
const std::vector<QString>& NomiBlocchiEsportati();
const std::vector<QString>& NomiStiliEsportati();

// Every polygon entity of the plan (any code) in key order, with its vertices; a polygon without
// vertex records is left out. `main` is open on the plan; its cursor is moved.
std::vector<PoligonoDxf> LeggiPoligoniPerDxf(DrawingStore& main);

// Writes the polygons on layer TERMOSTRISCE as outline polygons (code 7), no vertex repeated to close.
void ScriviPoligoniDxf(DrawingStore& dxf, const std::vector<PoligonoDxf>& poligoni);

// Defines the symbol blocks (TERMOSTRISCIA, VENTILAROSC, VENTILAROSA, VENTILAROP, VENTILAROSBP), then
// ATTACCO, then after a background import PILASTRO, CENTRALE and the text styles NUMERIANDATA and
// NUMERIRITORNO, and always NUMERITERMO.
void DefinisciBlocchiDxf(DrawingStore& dxf, bool sfondoImportato);

// Copies the unit-heater drawing (`termo`, open) on layer TERMOSTRISCE: inserts of the known symbol
// blocks at their point, scale and rotation; any other entity as a centred text of its height and
// rotation in style NUMERITERMO. Inserts of other blocks are left out.
void CopiaSimboliVentilari(DrawingStore& dxf, DrawingStore& termo, const IdBlocchi& ids);

// Copies the plan (`main`, open) on layer TERMOSTRISCE after a background import: pillar and boiler
// room inserts with their point, scale and rotation, lines with their colour, texts as centred texts
// in style NUMERITERMO. Polygons come from ScriviPoligoniDxf; other entities are left out.
void CopiaPilastriELinee(DrawingStore& dxf, DrawingStore& main, const IdBlocchi& ids);

} // namespace DatabaseDxf
