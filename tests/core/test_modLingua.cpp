#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/modLingua.h"

#include <gtest/gtest.h>

using namespace modLingua;

namespace {

// Sets the current language for the life of the scope.
class LanguageScope {
public:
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
        EXPECT_NE(Testo(847), Voce(847));
    }
    {
        // An offset without texts shows the Italian ones.
        LanguageScope other(5);
        EXPECT_EQ(Testo(67), "Attenzione");
        EXPECT_EQ(TestoInLingua(67, 3000), "Attenzione");
    }
}

TEST(StringTable, UnusedNumbersAreFailures) {
    for (int voce : {19, 414, 1019, 9414, 0, 847 + 100000}) {
        SCOPED_TRACE(voce);
        EXPECT_FALSE(EsisteVoce(voce));
        try {
            Voce(voce);
            FAIL() << "no failure";
        } catch (const AppError& error) {
            EXPECT_EQ(error.number(), ErrorCodes::ResourceNotFound);
        }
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
    EXPECT_EQ(NomeFileGuida(4000), "HelpGB.html");
    EXPECT_EQ(NomeFileGuida(9000), "HelpGB.html");
    EXPECT_EQ(NomeFileGuida(7), "HelpGB.html");
}
