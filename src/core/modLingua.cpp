#include "core/modLingua.h"

#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/SafeFile.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <algorithm>

namespace modLingua {

namespace {
// The safe file path gives the common causes of a failed write in the user's language.
[[maybe_unused]] const bool reasonsHandedOver = (SafeFile::setReasonTexts(&Testo), true);

// The table is one tab-separated text file compiled into the program: a line per Italian number with
// the number and its text in Italian, English, French, Spanish and Czech, in the order of OffsetLingue.
// No text holds a tab or a line break; blanks at either end are part of the text.
const QHash<int, QString>& table() {
    static const QHash<int, QString> entries = [] {
        QHash<int, QString> result;
        QFile file(QStringLiteral(":/strings/testi.tsv"));
        if (!file.open(QIODevice::ReadOnly)) {
            return result;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
                continue;
            }
            const QStringList fields = line.split(QLatin1Char('\t'));
            bool ok = false;
            const int number = fields.value(0).toInt(&ok);
            if (!ok || number <= 0 || number >= OffsetInglese) {
                continue;
            }
            for (size_t language = 0; language < OffsetLingue.size(); ++language) {
                const auto column = static_cast<qsizetype>(language) + 1;
                if (column < fields.size() && !fields[column].isEmpty()) {
                    result.insert(number + OffsetLingue[language], fields[column]);
                }
            }
        }
        return result;
    }();
    return entries;
}

} // namespace

std::int16_t OffsetEffettivo(int offset) {
    const bool known = std::find(OffsetLingue.begin(), OffsetLingue.end(), offset) != OffsetLingue.end();
    return known ? static_cast<std::int16_t>(offset) : OffsetItaliano;
}

QString Voce(int voce) {
    const auto& entries = table();
    const auto it = entries.constFind(voce);
    if (it == entries.constEnd()) {
        throw AppError(ErrorCodes::ResourceNotFound,
                       QStringLiteral("Risorsa con identificatore '%1' non trovata").arg(voce));
    }
    return it.value();
}

bool EsisteVoce(int voce) {
    return table().contains(voce);
}

QString TestoInLingua(int numero, int offset) {
    return Voce(numero + OffsetEffettivo(offset));
}

QString Testo(int numero) {
    return TestoInLingua(numero, modGenerale::impostazioni().OffsetLinguaCorrente);
}

QString ConvertiACapo(const QString& text) {
    if (text.endsWith(QLatin1Char('\n'))) {
        return text.left(text.size() - 1);
    }
    return text;
}

QString NomeFileGuida(int offset) {
    switch (offset) {
    case OffsetItaliano:
        return QStringLiteral("HelpIT.html");
    case OffsetFrancese:
        return QStringLiteral("HelpFR.html");
    default:
        return QStringLiteral("HelpGB.html");
    }
}

} // namespace modLingua
