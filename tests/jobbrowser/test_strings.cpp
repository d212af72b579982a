// The control's own string table: five blocks addressed by LangOffset.
#include "jobbrowser/DossivaStrings.h"

#include <gtest/gtest.h>

// An id is the block's offset plus the base id: 2000 + 1003 = 3003 must give the French "Type de
// fichier:".
TEST(DossivaStrings, EachOffsetReachesItsBlock) {
    struct Case {
        int offset;
        const char* lookIn;   // id 1000
        const char* fileType; // id 1003
        const char* warning;  // id 1005
        const char* copyOf;   // id 1017
        const char* copyNOf;  // id 1018
    };
    // The last two blocks carry English wording; only their first caption differs, by its "(de)"
    // or "(sp)" tag.
    const Case cases[] = {
        {0, "Cerca in:", "Tipo file:", "Attenzione", "Copia di ", "Copia (%d) di %s"},
        {1000, "Search in:", "File Type:", "Warning", "Copy of ", "Copy (%d) of %s"},
        {2000, "Recherche in:", "Type de fichier:", "Avertissement", "Copie de ", "Copie (%d) de %s"},
        {3000, "Search in:(de)", "File type:", "Warning", "Copy of ", "Copy (%d) of %s"},
        {4000, "Search in:(sp)", "File type:", "Warning", "Copy of ", "Copy (%d) of %s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DossivaStrings::text(c.offset + 1000), QString::fromUtf8(c.lookIn)) << c.offset;
        EXPECT_EQ(DossivaStrings::text(c.offset + 1003), QString::fromUtf8(c.fileType)) << c.offset;
        EXPECT_EQ(DossivaStrings::text(c.offset + 1005), QString::fromUtf8(c.warning)) << c.offset;
        EXPECT_EQ(DossivaStrings::text(c.offset + 1017), QString::fromUtf8(c.copyOf)) << c.offset;
        EXPECT_EQ(DossivaStrings::text(c.offset + 1018), QString::fromUtf8(c.copyNOf)) << c.offset;
        // The menu is asked for by the bare offset, with no id added, and its three Italian
        // entries are the same for all five blocks.
        EXPECT_EQ(DossivaStrings::popupMenu(c.offset), QStringList({"&Elimina...", "&Copia", "&Incolla"}))
            << c.offset;
    }
}

// Exact wording matters here, accents and line breaks included. The last check is on the French
// block: 3007 is offset 2000 plus id 1007.
TEST(DossivaStrings, TheItalianBlockKeepsItsWording) {
    EXPECT_EQ(DossivaStrings::text(1004), QString::fromUtf8("L'unità selezionata non è pronta."));
    EXPECT_EQ(DossivaStrings::text(1006),
              QString::fromUtf8("L'estensione assegnata al file è diversa da quella di "
                                "default.\nAssegnare l'estensione di default ?"));
    EXPECT_EQ(DossivaStrings::text(1014), "Tutti i files (*.*)");
    EXPECT_EQ(DossivaStrings::text(1016), "Cancellare il progetto selezionato ?");
    EXPECT_EQ(
        DossivaStrings::text(3007),
        QString::fromUtf8(
            "Un fichier avec le même nom existe déjà dans l'annuaire choisi.\nVoulez-vous le recouvrir?"));
}

TEST(DossivaStrings, OffsetsOutsideTheTableGiveNothing) {
    // 999 is just below the first id, 1021 falls between the first two blocks, and 6000 is where a
    // sixth block (5000 + 1000) would begin. The last two lie far beyond.
    for (int id : {999, 1021, 6000, 10000, 10018}) {
        EXPECT_TRUE(DossivaStrings::text(id).isEmpty()) << id;
    }
    // 5000 is the first multiple of 1000 after the last block's offset, 4000.
    EXPECT_TRUE(DossivaStrings::popupMenu(5000).isEmpty());
    EXPECT_TRUE(DossivaStrings::popupMenu(9000).isEmpty());
}
