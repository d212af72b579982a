#pragma once

#include "network/CancellazioneTubi.h"
#include "project/editor/comandi/ComandoPiano.h"

// The deletion of pipes by kind from the building menu's submenu "Cancella tubazioni": all pipes, the
// paired, the supply or the return pipes. Without stored pipes nothing is asked. Otherwise the kind's
// question (Yes/No, No the default); on Yes the kind's pipes go with every calculation row and the
// network numbers drawn on the plan, the boiler room staying; the pipe grid is read again, the
// analyses are reset and the plan redrawn. Nothing is trapped: a failure ends the command and the
// step it runs in puts the plan back.
class ComandoCancellaTubiPerTipo : public ComandoModale {
public:
    ComandoCancellaTubiPerTipo(PlanEditor& editor, CancellazioneTubi::Tipo tipo)
        : ComandoModale(editor), tipo_(tipo) {}
    void esegui() override;

private:
    CancellazioneTubi::Tipo tipo_;
};
