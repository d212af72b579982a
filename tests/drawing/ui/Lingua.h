#pragma once

#include "core/Impostazioni.h"
#include "core/modGenerale.h"

#include <cstdint>

// Sets the program's language for the life of the scope.
struct LinguaScope {
    explicit LinguaScope(std::int16_t offset = 0) {
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = offset;
    }
    ~LinguaScope() { modGenerale::impostazioniModificabili().OffsetLinguaCorrente = salvato; }
    std::int16_t salvato = modGenerale::impostazioni().OffsetLinguaCorrente;
};
