#pragma once

#include "network/core/TrattoRete.h"

class DrawingStore;

// Writes a network's node numbers as texts on the plan: left-justified, on the layer and in the text
// style the caller made current, each a new entity.
class NumeriReteSulDisegno : public UscitaNumeriRete {
public:
    explicit NumeriReteSulDisegno(DrawingStore& disegno) : disegno_(disegno) {}
    void ScriviNumero(double x, double y, double altezza, const QString& testo) override;

private:
    DrawingStore& disegno_;
};
