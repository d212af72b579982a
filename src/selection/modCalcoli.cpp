#include "selection/modCalcoli.h"

#include "core/AppError.h"
#include "core/Rounding.h"

#include <cmath>

namespace modCalcoli {

namespace {

// A whole-valued double as a 16-bit count; out of range (or not a number) is the overflow error.
std::int16_t conteggio16(double intero) {
    return CInt(intero);
}

// base^esponente as the program's power operator: a negative base with a fractional exponent, or
// 0 to a negative power, is an invalid argument (error 5), never NaN or infinity.
double potenza(double base, double esponente) {
    if ((base < 0 && esponente != std::floor(esponente)) || (base == 0 && esponente < 0)) {
        throw AppError(ErrorCodes::InvalidArgument);
    }
    double risultato = std::pow(base, esponente);
    if (!std::isfinite(risultato)) {
        throw AppError(ErrorCodes::Overflow);
    }
    return risultato;
}

double radice(double valore) {
    if (valore < 0) {
        throw AppError(ErrorCodes::InvalidArgument);
    }
    return std::sqrt(valore);
}

} // namespace

double dividi(double a, double b) {
    if (b == 0) {
        throw AppError(a == 0 ? ErrorCodes::Overflow : ErrorCodes::DivisionByZero);
    }
    double risultato = a / b;
    if (!std::isfinite(risultato)) {
        throw AppError(ErrorCodes::Overflow);
    }
    return risultato;
}

double FattoreResa(std::int16_t fluido, double tMandataOSaturazione, double dt, double ta) {
    if (fluido != FluidoAcqua) {
        return (tMandataOSaturazione - ta) / DifferenzaRiferimentoVapore;
    }
    double d = tMandataOSaturazione - dt / 2 - ta;
    double k = 1;
    // The test is on d, not on the drop; the correction exists only from a 10 K drop up.
    if (d >= 10 && dt >= 10) {
        k = 1 - 0.0028 * std::sqrt(dt * dt - 100);
    }
    return d / DifferenzaRiferimentoAcqua * k;
}

double Ricircoli(std::int16_t n, double pa, double v) {
    return dividi(n * pa, v);
}

Conteggio ContaApparecchi(double q, double r, double pa, double v, double nMin) {
    // A last unit needed for less than 5 % of its output is left out.
    std::int16_t nQ = conteggio16(Int(dividi(q, r) + 0.95));
    // A proposal that heats nothing is no proposal: a positive demand gets at least one unit, however
    // large the model (the air changes may then ask for more).
    if (q > 0 && nQ < 1) {
        nQ = 1;
    }
    Conteggio c;
    for (int k = 0; k <= 999; ++k) {
        c.n = toInt16(static_cast<long long>(nQ) + k);
        c.ricircoli = Ricircoli(c.n, pa, v);
        if (c.ricircoli >= nMin) {
            break;
        }
    }
    return c;
}

double PortataAcquaUnitaria(std::int16_t n, double r, double dt) {
    if (n == 0) {
        return 0;
    }
    return dividi(0.86 * (n * r), n * dt);
}

double PerditaCaricoBatteria(double kae, double esp, double g) {
    return kae * potenza(g, esp);
}

double TemperaturaAriaUscita(double ta, double r, double pa) {
    return ta + dividi(r, 0.35 * pa);
}

bool LancioAdeguato(double h, double lv, double minimo) {
    return minimo * lv < h && h < LancioMassimo * lv;
}

std::int16_t NumeroFileParete(double s, double lo) {
    return CInt(dividi(s, lo) + 0.5);
}

std::int16_t NumeroFileDaArea(double s, double area) {
    return CInt(dividi(s, radice(area)));
}

std::int16_t CalcolaNumeroFile(double lx, double ly, std::int16_t n, std::int16_t orientamento,
                               int tentativi) {
    if (n <= 0) {
        return 0;
    }
    double lungo = 0;
    double attraverso = 0;
    if (orientamento == 0) {
        lungo = lx;
        attraverso = ly;
    } else if (orientamento == 1) {
        lungo = ly;
        attraverso = lx;
    }
    std::int16_t e = 1;
    double s = attraverso / e;
    double t = dividi(lungo, n);
    for (int prova = 0; prova < tentativi; ++prova) {
        // Both ratios are always worked out, so a zero spacing is an error rather than a silent 1000.
        bool lungoOk = dividi(s, t) >= 0.5;
        bool attraversoOk = dividi(t, s) >= 0.5;
        if (lungoOk && attraversoOk) {
            break;
        }
        ++e;
        std::int16_t m = static_cast<std::int16_t>(n / e); // both positive: the integer quotient is the floor
        s = attraverso / e;
        t = e * m != n ? lungo / (m + 1) : lungo / m;
    }
    return e;
}

bool VaporeInTabella(double ts, const TabellaVapore& tabella) {
    for (const RigaVapore& riga : tabella) {
        if (riga.temperatura > ts) {
            return true;
        }
    }
    return false;
}

double CalcolaPortataVapore(double ts, double w, const TabellaVapore& tabella) {
    for (size_t i = 0; i < tabella.size(); ++i) {
        const RigaVapore& riga = tabella[i];
        if (riga.temperatura > ts) {
            double calore = riga.calVaporizz;
            if (i > 0) {
                const RigaVapore& prima = tabella[i - 1];
                calore = prima.calVaporizz +
                         (riga.calVaporizz - prima.calVaporizz) *
                             dividi(ts - prima.temperatura, riga.temperatura - prima.temperatura);
            }
            // W to kcal/h (0.2390585 x 3.6), over the latent heat in kcal/kg.
            return dividi(w * 0.2390585 * 3.6, calore);
        }
    }
    return 0;
}

std::int16_t CalcolaRangoProposto(std::int16_t fluido, std::int16_t poli, double x) {
    if (fluido == 1) {
        return 1;
    }
    if (fluido != FluidoAcqua) {
        return 0;
    }
    double superiore = 0;
    double inferiore = 0;
    switch (poli) {
    case 4:
        superiore = 100;
        inferiore = 65;
        break;
    case 6:
        superiore = 95;
        inferiore = 62.5;
        break;
    case 8:
        superiore = 90;
        inferiore = 60;
        break;
    default:
        return 0;
    }
    if (x > superiore) {
        return 1;
    }
    return x > inferiore ? 2 : 3;
}

QString ClasseMotore(std::int16_t poli) {
    return QString::number(poli) + QLatin1Char('P');
}

CodiciVelocita CodiciVelocitaPerPoli(std::int16_t poli, bool primaSerie) {
    CodiciVelocita codici;
    if (poli == 4 || poli == 6) {
        codici.c1 = 1;
    } else if (poli == 8) {
        if (primaSerie) {
            codici.c1 = 1;
            codici.c2 = 3;
        } else {
            codici.c1 = 4;
        }
    }
    return codici;
}

double FormatoIntero(double valore) {
    return formatRound(valore, 0);
}
double FormatoDecimale(double valore) {
    return formatRound(valore, 1);
}
double FormatoMillesimi(double valore) {
    return formatRound(valore, 3);
}

} // namespace modCalcoli
