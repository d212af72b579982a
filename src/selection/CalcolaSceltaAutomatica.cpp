/*
 * Works out which models suit a group and stores them in the job's RisultatiProponiModello table.
 * Control runs inwards through three layers: the job overload turns the inputs into plain values,
 * the snapshot overload fetches the series' models and technical rows, and the plain overload
 * checks the medium and the steam table before calling one series' listing. Each listing filters
 * by technical row and throw, lets a shared helper size and round the model, then adds the fields
 * that differ per series. The catalogue must be read before the job's transaction starts, so a
 * failed read leaves the earlier results in place.
 */
#include "selection/CalcolaSceltaAutomatica.h"

#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "selection/modCalcoliArchivio.h"

namespace modCalcoli {

namespace {

// What both series do with a model that passed its throw test: count, rate and fill a row.
// Gives nothing when the model has no positive output at the job's conditions (no count exists).
std::optional<RigaProposta> valuta(const DatiGruppo& dati, double fu, const Modello& modello,
                                   const Tecnica& tecnica, const TabellaVapore& vapore) {
    const Condizioni& c = dati.condizioni;
    // The catalogue output is scaled linearly to the job's conditions: with fu 0.8, a catalogue
    // value of 20000 gives 16000.
    double r = fu * (c.vapore() ? tecnica.resaVapore : tecnica.resaAcqua);
    // Written as a negated test so that a NaN output is dropped along with zero and negative ones;
    // r <= 0 would let NaN through.
    if (!(r > 0)) {
        return std::nullopt;
    }
    Conteggio conteggio = ContaApparecchi(dati.fabbisogno, r, tecnica.portataAria, dati.volume, dati.nMin);
    // The flow depends on the count, so this has to follow ContaApparecchi.
    double g = PortataUnitaria(c, conteggio.n, r, vapore);

    // The fields serie, lancio, ranghi and nFileTeorico are left at their defaults here; the
    // listings set them by their own rules.
    RigaProposta riga;
    riga.modello = modello.modello;
    riga.nPoli = dati.poli;
    riga.nVentilari = conteggio.n;
    riga.resaVentilaro = FormatoIntero(r);
    // Rounded from the exact product, not from the stored unit output: 3 units of 1000.4 give
    // 3001, where three times the stored 1000 would give 3000.
    riga.resaTotale = FormatoIntero(conteggio.n * r);
    riga.tAria = FormatoDecimale(TemperaturaAriaUscita(c.ta, r, tecnica.portataAria));
    riga.livelloSonoro = FormatoMillesimi(tecnica.livelloSonoro);
    riga.dp = FormatoIntero(PerditaCaricoBatteria(tecnica.kae, tecnica.esp, g));
    riga.grandezza = modello.grandezza;
    riga.nRicircoli = FormatoDecimale(conteggio.ricircoli);
    riga.portataAcqua = FormatoIntero(g);
    riga.portataAria = tecnica.portataAria;
    riga.contH2O = tecnica.contenutoAcqua;
    riga.velocitaInt = modello.velocita;
    return riga;
}

// The side across which rows are stacked: LY for rows aligned horizontally, LX otherwise.
double latoAttraverso(const DatiGruppo& dati) {
    return dati.orizzontale ? dati.ly : dati.lx;
}

} // namespace

std::vector<RigaProposta> ElencaCompatibiliTarvo(const DatiGruppo& dati, double fu,
                                                 const std::vector<Modello>& modelli,
                                                 const std::vector<Tecnica>& tecniche,
                                                 const TabellaVapore& vapore) {
    // Lookup is by grandezza alone, so tecniche must already be limited to one class and one
    // number of coil rows; otherwise a model could be rated with another variant's data.
    IndiceTecniche indice(tecniche);
    bool soffitto = dati.posizione == Posizione::Soffitto;
    std::vector<RigaProposta> righe;
    for (const Modello& modello : modelli) {
        const Tecnica* tecnica = indice.trova(modello.grandezza);
        if (tecnica == nullptr) {
            continue;
        }
        // Only ceiling units are refused for their throw. In any other position the horizontal
        // throw merely sets the number of rows further down.
        if (soffitto && !LancioAdeguato(dati.altezza, tecnica->lancioVerticale)) {
            continue;
        }
        std::optional<RigaProposta> riga = valuta(dati, fu, modello, *tecnica, vapore);
        if (!riga) {
            continue;
        }
        riga->serie = SeriePrima;
        riga->lancio = FormatoMillesimi(soffitto ? tecnica->lancioVerticale : tecnica->lancioOrizzontale);
        riga->ranghi = tecnica->rango;
        // The wall rule for every position: for ceiling units the form lays the rows out anew
        // once the designer has chosen.
        riga->nFileTeorico = NumeroFileParete(latoAttraverso(dati), tecnica->lancioOrizzontale);
        righe.push_back(*riga);
    }
    return righe;
}

std::vector<RigaProposta> ElencaCompatibiliQuilmen(const DatiGruppo& dati, double fu,
                                                   const std::vector<Modello>& modelli,
                                                   const std::vector<Tecnica>& tecniche,
                                                   const TabellaVapore& vapore) {
    IndiceTecniche indice(tecniche);
    std::vector<RigaProposta> righe;
    for (const Modello& modello : modelli) {
        const Tecnica* tecnica = indice.trova(modello.grandezza);
        if (tecnica == nullptr) {
            continue;
        }
        // The second series is a ceiling series: the throw window applies whatever the position.
        if (!LancioAdeguato(dati.altezza, tecnica->lancioVerticale)) {
            continue;
        }
        std::optional<RigaProposta> riga = valuta(dati, fu, modello, *tecnica, vapore);
        if (!riga) {
            continue;
        }
        riga->serie = SerieSeconda;
        riga->lancio = FormatoMillesimi(tecnica->lancioVerticale);
        // The row count comes from the area covered by the vertical throw, not from the horizontal
        // throw as in the first series.
        riga->nFileTeorico = NumeroFileDaArea(latoAttraverso(dati), tecnica->areaLancioVerticale);
        righe.push_back(*riga);
    }
    return righe;
}

EsitoSceltaAutomatica SceltaAutomatica(const DatiGruppo& dati, const std::vector<Modello>& modelli,
                                       const std::vector<Tecnica>& tecniche, const TabellaVapore& vapore) {
    const Condizioni& c = dati.condizioni;
    double fu = FattoreResa(c.fluido, c.tMandataOSaturazione, c.dt, c.ta);
    EsitoSceltaAutomatica esito;
    // Tested before the steam table, so a medium no warmer than the air is the condition reported
    // even if both checks would fail.
    if (!FluidoPiuCaldoDellAria(c)) {
        esito.messaggio = Messaggi::FluidoNonPiuCaldoDellAria();
        esito.rifiutato = true;
        return esito;
    }
    esito.messaggio = ControllaTabellaVapore(c, vapore);
    if (esito.messaggio) {
        return esito;
    }
    // Another series text leaves righe empty without a message; the job overload then still clears
    // the table and returns true.
    if (dati.serie == SeriePrima) {
        esito.righe = ElencaCompatibiliTarvo(dati, fu, modelli, tecniche, vapore);
    } else if (dati.serie == SerieSeconda) {
        esito.righe = ElencaCompatibiliQuilmen(dati, fu, modelli, tecniche, vapore);
    }
    return esito;
}

// The group data is taken by value because the diffuser index is written into it before the plain
// overload runs.
EsitoSceltaAutomatica SceltaAutomatica(DatiGruppo dati, const QString& diffusore,
                                       const catalogo::IstantaneaCatalogo& archivio) {
    std::vector<Modello> modelli;
    std::vector<Tecnica> tecniche;
    TabellaVapore vapore;
    QString classe = ClasseMotore(dati.poli);
    if (dati.serie == SeriePrima) {
        // The first series passes the whole set of speed codes, which can hold two; the second
        // series below uses c1 alone.
        modelli = archivio.ModelliTarvo(classe, dati.ranghi, CodiciVelocitaPerPoli(dati.poli, true));
        tecniche = archivio.TecnicheTarvo(classe, dati.ranghi);
    } else if (dati.serie == SerieSeconda) {
        // Must be set before the technical rows are fetched, since the index selects their throw
        // and area columns.
        dati.diffusore = Archivio::IndiceDiffusore(diffusore);
        modelli = archivio.ModelliQuilmen(classe, CodiciVelocitaPerPoli(dati.poli, false).c1);
        tecniche = archivio.TecnicheQuilmen(classe, dati.diffusore);
    }
    // For any other medium the plain overload receives an empty steam table.
    if (dati.condizioni.vapore()) {
        vapore = archivio.DatiVapore();
    }
    return SceltaAutomatica(dati, modelli, tecniche, vapore);
}

bool CalcolaSceltaAutomatica(Database& lavoro, const IngressiGruppo& ingressi) {
    DatiGruppo dati = DatiDaIngressi(ingressi, JobDatabase::OffsetLinguaLavoro(lavoro));
    // The catalogue is read before anything is written.
    EsitoSceltaAutomatica esito = SceltaAutomatica(
        dati, ingressi.diffusore,
        *catalogo::IstantaneaCatalogo::di(modGenerale::impostazioni().PercorsoArchivioComponenti));
    if (esito.rifiutato) {
        // The message can be dereferenced without a test because rifiutato is set only together
        // with it.
        MostraMessaggi({*esito.messaggio});
        return false;
    }

    // The commit is reached only after the delete and every insert have returned, so the old list
    // and the new one are exchanged as a unit.
    Transaction transazione(lavoro);
    lavoro.exec(QStringLiteral("DELETE FROM RisultatiProponiModello"));
    for (const RigaProposta& r : esito.righe) {
        QString campi =
            QStringLiteral("Serie, Modello, NPoli, NVentilari, ResaVentilaro, ResaTotale, TAria, "
                           "LivelloSonoro, DP, Lancio, Grandezza, NRicircoli, PortataAcqua, PortataAria, "
                           "ContH2O, NFileTeorico, VelocitaInt");
        // Values are bound by position and must keep the order of the column names above; a new
        // column goes into both lists at the same place.
        QVariantList valori = {r.serie,        r.modello,    r.nPoli,         r.nVentilari,  r.resaVentilaro,
                               r.resaTotale,   r.tAria,      r.livelloSonoro, r.dp,          r.lancio,
                               r.grandezza,    r.nRicircoli, r.portataAcqua,  r.portataAria, r.contH2O,
                               r.nFileTeorico, r.velocitaInt};
        if (r.ranghi) { // the second series has no coil rows: the field keeps its default
            campi += QStringLiteral(", Ranghi");
            valori << *r.ranghi;
        }
        // One placeholder per value: the 17 fixed values give sixteen "?, " and a closing "?", and
        // a row with Ranghi gets one more.
        QString segnaposti = QStringLiteral("?, ").repeated(valori.size() - 1) + QStringLiteral("?");
        lavoro.exec(QStringLiteral("INSERT INTO RisultatiProponiModello (") + campi +
                        QStringLiteral(") VALUES (") + segnaposti + QStringLiteral(")"),
                    valori);
    }
    transazione.commit();
    // Shown after the commit, so the transaction does not stay open while the box waits for the
    // user.
    if (esito.messaggio) {
        MostraMessaggi({*esito.messaggio});
    }
    return true;
}

} // namespace modCalcoli
