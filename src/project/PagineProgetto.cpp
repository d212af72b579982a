/*
 * Answers questions about the workflow pages by table lookup and plain rules, keeping no state of
 * its own. One constant table ties button, page, texts and picture together: button lookups index
 * it, page lookups first search it for the button. The enabled states live in an array the caller
 * keeps, which the update functions change in place.
 */
#include "project/PagineProgetto.h"

namespace PagineProgetto {

namespace {

// A row's position in the table is its button number, so reordering rows would renumber the
// buttons.
struct Pagina {
    int numero;
    int testoPulsante;
    int immagine;
    int testoTitolo;
};

// Buttons 0 to 6 in order.
constexpr std::array<Pagina, NumeroPulsanti> kPagine{{
    {1, 580, 1, 214},
    {2, 581, 2, 653},
    {3, 582, 3, 654},
    {4, 583, 4, 655},
    {6, 793, 7, 794},
    {7, 584, 5, 656},
    {8, 585, 6, 657},
}};

bool pulsanteValido(int pulsante) {
    return pulsante >= 0 && pulsante < NumeroPulsanti;
}

} // namespace

int PaginaDelPulsante(int pulsante) {
    return pulsanteValido(pulsante) ? kPagine[pulsante].numero : 0;
}

int PulsanteDellaPagina(int pagina) {
    for (int i = 0; i < NumeroPulsanti; ++i) {
        if (kPagine[i].numero == pagina) {
            return i;
        }
    }
    return -1;
}

int TestoPulsante(int pulsante) {
    return pulsanteValido(pulsante) ? kPagine[pulsante].testoPulsante : 0;
}

int ImmaginePulsante(int pulsante) {
    return pulsanteValido(pulsante) ? kPagine[pulsante].immagine : 0;
}

// Goes from page to button to title: page 6 is found at button 4 and gives 794, while page 5 gives
// -1 and so 0.
int TestoTitolo(int pagina) {
    const int p = PulsanteDellaPagina(pagina);
    return p < 0 ? 0 : kPagine[p].testoTitolo;
}

QString CodiceRiempimento(int pagina) {
    if (pagina == 2) {
        return QStringLiteral("1");
    }
    // Above 0, not from 0 up: page 1 sits on button 0 and must stay empty like an unknown page,
    // while page 6, on button 4, gets "7".
    if (PulsanteDellaPagina(pagina) > 0) {
        return QStringLiteral("7");
    }
    return {};
}

bool EvidenziaZona(int pagina) {
    return pagina == 3 || pagina == 4;
}

// Hidden items are listed too, so applying the list also hides what the previous page showed.
std::vector<VoceMenu> VisibilitaMenu(int p, bool L, int opzioneSfondo) {
    const bool disegno = p != 1;
    return {
        {QStringLiteral("mnLocale"), disegno},
        {QStringLiteral("mnDisegnaLocale"), p == 2},
        {QStringLiteral("mnCancellaLocale"), p == 2},
        {QStringLiteral("mnPilastri"), p == 2 && L},
        // Deleting pipes is offered on every page that shows the building menu.
        {QStringLiteral("mnCancellaTubi"), true},
        {QStringLiteral("mnZone"), p == 2 && L},
        {QStringLiteral("mnDisegno"), p == 2},
        {QStringLiteral("mnZoom"), disegno},
        {QStringLiteral("mnCollegamenti"), p == 7},
        {QStringLiteral("mnSettaAreaDisegno"), p == 2},
        {QStringLiteral("mnImpostaGriglia"), disegno},
        {QStringLiteral("mnDimensioneTestoTermostriscia"), disegno},
        {QStringLiteral("mnRiga3"), disegno},
        {QStringLiteral("mnNascondiLocale"), disegno},
        {QStringLiteral("mnNascondiZone"), disegno},
        {QStringLiteral("mnSelezioneMultiplaVentilari"), disegno},
        {QStringLiteral("mnSeparator7"), disegno},
        {QStringLiteral("mnMostraSfondo"), disegno && opzioneSfondo > 1},
    };
}

StatiPulsanti StatiApertura(bool statoBtn2, bool statoBtn3, bool statoBtn4, bool statoBtn7) {
    return {true, statoBtn2, statoBtn3, statoBtn4, statoBtn7, true, true};
}

void AggiornaPulsantiZone(StatiPulsanti& stati, bool localeDisegnato, int numeroZone) {
    if (!localeDisegnato) {
        return;
    }
    stati[2] = stati[3] = stati[4] = numeroZone > 0;
}

void AggiornaPulsanteCalcolo(StatiPulsanti& stati, int fluido) {
    // Written both ways, so a change back to fluid 0 enables the button again.
    stati[6] = fluido == 0;
}

} // namespace PagineProgetto
