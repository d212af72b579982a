#pragma once

#include "drawing/SegmentoTubo.h"
#include "network/NodoTubo.h"
#include "network/StatoTubo.h"

#include <cstdint>
#include <optional>
#include <vector>

// A pipe being drawn, or the pipe a connection of unit heaters picked, as the network sees it: the
// circuit and phase of the command that draws it, the nodes its ends found so far (node 0 the start;
// `numeroNodi` of them are valid) and the pipe line the last snap or pick hit. The command that draws
// or connects it owns it and hands it to the pipe services, which add its nodes.
struct TuboInCorso {
    StatoTubo stato;
    std::vector<NodoTubo> nodi = std::vector<NodoTubo>(2);
    std::int16_t numeroNodi = 0;
    std::optional<SegmentoTubo> lineaColpita;
};

// The layer the lines of a pipe being drawn go on, and the pipe's kind (DatiTubi.Tipologia: 1 supply
// and return, 2 supply, 3 return); no layer and kind 0 while there is none yet.
struct LayerTubo {
    QString layer;
    int tipologia = 0;
};
