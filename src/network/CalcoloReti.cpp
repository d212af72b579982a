#include "network/CalcoloReti.h"

#include "core/Database.h"
#include "drawing/PipeDeletion.h"
#include "network/AnalisiReti.h"
#include "network/RisultatiCalcolo.h"
#include "network/core/PompaRete.h"
#include "network/core/TrattoRete.h"
#include "network/core/ValvoleBilanciamento.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <optional>

namespace CalcoloReti {

namespace {

// The stored text of a field, Null as the empty text.
QString testo(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// The segments of the trees by their row key. The keys are the calculation rows' own, unique across the
// networks; were one repeated, the first segment in root order, then pre-order, keeps it.
QHash<std::int32_t, TrattoRete*> trattiPerChiave(const RigheCalcolo::RadiciRete& radici) {
    QHash<std::int32_t, TrattoRete*> tratti;
    for (const auto& radice : radici) {
        if (!radice) {
            continue;
        }
        visitaPreordine(*radice, [&tratti](TrattoRete& t) {
            if (!tratti.contains(t.ID_Tratto)) {
                tratti.insert(t.ID_Tratto, &t);
            }
            return PassoVisita::Scendi;
        });
    }
    return tratti;
}

// The pump fields of one network: its flow and its head, nothing else of the general data.
void scriviPompa(Database& lavoro, const TrattiDalNodo& radice, const char* campoPrevalenza) {
    const std::optional<PompaRete> pompa = PompaDellaRete(radice);
    if (!pompa) {
        return;
    }
    lavoro.exec(QStringLiteral("UPDATE DatiGenerali SET PortataPompa = ?, %1 = ?")
                    .arg(QLatin1String(campoPrevalenza)),
                {pompa->portata, pompa->prevalenza});
}

// The trees as their saved copy holds them, in place of the roots.
void ripristinaAlberi(Database& lavoro, RigheCalcolo::RadiciRete& radici) {
    RigheCalcolo::RadiciRete lette;
    RigheCalcolo::NuoveRadici(lette);
    AnalisiReti::Carica(lavoro, {lette[0].get(), lette[1].get(), lette[2].get()});
    radici.swap(lette);
}

std::array<const TrattiDalNodo*, 3> costanti(const RigheCalcolo::RadiciRete& radici) {
    return {radici[0].get(), radici[1].get(), radici[2].get()};
}

} // namespace

QStringList VentilariNonCollegati(Database& lavoro) {
    const QString termo = QLatin1String(PipeDeletion::UnitDatabaseName);
    QSet<QString> collegati;
    Query tubi =
        lavoro.query(QStringLiteral("SELECT id_graficoNodoI, DBGraficoNodoI, id_graficoNodoF, DBGraficoNodoF "
                                    "FROM DatiTubi WHERE DBGraficoNodoI = ? OR DBGraficoNodoF = ?"),
                     {termo, termo});
    while (tubi.next()) {
        if (testo(tubi.value(1)) == termo) {
            collegati.insert(testo(tubi.value(0)));
        }
        if (testo(tubi.value(3)) == termo) {
            collegati.insert(testo(tubi.value(2)));
        }
    }
    // An attachment without an id ends no pipe; an empty supply attachment is a unit with one only.
    const auto collegato = [&collegati](const QString& attacco) {
        return !attacco.isEmpty() && collegati.contains(attacco);
    };
    QStringList nonCollegati;
    Query unita =
        lavoro.query(QStringLiteral("SELECT id_graficoVentilaro, id_graficoAttacco1, id_graficoAttacco2 "
                                    "FROM DatiGraficiVentilari ORDER BY rowid"));
    while (unita.next()) {
        const QString attacco2 = testo(unita.value(2));
        if (!collegato(testo(unita.value(1))) || (!attacco2.isEmpty() && !collegato(attacco2))) {
            nonCollegati.append(testo(unita.value(0)));
        }
    }
    return nonCollegati;
}

void CaricaCorrezioniReti(Database& lavoro, const RigheCalcolo::RadiciRete& radici) {
    const QHash<std::int32_t, TrattoRete*> tratti = trattiPerChiave(radici);
    Query righe = lavoro.query(
        QStringLiteral("SELECT ID_Tratto, LunghezzaTot, CorrLunghezza, AltreCurve FROM DatiTubiCalcolo"));
    while (righe.next()) {
        TrattoRete* t = tratti.value(std::int32_t(righe.value(0).toLongLong()), nullptr);
        if (t) {
            t->Lunghezza = Query::numberOf(righe.value(1));
            t->CorrezLunghezza = Query::numberOf(righe.value(2));
            t->AltreCurve = Query::numberOf(righe.value(3));
        }
    }
}

void CreaTabellaDPBilanciamento(Database& lavoro) {
    Transaction transazione(lavoro);
    lavoro.exec(QStringLiteral("DELETE FROM StampaDPBilanciamento"));
    QHash<QString, QString> unitaDellAttacco;
    Query unita = lavoro.query(QStringLiteral(
        "SELECT id_graficoVentilaro, id_graficoAttacco1, id_graficoAttacco2 FROM DatiGraficiVentilari"));
    while (unita.next()) {
        for (int campo : {1, 2}) {
            const QString attacco = testo(unita.value(campo));
            if (!attacco.isEmpty()) {
                unitaDellAttacco.insert(attacco, testo(unita.value(0)));
            }
        }
    }
    std::vector<RigaTerminale> terminali;
    Query righe = lavoro.query(
        QStringLiteral(
            "SELECT IDEstremo, TipoDiRete, Nodi, Portata, DPBil FROM DatiTubiCalcolo WHERE TipoEstremo = ?"),
        {0});
    while (righe.next()) {
        terminali.push_back({testo(righe.value(0)), int(Query::numberOf(righe.value(1))),
                             testo(righe.value(2)), Query::numberOf(righe.value(3)),
                             Query::numberOf(righe.value(4))});
    }
    const std::vector<RigaValvola> valvole = ValvoleBilanciamento(std::move(terminali), unitaDellAttacco);
    if (!valvole.empty()) {
        Statement inserisci = lavoro.prepare(QStringLiteral(
            "INSERT INTO StampaDPBilanciamento (Tratto_andata, Portata, DPBil) VALUES (?, ?, ?)"));
        for (const RigaValvola& v : valvole) {
            inserisci.exec(
                {v.Tratto_andata.isNull() ? QStringLiteral("") : v.Tratto_andata, v.Portata, v.DPBil});
        }
    }
    transazione.commit();
}

EsitoCalcolo BilanciaReti(ContestoCalcolo& c) {
    EsitoCalcolo esito;
    const QStringList nonCollegati = VentilariNonCollegati(c.lavoro);
    if (!nonCollegati.isEmpty() && !c.finestra.ContinuaConVentilariNonCollegati(nonCollegati)) {
        return esito;
    }
    esito.eseguito = true;
    CaricaCorrezioniReti(c.lavoro, c.radici);
    // A design drop that is no positive number sizes nothing: both networks fail as with no pipe found.
    const bool dpValido = std::isfinite(c.dpLineare) && c.dpLineare > 0;
    esito.andata = dpValido && c.radici[0] && c.radici[0]->Bilanciati(c.tubi, c.dpLineare);
    esito.ritorno = dpValido && c.radici[1] && c.radici[1]->Bilanciati(c.tubi, c.dpLineare);
    try {
        Transaction transazione(c.lavoro);
        if (esito.andata) {
            ScriviRisultatiRete(c.lavoro, *c.radici[0]);
            scriviPompa(c.lavoro, *c.radici[0], "PrevalenzaPompa_A");
        }
        if (esito.ritorno) {
            ScriviRisultatiRete(c.lavoro, *c.radici[1]);
            scriviPompa(c.lavoro, *c.radici[1], "PrevalenzaPompa_R");
        }
        if (esito.andata && esito.ritorno) {
            CreaTabellaDPBilanciamento(c.lavoro);
        }
        transazione.commit();
    } catch (...) {
        // The rows are as they were; the trees go back to their saved copy, which matches them. Should
        // that read fail too, the write's failure is the one the user is told of.
        try {
            ripristinaAlberi(c.lavoro, c.radici);
        } catch (...) {
        }
        throw;
    }
    // Saved once the rows are: a job left without closing its window keeps trees that match its rows.
    AnalisiReti::Salva(c.lavoro, costanti(c.radici));
    if (!esito.andata) {
        c.finestra.ReteNonBilanciata(598);
    }
    if (!esito.ritorno) {
        c.finestra.ReteNonBilanciata(599);
    }
    c.finestra.CalcoloEseguito();
    return esito;
}

bool ImponiTubo(Database& lavoro, RigheCalcolo::RadiciRete& radici, int rete, std::int32_t idTratto,
                std::int32_t idTubo, const QString& dnTubo) {
    if (rete < 0 || rete > 1 || !radici[std::size_t(rete)]) {
        return false;
    }
    TrattiDalNodo& radice = *radici[std::size_t(rete)];
    // The segment SalvaCodiceTubo changes: the first with the key, in pre-order.
    TrattoRete* tratto = nullptr;
    visitaPreordine(radice, [&](TrattoRete& t) {
        if (t.ID_Tratto != idTratto) {
            return PassoVisita::Scendi;
        }
        tratto = &t;
        return PassoVisita::Ferma;
    });
    if (!tratto) {
        return false; // a diameter shown for a pipe no calculation would use
    }
    const std::int32_t tuboPrima = tratto->IDTuboScelto;
    const bool impostoPrima = tratto->TuboImposto;
    radice.SalvaCodiceTubo(idTratto, idTubo);
    try {
        Transaction transazione(lavoro);
        lavoro.exec(QStringLiteral("UPDATE DatiTubiCalcolo SET DNTubo = ? WHERE ID_Tratto = ?"),
                    {dnTubo.isNull() ? QStringLiteral("") : dnTubo, idTratto});
        AnalisiReti::Salva(lavoro, costanti(radici));
        transazione.commit();
    } catch (...) {
        tratto->IDTuboScelto = tuboPrima;
        tratto->TuboImposto = impostoPrima;
        throw;
    }
    return true;
}

} // namespace CalcoloReti
