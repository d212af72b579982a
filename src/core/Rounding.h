#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

// The number semantics that stored results depend on. One helper per rule; use these everywhere.

// Decimal digits of a value as the program sees it: its 15-significant-digit decimal form.
// Rounding applies to these digits, so 2.675 (stored as 2.67499999...) rounds to 2.68 as a user expects.

// The value rounded to `decimals` places as the formats "0", "0.0", "0.00", "0.000" round it:
// half away from zero on the 15-significant-digit decimal form.
double formatRound(double value, int decimals);

// The same rounding written as text with a decimal point and exactly `decimals` places
// ("0.00" of 2.675 gives "2.68"; "0" of -0.4 gives "0").
QString formatNumber(double value, int decimals);

// The same as the format "#.00" (with `decimals` places) writes it: no digit before the point when the
// whole part is 0 ("0.5" gives ".50", "-0.5" gives "-.50").
QString formatNumberNoLeadingZero(double value, int decimals);

// Conversion of a real to a 16-bit integer, rounding half to even; outside -32768..32767 it raises
// the overflow error (6) instead of wrapping.
std::int16_t CInt(double value);

// The same for a 32-bit integer.
std::int32_t CLng(double value);

// The same for a 64-bit integer: for counts that outgrow 32 bits (snap nodes of a fine step on a large
// plan). A value that is not a number also raises the overflow error.
std::int64_t CLngLng(double value);

// The largest whole number not greater than the value (floor), as a double.
double Int(double value);

// A whole number narrowed to 16 bits; outside the range it raises the overflow error (6).
std::int16_t toInt16(long long value);

// The general form of a number: at most 15 significant digits, a decimal point, no trailing zeros,
// exponent form ("1E+15", "1.5E-05") from 1E15 up and below 0.0001. Independent of the locale.
QString generalFormat(double value);

// A stored value as a report prints it: a text as it is, a number in its general form (up to 15
// significant digits, no grouping, no trailing zeros) with the decimal separator of `locale`, Null as the
// empty text.
QString TestoValore(const QVariant& valore, const QLocale& locale);

// The same under a number pattern of `decimali` places ("0", "0.0", …): the number rounded as the
// pattern rounds it (formatNumber), with the decimal separator of `locale`. Null prints as the empty
// text; a text that is not a number prints as it is.
QString TestoValore(const QVariant& valore, int decimali, const QLocale& locale);

// A number text that TestoValore wrote in `locale`, read back at the precision it was written with: the
// locale's decimal separator, no grouping, the general form's exponent. None for the empty text or a text
// that is not such a number.
std::optional<double> ValoreTestoValore(const QString& testo, const QLocale& locale);
