#include "support/network/RetiDisegnate.h"

#include <QPointF>
#include <cmath>
#include <deque>
#include <random>

namespace {

// Node points lie on a grid of whole metres; the inner vertices of a pipe lie a quarter metre off it,
// so no pipe's inner joint ever meets a node.
class Disegnatore {
public:
    Disegnatore(std::uint32_t seed, double u) : rng_(seed) { rete_.u = u; }

    // Numbers from the engine's output only: the library's distributions are not portable.
    std::uint32_t fino(std::uint32_t n) { return rng_() % n; }

    // A new point of the grid, never used before.
    QPointF punto() {
        const std::int64_t k = ++punti_;
        return QPointF(double(k % 400) * 2, double(k / 400) * 2 + 1);
    }

    // Stores a pipe of the kind from a to b (metres), with its end nodes.
    void tubo(std::int16_t tipologia, QPointF a, QPointF b, const QString& nodoF = {}, std::int16_t tipoF = 1,
              bool dallaCentrale = false) {
        const QString id = QStringLiteral("T%1").arg(++rete_.tubi);
        std::vector<QPointF> punti{a};
        const int pezzi = 1 + int(fino(3));
        const QPointF fuori(0.25, 0.25);
        if (pezzi == 2) {
            punti.push_back(a + (b - a) * 0.5 + fuori);
        } else if (pezzi == 3) {
            punti.push_back(a + (b - a) * 0.3 + fuori);
            punti.push_back(a + (b - a) * 0.7 - fuori);
        }
        punti.push_back(b);
        struct Nodo {
            QString id, db;
            std::int16_t tipo;
        } inizio{dallaCentrale ? QStringLiteral("C1") : QStringLiteral("-1"),
                 dallaCentrale ? QStringLiteral("DBCMain") : QStringLiteral("*"),
                 std::int16_t(dallaCentrale ? 4 : 1)},
            fine{nodoF.isEmpty() ? QStringLiteral("-1") : nodoF,
                 nodoF.isEmpty() ? QStringLiteral("*") : QStringLiteral("DBCTermo"), tipoF};
        if (fino(4) == 0) {
            std::reverse(punti.begin(), punti.end());
            std::swap(inizio, fine);
        }
        for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
            LineaMemorizzata l;
            l.chiave = std::int64_t(rete_.linee.size()) + 1;
            l.idGrafico = id;
            l.ordineSegmento = std::int32_t(i + 1);
            l.tipologia = tipologia;
            const QPointF p = punti[i] * rete_.u, q = punti[i + 1] * rete_.u;
            l.vx1 = std::round(p.x() * 1000) / 1000;
            l.vy1 = std::round(p.y() * 1000) / 1000;
            l.vx2 = std::round(q.x() * 1000) / 1000;
            l.vy2 = std::round(q.y() * 1000) / 1000;
            l.lunghezza = std::hypot(l.vx2 - l.vx1, l.vy2 - l.vy1);
            l.idNodoI = inizio.id;
            l.dbNodoI = inizio.db;
            l.tipoNodoI = inizio.tipo;
            l.idNodoF = fine.id;
            l.dbNodoF = fine.db;
            l.tipoNodoF = fine.tipo;
            rete_.linee.push_back(l);
        }
    }

    // A unit hanging from the node: its supply and return pipes to two new attachments.
    void unita(QPointF nodo) {
        const std::int32_t n = ++unita_;
        const bool porta = n % 7 == 0;
        const QString mandata = QStringLiteral("%1A%2").arg(porta ? "U" : "").arg(n);
        const QString ritorno = QStringLiteral("%1R%2").arg(porta ? "U" : "").arg(n);
        const std::int16_t tipo = porta ? 8 : 3;
        tubo(2, nodo, punto(), mandata, tipo);
        tubo(3, nodo, punto(), ritorno, tipo);
        const double dp = 300 + fino(2200);
        const QString numero = QString::number(n);
        if (porta) {
            // A door unit's first attachment is its supply, a unit heater's its return.
            rete_.usp.push_back({mandata, ritorno, dp, 0, numero});
        } else {
            rete_.ventilari.push_back({ritorno, mandata, dp, 0, numero});
        }
    }

    ReteDisegnata fine() {
        const double portata = unita_ > 0 ? 40000.0 / unita_ : 0;
        for (auto* unita : {&rete_.ventilari, &rete_.usp}) {
            for (TerminaliInMemoria::Unita& u : *unita) {
                u.portata = portata;
            }
        }
        return std::move(rete_);
    }

private:
    std::mt19937 rng_;
    ReteDisegnata rete_;
    std::int64_t punti_ = 0;
    std::int32_t unita_ = 0;
};

} // namespace

TerminaliInMemoria ReteDisegnata::terminali() const {
    TerminaliInMemoria t;
    for (const auto& v : ventilari) {
        t.AggiungiVentilaro(v);
    }
    for (const auto& p : usp) {
        t.AggiungiUSP(p);
    }
    return t;
}

ReteDisegnata GeneraReteDisegnata(ReteDisegnata::Forma forma, std::int32_t segmenti, std::uint32_t seed,
                                  double u) {
    Disegnatore d(seed, u);
    const QPointF centrale(0, 0);
    switch (forma) {
    case ReteDisegnata::Forma::Catena: {
        // Pipes end to end, the unit at the far end.
        QPointF nodo = centrale;
        for (std::int32_t i = 0; i + 1 < std::max(segmenti, 1); ++i) {
            const QPointF prossimo = d.punto();
            d.tubo(1, nodo, prossimo, {}, 1, i == 0);
            nodo = prossimo;
        }
        d.unita(nodo);
        break;
    }
    case ReteDisegnata::Forma::Pettine: {
        // A main with a unit at every node.
        QPointF nodo = centrale;
        for (std::int32_t i = 0; i < std::max(segmenti / 2, 1); ++i) {
            const QPointF prossimo = d.punto();
            d.tubo(1, nodo, prossimo, {}, 1, i == 0);
            d.unita(prossimo);
            nodo = prossimo;
        }
        break;
    }
    case ReteDisegnata::Forma::Binaria: {
        // Every node splits in two, breadth first, until the segments asked are made; the last level's
        // branches end at units.
        d.tubo(1, centrale, QPointF(0, -1), {}, 1, true);
        std::deque<QPointF> nodi{QPointF(0, -1)};
        std::int32_t fatti = 1;
        while (!nodi.empty()) {
            const QPointF nodo = nodi.front();
            nodi.pop_front();
            for (int figlio = 0; figlio < 2; ++figlio) {
                if (fatti + std::int32_t(nodi.size()) * 2 + 2 < segmenti) {
                    const QPointF prossimo = d.punto();
                    d.tubo(1, nodo, prossimo);
                    nodi.push_back(prossimo);
                } else {
                    d.unita(nodo);
                }
                ++fatti;
            }
        }
        break;
    }
    }
    return d.fine();
}
