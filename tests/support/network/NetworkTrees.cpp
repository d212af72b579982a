/*
 * Builds pipe trees in memory for tests. Each tree maker creates a Builder, adds segments through
 * pipe(), closes the ends with terminal() and moves the result out with finish(). A child starts
 * at the XStop and YStop of its parent, so parents are built first. Random choices come from the
 * builder's single engine, so an extra or missing draw shifts the ones after it.
 */
#include "support/network/NetworkTrees.h"

#include <cmath>
#include <deque>
#include <random>

namespace {

// Lays out pipes one after the other; every number comes from one seeded engine whose output the
// standard fixes (the library's distributions are not portable, so none is used).
class Builder {
public:
    // The root collection must exist from the start, since the makers add to it at once.
    explicit Builder(std::uint32_t seed) : rng_(seed) { rete_.radice = std::make_unique<TrattiDalNodo>(); }

    // The divisor is 2^32, one more than the engine's largest output, so hi is never reached:
    // int(uniform(0, 3)) gives 0, 1 or 2.
    double uniform(double lo, double hi) { return lo + (hi - lo) * (double(rng_()) / 4294967296.0); }
    bool chance(double p) { return uniform(0, 1) < p; }

    // A new segment of one drawn pipe in `in`, from (x, y) heading `gradi` (degrees), of about `metri`
    // metres drawn as one to three lines that may turn. Not terminal, with an empty children collection.
    TrattoRete& pipe(TrattiDalNodo& in, double x, double y, double gradi, double metri) {
        TrattoRete& t = in.Add();
        const std::int32_t n = ++rete_.tratti;
        t.IDUnivoco = n;
        t.ID_Tratto = n;
        t.Tipologia = 2;
        t.TipoDiTratto = 2;
        t.TipoNodoCollegato = -1;
        const QString id = QStringLiteral("T%1").arg(n);
        t.AddIDGrafico(id);
        const int pezzi = 1 + int(uniform(0, 3));
        // This reference into the hash is used only within the call, before another pipe's
        // insertion can move the entry.
        std::vector<LineaTubo>& linee = rete_.linee[id];
        t.XStart = x;
        t.YStart = y;
        double lunghezza = 0;
        for (int i = 0; i < pezzi; ++i) {
            // Turns of 90° and 45° either way, or none; the last line goes back to the heading so the
            // pipe still runs where it was sent.
            double svolta = 0;
            // Only the middle line of three can turn; a pipe of one or two lines is straight.
            if (i > 0 && i < pezzi - 1) {
                const double scelte[] = {0, 90, -90, 45, -45};
                svolta = scelte[int(uniform(0, 5))];
            }
            // Rounding each line can shift the total a little: 5 m in three lines gives 1.67 each,
            // so a length of 5.01.
            const double l = std::round(metri / pezzi * 100) / 100;
            const double rad = (gradi + svolta) * 3.141592653589793 / 180;
            const double x2 = std::round((x + l * std::cos(rad)) * 1000) / 1000;
            const double y2 = std::round((y + l * std::sin(rad)) * 1000) / 1000;
            linee.push_back({x, y, x2, y2});
            lunghezza += std::hypot(x2 - x, y2 - y);
            // The next line starts at the rounded end, so the joints match exactly.
            x = x2;
            y = y2;
        }
        t.XStop = x;
        t.YStop = y;
        t.Lunghezza = std::round(lunghezza * 100) / 100;
        t.CalcolaAngoli(linee);
        // Lets the makers add children without a check; terminal() takes it away again.
        t.TrattiAValle = std::make_unique<TrattiDalNodo>();
        return t;
    }

    // Makes the segment end at a unit: a flow and the unit's drop, no children.
    void terminal(TrattoRete& t) {
        const std::int32_t n = ++rete_.terminali;
        t.TrattoTerminale = true;
        // Destroys whatever the collection holds, so a segment is closed before it is given
        // children.
        t.TrattiAValle.reset();
        t.PortataAValle = std::round(uniform(150, 1500));
        t.DPTerminale = std::round(uniform(300, 2500));
        t.TipoNodoCollegato = 0;
        t.IDGraficoNodoEstremo = QStringLiteral("A%1").arg(n);
        t.NumeroEstremoCollegato = QString::number(n);
    }

    // Leaves the builder without its network, so it is the last call on it.
    GeneratedNetwork finish() { return std::move(rete_); }
    GeneratedNetwork& rete() { return rete_; }

private:
    std::mt19937 rng_;
    GeneratedNetwork rete_;
};

} // namespace

// Keeps its own stack instead of recursing, so a long chain does not deepen the call stack.
void GeneratedNetwork::setNetwork(std::int16_t tipoDiTratto) {
    std::vector<TrattiDalNodo*> pila{radice.get()};
    while (!pila.empty()) {
        TrattiDalNodo* tratti = pila.back();
        pila.pop_back();
        for (TrattoRete& t : *tratti) {
            t.TipoDiTratto = tipoDiTratto;
            if (!t.TrattoTerminale && t.TrattiAValle) {
                pila.push_back(t.TrattiAValle.get());
            }
        }
    }
}

LineeDelTubo GeneratedNetwork::lineeDelTubo() const {
    // Captures this, so the network must stay in place while the lookup is in use. An unknown id
    // gives an empty list.
    return [this](const QString& id) { return linee.value(id); };
}

GeneratedNetwork makeChain(std::int32_t segments, std::uint32_t seed) {
    Builder b(seed);
    TrattiDalNodo* in = b.rete().radice.get();
    double x = 0, y = 0;
    for (std::int32_t i = 0; i < segments; ++i) {
        TrattoRete& t = b.pipe(*in, x, y, b.chance(0.2) ? 90 : 0, b.uniform(1, 6));
        x = t.XStop;
        y = t.YStop;
        if (i == segments - 1) {
            b.terminal(t);
        } else {
            in = t.TrattiAValle.get();
        }
    }
    return b.finish();
}

GeneratedNetwork makeComb(std::int32_t segments, std::uint32_t seed) {
    Builder b(seed);
    TrattiDalNodo* in = b.rete().radice.get();
    double x = 0, y = 0;
    while (true) {
        // One step of the main, one or two pipes long.
        TrattoRete* main = &b.pipe(*in, x, y, 0, b.uniform(2, 5));
        if (b.chance(0.4)) {
            main = &b.pipe(*main->TrattiAValle, main->XStop, main->YStop, 0, b.uniform(1, 3));
        }
        x = main->XStop;
        y = main->YStop;
        // Another round needs at least a branch and a main pipe. A two-pipe step can overshoot by
        // one: with 5 asked, the branch may be segment 4 and the last step segments 5 and 6.
        if (b.rete().tratti + 2 > segments) {
            b.terminal(*main); // the main ends at the last unit
            break;
        }
        TrattoRete& ramo = b.pipe(*main->TrattiAValle, x, y, b.chance(0.5) ? 90 : -90, b.uniform(1.5, 4));
        b.terminal(ramo);
        in = main->TrattiAValle.get();
    }
    return b.finish();
}

GeneratedNetwork makeBinaryTree(std::int32_t segments, std::uint32_t seed) {
    Builder b(seed);
    struct Nodo {
        TrattoRete* tratto;
        double gradi, metri;
    };
    std::deque<Nodo> coda;
    coda.push_back({&b.pipe(*b.rete().radice, 0, 0, 0, 20), 0, 20});
    while (!coda.empty()) {
        const Nodo n = coda.front();
        coda.pop_front();
        // Nodes split only while both children fit, so the total is odd: 6 asked gives 5, 7 gives
        // 7.
        if (b.rete().tratti + 2 > segments) {
            b.terminal(*n.tratto);
            continue;
        }
        for (double lato : {45.0, -45.0}) {
            // Lengths shrink by level, 20, 14, 9.8 and so on, but not below 1 m.
            const double metri = std::max(1.0, n.metri * 0.7);
            TrattoRete& figlio =
                b.pipe(*n.tratto->TrattiAValle, n.tratto->XStop, n.tratto->YStop, n.gradi + lato, metri);
            coda.push_back({&figlio, n.gradi + lato, metri});
        }
    }
    return b.finish();
}

GeneratedNetwork makeRandomTree(std::int32_t segments, std::uint32_t seed, std::int32_t roots) {
    Builder b(seed);
    struct Nodo {
        TrattoRete* tratto;
        double gradi;
    };
    std::deque<Nodo> coda;
    for (std::int32_t r = 0; r < roots; ++r) {
        coda.push_back({&b.pipe(*b.rete().radice, 0, r * 5.0, 0, b.uniform(3, 15)), 0});
    }
    while (!coda.empty()) {
        const Nodo n = coda.front();
        coda.pop_front();
        const int figli = 2 + int(b.uniform(0, 3));
        // A node that drew too many children becomes a unit, while a later one may still fit: at 8
        // of 10, two fit and three do not. The tree can also stop early, when the queue runs out.
        if (b.rete().tratti + figli > segments) {
            b.terminal(*n.tratto);
            continue;
        }
        for (int i = 0; i < figli; ++i) {
            // Children fan out at -60, 0, 60 and 120 degrees from the parent's heading; two
            // children use the first two.
            const double gradi = n.gradi + (i - 1) * 60;
            TrattoRete& figlio =
                b.pipe(*n.tratto->TrattiAValle, n.tratto->XStop, n.tratto->YStop, gradi, b.uniform(1, 8));
            if (b.chance(0.5)) {
                b.terminal(figlio);
            } else {
                // The queue keeps addresses of segments while their collection still grows, so it
                // relies on Add() not moving earlier ones.
                coda.push_back({&figlio, gradi});
            }
        }
    }
    return b.finish();
}

std::vector<TuboCatalogo> catalogoTee() {
    std::vector<TuboCatalogo> tubi;
    std::int32_t id = 0;
    for (double dInt : {16.0, 21.6, 27.3, 35.9, 41.8}) {
        ++id;
        tubi.push_back(
            {id, QStringLiteral("DN%1").arg(id), dInt, dInt + 5, 1, QStringLiteral("Tubo %1").arg(id)});
    }
    return tubi;
}
