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
    // Cells twice the tolerance a side: whatever rounding does to a coordinate within t of the point, it
    // falls in the point's cell or a neighbouring one.
    QHash<QString, std::int32_t> tubo;
    tuboDellaLinea_.resize(linee_.size());
    celle_.reserve(2 * linee_.size());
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
        for (const auto& [x, y] : {std::pair(l.vx1, l.vy1), std::pair(l.vx2, l.vy2)}) {
            // An end at no finite point lies at no point of the plan.
            if (std::isfinite(x) && std::isfinite(y)) {
                celle_.push_back({cella(x), cella(y), std::int32_t(i)});
            }
        }
    }
    for (auto& righe : tubi_) {
        std::stable_sort(righe.begin(), righe.end(), [this](std::int32_t a, std::int32_t b) {
            return linee_[std::size_t(a)].ordineSegmento < linee_[std::size_t(b)].ordineSegmento;
        });
    }
    std::sort(celle_.begin(), celle_.end());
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
    const std::int64_t cx = cella(x), cy = cella(y);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            const Cella da{cx + dx, cy + dy, std::numeric_limits<std::int32_t>::min()};
            for (auto c = std::lower_bound(celle_.begin(), celle_.end(), da);
                 c != celle_.end() && c->cx == da.cx && c->cy == da.cy; ++c) {
                const LineaMemorizzata& l = linee_[std::size_t(c->linea)];
                if (prese[std::size_t(c->linea)] || (l.tipologia != 1 && l.tipologia != codiceRete)) {
                    continue;
                }
                if ((vicino(l.vx1, x, t_) && vicino(l.vy1, y, t_)) ||
                    (vicino(l.vx2, x, t_) && vicino(l.vy2, y, t_))) {
                    trovate.push_back(c->linea);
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
    struct Punto {
        TrattiDalNodo* collezione;
        std::vector<Nota> note;
        std::size_t prossima = 0;
        bool incompleto = false;
        TrattoRete* inAttesa = nullptr; // the segment whose far end is being walked
    };

    std::vector<std::int32_t> trovate;
    const auto raggiungi = [&](double px, double py, TrattiDalNodo& collezione) {
        Punto p{&collezione, {}};
        lineeNelPunto(px, py, codiceRete, prese, trovate);
        p.note.reserve(trovate.size());
        for (const std::int32_t i : trovate) {
            const LineaMemorizzata& l = linee_[std::size_t(i)];
            p.note.push_back({i, vicino(l.vx1, px, t_) && vicino(l.vy1, py, t_)});
        }
        p.incompleto = p.note.empty();
        return p;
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
        if (p.prossima == p.note.size()) {
            // The point is done: it is complete when a segment left it.
            const bool incompleto = p.incompleto || p.collezione->Count() == 0;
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
        const Nota nota = p.note[p.prossima++];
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
