#include "core/cRTF.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The bill of quantities of a large job is one long table: 10,000 rows of six cells must stay well under
// 100 ms, so writing a report never feels slow.
static void RtfTableTenThousandRows(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.rtf"));
    const QString texts[] = {QStringLiteral("Aerotermo a parete"),
                             QStringLiteral("12500"),
                             QStringLiteral("Unità"),
                             QStringLiteral("3"),
                             QStringLiteral("1.250,00"),
                             QStringLiteral("Città")};
    for (auto _ : state) {
        cRTF rtf;
        rtf.AutoOpen = false;
        rtf.OverWrite = true;
        rtf.setFileName(path);
        rtf.OnCell = [&](std::int16_t, std::int16_t row, std::int16_t cell, bool& cancel) {
            rtf.SetFont(0, 9, false, false, false, false);
            rtf.TextAdd(texts[cell - 1]);
            cancel = row == 10000;
        };
        rtf.CreateTable({30, 14, 14, 14, 14, 14}, true);
        rtf.CloseRTF();
    }
}
BENCHMARK(RtfTableTenThousandRows)->Unit(benchmark::kMillisecond);
