// The pipe-drawing page's tool bar: the boiler room's placement and the pipe starters.
#include "project/editor/ComandiTubi.h"

#include "core/modLingua.h"
#include "drawing/BoilerRoomConnection.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/Tubi.h"

#include <cstdint>

using modLingua::Testo;
using namespace DrawingCursor;

namespace ComandiTubi {

#include <iterator>

namespace {

const QString Main = QStringLiteral("DBCMain");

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

void iniziaTubo(PlanEditor& editor, CircuitoTubo circuito) {
    // Armed first: abandoning a pipe in progress still needs its id and nodes.
    editor.ArmaComando(std::make_unique<ComandoTubo>(editor, circuito), Testo(664));
    TuboInCorso& tubo = editor.tuboInCorso();
    tubo.NodiTuboCorrente.assign(2, NodoTubo{});
    tubo.NumeroNodiTuboCorrente = 0;
    tubo.IdPolilinea.clear();
    tubo.NumeroPunti = 0;
}

} // namespace

void tlbFunzioniTubi_BtnClick(PlanEditor& editor, int indice) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    // The bar's buttons in their order.
    static constexpr void (*const pulsanti[])(PlanEditor&) = {PosizionaCentrale, IniziaTuboAndataRitorno,
                                                              IniziaTuboAndata, IniziaTuboRitorno};
    if (indice >= 0 && indice < int(std::size(pulsanti))) {
        pulsanti[indice](editor);
    }
}

void PosizionaCentrale(PlanEditor& editor) {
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

void IniziaTuboAndataRitorno(PlanEditor& editor) {
    iniziaTubo(editor, CircuitoTubo::AndataRitorno);
}

void IniziaTuboAndata(PlanEditor& editor) {
    iniziaTubo(editor, CircuitoTubo::Andata);
}

void IniziaTuboRitorno(PlanEditor& editor) {
    iniziaTubo(editor, CircuitoTubo::Ritorno);
}

} // namespace ComandiTubi
