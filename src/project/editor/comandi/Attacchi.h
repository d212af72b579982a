#pragma once

#include "drawing/PosizioniRuotate.h"

#include <QString>
#include <vector>

class PianoLavoro;
class PipeServices;

// Where a moved or turned unit's attachment was and goes: the pipe ends on it follow (the unit-heater
// and door-unit commands).
struct SpostamentoAttacco {
    QString id;
    double xPrec, yPrec, xNuovo, yNuovo;
};

// On the unit-heater drawing open in the plan's control: the unit's label and attachments placed for its
// point and rotation, each attachment's move appended for its pipes; nothing when the geometry has no
// place for that block or angle.
void ricollocaAttorno(PianoLavoro& piano, const PosizioniRuotate::RigaSimbolo& riga, double x, double y,
                      double rotazione, double xRif, double yRif, bool mantieniLato,
                      std::vector<SpostamentoAttacco>& spostamenti);
// The pipes connected to each attachment follow its move. Run with the unit-heater drawing closed: the
// pipe network opens the drawings it works on.
void spostaTubiAttacchi(PipeServices& tubi, const std::vector<SpostamentoAttacco>& spostamenti);
