#pragma once

#include <QPixmap>

// The pictures of the data forms' side bars, drawn in code (32 x 32): leave the form, previous and
// next row, copy another row's data, calculate, draw on the plan.
namespace ImmaginiBarra {

enum class Comando { Esci, Precedente, Successivo, Copia, Calcola, Disegna };

QPixmap immagine(Comando comando);

} // namespace ImmaginiBarra
