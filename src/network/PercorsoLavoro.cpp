#include "network/PercorsoLavoro.h"

#include "core/Database.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace PercorsoLavoro {

namespace {

// The readers take a column by its place in the SELECT: the walk reads every row of the table.
std::int16_t tipo(const Query& q, int colonna) {
    const double x = std::nearbyint(Query::numberOf(q.value(colonna)));
    if (!(x >= std::numeric_limits<std::int16_t>::min() && x <= std::numeric_limits<std::int16_t>::max())) {
        return 0;
    }
    return std::int16_t(x);
}

double numero(const Query& q, int colonna) {
    const double x = Query::numberOf(q.value(colonna));
    return std::isfinite(x) ? x : 0;
}

QString testo(const Query& q, int colonna) {
    return q.value(colonna).toString().trimmed();
}

} // namespace

LineeInMemoria LeggiLinee(Database& lavoro) {
    LineeInMemoria linee;
    Query q = lavoro.query(
        QStringLiteral("SELECT rowid, id_grafico, OrdineSegmento, Tipologia, VX1, VY1, VX2, VY2, "
                       "Lunghezza, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, id_graficoNodoF, "
                       "DBGraficoNodoF, TipoNodoF FROM DatiTubi ORDER BY rowid"));
    while (q.next()) {
        LineaMemorizzata l;
        l.chiave = q.value(0).toLongLong();
        l.idGrafico = testo(q, 1);
        const double ordine = std::nearbyint(Query::numberOf(q.value(2)));
        l.ordineSegmento =
            std::abs(ordine) <= std::numeric_limits<std::int32_t>::max() ? std::int32_t(ordine) : 0;
        l.tipologia = tipo(q, 3);
        l.vx1 = numero(q, 4);
        l.vy1 = numero(q, 5);
        l.vx2 = numero(q, 6);
        l.vy2 = numero(q, 7);
        l.lunghezza = numero(q, 8);
        l.idNodoI = testo(q, 9);
        l.dbNodoI = testo(q, 10);
        l.tipoNodoI = tipo(q, 11);
        l.idNodoF = testo(q, 12);
        l.dbNodoF = testo(q, 13);
        l.tipoNodoF = tipo(q, 14);
        linee.righe().push_back(std::move(l));
    }
    return linee;
}

TerminaliInMemoria LeggiTerminali(Database& lavoro) {
    TerminaliInMemoria terminali;
    Query v = lavoro.query(QStringLiteral(
        "SELECT g.id_graficoAttacco1 AS Attacco1, g.id_graficoAttacco2 AS Attacco2, "
        "v.\"DP Ventilaro\" AS Dp, v.PortataAcqua AS Portata, g.NumeroVentilaroSuDisegno AS Numero "
        "FROM DatiGraficiVentilari g JOIN DatiVentilari v ON v.ID = g.ID_Ventilaro ORDER BY g.rowid"));
    while (v.next()) {
        terminali.AggiungiVentilaro(
            {testo(v, 0), testo(v, 1), numero(v, 2), numero(v, 3), v.value(4).toString()});
    }
    Query u = lavoro.query(QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, DpUSP, PortataUSP, "
                                          "NumeroVentilaroSuDisegno FROM DatiUSP ORDER BY rowid"));
    while (u.next()) {
        terminali.AggiungiUSP({testo(u, 0), testo(u, 1), numero(u, 2), numero(u, 3), u.value(4).toString()});
    }
    return terminali;
}

void SegnaPassate(Database& lavoro, std::span<const std::int64_t> chiavi) {
    if (chiavi.empty()) {
        return;
    }
    // The keys travel as one bound list, however many there are.
    QStringList lista;
    lista.reserve(qsizetype(chiavi.size()));
    for (const std::int64_t k : chiavi) {
        lista << QString::number(k);
    }
    lavoro.exec(
        QStringLiteral("UPDATE DatiTubi SET Passato = 1 WHERE rowid IN (SELECT value FROM json_each(?))"),
        {QLatin1Char('[') + lista.join(QLatin1Char(',')) + QLatin1Char(']')});
}

} // namespace PercorsoLavoro
