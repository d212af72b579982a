/*
 * Copies each catalogue pipe into a TuboCatalogo record, keeping the order received.
 */
#include "network/CatalogoTubi.h"

#include "selection/Catalogo.h"

std::vector<TuboCatalogo> TubiDelCatalogo(catalogo::Catalogo& catalogo, int offset) {
    std::vector<TuboCatalogo> tubi;
    for (const catalogo::Tubazione& t : catalogo.Tubazioni(offset)) {
        // Values are matched by position, so their order must follow TuboCatalogo's.
        tubi.push_back({t.idTubo, t.dNom, t.dInt, t.dExt, t.formulaDp, t.descrizione});
    }
    return tubi;
}
