/*
 * Checks the numbered text table behind modLingua. A text is found by adding a language offset to
 * a base number, so 67 is Italian and 1067 its English form; Testo takes the offset from the
 * shared settings, TestoInLingua takes it as an argument, and Voce wants the full number.
 * LanguageScope changes those shared settings for a few lines and puts them back. The remaining
 * tests walk whole blocks to keep the languages in step with the Italian one.
 */
#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/modLingua.h"
#include "support/Errors.h"

#include <QSet>
#include <gtest/gtest.h>
#include <vector>

using namespace modLingua;

namespace {

// Sets the current language for the life of the scope.
class LanguageScope {
public:
    // The old offset is saved in the initializer, before the body overwrites it; nested scopes
    // therefore unwind correctly, innermost first.
    explicit LanguageScope(std::int16_t offset)
        : previous_(modGenerale::impostazioni().OffsetLinguaCorrente) {
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = offset;
    }
    ~LanguageScope() { modGenerale::impostazioniModificabili().OffsetLinguaCorrente = previous_; }

private:
    std::int16_t previous_;
};

} // namespace

TEST(StringTable, LookupAddsTheCurrentOffset) {
    {
        LanguageScope it(0);
        EXPECT_EQ(Testo(67), "Attenzione");
        EXPECT_EQ(Testo(183), "&File");
        EXPECT_EQ(Testo(46), "Calcolo della resa dati numero di apparecchi e grandezza ");
    }
    {
        LanguageScope en(1000);
        EXPECT_EQ(Testo(847), Voce(1847));
        // Must differ from the Italian text, otherwise a silent fallback to Italian would go
        // unnoticed.
        EXPECT_NE(Testo(847), Voce(847));
    }
    {
        // An offset without texts shows the Italian ones.
        LanguageScope other(5);
        EXPECT_EQ(Testo(67), "Attenzione");
        // The same fallback holds when the offset is passed in instead of read from the settings.
        EXPECT_EQ(TestoInLingua(67, 3000), "Attenzione");
    }
}

TEST(StringTable, UnusedNumbersAreFailures) {
    // 19 and 414 are gaps in the numbering, and 1019 and 9414 are the same gaps in other blocks.
    // Voce throws on them, while Testo falls back to Italian when only the language's own text is
    // absent.
    for (int voce : {19, 414, 1019, 9414, 0, 847 + 100000}) {
        SCOPED_TRACE(voce);
        EXPECT_FALSE(EsisteVoce(voce));
        EXPECT_TRUE(throwsAppError(ErrorCodes::ResourceNotFound, [&] { Voce(voce); }));
    }
}

TEST(StringTable, ConvertiACapoDropsOnlyTheFinalLineFeed) {
    const std::pair<QString, QString> cases[] = {
        {"abc", "abc"}, {"a\nb", "a\nb"}, {"a\n", "a"}, {"a\n\nb", "a\n\nb"}, {"a\n\n", "a\n"}, {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(ConvertiACapo(in), out) << in.toStdString();
    }
}

TEST(StringTable, HelpFileByLanguage) {
    EXPECT_EQ(NomeFileGuida(0), "HelpIT.html");
    EXPECT_EQ(NomeFileGuida(1000), "HelpGB.html");
    EXPECT_EQ(NomeFileGuida(2000), "HelpFR.html");
    // Offset 4000 has texts in the table, yet its guide is the English one, just as for the
    // unknown offset 7.
    EXPECT_EQ(NomeFileGuida(4000), "HelpGB.html");
    EXPECT_EQ(NomeFileGuida(9000), "HelpGB.html");
    EXPECT_EQ(NomeFileGuida(7), "HelpGB.html");
}

TEST(StringTable, EveryBlockHoldsTheSameNumbers) {
    for (std::int16_t offset : OffsetLingue) {
        SCOPED_TRACE(offset);
        int count = 0;
        for (int n = 1; n <= 846; ++n) {
            const bool expected = n != 19 && n != 414;
            // 846 numbers less the two gaps give the 844 counted below.
            EXPECT_EQ(EsisteVoce(n + offset), expected) << n;
            count += EsisteVoce(n + offset) ? 1 : 0;
        }
        EXPECT_EQ(count, 844);
        // Texts of our own from 847 up exist in every language as well.
        for (int n = 847; EsisteVoce(n); ++n) {
            EXPECT_TRUE(EsisteVoce(n + offset)) << n;
        }
    }
}

TEST(StringTable, TranslationsKeepAccessKeysAndBlanksAtTheEnds) {
    // Below 847 the loop has to step over the gaps; from 847 on, the first absent number ends it.
    for (int n = 1; EsisteVoce(n) || n < 847; ++n) {
        if (!EsisteVoce(n)) {
            continue;
        }
        const QString italian = Voce(n);
        for (std::int16_t offset : OffsetLingue) {
            const QString text = Voce(n + offset);
            SCOPED_TRACE(QString("%1: %2").arg(n + offset).arg(text).toStdString());
            EXPECT_FALSE(text.isEmpty());
            EXPECT_FALSE(text.contains('\n') || text.contains('\r') || text.contains('\t'));
            // An ampersand marks the access key, so a translation must have as many as the Italian
            // text, neither losing nor adding one.
            EXPECT_EQ(text.count('&'), italian.count('&'));
            EXPECT_EQ(text.startsWith(' '), italian.startsWith(' '));
            EXPECT_EQ(text.endsWith(' '), italian.endsWith(' '));
        }
    }
}

TEST(StringTable, StoredTextsAreUniqueWithinEachLanguage) {
    // A job stores these texts and later compares them with the table: two equal texts in one language
    // would make the stored choice ambiguous.
    const std::vector<std::vector<int>> groups = {
        {103, 104}, {59, 60}, {706, 707, 708, 709}, {153, 154, 155, 156}, {698, 699, 700}, {222, 225},
    };
    for (std::int16_t offset : OffsetLingue) {
        for (const auto& group : groups) {
            // A fresh set for each group: equal texts are a problem only among choices of the same
            // group.
            QSet<QString> seen;
            for (int n : group) {
                const QString text = TestoInLingua(n, offset);
                EXPECT_FALSE(seen.contains(text)) << offset << ": " << text.toStdString();
                seen.insert(text);
            }
        }
    }
}

TEST(StringTable, KnownWordings) {
    // Numbers are offset plus base, so 4761 is base 761 in block 4000. Text 770 reads the same in
    // blocks 0 and 9000.
    const std::pair<int, QString> cases[] = {
        {67, "Attenzione"},
        {1067, "Warning"},
        {1060, "Horizontal"},
        {1706, "Single"},
        {539, "Lingua:"},
        {2539, "Langue:"},
        {684, "Esce dal programma"},
        {1398, "Total discounted"},
        {770, "TotaleScontatoVentor"},
        {9770, "TotaleScontatoVentor"},
        {4761, "TotaleScontatoDiff"},
        {237, " Lato [m]"},
        {103, "a soffitto"},
        {104, "a parete"},
    };
    for (const auto& [voce, text] : cases) {
        EXPECT_EQ(Voce(voce), text) << voce;
    }
    LanguageScope czech(9000);
    EXPECT_EQ(Testo(67), Voce(9067));
}
