#include "network/core/PercorsoRete.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

const QString DBCTermo = QStringLiteral("DBCTermo");
constexpr std::int16_t NodoUSP = 8;          // node kind of a door unit's attachment
constexpr std::int16_t TipoUSP = 1000;       // TipoNodoCollegato of a door unit
constexpr std::int16_t NessunTerminale = -1; // TipoNodoCollegato of a segment ending at no unit

bool vicino(double v, double p, double t) {
    return p - t <= v && v <= p + t;
}

// The same text, mostly found by the texts being one (the lines of a pipe share their node ids).
bool stesso(const QString* a, const QString* b) {
    return a == b || (a && b && ((a->constData() == b->constData() && a->size() == b->size()) || *a == *b));
}

// The id of an end of the line on the unit drawing, which a door unit is looked up by; null otherwise.
const QString* attaccoUSP(const LineaMemorizzata& riga, bool fine) {
    return fine ? (riga.dbNodoF == DBCTermo ? &riga.idNodoF : nullptr)
                : (riga.dbNodoI == DBCTermo ? &riga.idNodoI : nullptr);
}

// Whether two look-ups of units have the same answer by what they ask.
bool stessaRichiesta(const FonteTerminali::Richiesta& a, const FonteTerminali::Richiesta& b) {
    if ((a.nodo == nullptr) != (b.nodo == nullptr)) {
        return false;
    }
    if (a.nodo) {
        return stesso(a.nodo, b.nodo);
    }
    return stesso(attaccoUSP(*a.riga, false), attaccoUSP(*b.riga, false)) &&
           stesso(attaccoUSP(*a.riga, true), attaccoUSP(*b.riga, true));
}

} // namespace

// ------------------------------------------------------------------ the units in memory

std::size_t TerminaliInMemoria::Attacchi::posto(const QString& id, std::size_t hash) const {
    const std::size_t maschera = voci_.size() - 1;
    std::size_t i = hash & maschera;
    while (voci_[i].unita >= 0 && (voci_[i].hash != hash || voci_[i].id != id)) {
        i = (i + 1) & maschera;
    }
    return i;
}

void TerminaliInMemoria::Attacchi::Aggiungi(const QString& id, std::int32_t unita) {
    if (id.isEmpty()) {
        return;
    }
    if (2 * (occupate_ + 1) > voci_.size()) {
        std::vector<Voce> prima =
            std::exchange(voci_, std::vector<Voce>(std::max<std::size_t>(16, 2 * voci_.size())));
        for (Voce& v : prima) {
            if (v.unita >= 0) {
                voci_[posto(v.id, v.hash)] = std::move(v);
            }
        }
    }
    const std::size_t hash = Hash(id);
    Voce& v = voci_[posto(id, hash)];
    if (v.unita < 0) {
        v = {id, hash, unita};
        ++occupate_;
    }
}

std::int32_t TerminaliInMemoria::Attacchi::Trova(const QString& id) const {
    return voci_.empty() ? -1 : voci_[posto(id, Hash(id))].unita;
}

void TerminaliInMemoria::AggiungiVentilaro(const Unita& u) {
    const auto indice = std::int32_t(unitaVentilari_.size());
    unitaVentilari_.push_back(u);
    ventilari_.Aggiungi(u.attacco1, indice);
    ventilari_.Aggiungi(u.attacco2, indice);
}

void TerminaliInMemoria::AggiungiUSP(const Unita& u) {
    const auto indice = std::int32_t(unitaUsp_.size());
    unitaUsp_.push_back(u);
    usp_.Aggiungi(u.attacco1, indice);
    usp_.Aggiungi(u.attacco2, indice);
}

DatiTerminale TerminaliInMemoria::LeggiVentilaroTerminale(const QString& idNodo) const {
    const std::int32_t trovato = ventilari_.Trova(idNodo);
    if (trovato < 0) {
        return {};
    }
    const Unita& u = unitaVentilari_[std::size_t(trovato)];
    return {u.dp, u.portata, u.numero, 0};
}

DatiTerminale TerminaliInMemoria::LeggiUSPTerminale(const LineaMemorizzata& riga) const {
    // Either end of the pipe may name the door unit; only an end on the unit drawing is an attachment,
    // so a boiler room or pipe whose id happens to equal an attachment's never picks a door unit.
    std::int32_t primo = std::numeric_limits<std::int32_t>::max();
    const auto cerca = [&](const QString& id, const QString& db) {
        if (db == DBCTermo) {
            if (const std::int32_t t = usp_.Trova(id); t >= 0) {
                primo = std::min(primo, t);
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

void FonteTerminali::LeggiTerminali(std::span<const Richiesta> richieste, std::vector<DatiTerminale>& dati,
                                    std::span<std::int32_t> indici) const {
    for (std::size_t k = 0; k < richieste.size(); ++k) {
        const Richiesta& r = richieste[k];
        indici[k] = std::int32_t(dati.size());
        dati.push_back(r.nodo ? LeggiVentilaroTerminale(*r.nodo) : LeggiUSPTerminale(*r.riga));
    }
}

std::size_t TerminaliInMemoria::Attacchi::Hash(const QString& id) {
    return qHash(id, 0);
}

void TerminaliInMemoria::Attacchi::anticipaPosto(std::size_t hash) const {
    __builtin_prefetch(&voci_[hash & (voci_.size() - 1)]);
}

void TerminaliInMemoria::Attacchi::anticipaId(std::size_t hash) const {
    const Voce& v = voci_[hash & (voci_.size() - 1)];
    if (v.unita >= 0) {
        __builtin_prefetch(v.id.constData());
    }
}

void TerminaliInMemoria::LeggiTerminali(std::span<const Richiesta> richieste,
                                        std::vector<DatiTerminale>& dati,
                                        std::span<std::int32_t> indici) const {
    // The answers: no unit, then each heater, then each door unit, as the readers give them.
    const auto primoVentilaro = std::int32_t(dati.size()) + 1;
    const auto primaUsp = primoVentilaro + std::int32_t(unitaVentilari_.size());
    dati.reserve(dati.size() + 1 + unitaVentilari_.size() + unitaUsp_.size());
    dati.push_back({});
    for (const Unita& u : unitaVentilari_) {
        dati.push_back({u.dp, u.portata, u.numero, 0});
    }
    for (const Unita& u : unitaUsp_) {
        dati.push_back({u.dp, u.portata, u.numero, TipoUSP});
    }

    // Each look-up's attachment ids hashed first (the ids are read in the order the lines are stored),
    // a door unit's two ends apart; an end that names no attachment has no id to look up.
    struct Chiavi {
        const QString* id[2];
        std::size_t hash[2];
    };
    std::vector<Chiavi> chiavi(richieste.size());
    for (std::size_t k = 0; k < richieste.size(); ++k) {
        const Richiesta& r = richieste[k];
        Chiavi& c = chiavi[k];
        c.id[0] = r.nodo ? r.nodo : attaccoUSP(*r.riga, false);
        c.id[1] = r.nodo ? nullptr : attaccoUSP(*r.riga, true);
        for (int e = 0; e < 2; ++e) {
            c.hash[e] = c.id[e] ? Attacchi::Hash(*c.id[e]) : 0;
        }
    }
    const auto tabella = [](const Attacchi& ventilari, const Attacchi& usp,
                            const Richiesta& r) -> const Attacchi& { return r.nodo ? ventilari : usp; };
    constexpr std::size_t avanti = 16;
    for (std::size_t k = 0; k < richieste.size(); ++k) {
        if (k + avanti < richieste.size()) {
            const Attacchi& a = tabella(ventilari_, usp_, richieste[k + avanti]);
            for (int e = 0; e < 2; ++e) {
                if (chiavi[k + avanti].id[e] && !a.vuota()) {
                    a.anticipaPosto(chiavi[k + avanti].hash[e]);
                }
            }
        }
        if (k + avanti / 2 < richieste.size()) {
            const Attacchi& a = tabella(ventilari_, usp_, richieste[k + avanti / 2]);
            for (int e = 0; e < 2; ++e) {
                if (chiavi[k + avanti / 2].id[e] && !a.vuota()) {
                    a.anticipaId(chiavi[k + avanti / 2].hash[e]);
                }
            }
        }
        const Richiesta& r = richieste[k];
        const Chiavi& c = chiavi[k];
        if (r.nodo) {
            const std::int32_t t = ventilari_.vuota() ? -1 : ventilari_.Trova(*c.id[0], c.hash[0]);
            indici[k] = t < 0 ? primoVentilaro - 1 : primoVentilaro + t;
        } else {
            // The first door unit in storing order of those either end names.
            std::int32_t primo = std::numeric_limits<std::int32_t>::max();
            for (int e = 0; e < 2; ++e) {
                if (c.id[e] && !usp_.vuota()) {
                    if (const std::int32_t t = usp_.Trova(*c.id[e], c.hash[e]); t >= 0) {
                        primo = std::min(primo, t);
                    }
                }
            }
            indici[k] =
                primo == std::numeric_limits<std::int32_t>::max() ? primoVentilaro - 1 : primaUsp + primo;
        }
    }
}

// ------------------------------------------------------------------ the index

namespace {

// The pipes' drawing ids, each numbered when first met: an open table of power-of-two size (linear
// probing) whose slots keep a 32-bit digest of the id beside the pipe, so that a new id (most of them)
// is filed without reading any other id.
class IdTubi {
public:
    // The pipe with the id, numbered next when it is new.
    std::int32_t trovaOAggiungi(QStringView id) {
        const std::size_t h = qHash(id, 0);
        const auto impronta = std::uint32_t(h ^ (h >> 32));
        std::size_t i = impronta & maschera_;
        for (; posti_[i].tubo >= 0; i = (i + 1) & maschera_) {
            if (posti_[i].impronta == impronta && ids_[std::size_t(posti_[i].tubo)] == id) {
                return posti_[i].tubo;
            }
        }
        const auto tubo = std::int32_t(ids_.size());
        posti_[i] = {impronta, tubo};
        ids_.push_back(id);
        if (2 * ids_.size() > posti_.size()) {
            cresci();
        }
        return tubo;
    }

private:
    struct Posto {
        std::uint32_t impronta = 0;
        std::int32_t tubo = -1; // -1: empty
    };
    void cresci() {
        std::vector<Posto> prima = std::exchange(posti_, std::vector<Posto>(2 * posti_.size()));
        maschera_ = posti_.size() - 1;
        for (const Posto& p : prima) {
            if (p.tubo >= 0) {
                std::size_t i = p.impronta & maschera_;
                while (posti_[i].tubo >= 0) {
                    i = (i + 1) & maschera_;
                }
                posti_[i] = p;
            }
        }
    }
    std::vector<Posto> posti_ = std::vector<Posto>(64);
    std::size_t maschera_ = 63;
    std::vector<QStringView> ids_;
};

} // namespace

PercorsoRete::PercorsoRete(const FonteLinee& linee, const FonteTerminali& terminali, double u)
    : linee_(linee.Linee()), u_(u), t_(0.001 * u), perLato_(t_ > 0 ? 1 / (61 * t_) : 1) {
    const std::size_t n = linee_.size();
    std::size_t posti = 16;
    while (posti < 4 * n) {
        posti *= 2;
    }
    tabella_.assign(posti, -1);
    maschera_ = posti - 1;

    // One pass over the stored lines: the pipes in the order their first lines are stored, what the
    // walk reads of each line, and each end's cell found or added and its ends counted. A pipe's lines
    // are mostly stored one after the other, so the id is looked up only when it changes from the line
    // before.
    tuboDellaLinea_.resize(n);
    linea_.reserve(n);
    std::vector<std::int32_t> lineePerTubo;
    struct Fine {
        std::int32_t cx, cy;
        std::size_t sonda; // the first slot the cell's search looks at
    };
    Grezzo<Fine> fine; // every end at a finite point, in storing order
    fine.reserve(2 * n);
    Grezzo<std::int32_t> ordineSegmento(n);
    std::vector<FonteTerminali::Richiesta> richieste; // the unit look-ups of the lines, in storing order
    richieste.reserve(n);
    {
        IdTubi tubi;
        QStringView precedente;
        std::int32_t indice = -1;
        for (std::size_t i = 0; i < n; ++i) {
            const LineaMemorizzata& l = linee_[i];
            const QStringView id(l.idGrafico);
            if (indice < 0 || id.size() != precedente.size() ||
                (id.data() != precedente.data() && id != precedente)) {
                indice = tubi.trovaOAggiungi(id);
                if (std::size_t(indice) == lineePerTubo.size()) {
                    lineePerTubo.push_back(0);
                }
                precedente = id;
            }
            tuboDellaLinea_[i] = indice;
            ++lineePerTubo[std::size_t(indice)];
            // The unit a walk entering the pipe from this line looks up: the pipe's start node is looked
            // at first, whichever end lies at the point.
            std::int32_t unita = -1;
            bool nodoFinale = false;
            if (l.dbNodoI == DBCTermo || l.dbNodoF == DBCTermo) {
                nodoFinale = l.dbNodoI != DBCTermo;
                const bool usp = (nodoFinale ? l.tipoNodoF : l.tipoNodoI) == NodoUSP;
                const FonteTerminali::Richiesta r{&l, usp ? nullptr : nodoFinale ? &l.idNodoF : &l.idNodoI};
                // The lines of a pipe mostly ask what the line before asked: one look-up serves them.
                if (richieste.empty() || !stessaRichiesta(richieste.back(), r)) {
                    richieste.push_back(r);
                }
                unita = std::int32_t(richieste.size()) - 1;
            }
            linea_.push_back({{l.vx1, l.vy1, l.vx2, l.vy2},
                              l.lunghezza,
                              l.chiave,
                              {-1, -1},
                              unita,
                              l.tipologia,
                              nodoFinale});
            ordineSegmento[i] = l.ordineSegmento;
            for (const auto& [x, y] : {std::pair(l.vx1, l.vy1), std::pair(l.vx2, l.vy2)}) {
                // An end at no finite point lies at no point of the plan.
                if (std::isfinite(x) && std::isfinite(y)) {
                    const std::int32_t cx = cella(x), cy = cella(y);
                    fine.push_back({cx, cy, sonda(cx, cy)});
                }
            }
        }
    }
    // The units, all looked up at once.
    Grezzo<std::int32_t> indici(richieste.size());
    terminali.LeggiTerminali(richieste, unita_, indici);

    // Each end's cell found or added and its ends counted. The table's slots are fetched some ends
    // ahead, and the cells they name a few ends ahead, so that the cache misses of a large network
    // overlap instead of following one another.
    Grezzo<std::int32_t> cellaDellEstremo(fine.size()); // the cell of each end, in order
    celle_.reserve(fine.size());
    constexpr std::size_t avanti = 16;
    for (std::size_t k = 0; k < fine.size(); ++k) {
        if (k + avanti < fine.size()) {
            __builtin_prefetch(&tabella_[fine[k + avanti].sonda]);
        }
        if (k + avanti / 2 < fine.size()) {
            if (const std::int32_t c = tabella_[fine[k + avanti / 2].sonda]; c >= 0) {
                __builtin_prefetch(&celle_[std::size_t(c)]);
            }
        }
        const Fine& f = fine[k];
        // The next line of a pipe mostly starts where the line before ended: the same cell.
        std::int32_t cella = k > 0 ? cellaDellEstremo[k - 1] : -1;
        if (cella < 0 || celle_[std::size_t(cella)].cx != f.cx || celle_[std::size_t(cella)].cy != f.cy) {
            std::int32_t& posto = tabella_[this->posto(f.cx, f.cy, f.sonda)];
            if (posto < 0) {
                posto = std::int32_t(celle_.size());
                celle_.push_back({f.cx, f.cy, 0, 0});
            }
            cella = posto;
        }
        ++celle_[std::size_t(cella)].fine;
        cellaDellEstremo[k] = cella;
    }

    // The lines of each pipe, in storing order, then by their position in the pipe; a pipe drawn in
    // order needs no sort.
    inizioTubo_.resize(lineePerTubo.size() + 1);
    inizioTubo_[0] = 0;
    for (std::size_t p = 0; p < lineePerTubo.size(); ++p) {
        inizioTubo_[p + 1] = inizioTubo_[p] + lineePerTubo[p];
        lineePerTubo[p] = inizioTubo_[p]; // from here on: where the pipe's next line goes
    }
    righeTubi_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        righeTubi_[std::size_t(lineePerTubo[std::size_t(tuboDellaLinea_[i])]++)] = std::int32_t(i);
    }
    const auto ordine = [&ordineSegmento](std::int32_t a, std::int32_t b) {
        return ordineSegmento[std::size_t(a)] < ordineSegmento[std::size_t(b)];
    };
    for (std::size_t p = 0; p + 1 < inizioTubo_.size(); ++p) {
        const auto da = righeTubi_.begin() + inizioTubo_[p], a = righeTubi_.begin() + inizioTubo_[p + 1];
        if (a - da > 1 && !std::is_sorted(da, a, ordine)) {
            std::stable_sort(da, a, ordine);
        }
    }

    // Each cell's range placed, then filled with its ends in storing order. An end whose box lies in
    // its own cell alone (the search at the end would look there only) is told where that cell starts.
    std::int32_t inizio = 0;
    for (Cella& c : celle_) {
        const std::int32_t quante = c.fine;
        c.inizio = c.fine = inizio;
        inizio += quante;
    }
    estremi_.resize(cellaDellEstremo.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Linea& l = linea_[i];
        if (l.unita >= 0) {
            l.unita = indici[std::size_t(l.unita)];
        }
        for (int e = 0; e < 2; ++e) {
            const double x = e == 0 ? l.linea.x1 : l.linea.x2, y = e == 0 ? l.linea.y1 : l.linea.y2;
            if (std::isfinite(x) && std::isfinite(y)) {
                Cella& c = celle_[std::size_t(cellaDellEstremo[k++])];
                estremi_[std::size_t(c.fine++)] = {x, y, std::int32_t(i), l.tipologia, e == 0, false};
                const std::int32_t x0 = cella(x - t_), y0 = cella(y - t_);
                if (x0 == c.cx && y0 == c.cy && cella(x + t_) == x0 && cella(y + t_) == y0) {
                    l.cella[e] = c.inizio;
                }
            }
        }
    }
    for (const Cella& c : celle_) {
        estremi_[std::size_t(c.fine - 1)].ultimo = true;
    }
}

std::size_t PercorsoRete::sonda(std::int32_t cx, std::int32_t cy) const {
    // Both coordinates mixed into the high bits, which give the slot.
    std::uint64_t h = (std::uint64_t(std::uint32_t(cx)) << 32 | std::uint32_t(cy)) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
    return std::size_t(h >> 32) & maschera_;
}

std::size_t PercorsoRete::posto(std::int32_t cx, std::int32_t cy, std::size_t i) const {
    for (std::int32_t c = tabella_[i];
         c >= 0 && (celle_[std::size_t(c)].cx != cx || celle_[std::size_t(c)].cy != cy); c = tabella_[i]) {
        i = (i + 1) & maschera_;
    }
    return i;
}

void PercorsoRete::lineeNelPunto(double x, double y, std::int32_t cella, std::int16_t codiceRete,
                                 const std::vector<std::uint8_t>& prese,
                                 std::vector<Trovata>& trovate) const {
    trovate.clear();
    const auto esamina = [&](const Estremo& e) {
        if (!prese[std::size_t(e.linea)] && (e.tipologia == 1 || e.tipologia == codiceRete) &&
            vicino(e.x, x, t_) && vicino(e.y, y, t_)) {
            trovate.push_back({e.linea, e.inizio});
        }
    };
    if (cella >= 0) {
        for (const Estremo* e = &estremi_[std::size_t(cella)];; ++e) {
            esamina(*e);
            if (e->ultimo) {
                break;
            }
        }
    } else if (std::isfinite(x) && std::isfinite(y)) {
        // The cells the box around the point touches: the box test's own bounds, so no end it takes
        // lies outside them (floor and division keep the order of the values). The box spans one or two
        // cells each way.
        const std::int64_t x0 = this->cella(x - t_), x1 = this->cella(x + t_), y0 = this->cella(y - t_),
                           y1 = this->cella(y + t_);
        for (std::int64_t cx = x0; cx <= x1 && cx <= x0 + 2; ++cx) {
            for (std::int64_t cy = y0; cy <= y1 && cy <= y0 + 2; ++cy) {
                const std::int32_t trovata = trovaCella(std::int32_t(cx), std::int32_t(cy));
                if (trovata >= 0) {
                    const Cella& c = celle_[std::size_t(trovata)];
                    for (std::int32_t k = c.inizio; k < c.fine; ++k) {
                        esamina(estremi_[std::size_t(k)]);
                    }
                }
            }
        }
    }
    // Storing order, each line once (both its ends may lie at the point; its start then decides). A
    // point mostly has a few lines: they are sorted in place one by one.
    if (trovate.size() > 1) {
        const auto prima = [](const Trovata& a, const Trovata& b) {
            return a.linea != b.linea ? a.linea < b.linea : a.dallInizio > b.dallInizio;
        };
        if (trovate.size() > 16) {
            std::sort(trovate.begin(), trovate.end(), prima);
        }
        for (std::size_t i = 1; i < trovate.size(); ++i) {
            const Trovata t = trovate[i];
            std::size_t j = i;
            for (; j > 0 && prima(t, trovate[j - 1]); --j) {
                trovate[j] = trovate[j - 1];
            }
            trovate[j] = t;
        }
        trovate.erase(std::unique(trovate.begin(), trovate.end(),
                                  [](const Trovata& a, const Trovata& b) { return a.linea == b.linea; }),
                      trovate.end());
    }
}

// ------------------------------------------------------------------ the walk

PercorsoRete::Esito PercorsoRete::CostruisciRamo(double x, double y, std::int16_t codiceRete,
                                                 std::int32_t& prossimo, TrattiDalNodo& radice,
                                                 EvidenzaPercorso* evidenza) const {
    Esito esito;
    esito.segnate.reserve(linee_.size());
    std::vector<std::uint8_t> prese(linee_.size(), 0); // a byte per line: read at every end searched

    // A line noted at a point.
    using Nota = Trovata;
    // One point being walked: the call of the walk at that point, kept on a stack.
    // Its notes are note[inizio, fine), the next to follow at prossima: the points on the stack keep
    // theirs one after the other in one list, and a finished point gives its own back.
    struct Punto {
        TrattiDalNodo* collezione;
        std::size_t inizio, prossima, fine;
        bool incompleto;
        std::int32_t tratti;            // how many segments the collection holds (read from it once)
        TrattoRete* inAttesa = nullptr; // the segment whose far end is being walked
    };

    std::vector<Nota> note;
    std::vector<Trovata> trovate;
    const auto raggiungi = [&](double px, double py, std::int32_t cella, TrattiDalNodo& collezione) {
        const std::size_t inizio = note.size();
        lineeNelPunto(px, py, cella, codiceRete, prese, trovate);
        note.insert(note.end(), trovate.begin(), trovate.end());
        // What following the noted lines reads is fetched now, all at once: in a large network each is
        // a cache miss, and they then overlap instead of following one another.
        for (const Trovata& t : trovate) {
            const char* riga = reinterpret_cast<const char*>(&linee_[std::size_t(t.linea)]);
            __builtin_prefetch(riga);
            __builtin_prefetch(riga + 64);
            __builtin_prefetch(riga + 128);
            __builtin_prefetch(&linea_[std::size_t(t.linea)]);
        }
        return Punto{&collezione, inizio, inizio, note.size(), trovate.empty(), collezione.Count()};
    };
    const auto evidenzia = [evidenza](const TrattoRete& tratto) {
        if (evidenza) {
            for (std::int32_t i = tratto.PrimoIDGrafico(); i <= tratto.UltimoIDGrafico(); ++i) {
                evidenza->Evidenzia(tratto.GetIDGrafico(i));
            }
        }
    };

    // The points reached so far (the start, every segment's far end), by cell: a segment ending on one
    // of them closes a ring. A point near a cell's border may lie within t of a point in the next
    // cell, so the cells around are searched too.
    std::unordered_multimap<std::uint64_t, std::pair<double, double>> raggiunti;
    const auto chiave = [](std::int64_t cx, std::int64_t cy) {
        return (std::uint64_t(std::uint32_t(cx)) << 32) | std::uint32_t(cy);
    };
    const auto giaRaggiunto = [&](double px, double py) {
        const std::int64_t cx = cella(px), cy = cella(py);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto [da, a] = raggiunti.equal_range(chiave(cx + dx, cy + dy));
                for (auto it = da; it != a; ++it) {
                    if (vicino(it->second.first, px, t_) && vicino(it->second.second, py, t_)) {
                        return true;
                    }
                }
            }
        }
        return false;
    };
    const auto raggiunto = [&](double px, double py) {
        raggiunti.emplace(chiave(cella(px), cella(py)), std::pair(px, py));
    };

    std::vector<Punto> pila;
    raggiunto(x, y);
    pila.push_back(raggiungi(x, y, -1, radice));
    std::vector<LineaTubo> percorso;
    while (true) {
        Punto& p = pila.back();
        if (p.prossima == p.fine) {
            // The point is done: it is complete when a segment left it.
            const bool incompleto = p.incompleto || p.tratti == 0;
            const bool vuoto = p.tratti == 0;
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
            } else if (vuoto) {
                sopra.collezione->RemoveItem(tratto->IDUnivoco);
                --sopra.tratti;
            }
            continue;
        }
        const Nota nota = note[p.prossima++];
        // Taken since it was noted: a closed loop reached the pipe from its other side, and walking it
        // again would put its units in the tree twice.
        if (prese[std::size_t(nota.linea)]) {
            continue;
        }
        const std::int32_t tubo = tuboDellaLinea_[std::size_t(nota.linea)];
        const std::span<const std::int32_t> righe(righeTubi_.data() + inizioTubo_[std::size_t(tubo)],
                                                  righeTubi_.data() + inizioTubo_[std::size_t(tubo) + 1]);
        percorso.clear();
        double lunghezza = 0;
        for (std::size_t k = 0; k < righe.size(); ++k) {
            const std::int32_t i = righe[nota.dallInizio ? k : righe.size() - 1 - k];
            const Linea& l = linea_[std::size_t(i)];
            percorso.push_back(nota.dallInizio ? l.linea
                                               : LineaTubo{l.linea.x2, l.linea.y2, l.linea.x1, l.linea.y1});
            lunghezza += l.lunghezza / u_;
            prese[std::size_t(i)] = true;
            esito.segnate.push_back(l.chiave);
        }
        const LineaMemorizzata& riga = linee_[std::size_t(nota.linea)];
        const std::int16_t tipologia =
            linea_[std::size_t(nota.dallInizio ? righe.front() : righe.back())].tipologia;

        // The unit, looked up by the index.
        const Linea& notata = linea_[std::size_t(nota.linea)];
        const bool terminale = notata.unita >= 0;

        TrattoRete& tratto = p.collezione->Add();
        ++p.tratti;
        tratto.AddIDGrafico(riga.idGrafico);
        tratto.Tipologia = tipologia;
        tratto.IDUnivoco = prossimo++;
        tratto.TipoDiTratto = codiceRete;
        tratto.CalcolaAngoli(percorso);
        tratto.XStart = percorso.front().x1;
        tratto.YStart = percorso.front().y1;
        tratto.XStop = percorso.back().x2;
        tratto.YStop = percorso.back().y2;
        tratto.Lunghezza = lunghezza;
        tratto.TrattoTerminale = terminale;
        if (giaRaggiunto(tratto.XStop, tratto.YStop)) {
            esito.anelli.push_back(
                {riga.idGrafico, tratto.XStart, tratto.YStart, tratto.XStop, tratto.YStop});
        } else {
            raggiunto(tratto.XStop, tratto.YStop);
        }
        if (terminale) {
            const DatiTerminale& unita = unita_[std::size_t(notata.unita)];
            tratto.IDGraficoNodoEstremo = notata.nodoFinale ? riga.idNodoF : riga.idNodoI;
            tratto.TipoNodoCollegato = unita.tipo;
            tratto.PortataAValle = unita.portata;
            tratto.DPTerminale = unita.dp;
            tratto.NumeroEstremoCollegato = unita.numero;
            evidenzia(tratto);
        } else {
            tratto.IDGraficoNodoEstremo = QStringLiteral(" ");
            tratto.TipoNodoCollegato = NessunTerminale;
            TrattiDalNodo& figli = tratto.TrattiAValle.crea();
            p.inAttesa = &tratto;
            // The far end: the end of the pipe's last line, or the start of its first when it was
            // entered at its end.
            const std::int32_t cella = nota.dallInizio ? linea_[std::size_t(righe.back())].cella[1]
                                                       : linea_[std::size_t(righe.front())].cella[0];
            // `p` is not used after the push, which may move it.
            pila.push_back(raggiungi(tratto.XStop, tratto.YStop, cella, figli));
        }
    }
    return esito;
}
