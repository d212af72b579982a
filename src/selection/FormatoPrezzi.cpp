/*
 * Parses a price pattern into separators and a decimal count, then rebuilds an already rounded
 * number text with them. FormattaPrezzo takes the sign, whole digits and decimals from the output
 * of formatNumber, so rounding happens before any grouping. A pattern that LeggiFormattazione
 * rejects becomes an exception there.
 */
#include "selection/FormatoPrezzi.h"

#include "core/AppError.h"
#include "core/ErrorCodes.h"
#include "core/Rounding.h"

namespace catalogo {

namespace {

bool separatore(QChar c) {
    return !c.isDigit() && c != u'#';
}

} // namespace

std::optional<FormatoPrezzo> LeggiFormattazione(const QString& formattazione) {
    FormatoPrezzo formato;
    qsizetype i = 0;
    if (formattazione.startsWith(u'0')) {
        i = 1;
    } else if (formattazione.size() >= 5 && formattazione[0] == u'#' && separatore(formattazione[1]) &&
               formattazione.mid(2, 3) == QLatin1String("##0")) {
        formato.separatoreMigliaia = formattazione[1];
        i = 5;
    } else {
        return std::nullopt;
    }
    if (i < formattazione.size()) {
        // Whatever follows the integer part must be a separator plus at least one zero: "00" and
        // "0," are both rejected, while "0,0" gives one decimal.
        if (!separatore(formattazione[i]) || i + 1 == formattazione.size()) {
            return std::nullopt;
        }
        formato.separatoreDecimale = formattazione[i];
        for (qsizetype k = i + 1; k < formattazione.size(); ++k) {
            if (formattazione[k] != u'0') {
                return std::nullopt;
            }
            ++formato.decimali;
        }
        if (formato.separatoreDecimale == formato.separatoreMigliaia) {
            return std::nullopt;
        }
    }
    return formato;
}

QString FormattaPrezzo(double prezzo, const QString& formattazione) {
    const std::optional<FormatoPrezzo> formato = LeggiFormattazione(formattazione);
    if (!formato) {
        throw AppError(ErrorCodes::InvalidArgument,
                       QStringLiteral("Formato dei prezzi non valido: \"%1\".").arg(formattazione));
    }
    // formatNumber gives "-1234.50": sign, whole digits, '.', decimals.
    const QString testo = formatNumber(prezzo, formato->decimali);
    const bool negativo = testo.startsWith(u'-');
    const qsizetype punto = testo.indexOf(u'.');
    // The sign is left out so that it does not count as a digit: grouping "-123" whole would give
    // "-.123".
    QString interi = testo.mid(negativo ? 1 : 0, (punto < 0 ? testo.size() : punto) - (negativo ? 1 : 0));
    if (!formato->separatoreMigliaia.isNull()) {
        // Works from the right, so an insertion never shifts the positions still to come:
        // "1234567" gets a separator at 4, then at 1, giving "1.234.567"; "123" starts at 0 and
        // gets none.
        for (qsizetype k = interi.size() - 3; k > 0; k -= 3) {
            interi.insert(k, formato->separatoreMigliaia);
        }
    }
    QString risultato = (negativo ? QStringLiteral("-") : QString()) + interi;
    if (punto >= 0) {
        risultato += formato->separatoreDecimale + testo.mid(punto + 1);
    }
    return risultato;
}

} // namespace catalogo
