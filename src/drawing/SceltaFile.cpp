/*
 * Reads, steps and checks a number of rows given as text. The operations that take text all start
 * from LeggiConteggio and treat its empty result as no usable count: the steps answer "1",
 * FilaUnica false and ControllaOK an error. In an Esito a nonzero first value is the error code,
 * and the second is then 0.
 */
#include "drawing/SceltaFile.h"

#include "core/Rounding.h"
#include "core/modGenerale.h"

#include <algorithm>

namespace SceltaFile {

namespace {

constexpr int ContoNonValidoParete = 157;
constexpr int LatoMancante = 158;
constexpr int TroppeFileParete = 159;
constexpr int ContoNonValidoSoffitto = 164;
constexpr int TroppeFileSoffitto = 166;

// Rows a count below 2 stands for, without the overflow of CInt on a huge count.
bool unaFila(double valore) {
    // The rounded value decides: 0.7 and 1.4 count as one row, 1.6 does not.
    return valore < 2 && CInt(valore) == 1;
}

} // namespace

std::optional<double> LeggiConteggio(const QString& testo) {
    if (testo.isEmpty()) {
        return std::nullopt;
    }
    const double valore = modGenerale::ValoreNumerico(testo);
    // Written as a negation so that a NaN is refused too.
    if (!(valore > 0)) {
        return std::nullopt;
    }
    return valore;
}

QString Meno(const QString& testo) {
    const auto valore = LeggiConteggio(testo);
    // Fractions survive a step: 3.5 becomes 2.5, while 1.5 stops at 1.
    return valore ? generalFormat(std::max(*valore - 1, 1.0)) : QStringLiteral("1");
}

QString Piu(const QString& testo, std::int16_t numeroVentilari) {
    const auto valore = LeggiConteggio(testo);
    return valore ? generalFormat(std::min(*valore + 1, static_cast<double>(numeroVentilari)))
                  : QStringLiteral("1");
}

bool FilaUnica(const QString& testo) {
    const auto valore = LeggiConteggio(testo);
    return valore && unaFila(*valore);
}

Esito ControllaOK(const QString& testo, std::int16_t numeroVentilari, bool parete, bool latoScelto) {
    const auto valore = LeggiConteggio(testo);
    // A count under one half would be stored as 0 rows, which cannot be laid out.
    if (!valore || (*valore < 1 && CInt(*valore) < 1)) {
        return {parete ? ContoNonValidoParete : ContoNonValidoSoffitto, 0};
    }
    if (parete && unaFila(*valore) && !latoScelto) {
        return {LatoMancante, 0};
    }
    // Compared before rounding, so 4.2 rows for 4 units is refused although it would round to 4.
    if (*valore > numeroVentilari) {
        return {parete ? TroppeFileParete : TroppeFileSoffitto, 0};
    }
    return {0, CInt(std::min(*valore, static_cast<double>(numeroVentilari)))};
}

std::int16_t Proposta(std::int16_t proposte, std::int16_t numeroVentilari) {
    // The lower bound is applied last, so zero units still propose 1 row; 5 proposed for 3 units
    // gives 3.
    return std::max<std::int16_t>(1, std::min(proposte, numeroVentilari));
}

} // namespace SceltaFile
