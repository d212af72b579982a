#include "network/core/TrattoRete.h"

#include "core/AppError.h"

#include <algorithm>

TrattoRete::TrattoRete() = default;

TrattoRete::~TrattoRete() = default; // TrattiAValle releases the subtree without recursion

// The list is never empty to its users: with no element it reads as the one empty slot.
void TrattoRete::AddIDGrafico(const QString& id) {
    if (!idGrafici_.empty() && idGrafici_.back().isEmpty()) {
        idGrafici_.back() = id;
    } else if (!idGrafici_.empty() || !id.isEmpty()) {
        idGrafici_.push_back(id);
    }
}

QString TrattoRete::GetIDGrafico(std::int32_t indice) const {
    if (indice < 0 || std::size_t(indice) >= idGrafici_.size()) {
        return QString();
    }
    return idGrafici_[std::size_t(indice)];
}

std::int32_t TrattoRete::UltimoIDGrafico() const {
    return idGrafici_.empty() ? 0 : std::int32_t(idGrafici_.size()) - 1;
}

void TrattoRete::ListaIDGrafici::anteponi(ListaIDGrafici& prima) {
    const std::size_t n = prima.size();
    if (n > inizio_) {
        // Room for as many again as the list will hold, so that repeated merges stay linear in all.
        const std::size_t spazio = n + size();
        std::vector<QString> nuovo(spazio + n + size());
        std::move(v_.begin() + std::ptrdiff_t(inizio_), v_.end(), nuovo.begin() + std::ptrdiff_t(spazio + n));
        v_ = std::move(nuovo);
        inizio_ = spazio + n;
    }
    inizio_ -= n;
    std::move(prima.v_.begin() + std::ptrdiff_t(prima.inizio_), prima.v_.end(),
              v_.begin() + std::ptrdiff_t(inizio_));
    prima.v_.clear();
    prima.inizio_ = 0;
}

void TrattoRete::AddAngolo(int indice, std::int32_t numero) {
    if (indice < 0 || indice >= NumeroAngoli || numero == 0) {
        return;
    }
    auto cella = std::lower_bound(angoli_.begin(), angoli_.end(), indice,
                                  [](const CellaAngoli& c, int gradi) { return c.gradi < gradi; });
    if (cella == angoli_.end() || cella->gradi != indice) {
        angoli_.insert(cella, CellaAngoli{std::int16_t(indice), numero});
    } else if ((cella->numero += numero) == 0) {
        angoli_.erase(cella);
    }
}

std::int32_t TrattoRete::GetNumAngoli(int indice) const {
    auto cella = std::lower_bound(angoli_.begin(), angoli_.end(), indice,
                                  [](const CellaAngoli& c, int gradi) { return c.gradi < gradi; });
    return cella != angoli_.end() && cella->gradi == indice ? cella->numero : 0;
}

void TrattoRete::sommaAngoli(std::vector<CellaAngoli>&& altri) {
    if (angoli_.empty()) {
        angoli_ = std::move(altri);
        return;
    }
    std::vector<CellaAngoli> somma;
    somma.reserve(angoli_.size() + altri.size());
    auto a = angoli_.begin();
    auto b = altri.begin();
    while (a != angoli_.end() || b != altri.end()) {
        if (b == altri.end() || (a != angoli_.end() && a->gradi < b->gradi)) {
            somma.push_back(*a++);
        } else if (a == angoli_.end() || b->gradi < a->gradi) {
            somma.push_back(*b++);
        } else {
            const std::int32_t numero = a->numero + b->numero;
            if (numero != 0) {
                somma.push_back({a->gradi, numero});
            }
            ++a;
            ++b;
        }
    }
    angoli_ = std::move(somma);
}

void TrattoRete::impostaAngoli(const std::array<std::int32_t, NumeroAngoli>& istogramma) {
    angoli_.clear();
    for (int i = 0; i < NumeroAngoli; ++i) {
        if (istogramma[std::size_t(i)] != 0) {
            angoli_.push_back({std::int16_t(i), istogramma[std::size_t(i)]});
        }
    }
}

// ------------------------------------------------------------------ the collection

TrattiDalNodo::~TrattiDalNodo() {
    // Nested owners would free a long chain by one destructor call per level and exhaust the stack:
    // take every segment's children out before the segment goes, so each dies with an empty collection.
    // Most collections hold no segment with children: those go as they are.
    if (std::none_of(tratti_.begin(), tratti_.end(), [](const std::unique_ptr<TrattoRete>& t) {
            return t->TrattiAValle && !t->TrattiAValle->tratti_.empty();
        })) {
        return;
    }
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
    return Add(std::make_unique<TrattoRete>());
}

TrattoRete& TrattiDalNodo::Add(std::unique_ptr<TrattoRete> tratto) {
    tratti_.push_back(std::move(tratto));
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
