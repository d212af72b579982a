/*
 * Turns what the form shows and what the job has stored into one set of engine inputs, and judges
 * the results for the signals. ControlloIngressi has to come first, because Ingressi refuses
 * nothing: a count it cannot use simply becomes 0. The inputs then go to the entry of
 * MotoreDelProgramma that fits the mode. No state is kept between calls.
 */
#include "zonedata/LanciCalcolo.h"

#include "core/Database.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "selection/CalcolaGrandezzaDatoNumero.h"
#include "selection/CalcolaNumeroDataGrandezza.h"
#include "selection/CalcolaResaDatiNumeroEGrandezza.h"
#include "selection/CalcolaSceltaAutomatica.h"
#include "zonedata/DatiVentilari.h"

#include <limits>

namespace LanciCalcolo {

using modGenerale::ValoreNumerico;

namespace {

// Text of blanks alone counts as missing, like Null; a stored 0 is a value.
bool senzaValore(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

std::optional<std::int16_t> NumeroApparecchi(const QString& testo) {
    const double n = ValoreNumerico(testo);
    // Within these bounds the rounding cannot overflow; 0.5 rounds to the even 0.
    if (!(n > -0.5 && n < std::numeric_limits<std::int16_t>::max() + 0.5)) {
        // 32767.4 still gives 32767, while 32767.5 would round to 32768 and is refused here. The
        // negated test also refuses a NaN.
        return std::nullopt;
    }
    const std::int16_t numero = CInt(n);
    if (numero < 1) {
        return std::nullopt;
    }
    return numero;
}

int ControlloIngressi(int modo, const Controlli& c, double fluido, const QVariant& posizioneInstallazione) {
    const bool modo1 = modo == 1;
    // Steam units are placed whatever the job's position says.
    if (CInt(fluido) == modCalcoli::FluidoAcqua && senzaValore(posizioneInstallazione)) {
        return modo1 ? 88 : 84;
    }
    if (c.altezzaPosa.isEmpty() || ValoreNumerico(c.altezzaPosa) <= 0) {
        return modo1 ? 89 : 85;
    }
    if (c.poli.isEmpty()) {
        return 86;
    }
    if (c.ricircoli.isEmpty()) {
        return 87;
    }
    if ((modo == 1 || modo == 3) && !NumeroApparecchi(c.numero)) {
        return 90;
    }
    // Modes 2 and 3 rate the model shown: without one there is nothing to find in the catalogue.
    if ((modo == 2 || modo == 3) && c.modello.isEmpty()) {
        return 91;
    }
    return 0;
}

modCalcoli::IngressiGruppo Ingressi(int modo, const Controlli& c, const Registrati& r, int offsetLingua) {
    const bool automatico = modo == 0;
    modCalcoli::IngressiGruppo i;
    i.fluido = CInt(r.fluido);
    i.posizione = r.posizione;
    // One engine field carries either temperature, so the fluid has to be set before this line.
    i.tMandataOSaturazione = i.fluido == modCalcoli::FluidoAcqua ? r.tMandata : r.tSaturazione;
    i.dt = r.dt;
    i.volume = r.volume;
    i.ta = r.temperatura;
    i.fabbisogno = r.fabbisogno;
    i.altezza = ValoreNumerico(c.altezzaPosa);
    if (modo == 2 || modo == 3) {
        i.modello = c.modello;
    }
    i.serie = r.serie;
    // The automatic choice takes what the form shows; the other modes what the Calcola command saved.
    i.poli = automatico ? CInt(ValoreNumerico(c.poli)) : CInt(r.polaritaMotore);
    i.nMin = automatico ? ValoreNumerico(c.ricircoli) : r.numeroRicircoli;
    if (modo == 1 || modo == 3) {
        // The 0 arises only when ControlloIngressi was skipped or its answer ignored, since it
        // returns 90 for such a count.
        i.numero = NumeroApparecchi(c.numero).value_or(0);
    }
    if (modo == 0 || modo == 1) {
        i.ranghi = CInt(r.ranghi);
    }
    if (automatico) {
        // The flag is turned into text so that both branches hand over the same kind of value; any
        // flag other than 0 counts as vertical.
        i.allineamento = modLingua::TestoInLingua(c.allineamento == 0 ? DatiVentilari::TestoOrizzontale
                                                                      : DatiVentilari::TestoVerticale,
                                                  offsetLingua);
        i.lx = ValoreNumerico(c.latoX);
        i.ly = ValoreNumerico(c.latoY);
    } else {
        i.allineamento = r.allineamento;
        i.lx = r.latoX;
        i.ly = r.latoY;
    }
    i.diffusore = r.tipoDiffusore.trimmed().isEmpty() ? QStringLiteral("0") : r.tipoDiffusore;
    return i;
}

// The comparison is exact: 3 gives 706 + 3 - 1 = 708, while 2.5 gives 0.
int TestoVelocita(double velocitaInt) {
    for (int codice = 1; codice <= 4; ++codice) {
        if (velocitaInt == codice) {
            return DatiVentilari::TestoPrimaVelocita + codice - 1;
        }
    }
    return 0;
}

bool Insufficiente(const QVariant& valore, const QVariant& minimo) {
    if (senzaValore(valore) || senzaValore(minimo)) {
        return false;
    }
    return Query::numberOf(valore) < Query::numberOf(minimo);
}

bool DisegnoAbilitato(const QString& resaTotale) {
    return ValoreNumerico(resaTotale) > 0;
}

// Unlike Insufficiente, a missing output is not excused: a demand of 5000 with no output yet is
// uncovered, a demand of 0 is not.
bool FabbisognoScoperto(const QVariant& fabbisogno, const QVariant& resaTotale) {
    return Query::numberOf(fabbisogno) > Query::numberOf(resaTotale);
}

// The order must follow the fields of Motore. The last three share one signature, so swapping them
// would still compile.
Motore MotoreDelProgramma() {
    return {modCalcoli::CalcolaSceltaAutomatica, modCalcoli::CalcolaGrandezzaDatoNumero,
            modCalcoli::CalcolaNumeroDataGrandezza, modCalcoli::CalcolaResaDatiNumeroEGrandezza};
}

} // namespace LanciCalcolo
