// The door unit's move on the plan, with its ghost.
#include "project/editor/comandi/USP.h"

#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/Copie.h"

using namespace DrawingCursor;

void ComandoSpostaUSP::clickSinistro(const PuntoPiano& p) {
    confermaSposta(p.X, p.Y, true);
    editor().piano().RidisegnaTutto();
    editor().fine(false);
}

void ComandoSpostaUSP::clickDestro(const PuntoPiano&) {
    confermaSposta(0, 0, false);
    editor().piano().RidisegnaTutto();
    editor().fine(false);
}

void ComandoSpostaUSP::movimento(const PuntoPiano& p) {
    DrawingControl& dbc = editor().DBC();
    openDatabase(dbc, editor().contesto().NomeDBGraficoAPP);
    Copie::ridisegnaCopia(dbc, idCopia_, [&] {
        setNumber(dbc, "VY1", p.Y);
        setNumber(dbc, "VX1", p.X);
    });
    closeDatabase(dbc);
}

bool ComandoSpostaUSP::confermaSposta(double X, double Y, bool conferma) {
    DrawingControl& dbc = editor().DBC();
    openDatabase(dbc, editor().contesto().NomeDBGraficoAPP);
    const bool trovata = Copie::cancellaCopia(dbc, idCopia_, true);
    if (trovata) {
        dbc.Pack();
    }
    closeDatabase(dbc);
    idCopia_.clear();
    if (!trovata || !conferma) {
        return true;
    }
    return sposta_ && sposta_(X, Y);
}
