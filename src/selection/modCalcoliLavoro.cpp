/*
 * Carries a calculation mode from the job's inputs to the updated group record.
 * CalcolaSulModelloDelGruppo turns the inputs into plain values, fetches the model, its technical
 * row and any steam table from the catalogue, and hands them to the mode passed in. ConcludiModo
 * then shows the mode's messages and passes a result, if there is one, to ScriviGruppo. The
 * language offset is threaded through because position, alignment and speed are stored as
 * translated text.
 */
#include "selection/modCalcoliLavoro.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "selection/Catalogo.h"
#include "selection/IstantaneaCatalogo.h"
#include "selection/modCalcoli.h"
#include "selection/modCalcoliArchivio.h"

#include <QStringList>
#include <QVariantList>

namespace modCalcoli {

namespace {
constexpr int TestoASoffitto = 103;
constexpr int TestoAParete = 104;
constexpr int TestoOrizzontale = 60;
constexpr int TestoPrimaVelocita = 706; // texts 706 to 709 name speed codes 1 to 4
} // namespace

Posizione PosizioneDaTesto(const QString& posizione, int offsetLingua) {
    if (JobDatabase::isJobText(posizione, TestoAParete, offsetLingua)) {
        return Posizione::Parete;
    }
    if (JobDatabase::isJobText(posizione, TestoASoffitto, offsetLingua)) {
        return Posizione::Soffitto;
    }
    return Posizione::Altra;
}

bool AllineamentoOrizzontale(const QString& allineamento, int offsetLingua) {
    return JobDatabase::isJobText(allineamento, TestoOrizzontale, offsetLingua);
}

// diffusore stays at its default 0 here; CalcolaSulModelloDelGruppo fills it in for the second
// series, since parsing the text can throw.
DatiGruppo DatiDaIngressi(const IngressiGruppo& i, int offsetLingua) {
    DatiGruppo d;
    d.condizioni = {i.fluido, i.tMandataOSaturazione, i.dt, i.ta};
    d.posizione = PosizioneDaTesto(i.posizione, offsetLingua);
    d.volume = i.volume;
    d.fabbisogno = i.fabbisogno;
    d.altezza = i.altezza;
    d.modello = i.modello;
    d.serie = i.serie;
    d.poli = i.poli;
    d.nMin = i.nMin;
    d.numero = i.numero;
    d.ranghi = i.ranghi;
    d.orizzontale = AllineamentoOrizzontale(i.allineamento, offsetLingua);
    d.lx = i.lx;
    d.ly = i.ly;
    return d;
}

void MostraMessaggi(const std::vector<Messaggio>& messaggi) {
    for (const Messaggio& m : messaggi) {
        messageBox(m.testo, m.titolo, MsgBox::OkOnly, MsgBox::Exclamation);
    }
}

void ScriviGruppo(Database& lavoro, qint64 idGruppo, const RisultatoGruppo& r, int offsetLingua) {
    // campi and valori run in parallel, so a field added to one needs its value at the same place
    // in the other.
    QStringList campi = {
        "DescrizioneModello", "Serie",        "NumeroRicircoliCalc", "Grandezza",        "ResaVtl",
        "ResaTotale",         "TAriaUscita",  "LivSonoro",           "\"DP Ventilaro\"", "Lancio",
        "PortataAria",        "PortataAcqua", "NumeroFileTeorico",   "NumeroFile",       "ContH2O"};
    QVariantList valori = {
        r.descrizioneModello, r.serie,        r.numeroRicircoliCalc, r.grandezza,   r.resaVtl,
        r.resaTotale,         r.tAriaUscita,  r.livSonoro,           r.dpVentilaro, r.lancio,
        r.portataAria,        r.portataAcqua, r.numeroFileTeorico,   r.numeroFile,  r.contH2O};
    // Fields left unset by the mode stay out of the UPDATE, so the record keeps the values it had.
    if (r.ranghi) {
        campi << "Ranghi";
        valori << *r.ranghi;
    }
    if (r.numeroVentilari) {
        campi << "NumeroVentilari";
        valori << *r.numeroVentilari;
    }
    if (r.velocitaInt) {
        campi << "VelocitaInt";
        valori << *r.velocitaInt;
        // The text numbers are consecutive: code 3 reads 706 + 3 - 1 = 708. For a code outside 1
        // to 4 only the number is written and Velocita stays untouched.
        if (*r.velocitaInt >= 1 && *r.velocitaInt <= 4) {
            campi << "Velocita";
            valori << modLingua::TestoInLingua(TestoPrimaVelocita + *r.velocitaInt - 1, offsetLingua);
        }
    }
    // The ID binds to the last placeholder, the one in WHERE, so it must be appended after the
    // field values.
    valori << idGruppo;
    Transaction transazione(lavoro);
    int righe = lavoro.exec(QStringLiteral("UPDATE DatiVentilari SET ") +
                                campi.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE ID = ?"),
                            valori);
    if (righe != 1) {
        throw AppError(
            ErrorCodes::NoCurrentRecord,
            QStringLiteral("Nessun record corrente: il gruppo di ventilari %1 non esiste").arg(idGruppo));
    }
    transazione.commit();
}

bool ConcludiModo(Database& lavoro, qint64 idGruppo, const EsitoModo& esito, int offsetLingua) {
    // The messages are shown whether or not there is a result, so a warning can accompany a group
    // that is still written.
    MostraMessaggi(esito.messaggi);
    if (!esito.risultato) {
        return false;
    }
    ScriviGruppo(lavoro, idGruppo, *esito.risultato, offsetLingua);
    return true;
}

bool CalcolaSulModelloDelGruppo(Database& lavoro, qint64 idGruppo, const IngressiGruppo& ingressi,
                                ModoSulModello modo) {
    int offset = JobDatabase::OffsetLinguaLavoro(lavoro);
    DatiGruppo dati = DatiDaIngressi(ingressi, offset);
    Archivio::ModelloConTecnica scelto;
    // Values held outside the block below, so the catalogue handle goes out of scope before the
    // mode runs and its boxes appear. With water vapore stays empty, which the steam check
    // ignores.
    TabellaVapore vapore;
    {
        const auto archivio =
            catalogo::IstantaneaCatalogo::di(modGenerale::impostazioni().PercorsoArchivioComponenti);
        QString classe = ClasseMotore(dati.poli);
        const bool primaSerie = PrimaSerieDelModello(dati);
        // The diffuser picks columns for the second series only, so a bad text raises the schema
        // error for that series alone; the first passes 0.
        if (!primaSerie) {
            dati.diffusore = Archivio::IndiceDiffusore(ingressi.diffusore);
        }
        // A model the catalogue does not list for these poles is the user's choice to mend, not a fault
        // of the program: said in plain words, and nothing is calculated.
        if (!archivio->ModelloPerNome(primaSerie, dati.modello, classe, primaSerie ? 0 : dati.diffusore)) {
            MostraMessaggi(
                {{QStringLiteral("Il modello %1 non è nel catalogo dei componenti per un motore a %2 "
                                 "poli: scegliere un altro modello o un'altra polarità.")
                      .arg(dati.modello, QString::number(dati.poli)),
                  QString()}});
            return false;
        }
        // The model is known to be listed by now, but this still throws if its technical row is
        // absent.
        scelto = Archivio::ModelloRichiesto(*archivio, primaSerie, dati.modello, classe,
                                            primaSerie ? 0 : dati.diffusore);
        if (dati.condizioni.vapore()) {
            vapore = archivio->DatiVapore();
        }
    }
    EsitoModo esito = modo(dati, scelto.modello, scelto.tecnica, vapore);
    return ConcludiModo(lavoro, idGruppo, esito, offset);
}

} // namespace modCalcoli
