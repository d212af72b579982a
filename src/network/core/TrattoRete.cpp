#include "network/core/TrattoRete.h"

#include "core/AppError.h"
#include "network/core/VisitaRete.h"

TrattoRete::TrattoRete() : idGrafici_(1) {}

TrattoRete::~TrattoRete() = default; // TrattiAValle releases the subtree without recursion

void TrattoRete::AddIDGrafico(const QString& id) {
    if (!idGrafici_.back().isEmpty()) {
        idGrafici_.emplace_back();
    }
    idGrafici_.back() = id;
}

QString TrattoRete::GetIDGrafico(std::int32_t indice) const {
    if (indice < 0 || std::size_t(indice) >= idGrafici_.size()) {
        return QString();
    }
    return idGrafici_[std::size_t(indice)];
}

void TrattoRete::AddAngolo(int indice, std::int32_t numero) {
    if (indice >= 0 && indice < NumeroAngoli) {
        angoli_[std::size_t(indice)] += numero;
    }
}

std::int32_t TrattoRete::GetNumAngoli(int indice) const {
    return indice >= 0 && indice < NumeroAngoli ? angoli_[std::size_t(indice)] : 0;
}

// ------------------------------------------------------------------ the collection

TrattiDalNodo::~TrattiDalNodo() {
    // Nested owners would free a long chain by one destructor call per level and exhaust the stack:
    // take every segment's children out before the segment goes, so each dies with an empty collection.
    std::vector<std::unique_ptr<TrattoRete>> daLiberare = std::move(tratti_);
    while (!daLiberare.empty()) {
        std::unique_ptr<TrattoRete> tratto = std::move(daLiberare.back());
        daLiberare.pop_back();
        if (tratto->TrattiAValle) {
            for (auto& figlio : tratto->TrattiAValle->tratti_) {
                daLiberare.push_back(std::move(figlio));
            }
            tratto->TrattiAValle->tratti_.clear();
        }
    }
}

TrattoRete& TrattiDalNodo::Add() {
    tratti_.push_back(std::make_unique<TrattoRete>());
    return *tratti_.back();
}

namespace {
void controllaPosizione(std::int32_t posizione, std::int32_t numero) {
    if (posizione < 1 || posizione > numero) {
        throw AppError(ErrorCodes::SubscriptOutOfRange);
    }
}
} // namespace

TrattoRete& TrattiDalNodo::Item(std::int32_t posizione) const {
    controllaPosizione(posizione, Count());
    return *tratti_[std::size_t(posizione - 1)];
}

void TrattiDalNodo::Remove(std::int32_t posizione) {
    controllaPosizione(posizione, Count());
    // Moved out first: the segment (and its subtree) is released after the collection is consistent.
    std::unique_ptr<TrattoRete> tolto = std::move(tratti_[std::size_t(posizione - 1)]);
    tratti_.erase(tratti_.begin() + (posizione - 1));
}

void TrattiDalNodo::RemoveItem(std::int32_t idUnivoco) {
    for (auto it = tratti_.begin(); it != tratti_.end(); ++it) {
        if ((*it)->IDUnivoco == idUnivoco) {
            std::unique_ptr<TrattoRete> tolto = std::move(*it);
            tratti_.erase(it);
            return;
        }
    }
}

bool TrattiDalNodo::MemorizzaCorrezioni(std::int32_t idTratto, double lunghezza, double correzLunghezza,
                                        double altreCurve) {
    return visitaPreordine(*this, [&](TrattoRete& t) {
        if (t.ID_Tratto != idTratto) {
            return PassoVisita::Scendi;
        }
        t.Lunghezza = lunghezza;
        t.CorrezLunghezza = correzLunghezza;
        t.AltreCurve = altreCurve;
        return PassoVisita::Ferma;
    });
}

bool TrattiDalNodo::SalvaCodiceTubo(std::int32_t idTratto, std::int32_t idTubo) {
    return visitaPreordine(*this, [&](TrattoRete& t) {
        if (t.ID_Tratto != idTratto) {
            return PassoVisita::Scendi;
        }
        t.IDTuboScelto = idTubo;
        t.TuboImposto = true;
        return PassoVisita::Ferma;
    });
}

std::int32_t TrattiDalNodo::CercaCodiceTubo(std::int32_t idTratto) const {
    std::int32_t trovato = 0;
    visitaPreordine(*this, [&](TrattoRete& t) {
        if (t.ID_Tratto != idTratto) {
            return PassoVisita::Scendi;
        }
        // A match without a pipe does not end the search (nor is its subtree searched).
        trovato = t.IDTuboScelto;
        return trovato != 0 ? PassoVisita::Ferma : PassoVisita::Salta;
    });
    return trovato;
}

void TrattiDalNodo::SetBilanciata(bool bilanciata) {
    for (auto& tratto : tratti_) {
        tratto->Bilanciato = bilanciata;
    }
}
