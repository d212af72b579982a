#pragma once

#include "core/UnsetVector.h"
#include "network/core/TrattoRete.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// The walk that turns the pipes drawn on the plan into a network tree: from the boiler room's
// connection point along the stored pipe lines, one drawn pipe per segment, until every branch ends at
// a unit's attachment. It reads the job through two sources, each kept in memory (the job's adapters
// in src/network fill them from the job database, reading every table once): the stored lines of the
// pipes and the units at the attachments.

// One stored line of a drawn pipe (a DatiTubi row). Texts are trimmed; Null numbers read 0.
struct LineaMemorizzata {
    std::int64_t chiave = 0; // the row's key in the job (rowid), for the visited marks
    QString idGrafico;       // the pipe's drawing id, shared by its lines
    std::int32_t ordineSegmento = 0;
    std::int16_t tipologia = 0; // 1 supply and return, 2 supply, 3 return
    double vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    double lunghezza = 0; // drawing units
    QString idNodoI, dbNodoI;
    std::int16_t tipoNodoI = 0;
    QString idNodoF, dbNodoF;
    std::int16_t tipoNodoF = 0;
};

// The stored lines of the job's pipes, in storing order.
class FonteLinee {
public:
    virtual ~FonteLinee() = default;
    virtual std::span<const LineaMemorizzata> Linee() const = 0;
};

// What a unit at a pipe's end gives its terminal segment. A unit attachment that no unit names gives
// these defaults.
struct DatiTerminale {
    double dp = 0;                        // the unit's pressure drop, daPa
    double portata = 0;                   // its water flow, kg/h
    QString numero = QStringLiteral(" "); // its drawing number
    std::int16_t tipo = 0;                // 0 unit heater, 1000 door unit
};

// The units at the attachments of the pipes.
class FonteTerminali {
public:
    virtual ~FonteTerminali() = default;
    // The unit heater one of whose two attachments is the node: the first drawn unit in storing order;
    // its group's flow and drop per unit, its drawing number, kind 0.
    virtual DatiTerminale LeggiVentilaroTerminale(const QString& idNodo) const = 0;
    // The door unit one of whose two attachments is an end of the pipe the line belongs to, either end
    // whose drawing database is DBCTermo: the first door unit in storing order; kind 1000.
    virtual DatiTerminale LeggiUSPTerminale(const LineaMemorizzata& riga) const = 0;

    // One look-up of the two above: the door unit of the line's pipe, or the unit heater at the node.
    struct Richiesta {
        const LineaMemorizzata* riga;
        const QString* nodo; // the heater's node; null for the door unit of `riga`
    };
    // Many look-ups at once, each answered as its reader answers it: look-up k's answer is
    // dati[indici[k]], and one answer may serve several look-ups. The walk's index asks every look-up
    // its walks may make in one call, so that a source can overlap them; by default they are made one
    // by one.
    virtual void LeggiTerminali(std::span<const Richiesta> richieste, std::vector<DatiTerminale>& dati,
                                std::span<std::int32_t> indici) const;
};

// The sources held in memory: what tests and benchmarks build, and what the job's adapters fill.
class LineeInMemoria : public FonteLinee {
public:
    LineeInMemoria() = default;
    explicit LineeInMemoria(std::vector<LineaMemorizzata> linee) : linee_(std::move(linee)) {}
    std::span<const LineaMemorizzata> Linee() const override { return linee_; }
    std::vector<LineaMemorizzata>& righe() { return linee_; }

private:
    std::vector<LineaMemorizzata> linee_;
};

class TerminaliInMemoria : public FonteTerminali {
public:
    // A drawn unit heater (a DatiGraficiVentilari row joined with its group), or a door unit (a DatiUSP
    // row), in storing order.
    struct Unita {
        QString attacco1, attacco2;
        double dp = 0, portata = 0;
        QString numero;
    };
    // Adds a unit after those added before (storing order).
    void AggiungiVentilaro(const Unita& u);
    void AggiungiUSP(const Unita& u);

    DatiTerminale LeggiVentilaroTerminale(const QString& idNodo) const override;
    DatiTerminale LeggiUSPTerminale(const LineaMemorizzata& riga) const override;
    // Every unit is answered once (dati: no unit, then the heaters, then the door units), and the table
    // slots of the look-ups are fetched some look-ups ahead, so that in a large network their cache
    // misses overlap.
    void LeggiTerminali(std::span<const Richiesta> richieste, std::vector<DatiTerminale>& dati,
                        std::span<std::int32_t> indici) const override;

private:
    // Attachment ids to the first unit naming each: an open table of power-of-two size (linear probing)
    // whose slots keep the id, its hash and the unit, so that a look-up reads one slot, not a chain.
    class Attacchi {
    public:
        // Files the unit under the id unless an earlier unit has it; an empty id names no unit.
        void Aggiungi(const QString& id, std::int32_t unita);
        static std::size_t Hash(const QString& id);
        std::int32_t Trova(const QString& id) const; // -1 when no unit has the attachment
        std::int32_t Trova(const QString& id, std::size_t hash) const { return voci_[posto(id, hash)].unita; }
        bool vuota() const { return voci_.empty(); }
        // Fetches into the cache what a look-up of the hash reads first (its slot), or next (the slot's id).
        void anticipaPosto(std::size_t hash) const;
        void anticipaId(std::size_t hash) const;

    private:
        struct Voce {
            QString id;
            std::size_t hash = 0;
            std::int32_t unita = -1; // -1: the slot is empty
        };
        std::size_t posto(const QString& id, std::size_t hash) const;
        std::vector<Voce> voci_;
        std::size_t occupate_ = 0;
    };
    Attacchi ventilari_, usp_;
    std::vector<Unita> unitaVentilari_, unitaUsp_;
};

// Receives the pipes of a segment whose branch is accepted (the walk highlights them on the plan).
class EvidenzaPercorso {
public:
    virtual ~EvidenzaPercorso() = default;
    virtual void Evidenzia(const QString& idGrafico) = 0;
};

// One analysis's walks over the same pipes: the lines grouped by pipe and indexed by where their ends
// lie, built once for both networks. The sources must outlive it.
class PercorsoRete {
public:
    // u: drawing units per metre. Points coincide within t = 0.001·u on both axes, borders included.
    PercorsoRete(const FonteLinee& linee, const FonteTerminali& terminali, double u);

    // A pipe whose far end lies on a point the walk had reached already (the start, a node, a unit's
    // attachment): with it the network is no tree.
    struct Anello {
        QString idGrafico;
        double xStart = 0, yStart = 0, xStop = 0, yStop = 0; // the pipe as the walk entered it
    };
    struct Esito {
        bool incompleto = false;           // no segment left the starting point
        std::vector<std::int64_t> segnate; // keys of the lines the walk took (its visited marks)
        std::vector<Anello> anelli;        // the pipes that close a ring, in the order the walk met them
    };

    // Builds into `radice` the segments that leave (x, y), each with its subtree, depth first: the lines
    // at a point (not yet taken, of kind 1 or of `codiceRete`, an end within t) are noted in storing
    // order when the point is reached, and each noted pipe's branch is finished before the next one. A
    // segment takes every line of its pipe in the direction it was entered, IDUnivoco the running number
    // `prossimo` (which grows), and either ends at a unit's attachment or walks on from its far end; a
    // branch that reaches no unit is dropped, its lines staying taken. A pipe noted at a point and taken
    // since by another branch (a closed loop) is not walked again; the pipe whose far end reached an
    // already reached point first is named in `anelli`. Each walk starts with no line taken.
    // `evidenza` (may be null) hears of every accepted segment, a terminal when it is built, any other
    // when its branch completes. Any depth: no recursion.
    Esito CostruisciRamo(double x, double y, std::int16_t codiceRete, std::int32_t& prossimo,
                         TrattiDalNodo& radice, EvidenzaPercorso* evidenza) const;

private:
    // The index's arrays: every element is written before it is read, so a resize leaves them as they
    // come instead of filling megabytes with zeros first.
    template <class T> using Grezzo = UnsetVector<T>;

    // The cell of a coordinate. Monotone (a larger coordinate never lies in a smaller cell), which is all
    // the point search needs; far beyond any plan the cells are merely clamped and the box test decides.
    std::int32_t cella(double v) const {
        double q = v * perLato_ + spostamento;
        q = !(q > -2.0e9) ? -2.0e9 : q > 2.0e9 ? 2.0e9 : q; // no tolerance (NaN) reads as the lowest
        const auto c = std::int32_t(q);                     // towards zero: one less below zero unless whole
        return c - std::int32_t(double(c) > q);
    }
    // The first slot of the open table the search for the cell looks at.
    std::size_t sonda(std::int32_t cx, std::int32_t cy) const;
    // The slot of the cell in the open table, searched from its first: the cell's own, or the empty
    // slot where it would go.
    std::size_t posto(std::int32_t cx, std::int32_t cy, std::size_t sonda) const;
    // The cell's place in celle_, or -1 when no end lies in it.
    std::int32_t trovaCella(std::int32_t cx, std::int32_t cy) const {
        return tabella_[posto(cx, cy, sonda(cx, cy))];
    }
    // A line found at a point: the line, and whether its start lies there (the pipe is then entered at
    // its start).
    struct Trovata {
        std::int32_t linea;
        bool dallInizio;
    };
    // The lines at the point not yet taken and of the network, in storing order. `cella`: where in
    // estremi_ the cell starts in which the whole box around the point lies, when the index knows it
    // (the point is a line's end), else -1.
    void lineeNelPunto(double x, double y, std::int32_t cella, std::int16_t codiceRete,
                       const std::vector<std::uint8_t>& prese, std::vector<Trovata>& trovate) const;

    std::span<const LineaMemorizzata> linee_;
    double u_, t_, perLato_;                    // perLato_: 1 / the side of a cell
    static constexpr double spostamento = 0.37; // where the cells start, in cells
    // Every line end at a finite point, with what the point search reads of it, grouped by cell: the
    // cells are squares of side 61·t, so a point's box (side 2·t) mostly lies in one cell; the side and
    // the cells' shift are no round numbers, so that points drawn on a round grid (whole centimetres or
    // metres) seldom lie within t of a border, where the box reaches into a second cell. The cells
    // stand in the order their first ends are stored, each naming its ends estremi_[inizio, fine) in
    // storing order; an open table of power-of-two size (linear probing, -1 empty) finds a cell's place
    // in celle_. The table is kept small (4 bytes a slot) and the cells follow the stored lines, so
    // building the index and searching it stay within the cache.
    struct Estremo {
        double x, y;
        std::int32_t linea;
        std::int16_t tipologia;
        bool inizio; // the line's start (else its end)
        bool ultimo; // the last end of its cell
    };
    struct Cella {
        std::int32_t cx, cy;
        std::int32_t inizio, fine;
    };
    Grezzo<std::int32_t> tabella_;
    std::size_t maschera_ = 0;
    std::vector<Cella> celle_;
    Grezzo<Estremo> estremi_;
    // What the walk reads of each line, packed apart from the texts of the stored lines.
    struct Linea {
        LineaTubo linea; // as drawn
        double lunghezza;
        std::int64_t chiave;
        // For the start and the end of the line: where in estremi_ the cell starts in which the whole
        // box around the end lies, or -1 when the box reaches into other cells (the table finds them).
        // A walk reaching the far end of a pipe so searches it without the table.
        std::int32_t cella[2];
        // The unit the pipe ends at when it is entered from this line: -1 when neither end of the line
        // lies on the unit drawing; otherwise unita_[unita], at the line's end node when
        // `nodoFinale`, else at its start node.
        std::int32_t unita;
        std::int16_t tipologia;
        bool nodoFinale;
    };
    std::vector<Linea> linea_;
    std::vector<DatiTerminale> unita_; // the units the lines end at, each once
    // The lines of each pipe by their position in the pipe (OrdineSegmento, then storing order): the
    // lines of pipe p are righeTubi_[inizioTubo_[p], inizioTubo_[p + 1]), and the pipe of line i is
    // tuboDellaLinea_[i].
    Grezzo<std::int32_t> righeTubi_;
    Grezzo<std::int32_t> inizioTubo_;
    Grezzo<std::int32_t> tuboDellaLinea_;
};
