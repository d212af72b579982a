// The plan's operations on a pipe being drawn, in plan terms: the pipe commands call them instead of
// driving the drawing control themselves.
#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingControl.h"

void PianoLavoro::AggiungiLineeTubo(const QString& layer, QString& id,
                                    const std::vector<std::array<double, 4>>& tratti, QPointF ultimo,
                                    QPointF fine, bool verticale) {
    DrawingControl& dbc = apri(DisegnoPiano::Main);
    if (!layer.isEmpty()) {
        dbc.SetCurrentLayer(layer);
    }
    // The first line of a pipe gets a new id, which every later line shares.
    const auto linea = [&](double xa, double ya, double xb, double yb) {
        if (xa == xb && ya == yb) {
            return;
        }
        dbc.AddLine(id, xa, ya, xb, yb);
        id = dbc.CurrentId().trimmed();
    };
    for (const auto& t : tratti) {
        linea(t[0], t[1], t[2], t[3]);
    }
    const double x1 = ultimo.x(), y1 = ultimo.y(), x2 = fine.x(), y2 = fine.y();
    if (disegno_.OrthoAttivo && x1 != x2 && y1 != y2) {
        // The first leg goes on in the direction the rubber segment had.
        if (verticale) {
            linea(x1, y1, x1, y2);
            linea(x1, y2, x2, y2);
        } else {
            linea(x1, y1, x2, y1);
            linea(x2, y1, x2, y2);
        }
    } else {
        linea(x1, y1, x2, y2);
    }
    lascia();
}
