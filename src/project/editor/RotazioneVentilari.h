#pragma once

// The new angle of a unit heater turned by one of the popup's five commands. Angles are the stored
// RAD of the unit's insert, degrees counter-clockwise; both 0 and 360 mean the drawing orientation.
// The "+" commands lower the stored angle and the "-" commands raise it; a result is never below 0
// nor above 360, and 360 comes only from the "-" commands.
namespace RotazioneVentilari {

enum class Comando { P45, M45, P90, M90, P180 };

// The angle after the command, from the stored angle r:
// +45: r - 45, with 0 read as 360;  -45: r + 45, with 360 read as 0;
// +90: r - 90, with 0 read as 360, plus 360 when below 0;
// -90: r + 90, with 360 read as 0, less 360 when above 360;
// +180: the opposite angle in 0 to 315 (r + 180 below 180, r - 180 from 180 on, 360 read as 0).
double NuovoAngolo(Comando comando, double r);

} // namespace RotazioneVentilari
