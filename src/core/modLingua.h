#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The language texts. Every text the user sees, apart from the fixed Italian ones, is an entry of one
// numbered table built into the program: the text numbered n (its Italian number, 1 to 846, and ours
// from 847 up) in a language is the entry n + the language's offset.
namespace modLingua {

// The languages' offsets: Italian, English, French, Spanish, Czech.
inline constexpr std::int16_t OffsetItaliano = 0;
inline constexpr std::int16_t OffsetInglese = 1000;
inline constexpr std::int16_t OffsetFrancese = 2000;
inline constexpr std::int16_t OffsetSpagnolo = 4000;
inline constexpr std::int16_t OffsetCeco = 9000;
inline constexpr std::array<std::int16_t, 5> OffsetLingue{OffsetItaliano, OffsetInglese, OffsetFrancese,
                                                          OffsetSpagnolo, OffsetCeco};

// The offset whose texts are shown for a language offset: the offset itself when it is one of the five,
// Italian for any other (a hand-edited settings file can hold any number).
std::int16_t OffsetEffettivo(int offset);

// The text numbered `numero` in the current language (the settings' OffsetLinguaCorrente). A number the
// table does not hold throws AppError 326.
QString Testo(int numero);

// The text numbered `numero` in the language of `offset` (a job's own language, for stored texts).
QString TestoInLingua(int numero, int offset);

// The table entry itself (a number with its offset already added), and whether it exists.
QString Voce(int voce);
bool EsisteVoce(int voce);

// A text's line feeds as the text boxes want them: a final line feed is dropped, the others stay.
QString ConvertiACapo(const QString& text);

// The help file of a language: HelpIT for Italian, HelpFR for French, HelpGB for every other language.
QString NomeFileGuida(int offset);

} // namespace modLingua
