#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The row count typed in the layout dialogs of the unit heaters, apart from their widgets: reading it,
// the "-" and "+" buttons, whether the side of a single wall row is asked, and what OK accepts.
namespace SceltaFile {

// The typed count: valid when the text is not empty and its value (commas read as decimal points) is
// above 0.
std::optional<double> LeggiConteggio(const QString& testo);

// "-": one row fewer, not below 1; "+": one more, not above the group's units. A text that is no
// valid count becomes "1".
QString Meno(const QString& testo);
QString Piu(const QString& testo, std::int16_t numeroVentilari);

// Whether the count stands for a single row as OK will store it (1.2 and 0.8 are one row): the side
// of the row is then asked.
bool FilaUnica(const QString& testo);

// The rows the dialog opens on: the proposal, within what OK accepts (1 to the group's units).
std::int16_t Proposta(std::int16_t proposte, std::int16_t numeroVentilari);

struct Esito {
    int messaggio = 0;      // text number of the refusal, 0 when accepted
    std::int16_t nFile = 0; // rows to draw when accepted
};

// OK of the wall dialog (parete true, `latoScelto` whether a side option is chosen) or of the ceiling
// dialog. Refusals in this order: no valid count, or one that rounds below one row (157 / 164); a
// single wall row without a side (158); more rows than units (159 / 166). Accepted counts give
// CInt(smaller of count and units): 2.5 gives 2 rows, 3.5 gives 4.
Esito ControllaOK(const QString& testo, std::int16_t numeroVentilari, bool parete, bool latoScelto);

} // namespace SceltaFile
