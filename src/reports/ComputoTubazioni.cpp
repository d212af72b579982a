// The pipes-and-valves block of the bill of quantities: pipe lengths per nominal diameter and pipe
// name, the connection valves of the drawn unit heaters per diameter, and the balancing valves the
// network calculation listed. No prices.
#include "core/Database.h"
#include "core/cRTF.h"
#include "core/modLingua.h"
#include "reports/Relazione.h"
#include "reports/StampaDatiCommerciali.h"
#include "reports/TabelleRelazione.h"

#include <QHash>
#include <algorithm>
#include <vector>

using modLingua::Testo;

bool ComputoCommerciale::CalcolaComputoTubazioni() {
    Transaction transazione(db_);
    db_.exec(QStringLiteral("DELETE FROM StampaComputo"));
    // One section not sized yet drops the whole block: no partial pipe bill.
    const bool calcolate = db_.scalar(QStringLiteral("SELECT 1 FROM DatiTubiCalcolo LIMIT 1")).isValid();
    const bool nonDimensionate =
        db_.scalar(QStringLiteral(
                       "SELECT 1 FROM DatiTubiCalcolo WHERE DNTubo IS NULL OR TRIM(DNTubo) = '' LIMIT 1"))
            .isValid();
    if (!calcolate || nonDimensionate) {
        transazione.commit();
        return false;
    }
    // Sections of all three networks add up; a Null pipe name is the empty one (so its lengths are not
    // lost to a comparison with Null), and a pair without any length or correction takes 0 for it.
    db_.exec(QStringLiteral("INSERT INTO StampaComputo (DN, Tipo, Lunghezza) "
                            "SELECT DNTubo, COALESCE(NomeTubo, ''), COALESCE(SUM(LunghezzaTot), 0) + "
                            "COALESCE(SUM(CorrLunghezza), 0) "
                            "FROM DatiTubiCalcolo GROUP BY DNTubo, COALESCE(NomeTubo, '') "
                            "ORDER BY DNTubo, COALESCE(NomeTubo, '')"));
    transazione.commit();
    return true;
}

bool ComputoCommerciale::CalcolaComputoValvoleAttacchi() {
    Transaction transazione(db_);
    db_.exec(QStringLiteral("DELETE FROM StampaComputo"));

    // The groups by model, models ascending without regard to case, each group's rows in stored order.
    std::vector<std::pair<QString, std::vector<qint64>>> modelli;
    bool gruppi = false;
    {
        QHash<QString, size_t> indice;
        Query q =
            db_.query(QStringLiteral("SELECT ID, DescrizioneModello FROM DatiVentilari ORDER BY rowid"));
        while (q.next()) {
            gruppi = true;
            const QString modello = q.text(QStringLiteral("DescrizioneModello"));
            if (modello.isEmpty()) {
                continue;
            }
            auto i = indice.constFind(modello);
            if (i == indice.constEnd()) {
                i = indice.insert(modello, modelli.size());
                modelli.push_back({modello, {}});
            }
            modelli[*i].second.push_back(q.value(QStringLiteral("ID")).toLongLong());
        }
    }
    if (!gruppi) {
        transazione.commit();
        return false;
    }
    std::stable_sort(modelli.begin(), modelli.end(), [](const auto& x, const auto& y) {
        if (const int c = x.first.compare(y.first, Qt::CaseInsensitive)) {
            return c < 0;
        }
        return x.first < y.first;
    });

    // The drawn units of each group, in stored order, read once.
    QHash<qint64, std::vector<std::pair<QString, QString>>> unita; // return and supply attachment ids
    {
        Query q = db_.query(QStringLiteral("SELECT ID_Ventilaro, id_graficoAttacco1, id_graficoAttacco2 FROM "
                                           "DatiGraficiVentilari ORDER BY rowid"));
        while (q.next()) {
            unita[q.value(QStringLiteral("ID_Ventilaro")).toLongLong()].push_back(
                {q.text(QStringLiteral("id_graficoAttacco1")).trimmed(),
                 q.text(QStringLiteral("id_graficoAttacco2")).trimmed()});
        }
    }

    // Each attachment id to the first section, in stored order, that ends on it.
    struct Tratto {
        int ordine = 0;
        QString diametro;
    };
    QHash<QString, Tratto> perEstremo;
    {
        Query q = db_.query(QStringLiteral("SELECT IDEstremo, DNTubo FROM DatiTubiCalcolo ORDER BY rowid"));
        for (int ordine = 0; q.next(); ++ordine) {
            const QString estremo = q.text(QStringLiteral("IDEstremo"));
            if (!perEstremo.contains(estremo)) {
                perEstremo.insert(estremo, {ordine, q.text(QStringLiteral("DNTubo"))});
            }
        }
    }
    const auto tratto = [&perEstremo](const QString& id) -> const Tratto* {
        // A blank id names no attachment: sections without a unit end on " ".
        if (id.isEmpty()) {
            return nullptr;
        }
        const auto t = perEstremo.constFind(id);
        return t == perEstremo.constEnd() ? nullptr : &*t;
    };

    // One valve per connected unit, under the diameter of the first section found at either of its
    // attachments, diameters in order of first appearance.
    std::vector<std::pair<QString, int>> conteggi;
    for (const auto& [modello, ids] : modelli) {
        for (const qint64 id : ids) {
            const auto u = unita.constFind(id);
            if (u == unita.constEnd()) {
                continue;
            }
            for (const auto& [ritorno, mandata] : *u) {
                const Tratto* trovato = tratto(ritorno);
                if (!mandata.isEmpty()) {
                    const Tratto* m = tratto(mandata);
                    if (m && (!trovato || m->ordine < trovato->ordine)) {
                        trovato = m;
                    }
                }
                if (!trovato || trovato->diametro.isEmpty()) {
                    continue;
                }
                const auto c = std::find_if(conteggi.begin(), conteggi.end(),
                                            [&](const auto& e) { return e.first == trovato->diametro; });
                if (c != conteggi.end()) {
                    ++c->second;
                } else {
                    conteggi.push_back({trovato->diametro, 1});
                }
            }
        }
    }

    Statement riga = db_.prepare(QStringLiteral("INSERT INTO StampaComputo (Tipo, Numero) VALUES (?, ?)"));
    for (const auto& [diametro, numero] : conteggi) {
        riga.exec({diametro, numero});
    }
    transazione.commit();
    return true;
}

void ComputoCommerciale::stampaTabellaTubazioni(const QString& tabellaLavoro, int testoTitolo,
                                                std::optional<std::int16_t> prima, std::int16_t dopo,
                                                bool titoloApparte, const DefinizioneTabella& definizione) {
    SorgenteRighe righe = SorgenteRighe::leggi(db_, QStringLiteral("SELECT * FROM ") + tabellaLavoro +
                                                        QStringLiteral(" ORDER BY rowid"));
    if (righe.conta() == 0) {
        return;
    }
    cRTF& rtf = r_.rtf();
    rtf.Section(0);
    titolo(testoTitolo, 12, prima, dopo);
    if (!titoloApparte) {
        rtf.SetSpace(1, 60);
        tabellaNelGruppo(definizione, std::move(righe));
        return;
    }
    // The heading keeps a group of its own; the table's group is closed at the end.
    rtf.Section(1);
    rtf.Section(0);
    rtf.SetSpace(1, 60);
    r_.CreaTabella(definizione, std::move(righe));
    rtf.Section(1);
}

void ComputoCommerciale::StampaComputoTubazioni() {
    const DefinizioneTabella CellaComputoTubazioni = tabella(
        TipoTabella::ComputoTubazioni, {{Testo(471), 15, valoreCampo(QStringLiteral("DN"))},
                                        {Testo(472), 70, valoreCampo(QStringLiteral("Tipo"))},
                                        {Testo(470), 15, valoreFormato(QStringLiteral("Lunghezza"), 0)}});
    stampaTabellaTubazioni(QStringLiteral("StampaComputo"), 404, std::nullopt, 140, false,
                           CellaComputoTubazioni);
}

void ComputoCommerciale::StampaComputoValvoleAttacchi() {
    const DefinizioneTabella CellaValvoleAttacchi =
        tabella(TipoTabella::ValvoleAttacchi, {{Testo(460), 30, valoreCampo(QStringLiteral("Tipo"))},
                                               {Testo(461), 30, valoreCampo(QStringLiteral("Numero"))}});
    stampaTabellaTubazioni(QStringLiteral("StampaComputo"), 390, 210, 60, false, CellaValvoleAttacchi);
}

void ComputoCommerciale::StampaComputoBilanciamento() {
    // Each row is one unit that needs a balancing valve: a single row is printed too.
    const DefinizioneTabella CellaBilanciamento =
        tabella(TipoTabella::Bilanciamento, {{Testo(473), 8, valoreCampo(QStringLiteral("Tratto_andata"))},
                                             {Testo(474), 12, valoreFormato(QStringLiteral("Portata"), 0)},
                                             {Testo(475), 12, valoreFormato(QStringLiteral("DPBil"), 0)}});
    stampaTabellaTubazioni(QStringLiteral("StampaDPBilanciamento"), 405, 210, 60, true, CellaBilanciamento);
}
