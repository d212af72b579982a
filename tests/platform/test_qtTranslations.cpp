// Qt's own dialog texts follow the program's language.
#include "core/modLingua.h"
#include "platform/ui/QtTranslations.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Builds a new box on each call, so the button takes its text from the translation installed at
// that moment. The ampersand that marks the keyboard shortcut is removed, leaving the bare word to
// compare.
QString cancelText() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
}
} // namespace

TEST(QtTranslations, LoadForEveryLanguageAndChangeTheStandardButtons) {
    struct Case {
        int offset;
        const char* code;
        const char* cancel;
    };
    const Case cases[] = {
        {modLingua::OffsetItaliano, "it", "Annulla"}, {modLingua::OffsetInglese, "en", "Cancel"},
        {modLingua::OffsetFrancese, "fr", "Annuler"}, {modLingua::OffsetSpagnolo, "es", "Cancelar"},
        {modLingua::OffsetCeco, "cs", "Zrušit"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QtTranslations::languageCode(c.offset), QString::fromUtf8(c.code));
        // A failed install ends the whole test here, as the button text would then say nothing
        // about this language.
        ASSERT_TRUE(QtTranslations::install(c.offset)) << c.code;
        EXPECT_EQ(cancelText(), QString::fromUtf8(c.cancel)) << c.code;
    }
    // A change replaces the earlier language rather than stacking on it.
    QtTranslations::install(modLingua::OffsetItaliano);
    // Italian goes in first so that a leftover translation would show up as "Annulla" in the next
    // check.
    QtTranslations::install(modLingua::OffsetInglese);
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
    EXPECT_EQ(QtTranslations::languageCode(1234), QStringLiteral("it")); // unknown: Italian
}
