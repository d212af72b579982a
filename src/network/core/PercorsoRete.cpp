#include "network/core/PercorsoRete.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString DBCTermo = QStringLiteral("DBCTermo");
constexpr std::int16_t NodoUSP = 8;          // node kind of a door unit's attachment
constexpr std::int16_t TipoUSP = 1000;       // TipoNodoCollegato of a door unit
constexpr std::int16_t NessunTerminale = -1; // TipoNodoCollegato of a segment ending at no unit

bool vicino(double v, double p, double t) {
    return p - t <= v && v <= p + t;
}

} // namespace

// ------------------------------------------------------------------ the units in memory

void TerminaliInMemoria::AggiungiVentilaro(const Unita& u) {
    const auto indice = std::int32_t(unitaVentilari_.size());
    unitaVentilari_.push_back(u);
    for (const QString& attacco : {u.attacco1, u.attacco2}) {
        if (!attacco.isEmpty() && !ventilari_.contains(attacco)) {
            ventilari_.insert(attacco, indice);
        }
    }
}

void TerminaliInMemoria::AggiungiUSP(const Unita& u) {
    const auto indice = std::int32_t(unitaUsp_.size());
    unitaUsp_.push_back(u);
    for (const QString& attacco : {u.attacco1, u.attacco2}) {
        if (!attacco.isEmpty() && !usp_.contains(attacco)) {
            usp_.insert(attacco, indice);
        }
    }
}

DatiTerminale TerminaliInMemoria::LeggiVentilaroTerminale(const QString& idNodo) const {
    const auto trovato = ventilari_.constFind(idNodo);
    if (trovato == ventilari_.cend()) {
        return {};
    }
    const Unita& u = unitaVentilari_[std::size_t(*trovato)];
    return {u.dp, u.portata, u.numero, 0};
}

DatiTerminale TerminaliInMemoria::LeggiUSPTerminale(const LineaMemorizzata& riga) const {
    // Either end of the pipe may name the door unit; only an end on the unit drawing is an attachment,
    // so a boiler room or pipe whose id happens to equal an attachment's never picks a door unit.
    std::int32_t primo = std::numeric_limits<std::int32_t>::max();
    const auto cerca = [&](const QString& id, const QString& db) {
        if (db == DBCTermo) {
            if (const auto t = usp_.constFind(id); t != usp_.cend()) {
                primo = std::min(primo, *t);
            }
        }
    };
    cerca(riga.idNodoI, riga.dbNodoI);
    cerca(riga.idNodoF, riga.dbNodoF);
    if (primo == std::numeric_limits<std::int32_t>::max()) {
        return {};
    }
    const Unita& u = unitaUsp_[std::size_t(primo)];
    return {u.dp, u.portata, u.numero, TipoUSP};
}

// ------------------------------------------------------------------ the index

PercorsoRete::PercorsoRete(const FonteLinee& linee, const FonteTerminali& terminali, double u)
    : linee_(linee.Linee()), terminali_(terminali), u_(u), t_(0.001 * u), lato_(t_ > 0 ? 2 * t_ : 1) {
    QHash<QString, std::int32_t> tubo;
    tuboDellaLinea_.resize(linee_.size());
    geometria_.reserve(linee_.size());
    // Two passes over the ends: how many fall in each cell, then each in its cell's place, so a cell's
    // lines stand in storing order without a sort.
    std::vector<std::pair<Cella, std::int32_t>> fine;
    fine.reserve(2 * linee_.size());
    for (std::size_t i = 0; i < linee_.size(); ++i) {
        const LineaMemorizzata& l = linee_[i];
        std::int32_t indice = tubo.value(l.idGrafico, -1);
        if (indice < 0) {
            indice = std::int32_t(tubi_.size());
            tubo.insert(l.idGrafico, indice);
            tubi_.emplace_back();
        }
        tubi_[std::size_t(indice)].push_back(std::int32_t(i));
        tuboDellaLinea_[i] = indice;
        geometria_.push_back({l.vx1, l.vy1, l.vx2, l.vy2, l.tipologia});
        for (const auto& [x, y] : {std::pair(l.vx1, l.vy1), std::pair(l.vx2, l.vy2)}) {
            // An end at no finite point lies at no point of the plan.
            if (std::isfinite(x) && std::isfinite(y)) {
                fine.emplace_back(Cella{cella(x), cella(y)}, std::int32_t(i));
            }
        }
    }
    for (auto& righe : tubi_) {
        std::stable_sort(righe.begin(), righe.end(), [this](std::int32_t a, std::int32_t b) {
            return linee_[std::size_t(a)].ordineSegmento < linee_[std::size_t(b)].ordineSegmento;
        });
    }
    celle_.reserve(fine.size());
    for (const auto& [c, linea] : fine) {
        ++celle_[c].second;
    }
    std::int32_t inizio = 0;
    for (auto& [c, intervallo] : celle_) {
        const std::int32_t quante = intervallo.second;
        intervallo = {inizio, inizio};
        inizio += quante;
    }
    estremi_.resize(fine.size());
    for (const auto& [c, linea] : fine) {
        estremi_[std::size_t(celle_[c].second++)] = linea;
    }
}

std::int64_t PercorsoRete::cella(double v) const {
    // Far beyond any plan, the cells are merely clamped: the box test decides.
    constexpr double limite = 4.0e18;
    return std::int64_t(std::clamp(std::floor(v / lato_), -limite, limite));
}

void PercorsoRete::lineeNelPunto(double x, double y, std::int16_t codiceRete, const std::vector<bool>& prese,
                                 std::vector<std::int32_t>& trovate) const {
    trovate.clear();
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    // The cells the box around the point touches: the box test's own bounds, so no end it takes lies
    // outside them (floor and division keep the order of the values). A box of side 2·t spans one or
    // two cells each way.
    const std::int64_t x0 = cella(x - t_), x1 = cella(x + t_), y0 = cella(y - t_), y1 = cella(y + t_);
    for (std::int64_t cx = x0; cx <= x1 && cx <= x0 + 2; ++cx) {
        for (std::int64_t cy = y0; cy <= y1 && cy <= y0 + 2; ++cy) {
            const auto cella = celle_.find(Cella{cx, cy});
            if (cella == celle_.end()) {
                continue;
            }
            for (std::int32_t k = cella->second.first; k < cella->second.second; ++k) {
                const std::int32_t i = estremi_[std::size_t(k)];
                const Geometria& l = geometria_[std::size_t(i)];
                if (prese[std::size_t(i)] || (l.tipologia != 1 && l.tipologia != codiceRete)) {
                    continue;
                }
                if ((vicino(l.vx1, x, t_) && vicino(l.vy1, y, t_)) ||
                    (vicino(l.vx2, x, t_) && vicino(l.vy2, y, t_))) {
                    trovate.push_back(i);
                }
            }
        }
    }
    // Storing order, each line once (both its ends may lie at the point).
    std::sort(trovate.begin(), trovate.end());
    trovate.erase(std::unique(trovate.begin(), trovate.end()), trovate.end());
}

// ------------------------------------------------------------------ the walk

PercorsoRete::Esito PercorsoRete::CostruisciRamo(double x, double y, std::int16_t codiceRete,
                                                 std::int32_t& prossimo, TrattiDalNodo& radice,
                                                 EvidenzaPercorso* evidenza) const {
    Esito esito;
    std::vector<bool> prese(linee_.size(), false);

    // A line noted at a point: the pipe is entered at its start when the line's start lies there.
    struct Nota {
        std::int32_t linea;
        bool dallInizio;
    };
    // One point being walked: the call of the walk at that point, kept on a stack.
    // Its notes are note[inizio, fine), the next to follow at prossima: the points on the stack keep
    // theirs one after the other in one list, and a finished point gives its own back.
    struct Punto {
        TrattiDalNodo* collezione;
        std::size_t inizio, prossima, fine;
        bool incompleto;
        TrattoRete* inAttesa = nullptr; // the segment whose far end is being walked
    };

    std::vector<Nota> note;
    std::vector<std::int32_t> trovate;
    const auto raggiungi = [&](double px, double py, TrattiDalNodo& collezione) {
        const std::size_t inizio = note.size();
        lineeNelPunto(px, py, codiceRete, prese, trovate);
        for (const std::int32_t i : trovate) {
            const LineaMemorizzata& l = linee_[std::size_t(i)];
            note.push_back({i, vicino(l.vx1, px, t_) && vicino(l.vy1, py, t_)});
        }
        return Punto{&collezione, inizio, inizio, note.size(), trovate.empty()};
    };
    const auto evidenzia = [evidenza](const TrattoRete& tratto) {
        if (evidenza) {
            for (std::int32_t i = tratto.PrimoIDGrafico(); i <= tratto.UltimoIDGrafico(); ++i) {
                evidenza->Evidenzia(tratto.GetIDGrafico(i));
            }
        }
    };

    std::vector<Punto> pila;
    pila.push_back(raggiungi(x, y, radice));
    std::vector<LineaTubo> percorso;
    while (true) {
        Punto& p = pila.back();
        if (p.prossima == p.fine) {
            // The point is done: it is complete when a segment left it.
            const bool incompleto = p.incompleto || p.collezione->Count() == 0;
            note.resize(p.inizio);
            pila.pop_back();
            if (pila.empty()) {
                esito.incompleto = incompleto;
                break;
            }
            Punto& sopra = pila.back();
            TrattoRete* tratto = std::exchange(sopra.inAttesa, nullptr);
            if (!incompleto) {
                evidenzia(*tratto);
            } else if (tratto->TrattiAValle->Count() == 0) {
                sopra.collezione->RemoveItem(tratto->IDUnivoco);
            }
            continue;
        }
        const Nota nota = note[p.prossima++];
        // Taken since it was noted: a closed loop reached the pipe from its other side, and walking it
        // again would put its units in the tree twice.
        if (prese[std::size_t(nota.linea)]) {
            continue;
        }
        const std::vector<std::int32_t>& righe = tubi_[std::size_t(tuboDellaLinea_[std::size_t(nota.linea)])];
        percorso.clear();
        double lunghezza = 0;
        for (std::size_t k = 0; k < righe.size(); ++k) {
            const std::int32_t i = righe[nota.dallInizio ? k : righe.size() - 1 - k];
            const LineaMemorizzata& l = linee_[std::size_t(i)];
            percorso.push_back(nota.dallInizio ? LineaTubo{l.vx1, l.vy1, l.vx2, l.vy2}
                                               : LineaTubo{l.vx2, l.vy2, l.vx1, l.vy1});
            lunghezza += l.lunghezza / u_;
            prese[std::size_t(i)] = true;
            esito.segnate.push_back(l.chiave);
        }
        const LineaMemorizzata& riga = linee_[std::size_t(nota.linea)];
        const LineaMemorizzata& prima = linee_[std::size_t(nota.dallInizio ? righe.front() : righe.back())];

        // The unit: the pipe's start node is looked at first, whichever end lies at the point.
        bool terminale = true;
        QString nodo;
        DatiTerminale unita;
        if (riga.dbNodoI == DBCTermo) {
            nodo = riga.idNodoI;
            unita = riga.tipoNodoI == NodoUSP ? terminali_.LeggiUSPTerminale(riga)
                                              : terminali_.LeggiVentilaroTerminale(riga.idNodoI);
        } else if (riga.dbNodoF == DBCTermo) {
            nodo = riga.idNodoF;
            unita = riga.tipoNodoF == NodoUSP ? terminali_.LeggiUSPTerminale(riga)
                                              : terminali_.LeggiVentilaroTerminale(riga.idNodoF);
        } else {
            terminale = false;
        }

        TrattoRete& tratto = p.collezione->Add();
        tratto.AddIDGrafico(riga.idGrafico);
        tratto.Tipologia = prima.tipologia;
        tratto.IDUnivoco = prossimo++;
        tratto.TipoDiTratto = codiceRete;
        tratto.CalcolaAngoli(percorso);
        tratto.XStart = percorso.front().x1;
        tratto.YStart = percorso.front().y1;
        tratto.XStop = percorso.back().x2;
        tratto.YStop = percorso.back().y2;
        tratto.Lunghezza = lunghezza;
        tratto.TrattoTerminale = terminale;
        if (terminale) {
            tratto.IDGraficoNodoEstremo = nodo;
            tratto.TipoNodoCollegato = unita.tipo;
            tratto.PortataAValle = unita.portata;
            tratto.DPTerminale = unita.dp;
            tratto.NumeroEstremoCollegato = unita.numero;
            evidenzia(tratto);
        } else {
            tratto.IDGraficoNodoEstremo = QStringLiteral(" ");
            tratto.TipoNodoCollegato = NessunTerminale;
            tratto.TrattiAValle = std::make_unique<TrattiDalNodo>();
            p.inAttesa = &tratto;
            // `p` is not used after the push, which may move it.
            pila.push_back(raggiungi(tratto.XStop, tratto.YStop, *tratto.TrattiAValle));
        }
    }
    return esito;
}
