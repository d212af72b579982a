// Balancing a network: flows, sizing and balancing drops, from the units up.
//
// The balancing is defined recursively: at every node the downstream totals of the subtrees are
// computed afresh (a walk of each subtree) and a balancing drop is passed down to every terminal below.
// Done literally that costs the size of a subtree at every level, O(N²) on a long main. Here each
// total is computed once and drops wait on the segment that received them:
// - `locale` is a segment's downstream total counting the drops given inside its subtree only. A
//   subtree is final once its segment's turn in the balancing is over (or never comes), so `locale` is
//   computed once, from its children's.
// - A drop d given at a segment raises its total by `fattore` × d: 1 at a terminal, the mean of the
//   children's at a node (a node without children passes nothing on, 0).
// - A node's total at any moment is then `locale` plus `fattore` times the drops waiting above it; when
//   the balancing reads a total, none is waiting above yet, because drops are given from the bottom up.
// At the end the drops are passed down to the terminals in one walk, and each node gets the mean the
// last literal reading would have stored: the one taken before its top segment's own drop.

#include "network/core/PotenzeTubi.h"
#include "network/core/TrattoRete.h"

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The downstream total of a segment from its own fields and the mean of its children's totals.
double totaleTerminale(const TrattoRete& t) {
    return t.TipoDiTratto == 3 ? t.DPTubo + t.DPBilanciamento : t.DPAValle + t.DPTubo + t.DPBilanciamento;
}

double totaleNodo(const TrattoRete& t, double media) {
    return t.DPTubo + media + t.DPBilanciamento;
}

// Asks for lines of a segment (0 its first, see the order of its fields) ahead of their use: a walk of
// a network larger than the cache then waits on several segments at once instead of one after another.
template <int... righe> void chiedi(const TrattoRete* t) {
    (__builtin_prefetch(reinterpret_cast<const char*>(t) + 64 * righe, 1), ...);
}

// Each balancing takes a new number; a segment's working values belong to the balancing whose number
// they carry, so the values a previous balancing left need no pass to be cleared.
std::atomic<std::uint64_t> ultimoGiro{0};

} // namespace

struct Bilanciamento {
    using Stato = TrattoRete::StatoBilancio;

    explicit Bilanciamento(std::uint64_t numero) : giro(numero) {}

    const std::uint64_t giro;
    std::vector<std::pair<TrattoRete*, bool>> pila; // rendiNoto's, kept from one call to the next
    const TrattoRete* senzaTubo = nullptr;          // the first segment that got no pipe

    bool dimensiona(TrattoRete& t, PotenzeTubi& potenze, double dpLineare) {
        const bool fatto = t.calcolaPerdite(potenze, dpLineare);
        if (!fatto && !senzaTubo) {
            senzaTubo = &t;
        }
        return fatto;
    }

    static std::span<TrattoRete* const> figli(const TrattoRete& t) {
        return t.TrattiAValle ? t.TrattiAValle->tratti() : std::span<TrattoRete* const>();
    }

    // `locale` and `fattore` of the segment are this balancing's.
    bool noto(const TrattoRete& t) const { return t.bilancio_.giro == giro; }

    // Computes `locale` and `fattore` of a node whose children are known. No drop was given at the
    // node yet.
    void calcolaNodo(TrattoRete& t) const {
        double somma = 0;
        double fattori = 0;
        const auto f = figli(t);
        for (const TrattoRete* figlio : f) {
            const Stato& s = figlio->bilancio_;
            somma += s.locale + s.fattore * s.pendente;
            fattori += s.fattore;
        }
        const std::size_t n = f.size();
        Stato& s = t.bilancio_;
        s.locale = totaleNodo(t, n ? somma / double(n) : 0);
        s.fattore = n ? fattori / double(n) : 0;
        s.pendente = 0;
        s.giro = giro;
    }

    void calcolaTerminale(TrattoRete& t) const { t.bilancio_ = {totaleTerminale(t), 1, 0, giro}; }

    // Makes `locale` and `fattore` of a segment known, computing those of its subtree that are not yet
    // (a subtree the balancing never reached, or reached only in part), bottom-up with a stack.
    double rendiNoto(TrattoRete& radice) {
        if (!noto(radice)) {
            if (radice.TrattoTerminale) {
                calcolaTerminale(radice);
            } else {
                rendiNotoSottoalbero(radice);
            }
        }
        return radice.bilancio_.locale;
    }

    void rendiNotoSottoalbero(TrattoRete& radice) {
        pila.assign(1, {&radice, false});
        while (!pila.empty()) {
            auto [t, figliFatti] = pila.back();
            if (noto(*t)) {
                pila.pop_back();
            } else if (t->TrattoTerminale) {
                calcolaTerminale(*t);
                pila.pop_back();
            } else if (figliFatti) {
                calcolaNodo(*t);
                pila.pop_back();
            } else {
                pila.back().second = true;
                for (TrattoRete* figlio : figli(*t)) {
                    if (!noto(*figlio)) {
                        pila.emplace_back(figlio, false);
                    }
                }
            }
        }
    }

    bool bilancia(TrattiDalNodo& radice, std::span<const TuboCatalogo> catalogo, double dpLineare) {
        if (radice.numero_ == 0) {
            return true;
        }
        PotenzeTubi potenze(catalogo, dpLineare);
        // One level per collection being balanced: its first pass is at `prossimo`; `massimo` is the
        // largest total so far; `esito` the result of the last segment handled.
        struct Livello {
            TrattiDalNodo* collezione;
            std::size_t prossimo = 0;
            double massimo = 0;
            bool esito = true;
            bool fermo = false;
        };
        std::vector<Livello> livelli{{&radice}};
        bool esitoFigli = false;
        bool daiFigli = false; // the level on top gets back the result of its segment's children
        auto considera = [](Livello& l, double v) {
            if (v > l.massimo) {
                l.massimo = v;
            }
        };
        while (!livelli.empty()) {
            Livello& l = livelli.back();
            const auto tratti = l.collezione->tratti();
            if (daiFigli) {
                daiFigli = false;
                TrattoRete& t = *tratti[l.prossimo++];
                l.esito = esitoFigli;
                if (l.esito) {
                    t.CalcolaWTotale();
                    l.esito = dimensiona(t, potenze, dpLineare);
                    if (l.esito) {
                        calcolaNodo(t);
                        considera(l, t.bilancio_.locale);
                    }
                }
                l.fermo = !l.esito;
                continue;
            }
            if (!l.fermo && l.prossimo < tratti.size()) {
                TrattoRete& t = *tratti[l.prossimo];
                if (t.TrattoTerminale || t.Bilanciato) {
                    // Sized as it stands, its total counted whether or not it got a pipe.
                    ++l.prossimo;
                    l.esito = dimensiona(t, potenze, dpLineare);
                    considera(l, rendiNoto(t));
                    l.fermo = !l.esito;
                } else if (!t.TrattiAValle || t.TrattiAValle->numero_ == 0) {
                    esitoFigli = true; // nothing below to balance
                    daiFigli = true;
                } else {
                    for (const TrattoRete* figlio : t.TrattiAValle->tratti()) {
                        chiedi<0, 1, 2, 3>(figlio);
                    }
                    livelli.push_back({t.TrattiAValle.get()});
                }
                continue;
            }
            // Second pass, after the first ended or stopped: every segment of the collection is brought
            // up to the largest total, the unreached ones as they stand (the drop may be negative).
            for (TrattoRete* t : tratti) {
                const double d = l.massimo - rendiNoto(*t);
                if (d != 0) {
                    t->bilancio_.pendente += d;
                }
            }
            esitoFigli = l.esito;
            livelli.pop_back();
            daiFigli = !livelli.empty();
        }
        distribuisci(radice);
        return esitoFigli;
    }

    // Passes the waiting drops down to the terminals and stores each node's mean as the last literal
    // reading left it: the top segment's own drop came after that reading.
    static void distribuisci(TrattiDalNodo& radice) {
        std::vector<std::pair<TrattoRete*, double>> pila; // a segment and the drops waiting above it
        for (TrattoRete* cima : radice.tratti()) {
            const double dellaCima = cima->bilancio_.pendente;
            pila.assign(1, {cima, 0.0});
            while (!pila.empty()) {
                auto [t, sopra] = pila.back();
                pila.pop_back();
                const double qui = t == cima ? 0.0 : sopra + t->bilancio_.pendente;
                if (t->TrattoTerminale) {
                    t->DPBilanciamento += qui + dellaCima;
                    continue;
                }
                double somma = 0;
                const auto f = figli(*t);
                for (TrattoRete* figlio : f) {
                    const Stato& s = figlio->bilancio_;
                    somma += s.locale + s.fattore * (qui + s.pendente);
                    chiedi<0, 1>(figlio);
                    pila.emplace_back(figlio, qui);
                }
                const std::size_t n = f.size();
                t->DPAValle = n ? somma / double(n) : 0;
            }
        }
    }
};

void TrattiDalNodo::AzzeraCalcoliPrecedenti(bool completo) {
    // Each segment is cleared on its own. Depth first, pre-order (the order a tree lies in its store),
    // the lines a segment's clearing touches asked for when its parent is reached.
    std::vector<TrattoRete*> pila;
    const auto accoda = [&pila, completo](const TrattiDalNodo& figli) {
        const auto f = figli.tratti();
        for (auto it = f.rbegin(); it != f.rend(); ++it) {
            if (completo) {
                chiedi<0, 1, 2>(*it);
            } else {
                chiedi<0, 1>(*it);
            }
            pila.push_back(*it);
        }
    };
    accoda(*this);
    while (!pila.empty()) {
        TrattoRete& t = *pila.back();
        pila.pop_back();
        t.Bilanciato = false;
        t.DPBilanciamento = 0;
        t.DPAbbinamento = 0;
        t.DPTubo = 0;
        t.Velocita = 0;
        if (completo) {
            t.DNTubo.clear();
            t.NomeTubo.clear();
            t.IDTuboScelto = 0;
            t.TuboImposto = false;
            t.GiaAssegnato = false;
        }
        if (!t.TrattoTerminale) {
            t.DPAValle = 0;
            t.PortataAValle = 0;
        } else {
            // The unit's drop is part of the supply network only.
            t.DPAValle = t.TipoDiTratto == 3 ? 0 : t.DPTerminale;
        }
        if (!t.TrattoTerminale && t.TrattiAValle) {
            accoda(*t.TrattiAValle);
        }
    }
}

bool TrattiDalNodo::Bilanciati(std::span<const TuboCatalogo> catalogo, double dpLineare,
                               const TrattoRete** senzaTubo) {
    Bilanciamento b(++ultimoGiro);
    const bool bilanciati = b.bilancia(*this, catalogo, dpLineare);
    if (senzaTubo) {
        *senzaTubo = bilanciati ? nullptr : b.senzaTubo;
    }
    return bilanciati;
}

void TrattoRete::CalcolaWTotale() {
    if (TrattoTerminale) {
        return;
    }
    double portata = 0;
    if (TrattiAValle) {
        for (const TrattoRete& figlio : *TrattiAValle) {
            portata += figlio.PortataAValle;
        }
    }
    PortataAValle = portata;
}

double TrattoRete::CalcolaDPValle() {
    if (TrattoTerminale) {
        return totaleTerminale(*this);
    }
    // Post-order with a stack: each node stores the mean of its children's totals, then its own total
    // is known to its parent.
    std::vector<std::pair<TrattoRete*, std::size_t>> pila{{this, 0}};
    std::vector<double> totali; // totals of the finished children of the nodes on the stack
    while (true) {
        auto& [t, prossimo] = pila.back();
        const std::size_t n = t->TrattiAValle ? t->TrattiAValle->numero_ : 0;
        if (prossimo < n) {
            TrattoRete& figlio = *t->TrattiAValle->dati()[prossimo++];
            if (figlio.TrattoTerminale) {
                totali.push_back(totaleTerminale(figlio));
            } else {
                pila.emplace_back(&figlio, 0);
            }
            continue;
        }
        double somma = 0;
        for (std::size_t i = totali.size() - n; i < totali.size(); ++i) {
            somma += totali[i];
        }
        totali.resize(totali.size() - n);
        t->DPAValle = n ? somma / double(n) : 0;
        const double totale = totaleNodo(*t, t->DPAValle);
        pila.pop_back();
        if (pila.empty()) {
            return totale;
        }
        totali.push_back(totale);
    }
}

void TrattoRete::AssegnaDPBilanciamento(double dp) {
    if (TrattoTerminale) {
        DPBilanciamento += dp;
        return;
    }
    if (TrattiAValle) {
        visitaPreordine(*TrattiAValle, [dp](TrattoRete& t) {
            if (t.TrattoTerminale) {
                t.DPBilanciamento += dp;
            }
            return PassoVisita::Scendi;
        });
    }
}
