#pragma once

#include "drawing/DrawingRecords.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Database;
class DrawingControl;

// Door air-curtain units on the plan, below the plan editor: the zone under a point, the unit's
// number in its zone, its four drawn entities and its DatiUSP row, and the new angle of a turn.
//
// A placed unit is, in DBCTermo on layer LineeVentilari: the symbol (insert of VENTILAROSBP at the
// point, scale u, rotation 0), the return attachment (ATTACCO, TEXT "USPR", ECOLOR "4") 0.25 m right
// and 0.6 m below the point, the supply attachment (ATTACCO, "USPA", ECOLOR "6") 0.25 m left of it, and
// the label (style NUMERITERMO, centred, height DimTestoTermo x u, rotation 0.1) centred 0.65 m plus
// half its height above the point. Supply left and return right is the turned layouts' 0-degree row
// (PosizioniRuotate), so the first move or turn keeps each pipe end on its own side.
namespace USP {

// The zone rectangle (LeggiZone: four vertices per zone) that strictly contains the point, by its
// first and third vertex; its trimmed drawing id, or empty when the point lies in none (a border
// counts as outside).
QString ZonaNelPunto(const std::vector<VerticePoligono>& zone, double x, double y);

// The DatiZone row of a zone rectangle (by id_grafico); none when there is no row with an ID of 1 or
// more.
struct RigaZona {
    qint64 id = 0;
    std::int16_t zona = 0;  // the zone's number
    double temperatura = 0; // room temperature, degC
    QString idGrafico;      // as asked for
};
std::optional<RigaZona> LeggiRigaZona(Database& job, const QString& idGrafico);

// The number of the next unit in the zone: the highest NumeroVentilaro of its DatiUSP rows plus 1,
// 1 for a zone without units (a deleted unit's number comes back only when it was the highest).
std::int16_t NumeroSuccessivo(Database& job, qint64 idZona);

// The label of unit n of zone `zona`: "3,2S".
QString EtichettaUSP(std::int16_t zona, std::int16_t n);
// The label's text on the plan: label & " - (" & model & ")".
QString TestoEtichettaUSP(const QString& etichetta, const QString& modello);

// The drawing ids of a placed unit's four entities.
struct EntitaUSP {
    QString simbolo, ritorno, mandata, testo;
};
// Draws a unit at (x, y) on the unit-heater database open in `dbc`, in the order symbol, return,
// supply, label, each shown at once in its own colour. u is the drawing units per metre, dimTesto the
// label height in metres.
EntitaUSP DisegnaUSP(DrawingControl& dbc, double x, double y, double u, double dimTesto,
                     const QString& testo);

// The DatiUSP row of a placed unit. PortataUSP is written only above 0 (otherwise the column keeps
// its default).
struct RigaUSP {
    RigaZona zona;
    EntitaUSP entita;
    int idModello = 0;
    QString nomeModello;
    std::int16_t numero = 0;
    QString etichetta;
    std::int16_t tipoTubi = 1;
    double portata = 0, dp = 0, resa = 0, contH2O = 0, portataAria = 0;
};
void ScriviRigaUSP(Database& job, const RigaUSP& riga);

// The turns of the door-unit popup. "+" lowers the angle (0 read as 360, 360 added below 0), "-" and
// +180 raise it (360 taken off above 360, exactly 360 becomes 0): the result lies in 0 <= r < 360. A
// stored angle that is not a number reads 0 before the turn.
enum class Rotazione { P90, P180, M90, P45, M45 };
double NuovoAngoloUSP(Rotazione comando, double rad);

} // namespace USP
