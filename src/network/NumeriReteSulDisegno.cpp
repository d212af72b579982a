#include "network/NumeriReteSulDisegno.h"

void NumeriReteSulDisegno::ScriviNumero(double x, double y, double altezza, const QString& testo) {
    // The texts written at once share their height.
    if (!numeri_.empty() && altezza != altezza_) {
        Scrivi();
    }
    altezza_ = altezza;
    numeri_.push_back({x, y, testo});
}

void NumeriReteSulDisegno::Scrivi() {
    // A rotation of 0.1 rather than 0: the numbers of the plan have always been written so, and the
    // drawings of existing jobs show them at that angle.
    disegno_.AddTexts(QStringLiteral("L"), altezza_, 0, 0.1, numeri_);
    numeri_.clear();
}
