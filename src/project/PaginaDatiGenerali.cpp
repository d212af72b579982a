#include "project/PaginaDatiGenerali.h"

#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/SteamSaturation.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"

namespace PaginaDatiGenerali {

namespace {

// A number the page shows in a text box: empty for Null, the stored form otherwise.
QString testoNumero(const Query& q, const QString& campo) {
    if (q.isNull(campo) || q.text(campo).isEmpty()) {
        return {};
    }
    return generalFormat(q.number(campo));
}

// A typed number as the row stores it: Null for an empty box.
QVariant valoreNumero(const QString& testo) {
    if (testo.trimmed().isEmpty()) {
        return QVariant(QMetaType(QMetaType::Double));
    }
    return modGenerale::ValoreNumerico(testo);
}

int indice(const Query& q, const QString& campo) {
    return q.isNull(campo) ? -1 : static_cast<int>(q.number(campo));
}

bool senzaValore(const QVariant& v) {
    return v.isNull() || v.toString().isEmpty();
}

} // namespace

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
    if (r.posizioneStored >= 1 && r.posizioneStored <= 3) {
        v.posizione = r.posizioneStored;
    }
    r.serieParete = q.value(QStringLiteral("SerieParete"));
    r.serieSoffitto = q.value(QStringLiteral("SerieSoffitto"));
    r.comboParete = q.text(QStringLiteral("ComboParete"));
    r.comboSoffitto = q.text(QStringLiteral("ComboSoffitto"));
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

int IndiceSoffitto(const QString& comboSoffitto) {
    if (comboSoffitto == SerieQuilmen) {
        return 2;
    }
    return IndiceParete(comboSoffitto);
}

int IndiceFluido(const QVariant& fluido) {
    if (fluido.isNull()) {
        return -1;
    }
    bool ok = false;
    const int f = fluido.toInt(&ok);
    return ok && (f == 0 || f == 1) ? f : -1;
}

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
    const QString serie = indice == 2 ? SerieQuilmen : SerieTarvo;
    const QString combo = indice == 0 ? ComboAcciaio : indice == 1 ? ComboRame : SerieQuilmen;
    JobDatabase::DatiGenerali::write(
        db, {{QStringLiteral("SerieSoffitto"), serie}, {QStringLiteral("ComboSoffitto"), combo}});
}

bool MostraDiffusore(int indiceSoffitto) {
    return indiceSoffitto == 2;
}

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

void ScriviCampiCollegati(Database& db, const ValoriPagina& v) {
    JobDatabase::DatiGenerali::write(db,
                                     {{QStringLiteral("Progettista1"), v.progettista},
                                      {QStringLiteral("Edificio1"), v.edificio},
                                      {QStringLiteral("Indirizzo1"), v.indirizzo},
                                      {QStringLiteral("Note"), v.note},
                                      {QStringLiteral("TMandata"), valoreNumero(v.tMandata)},
                                      {QStringLiteral("DT"), valoreNumero(v.saltoTermico)},
                                      {QStringLiteral("PressioneVapore"), valoreNumero(v.pressioneVapore)},
                                      {QStringLiteral("TSaturazione"), valoreNumero(v.tSaturazione)}});
}

bool Aggiorna(Database& db, ValoriPagina& v) {
    if (v.progettista.isEmpty()) {
        v.progettista = QStringLiteral(" ");
    }
    {
        Transaction t(db);
        ScriviCampiCollegati(db, v);
        // With no entry chosen the stored fluid stays: the page cannot tell water from steam then.
        if (v.fluido == 0 || v.fluido == 1) {
            JobDatabase::DatiGenerali::write(db, {{QStringLiteral("Fluido"), v.fluido}});
        }
        JobDatabase::DatiGenerali::write(db, {{QStringLiteral("PosizioneInstallazione"), v.posizione},
                                              {QStringLiteral("TipoTubiPerTarvo_P"), v.indiceParete},
                                              {QStringLiteral("TipoTubiPerTarvo_S"), v.indiceSoffitto},
                                              {QStringLiteral("TipoDiffusore"), v.indiceDiffusore}});
        t.commit();
    }
    // A designer typed here is offered to the next new job; a blank one does not replace it.
    if (v.progettista != QLatin1String(" ")) {
        modGenerale::impostazioniModificabili().UltimoProgettista = v.progettista;
    }
    if (RitornoTroppoBasso(v.tMandata, v.saltoTermico)) {
        AvvisaRitornoBasso();
        return true;
    }
    return false;
}

bool RitornoTroppoBasso(const QString& tMandata, const QString& saltoTermico) {
    return modGenerale::ValoreNumerico(tMandata) - modGenerale::ValoreNumerico(saltoTermico) < 35.0;
}

void AvvisaRitornoBasso() {
    messageBox(modLingua::Testo(632) + QLatin1Char('\n') + modLingua::Testo(633), {}, MsgBox::OkOnly,
               MsgBox::Exclamation);
}

QString TestoSaturazione(const QString& pressione) {
    const auto t = SteamSaturation::temperatureC(modGenerale::ValoreNumerico(pressione));
    return t ? formatNumber(*t, 1) : QString();
}

QString SaturazioneConInvio(const QString& pressione) {
    if (modGenerale::ValoreNumerico(pressione) > PressioneMassima) {
        messageBox(modLingua::Testo(603), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return {};
    }
    return TestoSaturazione(pressione);
}

} // namespace PaginaDatiGenerali
