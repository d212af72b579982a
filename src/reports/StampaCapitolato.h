#pragma once

#include <QString>
#include <optional>

class Relazione;

// The tender-text family: for every series and installation position among the job's unit-heater
// groups, the heading and six paragraphs of the text block that the general-data page's current choice
// (coil material, diffuser) selects.
namespace modCapitolato {

// A text block: the heading's text number and the first of its six paragraphs' numbers.
struct BloccoCapitolato {
    int titolo = 0;
    int primoParagrafo = 0;
    bool operator==(const BloccoCapitolato&) const = default;
};

// The block of one group: a first-series group ("Tarvo", compared exactly) takes the wall combo's index
// when its position is the wall text of the job's language, else the ceiling combo's; any other series
// takes the diffuser's. An index without a block (none selected, or the ceiling combo on the second
// series) gives none.
std::optional<BloccoCapitolato> BloccoPerGruppo(const QString& serie, const QString& posizione,
                                                int offsetLinguaLavoro, int indiceParete, int indiceSoffitto,
                                                int indiceTipoDiffusore);

} // namespace modCapitolato

// Writes the family into the run: nothing at all, not even a new section, for a job without groups.
void StampaCapitolato(Relazione& relazione);
