/*
 * Holds the rating steps the modes have in common, on plain values without a database. AvviaModo
 * and AvviaModoConNumero open a mode: they yield the output factor, or put one stopping message in
 * the outcome. ValutaGruppo then turns a unit output and a unit count into the rounded fields of
 * the group record. The steam check has to pass before that, because a steam flow comes out as 0
 * once TS is beyond the table.
 */
#include "selection/modCalcoliTipi.h"

#include "core/Rounding.h"
#include "core/modLingua.h"

namespace modCalcoli {

// The index keeps a reference to righe and stores positions in it, so the vector must outlive the
// index and stay unchanged while it is in use. With sizes 10, 20, 10 the third row is never found.
IndiceTecniche::IndiceTecniche(const std::vector<Tecnica>& righe) : righe_(righe) {
    perGrandezza_.reserve(righe.size());
    for (size_t i = 0; i < righe.size(); ++i) {
        perGrandezza_.try_emplace(righe[i].grandezza, i); // keeps the first row of a size
    }
}

const Tecnica* IndiceTecniche::trova(int grandezza) const {
    auto it = perGrandezza_.find(grandezza);
    return it == perGrandezza_.end() ? nullptr : &righe_[it->second];
}

namespace Messaggi {

namespace {
const QString Attenzione = QStringLiteral("Attenzione");
}

Messaggio VaporeNonDisponibile(const QString& modello) {
    return {QStringLiteral("Per il modello ") + modello +
                QStringLiteral(" non è disponibile la resa a vapore"),
            {}};
}

Messaggio AcquaNonDisponibile(const QString& modello) {
    return {QStringLiteral("Per il modello ") + modello +
                QStringLiteral(" non è disponibile la resa ad acqua alle temperature del progetto"),
            {}};
}

Messaggio LancioFuoriCampoModo2() {
    return {QStringLiteral(
                "Il Lancio verticale è fuori dal campo richiesto. Si consiglia di scegliere un modello "
                "avente lancio adeguato"),
            {}};
}

Messaggio LancioFuoriCampo() {
    return {QStringLiteral(
                "Il lancio verticale è fuori dal campo richiesto.\nSi consiglia di scegliere un modello "
                "avente lancio adeguato"),
            Attenzione};
}

Messaggio RicircoliInsufficienti() {
    return {QStringLiteral("Il numero di ricircoli è inferiore al valore richiesto.\nAumentare il numero di "
                           "apparecchi o scegliere un modello di portata superiore"),
            Attenzione};
}

Messaggio NessunModelloCompatibile() {
    return {QStringLiteral(
                "Non esistono modelli compatibili: variare il numero di apparecchi e ripetere il calcolo"),
            Attenzione};
}

Messaggio VaporeFuoriTabella(double ts) {
    return {QStringLiteral("La temperatura di saturazione del vapore (") + generalFormat(ts) +
                QStringLiteral(
                    " °C) è oltre la tabella del vapore dell'archivio: impossibile calcolare la portata "
                    "di vapore."),
            Attenzione};
}

Messaggio FluidoNonPiuCaldoDellAria() {
    return {modLingua::Testo(854), {}};
}

Messaggio NumeroApparecchiNonValido() {
    return {modLingua::Testo(853), {}};
}

} // namespace Messaggi

bool FluidoPiuCaldoDellAria(const Condizioni& c) {
    // Water is judged by its mean temperature, and equality counts as not warmer: TM 80, DT 20 and
    // Ta 70 give 80 - 10 = 70, which is refused although the supply is hotter than the air.
    double fluido = c.vapore() ? c.tMandataOSaturazione : c.tMandataOSaturazione - c.dt / 2;
    return fluido > c.ta;
}

std::optional<Messaggio> ControllaCondizioni(const Condizioni& condizioni, const TabellaVapore& vapore) {
    if (!FluidoPiuCaldoDellAria(condizioni)) {
        return Messaggi::FluidoNonPiuCaldoDellAria();
    }
    return ControllaTabellaVapore(condizioni, vapore);
}

std::optional<Messaggio> ControllaTabellaVapore(const Condizioni& condizioni, const TabellaVapore& vapore) {
    // Interpolation needs a row strictly above TS: if the table ends at 200 °C, a TS of 200
    // already gives the message. With water the table is not looked at and may be empty.
    if (condizioni.vapore() && !VaporeInTabella(condizioni.tMandataOSaturazione, vapore)) {
        return Messaggi::VaporeFuoriTabella(condizioni.tMandataOSaturazione);
    }
    return std::nullopt;
}

std::optional<double> AvviaModo(const Condizioni& condizioni, const TabellaVapore& vapore, EsitoModo& esito) {
    double fu = FattoreResa(condizioni.fluido, condizioni.tMandataOSaturazione, condizioni.dt, condizioni.ta);
    if (std::optional<Messaggio> fuori = ControllaCondizioni(condizioni, vapore)) {
        esito.messaggi.push_back(*fuori);
        return std::nullopt;
    }
    return fu;
}

std::optional<double> AvviaModoConNumero(const DatiGruppo& dati, const TabellaVapore& vapore,
                                         EsitoModo& esito) {
    std::optional<double> fattore = AvviaModo(dati.condizioni, vapore, esito);
    // Tested last, so a group failing several checks shows only the first message.
    if (fattore && dati.numero < 1) {
        esito.messaggi.push_back(Messaggi::NumeroApparecchiNonValido());
        return std::nullopt;
    }
    return fattore;
}

double PortataUnitaria(const Condizioni& condizioni, std::int16_t n, double r, const TabellaVapore& vapore) {
    // This has to come first: the steam branch does not use n and would give an empty group the
    // flow for r watts.
    if (n == 0) {
        return 0; // no units carry no flow, water or steam (and so have no coil pressure drop)
    }
    if (condizioni.vapore()) {
        return CalcolaPortataVapore(condizioni.tMandataOSaturazione, r, vapore);
    }
    // The count cancels out: at 10000 W and DT 10 one unit gets 0.86 x 10000 / 10 = 860 kg/h
    // whatever n is.
    return PortataAcquaUnitaria(n, r, condizioni.dt);
}

RisultatoGruppo ValutaGruppo(const DatiGruppo& dati, const Modello& modello, const Tecnica& tecnica,
                             bool primaSerie, bool parete, std::int16_t n, double r,
                             const TabellaVapore& vapore) {
    const Condizioni& c = dati.condizioni;
    double g = PortataUnitaria(c, n, r, vapore);

    RisultatoGruppo esito;
    esito.descrizioneModello = modello.modello;
    esito.serie = primaSerie ? SeriePrima : SerieSeconda;
    esito.numeroRicircoliCalc = FormatoDecimale(Ricircoli(n, tecnica.portataAria, dati.volume));
    esito.grandezza = modello.grandezza;
    esito.resaVtl = FormatoIntero(r);
    // Taken from the unrounded r, so it can differ from n times the stored unit output: 3 units of
    // 1000.4 W store 1000 and 3001.
    esito.resaTotale = FormatoIntero(n * r);
    esito.tAriaUscita = FormatoDecimale(TemperaturaAriaUscita(c.ta, r, tecnica.portataAria));
    esito.livSonoro = tecnica.livelloSonoro;
    esito.dpVentilaro = FormatoIntero(PerditaCaricoBatteria(tecnica.kae, tecnica.esp, g));
    esito.lancio = parete ? tecnica.lancioOrizzontale : tecnica.lancioVerticale;
    esito.portataAria = tecnica.portataAria;
    esito.portataAcqua = FormatoIntero(g);
    if (primaSerie) {
        esito.ranghi = modello.rango;
    }
    // Horizontal alignment means rows along X stacked across Y, hence ly for the wall rule and
    // orientation 0 for the ceiling rule. The wall count does not depend on n.
    std::int16_t file =
        parete ? NumeroFileParete(dati.orizzontale ? dati.ly : dati.lx, tecnica.lancioOrizzontale)
               : CalcolaNumeroFile(dati.lx, dati.ly, n, dati.orizzontale ? 0 : 1);
    esito.numeroFileTeorico = file;
    esito.numeroFile = file;
    esito.contH2O = tecnica.contenutoAcqua;
    return esito;
}

} // namespace modCalcoli
