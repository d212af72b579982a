/*
 * Sums the water held by units and pipes from the job's rows, and turns that sum and the stored
 * pump results into display texts. A missing number travels as an empty optional from the SQL
 * value to the text, so a result that is absent is shown as empty and not as zero.
 */
#include "network/DatiPompa.h"

#include "core/Database.h"
#include "core/Rounding.h"
#include "network/core/ContenutoAcqua.h"

#include <cmath>
#include <optional>
#include <vector>

namespace DatiPompa {

namespace {

// SQL's Sum gives NULL when there are no rows, so an empty table arrives here as no number, not as
// 0.
std::optional<double> numero(const QVariant& v) {
    if (v.isNull() || v.toString().isEmpty()) {
        return std::nullopt;
    }
    return Query::numberOf(v);
}

// An infinite or NaN value becomes an empty text, just like a missing one.
QString formato(std::optional<double> v) {
    return v && std::isfinite(*v) ? formatNumber(*v, 0) : QString();
}

} // namespace

double CalcolaContH2O(Database& lavoro) {
    // A group row holds the content of one unit of its model; the group has NumeroVentilari of them.
    const std::optional<double> ventilari = numero(
        lavoro.scalar(QStringLiteral("SELECT Sum(ContH2O * IFNULL(NumeroVentilari, 0)) FROM DatiVentilari")));
    const std::optional<double> usp =
        numero(lavoro.scalar(QStringLiteral("SELECT Sum(ContH2O) FROM DatiUSP")));
    std::vector<ContenutoAcqua::GruppoTubi> tubi;
    Query q = lavoro.query(QStringLiteral("SELECT Sum(LunghezzaTot) AS SommaDiLunghezzaTot, DITubo "
                                          "FROM DatiTubiCalcolo GROUP BY DITubo"));
    while (q.next()) {
        tubi.push_back({numero(q.value(QStringLiteral("SommaDiLunghezzaTot"))),
                        numero(q.value(QStringLiteral("DITubo")))});
    }
    return ContenutoAcqua::CalcolaContH2O(ventilari, usp, tubi);
}

Valori LeggiDatiPompa(Database& lavoro) {
    Query q = lavoro.query(
        QStringLiteral("SELECT PortataPompa, PrevalenzaPompa_A, PrevalenzaPompa_R FROM DatiGenerali"));
    Valori v;
    if (q.next()) {
        v.portata = formato(numero(q.value(QStringLiteral("PortataPompa"))));
        const auto a = numero(q.value(QStringLiteral("PrevalenzaPompa_A")));
        const auto r = numero(q.value(QStringLiteral("PrevalenzaPompa_R")));
        // Both parts are needed: 120 and 80 give "200", while 120 alone gives an empty text.
        v.prevalenza = a && r ? formato(*a + *r) : QString();
    }
    // Computed outside the row test, so the content is filled in even when DatiGenerali has no
    // row.
    v.contenuto = formatNumber(CalcolaContH2O(lavoro), 0);
    return v;
}

void CancellaDatiPompa(Database& lavoro) {
    // NULL rather than 0, because LeggiDatiPompa shows NULL as empty.
    lavoro.exec(QStringLiteral(
        "UPDATE DatiGenerali SET PortataPompa = NULL, PrevalenzaPompa_A = NULL, PrevalenzaPompa_R = NULL"));
}

} // namespace DatiPompa
