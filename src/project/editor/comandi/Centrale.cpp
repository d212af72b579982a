// The boiler room's resize and move on the plan, with its ghost.
#include "project/editor/comandi/Centrale.h"

#include "drawing/BoilerRoomConnection.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/Copie.h"

using namespace DrawingCursor;

void ComandoCentrale::clickSinistro(const PuntoPiano& p) {
    if (scala()) {
        conferma(p.xGrezzo, p.yGrezzo);
    } else {
        conferma(p.X, p.Y);
    }
    editor().terminaComando();
}

void ComandoCentrale::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    openDatabase(dbc, e.contesto().NomeDBGraficoAPP);
    if (Copie::cancellaCopia(dbc, idCopia_, true)) {
        dbc.Pack();
    }
    closeDatabase(dbc);
    idCopia_.clear();
    e.fine(false);
}

void ComandoCentrale::movimento(const PuntoPiano& p) {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    const PlanContext& ctx = e.contesto();
    openDatabase(dbc, ctx.NomeDBGraficoAPP);
    if (scala()) {
        Copie::ridisegnaCopia(dbc, idCopia_, [&] {
            // The boiler room stays centred on its insertion point; its sides pass through the cursor.
            const QPointF s = BoilerRoomConnection::resizedScale(ctx.Curr_X_Click, ctx.Curr_Y_Click,
                                                                 p.xGrezzo, p.yGrezzo, field(dbc, "RAD"));
            setNumber(dbc, "VX2", s.x());
            setNumber(dbc, "VY2", s.y());
        });
    } else {
        Copie::ridisegnaCopia(dbc, idCopia_, [&] {
            setNumber(dbc, "VX1", p.X);
            setNumber(dbc, "VY1", p.Y);
        });
    }
    closeDatabase(dbc);
}

void ComandoCentrale::conferma(double X, double Y) {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    const PlanContext& ctx = e.contesto();
    const bool scala = this->scala();
    openDatabase(dbc, ctx.NomeDBGraficoAPP);
    if (!seekEntity(dbc, idCopia_)) {
        closeDatabase(dbc);
        e.host().ScriviStato(QString());
        return;
    }
    // The resize turns the connection point by the ghost's angle, the move by the record's.
    const double rotazioneCopia = field(dbc, "RAD");
    const QPointF scalaNuova =
        scala ? BoilerRoomConnection::resizedScale(ctx.Curr_X_Click, ctx.Curr_Y_Click, X, Y, rotazioneCopia)
              : QPointF();
    dbc.DeleteRecord();
    dbc.Pack();
    closeDatabase(dbc);
    idCopia_.clear();

    const QString id = e.selezione().IdCentraleSelezionata.trimmed();
    openDatabase(dbc, ctx.NomeDBGraficoMAIN);
    dbc.UseKeyOrder();
    bool trovata = false;
    QPointF prima, dopo;
    if (seekEntity(dbc, id)) {
        trovata = true;
        const double x0 = field(dbc, "VX1"), y0 = field(dbc, "VY1");
        const double sx = field(dbc, "VX2"), sy = field(dbc, "VY2");
        const double rotazione = scala ? rotazioneCopia : field(dbc, "RAD");
        QPointF punto(x0, y0), fattori(sx, sy);
        if (scala) {
            fattori = scalaNuova;
            setNumber(dbc, "VX2", fattori.x());
            setNumber(dbc, "VY2", fattori.y());
        } else {
            punto = QPointF(X, Y);
            setNumber(dbc, "VX1", X);
            setNumber(dbc, "VY1", Y);
        }
        const QPointF attacco = BoilerRoomConnection::blockConnectionPoint(dbc);
        prima = BoilerRoomConnection::connectionPoint(x0, y0, sx, sy, rotazione, attacco);
        dopo = BoilerRoomConnection::connectionPoint(punto.x(), punto.y(), fattori.x(), fattori.y(),
                                                     rotazione, attacco);
    }
    closeDatabase(dbc);
    PipeServices& tubi = e.tubi();
    if (trovata && tubi.NodoGiaCollegato(id, QStringLiteral("DBCMain"))) {
        tubi.AggiornaTubiCollegati(id, QStringLiteral("DBCMain"), prima.x(), prima.y(), dopo.x(), dopo.y());
    }
    DrawingRecords::CancellaCroce(dbc, ctx.NomeDBGraficoAPP, false);
    e.piano().RidisegnaTutto();
    e.host().ScriviStato(QString());
}
