#pragma once

#include <QPixmap>

// The pictures of the side bars, drawn in code (32 x 32): leave the form, previous and next row, copy
// another row's data, calculate, draw on the plan; and the print dialog's reports, plan print and plan
// export.
namespace ImmaginiBarra {

enum class Comando {
    Esci,
    Precedente,
    Successivo,
    Copia,
    Calcola,
    Disegna,
    Relazioni,
    StampaDisegno,
    SalvaDisegno
};

QPixmap immagine(Comando comando);

} // namespace ImmaginiBarra
