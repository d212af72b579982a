#include "jobbrowser/DossivaStrings.h"

#include <QHash>
#include <array>

namespace DossivaStrings {
namespace {

constexpr int BlockSize = 21; // texts 0 .. 20 of every block

using Block = std::array<const char*, BlockSize>;

// Offsets 0-18 are the control's classic texts; 19 and 20 report a paste or delete that could not be
// completed, which the browser tells the user instead of leaving a half-copied or half-deleted job unsaid.
constexpr Block Italian = {
    "Cerca in:",
    "Percorso:",
    "Nome file:",
    "Tipo file:",
    "L'unità selezionata non è pronta.",
    "Attenzione",
    "L'estensione assegnata al file è diversa da quella di default.\nAssegnare l'estensione di default ?",
    "Un file con lo stesso nome esiste già nella directory selezionata.\nSovrascriverlo ?",
    "Il file selezionato non esiste",
    "Nome",
    "Dimensione",
    "Tipo",
    "Modificato",
    "Solo files specifici (*.ppp)",
    "Tutti i files (*.*)",
    "Attenzione",
    "Cancellare il progetto selezionato ?",
    "Copia di ",
    "Copia (%d) di %s",
    "Impossibile copiare il progetto:\n%s",
    "Impossibile cancellare tutto il progetto. Rimangono:\n%s",
};

constexpr Block English = {
    "Search in:",
    "Path:",
    "File name:",
    "File Type:",
    "Selected drive is not ready",
    "Warning",
    "The extension assigned to the file is different from the default one\nReplace it with de default "
    "extension ?",
    "A file with the same name already exists in the selected directory.\nDo you want to overwrite it ?",
    "Selected file doesn't exist",
    "Name",
    "Dimension",
    "Type",
    "Modified",
    "Only specific files (*.ppp)",
    "All files (*.*)",
    "Warning",
    "Do you want to delete selected project ?",
    "Copy of ",
    "Copy (%d) of %s",
    "The project could not be copied:\n%s",
    "The project could not be deleted completely. Still there:\n%s",
};

constexpr Block French = {
    "Recherche in:",
    "Chemin:",
    "Nom de fichier:",
    "Type de fichier:",
    "Selected drive is not ready",
    "Avertissement",
    "The extension assigned to the file is different from the default one\nReplace it with de default "
    "extension ?",
    "Un fichier avec le même nom existe déjà dans l'annuaire choisi.\nVoulez-vous le recouvrir?",
    "Selected file doesn't exist",
    "Nom",
    "Dimension",
    "Type",
    "Modifié",
    "Seulement fichiers spécifiques (*.ppp)",
    "Tous les fichiers (*.*)",
    "Avertissement",
    "Voulez-vous supprimer le projet choisi?",
    "Copie de ",
    "Copie (%d) de %s",
    "Impossible de copier le projet:\n%s",
    "Impossible de supprimer tout le projet. Il reste:\n%s",
};

QHash<int, QString> buildTable() {
    QHash<int, QString> table;
    auto addBlock = [&table](int base, const Block& block) {
        for (int k = 0; k < BlockSize; ++k) {
            table.insert(base + k, QString::fromUtf8(block[k]));
        }
    };
    addBlock(1000, Italian);
    addBlock(2000, English);
    addBlock(3000, French);
    // The blocks for the host's other languages repeat the English one; only their look-in label and
    // the case of the type label differ.
    addBlock(4000, English);
    addBlock(5000, English);
    table.insert(4000, QStringLiteral("Search in:(de)"));
    table.insert(5000, QStringLiteral("Search in:(sp)"));
    table.insert(4003, QStringLiteral("File type:"));
    table.insert(5003, QStringLiteral("File type:"));
    return table;
}

} // namespace

QString text(int id) {
    static const QHash<int, QString> table = buildTable();
    return table.value(id);
}

QStringList popupMenu(int langOffset) {
    // One menu per block, with the same Italian commands in all of them.
    switch (langOffset) {
    case 0:
    case 1000:
    case 2000:
    case 3000:
    case 4000:
        return {QStringLiteral("&Elimina..."), QStringLiteral("&Copia"), QStringLiteral("&Incolla")};
    default:
        return {};
    }
}

} // namespace DossivaStrings
