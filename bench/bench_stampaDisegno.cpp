// Printing the plan from the plan page, the whole command: a 50,000-entity plan painted in the printing
// look apart from the screen and fitted on a PDF page. Expected under 2 s.
#ifdef VENTILARI_BENCH_PROJECT
#include "FinestraSuMaster.h"
#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingControl.h"
#include "platform/ui/PrinterChooser.h"
#include "project/StampaDisegno.h"
#include "reports/PlanPrintOptions.h"
#include "shell/kit/sdBar.h"

#include <QFileInfo>
#include <QPrinter>
#include <benchmark/benchmark.h>

namespace {

struct PdfInCartella : PrinterChooser {
    QString file;
    std::unique_ptr<QPrinter> choosePrinter(QWidget*, const QString&) override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        return printer;
    }
};

} // namespace

static void StampaDisegnoCinquantamila(benchmark::State& state) {
    FinestraSuMaster lavoro;
    mProgetto* w = lavoro.finestra.get();
    {
        // 45,000 lines and 5,000 texts over the 100 x 100 m area.
        DrawingControl& dbc = *w->DBC();
        DrawingCursor::OpenDatabase main(dbc, w->piano().percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
        for (int i = 0; i < 50000; ++i) {
            const double x = (i % 250) * 0.4, y = (i / 250) * 0.5;
            if (i % 10 == 0) {
                dbc.AddText(QString(), x, y, QStringLiteral("C"), 0.2, 0, 0, QStringLiteral("T%1").arg(i));
            } else {
                dbc.AddLine(QString(), x, y, x + 0.3, y + 0.3);
            }
        }
        main.close();
    }
    // The user prints from the plan page, with the plan on the screen.
    w->sdOptions()->BtnClick(1, QString());
    auto chooser = std::make_unique<PdfInCartella>();
    chooser->file = lavoro.dir.filePath(QStringLiteral("Pianta.pdf"));
    auto precedente = setPrinterChooser(std::move(chooser));
    PlanPrintOptions o;
    o.StampaDisegno = true;
    o.StampaTutto = true;
    o.StampaAdattato = true;
    o.TipoPenna = 1;
    for (auto _ : state) {
        StampaDisegno(*w, o);
    }
    setPrinterChooser(std::move(precedente));
    state.counters["PDF bytes"] = double(QFileInfo(lavoro.dir.filePath(QStringLiteral("Pianta.pdf"))).size());
}
BENCHMARK(StampaDisegnoCinquantamila)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
