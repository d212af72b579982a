#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The workflow pages of the project window as data: which side-bar button shows which page, the page
// titles and button captions, the zone fill code and highlighting of each page, which window menus
// each page shows, and the enabled states of the side-bar buttons. The window applies them.
//
// Pages are 1 general data, 2 building and zones, 3 zone data, 4 unit-heater data, 6 door-curtain
// units, 7 pipe drawing, 8 pipe calculation; there is no page 5. Buttons are 0 to 6 in that order.
namespace PagineProgetto {

inline constexpr int NumeroPulsanti = 7; // buttons 0 to 6 (the bar's NumBottoni is 6)

// The page a button shows; 0 for a number that is no button.
int PaginaDelPulsante(int pulsante);
// The button of a page; -1 for no page (0 before the first page is shown) or page 5.
int PulsanteDellaPagina(int pagina);

// Side-bar button: caption text and picture (1-based image of the window's list).
int TestoPulsante(int pulsante);
int ImmaginePulsante(int pulsante);
// The page title text shown above the page.
int TestoTitolo(int pagina);

// Zone fill code of a drawing page: "1" filled on page 2, "7" outline only on the others; empty on
// page 1, which shows no plan.
QString CodiceRiempimento(int pagina);
// Pages 3 and 4: a row change of their grid highlights its zone.
bool EvidenziaZona(int pagina);

// One window menu item and whether it is shown.
struct VoceMenu {
    QString nome; // the item's object name (mnLocale, mnZoom, ...)
    bool visibile;
};
// Every menu item whose visibility the page sets, for page p, the building outline drawn (L) and the
// background option (1 none, 2 raster, 3 vector). Items not listed keep their visibility.
std::vector<VoceMenu> VisibilitaMenu(int pagina, bool localeDisegnato, int opzioneSfondo);

// Enabled states of the seven side-bar buttons.
using StatiPulsanti = std::array<bool, NumeroPulsanti>;
// When a job opens: 0, 5 and 6 enabled; 1 to 4 from the stored StatoBtn2, StatoBtn3, StatoBtn4,
// StatoBtn7.
StatiPulsanti StatiApertura(bool statoBtn2, bool statoBtn3, bool statoBtn4, bool statoBtn7);
// With the building outline drawn, buttons 2, 3 and 4 (zone pages) follow whether any zone exists;
// without an outline the states stay as they are.
void AggiornaPulsantiZone(StatiPulsanti& stati, bool localeDisegnato, int numeroZone);
// Button 6 (pipe calculation) exists for hot water only.
void AggiornaPulsanteCalcolo(StatiPulsanti& stati, int fluido);

} // namespace PagineProgetto
