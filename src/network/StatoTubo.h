#pragma once

// The circuit a pipe being drawn belongs to, as the pipe bar's buttons choose it: supply and return
// together, supply alone, return alone.
enum class CircuitoTubo { AndataRitorno, Andata, Ritorno };

// Where the drawing of a pipe stands: its start awaited, its end awaited, the points between.
enum class FaseTubo { Inizio, Fine, Percorso };

// A pipe command as the network sees it: which circuit it draws and how far it has got.
struct StatoTubo {
    CircuitoTubo circuito = CircuitoTubo::AndataRitorno;
    FaseTubo fase = FaseTubo::Inizio;
};
