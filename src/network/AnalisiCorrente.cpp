/*
 * Feeds the analysis's inputs through one running SHA-256 in a fixed order: three query results,
 * then the boiler room's point and the drawing scale. The order and the text form are part of the
 * digest, so changing either makes earlier digests stop matching.
 */
#include "network/AnalisiCorrente.h"

#include "core/Database.h"
#include "network/PosizioneCentrale.h"
#include "platform/cad/DrawingStore.h"

#include <QCryptographicHash>

namespace AnalisiCorrente {

namespace {

// Each value as its text (a double in its shortest exact form), Null apart from the empty text; the
// separators keep "ab","c" apart from "a","bc".
void aggiungiRighe(QCryptographicHash& h, Query& q, int colonne) {
    while (q.next()) {
        for (int i = 0; i < colonne; ++i) {
            const QVariant v = q.value(i);
            // The view points into a temporary that lives only to the end of this statement, so it
            // must be hashed here.
            h.addData(v.isNull() ? QByteArrayView("\x01") : QByteArrayView(v.toString().toUtf8()));
            h.addData(QByteArrayView("\x1f"));
        }
        h.addData(QByteArrayView("\x1e"));
    }
    // Written even for an empty result, so a row cannot pass from one query to the next unnoticed.
    h.addData(QByteArrayView("\x1d"));
}

} // namespace

QByteArray FirmaRete(const QString& mainPath, Database& lavoro, double unitaDisegno) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    Query linee = lavoro.query(
        QStringLiteral("SELECT rowid, id_grafico, OrdineSegmento, Tipologia, VX1, VY1, VX2, VY2, "
                       "Lunghezza, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, id_graficoNodoF, "
                       "DBGraficoNodoF, TipoNodoF FROM DatiTubi ORDER BY rowid"));
    // The count must match the SELECT list: a column past it would not affect the digest.
    aggiungiRighe(h, linee, 15);
    // The LEFT JOIN keeps a heater without a group row, its drop and flow hashed as Null.
    Query ventilari = lavoro.query(QStringLiteral(
        "SELECT g.id_graficoAttacco1, g.id_graficoAttacco2, v.\"DP Ventilaro\", v.PortataAcqua, "
        "g.NumeroVentilaroSuDisegno FROM DatiGraficiVentilari g LEFT JOIN DatiVentilari v ON v.ID = "
        "g.ID_Ventilaro ORDER BY g.rowid"));
    aggiungiRighe(h, ventilari, 5);
    Query usp =
        lavoro.query(QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, DpUSP, PortataUSP, "
                                    "NumeroVentilaroSuDisegno FROM DatiUSP ORDER BY rowid"));
    aggiungiRighe(h, usp, 5);

    DrawingStore lettore;
    lettore.OpenDrawingDbForReading(mainPath);
    double x = 0, y = 0;
    const bool centrale = CentraleTermica::PosizioneCentrale(lettore, mainPath, x, y);
    lettore.OpenDrawingDb(QString());
    // 17 significant digits tell any two doubles apart; "-" differs from a point at "0 0".
    h.addData(centrale ? QString::number(x, 'g', 17).toUtf8() + ' ' + QString::number(y, 'g', 17).toUtf8()
                       : QByteArray("-"));
    h.addData(QByteArrayView("\x1d"));
    h.addData(QString::number(unitaDisegno, 'g', 17).toUtf8());
    return h.result();
}

} // namespace AnalisiCorrente
