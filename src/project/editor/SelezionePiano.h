#pragma once

#include "drawing/PosizioniRuotate.h"

#include <QString>
#include <optional>
#include <vector>

// A unit heater of a window selection: its insert, block, offset from the window's centre and the
// id of its ghost copy while the selection is moved.
struct VentilaroSelezionato {
    QString Id;
    QString Blocco;
    double dx = 0, dy = 0;
    QString IdCopia;
};

// What the last right click with no command armed picked, for the items of the popup it opened; a
// window selection of unit heaters (SelezioneMultiplaAttiva) stands for the single pick. The plan
// editor owns the one selection of its plan: its right click fills it, the popup items' commands read
// it.
struct SelezionePiano {
    QString IdVentilaroSelezionato, BloccoVentilaroSelezionato;
    // The picked unit heater's job row.
    std::optional<PosizioniRuotate::RigaSimbolo> RigaVentilaroSelezionato;
    QString IdUSPSelezionata;
    QString IdTuboSelezionato;
    QString IdCentraleSelezionata;
    QString IdVestizioneSelezionata;
    bool VestizioneSelezionataPoligono = false;
    bool SelezioneMultiplaAttiva = false;
    std::vector<VentilaroSelezionato> VentilariSelezionati;
};
