/*
 * Checks the number typed into a form field against that field's range and words the refusal.
 * Campo builds a binding line whose check comes from Controllo; that check runs Rifiuto on the
 * typed text, shows a refusal in a message box and returns false for it. No state is kept between
 * checks.
 */
#include "zonedata/CampiNumerici.h"

#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"

namespace CampiNumerici {

namespace {

// "Enter a number from %1 to %2: the value has not been stored."
constexpr int TestoIntervallo = 896;

// The caption as a field's name: without the colon that ends it on the form.
QString nomeCampo(int didascalia) {
    // Trimmed first so that blanks after the colon do not hide it, and again for blanks before it:
    // "Altezza : " becomes "Altezza".
    QString nome = modLingua::Testo(didascalia).trimmed();
    while (nome.endsWith(QLatin1Char(':'))) {
        nome.chop(1);
    }
    return nome.trimmed();
}

} // namespace

std::optional<QString> Rifiuto(const QString& testo, int didascalia, const Limiti& limiti) {
    if (testo.trimmed().isEmpty() && limiti.vuotoAmmesso) {
        return std::nullopt;
    }
    if (modGenerale::TestoNumerico(testo)) {
        const double valore = modGenerale::ValoreNumerico(testo);
        // With a range of 3 to 50, both 3 and 50 pass, while 50.1 falls through to the refusal.
        if (valore >= limiti.minimo && valore <= limiti.massimo) {
            return std::nullopt;
        }
    }
    return nomeCampo(didascalia) + QLatin1Char('\n') + Intervallo(limiti);
}

QString Intervallo(const Limiti& limiti) {
    return modLingua::Testo(TestoIntervallo).arg(generalFormat(limiti.minimo), generalFormat(limiti.massimo));
}

RowBinding::Controllo Controllo(int didascalia, Limiti limiti) {
    // The caption number and the limits are captured by value, as the check outlives this call.
    return [didascalia, limiti](const QString& testo) {
        const auto rifiuto = Rifiuto(testo, didascalia, limiti);
        if (rifiuto) {
            messageBox(*rifiuto, modLingua::Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        }
        return !rifiuto;
    };
}

RowBinding::Campo Campo(QWidget* control, const char* field, int didascalia, Limiti limiti,
                        QByteArray property) {
    return RowBinding::Campo{.control = control,
                             .field = QString::fromLatin1(field),
                             .property = std::move(property),
                             .controllo = Controllo(didascalia, limiti)};
}

} // namespace CampiNumerici
