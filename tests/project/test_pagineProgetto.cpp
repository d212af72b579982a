#include "project/PagineProgetto.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace PagineProgetto;

TEST(PagineProgetto, ButtonsAndPagesMapBothWaysWithoutPageFive) {
    const int pagine[] = {1, 2, 3, 4, 6, 7, 8};
    const int titoli[] = {214, 653, 654, 655, 794, 656, 657};
    const int testi[] = {580, 581, 582, 583, 793, 584, 585};
    const int immagini[] = {1, 2, 3, 4, 7, 5, 6};
    for (int b = 0; b < NumeroPulsanti; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(PaginaDelPulsante(b), pagine[b]);
        EXPECT_EQ(PulsanteDellaPagina(pagine[b]), b);
        EXPECT_EQ(TestoTitolo(pagine[b]), titoli[b]);
        EXPECT_EQ(TestoPulsante(b), testi[b]);
        EXPECT_EQ(ImmaginePulsante(b), immagini[b]);
    }
    EXPECT_EQ(PulsanteDellaPagina(5), -1);
    EXPECT_EQ(PulsanteDellaPagina(0), -1); // before the first page: no button pressed
    EXPECT_EQ(PaginaDelPulsante(7), 0);
    EXPECT_EQ(PaginaDelPulsante(-1), 0);

    EXPECT_EQ(CodiceRiempimento(2), QStringLiteral("1"));
    for (int p : {3, 4, 6, 7, 8}) {
        EXPECT_EQ(CodiceRiempimento(p), QStringLiteral("7"));
    }
    EXPECT_TRUE(CodiceRiempimento(1).isEmpty());
    EXPECT_TRUE(EvidenziaZona(3));
    EXPECT_TRUE(EvidenziaZona(4));
    EXPECT_FALSE(EvidenziaZona(2));
    EXPECT_FALSE(EvidenziaZona(8));
}

namespace {
QMap<QString, bool> menu(int p, bool L, int sfondo) {
    QMap<QString, bool> m;
    for (const VoceMenu& v : VisibilitaMenu(p, L, sfondo)) {
        m[v.nome] = v.visibile;
    }
    return m;
}
} // namespace

TEST(PagineProgetto, MenuTablePerPage) {
    // Page 1: no plan menus; Modifica holds only the options.
    auto m = menu(1, true, 3);
    for (const char* nome :
         {"mnLocale", "mnZone", "mnZoom", "mnDisegno", "mnCollegamenti", "mnSettaAreaDisegno",
          "mnImpostaGriglia", "mnDimensioneTestoTermostriscia", "mnRiga3", "mnNascondiLocale",
          "mnNascondiZone", "mnSelezioneMultiplaVentilari", "mnSeparator7", "mnMostraSfondo", "mnPilastri",
          "mnDisegnaLocale", "mnCancellaLocale"}) {
        EXPECT_FALSE(m.value(nome, true)) << nome;
    }

    // Page 2 with the outline drawn: everything of the building page.
    m = menu(2, true, 1);
    for (const char* nome :
         {"mnLocale", "mnDisegnaLocale", "mnCancellaLocale", "mnPilastri", "mnCancellaTubi", "mnZone",
          "mnDisegno", "mnZoom", "mnSettaAreaDisegno", "mnImpostaGriglia"}) {
        EXPECT_TRUE(m.value(nome)) << nome;
    }
    EXPECT_FALSE(m.value("mnCollegamenti"));
    EXPECT_FALSE(m.value("mnMostraSfondo")); // no background
    // Without the outline no pillars and no zones.
    m = menu(2, false, 1);
    EXPECT_FALSE(m.value("mnPilastri"));
    EXPECT_FALSE(m.value("mnZone"));
    EXPECT_TRUE(m.value("mnDisegnaLocale"));

    // Page 7: the connection menu; the building page's own items are gone.
    m = menu(7, true, 2);
    EXPECT_TRUE(m.value("mnCollegamenti"));
    EXPECT_TRUE(m.value("mnZoom"));
    EXPECT_TRUE(m.value("mnMostraSfondo"));
    EXPECT_FALSE(m.value("mnZone"));
    EXPECT_FALSE(m.value("mnDisegno"));
    EXPECT_FALSE(m.value("mnSettaAreaDisegno"));
    EXPECT_FALSE(m.value("mnDisegnaLocale"));

    // The background item follows the option on every drawing page.
    for (int p : {2, 3, 4, 6, 7, 8}) {
        EXPECT_FALSE(menu(p, true, 1).value("mnMostraSfondo")) << p;
        EXPECT_TRUE(menu(p, true, 3).value("mnMostraSfondo")) << p;
    }
}

TEST(PagineProgetto, SideBarStates) {
    StatiPulsanti s = StatiApertura(true, false, true, false);
    EXPECT_EQ(s, (StatiPulsanti{true, true, false, true, false, true, true}));

    // Without an outline the stored states stay.
    AggiornaPulsantiZone(s, false, 0);
    EXPECT_EQ(s, (StatiPulsanti{true, true, false, true, false, true, true}));
    // With an outline and no zone the zone pages lock, whatever was stored; a zone unlocks them.
    AggiornaPulsantiZone(s, true, 0);
    EXPECT_EQ(s, (StatiPulsanti{true, true, false, false, false, true, true}));
    AggiornaPulsantiZone(s, true, 2);
    EXPECT_EQ(s, (StatiPulsanti{true, true, true, true, true, true, true}));

    // Steam locks the pipe calculation only; pipe drawing stays reachable.
    AggiornaPulsanteCalcolo(s, 1);
    EXPECT_FALSE(s[6]);
    EXPECT_TRUE(s[5]);
    AggiornaPulsanteCalcolo(s, 0);
    EXPECT_TRUE(s[6]);
}
