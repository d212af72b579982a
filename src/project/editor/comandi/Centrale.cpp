// The boiler room on the plan: its placement, and its resize and move with its ghost.
#include "project/editor/comandi/Centrale.h"

#include "core/modLingua.h"
#include "drawing/BoilerRoomConnection.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/Copie.h"
#include "project/editor/comandi/TabellaComandi.h"

using modLingua::Testo;
using namespace DrawingCursor;

namespace {

const QString Main = PianoLavoro::NomeDisegno(PianoLavoro::DisegnoPiano::Main);

// However the placement ends: the control closed and the prompt cleared.
class FinePosizionamento {
public:
    explicit FinePosizionamento(PlanEditor& editor) : editor_(editor) {}
    FinePosizionamento(const FinePosizionamento&) = delete;
    FinePosizionamento& operator=(const FinePosizionamento&) = delete;
    ~FinePosizionamento() {
        try {
            if (editor_.DBC().isOpen()) {
                closeDatabase(editor_.DBC());
            }
            editor_.host().ScriviStato(QString());
        } catch (...) {
            // Closing after a failure must not hide it; a close that fails on its own is written by
            // the next open.
        }
    }

private:
    PlanEditor& editor_;
};

} // namespace

void Avvii::PosizionaCentrale(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        ComandoPosizionaCentrale(editor).esegui();
    }
}

void ComandoPosizionaCentrale::esegui() {
    PlanEditor& editor = this->editor();
    DrawingControl& dbc = editor.DBC();
    PlanContext& ctx = editor.contesto();
    FinePosizionamento fine(editor);
    editor.host().ScriviStato(Testo(663));
    double x = 0, y = 0;
    openDatabase(dbc, ctx.NomeDBGraficoMAIN);
    dbc.GetPoint(QString(), x, y);
    closeDatabase(dbc);
    // Esc or the right button: the user did not choose a place.
    if (dbc.LastInputCode() != DrawingControl::InputPoint) {
        return;
    }
    const ImpostazioniDisegno& d = editor.piano().Disegno();
    if (d.SnapAttivo) {
        PlaneGeometry::AgganciaAllaGriglia(x, y, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                           d.PassoVSnap, d.UnitaDisegno);
    }
    openDatabase(dbc, ctx.NomeDBGraficoMAIN);
    const BoilerRoomConnection::Placement posto = BoilerRoomConnection::place(dbc, x, y, d.UnitaDisegno);
    if (!posto.moved) {
        // Only the new symbol is drawn: the rest of the view stands.
        dbc.HighlightEntity(posto.id, 256);
        closeDatabase(dbc);
        // The pipes of a deleted boiler room whose end it is placed on are its pipes again.
        editor.tubi().CollegaTubiAllaCentrale(posto.id, posto.after.x(), posto.after.y());
        return;
    }
    closeDatabase(dbc);
    if (editor.tubi().NodoGiaCollegato(posto.id, Main)) {
        editor.tubi().AggiornaTubiCollegati(posto.id, Main, posto.before.x(), posto.before.y(),
                                            posto.after.x(), posto.after.y());
    }
    DrawingRecords::CancellaCroce(dbc, ctx.NomeDBGraficoAPP, false);
    editor.piano().RidisegnaTutto();
}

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
    const QString main = PianoLavoro::NomeDisegno(PianoLavoro::DisegnoPiano::Main);
    if (trovata && tubi.NodoGiaCollegato(id, main)) {
        tubi.AggiornaTubiCollegati(id, main, prima.x(), prima.y(), dopo.x(), dopo.y());
    }
    DrawingRecords::CancellaCroce(dbc, ctx.NomeDBGraficoAPP, false);
    e.piano().RidisegnaTutto();
    e.host().ScriviStato(QString());
}
