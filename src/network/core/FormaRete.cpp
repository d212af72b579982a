// Shaping an analysed tree: chains merged into single segments, nodes numbered, numbers written out.
// Every walk uses an explicit stack: a network can be one long chain.

#include "network/core/TrattoRete.h"

#include <utility>
#include <vector>

void TrattoRete::assorbiFiglio(TrattoRete& figlio) {
    DPAValle = figlio.DPAValle;
    PortataAValle = figlio.PortataAValle;
    Tipologia = figlio.Tipologia;
    TipoDiTratto = figlio.TipoDiTratto;
    TipoNodoCollegato = figlio.TipoNodoCollegato;
    // The child goes once merged: its texts are moved, not shared.
    IDGraficoNodoEstremo = std::move(figlio.IDGraficoNodoEstremo);
    DPTerminale = figlio.DPTerminale;
    // The merged segment holds the bends of both pipes (the histograms are summed below), so its
    // equivalent bends are the sum too: taking the child's alone would drop the parent's bends from the
    // pressure drop.
    Curve += figlio.Curve;
    Lunghezza = figlio.Lunghezza + Lunghezza;

    // The far end follows the child, whichever way round the two were walked; exact equality, as the
    // walk copies the points.
    if (XStop == figlio.XStart && YStop == figlio.YStart) {
        XStop = figlio.XStop;
        YStop = figlio.YStop;
    } else if (XStop == figlio.XStop && YStop == figlio.YStop) {
        XStop = figlio.XStart;
        YStop = figlio.YStart;
    } else if (XStart == figlio.XStart && YStart == figlio.YStart) {
        XStart = figlio.XStop;
        YStart = figlio.YStop;
    } else if (XStart == figlio.XStop && YStart == figlio.YStop) {
        XStart = figlio.XStart;
        YStart = figlio.YStart;
    }

    TrattoTerminale = figlio.TrattoTerminale;
    NumeroEstremoCollegato = std::move(figlio.NumeroEstremoCollegato);
    NumeroEstremoCollegatoBAbb = std::move(figlio.NumeroEstremoCollegatoBAbb);

    // Adding the child's ids one by one fills this list's last entry when it is empty and appends the
    // rest; since only a last entry can be empty, that is this list without its empty tail followed by
    // the child's list. Along a chain the child's list is the long one: the shorter list moves onto the
    // longer, so a chain of k pipes merges in O(k) and not O(k²). A list without elements is the one
    // empty slot: after a list with ids it stays as an empty last entry.
    if (!idGrafici_.empty() && idGrafici_.back().isEmpty()) {
        idGrafici_.pop_back();
    }
    if (figlio.idGrafici_.empty()) {
        if (!idGrafici_.empty()) {
            idGrafici_.push_back(QString());
        }
    } else if (idGrafici_.size() <= figlio.idGrafici_.size()) {
        figlio.idGrafici_.anteponi(idGrafici_);
        std::swap(idGrafici_, figlio.idGrafici_);
    } else {
        for (const QString& id : figlio.idGrafici_) {
            idGrafici_.push_back(id);
        }
    }
    sommaAngoli(std::move(figlio.angoli_));

    // The child leaves the collection, which stays; it is dropped by identity, not looked up again by
    // IDUnivoco, so a caller's repeated IDUnivoco can never take a grandchild with it. The grandchildren
    // move up into the collection (a terminal child's are released with it).
    TrattiDalNodo& figli = TrattiAValle.collezione_;
    figli.numero_ = 0;
    TrattiDalNodo& nipoti = figlio.TrattiAValle.collezione_;
    if (!figlio.TrattoTerminale && figlio.TrattiAValle) {
        for (TrattoRete* nipote : nipoti.tratti()) {
            figli.accoda(nipote);
        }
        nipoti.numero_ = 0;
    }
    TrattiDalNodo::rilascia(&figlio);
}

void TrattoRete::CompattaDiramazione() {
    if (TrattoTerminale) {
        return;
    }
    // Post-order: a segment merges its only child once that child's own subtree is compacted. Each
    // level keeps what its merge needs, read on the way down; on the way back up the segments a few
    // levels above are fetched ahead, since along a long chain they have left the cache by then and
    // each merge would otherwise wait on memory.
    struct Livello {
        TrattoRete* tratto;
        TrattiDalNodo* figli;
        TrattoRete* ultimoFiglio;
        std::int32_t prossimoFiglio;
        std::int32_t numeroFigli;
    };
    std::vector<Livello> pila;
    const auto entra = [&pila](TrattoRete* tratto) {
        TrattiDalNodo* figli = tratto->TrattiAValle.get();
        if (figli) {
            // The later children are read after the first one's subtree: asked for now, they are there.
            for (TrattoRete* figlio : figli->tratti()) {
                __builtin_prefetch(figlio);
            }
        }
        pila.push_back({tratto, figli, nullptr, 0, figli ? figli->Count() : 0});
    };
    constexpr std::size_t anticipo = 8;
    entra(this);
    while (!pila.empty()) {
        Livello& livello = pila.back();
        if (livello.prossimoFiglio < livello.numeroFigli) {
            TrattoRete* figlio = livello.figli->dati()[std::size_t(livello.prossimoFiglio++)];
            livello.ultimoFiglio = figlio;
            if (!figlio->TrattoTerminale) {
                entra(figlio);
            }
            continue;
        }
        const Livello fatto = livello;
        pila.pop_back();
        if (pila.size() >= anticipo && pila[pila.size() - anticipo].numeroFigli == 1) {
            // Only a segment that will merge is read whole.
            const Livello& sopra = pila[pila.size() - anticipo];
            const char* inizio = reinterpret_cast<const char*>(sopra.tratto);
            for (std::size_t b = 0; b < sizeof(TrattoRete); b += 64) {
                __builtin_prefetch(inizio + b, 1);
            }
            __builtin_prefetch(sopra.figli, 1);
        }
        if (pila.size() >= anticipo / 2 && pila[pila.size() - anticipo / 2].numeroFigli == 1) {
            // Its lines asked for a few levels ago, a segment nearer up gives where its bends are held.
            __builtin_prefetch(pila[pila.size() - anticipo / 2].tratto->angoli_.data(), 1);
        }
        if (fatto.numeroFigli == 1) {
            fatto.tratto->assorbiFiglio(*fatto.ultimoFiglio);
        }
    }
}

void TrattoRete::AssegnaNumerazioneEstremi(std::int32_t nodoIniziale, std::int32_t& prossimo) {
    // Children are pushed last first, so they come off the stack in order: pre-order numbering.
    std::vector<std::pair<TrattoRete*, std::int32_t>> pila{{this, nodoIniziale}};
    while (!pila.empty()) {
        auto [tratto, inizio] = pila.back();
        pila.pop_back();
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
        if (tratto->TrattoTerminale) {
            continue;
        }
        uscita.ScriviNumero(tratto->XStop + spostamento, tratto->YStop + spostamento, altezza,
                            QString::number(tratto->NodoFinale));
        if (tratto->TrattiAValle) {
            const auto figli = tratto->TrattiAValle->tratti();
            for (auto it = figli.rbegin(); it != figli.rend(); ++it) {
                __builtin_prefetch(reinterpret_cast<const char*>(*it) + 64); // the far end's line
                pila.push_back(*it);
            }
        }
    }
}
