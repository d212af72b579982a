#pragma once

#include "network/core/TuboCatalogo.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class TrattoRete;
class PotenzeTubi;

// One straight line of a drawn pipe, its two ends given in the order in which the walk of the network
// passes them: from (x1, y1), the near end, to (x2, y2), the far end. A pipe walked against its drawing
// direction hands its lines in descending order, each with its ends swapped.
struct LineaTubo {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The lines of a drawn pipe, in the pipe's drawing order, by the pipe's drawing id: how a segment finds
// again the lines of every pipe merged into it when its bends are recounted. An unknown id gives none.
using LineeDelTubo = std::function<std::vector<LineaTubo>(const QString& idGrafico)>;

// Where the node numbers of a network are written: the plan, or a counter in a benchmark. The point is
// where the text starts (already shifted off the node), the height in drawing units.
class UscitaNumeriRete {
public:
    virtual ~UscitaNumeriRete() = default;
    virtual void ScriviNumero(double x, double y, double altezza, const QString& testo) = 0;
};

// Where the segments of one tree live: blocks taken as the tree grows, handed out in the order the
// segments are added, and given back all at once when the last collection of the tree goes. A walk of
// the tree then reads memory in the order the tree was built (depth first when built by the walk of the
// drawing) instead of jumping between segments scattered among everything else on the heap.
class DepositoTratti;

// The segments leaving one node of a network, in the order they were added; positions are 1-based. A
// collection owns its segments and, through them, their whole subtrees; releasing it releases them
// without recursion, so a network of any depth can be freed. The segments it makes are placed in its
// tree's store; the first two are listed inside the collection itself. A collection takes 32 bytes, so
// that a segment's first cache line holds its children and the fields every walk reads.
class TrattiDalNodo {
public:
    TrattiDalNodo() = default;
    ~TrattiDalNodo();
    TrattiDalNodo(const TrattiDalNodo&) = delete;
    TrattiDalNodo& operator=(const TrattiDalNodo&) = delete;

    // A new segment with its creation values, appended; the collection keeps it.
    TrattoRete& Add();
    // A segment made elsewhere (a saved analysis read back), appended; the collection keeps it.
    TrattoRete& Add(std::unique_ptr<TrattoRete> tratto);
    // The segment at a 1-based position; outside 1..Count the subscript error (9).
    TrattoRete& Item(std::int32_t posizione) const;
    std::int32_t Count() const { return std::int32_t(numero_); }
    // Removes and releases the segment at a 1-based position; outside 1..Count the subscript error (9).
    void Remove(std::int32_t posizione);

    // Removes the first segment of this collection (not of the subtree) with that IDUnivoco; nothing
    // when none has it.
    void RemoveItem(std::int32_t idUnivoco);
    // Stores the user's corrections in the segment of the subtree with that key; true when found.
    bool MemorizzaCorrezioni(std::int32_t idTratto, double lunghezza, double correzLunghezza,
                             double altreCurve);
    // Imposes the pipe on the segment of the subtree with that key; true when found.
    bool SalvaCodiceTubo(std::int32_t idTratto, std::int32_t idTubo);
    // The pipe of the segment of the subtree with that key; 0 when not found or without a pipe.
    std::int32_t CercaCodiceTubo(std::int32_t idTratto) const;
    // Sets Bilanciato of the segments of this collection only.
    void SetBilanciata(bool bilanciata);
    // RicalcolaAngoli on each segment in order, up to the first that finds the key.
    bool RicalcolaAngoliTubazione(std::int32_t idTratto, const LineeDelTubo& linee);

    // Clears the results of every segment of the subtree before a calculation: balancing, drops and
    // velocity; a node's flow and mean; a terminal's downstream drop back to its unit's drop (none on
    // the return network). A complete reset also forgets the pipes, imposed ones included (the
    // diameters stay).
    void AzzeraCalcoliPrecedenti(bool completo);
    // Sizes and balances the subtree: every node's flow from its children, every segment's pipe, and at
    // every node a balancing drop on the terminals of the lighter branches so that every branch leaving
    // it has the largest total. False as soon as a segment gets no pipe: the segments after it in its
    // collection, and in each collection above, are then not sized, and the drops handed out may be
    // negative. Linear in the size of the tree, at any depth. On false, `senzaTubo` (when given) names
    // the segment that got no pipe.
    bool Bilanciati(std::span<const TuboCatalogo> catalogo, double dpLineare,
                    const TrattoRete** senzaTubo = nullptr);
    // Sizes the segments of this collection only; the results are not kept.
    void CalcolaCollegamenti(std::span<const TuboCatalogo> catalogo, double dpLineare);

    // Iteration over the segments in order.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TrattoRete;
        using difference_type = std::ptrdiff_t;
        using pointer = TrattoRete*;
        using reference = TrattoRete&;
        iterator() = default;
        explicit iterator(TrattoRete* const* at) : at_(at) {}
        TrattoRete& operator*() const { return **at_; }
        TrattoRete* operator->() const { return *at_; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator prima = *this;
            ++at_;
            return prima;
        }
        bool operator==(const iterator&) const = default;

    private:
        TrattoRete* const* at_ = nullptr;
    };
    iterator begin() const { return iterator(dati()); }
    iterator end() const { return iterator(dati() + numero_); }

private:
    friend class TrattoRete;
    friend class FigliTratto;
    friend struct Bilanciamento;

    std::span<TrattoRete* const> tratti() const { return {dati(), numero_}; }
    TrattoRete* const* dati() const { return fuori_ ? elenco_.fuori.tratti : elenco_.interni; }
    TrattoRete** dati() { return fuori_ ? elenco_.fuori.tratti : elenco_.interni; }
    void accoda(TrattoRete* tratto);
    void togli(std::size_t indice); // takes the segment out of the list, without releasing it
    void rilasciaTutti();           // releases every segment, leaving the list empty
    // Releases a segment taken out of its collection, with its subtree; any depth.
    static void rilascia(TrattoRete* tratto);
    static void rilasciaPila(std::vector<TrattoRete*>& pila);
    void usaDeposito(DepositoTratti* deposito);
    DepositoTratti& deposito();

    DepositoTratti* deposito_ = nullptr; // the tree's store, shared; none until a segment is made
    // The list: inside while it holds at most two segments, then a heap array and its capacity (kept
    // from then on, also when the list shrinks again).
    union Elenco {
        TrattoRete* interni[2];
        struct {
            TrattoRete** tratti;
            std::uint32_t capacita;
        } fuori;
    } elenco_ = {{nullptr, nullptr}};
    std::uint32_t numero_ = 0;
    bool fuori_ = false; // the list is in the heap array
    // Of the collection held inside a segment (FigliTratto): it is present, and the segment holding it
    // was placed in its tree's store rather than made alone on the heap.
    bool presente_ = false;
    bool nelDeposito_ = false;
};

// The segments leaving a segment's far end, held inside the segment: used as an owning pointer to a
// collection (none, or one, made by assigning a new collection), without a collection of its own on
// the heap. Assigning a collection takes over its segments; reset() releases them.
class FigliTratto {
public:
    FigliTratto() = default;
    FigliTratto(const FigliTratto&) = delete;
    FigliTratto& operator=(const FigliTratto&) = delete;

    FigliTratto& operator=(std::unique_ptr<TrattiDalNodo> collezione);
    FigliTratto& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    void reset();
    // Makes the collection present and empty, releasing the segments held before: what assigning a
    // new collection does, without making one on the heap. The walk of a drawing calls it at every node.
    TrattiDalNodo& crea();
    TrattiDalNodo* get() const { return collezione_.presente_ ? &collezione_ : nullptr; }
    TrattiDalNodo* operator->() const { return get(); }
    TrattiDalNodo& operator*() const { return collezione_; }
    explicit operator bool() const { return collezione_.presente_; }
    friend bool operator==(const FigliTratto& figli, std::nullptr_t) { return !figli; }

private:
    friend class TrattoRete;
    friend class TrattiDalNodo;
    mutable TrattiDalNodo collezione_; // its presence kept in its own spare bytes: 32 bytes in all
};

// One segment of an analysed hot-water network: a run of drawn pipes between two nodes, from the boiler
// room or a branching node to a further branching node or to a unit's attachment. Its children (the
// segments leaving its far end) are owned by it through TrattiAValle.
//
// Units: lengths in m, coordinates in drawing units, flows in kg/h, pressure drops in daPa, diameters
// in mm, velocities in m/s, bends as equivalent bends (a right-angle bend counts 1.5).
//
// Node numbers, IDUnivoco and the bend counts are 32-bit: a large job outgrows 16 bits, and nothing
// depends on a wrap.
class alignas(64) TrattoRete {
public:
    static constexpr int NumeroAngoli = 180; // bend histogram cells, one per whole degree 0..179

    TrattoRete();
    ~TrattoRete();
    TrattoRete(const TrattoRete&) = delete;
    TrattoRete& operator=(const TrattoRete&) = delete;

    // The fields come in the order the passes over a tree read them, a line of 64 bytes at a time (a
    // segment starts a cache line): a network too large for the cache is then read a few lines per
    // segment and pass, not all of them.
    // Line 1: what every walk reads: the drawing's walk, the shaping, numbering and texts, the reset,
    // sizing and balancing.
    FigliTratto TrattiAValle;      // the segments leaving the far end; none at creation
    bool TrattoTerminale = false;  // the segment ends at a unit
    bool Bilanciato = false;       // balanced like a terminal segment
    bool TuboImposto = false;      // IDTuboScelto was imposed by the user
    bool GiaAssegnato = false;     // an imposed pipe has been applied
    std::int16_t TipoDiTratto = 0; // 2 supply network, 3 return network
    std::int16_t Tipologia = 0;    // 1 supply and return, 2 supply, 3 return
    std::int32_t NodoIniziale = 0;
    std::int32_t NodoFinale = 0; // never set on a terminal segment
    double XStop = 0, YStop = 0; // end point
    // Line 2: flows and drops, which the reset clears and the balancing works out.
    double PortataAValle = 0;
    double DPAValle = 0;        // pressure drop downstream of the far end
    double DPBilanciamento = 0; // balancing drop of a terminal segment
    double DPTubo = 0;          // distributed drop plus bends
    double Velocita = 0;
    double DPTerminale = 0; // drop of the unit at a terminal end
    double DPAbbinamento = 0;
    std::int32_t IDTuboScelto = 0;
    std::int32_t ID_Tratto = 0; // key of the segment's calculation row; 0 while there is none
    // Line 3: the pipe the sizing chose.
    QString NomeTubo;
    QString DNTubo;
    float DITubo = 0;
    float DETubo = 0;
    std::int32_t ID_TrattoPadre = 0;
    std::int32_t IDUnivoco = 0; // unique among the segments of one analysis
    // Line 4: what the pipe's drop is worked out from, then the balancing's own working values.
    double Lunghezza = 0;
    double CorrezLunghezza = 0; // the user's length correction, added in the pressure drop
    double Curve = 0;           // equivalent bends counted from the drawn lines
    double AltreCurve = 0;      // further bends entered by the user

private:
    // Working values of one balancing (see Bilanciamento.cpp). They are known to the balancing whose
    // number is in `giro`: a new balancing needs no pass to clear them.
    struct StatoBilancio {
        double locale = 0;      // downstream total counting the balancing drops given inside the subtree
        double fattore = 0;     // how much of a drop given at the segment reaches its total (0..1)
        double pendente = 0;    // balancing drop given at the segment, not yet passed to its terminals
        std::uint64_t giro = 0; // the balancing that computed `locale` and `fattore`; 0 none
    } bilancio_;

public:
    // The rest is read when the tree is built, shaped, written or drawn.
    double XStart = 0, YStart = 0;      // start point
    std::int16_t TipoNodoCollegato = 0; // at a terminal end: 0 unit heater, 1000 door unit, -1 none
    QString IDGraficoNodoEstremo;       // drawing id of the attachment at the far end
    QString NumeroEstremoCollegato = QStringLiteral(" ");
    QString NumeroEstremoCollegatoBAbb = QStringLiteral(" ");

    // Drawing ids of the pipes joined into the segment, in joining order. The list starts with one empty
    // entry; an add fills the last entry when it is empty and appends otherwise, so only the last entry
    // can ever be empty.
    void AddIDGrafico(const QString& id);
    QString GetIDGrafico(std::int32_t indice) const; // "" outside the list
    std::int32_t PrimoIDGrafico() const { return 0; }
    std::int32_t UltimoIDGrafico() const;

    // Bends per whole degree of the angle between consecutive lines; indices outside 0..179 are ignored
    // (add) or read as 0.
    void AddAngolo(int indice, std::int32_t numero);
    std::int32_t GetNumAngoli(int indice) const;
    int PrimoNumAngolo() const { return 0; }
    int UltimoNumAngolo() const { return NumeroAngoli - 1; }
    // fai(indice, numero) for each count that is not 0, by ascending index: the whole histogram read
    // without a lookup per cell.
    template <class Fai> void PerOgniAngolo(Fai&& fai) const;

    // Merges every chain of single-child segments of the subtree into one segment, bottom-up: the merged
    // segment takes the child's far end, flows, kind and terminal state, sums the lengths, the bends and
    // the equivalent bends, appends the child's pipes and takes over the child's children. Afterwards no
    // segment of the subtree has exactly one child. Any depth: no recursion.
    void CompattaDiramazione();

    // Numbers the nodes of the subtree depth first, pre-order: this segment starts at `nodoIniziale`,
    // every segment that is not terminal ends at the next number, and each child starts where its parent
    // ends. `prossimo` is shared and left one past the last number given.
    void AssegnaNumerazioneEstremi(std::int32_t nodoIniziale, std::int32_t& prossimo);

    // Counts the bends of one drawn pipe from its lines, given in walk order, into the histogram and
    // sets Curve from it. Fewer than two lines empty the histogram and keep Curve; a line of zero length,
    // or one ending where the previous began, ends the count there, keeping the bends found so far and
    // the old Curve.
    void CalcolaAngoli(std::span<const LineaTubo> linee);

    // Recounts the bends of the segment of the subtree whose ID_Tratto is `idTratto`, after a pipe of it
    // moved: every pipe of its line-id list is counted again from its current lines, and the histogram
    // and Curve become the sums over those pipes. A one-pipe segment counts as CalcolaAngoli does. True
    // when the segment was found.
    bool RicalcolaAngoli(std::int32_t idTratto, const LineeDelTubo& linee);

    // Writes the node numbers of the subtree at their nodes, shifted by `spostamento` on both axes: the
    // start node when asked, then the far node of every segment that is not terminal.
    void VisualizzaNumerazioneEstremi(bool conNumeroIniziale, double spostamento, double altezza,
                                      UscitaNumeriRete& uscita) const;

    // Gives the segment its pipe and computes its drops for its flow W = PortataAValle. An imposed pipe
    // (or one assigned before) is looked up by IDTuboScelto and uses its own formula; otherwise the
    // segment takes the smallest pipe whose inner diameter is strictly above the one at which formula 1
    // gives `dpLineare` daPa/m, the first of equal ones. Then DPTubo = distributed drop over Lunghezza +
    // CorrezLunghezza plus 6.332 W² D⁻⁴ per equivalent bend (Curve + AltreCurve) and Velocita =
    // 0.36 W D⁻². False, with the drops and the pipe untouched, when no pipe is found; a pipe with no
    // inner diameter is never found. With no flow the sizing takes the smallest pipe and no drops.
    bool CalcolaPerditeDiCarico(std::span<const TuboCatalogo> catalogo, double dpLineare);

    // A node's flow: the sum of its children's flows as they stand. A terminal segment keeps its own.
    void CalcolaWTotale();
    // The downstream total in daPa: DPTubo + DPBilanciamento, plus the unit's drop (DPAValle) at a
    // terminal of the supply network, or plus the mean of the children's totals at a node, which is
    // stored in DPAValle (0 for a node without children). Any depth.
    double CalcolaDPValle();
    // Adds a balancing drop to every terminal segment at or below this one.
    void AssegnaDPBilanciamento(double dp);

    // Appends the calculation-row values of this segment and its subtree, pre-order; a segment without
    // a row (ID_Tratto 0) gives none, its children still do. A node's downstream total uses the mean
    // stored by the last balancing.
    void Salvadati(std::vector<RisultatiTratto>& righe) const;

private:
    friend class TrattiDalNodo;
    friend struct Bilanciamento;
    // Merges the chain of single children below this segment into it (see CompattaDiramazione).
    struct LavoroCatena;
    void assorbiCatena(LavoroCatena& lavoro);
    // CalcolaPerditeDiCarico with the diameters' powers worked out once for the whole network.
    bool calcolaPerdite(PotenzeTubi& potenze, double dpLineare);

    // The line ids. Most segments hold one pipe: its id is kept in the segment itself. From the second
    // id on they are held in a vector; a merge of a chain of any length gathers its ids first and then
    // moves them in with one reservation. No element stands for the one empty slot of a new segment,
    // which so costs no allocation. The first id is never empty (an empty id is only ever added after
    // another).
    class ListaIDGrafici {
    public:
        std::size_t size() const { return molti_ ? molti_->v.size() : !uno_.isEmpty(); }
        bool empty() const { return size() == 0; }
        QString& operator[](std::size_t i) { return molti_ ? molti_->v[i] : uno_; }
        const QString& operator[](std::size_t i) const { return molti_ ? molti_->v[i] : uno_; }
        QString& back() { return molti_ ? molti_->v.back() : uno_; }
        void push_back(QString id);
        void pop_back();
        const QString* begin() const { return molti_ ? molti_->v.data() : &uno_; }
        const QString* end() const { return molti_ ? molti_->v.data() + molti_->v.size() : &uno_ + size(); }
        // Room for `numero` ids in all, so that appending them moves none of those already held.
        void riserva(std::size_t numero);
        // No id held, and none ever moved to the vector: a new segment's list.
        bool vuotaDaSola() const { return !molti_ && uno_.isEmpty(); }
        // The first id of such a list, not empty.
        void primo(const QString& id) { uno_ = id; }

    private:
        struct Molti {
            std::vector<QString> v;
        };
        void inVettore(); // from one id held alone to the vector
        QString uno_;     // the list while it holds at most one id
        std::unique_ptr<Molti> molti_;
    };
    ListaIDGrafici idGrafici_;

    // The bend histogram kept sparse, by ascending degree and without empty cells: a drawn pipe turns at
    // a few angles, and a full table of 180 counts in every segment kept a large network out of cache.
    struct CellaAngoli {
        std::int16_t gradi;
        std::int32_t numero;
    };
    // The cells, the first two inside the segment: most drawn pipes turn at no more than two angles, so
    // their bends cost no allocation. Used as a vector of cells.
    class ListaAngoli {
    public:
        ListaAngoli() = default;
        ListaAngoli(ListaAngoli&& altra) noexcept { prendi(altra); }
        ListaAngoli& operator=(ListaAngoli&& altra) noexcept {
            if (this != &altra) {
                libera();
                prendi(altra);
            }
            return *this;
        }
        ~ListaAngoli() { libera(); }

        CellaAngoli* data() { return fuori_ ? celle_.fuori.celle : celle_.interne; }
        const CellaAngoli* data() const { return fuori_ ? celle_.fuori.celle : celle_.interne; }
        std::size_t size() const { return numero_; }
        bool empty() const { return numero_ == 0; }
        CellaAngoli* begin() { return data(); }
        CellaAngoli* end() { return data() + numero_; }
        const CellaAngoli* begin() const { return data(); }
        const CellaAngoli* end() const { return data() + numero_; }
        CellaAngoli& operator[](std::size_t i) { return data()[i]; }
        const CellaAngoli& operator[](std::size_t i) const { return data()[i]; }
        void clear() { numero_ = 0; }
        void reserve(std::size_t numero);
        void push_back(CellaAngoli cella) {
            if (numero_ == capacita()) {
                reserve(std::size_t(numero_) * 2);
            }
            data()[numero_++] = cella;
        }
        CellaAngoli* insert(CellaAngoli* dove, CellaAngoli cella);
        CellaAngoli* erase(CellaAngoli* dove);

    private:
        std::size_t capacita() const { return fuori_ ? celle_.fuori.capacita : 2; }
        void libera() {
            if (fuori_) {
                delete[] celle_.fuori.celle;
            }
        }
        void prendi(ListaAngoli& altra); // takes the cells of `altra`, leaving it empty
        union {
            CellaAngoli interne[2];
            struct {
                CellaAngoli* celle;
                std::uint32_t capacita;
            } fuori;
        } celle_;
        std::uint32_t numero_ = 0;
        bool fuori_ = false;
    };
    ListaAngoli angoli_;
    void impostaAngoli(const std::array<std::int32_t, NumeroAngoli>& istogramma);
};

template <class Fai> void TrattoRete::PerOgniAngolo(Fai&& fai) const {
    for (const CellaAngoli& cella : angoli_) {
        if (cella.numero != 0) {
            fai(int(cella.gradi), cella.numero);
        }
    }
}

// ------------------------------------------------------------------ the pre-order visit

// What a visit of the tree does after looking at one segment.
enum class PassoVisita {
    Scendi, // go on with the segment's children, then its next sibling
    Salta,  // go on with its next sibling, leaving its children out
    Ferma,  // end the visit
};

// Visits the segments of a collection and their subtrees depth first, pre-order (a segment, then its
// children's subtrees in order, then its next sibling). A terminal segment's children are never read.
// An explicit stack, so a network of any depth is safe. True when the visitor stopped it.
template <class Visitatore> bool visitaPreordine(const TrattiDalNodo& radice, Visitatore&& visita) {
    std::vector<std::pair<const TrattiDalNodo*, TrattiDalNodo::iterator>> pila;
    pila.emplace_back(&radice, radice.begin());
    while (!pila.empty()) {
        auto& [collezione, prossimo] = pila.back();
        if (prossimo == collezione->end()) {
            pila.pop_back();
            continue;
        }
        TrattoRete& tratto = *prossimo++;
        const PassoVisita passo = visita(tratto);
        if (passo == PassoVisita::Ferma) {
            return true;
        }
        if (passo == PassoVisita::Scendi && !tratto.TrattoTerminale && tratto.TrattiAValle) {
            const TrattiDalNodo& figli = *tratto.TrattiAValle;
            pila.emplace_back(&figli, figli.begin());
        }
    }
    return false;
}
