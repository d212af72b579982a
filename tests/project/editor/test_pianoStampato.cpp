// The plan a print paints apart from the screen, against the screen's own painting of the plan in the
// printing look, on the sample job: zones, unit heaters, door unit, boiler room, pipes and their numbers.
#include "LavoroEsempio.h"
#include "core/Progress.h"
#include "drawing/RiempimentoZone.h"

namespace {

// Shapes of a kind in the passes.
std::size_t contaForme(const std::vector<ShapeList>& passi, PlanShape::Kind tipo) {
    std::size_t n = 0;
    for (const ShapeList& passo : passi) {
        n += static_cast<std::size_t>(std::count_if(passo.shapes.begin(), passo.shapes.end(),
                                                    [tipo](const PlanShape& s) { return s.kind == tipo; }));
    }
    return n;
}

} // namespace

// Whatever the screen shows (grid on, zones filled, numbers shown or not), the print is the plan the
// screen would paint with the grid off and every zone coded as an outline: the same passes, shape for
// shape; and the screen and the drawings are left as they were.
TEST_F(LavoroEsempioTest, ThePrintedPlanIsTheScreensPlanInThePrintingLook) {
    const auto cartella = copia();
    apri(cartella->path());
    struct Caso {
        const char* nome;
        bool numeri;
    } casi[] = {{"numbers shown", true}, {"numbers hidden", false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ImpostazioniDisegno& d = piano.Disegno();
        d.GrigliaAttiva = true;
        d.MostraNumeriAndata = d.MostraNumeriRitorno = d.MostraNumeriTermo = c.numeri;
        piano.ImpostaRiempimentoZone(RiempimentoZone::CodicePieno);
        const std::vector<ShapeList> schermo = dbc.passes();

        Progress progress;
        const std::vector<ShapeList> stampa = piano.PassiDiStampa(QString(), progress);
        EXPECT_TRUE(dbc.passes() == schermo);
        EXPECT_GE(contaForme(stampa, PlanShape::Outline), 3u) << "the three zones";
        EXPECT_EQ(contaForme(stampa, PlanShape::Fill), 0u);

        // The screen in the printing look, as the drawing's zone codes and the grid switch make it.
        d.GrigliaAttiva = false;
        piano.ImpostaRiempimentoZone(RiempimentoZone::CodiceContorno);
        EXPECT_TRUE(stampa == dbc.passes());
    }
}
