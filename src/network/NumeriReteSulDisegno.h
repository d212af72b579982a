#pragma once

#include "network/core/TrattoRete.h"
#include "platform/cad/DrawingStore.h"

#include <vector>

// Writes a network's node numbers as texts on the plan: left-justified, on the layer and in the text
// style the caller made current, each a new entity. The numbers are gathered and go on the plan at
// Scrivi, thousands in one go; those not written by then are dropped.
class NumeriReteSulDisegno : public UscitaNumeriRete {
public:
    explicit NumeriReteSulDisegno(DrawingStore& disegno) : disegno_(disegno) {}
    void ScriviNumero(double x, double y, double altezza, const QString& testo) override;
    // Puts the numbers gathered so far on the plan, in the order they came.
    void Scrivi();

private:
    DrawingStore& disegno_;
    std::vector<DrawingStore::PlacedText> numeri_;
    double altezza_ = 0; // of the numbers gathered
};
