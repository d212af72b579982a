/*
 * Writes the tender texts, one block for a group of series and position found in DatiVentilari. A
 * lookup without side effects turns the group and the combos' indexes into a title number and a
 * first paragraph number, and the printing loop takes six consecutive texts from there. A group
 * for which the lookup gives nothing is passed over.
 */
#include "reports/StampaCapitolato.h"

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/cRTF.h"
#include "core/modLingua.h"
#include "reports/Relazione.h"
#include "reports/ReportHost.h"
#include "reports/TabelleRelazione.h"

using modLingua::Testo;

namespace modCapitolato {

namespace {

// The second number is the first of six consecutive paragraphs, so it steps by six: 712 to 717,
// then 718 to 723. No selection (-1) and the ceiling's index 2 give no block.
std::optional<BloccoCapitolato> bloccoTarvo(int indice) {
    switch (indice) {
    case 0:
        return BloccoCapitolato{748, 712}; // steel coil tubes
    case 1:
        return BloccoCapitolato{749, 718}; // copper coil tubes
    default:
        return std::nullopt;
    }
}

// Diffusers 0 and 1 share one block; an index outside 0 to 4, such as -1, gives none.
std::optional<BloccoCapitolato> bloccoQuilmen(int indiceDiffusore) {
    switch (indiceDiffusore) {
    case 0:
    case 1:
        return BloccoCapitolato{750, 724};
    case 2:
        return BloccoCapitolato{751, 730};
    case 3:
        return BloccoCapitolato{752, 736};
    case 4:
        return BloccoCapitolato{753, 742};
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<BloccoCapitolato> BloccoPerGruppo(const QString& serie, const QString& posizione,
                                                int offsetLinguaLavoro, int indiceParete, int indiceSoffitto,
                                                int indiceTipoDiffusore) {
    if (serie == QLatin1String("Tarvo")) {
        // The position is compared as text in the job's language, hence the offset; anything other
        // than text 104 counts as ceiling. Other series ignore the position and go by the diffuser
        // alone.
        const bool parete = JobDatabase::isJobText(posizione, 104, offsetLinguaLavoro);
        return bloccoTarvo(parete ? indiceParete : indiceSoffitto);
    }
    return bloccoQuilmen(indiceTipoDiffusore);
}

} // namespace modCapitolato

void StampaCapitolato(Relazione& relazione) {
    Database& db = relazione.db();
    // One row per series and position, the series in name order and the positions in theirs.
    const SorgenteRighe gruppi = SorgenteRighe::leggi(
        db, QStringLiteral("SELECT Serie, Posizione FROM DatiVentilari GROUP BY Serie, Posizione "
                           "ORDER BY Serie, Posizione"));
    // Leaving before the page header keeps the content count unchanged, so CreaRelazioneRtf can
    // name this family as empty.
    if (gruppi.conta() == 0) {
        return;
    }
    cRTF& rtf = relazione.rtf();
    ReportHost& host = relazione.host();
    // The choices as the general-data page shows them now, saved or not.
    const int parete = host.IndiceParete();
    const int soffitto = host.IndiceSoffitto();
    const int diffusore = host.IndiceTipoDiffusore();
    const int offsetLavoro = JobDatabase::OffsetLinguaLavoro(db);

    rtf.NewSection();
    rtf.Section(0);
    relazione.ScriviIntestazionePagina(Testo(383));

    rtf.SetSpace(1, 100);
    relazione.ScriviParagrafo(Testo(384), 13, true, 1, 2);
    rtf.EndBold();
    rtf.NewLine(true);

    for (int g = 0; g < gruppi.conta(); ++g) {
        // Comes before the lookup, so a group without a block also moves the progress and can be
        // stopped at.
        relazione.Avanza();
        const auto blocco =
            modCapitolato::BloccoPerGruppo(gruppi.valore(g, QStringLiteral("Serie")).toString(),
                                           gruppi.valore(g, QStringLiteral("Posizione")).toString(),
                                           offsetLavoro, parete, soffitto, diffusore);
        if (!blocco) {
            continue;
        }
        // Set again for each group, as the last paragraph of the one before left 100.
        rtf.SetSpace(1, 50);
        relazione.ScriviParagrafo(Testo(blocco->titolo), 14, false, 1, 2);
        rtf.NewLine(true);
        // Five paragraphs with an empty line after each, and the last one spaced from what follows.
        for (int p = 0; p < 5; ++p) {
            relazione.ScriviParagrafo(Testo(blocco->primoParagrafo + p), 12, false, 1, 0);
            rtf.NewLine(true);
            rtf.NewLine(true);
        }
        rtf.SetSpace(1, 100);
        relazione.ScriviParagrafo(Testo(blocco->primoParagrafo + 5), 12, false, 1, 0);
        rtf.NewLine(true);
    }
    rtf.Section(1);
}
