// The zone command's snapping on a plan of 1,000 zones: the vertex search, the side search and the
// overlap test of one click, which must stay well below what a user notices (1 ms together).
#include "drawing/PlaneGeometry.h"

#include <benchmark/benchmark.h>

namespace {

// 1,000 zones of 8 x 6 m in a 40 x 25 grid with 2 m aisles, in centimetres (u = 100), stored as the
// zone command stores them, shifted by `offset`.
std::vector<VerticePoligono> thousandZones(double offset) {
    std::vector<VerticePoligono> zones;
    for (int k = 0; k < 1000; ++k) {
        const double x = (k % 40) * 1000.0 + offset;
        const double y = (k / 40) * 800.0;
        const QString name = QString::number(k + 1);
        const QString id = QString::number(5000 + k);
        zones.push_back({name, x, y, id});
        zones.push_back({name, x, y + 600, id});
        zones.push_back({name, x + 800, y + 600, id});
        zones.push_back({name, x + 800, y, id});
    }
    return zones;
}

// state.range(0): the zones' offset in thousandths. 370: two decimals, as clicks snapped to the grid
// or the outline leave them; 125: every x an exact half at the second decimal, the slow case of the
// rounding (it then decides on the decimal text).
void BM_ZoneClickOnThousandZones(benchmark::State& state) {
    const std::vector<VerticePoligono> plan = thousandZones(static_cast<double>(state.range(0)) / 1000);
    const double t = PlaneGeometry::OutlineSnapTolerance;
    for (auto _ : state) {
        // A click in the aisle past the last zone: every search runs through all zones. The side
        // search rounds the caller's array in place, so it works on a copy as the zone command does
        // after reading the zones again.
        state.PauseTiming();
        std::vector<VerticePoligono> zones = plan;
        state.ResumeTiming();
        double x = 39950, y = 19650;
        benchmark::DoNotOptimize(PlaneGeometry::TrovaVerticeVicino(x, y, zones, t));
        benchmark::DoNotOptimize(PlaneGeometry::PuntoSuLatoZona(x, y, zones, t));
        benchmark::DoNotOptimize(PlaneGeometry::VerificaSovrapposizioneZone(x, y, x + 40, y + 100, zones));
    }
}
BENCHMARK(BM_ZoneClickOnThousandZones)->Arg(370)->Arg(125)->Unit(benchmark::kMicrosecond);

} // namespace
