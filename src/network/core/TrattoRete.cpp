#include "network/core/TrattoRete.h"

#include "core/AppError.h"

#include <algorithm>
#include <new>

TrattoRete::TrattoRete() = default;

TrattoRete::~TrattoRete() = default; // TrattiAValle releases the subtree without recursion

// The list is never empty to its users: with no element it reads as the one empty slot.
void TrattoRete::AddIDGrafico(const QString& id) {
    if (idGrafici_.vuotaDaSola()) {
        // A new segment's first pipe, the common case: the id is held in the segment.
        if (!id.isEmpty()) {
            idGrafici_.primo(id);
        }
        return;
    }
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

void TrattoRete::ListaIDGrafici::inVettore() {
    if (!molti_) {
        molti_ = std::make_unique<Molti>();
        if (!uno_.isEmpty()) {
            molti_->v.push_back(std::move(uno_));
            uno_ = QString();
        }
    }
}

void TrattoRete::ListaIDGrafici::push_back(QString id) {
    if (!molti_ && uno_.isEmpty() && !id.isEmpty()) {
        uno_ = std::move(id);
        return;
    }
    inVettore();
    molti_->v.push_back(std::move(id));
}

void TrattoRete::ListaIDGrafici::pop_back() {
    if (molti_) {
        molti_->v.pop_back();
    } else {
        uno_ = QString();
    }
}

void TrattoRete::ListaIDGrafici::riserva(std::size_t numero) {
    if (!molti_ && numero > 1) {
        // Made with its room, so that the id held alone is not moved twice.
        molti_ = std::make_unique<Molti>();
        molti_->v.reserve(numero);
        if (!uno_.isEmpty()) {
            molti_->v.push_back(std::move(uno_));
            uno_ = QString();
        }
    } else if (molti_) {
        molti_->v.reserve(numero);
    }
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

void TrattoRete::ListaAngoli::reserve(std::size_t numero) {
    if (numero <= capacita()) {
        return;
    }
    auto* nuove = new CellaAngoli[numero];
    std::copy(data(), data() + numero_, nuove);
    libera();
    celle_.fuori.celle = nuove;
    celle_.fuori.capacita = std::uint32_t(numero);
    fuori_ = true;
}

TrattoRete::CellaAngoli* TrattoRete::ListaAngoli::insert(CellaAngoli* dove, CellaAngoli cella) {
    const std::size_t i = std::size_t(dove - data());
    if (numero_ == capacita()) {
        reserve(std::size_t(numero_) * 2);
    }
    CellaAngoli* celle = data();
    std::copy_backward(celle + i, celle + numero_, celle + numero_ + 1);
    celle[i] = cella;
    ++numero_;
    return celle + i;
}

TrattoRete::CellaAngoli* TrattoRete::ListaAngoli::erase(CellaAngoli* dove) {
    std::copy(dove + 1, end(), dove);
    --numero_;
    return dove;
}

void TrattoRete::ListaAngoli::prendi(ListaAngoli& altra) {
    fuori_ = altra.fuori_;
    numero_ = altra.numero_;
    if (altra.fuori_) {
        celle_.fuori = altra.celle_.fuori;
    } else {
        std::copy(altra.celle_.interne, altra.celle_.interne + altra.numero_, celle_.interne);
    }
    altra.fuori_ = false;
    altra.numero_ = 0;
}

void TrattoRete::impostaAngoli(const std::array<std::int32_t, NumeroAngoli>& istogramma) {
    angoli_.clear();
    for (int i = 0; i < NumeroAngoli; ++i) {
        if (istogramma[std::size_t(i)] != 0) {
            angoli_.push_back({std::int16_t(i), istogramma[std::size_t(i)]});
        }
    }
}

// ------------------------------------------------------------------ the store of a tree

// Blocks of segments taken one after the other; a segment released before its tree keeps its place
// until the whole store goes (the trees are rebuilt by each analysis, so little is ever left unused).
// Counted by the collections that use it: every collection of the tree, including the one inside each
// of its segments, so that the store outlives every segment placed in it.
class DepositoTratti {
public:
    void* prendi() {
        if (libero_ == fine_) {
            // Blocks grow with the tree, so a large network takes few of them and a small one little.
            const std::size_t tratti = blocchi_.size() < 7 ? std::size_t(8) << blocchi_.size() : 1024;
            // Not zeroed: every place is written by the segment made in it.
            blocchi_.push_back(std::unique_ptr<Posto[]>(new Posto[tratti]));
            libero_ = blocchi_.back().get();
            fine_ = libero_ + tratti;
        }
        return libero_++;
    }
    void acquisisci() { ++riferimenti_; }
    void rilascia() {
        if (--riferimenti_ == 0) {
            delete this;
        }
    }

private:
    // A segment starts a cache line, so a walk reading its first line reads one line of it.
    struct alignas(alignof(TrattoRete)) Posto {
        std::byte byte[sizeof(TrattoRete)];
    };
    std::vector<std::unique_ptr<Posto[]>> blocchi_;
    Posto* libero_ = nullptr;
    Posto* fine_ = nullptr;
    std::size_t riferimenti_ = 0;
};

namespace {

// Releases one segment whose subtree was already taken out of it.
void distruggi(TrattoRete* tratto, bool nelDeposito) {
    if (nelDeposito) {
        tratto->~TrattoRete(); // its place goes with the store
    } else {
        delete tratto;
    }
}

} // namespace

// ------------------------------------------------------------------ the collection

TrattiDalNodo::~TrattiDalNodo() {
    rilasciaTutti();
    if (fuori_) {
        delete[] elenco_.fuori.tratti;
    }
    if (deposito_) {
        deposito_->rilascia();
    }
}

void TrattiDalNodo::usaDeposito(DepositoTratti* deposito) {
    if (deposito_ == deposito) {
        return;
    }
    deposito->acquisisci();
    if (deposito_) {
        deposito_->rilascia();
    }
    deposito_ = deposito;
}

DepositoTratti& TrattiDalNodo::deposito() {
    if (!deposito_) {
        usaDeposito(new DepositoTratti);
    }
    return *deposito_;
}

void TrattiDalNodo::accoda(TrattoRete* tratto) {
    if (!fuori_) {
        if (numero_ < 2) {
            elenco_.interni[numero_++] = tratto;
            return;
        }
        auto nuovi = new TrattoRete*[4];
        nuovi[0] = elenco_.interni[0];
        nuovi[1] = elenco_.interni[1];
        elenco_.fuori.tratti = nuovi;
        elenco_.fuori.capacita = 4;
        fuori_ = true;
    } else if (numero_ == elenco_.fuori.capacita) {
        const std::uint32_t capacita = elenco_.fuori.capacita * 2;
        auto nuovi = new TrattoRete*[capacita];
        std::copy(elenco_.fuori.tratti, elenco_.fuori.tratti + numero_, nuovi);
        delete[] elenco_.fuori.tratti;
        elenco_.fuori.tratti = nuovi;
        elenco_.fuori.capacita = capacita;
    }
    elenco_.fuori.tratti[numero_++] = tratto;
}

void TrattiDalNodo::togli(std::size_t indice) {
    TrattoRete** tratti = dati();
    std::copy(tratti + indice + 1, tratti + numero_, tratti + indice);
    --numero_;
}

void TrattiDalNodo::rilasciaTutti() {
    // Nested owners would free a long chain by one destructor call per level and exhaust the stack:
    // every segment's children are taken out before the segment goes, so each dies with an empty
    // collection. Most collections hold no segment with children: those go without the extra list.
    if (numero_ == 0) {
        return; // every segment's own collection at its release, and a new node's
    }
    std::vector<TrattoRete*> pila;
    TrattoRete* const* tratti = dati();
    for (std::uint32_t i = 0; i < numero_; ++i) {
        TrattoRete* tratto = tratti[i];
        if (tratto->TrattiAValle.collezione_.numero_ == 0) {
            distruggi(tratto, tratto->TrattiAValle.collezione_.nelDeposito_);
        } else {
            pila.push_back(tratto);
        }
    }
    numero_ = 0;
    rilasciaPila(pila);
}

void TrattiDalNodo::rilasciaPila(std::vector<TrattoRete*>& pila) {
    while (!pila.empty()) {
        TrattoRete* tratto = pila.back();
        pila.pop_back();
        TrattiDalNodo& figli = tratto->TrattiAValle.collezione_;
        pila.insert(pila.end(), figli.dati(), figli.dati() + figli.numero_);
        figli.numero_ = 0;
        distruggi(tratto, figli.nelDeposito_);
    }
}

void TrattiDalNodo::rilascia(TrattoRete* tratto) {
    if (tratto->TrattiAValle.collezione_.numero_ == 0) {
        distruggi(tratto, tratto->TrattiAValle.collezione_.nelDeposito_);
        return;
    }
    std::vector<TrattoRete*> pila{tratto};
    rilasciaPila(pila);
}

TrattoRete& TrattiDalNodo::Add() {
    DepositoTratti& deposito = this->deposito();
    auto* tratto = new (deposito.prendi()) TrattoRete();
    TrattiDalNodo& figli = tratto->TrattiAValle.collezione_;
    figli.nelDeposito_ = true;
    figli.deposito_ = &deposito; // a new collection has no store yet
    deposito.acquisisci();
    if (!fuori_ && numero_ < 2) {
        elenco_.interni[numero_++] = tratto;
    } else {
        accoda(tratto);
    }
    return *tratto;
}

TrattoRete& TrattiDalNodo::Add(std::unique_ptr<TrattoRete> tratto) {
    TrattoRete* preso = tratto.release();
    // Its children are placed in this tree's store from now on, unless it already has a store of its own.
    if (!preso->TrattiAValle.collezione_.deposito_) {
        preso->TrattiAValle.collezione_.usaDeposito(&deposito());
    }
    accoda(preso);
    return *preso;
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
    return *dati()[std::size_t(posizione - 1)];
}

void TrattiDalNodo::Remove(std::int32_t posizione) {
    controllaPosizione(posizione, Count());
    // Taken out first: the segment (and its subtree) is released after the collection is consistent.
    TrattoRete* tolto = dati()[std::size_t(posizione - 1)];
    togli(std::size_t(posizione - 1));
    TrattiDalNodo::rilascia(tolto);
}

void TrattiDalNodo::RemoveItem(std::int32_t idUnivoco) {
    for (std::uint32_t i = 0; i < numero_; ++i) {
        if (dati()[i]->IDUnivoco == idUnivoco) {
            TrattoRete* tolto = dati()[i];
            togli(i);
            TrattiDalNodo::rilascia(tolto);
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
    for (TrattoRete* tratto : tratti()) {
        tratto->Bilanciato = bilanciata;
    }
}

// ------------------------------------------------------------------ the children inside a segment

FigliTratto& FigliTratto::operator=(std::unique_ptr<TrattiDalNodo> collezione) {
    reset();
    if (collezione) {
        // Its segments move in; they stay where they were made (their own store stays counted by them).
        for (TrattoRete* tratto : collezione->tratti()) {
            collezione_.accoda(tratto);
        }
        collezione->numero_ = 0;
        collezione_.presente_ = true;
    }
    return *this;
}

void FigliTratto::reset() {
    collezione_.rilasciaTutti();
    collezione_.presente_ = false;
}

TrattiDalNodo& FigliTratto::crea() {
    reset();
    collezione_.presente_ = true;
    return collezione_;
}
