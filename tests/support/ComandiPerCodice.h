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
#include <vector>

// The plan command whose step the tests name by its code, made at that step: the first step of each
// command, and the two later steps a test may start from (a pipe whose ends are taken, two empty
// nodes ending at the origin, 24, 27, 30; a connection whose pipe, an empty node 0, is chosen, 46).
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
        return std::make_unique<ComandoTubo>(e, CircuitoTubo::AndataRitorno);
    case 24:
        return std::make_unique<ComandoTubo>(e, CircuitoTubo::AndataRitorno, std::vector<NodoTubo>(2),
                                             QPointF());
    case 25:
        return std::make_unique<ComandoTubo>(e, CircuitoTubo::Andata);
    case 27:
        return std::make_unique<ComandoTubo>(e, CircuitoTubo::Andata, std::vector<NodoTubo>(2), QPointF());
    case 28:
        return std::make_unique<ComandoTubo>(e, CircuitoTubo::Ritorno);
    case 30:
        return std::make_unique<ComandoTubo>(e, CircuitoTubo::Ritorno, std::vector<NodoTubo>(2), QPointF());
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
        return std::make_unique<ComandoCollegaVentilari>(e);
    case 46:
        return std::make_unique<ComandoCollegaVentilari>(e, TuboInCorso{});
    default:
        throw std::invalid_argument("no command starts at code " + std::to_string(codice));
    }
}

// Arms that command as its starter would, with the prompt given.
inline void armaPerCodice(PlanEditor& e, int codice, const QString& prompt = {}) {
    e.ArmaComando(comandoPerCodice(e, codice), prompt);
}
