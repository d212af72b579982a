/*
 * Finds the first catalogue model that meets a group's needs with a fixed number of units.
 * CalcolaGrandezzaDatoNumero gathers the inputs, the candidates of one series and their technical
 * rows, then passes them to GrandezzaDatoNumero, which works on plain values without touching the
 * database. ConcludiModo receives the outcome together with the job and the group. Candidate order
 * decides the result, since the search stops at the first fit.
 */
#include "selection/CalcolaGrandezzaDatoNumero.h"

#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "selection/IstantaneaCatalogo.h"
#include "selection/modCalcoliArchivio.h"

namespace modCalcoli {

EsitoModo GrandezzaDatoNumero(const DatiGruppo& dati, const std::vector<Modello>& candidati,
                              const std::vector<Tecnica>& tecniche, const TabellaVapore& vapore) {
    const Condizioni& c = dati.condizioni;
    EsitoModo esito;
    std::optional<double> fattore = AvviaModoConNumero(dati, vapore, esito);
    // Without a factor the mode ends here, and esito goes back with whatever the start-up call put
    // in it. nessunModello is not set on this path, as no candidate was examined.
    if (!fattore) {
        return esito;
    }
    double fu = *fattore;

    bool primaSerie = dati.serie == SeriePrima;
    bool soffitto = dati.posizione == Posizione::Soffitto;
    IndiceTecniche indice(tecniche);
    for (const Modello& candidato : candidati) {
        const Tecnica* tecnica = indice.trova(candidato.grandezza);
        // A model without a technical row has no ratings to test, so it is passed over without a
        // message.
        if (tecnica == nullptr) {
            continue;
        }
        if (!primaSerie && !soffitto) {
            continue; // the second series is rated for ceiling mounting only
        }
        if (soffitto && !LancioAdeguato(dati.altezza, tecnica->lancioVerticale)) {
            continue;
        }
        double r = fu * (c.vapore() ? tecnica->resaVapore : tecnica->resaAcqua);
        double totale = dati.numero * r;
        double ricircoli = Ricircoli(dati.numero, tecnica->portataAria, dati.volume);
        // Both tests must hold. With 3 units of 12 each the total is 36 and covers a demand of 35;
        // at 11 each it is 33 and the search moves on, however good the air changes are.
        if (totale >= dati.fabbisogno && ricircoli >= dati.nMin) {
            // The first fit decides; later candidates are never compared with it.
            esito.risultato =
                ValutaGruppo(dati, candidato, *tecnica, primaSerie, !soffitto, dati.numero, r, vapore);
            // Set after ValutaGruppo, whose result replaces esito.risultato as a whole.
            esito.risultato->velocitaInt = candidato.velocita;
            return esito;
        }
    }
    esito.messaggi.push_back(Messaggi::NessunModelloCompatibile());
    esito.nessunModello = true;
    return esito;
}

bool CalcolaGrandezzaDatoNumero(Database& lavoro, qint64 idGruppo, const IngressiGruppo& ingressi) {
    int offset = JobDatabase::OffsetLinguaLavoro(lavoro);
    DatiGruppo dati = DatiDaIngressi(ingressi, offset);
    bool primaSerie = dati.serie == SeriePrima; // any other series text is read as the second series
    std::vector<Modello> candidati;
    std::vector<Tecnica> tecniche;
    TabellaVapore vapore;
    {
        // The catalogue handle lives just for this block: rows are copied into the local vectors,
        // and the calculation runs after it is released.
        auto archivio =
            catalogo::IstantaneaCatalogo::di(modGenerale::impostazioni().PercorsoArchivioComponenti);
        QString classe = ClasseMotore(dati.poli);
        CodiciVelocita codici = CodiciVelocitaPerPoli(dati.poli, primaSerie);
        if (primaSerie) {
            candidati = archivio->ModelliTarvo(classe, dati.ranghi, codici);
            tecniche = archivio->TecnicheTarvo(classe, dati.ranghi);
        } else {
            // The coil-row index must be set before TecnicheQuilmen uses it. This series takes
            // just the first speed code, while the other passes the whole set.
            dati.diffusore = Archivio::IndiceDiffusore(ingressi.diffusore);
            candidati = archivio->ModelliQuilmen(classe, codici.c1);
            tecniche = archivio->TecnicheQuilmen(classe, dati.diffusore);
        }
        // For water the table stays default-constructed and is passed on like that.
        if (dati.condizioni.vapore()) {
            vapore = archivio->DatiVapore();
        }
    }
    EsitoModo esito = GrandezzaDatoNumero(dati, candidati, tecniche, vapore);
    return ConcludiModo(lavoro, idGruppo, esito, offset);
}

} // namespace modCalcoli
