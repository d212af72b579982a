#include "network/NumeriReteSulDisegno.h"

#include "platform/cad/DrawingStore.h"

void NumeriReteSulDisegno::ScriviNumero(double x, double y, double altezza, const QString& testo) {
    // A rotation of 0.1 rather than 0: the numbers of the plan have always been written so, and the
    // drawings of existing jobs show them at that angle.
    disegno_.AddText(QString(), x, y, QStringLiteral("L"), altezza, 0, 0.1, testo);
}
