// The ghost copies of the moves on the plan: each mouse move puts the ghost at the cursor, the left
// click takes it away and changes the real object, the right click only takes it away. Unit heaters
// (command 13), the boiler room's resize (31) and move (32), and the door unit's move (49).
#include "drawing/BoilerRoomConnection.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/ComandiUSP.h"
#include "project/editor/PlanEditor.h"

using namespace DrawingCursor;

namespace {

// The ghosts are drawn in their own colour; the same draw again takes the image away.
constexpr int ColoreProprio = 256;

// On the open working database: the ghost's old image goes, `cambia` rewrites its record, the new
// image is shown. False when the ghost is not there.
template <typename Cambia> bool ridisegnaCopia(DrawingControl& dbc, const QString& id, Cambia cambia) {
    if (!seekEntity(dbc, id)) {
        return false;
    }
    dbc.SetCurrentLayer(QStringLiteral("0"));
    dbc.DrawEntity(id, ColoreProprio);
    cambia();
    dbc.DrawEntity(id, ColoreProprio);
    return true;
}

// On the open working database: the ghost leaves the view and the database. False when missing.
bool cancellaCopia(DrawingControl& dbc, const QString& id, bool togliImmagine) {
    if (!seekEntity(dbc, id)) {
        return false;
    }
    if (togliImmagine) {
        dbc.DrawEntity(id, ColoreProprio);
    }
    dbc.DeleteRecord();
    return true;
}

} // namespace

// ------------------------------------------------------------------ drags

void PlanEditor::TrascinaVentilari(double X, double Y) {
    openDatabase(dbc_, contesto().NomeDBGraficoAPP);
    if (SelezioneMultiplaAttiva) {
        // The window's centre follows the cursor; each unit keeps its offset from it. Each entry
        // holds its own ghost: one without (its unit was not found) is passed over, whichever it is.
        // The images of all the ghosts go before the records change and come back after, in one
        // pass each.
        std::vector<const VentilaroSelezionato*> trovate;
        QStringList copie;
        for (const VentilaroSelezionato& v : VentilariSelezionati) {
            if (seekEntity(dbc_, v.IdCopia)) {
                trovate.push_back(&v);
                copie << v.IdCopia;
            }
        }
        if (!trovate.empty()) {
            dbc_.SetCurrentLayer(QStringLiteral("0"));
            dbc_.DrawEntities(copie, ColoreProprio);
            for (const VentilaroSelezionato* v : trovate) {
                seekEntity(dbc_, v->IdCopia);
                setNumber(dbc_, "VX1", v->dx + X);
                setNumber(dbc_, "VY1", v->dy + Y);
            }
            dbc_.DrawEntities(copie, ColoreProprio);
        }
    } else {
        ridisegnaCopia(dbc_, IdCopiaTrascinata, [&] {
            setNumber(dbc_, "VX1", X);
            setNumber(dbc_, "VY1", Y);
        });
    }
    closeDatabase(dbc_);
}

void PlanEditor::TrascinaCentrale(double X, double Y) {
    openDatabase(dbc_, contesto().NomeDBGraficoAPP);
    ridisegnaCopia(dbc_, IdCopiaCentrale, [&] {
        setNumber(dbc_, "VX1", X);
        setNumber(dbc_, "VY1", Y);
    });
    closeDatabase(dbc_);
}

void PlanEditor::TrascinaScalaCentrale(double X, double Y) {
    const PlanContext& ctx = contesto();
    openDatabase(dbc_, ctx.NomeDBGraficoAPP);
    ridisegnaCopia(dbc_, IdCopiaCentrale, [&] {
        // The boiler room stays centred on its insertion point; its sides pass through the cursor.
        const QPointF s =
            BoilerRoomConnection::resizedScale(ctx.Curr_X_Click, ctx.Curr_Y_Click, X, Y, field(dbc_, "RAD"));
        setNumber(dbc_, "VX2", s.x());
        setNumber(dbc_, "VY2", s.y());
    });
    closeDatabase(dbc_);
}

void PlanEditor::TrascinaUSP(double X, double Y) {
    openDatabase(dbc_, contesto().NomeDBGraficoAPP);
    ridisegnaCopia(dbc_, IdCopiaUSP, [&] {
        setNumber(dbc_, "VY1", Y);
        setNumber(dbc_, "VX1", X);
    });
    closeDatabase(dbc_);
}

// ------------------------------------------------------------------ unit heaters

bool PlanEditor::ConfermaSpostaVentilari(double X, double Y, bool Conferma) {
    openDatabase(dbc_, contesto().NomeDBGraficoAPP);
    if (SelezioneMultiplaAttiva) {
        if (VentilariSelezionati.empty() || VentilariSelezionati.front().Id.isEmpty()) {
            closeDatabase(dbc_);
            return true;
        }
        bool cancellate = false;
        for (VentilaroSelezionato& v : VentilariSelezionati) {
            cancellate = cancellaCopia(dbc_, v.IdCopia, true) || cancellate;
            v.IdCopia.clear();
        }
        if (cancellate) {
            dbc_.Pack();
        }
        closeDatabase(dbc_);
    } else {
        const bool trovata = cancellaCopia(dbc_, IdCopiaTrascinata, true);
        IdCopiaTrascinata.clear();
        if (!trovata) {
            // The working database was emptied meanwhile: nothing is moved.
            closeDatabase(dbc_);
            return true;
        }
        dbc_.Pack();
        closeDatabase(dbc_);
    }
    return Conferma ? SpostaVentilariSelezionati(X, Y) : true;
}

// ------------------------------------------------------------------ door units

bool PlanEditor::ConfermaSpostaUSP(double X, double Y, bool Conferma) {
    openDatabase(dbc_, contesto().NomeDBGraficoAPP);
    const bool trovata = cancellaCopia(dbc_, IdCopiaUSP, true);
    if (trovata) {
        dbc_.Pack();
    }
    closeDatabase(dbc_);
    IdCopiaUSP.clear();
    if (!trovata || !Conferma) {
        return true;
    }
    return SpostaUSP(X, Y);
}

bool PlanEditor::SpostaUSP(double X, double Y) {
    return ComandiUSP::SpostaUSP(*this, X, Y);
}

// ------------------------------------------------------------------ boiler room

void PlanEditor::CancellaCopiaCentrale() {
    openDatabase(dbc_, contesto().NomeDBGraficoAPP);
    if (cancellaCopia(dbc_, IdCopiaCentrale, true)) {
        dbc_.Pack();
    }
    closeDatabase(dbc_);
    IdCopiaCentrale.clear();
}

void PlanEditor::ConfermaScalaCentrale(double X, double Y) {
    confermaCentrale(X, Y, true);
}

void PlanEditor::ConfermaSpostaCentrale(double X, double Y) {
    confermaCentrale(X, Y, false);
}

void PlanEditor::confermaCentrale(double X, double Y, bool scala) {
    const PlanContext& ctx = contesto();
    openDatabase(dbc_, ctx.NomeDBGraficoAPP);
    if (!seekEntity(dbc_, IdCopiaCentrale)) {
        closeDatabase(dbc_);
        host_.ScriviStato(QString());
        return;
    }
    // The resize turns the connection point by the ghost's angle, the move by the record's.
    const double rotazioneCopia = field(dbc_, "RAD");
    const QPointF scalaNuova =
        scala ? BoilerRoomConnection::resizedScale(ctx.Curr_X_Click, ctx.Curr_Y_Click, X, Y, rotazioneCopia)
              : QPointF();
    dbc_.DeleteRecord();
    dbc_.Pack();
    closeDatabase(dbc_);
    IdCopiaCentrale.clear();

    const QString id = IdCentraleSelezionata.trimmed();
    openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
    dbc_.UseKeyOrder();
    bool trovata = false;
    QPointF prima, dopo;
    if (seekEntity(dbc_, id)) {
        trovata = true;
        const double x0 = field(dbc_, "VX1"), y0 = field(dbc_, "VY1");
        const double sx = field(dbc_, "VX2"), sy = field(dbc_, "VY2");
        const double rotazione = scala ? rotazioneCopia : field(dbc_, "RAD");
        QPointF punto(x0, y0), fattori(sx, sy);
        if (scala) {
            fattori = scalaNuova;
            setNumber(dbc_, "VX2", fattori.x());
            setNumber(dbc_, "VY2", fattori.y());
        } else {
            punto = QPointF(X, Y);
            setNumber(dbc_, "VX1", X);
            setNumber(dbc_, "VY1", Y);
        }
        const QPointF attacco = BoilerRoomConnection::blockConnectionPoint(dbc_);
        prima = BoilerRoomConnection::connectionPoint(x0, y0, sx, sy, rotazione, attacco);
        dopo = BoilerRoomConnection::connectionPoint(punto.x(), punto.y(), fattori.x(), fattori.y(),
                                                     rotazione, attacco);
    }
    closeDatabase(dbc_);
    if (trovata && tubi_->NodoGiaCollegato(id, QStringLiteral("DBCMain"))) {
        tubi_->AggiornaTubiCollegati(id, QStringLiteral("DBCMain"), prima.x(), prima.y(), dopo.x(), dopo.y());
    }
    DrawingRecords::CancellaCroce(dbc_, ctx.NomeDBGraficoAPP, false);
    piano_.RidisegnaTutto();
    host_.ScriviStato(QString());
}
