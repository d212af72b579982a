#pragma once

#include "core/AppError.h"
#include "core/ErrorCodes.h"
#include "core/Rounding.h"

#include <QString>
#include <cstdint>

// How the catalogue's readers turn a stored field into a number the rating needs, for a row of a
// query and a row kept in memory alike (both offer isNull and number by field name).
namespace catalogo::lettura {

[[noreturn]] inline void campoVuoto(const QString& percorso, const QString& tabella, const QString& campo) {
    throw AppError(ErrorCodes::InvalidUseOfNull,
                   QStringLiteral("Il campo %1 della tabella %2 è vuoto nel catalogo \"%3\".")
                       .arg(campo, tabella, percorso));
}

// A number the rating needs: an empty field is an error naming it, not a silent 0.
template <class Riga>
double numero(const QString& percorso, const Riga& q, const QString& tabella, const QString& campo) {
    if (q.isNull(campo)) {
        campoVuoto(percorso, tabella, campo);
    }
    return q.number(campo);
}

template <class Riga>
std::int16_t intero16(const QString& percorso, const Riga& q, const QString& tabella, const QString& campo) {
    return CInt(numero(percorso, q, tabella, campo));
}

template <class Riga>
int intero(const QString& percorso, const Riga& q, const QString& tabella, const QString& campo) {
    return CLng(numero(percorso, q, tabella, campo));
}

} // namespace catalogo::lettura
