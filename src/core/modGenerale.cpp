#include "core/modGenerale.h"

#include "core/AppError.h"
#include "core/Progress.h"
#include "core/Rounding.h"
#include "core/TestiFissi.h"
#include "core/UserInterface.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace modGenerale {

QString testoErrore(int number, const QString& message, const QString& label) {
    const QString tail =
        TestiFissi::ErroreSiEVerificato + QStringLiteral("\n«") + message + QStringLiteral("»");
    if (label.isEmpty()) {
        return TestiFissi::ErroreDurante + tail;
    }
    return TestiFissi::ErroreNellaRoutine + label.toUpper() + QStringLiteral("»\n") + tail;
}

QString titoloErrore(int number) {
    return TestiFissi::ErroreTitolo + QString::number(number);
}

std::int16_t SegnalaErrore(int number, const QString& label) {
    return SegnalaErrore(AppError(number), label);
}

std::int16_t SegnalaErrore(const AppError& error, const QString& label) {
    int answer =
        ui().messageBox({testoErrore(error.number(), error.message(), label), titoloErrore(error.number()),
                         MsgBox::AbortRetryIgnore, MsgBox::Critical, 2});
    return static_cast<std::int16_t>(answer);
}

namespace {

std::function<void()>& chiusuraFinestre() {
    static std::function<void()> chiusura;
    return chiusura;
}

} // namespace

void ImpostaChiusuraFinestre(std::function<void()> chiusura) {
    chiusuraFinestre() = std::move(chiusura);
}

void ChiusuraProgramma() {
    ui().messageBox(
        {TestiFissi::ChiusuraProgramma, TestiFissi::ChiusuraTitolo, MsgBox::OkOnly, MsgBox::Critical, 1});
    // The job windows save their pages as on any close, so an Abort loses nothing the user typed. A
    // window that fails while it closes may answer Abort again: that second exit ends the run at once.
    static bool chiusuraInCorso = false;
    if (!chiusuraInCorso && chiusuraFinestre()) {
        chiusuraInCorso = true;
        try {
            chiusuraFinestre()();
        } catch (const ProgramTerminated&) {
            chiusuraInCorso = false;
            throw;
        } catch (...) {
            // Ending the program is what was asked: a window that cannot close does not stop it.
        }
        chiusuraInCorso = false;
    }
    ui().terminateProgram();
    // The compiler does not carry the promise of a virtual call's noreturn; should a service ever
    // return here, the run still ends as this function promises.
    std::abort();
}

void AperturaWeb(QString& address) {
    TrappedOperation operation(QStringLiteral("apertura web"));
    // The desktop's answer is not examined: an address that cannot be opened shows nothing.
    operation.step([&] { ui().openUrl(QUrl::fromUserInput(address)); });
}

bool EsisteFile(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

int PosizioneUltimaBarra(const QString& text) {
    return static_cast<int>(text.lastIndexOf(QLatin1Char('/'))) + 1;
}

QString AggiungiBarra(const QString& text) {
    if (text.endsWith(QLatin1Char('/'))) {
        return text;
    }
    return text + QLatin1Char('/');
}

QVariant NullInVuoto(const QVariant& value) {
    if (value.isNull()) {
        return QString();
    }
    return value;
}

namespace {

// Reads a whole number in base 16 or 8 after its "&H"/"&O" prefix. Up to 16 bits it is a signed
// 16-bit value, up to 32 bits a signed 32-bit value (so &HFFFF is -1); larger is an overflow, read as 0.
double readRadix(const std::string& text, size_t pos, int base) {
    unsigned long long value = 0;
    size_t digits = 0;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0 || digit >= base) {
            break;
        }
        value = value * base + digit;
        if (value > 0xFFFFFFFFull) {
            return 0;
        }
        ++digits;
    }
    if (digits == 0) {
        return 0;
    }
    if (value <= 0xFFFF) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace

double ValoreNumerico(const QString& input) {
    std::string text;
    text.reserve(input.size());
    for (QChar c : input) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            continue; // skipped wherever they stand, also between digits
        }
        if (c == QLatin1Char(',')) {
            text.push_back('.');
        } else if (c.unicode() < 128) {
            text.push_back(static_cast<char>(c.unicode()));
        } else {
            text.push_back('\x7f'); // any other character ends the number
        }
    }
    if (text.size() >= 2 && text[0] == '&') {
        if (text[1] == 'h' || text[1] == 'H') {
            return readRadix(text, 2, 16);
        }
        if (text[1] == 'o' || text[1] == 'O') {
            return readRadix(text, 2, 8);
        }
        return 0;
    }
    std::string number;
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-') {
            number.push_back('-');
        }
        ++pos;
    }
    bool point = false;
    bool anyDigit = false;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c >= '0' && c <= '9') {
            number.push_back(c);
            anyDigit = true;
        } else if (c == '.' && !point) {
            number.push_back(c);
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return 0;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E' || text[pos] == 'd' || text[pos] == 'D')) {
        std::string exponent = "e";
        size_t p = pos + 1;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
            exponent.push_back(text[p]);
            ++p;
        }
        size_t firstDigit = p;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
            exponent.push_back(text[p]);
            ++p;
        }
        if (p > firstDigit) {
            number += exponent;
        }
    }
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return 0; // too large for a double: the failure is swallowed
    }
    return value;
}

bool TestoNumerico(const QString& text) {
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][+-]?[0-9]+)?$"));
    return numero.match(text.trimmed()).hasMatch();
}

QString NumeroInTesto(const QString& text) {
    return generalFormat(ValoreNumerico(text));
}

double ParteDecimale(double a, double b) {
    if (b == 0) {
        throw AppError(ErrorCodes::DivisionByZero);
    }
    const QString t = generalFormat(a / b);
    const auto point = t.indexOf(QLatin1Char('.'));
    if (point < 0) {
        return 0;
    }
    return ValoreNumerico(t.mid(point));
}

} // namespace modGenerale

TrappedOperation::TrappedOperation(QString label, OnAbort onAbort)
    : label_(std::move(label)), onAbort_(onAbort) {}

bool TrappedOperation::step(const std::function<void()>& body) {
    for (;;) {
        int answer = 0;
        try {
            body();
            return true;
        } catch (const ProgramTerminated&) {
            throw;
        } catch (const ProgressCancelled&) {
            throw; // the user stopped the run: no failure to retry or ignore
        } catch (const AppError& error) {
            answer = modGenerale::SegnalaErrore(error, label_);
            if (answer == MsgBox::Abort && onAbort_ == OnAbort::PassToCaller) {
                throw;
            }
        } catch (const std::exception& error) {
            AppError wrapped(ErrorCodes::Internal, QString::fromLocal8Bit(error.what()));
            answer = modGenerale::SegnalaErrore(wrapped, label_);
            if (answer == MsgBox::Abort && onAbort_ == OnAbort::PassToCaller) {
                throw wrapped;
            }
        }
        switch (answer) {
        case MsgBox::Retry:
            continue;
        case MsgBox::Ignore:
            return false;
        case MsgBox::Abort:
            modGenerale::ChiusuraProgramma();
        default:
            return false;
        }
    }
}

namespace {

void showCommandFailure(const AppError& error) {
    ui().messageBox({modGenerale::testoErrore(error.number(), error.message(), {}),
                     modGenerale::titoloErrore(error.number()), MsgBox::OkOnly, MsgBox::Critical, 1});
}

} // namespace

void runCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (const ProgressCancelled&) {
        // The user stopped a run: it put back what it had done, and there is nothing more to say.
    } catch (const AppError& error) {
        showCommandFailure(error);
    } catch (const std::exception& error) {
        showCommandFailure(AppError(ErrorCodes::Internal, QString::fromLocal8Bit(error.what())));
    }
}
