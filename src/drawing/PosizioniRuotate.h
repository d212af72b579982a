#pragma once

#include <QString>
#include <optional>

class Database;
class DrawingStore;

// Where a unit's two attachments and its label stand for each rotation of its symbol: a fixed table
// of offsets (metres) per block family and per 45-degree step, the operations that compute the
// positions from it, and those that write them into the unit-heater drawing database and hand back
// where the attachments were, so that the caller can move the pipe ends connected to them.
//
// Families: wall unit heaters "VENTILAROP"; ceiling unit heaters "VENTILAROSC" and "VENTILAROSA"
// (one table); door units "VENTILAROSBP". Every position is the insertion point plus an offset times
// the drawing units per metre; label offsets grow with the label height T (DimTestoTermo), so a new
// height moves labels and never attachments. A rotation of 360 counts as 0.
namespace PosizioniRuotate {

// The positions the operations compute and write, drawing units.
struct Posizioni {
    double XAttacco1 = 0, YAttacco1 = 0; // unit heater: return; door unit: supply
    double XAttacco2 = 0, YAttacco2 = 0; // unit heater: supply; door unit: return
    double XTesto = 0, YTesto = 0;       // label insertion point
};

// The attachments' positions as stored before a write.
struct Precedenti {
    double XPrecAttacco1 = 0, YPrecAttacco1 = 0;
    double XPrecAttacco2 = 0, YPrecAttacco2 = 0;
};

// The drawing ids a unit's job row gives (DatiGraficiVentilari or DatiUSP): its symbol, attachments,
// label and zone rectangle, and for a unit heater its block name.
struct RigaSimbolo {
    QString IdSimbolo, IdAttacco1, IdAttacco2, IdTesto;
    QString BlockName;
    QString IdZona;
};

// A label as the drawing stores it: insertion point and rotation in degrees.
struct Etichetta {
    double x = 0, y = 0, rotazione = 0;
};
// On the open unit-heater drawing database: the label `idTesto`; all 0 when it is not there (or the
// id is empty).
Etichetta LeggiEtichetta(DrawingStore& dbc, const QString& idTesto);

// A unit heater's DatiGraficiVentilari row by its symbol's drawing id (id_graficoVentilaro); none when
// the job has no such row. The first row in stored order when several share the id.
std::optional<RigaSimbolo> RigaVentilaro(Database& db, const QString& idGraficoVentilaro);
// A door unit's DatiUSP row by its symbol's drawing id (id_graficoUSP).
std::optional<RigaSimbolo> RigaUSP(Database& db, const QString& idGraficoUSP);

// A unit heater turned to `Rotazione` degrees at (XInserimento, YInserimento): the positions of its
// attachments and label, and the label's rotation (in and out). With MantieniLato a wall unit keeps
// its label on the side where it stands now (XTestoAttuale, YTestoAttuale) with respect to the
// reference point; on the diagonals RotazioneTesto is then left as passed. Returns false, and writes
// nothing, for a rotation off the eight steps or a block without a table.
bool CalcolaPosizioniRuotate(double XInserimento, double YInserimento, Posizioni& p, double Rotazione,
                             double XTestoAttuale, double YTestoAttuale, double XRiferimento,
                             double YRiferimento, bool MantieniLato, double& RotazioneTesto,
                             double UnitaDisegno, const QString& BlockName, double DimTestoTermo);

// A door unit turned to `Rotazione` degrees at (XInserimento, YInserimento). Returns false, and writes
// nothing, for a rotation off the eight steps.
bool CalcolaPosizioniRuotateUSP(double XInserimento, double YInserimento, Posizioni& p, double Rotazione,
                                double& RotazioneTesto, double UnitaDisegno, double DimTestoTermo);

// On the open unit-heater drawing database: writes the label's point and rotation and the
// attachments' points of a unit heater's row, and returns in `prec` where the attachments stood. A
// record that is not found is skipped and leaves its part of `prec` as the caller set it; a row whose
// block has no table gets nothing written but still gives the attachments' stored positions.
void LeggiPosizioniAttacchi(DrawingStore& dbc, const RigaSimbolo& riga, const Posizioni& p,
                            double RotazioneTesto, Precedenti& prec);
// The same for a door unit's row, without the block test.
void LeggiPosizioniAttacchiUSP(DrawingStore& dbc, const RigaSimbolo& riga, const Posizioni& p,
                               double RotazioneTesto, Precedenti& prec);

// True for the three blocks of unit heaters.
bool BloccoVentilaro(const QString& BlockName);

} // namespace PosizioniRuotate
