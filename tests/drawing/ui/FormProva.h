#pragma once

#include "drawing/FormVentilari.h"

#include <optional>

// The unit-heater form as the layout dialogs see it: the values it offers, and what they wrote back.
struct FormProva : FormVentilari {
    std::int16_t proposte = 1;
    std::int16_t allineamento = 0;
    std::optional<std::int16_t> nFileScritto, latoScritto, allineamentoScritto;

    std::int16_t GetNFile() const override { return proposte; }
    std::int16_t GetAllineamento() const override { return allineamento; }
    void nFile(std::int16_t v) override { nFileScritto = v; }
    void PosizioneFilaUnica(std::int16_t v) override { latoScritto = v; }
    void Allineamento(std::int16_t v) override { allineamentoScritto = v; }
};
