#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

class AppError;

// The program-wide error protocol and the small helpers every subsystem calls.
namespace modGenerale {

// Shows the error box for a failure of the operation `label` and gives the answer
// (3 Abort, 4 Retry, 5 Ignore). The message is the number's standard message unless given.
std::int16_t SegnalaErrore(int number, const QString& label = {});
std::int16_t SegnalaErrore(const AppError& error, const QString& label = {});

// The error box's text and title, exactly as shown (lines separated by '\n').
QString testoErrore(int number, const QString& message, const QString& label);
QString titoloErrore(int number);

// The fatal exit: "Chiusura del programma", then the open windows are closed the normal way (the
// closing set by ImpostaChiusuraFinestre, so what the user typed is saved) and the program ends without
// writing the settings.
[[noreturn]] void ChiusuraProgramma();

// Sets what the fatal exit runs before it ends the program: the closing of every open job window.
// An empty function closes nothing. A failure inside it ends the program all the same.
void ImpostaChiusuraFinestre(std::function<void()> chiusura);

// Asks the desktop to open a web address; a failure of the call is trapped as "apertura web".
void AperturaWeb(QString& address);

// True when the file exists and is longer than 0 bytes; never fails.
bool EsisteFile(const QString& path);

// 1-based position of the last path separator '/', 0 when there is none.
int PosizioneUltimaBarra(const QString& text);

// The text with a '/' appended unless it already ends with one; the empty text gives "/".
QString AggiungiBarra(const QString& text);

// The empty text for a null value, the value itself otherwise.
QVariant NullInVuoto(const QVariant& value);

// A typed or stored number: commas read as decimal points, then the leading number is taken
// (blanks skipped, an optional exponent, &H/&O prefixes); no number, or one too large, gives 0.
double ValoreNumerico(const QString& text);

// True when the typed text is one number and nothing else: blanks around it allowed, a decimal comma
// or point, an optional sign and exponent ("0,25", " 0.3 ", "-1e3"); the empty text and words are not.
bool TestoNumerico(const QString& text);
// A numeric text rewritten in the program's stored form (general form, decimal point).
QString NumeroInTesto(const QString& text);

// The fractional digits of a / b as a non-negative number (a division by zero raises error 11).
double ParteDecimale(double a, double b);

} // namespace modGenerale

// Runs the steps of an operation that traps its failures. A failing step shows the error box with the
// operation's label: Retry runs the step again, Ignore skips it and the next step runs, Abort ends the
// program at once (or, where the operation says so, passes the failure on to its caller).
class TrappedOperation {
public:
    enum class OnAbort { EndProgram, PassToCaller };

    explicit TrappedOperation(QString label, OnAbort onAbort = OnAbort::EndProgram);

    // Runs one step under the protocol. Gives true when the step completed, false when it was ignored.
    bool step(const std::function<void()>& body);

    const QString& label() const { return label_; }

private:
    QString label_;
    OnAbort onAbort_;
};

// Runs a whole command (menu, button, grid or plan event) whose operations trap nothing: a failure
// ends the command, the user sees its number and message, and the program goes on.
void runCommand(const std::function<void()>& command);

// Wraps a handler so that connecting it to a signal runs it through runCommand.
template <typename F> auto guarded(F handler) {
    return [handler = std::move(handler)](auto&&... args) {
        runCommand([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}
