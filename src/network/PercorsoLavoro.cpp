#include "network/PercorsoLavoro.h"

#include "core/Database.h"
#include "core/DatabaseRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace PercorsoLavoro {

namespace {

// A stored number as a kind: half to even, 0 when it does not fit.
std::int16_t intero16(double valore) {
    const double x = std::nearbyint(valore);
    if (!(x >= std::numeric_limits<std::int16_t>::min() && x <= std::numeric_limits<std::int16_t>::max())) {
        return 0;
    }
    return std::int16_t(x);
}

double finito(double x) {
    return std::isfinite(x) ? x : 0;
}

} // namespace

LineeInMemoria LeggiLinee(Database& lavoro) {
    LineeInMemoria linee;
    linee.righe().reserve(
        std::size_t(lavoro.scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubi")).toLongLong()));
    // Thousands of rows of fifteen values: read without the driver's copy of each value.
    Rows r(lavoro, QStringLiteral("SELECT rowid, id_grafico, OrdineSegmento, Tipologia, VX1, VY1, VX2, VY2, "
                                  "Lunghezza, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, id_graficoNodoF, "
                                  "DBGraficoNodoF, TipoNodoF FROM DatiTubi ORDER BY rowid"));
    const auto tipo = [&r](int colonna) { return intero16(r.number(colonna)); };
    const auto numero = [&r](int colonna) { return finito(r.number(colonna)); };
    // The lines of one pipe follow one another with its id, and the nodes' drawings are a few: a text
    // the same as the row before's in its column is shared, not made again.
    struct Letto {
        QString memorizzato, valore; // as stored, and trimmed
    };
    std::array<Letto, 15> letti;
    const auto testo = [&r, &letti](int colonna) {
        Letto& l = letti[std::size_t(colonna)];
        if (!r.sameText(colonna, l.memorizzato)) {
            l.memorizzato = r.text(colonna);
            l.valore = l.memorizzato.trimmed();
        }
        return l.valore;
    };
    // A line's end from three columns in a row: its node's id, the drawing that holds it, its kind.
    const auto nodo = [&](int colonna, QString& id, QString& disegno, std::int16_t& tipoNodo) {
        id = testo(colonna);
        disegno = testo(colonna + 1);
        tipoNodo = tipo(colonna + 2);
    };
    while (r.next()) {
        LineaMemorizzata l;
        l.chiave = r.integer(0);
        l.idGrafico = testo(1);
        const double ordine = std::nearbyint(r.number(2));
        l.ordineSegmento =
            std::abs(ordine) <= std::numeric_limits<std::int32_t>::max() ? std::int32_t(ordine) : 0;
        l.tipologia = tipo(3);
        l.vx1 = numero(4);
        l.vy1 = numero(5);
        l.vx2 = numero(6);
        l.vy2 = numero(7);
        l.lunghezza = numero(8);
        nodo(9, l.idNodoI, l.dbNodoI, l.tipoNodoI);
        nodo(12, l.idNodoF, l.dbNodoF, l.tipoNodoF);
        linee.righe().push_back(std::move(l));
    }
    return linee;
}

TerminaliInMemoria LeggiTerminali(Database& lavoro) {
    TerminaliInMemoria terminali;
    // Both SELECTs give the two attachments, the drop, the flow and the number, in that order.
    const auto unita = [](const Rows& r) {
        return TerminaliInMemoria::Unita{r.text(0).trimmed(), r.text(1).trimmed(), finito(r.number(2)),
                                         finito(r.number(3)), r.text(4)};
    };
    Rows v(lavoro,
           QStringLiteral(
               "SELECT g.id_graficoAttacco1 AS Attacco1, g.id_graficoAttacco2 AS Attacco2, "
               "v.\"DP Ventilaro\" AS Dp, v.PortataAcqua AS Portata, g.NumeroVentilaroSuDisegno AS Numero "
               "FROM DatiGraficiVentilari g JOIN DatiVentilari v ON v.ID = g.ID_Ventilaro ORDER BY g.rowid"));
    while (v.next()) {
        terminali.AggiungiVentilaro(unita(v));
    }
    Rows u(lavoro, QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, DpUSP, PortataUSP, "
                                  "NumeroVentilaroSuDisegno FROM DatiUSP ORDER BY rowid"));
    while (u.next()) {
        terminali.AggiungiUSP(unita(u));
    }
    return terminali;
}

void SegnaSolePassate(Database& lavoro, std::span<const std::int64_t> chiavi) {
    std::vector<std::int64_t> segnate(chiavi.begin(), chiavi.end());
    std::sort(segnate.begin(), segnate.end());
    // The marks are compared as SQLite compares them ("IS": Null and a value of another kind differ from
    // both marks), and only the rows whose mark changes are written: an analysis run again on the same
    // pipes writes none.
    std::vector<std::pair<std::int64_t, int>> cambi;
    {
        Rows r(lavoro, QStringLiteral("SELECT rowid, Passato IS 1, Passato IS 0 FROM DatiTubi"));
        while (r.next()) {
            const std::int64_t chiave = r.integer(0);
            const bool segnata = std::binary_search(segnate.begin(), segnate.end(), chiave);
            if (r.integer(segnata ? 1 : 2) == 0) {
                cambi.emplace_back(chiave, segnata ? 1 : 0);
            }
        }
    }
    if (cambi.empty()) {
        return;
    }
    Transaction transazione(lavoro);
    Statement segna = lavoro.prepare(QStringLiteral("UPDATE DatiTubi SET Passato = ? WHERE rowid = ?"));
    for (const auto& [chiave, passato] : cambi) {
        segna.run(passato, qint64(chiave));
    }
    transazione.commit();
}

} // namespace PercorsoLavoro
