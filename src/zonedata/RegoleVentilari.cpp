/*
 * Holds the fixed rules that tie a unit's series, motor poles, size and fan speed together, and
 * which controls each calculation mode opens. VociVelocita lists the speed texts on offer, and
 * that list is what VelocitaDaPoli and VelocitaData choose from. IndiceVelocita turns a speed code
 * into a list position, so its cases depend on the order of those lists. GrandezzaPerPoli likewise
 * relies on the limits in ElencoGrandezze. The functions keep no state, and a change to one table
 * has to be carried into the others.
 */
#include "zonedata/RegoleVentilari.h"

#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/modLingua.h"

#include <cmath>
#include <limits>

namespace RegoleVentilari {

namespace {

const QString Tarvo = QStringLiteral("Tarvo");
const QString Quilmen = QStringLiteral("Quilmen");
constexpr int Singola = 706;

std::vector<int> daA(int da, int a) {
    std::vector<int> v;
    for (int g = da; g <= a; ++g) {
        v.push_back(g);
    }
    return v;
}

// The code follows from the text number: 706 gives 1 and 709 gives 4.
Velocita velocitaDiTesto(int numero, int offsetLingua) {
    return {modLingua::TestoInLingua(numero, offsetLingua), numero - Singola + 1};
}

} // namespace

// Both series have ten sizes, but Tarvo counts from 1 and Quilmen from 0; only 4 poles shortens
// the list, to six.
std::vector<int> ElencoGrandezze(const QString& serie, int poli) {
    if (serie == Tarvo) {
        return poli == 4 ? daA(1, 6) : daA(1, 10);
    }
    if (serie == Quilmen) {
        return poli == 4 ? daA(0, 5) : daA(0, 9);
    }
    return {};
}

// Each list with several entries starts with 706, which lets VelocitaDaPoli fall back on it.
std::vector<int> VociVelocita(const QString& serie, int poli, int grandezza) {
    if (serie == Tarvo) {
        switch (poli) {
        case 4:
            return {706, 708};
        case 6:
            return grandezza > 6 ? std::vector<int>{706, 709} : std::vector<int>{706};
        case 8:
            return grandezza > 6 ? std::vector<int>{706, 709} : std::vector<int>{708};
        default:
            return {};
        }
    }
    if (serie == Quilmen) {
        switch (poli) {
        case 4:
            return {706, 707};
        case 6:
            return grandezza > 5 ? std::vector<int>{706, 709} : std::vector<int>{706, 707, 709};
        case 8:
            return {709};
        default:
            return {};
        }
    }
    return {};
}

// Keeps the current speed if the list still offers it. With Tarvo size 8 going from 4 to 6 poles,
// text 708 is not in {706, 709}, so the result is 706 with code 1.
std::optional<Velocita> VelocitaDaPoli(const std::vector<int>& voci, const QString& data, int offsetLingua) {
    if (voci.empty()) {
        return std::nullopt;
    }
    // A single entry wins whatever the current text says.
    if (voci.size() == 1) {
        return velocitaDiTesto(voci.front(), offsetLingua);
    }
    for (int numero : voci) {
        if (JobDatabase::isJobText(data, numero, offsetLingua)) {
            return velocitaDiTesto(numero, offsetLingua);
        }
    }
    return velocitaDiTesto(Singola, offsetLingua);
}

// More lenient than VelocitaDaPoli: with several entries it tries all four speed texts, so a speed
// outside the list survives. Tarvo with 4 poles and text 707 keeps code 2 here.
std::optional<Velocita> VelocitaData(const std::vector<int>& voci, const QString& serie, int poli,
                                     const QString& data, int offsetLingua) {
    if (voci.empty()) {
        return std::nullopt;
    }
    if (voci.size() == 1) {
        return velocitaDiTesto(voci.front(), offsetLingua);
    }
    if (serie == Quilmen && poli == 4 && !JobDatabase::isJobText(data, 706, offsetLingua) &&
        !JobDatabase::isJobText(data, 707, offsetLingua)) {
        return velocitaDiTesto(Singola, offsetLingua);
    }
    for (int numero = 706; numero <= 709; ++numero) {
        if (JobDatabase::isJobText(data, numero, offsetLingua)) {
            return velocitaDiTesto(numero, offsetLingua);
        }
    }
    // A text that matches no speed is kept as it stands, with code 1.
    return Velocita{data, 1};
}

int IndiceVelocita(const QString& serie, int codice, int poli) {
    if (serie == Tarvo) {
        switch (poli) {
        case 4:
            return codice == 1 ? 0 : 1;
        case 6:
            return codice == 4 ? 1 : 0;
        case 8:
            // The size is not known here, but both codes sit at position 0: 706 heads the list
            // above size 6, and 708 is the only entry up to it.
            return codice == 1 || codice == 3 ? 0 : 1;
        default:
            return 0;
        }
    }
    if (serie == Quilmen) {
        switch (poli) {
        case 4:
            return codice == 1 ? 0 : 1;
        case 6:
            return codice == 1 ? 0 : (codice == 2 ? 1 : 2);
        default:
            return 0;
        }
    }
    return 0;
}

// The first number follows the speed code, the second only the poles; at code 1 they agree, such
// as 92 and 92 for 4 poles. The poles are compared as exact text, so "4 " with a blank gives none.
std::optional<GiriPoli> GiriDaPoli(const QString& testoPoli, int velocitaInt) {
    if (testoPoli == QLatin1String("4")) {
        return GiriPoli{velocitaInt == 1 ? 92 : (velocitaInt == 2 ? 95 : 96), 92};
    }
    if (testoPoli == QLatin1String("6")) {
        return GiriPoli{velocitaInt == 1 ? 93 : (velocitaInt == 2 ? 95 : 97), 93};
    }
    if (testoPoli == QLatin1String("8")) {
        return GiriPoli{velocitaInt == 1 ? 94 : (velocitaInt == 3 ? 96 : 97), 94};
    }
    return std::nullopt;
}

// No value means the size can stay. Sizes 0 and 10 are each listed by one series only, so they
// move to the nearest size of the other.
std::optional<int> GrandezzaPerPoli(const QString& serie, int poli, int grandezza) {
    if (serie == Tarvo) {
        if (grandezza == 0) {
            return 1;
        }
        // Drops to the last size listed for 4 poles: 8 becomes 6.
        if (poli == 4 && grandezza > 6) {
            return 6;
        }
    } else if (serie == Quilmen) {
        if (grandezza == 10) {
            return 9;
        }
        if (poli == 4 && grandezza > 5) {
            return 5;
        }
    }
    return std::nullopt;
}

ControlliModo ControlliDelModo(int modo, bool aParete, bool soffittoQuilmen, bool serieTarvo) {
    using Righe = ControlliModo::Righe;
    ControlliModo c;
    c.numeroModificabile = modo == 1 || modo == 3;
    c.grandezzaModificabile = modo == 2 || modo == 3;
    c.inputModello = modo == 2 || modo == 3;
    switch (modo) {
    case 0:
    case 1:
        // Rows are hidden only for a ceiling Quilmen; a wall position overrides that flag.
        c.righe = aParete || !soffittoQuilmen ? Righe::ListaOEtichetta : Righe::Nascoste;
        break;
    case 2:
        c.righe = aParete || !soffittoQuilmen ? Righe::Mostrate : Righe::TutteNascoste;
        break;
    default:
        // Mode 3 goes by the series alone and ignores the position.
        c.righe = serieTarvo ? Righe::Mostrate : Righe::TutteNascoste;
        break;
    }
    return c;
}

std::optional<int> GrandezzaDaTesto(const QString& testo) {
    QString t = testo.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool numero = false;
    const double valore = t.toDouble(&numero);
    if (!numero || !std::isfinite(valore) || valore < std::numeric_limits<std::int16_t>::min() - 0.5 ||
        valore >= std::numeric_limits<std::int16_t>::max() + 0.5) {
        return std::nullopt;
    }
    return CInt(valore);
}

} // namespace RegoleVentilari
