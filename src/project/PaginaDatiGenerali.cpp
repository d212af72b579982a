/*
 * Carries the general-data page between its text boxes and lists and the DatiGenerali row of the
 * job's database. Leggi turns the row into page values; Aggiorna writes them back in one
 * transaction and empties the groups' results when the heating medium has changed. Numbers pass
 * through ErroreNumero before they are stored, and a refused one leaves its column as it was. The
 * wall and ceiling lists are stored by name, so small functions translate between names and list
 * indexes.
 */
#include "project/PaginaDatiGenerali.h"

#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/SteamSaturation.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "zonedata/DatiVentilari.h"

namespace PaginaDatiGenerali {

namespace {

// A number the page shows in a text box: empty for Null, the stored form otherwise.
QString testoNumero(const Query& q, const QString& campo) {
    if (q.isNull(campo) || q.text(campo).isEmpty()) {
        return {};
    }
    return generalFormat(q.number(campo));
}

// Null becomes -1, the index a list uses for no choice.
int indice(const Query& q, const QString& campo) {
    return q.isNull(campo) ? -1 : static_cast<int>(q.number(campo));
}

// Null and the empty string both count as missing here, unlike in SerieDaInizializzare, which
// wants empty strings and rejects Null.
bool senzaValore(const QVariant& v) {
    return v.isNull() || v.toString().isEmpty();
}

} // namespace

// Without a row the default values of Riga come back, and no error is raised.
Riga Leggi(Database& db) {
    Query q = db.query(QStringLiteral(
        "SELECT Progettista1, Edificio1, Indirizzo1, Note, Fluido, TMandata, DT, PressioneVapore, "
        "TSaturazione, "
        "PosizioneInstallazione, SerieParete, SerieSoffitto, ComboParete, ComboSoffitto, TipoDiffusore "
        "FROM DatiGenerali LIMIT 1"));
    Riga r;
    if (!q.next()) {
        return r;
    }
    ValoriPagina& v = r.valori;
    v.progettista = q.text(QStringLiteral("Progettista1"));
    v.edificio = q.text(QStringLiteral("Edificio1"));
    v.indirizzo = q.text(QStringLiteral("Indirizzo1"));
    v.note = q.text(QStringLiteral("Note"));
    v.tMandata = testoNumero(q, QStringLiteral("TMandata"));
    v.saltoTermico = testoNumero(q, QStringLiteral("DT"));
    v.pressioneVapore = testoNumero(q, QStringLiteral("PressioneVapore"));
    v.tSaturazione = q.isNull(QStringLiteral("TSaturazione"))
                         ? QString()
                         : formatNumber(q.number(QStringLiteral("TSaturazione")), 1);
    v.fluido = IndiceFluido(q.value(QStringLiteral("Fluido")));
    v.indiceDiffusore = indice(q, QStringLiteral("TipoDiffusore"));
    r.posizioneStored = indice(q, QStringLiteral("PosizioneInstallazione"));
    // A position outside 1 to 3 is kept in posizioneStored but not passed to the page: with 7
    // stored, posizioneStored is 7 and v.posizione keeps its default.
    if (r.posizioneStored >= 1 && r.posizioneStored <= 3) {
        v.posizione = r.posizioneStored;
    }
    r.serieParete = q.value(QStringLiteral("SerieParete"));
    r.serieSoffitto = q.value(QStringLiteral("SerieSoffitto"));
    r.comboParete = q.text(QStringLiteral("ComboParete"));
    r.comboSoffitto = q.text(QStringLiteral("ComboSoffitto"));
    // The two indexes come from the stored names. The numeric columns TipoTubiPerTarvo_P and
    // TipoTubiPerTarvo_S, which Aggiorna writes, are not read back here.
    v.indiceParete = IndiceParete(r.comboParete);
    v.indiceSoffitto = IndiceSoffitto(r.comboSoffitto);
    if (v.indiceDiffusore > 4) {
        v.indiceDiffusore = -1; // no such entry: the list stays without a choice
    }
    return r;
}

bool SerieDaInizializzare(const Riga& riga) {
    return !riga.serieParete.isNull() && !riga.serieSoffitto.isNull() &&
           riga.serieParete.toString().isEmpty() && riga.serieSoffitto.toString().isEmpty();
}

// Gives both places the same series but different pipes: the wall list ends on index 0 and the
// ceiling list on index 1.
void InizializzaSerie(Database& db) {
    JobDatabase::DatiGenerali::write(db, {{QStringLiteral("SerieSoffitto"), SerieTarvo},
                                          {QStringLiteral("SerieParete"), SerieTarvo},
                                          {QStringLiteral("ComboParete"), ComboAcciaio},
                                          {QStringLiteral("ComboSoffitto"), ComboRame}});
}

int IndiceParete(const QString& comboParete) {
    if (comboParete == ComboAcciaio) {
        return 0;
    }
    if (comboParete == ComboRame) {
        return 1;
    }
    return -1;
}

// The third ceiling entry is recognised by a series name because ScegliSoffitto stores that same
// name in both columns for index 2. The other two entries match those of the wall list, and an
// unknown name gives -1.
int IndiceSoffitto(const QString& comboSoffitto) {
    if (comboSoffitto == SerieQuilmen) {
        return 2;
    }
    return IndiceParete(comboSoffitto);
}

// The ok flag matters because toInt returns 0 on failure, which would pass for fluid 0. A text
// such as "abc" and a number such as 5 both give -1.
int IndiceFluido(const QVariant& fluido) {
    if (fluido.isNull()) {
        return -1;
    }
    bool ok = false;
    const int f = fluido.toInt(&ok);
    return ok && (f == 0 || f == 1) ? f : -1;
}

// With an index other than 0 or 1 the series is still written and the stored pipe name stays.
// ScegliSoffitto differs: out of range, it writes nothing.
void ScegliParete(Database& db, int indice) {
    if (indice == 0 || indice == 1) {
        JobDatabase::DatiGenerali::write(
            db, {{QStringLiteral("ComboParete"), indice == 0 ? ComboAcciaio : ComboRame},
                 {QStringLiteral("SerieParete"), SerieTarvo}});
    } else {
        JobDatabase::DatiGenerali::write(db, {{QStringLiteral("SerieParete"), SerieTarvo}});
    }
}

void ScegliSoffitto(Database& db, int indice) {
    if (indice < 0 || indice > 2) {
        return;
    }
    // Index 0 gives SerieTarvo with ComboAcciaio, 1 gives SerieTarvo with ComboRame, and 2 puts
    // SerieQuilmen in both columns.
    const QString serie = indice == 2 ? SerieQuilmen : SerieTarvo;
    const QString combo = indice == 0 ? ComboAcciaio : indice == 1 ? ComboRame : SerieQuilmen;
    JobDatabase::DatiGenerali::write(
        db, {{QStringLiteral("SerieSoffitto"), serie}, {QStringLiteral("ComboSoffitto"), combo}});
}

bool MostraDiffusore(int indiceSoffitto) {
    return indiceSoffitto == 2;
}

// Position 1 needs both series, 2 the wall's and 3 the ceiling's; other values need none. A series
// already present is not overwritten, and the result tells the caller which ones were filled in.
SerieImpostate CompletaSerie(Database& db, int posizione) {
    SerieImpostate fatte;
    Query q = db.query(QStringLiteral("SELECT SerieParete, SerieSoffitto FROM DatiGenerali LIMIT 1"));
    if (!q.next()) {
        return fatte;
    }
    const bool pareteServe = posizione == 1 || posizione == 2;
    const bool soffittoServe = posizione == 1 || posizione == 3;
    if (pareteServe && senzaValore(q.value(QStringLiteral("SerieParete")))) {
        JobDatabase::DatiGenerali::write(db, {{QStringLiteral("SerieParete"), SerieTarvo}});
        fatte.parete = true;
    }
    if (soffittoServe && senzaValore(q.value(QStringLiteral("SerieSoffitto")))) {
        JobDatabase::DatiGenerali::write(db, {{QStringLiteral("SerieSoffitto"), SerieTarvo}});
        fatte.soffitto = true;
    }
    return fatte;
}

// An empty designer is stored as a single space, which ProgettistaMostrato turns back into an
// empty text. The numbers are written one by one, so a refused one does not hold back the others.
void ScriviCampiCollegati(Database& db, const ValoriPagina& v) {
    JobDatabase::DatiGenerali::write(
        db, {{QStringLiteral("Progettista1"), v.progettista.isEmpty() ? QStringLiteral(" ") : v.progettista},
             {QStringLiteral("Edificio1"), v.edificio},
             {QStringLiteral("Indirizzo1"), v.indirizzo},
             {QStringLiteral("Note"), v.note}});
    ScriviNumero(db, CampoNumerico::TMandata, v.tMandata);
    ScriviNumero(db, CampoNumerico::SaltoTermico, v.saltoTermico);
    ScriviNumero(db, CampoNumerico::PressioneVapore, v.pressioneVapore);
}

bool Aggiorna(Database& db, const ValoriPagina& v) {
    {
        // The inner block closes the transaction before the settings are touched and the row is
        // read again. The new medium and the emptied results are committed together, so old
        // results cannot stay beside a new medium.
        Transaction t(db);
        // The heating medium as the groups' results were calculated with it.
        const auto mezzo = [&db] {
            // Compares what is stored, not what was typed, so a refused number does not count as a
            // change. Pressure enters through its saturation temperature, rounded to one decimal:
            // a pressure change too small to move that figure keeps the results.
            const auto g = JobDatabase::DatiGenerali::read(db);
            return QVariantList{g.value(QStringLiteral("Fluido")), g.value(QStringLiteral("TMandata")),
                                g.value(QStringLiteral("DT")), g.value(QStringLiteral("TSaturazione"))};
        };
        // Must be taken before the first write below, or the comparison would find no difference.
        const QVariantList prima = mezzo();
        ScriviCampiCollegati(db, v);
        // With no entry chosen the stored fluid stays: the page cannot tell water from steam then.
        if (v.fluido == 0 || v.fluido == 1) {
            JobDatabase::DatiGenerali::write(db, {{QStringLiteral("Fluido"), v.fluido}});
        }
        // Another medium: no group's result stands for it until it is calculated again.
        if (mezzo() != prima) {
            DatiVentilari::SvuotaRisultatiDiTutti(db);
        }
        // Written after the comparison, as the position and the lists are not part of the medium.
        // A list without a choice is stored as -1.
        JobDatabase::DatiGenerali::write(db, {{QStringLiteral("PosizioneInstallazione"), v.posizione},
                                              {QStringLiteral("TipoTubiPerTarvo_P"), v.indiceParete},
                                              {QStringLiteral("TipoTubiPerTarvo_S"), v.indiceSoffitto},
                                              {QStringLiteral("TipoDiffusore"), v.indiceDiffusore}});
        t.commit();
    }
    // A designer typed here is offered to the next new job; a blank one does not replace it.
    if (!v.progettista.isEmpty() && v.progettista != QLatin1String(" ")) {
        modGenerale::impostazioniModificabili().UltimoProgettista = v.progettista;
    }
    // On what the row holds now: a box the write refused does not count.
    const ValoriPagina scritti = Leggi(db).valori;
    // The warning concerns fluid 0 alone. The values are already committed by now: true tells the
    // caller that the user was warned, not that the update failed.
    if (scritti.fluido == 0 && RitornoTroppoBasso(scritti.tMandata, scritti.saltoTermico)) {
        AvvisaRitornoBasso();
        return true;
    }
    return false;
}

QString ProgettistaMostrato(const QString& progettista) {
    return progettista == QLatin1String(" ") ? QString() : progettista;
}

// An empty result means the number is acceptable; otherwise the text is ready to be shown, in most
// cases the field's label on one line and the reason on the next. ScriviNumero relies on this same
// check, so what is reported and what is refused cannot differ.
QString ErroreNumero(CampoNumerico campo, const QString& testo) {
    const int etichetta = campo == CampoNumerico::TMandata       ? 226
                          : campo == CampoNumerico::SaltoTermico ? 227
                                                                 : 223;
    if (!modGenerale::TestoNumerico(testo)) {
        return modLingua::Testo(etichetta) + QLatin1Char('\n') + modLingua::Testo(855);
    }
    const double valore = modGenerale::ValoreNumerico(testo);
    switch (campo) {
    case CampoNumerico::TMandata:
        return {};
    case CampoNumerico::SaltoTermico:
        // The water flow is the output divided by the drop: a drop of 0 or less has no flow.
        return valore > 0 ? QString()
                          : modLingua::Testo(etichetta) + QLatin1Char('\n') + modLingua::Testo(857);
    case CampoNumerico::PressioneVapore:
        // The upper limit is tested first because it has its own message; a pressure exactly at
        // the limit goes on to the saturation test.
        if (valore > PressioneMassima) {
            return modLingua::Testo(603);
        }
        // Below the triple point water has no liquid-vapour equilibrium, so no saturation temperature.
        return SteamSaturation::temperatureC(valore) ? QString() : modLingua::Testo(856);
    }
    return {};
}

// The reference points into v: assigning to it changes the page value, and it must not be kept
// longer than v. The pressure is returned after the switch so that every path has a result.
QString& TestoCampo(ValoriPagina& v, CampoNumerico campo) {
    switch (campo) {
    case CampoNumerico::TMandata:
        return v.tMandata;
    case CampoNumerico::SaltoTermico:
        return v.saltoTermico;
    case CampoNumerico::PressioneVapore:
        break;
    }
    return v.pressioneVapore;
}

// A refused text is dropped silently; a caller that wants to tell the user asks ErroreNumero
// itself.
void ScriviNumero(Database& db, CampoNumerico campo, const QString& testo) {
    if (!ErroreNumero(campo, testo).isEmpty()) {
        return;
    }
    const double valore = modGenerale::ValoreNumerico(testo);
    switch (campo) {
    case CampoNumerico::TMandata:
        JobDatabase::DatiGenerali::write(db, {{QStringLiteral("TMandata"), valore}});
        break;
    case CampoNumerico::SaltoTermico:
        JobDatabase::DatiGenerali::write(db, {{QStringLiteral("DT"), valore}});
        break;
    // ErroreNumero has already turned away a pressure without a saturation temperature, so the
    // optional dereferenced below holds a value. Both columns go in one write to keep the pair
    // consistent.
    case CampoNumerico::PressioneVapore:
        // Stored as shown, to one decimal, so the rating, the reports and the page agree.
        JobDatabase::DatiGenerali::write(
            db, {{QStringLiteral("PressioneVapore"), valore},
                 {QStringLiteral("TSaturazione"), formatRound(*SteamSaturation::temperatureC(valore), 1)}});
        break;
    }
}

// The return temperature is supply minus drop, and the limit itself is accepted: 70 and 35 give
// 35, which passes, while 70 and 36 give 34, which is too low.
bool RitornoTroppoBasso(const QString& tMandata, const QString& saltoTermico) {
    return modGenerale::ValoreNumerico(tMandata) - modGenerale::ValoreNumerico(saltoTermico) < 35.0;
}

void AvvisaRitornoBasso() {
    messageBox(modLingua::Testo(632) + QLatin1Char('\n') + modLingua::Testo(633), {}, MsgBox::OkOnly,
               MsgBox::Exclamation);
}

// Uses the same single decimal as the stored temperature, and gives an empty text when the
// pressure has no saturation temperature.
QString TestoSaturazione(const QString& pressione) {
    const auto t = SteamSaturation::temperatureC(modGenerale::ValoreNumerico(pressione));
    return t ? formatNumber(*t, 1) : QString();
}

} // namespace PaginaDatiGenerali
