#include "core/Rounding.h"
#include "core/modGenerale.h"

#include <benchmark/benchmark.h>

// Numbers are read and formatted for every cell of every grid and drawing record: keep them cheap.
static void ValoreNumericoTypical(benchmark::State& state) {
    const QString text = QStringLiteral("1234,5678");
    for (auto _ : state) {
        benchmark::DoNotOptimize(modGenerale::ValoreNumerico(text));
    }
}
BENCHMARK(ValoreNumericoTypical);

static void FormatNumberTwoDecimals(benchmark::State& state) {
    double value = 2.675;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatNumber(value, 2));
    }
}
BENCHMARK(FormatNumberTwoDecimals);
