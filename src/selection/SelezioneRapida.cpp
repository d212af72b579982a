/*
 * Takes the quick selection from typed texts to a stored list of rated unit heaters. The job
 * database links the steps: ControllaIngressi vets the texts, SalvaIngressi writes them to
 * DatiGenerali, and CalcolaSelezioneRapida reads them back from there, so new inputs count only
 * once they are saved. The calculation loads the catalogue rows, has Elenca rate them in memory,
 * then replaces the results table. The series comes to it as an argument; the stored
 * SceltaSelezione is not consulted there.
 */
#include "selection/SelezioneRapida.h"

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "selection/Catalogo.h"
#include "selection/modCalcoli.h"

#include <QRegularExpression>

namespace SelezioneRapida {

using namespace modCalcoli;

PresetSerie Preset(std::int16_t posizione, const QString& serieParete, const QString& serieSoffitto,
                   std::int16_t sceltaSelezione) {
    PresetSerie preset;
    // Sets the option and leaves enabled only the side it points to.
    auto unaSerie = [&preset](const QString& serie) {
        const bool prima = serie == SeriePrima;
        preset.secondaSerie = !prima;
        preset.primaAbilitata = prima;
        preset.secondaAbilitata = !prima;
    };
    switch (posizione) {
    case 1:
        // Different series leave both enabled flags at their default of true. Equal ones reduce
        // position 1 to a single series: "Tarvo" on both sides gives secondaSerie false with the
        // second option disabled, whatever choice is stored.
        if (serieSoffitto != serieParete) {
            preset.secondaSerie = sceltaSelezione != 0;
        } else {
            unaSerie(serieParete);
        }
        break;
    case 2:
        unaSerie(serieParete);
        break;
    case 3:
        unaSerie(serieSoffitto);
        break;
    default:
        preset.secondaSerie = sceltaSelezione != 0;
        break;
    }
    return preset;
}

std::optional<double> NumeroDigitato(const QString& testo) {
    // The anchors make the whole text count: "12,5", ",5" and "12." match, while "1.234,5" and
    // "1e3" do not.
    static const QRegularExpression numero(QStringLiteral(R"(^\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)\s*$)"));
    if (!numero.match(testo).hasMatch()) {
        return std::nullopt;
    }
    return modGenerale::ValoreNumerico(testo);
}

// The checks run in a fixed order and the first failure wins, so with both poles and temperature
// empty the user is asked for the poles (101).
int ControllaIngressi(const Ingressi& ingressi) {
    if (!NumeroDigitato(ingressi.poli)) {
        return 101;
    }
    if (!NumeroDigitato(ingressi.temperatura)) {
        return 775;
    }
    if (ingressi.ranghiMostrati && ingressi.ranghi.trimmed().isEmpty()) {
        return 785;
    }
    return 0;
}

void SalvaIngressi(Database& lavoro, const Ingressi& ingressi) {
    // Run ControllaIngressi first: a temperature or pole text that is no number would be stored
    // here as 0 without an error.
    JobDatabase::DatiGenerali::Fields campi = {
        {QStringLiteral("TemperaturaAria"), NumeroDigitato(ingressi.temperatura).value_or(0)},
        {QStringLiteral("PolaritaMotore"), NumeroDigitato(ingressi.poli).value_or(0)},
        {QStringLiteral("SceltaSelezione"), ingressi.secondaSerie ? 1 : 0}};
    if (ingressi.ranghiMostrati) {
        campi.append({QStringLiteral("Ranghi"), CInt(modGenerale::ValoreNumerico(ingressi.ranghi))});
    }
    JobDatabase::DatiGenerali::write(lavoro, campi);
}

DatiGenerali LeggiDatiGenerali(Database& lavoro) {
    const auto q = JobDatabase::DatiGenerali::read(lavoro);
    DatiGenerali d;
    // A job without a DatiGenerali row yields the zero defaults of the struct, not an error.
    if (!q.exists()) {
        return d;
    }
    d.fluido = CInt(q.number(QStringLiteral("Fluido")));
    d.tMandata = q.number(QStringLiteral("TMandata"));
    d.tSaturazione = q.number(QStringLiteral("TSaturazione"));
    d.dt = q.number(QStringLiteral("DT"));
    d.temperaturaAria = q.number(QStringLiteral("TemperaturaAria"));
    d.polaritaMotore = q.number(QStringLiteral("PolaritaMotore"));
    d.ranghi = CInt(q.number(QStringLiteral("Ranghi")));
    d.sceltaSelezione = CInt(q.number(QStringLiteral("SceltaSelezione")));
    return d;
}

Elenco Elenca(bool primaSerie, std::int16_t poli, std::int16_t fluido, double fu, double ta,
              const std::vector<Modello>& modelli, const std::vector<Tecnica>& tecniche) {
    IndiceTecniche indice(tecniche);
    Elenco elenco;
    for (const Modello& modello : modelli) {
        // Models and technical rows are paired by size alone, so a model gives at most one result
        // row.
        const Tecnica* tecnica = indice.trova(modello.grandezza);
        if (tecnica == nullptr) {
            continue;
        }
        const double r = fu * (fluido == FluidoAcqua ? tecnica->resaAcqua : tecnica->resaVapore);
        // A unit that gives no heat (no rating for this medium) is no compatible model.
        if (FormatoIntero(r) <= 0) {
            continue;
        }
        // This has to come before the outlet temperature, which divides by the air flow and throws
        // on 0. Coming after the heat test, it names only models that would otherwise have been
        // listed.
        if (tecnica->portataAria == 0) {
            elenco.senzaPortataAria << modello.modello;
            continue;
        }
        Riga riga;
        riga.serie = primaSerie ? SeriePrima : SerieSeconda;
        riga.modello = modello.modello;
        riga.nPoli = poli;
        riga.resaVentilaro = FormatoIntero(r);
        // Worked out from the unrounded output: with ta 15, r 7000.4 and an air flow of 1000 the
        // rise is 7000.4 / 350 = 20.001, stored as 35.0 beside an output of 7000.
        riga.tAria = FormatoDecimale(TemperaturaAriaUscita(ta, r, tecnica->portataAria));
        riga.livelloSonoro = FormatoMillesimi(tecnica->livelloSonoro);
        riga.grandezza = modello.grandezza;
        riga.portataAria = tecnica->portataAria;
        if (primaSerie) {
            riga.ranghi = tecnica->rango;
        }
        riga.velocitaInt = modello.velocita;
        elenco.righe.push_back(riga);
    }
    return elenco;
}

Messaggio MessaggioSenzaPortataAria(const QStringList& modelli) {
    return {QStringLiteral(
                "Nell'archivio non è indicata la portata d'aria dei modelli seguenti, che non sono stati "
                "elencati:\n") +
                modelli.join(QStringLiteral(", ")),
            QStringLiteral("Attenzione")};
}

Elenco CalcolaSelezioneRapida(Database& lavoro, catalogo::Catalogo& archivio, bool primaSerie) {
    const DatiGenerali dati = LeggiDatiGenerali(lavoro);
    // Tested before anything is rated, since a medium no warmer than the air has no useful output
    // factor.
    if (!FluidoPiuCaldoDellAria({dati.fluido, dati.temperaturaFluido(), dati.dt, dati.temperaturaAria})) {
        // No unit heats this air: the list of earlier inputs goes, and nothing takes its place.
        SvuotaRisultati(lavoro);
        Elenco nessuno;
        nessuno.fluidoNonPiuCaldo = true;
        return nessuno;
    }
    const double fu = FattoreResa(dati.fluido, dati.temperaturaFluido(), dati.dt, dati.temperaturaAria);
    const std::int16_t poli = CInt(dati.polaritaMotore);
    const QString classe = ClasseMotore(poli);
    const CodiciVelocita codici = CodiciVelocitaPerPoli(poli, primaSerie);

    // The catalogue is read whole before the job is touched.
    std::vector<Modello> modelli;
    std::vector<Tecnica> tecniche;
    // With no speed code for the pole count both vectors stay empty, yet the steps below still run
    // and leave the table empty.
    if (!codici.vuoto()) {
        if (primaSerie) {
            modelli = archivio.ModelliTarvo(classe, dati.ranghi, codici);
            tecniche = archivio.TecnicheTarvo(classe, dati.ranghi);
        } else {
            // One code is enough here: the second series has a single code per pole count (4 for 8
            // poles), where the first may have two (1 and 3).
            modelli = archivio.ModelliQuilmen(classe, codici.c1);
            // The quick selection uses no throw: any diffuser's columns will do.
            tecniche = archivio.TecnicheQuilmen(classe, 0);
        }
    }
    Elenco elenco = Elenca(primaSerie, poli, dati.fluido, fu, dati.temperaturaAria, modelli, tecniche);

    // The delete and the inserts share one transaction, so an insert that throws never reaches the
    // commit and the old list is not given up for half a new one.
    Transaction transazione(lavoro);
    SvuotaRisultati(lavoro);
    for (const Riga& r : elenco.righe) {
        // The second series binds a null for Ranghi, which COALESCE stores as 0.
        lavoro.exec(QStringLiteral(
                        "INSERT INTO RisultatiSelezioneRapida (Serie, Modello, NPoli, ResaVentilaro, TAria, "
                        "LivelloSonoro, Grandezza, PortataAria, Ranghi, VelocitaInt) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, COALESCE(?, 0), ?)"),
                    {r.serie, r.modello, r.nPoli, r.resaVentilaro, r.tAria, r.livelloSonoro, r.grandezza,
                     r.portataAria, r.ranghi ? QVariant(*r.ranghi) : QVariant(), r.velocitaInt});
    }
    transazione.commit();
    // The caller still needs the returned list for the models without air flow, which are not
    // stored in the table.
    return elenco;
}

void SvuotaRisultati(Database& lavoro) {
    lavoro.exec(QStringLiteral("DELETE FROM RisultatiSelezioneRapida"));
}

int ContaRisultati(Database& lavoro) {
    return lavoro.scalar(QStringLiteral("SELECT COUNT(*) FROM RisultatiSelezioneRapida")).toInt();
}

QString SqlRisultati() {
    // Ascending rowid gives back the order of insertion, which is the order Elenca produced.
    return QStringLiteral("SELECT * FROM RisultatiSelezioneRapida ORDER BY rowid");
}

} // namespace SelezioneRapida
