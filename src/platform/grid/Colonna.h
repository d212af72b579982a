#pragma once

#include <QString>

namespace grid {

// A column a grid or a drop-down shows: the field of the bound query and its caption. A grid column may
// also carry a name of its own apart from its field (captions and styles find it by that name), stay
// hidden in its place, show numbers in a format ("0", "0.00": rounded as the formats round) and, in a
// grid over a query, take edits through the grid's cell writer.
struct Colonna {
    QString campo;
    QString titolo;
    QString nome = {};
    bool nascosta = false;
    QString formato = {};
    bool modificabile = false;

    QString nomeColonna() const { return nome.isEmpty() ? campo : nome; }
};

} // namespace grid
