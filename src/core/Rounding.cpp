#include "core/Rounding.h"

#include "core/AppError.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// The 15 significant digits of |value| and the decimal exponent of the first one:
// value = 0.d1d2...d15 * 10^(exponent + 1).
struct Digits {
    std::string digits; // exactly 15 characters
    int exponent = 0;
};

Digits significantDigits(double value) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    std::string text(buffer, result.ptr);
    // text is d.dddddddddddddde±xx
    Digits d;
    auto e = text.find('e');
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.exponent = std::stoi(text.substr(e + 1));
    return d;
}

// The decimal text of |value| rounded half away from zero to `decimals` places, without sign.
std::string roundedText(double value, int decimals) {
    if (value == 0.0 || !std::isfinite(value)) {
        std::string zero = "0";
        if (decimals > 0) {
            zero += "." + std::string(decimals, '0');
        }
        return zero;
    }
    Digits d = significantDigits(value);
    // Integer part digits and fraction digits of the 15-digit form.
    std::string integerPart;
    std::string fraction;
    if (d.exponent >= 0) {
        if (d.exponent + 1 >= 15) {
            integerPart = d.digits + std::string(d.exponent + 1 - 15, '0');
        } else {
            integerPart = d.digits.substr(0, d.exponent + 1);
            fraction = d.digits.substr(d.exponent + 1);
        }
    } else {
        integerPart = "0";
        fraction = std::string(-d.exponent - 1, '0') + d.digits;
    }
    bool roundUp = fraction.size() > static_cast<size_t>(decimals) && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    std::string all = integerPart + fraction;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0) {
            if (all[i] == '9') {
                all[i] = '0';
                --i;
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0) {
            all.insert(all.begin(), '1');
        }
    }
    std::string result = all.substr(0, all.size() - decimals);
    size_t firstNonZero = result.find_first_not_of('0');
    result = firstNonZero == std::string::npos ? "0" : result.substr(firstNonZero);
    if (decimals > 0) {
        result += "." + all.substr(all.size() - decimals);
    }
    return result;
}

bool isAllZero(const std::string& text) {
    return text.find_first_not_of("0.") == std::string::npos;
}

} // namespace

QString formatNumberNoLeadingZero(double value, int decimals) {
    const QString text = formatNumber(value, decimals);
    if (text.startsWith(QLatin1String("0."))) {
        return text.mid(1);
    }
    if (text.startsWith(QLatin1String("-0."))) {
        return QLatin1Char('-') + text.mid(2);
    }
    return text;
}

QString formatNumber(double value, int decimals) {
    std::string text = roundedText(value, decimals);
    if (value < 0 && !isAllZero(text)) {
        text.insert(text.begin(), '-');
    }
    return QString::fromStdString(text);
}

double formatRound(double value, int decimals) {
    // Away from a half, the nearest multiple of 10^-decimals is the same whether it is found on the
    // decimal digits or on the binary value (below 1e8 scaled units the two differ by under 1e-6), and
    // n / 10^decimals is the very double the text "n / 10^decimals" reads back as. The plan's geometry
    // rounds every coordinate it compares, so the text is kept for the halves only.
    static constexpr double Powers[] = {1, 10, 100, 1000, 10000};
    if (decimals >= 0 && decimals <= 4) {
        const double scaled = value * Powers[decimals];
        if (std::abs(scaled) < 1e8 && std::abs(std::abs(scaled - std::trunc(scaled)) - 0.5) > 1e-6) {
            return std::round(scaled) / Powers[decimals] + 0.0; // + 0.0: no negative zero, as the text gives
        }
    }
    std::string text = formatNumber(value, decimals).toStdString();
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

std::int16_t CInt(double value) {
    double rounded = std::nearbyint(value); // the default rounding mode is to nearest, ties to even
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
        throw AppError(ErrorCodes::Overflow);
    }
    return static_cast<std::int16_t>(rounded);
}

std::int32_t CLng(double value) {
    double rounded = std::nearbyint(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        throw AppError(ErrorCodes::Overflow);
    }
    return static_cast<std::int32_t>(rounded);
}

std::int64_t CLngLng(double value) {
    double rounded = std::nearbyint(value);
    // 2^63 is exact as a double; the largest double below it converts without overflow.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) {
        throw AppError(ErrorCodes::Overflow);
    }
    return static_cast<std::int64_t>(rounded);
}

double Int(double value) {
    return std::floor(value);
}

std::int16_t toInt16(long long value) {
    if (value < -32768 || value > 32767) {
        throw AppError(ErrorCodes::Overflow);
    }
    return static_cast<std::int16_t>(value);
}

QString generalFormat(double value) {
    if (value == 0.0 || !std::isfinite(value)) {
        return QStringLiteral("0");
    }
    Digits d = significantDigits(value);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string text;
    if (d.exponent >= 15 || d.exponent < -4) {
        text = digits.substr(0, 1);
        if (digits.size() > 1) {
            text += "." + digits.substr(1);
        }
        int e = std::abs(d.exponent);
        text += std::string("E") + (d.exponent < 0 ? "-" : "+") + (e < 10 ? "0" : "") + std::to_string(e);
    } else if (d.exponent >= 0) {
        if (digits.size() <= static_cast<size_t>(d.exponent + 1)) {
            text = digits + std::string(d.exponent + 1 - digits.size(), '0');
        } else {
            text = digits.substr(0, d.exponent + 1) + "." + digits.substr(d.exponent + 1);
        }
    } else {
        text = "0." + std::string(-d.exponent - 1, '0') + digits;
    }
    if (value < 0) {
        text.insert(text.begin(), '-');
    }
    return QString::fromStdString(text);
}

namespace {

bool isNumber(const QVariant& valore) {
    switch (valore.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString withSeparator(QString testo, const QLocale& locale) {
    return testo.replace(QLatin1Char('.'), locale.decimalPoint());
}

} // namespace

QString TestoValore(const QVariant& valore, const QLocale& locale) {
    if (valore.isNull() || !valore.isValid()) {
        return {};
    }
    if (isNumber(valore)) {
        return withSeparator(generalFormat(valore.toDouble()), locale);
    }
    return valore.toString();
}

QString TestoValore(const QVariant& valore, int decimali, const QLocale& locale) {
    if (valore.isNull() || !valore.isValid()) {
        return {};
    }
    if (isNumber(valore)) {
        return withSeparator(formatNumber(valore.toDouble(), decimali), locale);
    }
    // A number stored as text (SQLite keeps what it was given) is still a number to the pattern.
    bool numero = false;
    const double v = valore.toString().trimmed().toDouble(&numero);
    if (numero) {
        return withSeparator(formatNumber(v, decimali), locale);
    }
    return valore.toString();
}

std::optional<double> ValoreTestoValore(const QString& testo, const QLocale& locale) {
    QString t = testo.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    const QString separatore = locale.decimalPoint();
    if (separatore != QLatin1String(".")) {
        // The text has no point of its own to confuse: TestoValore writes no grouping.
        if (t.contains(QLatin1Char('.'))) {
            return std::nullopt;
        }
        t.replace(separatore, QStringLiteral("."));
    }
    bool ok = false;
    const double v = t.toDouble(&ok); // C locale: a decimal point and the exponent form
    if (!ok) {
        return std::nullopt;
    }
    return v;
}
