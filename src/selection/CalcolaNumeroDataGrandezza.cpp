#include "selection/CalcolaNumeroDataGrandezza.h"

#include "core/Database.h"
#include "selection/modCalcoliArchivio.h"

namespace modCalcoli {

EsitoModo NumeroDataGrandezza(const DatiGruppo& dati, const Modello& modello, const Tecnica& tecnica,
                              const TabellaVapore& vapore) {
    const Condizioni& c = dati.condizioni;
    EsitoModo esito;
    std::optional<double> fattore = AvviaModo(c, vapore, esito);
    if (!fattore) {
        return esito;
    }
    double fu = *fattore;

    bool parete = dati.posizione == Posizione::Parete;
    bool primaSerie = PrimaSerieDelModello(dati);
    if (!parete) {
        // First-series ceiling units are accepted down to a fifth of their throw in this mode.
        double minimo = primaSerie ? LancioMinimoPrimaSerieModo2 : LancioMinimo;
        if (!LancioAdeguato(dati.altezza, tecnica.lancioVerticale, minimo)) {
            esito.messaggi.push_back(Messaggi::LancioFuoriCampoModo2());
        }
    }
    double r = fu * (c.vapore() ? tecnica.resaVapore : tecnica.resaAcqua);
    if (!(r > 0)) {
        // No count covers a demand with no output: say so and leave the record as it was.
        esito.messaggi.push_back(c.vapore() ? Messaggi::VaporeNonDisponibile(dati.modello)
                                            : Messaggi::AcquaNonDisponibile(dati.modello));
        return esito;
    }
    Conteggio conteggio = ContaApparecchi(dati.fabbisogno, r, tecnica.portataAria, dati.volume, dati.nMin);
    esito.risultato = ValutaGruppo(dati, modello, tecnica, primaSerie, parete, conteggio.n, r, vapore);
    esito.risultato->numeroVentilari = conteggio.n;
    return esito;
}

bool CalcolaNumeroDataGrandezza(Database& lavoro, qint64 idGruppo, const IngressiGruppo& ingressi) {
    return CalcolaSulModelloDelGruppo(lavoro, idGruppo, ingressi, NumeroDataGrandezza);
}

} // namespace modCalcoli
