/*
 * Rates a named model at a given number of units, changing neither. Low steam output, unsuitable
 * throw and too few air changes add messages but do not stop the rating, so several can come with
 * one result. Only a missing start factor ends the mode without one.
 */
#include "selection/CalcolaResaDatiNumeroEGrandezza.h"

#include "core/Database.h"
#include "selection/modCalcoliArchivio.h"

namespace modCalcoli {

EsitoModo ResaDatiNumeroEGrandezza(const DatiGruppo& dati, const Modello& modello, const Tecnica& tecnica,
                                   const TabellaVapore& vapore) {
    const Condizioni& c = dati.condizioni;
    EsitoModo esito;
    std::optional<double> fattore = AvviaModoConNumero(dati, vapore, esito);
    if (!fattore) {
        return esito;
    }
    double fu = *fattore;

    bool parete = dati.posizione == Posizione::Parete;
    bool primaSerie = PrimaSerieDelModello(dati);
    double r = fu * (c.vapore() ? tecnica.resaVapore : tecnica.resaAcqua);
    if (primaSerie && c.vapore() && r == 0) {
        esito.messaggi.push_back(
            Messaggi::VaporeNonDisponibile(dati.modello)); // rated with R = 0 all the same
    }
    // Wall units skip the throw test.
    if (dati.posizione == Posizione::Soffitto && !LancioAdeguato(dati.altezza, tecnica.lancioVerticale)) {
        esito.messaggi.push_back(Messaggi::LancioFuoriCampo());
    }
    // Strictly below the minimum: air changes equal to nMin draw no message.
    if (Ricircoli(dati.numero, tecnica.portataAria, dati.volume) < dati.nMin) {
        esito.messaggi.push_back(Messaggi::RicircoliInsufficienti());
    }
    esito.risultato = ValutaGruppo(dati, modello, tecnica, primaSerie, parete, dati.numero, r, vapore);
    return esito;
}

bool CalcolaResaDatiNumeroEGrandezza(Database& lavoro, qint64 idGruppo, const IngressiGruppo& ingressi) {
    // The shared routine takes the mode as a function, so both parameter lists must match.
    return CalcolaSulModelloDelGruppo(lavoro, idGruppo, ingressi, ResaDatiNumeroEGrandezza);
}

} // namespace modCalcoli
