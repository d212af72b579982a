// The plan commands by code: which class each code of StatoComando belongs to. A new command class
// gets its codes here, and its starter arms it with PlanEditor::ArmaComando.
#include "project/editor/comandi/Centrale.h"
#include "project/editor/comandi/Contorno.h"
#include "project/editor/comandi/Inserimento.h"
#include "project/editor/comandi/Testi.h"
#include "project/editor/comandi/Tubi.h"
#include "project/editor/comandi/USP.h"
#include "project/editor/comandi/Ventilari.h"
#include "project/editor/comandi/Vestizione.h"
#include "project/editor/comandi/Zona.h"

namespace {

// Each instantiation has the same signature whatever the class, so the table can hold them all as
// plain function pointers.
template <typename C> std::unique_ptr<ComandoPiano> crea(PlanEditor& editor, std::int16_t codice) {
    return std::make_unique<C>(editor, codice);
}

struct Famiglia {
    std::int16_t primo, ultimo; // its codes
    std::unique_ptr<ComandoPiano> (*crea)(PlanEditor&, std::int16_t);
};

// Both bounds are inclusive and no two ranges overlap, so the order of the rows does not affect
// the result; a new row must keep clear of the others. ComandoTesti takes two rows because the
// pipe and boiler room codes, 22 to 32, lie between its own.
constexpr Famiglia Famiglie[] = {
    {1, 2, crea<ComandoContorno>},
    {5, 6, crea<ComandoZona>},
    {7, 8, crea<ComandoRettangolo>},
    {9, 10, crea<ComandoLinea>},
    {11, 12, crea<ComandoPolilinea>},
    {13, 13, crea<ComandoSpostaVentilari>},
    {19, 20, crea<ComandoTesti>},
    {22, 30, crea<ComandoTubo>},
    {31, 32, crea<ComandoCentrale>},
    {33, 36, crea<ComandoTesti>},
    {37, 38, crea<ComandoSelezioneVentilari>},
    {39, 40, crea<ComandoFreccia>},
    {41, 42, crea<ComandoMisura>},
    {43, 44, crea<ComandoCancellaTubi>},
    {45, 47, crea<ComandoCollegaVentilari>},
    {49, 49, crea<ComandoSpostaUSP>},
};

} // namespace

// The caller owns the command returned. Code 34 falls in the row 33 to 36 and reaches ComandoTesti
// as 34, not as an offset in the row.
std::unique_ptr<ComandoPiano> ComandoPiano::perCodice(PlanEditor& editor, std::int16_t codice) {
    for (const Famiglia& f : Famiglie) {
        if (f.primo <= codice && codice <= f.ultimo) {
            return f.crea(editor, codice);
        }
    }
    // Codes in the gaps, such as 0, 21 or 48, end here.
    return nullptr;
}
