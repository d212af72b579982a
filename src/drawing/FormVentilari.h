#pragma once

#include <cstdint>

// What the layout dialogs of the unit heaters read from and write back to the unit-heater form
// (mDatiVentilari): the form implements it, the dialogs know nothing else of it.
class FormVentilari {
public:
    virtual ~FormVentilari() = default;

    // The proposed number of rows.
    virtual std::int16_t GetNFile() const = 0;
    // The alignment of the rows: 0 horizontal, 1 vertical.
    virtual std::int16_t GetAllineamento() const = 0;

    // The rows to draw.
    virtual void nFile(std::int16_t file) = 0;
    // The side of a single row of wall units: 1 right, 2 left, 3 top, 4 bottom, 0 none.
    virtual void PosizioneFilaUnica(std::int16_t lato) = 0;
    // The alignment chosen: 0 horizontal, 1 vertical.
    virtual void Allineamento(std::int16_t allineamento) = 0;
};
