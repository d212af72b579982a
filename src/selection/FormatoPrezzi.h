#pragma once

#include <QChar>
#include <QString>
#include <optional>

// The price format of a currency, ValutePrezzi.Formattazione in the catalogue. The text is a pattern:
//   integer part:  "0" (no grouping) or "#" G "##0" (digits grouped by three, G the separator);
//   decimal part:  nothing (whole units) or D followed by one "0" per decimal (D the decimal separator).
// So "#.##0,00" writes 1234.5 as "1.234,50", "#,##0.00" as "1,234.50", "# ##0" as "1 235" and "0.00" as
// "1234.50". Separators are any character other than a digit or '#'. A price is rounded to the
// decimals half away from zero, as every stored number of the program.
namespace catalogo {

struct FormatoPrezzo {
    QChar separatoreMigliaia; // null: no grouping
    QChar separatoreDecimale; // null: no decimals
    int decimali = 0;
};

// The format a pattern describes; none when the text is not such a pattern.
std::optional<FormatoPrezzo> LeggiFormattazione(const QString& formattazione);

// A price written with its currency's pattern. A text that is no pattern throws error 5 naming it.
QString FormattaPrezzo(double prezzo, const QString& formattazione);

} // namespace catalogo
