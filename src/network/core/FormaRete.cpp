// Shaping an analysed tree: chains merged into single segments, nodes numbered, numbers written out.
// No walk recurses: a network can be one long chain.

#include "network/core/TrattoRete.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

// What the merge of a chain folds from the bottom up: a segment's ends, length and equivalent bends.
struct TrattoDaPiegare {
    double xStart, yStart, xStop, yStop, lunghezza, curve;
};

// One level of the merge from the bottom up: `figlio`, the chain below `padre` already merged, into
// `padre`. The merged segment holds the bends of both (the histograms are summed), so its equivalent
// bends are the sum too: taking the child's alone would drop the parent's bends from the pressure drop.
TrattoDaPiegare piega(const TrattoDaPiegare& padre, const TrattoDaPiegare& figlio) {
    TrattoDaPiegare unito = padre;
    unito.curve += figlio.curve;
    unito.lunghezza = figlio.lunghezza + padre.lunghezza;
    // The far end follows the child, whichever way round the two were walked; exact equality, as the
    // walk copies the points.
    if (padre.xStop == figlio.xStart && padre.yStop == figlio.yStart) {
        unito.xStop = figlio.xStop;
        unito.yStop = figlio.yStop;
    } else if (padre.xStop == figlio.xStop && padre.yStop == figlio.yStop) {
        unito.xStop = figlio.xStart;
        unito.yStop = figlio.yStart;
    } else if (padre.xStart == figlio.xStart && padre.yStart == figlio.yStart) {
        unito.xStart = figlio.xStop;
        unito.yStart = figlio.yStop;
    } else if (padre.xStart == figlio.xStop && padre.yStart == figlio.yStop) {
        unito.xStart = figlio.xStart;
        unito.yStart = figlio.yStart;
    }
    return unito;
}

// A segment with exactly one child merges it.
bool haUnSoloFiglio(const TrattoRete& tratto) {
    return !tratto.TrattoTerminale && tratto.TrattiAValle && tratto.TrattiAValle->Count() == 1;
}

// A list that grows by blocks and never moves what it holds: a chain of any length is gathered without
// copying it over and over into ever larger blocks.
template <class T> class ListaABlocchi {
public:
    void push_back(T valore) {
        if (numero_ == blocchi_.size() * perBlocco) {
            blocchi_.push_back(std::make_unique_for_overwrite<T[]>(perBlocco));
        }
        (*this)[numero_++] = std::move(valore);
    }
    T& operator[](std::size_t i) { return blocchi_[i / perBlocco][i % perBlocco]; }
    std::size_t size() const { return numero_; }
    void clear() { numero_ = 0; } // the blocks stay for the next chain

private:
    static constexpr std::size_t perBlocco = 512;
    std::vector<std::unique_ptr<T[]>> blocchi_;
    std::size_t numero_ = 0;
};

// The segments made by Add lie one after the other in their tree's store, each starting a cache line,
// in the order they were made: a tree built depth first lies in pre-order, one built level by level has
// each level in order. A pre-order walk so reads the store forward, on every level of the tree: the
// first line of the place a few segments further on (all that the numbering and the texts read of a
// segment) is fetched ahead, whatever it holds (a fetch reads nothing).
void anticipaSeguenti(const TrattoRete* tratto) {
    constexpr std::uintptr_t avanti = 6 * sizeof(TrattoRete);
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(tratto) + avanti));
}

// Fetches every line of a segment, to be changed.
void anticipa(const TrattoRete* tratto) {
    const auto inizio = reinterpret_cast<std::uintptr_t>(tratto);
    for (std::uintptr_t b = 0; b < sizeof(TrattoRete); b += 64) {
        __builtin_prefetch(reinterpret_cast<const void*>(inizio + b), 1);
    }
}

} // namespace

// Shared by the merges of one compaction: kept between chains so that their buffers are reused.
struct TrattoRete::LavoroCatena {
    ListaABlocchi<TrattoRete*> catena; // the segments below the one merging them, top down
    std::array<std::int32_t, NumeroAngoli> angoli{};
    std::uint64_t gradiUsati[3] = {0, 0, 0}; // the cells of `angoli` that are not 0
};

void TrattoRete::CompattaDiramazione() {
    if (TrattoTerminale) {
        return;
    }
    // Merging a chain reads and changes only the chain's own segments (its last one's children are
    // handed up, untouched), so the chains can be merged in any order with the same result. The
    // segments found wait on a stack; the next few of them are fetched ahead into a small window and
    // looked at in turn, so that reading one never waits on memory, whichever order the tree lies in.
    // Every segment is listed, terminal or not: whether it is terminal is read only when its turn comes.
    std::vector<TrattoRete*> daVedere{this};
    std::array<TrattoRete*, 16> finestra{};
    std::size_t primo = 0;   // the oldest segment of the window
    std::size_t inCorso = 0; // segments in the window
    LavoroCatena lavoro;
    while (true) {
        while (inCorso < finestra.size() && !daVedere.empty()) {
            TrattoRete* tratto = daVedere.back();
            daVedere.pop_back();
            __builtin_prefetch(tratto);
            finestra[(primo + inCorso++) % finestra.size()] = tratto;
        }
        if (inCorso == 0) {
            break;
        }
        TrattoRete* tratto = finestra[primo];
        primo = (primo + 1) % finestra.size();
        --inCorso;
        if (tratto->TrattoTerminale) {
            continue;
        }
        if (haUnSoloFiglio(*tratto)) {
            tratto->assorbiCatena(lavoro);
            if (tratto->TrattoTerminale) {
                continue;
            }
        }
        if (tratto->TrattiAValle) {
            const auto figli = tratto->TrattiAValle->tratti();
            daVedere.insert(daVedere.end(), figli.rbegin(), figli.rend());
        }
    }
}

void TrattoRete::assorbiCatena(LavoroCatena& lavoro) {
    // The chain is this segment, its only child, that one's only child and so on down to the first
    // segment that is terminal or has not exactly one child. The result is that of merging each
    // segment's only child into it from the bottom up: the last segment's far-end values, children and
    // terminal state; the lengths, ends and equivalent bends folded from the bottom up; the line ids one
    // after the other; the bends summed. The chain is found first (only the segments' addresses are
    // kept), then merged from the bottom up, each segment read once and released at once, the segments
    // a few places up fetched ahead: nothing of the chain is copied aside, whatever its length.
    ListaABlocchi<TrattoRete*>& catena = lavoro.catena;
    catena.clear();
    TrattoRete* ultimo = this;
    while (haUnSoloFiglio(*ultimo)) {
        ultimo = ultimo->TrattiAValle.collezione_.dati()[0];
        anticipaSeguenti(ultimo);
        catena.push_back(ultimo);
    }
    const std::size_t sotto = catena.size(); // segments below this one, the last of them at the bottom
    // The merge starts at the bottom: the last few found are asked for whole now, all at once.
    constexpr std::size_t anticipo = 6;
    for (std::size_t j = sotto; j-- > 0 && sotto - j <= anticipo + 1;) {
        anticipa(catena[j]);
    }

    // The line ids are gathered last first and turned round at the end: this segment's own, without an
    // empty last entry, come first, then those of each segment below (the same), then the last
    // segment's as they are, or one empty slot when it has none and an id comes before it.
    ListaIDGrafici propri = std::move(idGrafici_);
    idGrafici_ = ListaIDGrafici();
    if (!propri.empty() && propri.back().isEmpty()) {
        propri.pop_back();
    }
    idGrafici_.riserva(propri.size() + sotto + 1);
    const auto aggiungiIds = [this](ListaIDGrafici& ids, bool anchePrimaVuota) {
        std::size_t numero = ids.size();
        if (!anchePrimaVuota && numero != 0 && ids[numero - 1].isEmpty()) {
            --numero;
        }
        while (numero != 0) {
            idGrafici_.push_back(std::move(ids[--numero]));
        }
    };

    // The bends: the first list met is taken as it stands while this segment has none; from the second
    // one on they are summed in a table by degree.
    bool inTabella = false;
    const auto sommaNellaTabella = [&lavoro](const ListaAngoli& celle) {
        for (const CellaAngoli& c : celle) {
            lavoro.angoli[std::size_t(c.gradi)] += c.numero;
            lavoro.gradiUsati[c.gradi / 64] |= std::uint64_t(1) << (c.gradi % 64);
        }
    };
    const auto aggiungiAngoli = [&](ListaAngoli& celle) {
        if (celle.empty()) {
            return;
        }
        if (!inTabella && angoli_.empty()) {
            angoli_ = std::move(celle);
            return;
        }
        if (!inTabella) {
            sommaNellaTabella(angoli_);
            inTabella = true;
        }
        sommaNellaTabella(celle);
    };

    // The last segment: its far-end values and children come up to this one.
    TrattoRete& fine = *catena[sotto - 1];
    TrattoDaPiegare unito{fine.XStart, fine.YStart, fine.XStop, fine.YStop, fine.Lunghezza, fine.Curve};
    DPAValle = fine.DPAValle;
    PortataAValle = fine.PortataAValle;
    Tipologia = fine.Tipologia;
    TipoDiTratto = fine.TipoDiTratto;
    TipoNodoCollegato = fine.TipoNodoCollegato;
    IDGraficoNodoEstremo = std::move(fine.IDGraficoNodoEstremo);
    DPTerminale = fine.DPTerminale;
    TrattoTerminale = fine.TrattoTerminale;
    NumeroEstremoCollegato = std::move(fine.NumeroEstremoCollegato);
    NumeroEstremoCollegatoBAbb = std::move(fine.NumeroEstremoCollegatoBAbb);
    const bool slotVuoto = fine.idGrafici_.empty();
    if (slotVuoto) {
        idGrafici_.push_back(QString());
    }
    aggiungiIds(fine.idGrafici_, true);
    aggiungiAngoli(fine.angoli_);
    TrattiDalNodo& figli = TrattiAValle.collezione_;
    figli.numero_ = 0;
    TrattiDalNodo& nipoti = fine.TrattiAValle.collezione_;
    if (!fine.TrattoTerminale && fine.TrattiAValle) {
        for (TrattoRete* nipote : nipoti.tratti()) {
            figli.accoda(nipote);
        }
        nipoti.numero_ = 0;
    }
    TrattiDalNodo::rilascia(&fine); // a terminal's children go with it

    // The segments in between, from the bottom up: each one's values folded in, its ids and bends
    // taken, then it goes (its only child, already gone, taken out of it first).
    for (std::size_t i = sotto - 1; i-- > 0;) {
        if (i >= anticipo) {
            anticipa(catena[i - anticipo]);
        }
        if (i >= anticipo / 2) {
            __builtin_prefetch(catena[i - anticipo / 2]->angoli_.data());
        }
        TrattoRete& t = *catena[i];
        unito = piega({t.XStart, t.YStart, t.XStop, t.YStop, t.Lunghezza, t.Curve}, unito);
        aggiungiIds(t.idGrafici_, false);
        aggiungiAngoli(t.angoli_);
        t.TrattiAValle.collezione_.numero_ = 0;
        TrattiDalNodo::rilascia(&t);
    }

    unito = piega({XStart, YStart, XStop, YStop, Lunghezza, Curve}, unito);
    XStart = unito.xStart;
    YStart = unito.yStart;
    XStop = unito.xStop;
    YStop = unito.yStop;
    Lunghezza = unito.lunghezza;
    Curve = unito.curve;

    aggiungiIds(propri, true);
    if (slotVuoto && idGrafici_.size() == 1) {
        idGrafici_.pop_back(); // no id before the empty slot: no slot either
    }
    for (std::size_t i = 0, j = idGrafici_.size(); i + 1 < j; ++i, --j) {
        std::swap(idGrafici_[i], idGrafici_[j - 1]);
    }

    // The bends summed: every cell whose sum is not 0, by ascending degree; the table is left at 0.
    if (inTabella) {
        angoli_.clear();
        for (std::size_t parola = 0; parola < 3; ++parola) {
            for (std::uint64_t bit = lavoro.gradiUsati[parola]; bit != 0; bit &= bit - 1) {
                const auto gradi = std::size_t(parola * 64 + std::size_t(__builtin_ctzll(bit)));
                if (lavoro.angoli[gradi] != 0) {
                    angoli_.push_back({std::int16_t(gradi), lavoro.angoli[gradi]});
                }
                lavoro.angoli[gradi] = 0;
            }
            lavoro.gradiUsati[parola] = 0;
        }
    }
}

void TrattoRete::AssegnaNumerazioneEstremi(std::int32_t nodoIniziale, std::int32_t& prossimo) {
    // Children are pushed last first, so they come off the stack in order: pre-order numbering.
    std::vector<std::pair<TrattoRete*, std::int32_t>> pila{{this, nodoIniziale}};
    while (!pila.empty()) {
        auto [tratto, inizio] = pila.back();
        pila.pop_back();
        anticipaSeguenti(tratto);
        tratto->NodoIniziale = inizio;
        if (tratto->TrattoTerminale) {
            continue; // a unit's end has no node number
        }
        tratto->NodoFinale = prossimo++;
        if (tratto->TrattiAValle) {
            const auto figli = tratto->TrattiAValle->tratti();
            for (auto it = figli.rbegin(); it != figli.rend(); ++it) {
                __builtin_prefetch(*it, 1);
                pila.emplace_back(*it, tratto->NodoFinale);
            }
        }
    }
}

void TrattoRete::VisualizzaNumerazioneEstremi(bool conNumeroIniziale, double spostamento, double altezza,
                                              UscitaNumeriRete& uscita) const {
    if (conNumeroIniziale) {
        uscita.ScriviNumero(XStart + spostamento, YStart + spostamento, altezza,
                            QString::number(NodoIniziale));
    }
    std::vector<const TrattoRete*> pila{this};
    while (!pila.empty()) {
        const TrattoRete* tratto = pila.back();
        pila.pop_back();
        anticipaSeguenti(tratto);
        if (tratto->TrattoTerminale) {
            continue;
        }
        uscita.ScriviNumero(tratto->XStop + spostamento, tratto->YStop + spostamento, altezza,
                            QString::number(tratto->NodoFinale));
        if (tratto->TrattiAValle) {
            const auto figli = tratto->TrattiAValle->tratti();
            for (auto it = figli.rbegin(); it != figli.rend(); ++it) {
                __builtin_prefetch(*it);
                pila.push_back(*it);
            }
        }
    }
}
