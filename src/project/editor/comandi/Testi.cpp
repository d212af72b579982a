// The annotation texts: their starters, the insertion of a text, the label heights, and the window
// commands that delete, edit and move texts.
#include "project/editor/comandi/Testi.h"

#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlanPicking.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingRecord.h"
#include "platform/cad/DrawingTable.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Vestizione.h"

using modLingua::Testo;
using namespace DrawingCursor;

namespace {

// Layer VESTIZIONE is the fifth layer the main database is created with.
const QByteArray NumeroLayerVestizione("5");

// A text the drawing record can hold: the store refuses a longer one, which would end the command in
// the error box after the user had already picked its place.
bool testoAmmesso(const QString& testo) {
    if (testo.toUtf8().size() <= drawingFieldSpec(DrawingField::Text).width) {
        return true;
    }
    messageBox(Testo(567), {}, MsgBox::OkOnly, MsgBox::Exclamation);
    return false;
}

} // namespace

// ------------------------------------------------------------------ starters

void Avvii::mnCancellaTesto(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoTesti>(editor, ComandoTesti::Azione::Cancella),
                           Testo(652));
    }
}

void Avvii::mnModificaTesto(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoTesti>(editor, ComandoTesti::Azione::Modifica),
                           Testo(624));
    }
}

void Avvii::mnSpostaTesto(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoTesti>(editor, ComandoTesti::Azione::Sposta), Testo(624));
    }
}

void Avvii::mnInserisciTesto(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    QString testo;
    double metri = 0.5;
    double rotazione = 0;
    if (!editor.host().ChiediNuovoTesto(testo, metri, rotazione)) {
        return;
    }
    if (!testo.isEmpty() && testoAmmesso(testo)) {
        const PlanContext& ctx = editor.contesto();
        openDatabase(editor.DBC(), ctx.NomeDBGraficoMAIN);
        editor.host().ScriviStato(Testo(651));
        double x = 0, y = 0;
        editor.DBC().GetPoint(QString(), x, y);
        const bool preso = editor.DBC().LastInputCode() == DrawingControl::InputPoint;
        closeDatabase(editor.DBC());
        if (preso) {
            // A text lands on the snap lattice as every other point drawn with SNAP on.
            const ImpostazioniDisegno& d = editor.piano().Disegno();
            if (d.SnapAttivo) {
                PlaneGeometry::AgganciaAllaGriglia(x, y, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                                   d.PassoVSnap, d.UnitaDisegno);
            }
            openDatabase(editor.DBC(), ctx.NomeDBGraficoMAIN);
            editor.DBC().SetCurrentLayer(QStringLiteral("VESTIZIONE"));
            editor.DBC().SetCurrentTextStyle(QStringLiteral("STILE1"));
            editor.DBC().AddText(QString(), x, y, QStringLiteral("L"), metri * ctx.UnitaDisegno, 0, rotazione,
                                 testo);
            closeDatabase(editor.DBC());
        }
        // Also after an abandoned point: the input's traces go.
        editor.piano().RidisegnaTutto();
    }
    editor.host().ScriviStato(QString());
}

void Avvii::mnDimensioneTestoTermostriscia(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    ImpostazioniDisegno& d = editor.piano().Disegno();
    double termo = d.DimTestoTermo;
    double rete = d.DimTestoRete;
    if (!editor.host().ChiediDimensioniTesti(termo, rete)) {
        return;
    }
    if (termo == d.DimTestoTermo && rete == d.DimTestoRete) {
        return;
    }
    d.DimTestoTermo = termo;
    d.DimTestoRete = rete;
    editor.AggiornaDimensioneTesti();
    editor.piano().ScriviDisegno({"DimTestoTermo", "DimTestoRete"});
}

// ------------------------------------------------------------------ the window commands

std::int16_t ComandoTesti::StatoComando() const {
    const bool secondo = stato_ == Stato::SecondoAngolo;
    switch (azione_) {
    case Azione::Cancella:
        return secondo ? 20 : 19;
    case Azione::Modifica:
        return secondo ? 34 : 33;
    case Azione::Sposta:
        break;
    }
    return secondo ? 36 : 35;
}

void ComandoTesti::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    if (!secondoAngolo()) {
        primoPunto(p.xGrezzo, p.yGrezzo);
        stato_ = Stato::SecondoAngolo;
        e.host().ScriviStato(Testo(611));
        return;
    }
    e.piano().elastico().Cancella(true);
    PlanContext& ctx = e.contesto();
    const double cx = ctx.Curr_X_Click, cy = ctx.Curr_Y_Click;
    if (azione_ == Azione::Cancella) {
        PlanPicking::CancellaTestiInFinestra(ctx, ctx.NomeDBGraficoMAIN, cx, cy, p.xGrezzo, p.yGrezzo);
        e.terminaComando();
    } else if (azione_ == Azione::Modifica) {
        modifica(cx, cy, p.xGrezzo, p.yGrezzo);
        e.terminaComando();
    } else {
        // The text is moved by a modal point input: no command may be armed meanwhile.
        e.terminaComando();
        sposta(cx, cy, p.xGrezzo, p.yGrezzo);
    }
    e.piano().RidisegnaTutto();
    e.host().ScriviStato(QString());
}

void ComandoTesti::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    if (!secondoAngolo()) {
        // As the other window commands in their first step: the right click cancels.
        e.fine(false);
        return;
    }
    e.svuotaAppoggio();
    e.fine(true);
}

void ComandoTesti::movimento(const PuntoPiano& p) {
    if (secondoAngolo()) {
        rettangoloElastico(p.xGrezzo, p.yGrezzo);
    }
}

QString ComandoTesti::trova(double x1, double y1, double x2, double y2) {
    DrawingControl& dbc = editor().DBC();
    const double xmin = PlaneGeometry::Minimo(x1, x2), xmax = PlaneGeometry::Massimo(x1, x2);
    const double ymin = PlaneGeometry::Minimo(y1, y2), ymax = PlaneGeometry::Massimo(y1, y2);
    // The E records in key order, read from the table itself: through the cursor's named fields the
    // walk of a large plan takes longer than a click may.
    const DrawingTable& tabella = *dbc.table();
    const auto [primo, ultimo] = tabella.sectionRange(DrawingSection::Entity);
    for (std::size_t pos = primo; pos < ultimo; ++pos) {
        const DrawingTable::RecNo rec = tabella.atPosition(pos);
        if (tabella.rawField(rec, DrawingField::Layer).trimmed() != NumeroLayerVestizione ||
            !tabella.rawField(rec, DrawingField::Descr).contains("TEXT")) {
            continue;
        }
        const double x = tabella.number(rec, DrawingField::VX1), y = tabella.number(rec, DrawingField::VY1);
        // A text on the window's edge is outside it.
        if (xmin < x && x < xmax && ymin < y && y < ymax) {
            dbc.setCurrentRecord(rec);
            return tabella.field(rec, DrawingField::Id).trimmed();
        }
    }
    return {};
}

void ComandoTesti::modifica(double x1, double y1, double x2, double y2) {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    const PlanContext& ctx = e.contesto();
    const double u = ctx.UnitaDisegno;
    openDatabase(dbc, ctx.NomeDBGraficoMAIN);
    const QString id = trova(x1, y1, x2, y2);
    if (id.isEmpty()) {
        closeDatabase(dbc);
        return;
    }
    dbc.HighlightEntity(id, 1);
    PlanHost::ProprietaVestizione valori;
    valori.IndiceColore = Vestizione::codiceDialogo(dbc, "ECOLOR", 7);
    valori.Testo = dbc.GetField(QStringLiteral("TEXT")).trimmed();
    valori.Dimensione = field(dbc, "RAD") / u;
    valori.Rotation = field(dbc, "VX2");
    // Nothing else may reach the database while the dialog is up.
    closeDatabase(dbc);
    const bool ok = e.host().ChiediProprietaVestizione(valori);
    openDatabase(dbc, ctx.NomeDBGraficoMAIN);
    dbc.HighlightEntity(id, 256);
    bool scritto = false;
    if (ok && testoAmmesso(valori.Testo)) {
        dbc.Seek(QStringLiteral("E") + id);
        if (dbc.Found()) {
            dbc.SetField(QStringLiteral("ECOLOR"), QString::number(valori.IndiceColore));
            dbc.SetField(QStringLiteral("TEXT"), valori.Testo);
            setNumber(dbc, "RAD", valori.Dimensione * u);
            setNumber(dbc, "VX2", valori.Rotation);
            scritto = true;
        }
    }
    closeDatabase(dbc);
    if (scritto) {
        e.piano().RidisegnaTutto();
    }
}

void ComandoTesti::sposta(double x1, double y1, double x2, double y2) {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    openDatabase(dbc, e.contesto().NomeDBGraficoMAIN);
    const QString id = trova(x1, y1, x2, y2);
    if (!id.isEmpty()) {
        dbc.HighlightEntity(id, 1);
        e.host().ScriviStato(Testo(682));
        // The new place is taken as picked: a text need not sit on the snap lattice.
        double x = 0, y = 0;
        dbc.GetPoint(QString(), x, y);
        dbc.HighlightEntity(id, 256);
        if (dbc.LastInputCode() == DrawingControl::InputPoint) {
            dbc.Seek(QStringLiteral("E") + id);
            if (dbc.Found()) {
                setNumber(dbc, "VX1", x);
                setNumber(dbc, "VY1", y);
            }
        }
    }
    e.host().ScriviStato(QString());
    closeDatabase(dbc);
    e.piano().RidisegnaTutto();
}
