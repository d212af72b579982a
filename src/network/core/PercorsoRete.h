#pragma once

#include "network/core/TrattoRete.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <span>
#include <unordered_map>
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

private:
    // An attachment id to the first unit naming it.
    QHash<QString, std::int32_t> ventilari_, usp_;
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

    struct Esito {
        bool incompleto = false;           // no segment left the starting point
        std::vector<std::int64_t> segnate; // keys of the lines the walk took (its visited marks)
    };

    // Builds into `radice` the segments that leave (x, y), each with its subtree, depth first: the lines
    // at a point (not yet taken, of kind 1 or of `codiceRete`, an end within t) are noted in storing
    // order when the point is reached, and each noted pipe's branch is finished before the next one. A
    // segment takes every line of its pipe in the direction it was entered, IDUnivoco the running number
    // `prossimo` (which grows), and either ends at a unit's attachment or walks on from its far end; a
    // branch that reaches no unit is dropped, its lines staying taken. A pipe noted at a point and taken
    // since by another branch (a closed loop) is not walked again. Each walk starts with no line taken.
    // `evidenza` (may be null) hears of every accepted segment, a terminal when it is built, any other
    // when its branch completes. Any depth: no recursion.
    Esito CostruisciRamo(double x, double y, std::int16_t codiceRete, std::int32_t& prossimo,
                         TrattiDalNodo& radice, EvidenzaPercorso* evidenza) const;

private:
    // A cell of the index: the square of side 2·t holding a line end.
    struct Cella {
        std::int64_t cx, cy;
        bool operator==(const Cella&) const = default;
    };
    struct HashCella {
        std::size_t operator()(const Cella& c) const noexcept {
            return std::hash<std::uint64_t>()(std::uint64_t(c.cx) * 0x9E3779B97F4A7C15ull ^
                                              std::uint64_t(c.cy));
        }
    };
    std::int64_t cella(double v) const;
    // The lines at the point not yet taken and of the network, in storing order.
    void lineeNelPunto(double x, double y, std::int16_t codiceRete, const std::vector<bool>& prese,
                       std::vector<std::int32_t>& trovate) const;

    std::span<const LineaMemorizzata> linee_;
    const FonteTerminali& terminali_;
    double u_, t_, lato_;
    // Every line end by its cell: the cell's lines are estremi_[begin, end), in storing order (a line
    // with both ends in one cell appears twice).
    std::unordered_map<Cella, std::pair<std::int32_t, std::int32_t>, HashCella> celle_;
    std::vector<std::int32_t> estremi_;
    // What the point search reads of each line, packed apart from the texts of the stored lines.
    struct Geometria {
        double vx1, vy1, vx2, vy2;
        std::int16_t tipologia;
    };
    std::vector<Geometria> geometria_;
    // The lines of each pipe by their position in the pipe (OrdineSegmento, then storing order): the
    // pipe of line i is tubi_[tuboDellaLinea_[i]].
    std::vector<std::vector<std::int32_t>> tubi_;
    std::vector<std::int32_t> tuboDellaLinea_;
};
