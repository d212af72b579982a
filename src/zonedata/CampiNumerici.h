#pragma once

#include "zonedata/RowBinding.h"

#include <QString>
#include <optional>

// The number fields of the zone and unit-heater forms: what a user may type into each, and the
// refusal a typed text gets. A refused text is never stored: the form shows the stored value again.
namespace CampiNumerici {

struct Limiti {
    double minimo = 0;
    double massimo = 0;
    bool vuotoAmmesso = false; // an emptied field stores Null
};

// The refusal of a typed text, none when it is accepted: a text that is not wholly a number, or a
// number outside minimo..massimo (bounds included), or an empty text where none is allowed. The
// message names the field by its caption (text number `didascalia`) and gives the range.
std::optional<QString> Rifiuto(const QString& testo, int didascalia, const Limiti& limiti);

// "Enter a number from minimo to massimo: the value has not been stored."
QString Intervallo(const Limiti& limiti);

// The same as a check of a bound control: a refusal is shown in a box and refuses the text.
RowBinding::Controllo Controllo(int didascalia, Limiti limiti);

// A line of a form's bindings for a number field: the control (through `property`, as
// RowBinding::bind takes it), its field, and the check above.
RowBinding::Campo Campo(QWidget* control, const char* field, int didascalia, Limiti limiti,
                        QByteArray property = {});

// The ranges of the forms' fields. The heights stop where no industrial building goes; the counts
// where a 16-bit count does.
inline constexpr Limiti AltezzaLocale{3, 50};
inline constexpr Limiti TemperaturaAmbiente{-30, 50};
inline constexpr Limiti Percentuale{0, 100};
inline constexpr Limiti SuperficieVentilazione{0, 1e6, true};
inline constexpr Limiti AltezzaVentilazione{0, 50, true};
inline constexpr Limiti Ricambi{0, 50, true};
inline constexpr Limiti SaltoTermicoVentilazione{0, 100, true};
// The calculation names an empty mounting height, poles or minimum air changes itself when it is launched.
inline constexpr Limiti AltezzaPosa{1, 40, true};
inline constexpr Limiti Poli{2, 12, true};
inline constexpr Limiti RicircoliMinimi{0, 50, true};
// A zone's known demand and the building's total, in W: no heated building of this kind needs more
// than 100 MW. An emptied demand is no value, and is refused.
inline constexpr Limiti Fabbisogno{0, 1e8};
inline constexpr Limiti NumeroApparecchi{1, 32767, true};

} // namespace CampiNumerici
