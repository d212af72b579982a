#include "network/CalcoloReti.h"

#include "core/Database.h"
#include "core/Progress.h"
#include "core/Rounding.h"
#include "core/modLingua.h"
#include "network/AnalisiReti.h"
#include "network/DatiPompa.h"
#include "network/RisultatiCalcolo.h"
#include "network/core/PompaRete.h"
#include "network/core/RigaCalcolo.h"
#include "network/core/TrattoRete.h"
#include "network/core/ValvoleBilanciamento.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <optional>

namespace CalcoloReti {

namespace {

// "No catalogue pipe suits segment %1 (%2 kg/h)": the failed network's segment that got no pipe.
constexpr int TestoTrattoSenzaTubo = 870;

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

// The pump fields from both networks' trees: the flow the pump moves (the supply network's, which is the
// return network's when every unit is connected on both sides) and each network's head.
void scriviPompa(Database& lavoro, const TrattiDalNodo& andata, const TrattiDalNodo& ritorno) {
    const std::optional<PompaRete> a = PompaDellaRete(andata);
    const std::optional<PompaRete> r = PompaDellaRete(ritorno);
    if (!a || !r) {
        DatiPompa::CancellaDatiPompa(lavoro);
        return;
    }
    lavoro.exec(QStringLiteral("UPDATE DatiGenerali SET PortataPompa = ?, PrevalenzaPompa_A = ?, "
                               "PrevalenzaPompa_R = ?"),
                {a->portata, a->prevalenza, r->prevalenza});
}

// The segment a failed balancing left without a pipe, as the message names it: its nodes and its flow.
QString trattoSenzaTubo(const TrattoRete* t) {
    if (!t) {
        return {};
    }
    return modLingua::Testo(TestoTrattoSenzaTubo)
        .arg(rigaCalcolo(*t, -1).Nodi, formatNumber(t->PortataAValle, 0));
}

// The trees as their saved copy holds them.
RigheCalcolo::RadiciRete alberiSalvati(Database& lavoro) {
    RigheCalcolo::RadiciRete lette;
    RigheCalcolo::NuoveRadici(lette);
    AnalisiReti::Carica(lavoro, {lette[0].get(), lette[1].get(), lette[2].get()});
    return lette;
}

std::array<const TrattiDalNodo*, 3> costanti(const RigheCalcolo::RadiciRete& radici) {
    return {radici[0].get(), radici[1].get(), radici[2].get()};
}

} // namespace

std::vector<UnitaRaggiunta> UnitaRaggiunte(Database& lavoro, const RigheCalcolo::RadiciRete& radici) {
    // The attachments each tree's terminal segments end at.
    QSet<QString> raggiunti[2];
    for (int rete = 0; rete < 2; ++rete) {
        if (!radici[std::size_t(rete)]) {
            continue;
        }
        visitaPreordine(*radici[std::size_t(rete)], [&](TrattoRete& t) {
            if (t.TrattoTerminale) {
                raggiunti[rete].insert(t.IDGraficoNodoEstremo.trimmed());
            }
            return PassoVisita::Scendi;
        });
    }
    std::vector<UnitaRaggiunta> unita;
    const auto aggiungi = [&](Query& q) {
        while (q.next()) {
            const QString attacchi[2] = {testo(q.value(1)).trimmed(), testo(q.value(2)).trimmed()};
            UnitaRaggiunta u;
            u.idGrafico = testo(q.value(0));
            u.numero = testo(q.value(3)).trimmed();
            u.dueAttacchi = !attacchi[0].isEmpty() && !attacchi[1].isEmpty();
            for (const QString& attacco : attacchi) {
                if (!attacco.isEmpty()) {
                    u.andata = u.andata || raggiunti[0].contains(attacco);
                    u.ritorno = u.ritorno || raggiunti[1].contains(attacco);
                }
            }
            unita.push_back(u);
        }
    };
    Query ventilari =
        lavoro.query(QStringLiteral("SELECT id_graficoVentilaro, id_graficoAttacco1, id_graficoAttacco2, "
                                    "NumeroVentilaroSuDisegno FROM DatiGraficiVentilari ORDER BY rowid"));
    aggiungi(ventilari);
    Query usp = lavoro.query(QStringLiteral("SELECT id_graficoUSP, id_graficoAttacco1, id_graficoAttacco2, "
                                            "NumeroVentilaroSuDisegno FROM DatiUSP ORDER BY rowid"));
    aggiungi(usp);
    return unita;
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
    Progress silenzioso;
    return BilanciaReti(c, silenzioso);
}

EsitoCalcolo BilanciaReti(ContestoCalcolo& c, Progress& progress) {
    EsitoCalcolo esito;
    QStringList unLato, numeriUnLato, nonCollegate;
    for (const UnitaRaggiunta& u : UnitaRaggiunte(c.lavoro, c.radici)) {
        if (u.daUnLato()) {
            unLato << u.idGrafico;
            numeriUnLato << u.numero;
        } else if (u.nonCollegata()) {
            nonCollegate << u.idGrafico;
        }
    }
    // Sized on one side, such a unit would carry its flow in one network only, and the two networks
    // would no longer move the same water.
    if (!unLato.isEmpty()) {
        c.finestra.UnitaCollegateDaUnLato(unLato, numeriUnLato);
        return esito;
    }
    if (!nonCollegate.isEmpty() && !c.finestra.ContinuaConVentilariNonCollegati(nonCollegate)) {
        return esito;
    }
    esito.eseguito = true;
    progress.stage(modLingua::Testo(983));
    CaricaCorrezioniReti(c.lavoro, c.radici);
    // A design drop that is no positive number sizes nothing: both networks fail as with no pipe found.
    const bool dpValido = std::isfinite(c.dpLineare) && c.dpLineare > 0;
    const TrattoRete* senzaTubo[2] = {nullptr, nullptr};
    esito.andata = dpValido && c.radici[0] && c.radici[0]->Bilanciati(c.tubi, c.dpLineare, &senzaTubo[0]);
    esito.ritorno = dpValido && c.radici[1] && c.radici[1]->Bilanciati(c.tubi, c.dpLineare, &senzaTubo[1]);
    // Named before a failed network's tree goes back to its saved copy.
    const QString tratti[2] = {trattoSenzaTubo(senzaTubo[0]), trattoSenzaTubo(senzaTubo[1])};
    try {
        Transaction transazione(c.lavoro);
        progress.check();
        if (!esito.andata || !esito.ritorno) {
            // A network that did not balance goes back to the tree its rows were written from: a
            // partly sized tree must not be saved under rows that know nothing of it.
            RigheCalcolo::RadiciRete salvati = alberiSalvati(c.lavoro);
            for (int rete = 0; rete < 2; ++rete) {
                if (!(rete == 0 ? esito.andata : esito.ritorno)) {
                    c.radici[std::size_t(rete)] = std::move(salvati[std::size_t(rete)]);
                }
            }
        }
        if (esito.andata) {
            ScriviRisultatiRete(c.lavoro, *c.radici[0]);
        }
        progress.check();
        if (esito.ritorno) {
            ScriviRisultatiRete(c.lavoro, *c.radici[1]);
        }
        progress.check();
        if (esito.andata && esito.ritorno) {
            scriviPompa(c.lavoro, *c.radici[0], *c.radici[1]);
            CreaTabellaDPBilanciamento(c.lavoro);
        } else {
            DatiPompa::CancellaDatiPompa(c.lavoro);
            c.lavoro.exec(QStringLiteral("DELETE FROM StampaDPBilanciamento"));
        }
        // Saved with the rows: a job killed at any moment keeps trees that match its rows.
        AnalisiReti::Salva(c.lavoro, costanti(c.radici));
        progress.check();
        transazione.commit();
    } catch (...) {
        // The rows are as they were; the trees go back to their saved copy, which matches them. Should
        // that read fail too, the write's failure is the one the user is told of.
        try {
            RigheCalcolo::RadiciRete salvati = alberiSalvati(c.lavoro);
            c.radici.swap(salvati);
        } catch (...) {
        }
        throw;
    }
    progress.done();
    if (!esito.andata) {
        c.finestra.ReteNonBilanciata(598, tratti[0]);
    }
    if (!esito.ritorno) {
        c.finestra.ReteNonBilanciata(599, tratti[1]);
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
