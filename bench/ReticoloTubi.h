#pragma once

#include "core/Database.h"
#include "platform/cad/DrawingControl.h"

#include <QString>

// One end of a stored pipe as its rows name it: the node's drawing id, drawing database and kind.
struct EstremoRiga {
    QString id, database;
    int tipo;
};

// A lattice of pipes 5 m apart, 100 to a row, in centimetres, drawn on the control's open drawing
// database and stored in the job as the pipe commands store them: pipe k runs 3 m along x, then 3 m
// along y, on the current layer, and has two DatiTubi rows (pipe number k + 1, one row a line).
class ReticoloTubi {
public:
    ReticoloTubi(DrawingControl& dbc, Database& job)
        : dbc_(dbc),
          riga_(job.prepare(QStringLiteral(
              "INSERT INTO DatiTubi (id_grafico, Tipologia, OrdineTubo, OrdineSegmento, VX1, VY1, VX2, VY2, "
              "Lunghezza, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, id_graficoNodoF, DBGraficoNodoF, "
              "TipoNodoF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 300, ?, ?, ?, ?, ?, ?)"))) {}

    // Pipe k of kind `tipologia` from `inizio` to `fine`; gives its id.
    QString tubo(int k, int tipologia, const EstremoRiga& inizio, const EstremoRiga& fine) {
        const double x = (k % 100) * 500.0, y = (k / 100) * 500.0;
        dbc_.AddLine(QString(), x, y, x + 300, y);
        const QString id = dbc_.CurrentId().trimmed();
        dbc_.AddLine(id, x + 300, y, x + 300, y + 300);
        for (int s = 0; s < 2; ++s) {
            riga_.exec({id, tipologia, k + 1, s + 1, x + 300 * s, y, x + 300, y + 300 * s, inizio.id,
                        inizio.database, inizio.tipo, fine.id, fine.database, fine.tipo});
        }
        return id;
    }

private:
    DrawingControl& dbc_;
    Statement riga_;
};
