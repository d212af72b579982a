#include "network/PercorsoLavoro.h"

#include "core/Database.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace PercorsoLavoro {

namespace {

std::int16_t tipo(const Query& q, const char* campo) {
    const double x = std::nearbyint(q.number(QLatin1String(campo)));
    if (!(x >= std::numeric_limits<std::int16_t>::min() && x <= std::numeric_limits<std::int16_t>::max())) {
        return 0;
    }
    return std::int16_t(x);
}

double numero(const Query& q, const char* campo) {
    const double x = q.number(QLatin1String(campo));
    return std::isfinite(x) ? x : 0;
}

QString testo(const Query& q, const char* campo) {
    return q.text(QLatin1String(campo)).trimmed();
}

} // namespace

LineeInMemoria LeggiLinee(Database& lavoro) {
    LineeInMemoria linee;
    Query q = lavoro.query(
        QStringLiteral("SELECT rowid AS Chiave, id_grafico, OrdineSegmento, Tipologia, VX1, VY1, "
                       "VX2, VY2, Lunghezza, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, "
                       "id_graficoNodoF, DBGraficoNodoF, TipoNodoF FROM DatiTubi ORDER BY rowid"));
    while (q.next()) {
        LineaMemorizzata l;
        l.chiave = q.value(QStringLiteral("Chiave")).toLongLong();
        l.idGrafico = testo(q, "id_grafico");
        const double ordine = std::nearbyint(q.number(QStringLiteral("OrdineSegmento")));
        l.ordineSegmento =
            std::abs(ordine) <= std::numeric_limits<std::int32_t>::max() ? std::int32_t(ordine) : 0;
        l.tipologia = tipo(q, "Tipologia");
        l.vx1 = numero(q, "VX1");
        l.vy1 = numero(q, "VY1");
        l.vx2 = numero(q, "VX2");
        l.vy2 = numero(q, "VY2");
        l.lunghezza = numero(q, "Lunghezza");
        l.idNodoI = testo(q, "id_graficoNodoI");
        l.dbNodoI = testo(q, "DBGraficoNodoI");
        l.tipoNodoI = tipo(q, "TipoNodoI");
        l.idNodoF = testo(q, "id_graficoNodoF");
        l.dbNodoF = testo(q, "DBGraficoNodoF");
        l.tipoNodoF = tipo(q, "TipoNodoF");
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
        terminali.AggiungiVentilaro({testo(v, "Attacco1"), testo(v, "Attacco2"), numero(v, "Dp"),
                                     numero(v, "Portata"), v.text(QStringLiteral("Numero"))});
    }
    Query u = lavoro.query(QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, DpUSP, PortataUSP, "
                                          "NumeroVentilaroSuDisegno FROM DatiUSP ORDER BY rowid"));
    while (u.next()) {
        terminali.AggiungiUSP({testo(u, "id_graficoAttacco1"), testo(u, "id_graficoAttacco2"),
                               numero(u, "DpUSP"), numero(u, "PortataUSP"),
                               u.text(QStringLiteral("NumeroVentilaroSuDisegno"))});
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
