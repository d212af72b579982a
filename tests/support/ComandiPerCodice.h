#pragma once

#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/Contorno.h"
#include "project/editor/comandi/Inserimento.h"
#include "project/editor/comandi/Testi.h"
#include "project/editor/comandi/Tubi.h"
#include "project/editor/comandi/Ventilari.h"
#include "project/editor/comandi/Vestizione.h"
#include "project/editor/comandi/Zona.h"

#include <memory>
#include <stdexcept>
#include <string>

// The plan command whose step the tests name by its code, made at that step: the first step of each
// command, and the two later steps a test may start from because what they need is set by hand (a
// pipe whose ends TuboInCorso holds, 24, 27, 30; a connection whose pipe is node 0, 46).
inline std::unique_ptr<ComandoPiano> comandoPerCodice(PlanEditor& e, int codice) {
    switch (codice) {
    case 1:
        return std::make_unique<ComandoContorno>(e);
    case 5:
        return std::make_unique<ComandoZona>(e);
    case 7:
        return std::make_unique<ComandoRettangolo>(e);
    case 9:
        return std::make_unique<ComandoLinea>(e);
    case 11:
        return std::make_unique<ComandoPolilinea>(e);
    case 19:
        return std::make_unique<ComandoTesti>(e, ComandoTesti::Azione::Cancella);
    case 22:
    case 24:
        return std::make_unique<ComandoTubo>(e, CircuitoTubo::AndataRitorno, codice == 24);
    case 25:
    case 27:
        return std::make_unique<ComandoTubo>(e, CircuitoTubo::Andata, codice == 27);
    case 28:
    case 30:
        return std::make_unique<ComandoTubo>(e, CircuitoTubo::Ritorno, codice == 30);
    case 33:
        return std::make_unique<ComandoTesti>(e, ComandoTesti::Azione::Modifica);
    case 35:
        return std::make_unique<ComandoTesti>(e, ComandoTesti::Azione::Sposta);
    case 37:
        return std::make_unique<ComandoSelezioneVentilari>(e);
    case 39:
        return std::make_unique<ComandoFreccia>(e);
    case 41:
        return std::make_unique<ComandoMisura>(e);
    case 43:
        return std::make_unique<ComandoCancellaTubi>(e);
    case 45:
    case 46:
        return std::make_unique<ComandoCollegaVentilari>(e, codice == 46);
    default:
        throw std::invalid_argument("no command starts at code " + std::to_string(codice));
    }
}

// Arms that command as its starter would, with the prompt given.
inline void armaPerCodice(PlanEditor& e, int codice, const QString& prompt = {}) {
    e.ArmaComando(comandoPerCodice(e, codice), prompt);
}
