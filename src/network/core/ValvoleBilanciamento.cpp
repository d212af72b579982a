/*
 * Sorts the rows, gathers them in one pass into groups keyed by owning unit, then turns each group
 * with a non-zero sum into a valve row. Groups point into the sorted rows, so that vector must
 * stay unchanged after the sort.
 */
#include "network/core/ValvoleBilanciamento.h"

#include <algorithm>

std::vector<RigaValvola> ValvoleBilanciamento(std::vector<RigaTerminale> righe,
                                              const QHash<QString, QString>& unitaDellAttacco) {
    // Attachment ids compare as stored texts compare in the job database: code unit by code unit.
    std::stable_sort(righe.begin(), righe.end(), [](const RigaTerminale& a, const RigaTerminale& b) {
        const int c = QString::compare(a.IDEstremo, b.IDEstremo, Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.TipoDiRete < b.TipoDiRete;
    });
    struct Gruppo {
        const RigaTerminale* mandata = nullptr;
        const RigaTerminale* ritorno = nullptr;
        double dpBil = 0;
    };
    std::vector<Gruppo> gruppi;
    QHash<QString, std::size_t> gruppoDellUnita;
    for (const RigaTerminale& r : righe) {
        // An attachment without an owner is a group of its own; its key cannot be a unit's id.
        const auto unita = unitaDellAttacco.constFind(r.IDEstremo);
        const QString chiave = unita != unitaDellAttacco.cend() ? QStringLiteral("U") + *unita
                                                                : QStringLiteral("A") + r.IDEstremo;
        auto it = gruppoDellUnita.constFind(chiave);
        if (it == gruppoDellUnita.cend()) {
            // The hash keeps an index, not a pointer, because growing the vector can move the
            // groups.
            it = gruppoDellUnita.insert(chiave, gruppi.size());
            gruppi.emplace_back();
        }
        Gruppo& g = gruppi[*it];
        const RigaTerminale*& lato = r.TipoDiRete == 3 ? g.ritorno : g.mandata;
        // The first row in sorted order represents its side; later ones only add their drop.
        if (!lato) {
            lato = &r;
        }
        g.dpBil += r.DPBil;
    }
    std::vector<RigaValvola> valvole;
    for (const Gruppo& g : gruppi) {
        // Drops of 12 and 8 give one row of 20; 5 and -5 cancel and give none.
        if (g.dpBil == 0) {
            continue;
        }
        // A group is created only for a row, so without a supply row the return one is set.
        const RigaTerminale& prima = g.mandata ? *g.mandata : *g.ritorno;
        valvole.push_back({prima.Nodi, prima.Portata, g.dpBil});
    }
    return valvole;
}
