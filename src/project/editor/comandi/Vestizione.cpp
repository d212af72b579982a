// The free drawing of menu Disegno (rectangle, line, arrow, distance) and the dressing popup's items.
#include "project/editor/comandi/Vestizione.h"

#include "core/Rounding.h"
#include "core/TestiFissi.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/BuildingOutline.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"

using modLingua::Testo;
using namespace DrawingCursor;

namespace Vestizione {

std::int16_t codiceDialogo(const DrawingStore& dbc, const char* campo, std::int16_t perLayer) {
    const std::int16_t codice = CInt(field(dbc, campo));
    return codice == 256 ? perLayer : codice;
}

void cancellaRecord(DrawingStore& dbc, const QString& sezione, const QString& id) {
    dbc.Seek(sezione + id);
    if (!dbc.Found()) {
        return;
    }
    while (inSection(dbc, sezione) && dbc.GetField(QStringLiteral("ID")).trimmed() == id) {
        dbc.DeleteRecord();
        dbc.Skip(1);
    }
    dbc.Pack();
}

} // namespace Vestizione

// ------------------------------------------------------------------ starters

void Avvii::mnDisegnaLinea(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    editor.ArmaComando(std::make_unique<ComandoLinea>(editor), Testo(648));
    editor.host().MostraLunghezza(PlanHost::Lunghezza::Lato, true, 0);
}

void Avvii::mnDisegnaRettangolo(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoRettangolo>(editor), Testo(650));
    }
}

void Avvii::mnInseriscifreccia(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoFreccia>(editor), TestiFissi::PromptInizioFreccia);
    }
}

void Avvii::mnMisuraDistanza(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoMisura>(editor), TestiFissi::PromptInizioDistanza);
    }
}

// ------------------------------------------------------------------ two points

std::int16_t ComandoDuePunti::StatoComando() const {
    return stato_ == Stato::PrimoPunto ? codici_.primoPunto : codici_.secondoPunto;
}

void ComandoDuePunti::clickSinistro(const PuntoPiano& p) {
    if (!secondoPasso()) {
        editor().host().ScriviStato(promptSecondo());
        primoPunto(p.X, p.Y);
        stato_ = Stato::SecondoPunto;
        return;
    }
    secondoPunto(p);
}

void ComandoDuePunti::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    e.svuotaAppoggio();
    e.fine(true);
    if (conLato()) {
        e.nascondiLato();
    }
}

void ComandoDuePunti::movimento(const PuntoPiano& p) {
    if (secondoPasso()) {
        lineaElastica(p);
    }
}

// ------------------------------------------------------------------ rectangle

QString ComandoRettangolo::promptSecondo() const {
    return Testo(608);
}

void ComandoRettangolo::movimento(const PuntoPiano& p) {
    if (secondoPasso()) {
        rettangoloElastico(p.X, p.Y);
    }
}

void ComandoRettangolo::secondoPunto(const PuntoPiano& p) {
    PlanEditor& e = editor();
    PlanContext& ctx = e.contesto();
    BuildingOutline::DisegnaRettangoloVestizione(ctx, ctx.NomeDBGraficoMAIN, p.X, p.Y);
    e.terminaComando();
    e.piano().elastico().Cancella(false);
    e.piano().RidisegnaTutto();
    e.piano().PianoCambiato();
    e.host().ScriviStato(QString());
    e.nascondiLato();
}

// ------------------------------------------------------------------ line

QString ComandoLinea::promptSecondo() const {
    return Testo(605);
}

void ComandoLinea::secondoPunto(const PuntoPiano&) {
    PlanEditor& e = editor();
    if (const auto linea = e.piano().elastico().PrendiLinea()) {
        const auto [x1, y1, x2, y2] = *linea;
        DrawingControl& dbc = e.DBC();
        openDatabase(dbc, e.contesto().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
        dbc.AddLine(QString(), x1, y1, x2, y2);
        dbc.HighlightEntity(dbc.CurrentId().trimmed(), 256);
        closeDatabase(dbc);
    }
    e.fine(true);
    e.nascondiLato();
}

// ------------------------------------------------------------------ arrow

QString ComandoFreccia::promptSecondo() const {
    return Testo(616);
}

void ComandoFreccia::secondoPunto(const PuntoPiano&) {
    PlanEditor& e = editor();
    if (const auto linea = e.piano().elastico().PrendiLinea()) {
        const auto [x1, y1, x2, y2] = *linea;
        e.DisegnaFreccia(x1, y1, x2, y2);
    }
    e.fine(true);
}

// ------------------------------------------------------------------ distance

QString ComandoMisura::promptSecondo() const {
    return Testo(617);
}

void ComandoMisura::clickSinistro(const PuntoPiano& p) {
    if (!secondoPasso()) {
        primoX_ = p.X;
        primoY_ = p.Y;
    }
    ComandoDuePunti::clickSinistro(p);
}

void ComandoMisura::secondoPunto(const PuntoPiano& p) {
    PlanEditor& e = editor();
    if (e.piano().elastico().PrendiLinea()) {
        e.host().ScriviStato(QString());
        // Measured to the click as snapped, not to the rubber line's end turned by ORTHO.
        const double metri = PlaneGeometry::Distanza(primoX_, primoY_, p.X, p.Y) / e.contesto().UnitaDisegno;
        messageBox(Testo(618) + formatNumber(metri, 2) + QStringLiteral(" [m]"), {}, MsgBox::OkOnly,
                   MsgBox::Information);
    }
    e.fine(true);
}

// ------------------------------------------------------------------ the dressing popup

void PlanEditor::mnEliminaVestizione_Click() {
    popupAppenaMostrato_ = false;
    const QString id = selezione_.IdVestizioneSelezionata.trimmed();
    if (id.isEmpty()) {
        return;
    }
    openDatabase(dbc_, contesto().NomeDBGraficoMAIN);
    dbc_.Seek(QStringLiteral("E") + id);
    if (!dbc_.Found()) {
        closeDatabase(dbc_);
        return;
    }
    // A rectangle loses its vertices only: its entity record stays, and without vertices it is no
    // longer drawn. Every other element goes with all its records (each segment of a polyline).
    Vestizione::cancellaRecord(
        dbc_, selezione_.VestizioneSelezionataPoligono ? QStringLiteral("P") : QStringLiteral("E"), id);
    closeDatabase(dbc_);
    piano_.RidisegnaTutto();
    selezione_.IdVestizioneSelezionata.clear();
}

void PlanEditor::mnCambiaProprieta_Click() {
    popupAppenaMostrato_ = false;
    const QString id = selezione_.IdVestizioneSelezionata.trimmed();
    if (id.isEmpty()) {
        return;
    }
    const QString path = contesto().NomeDBGraficoMAIN;
    openDatabase(dbc_, path);
    dbc_.Seek(QStringLiteral("E") + id);
    if (!dbc_.Found()) {
        closeDatabase(dbc_);
        return;
    }
    PlanHost::ProprietaVestizione valori;
    valori.IndiceColore = Vestizione::codiceDialogo(dbc_, "ECOLOR", 7);
    valori.TipoLinea = Vestizione::codiceDialogo(dbc_, "ELINE", 0);
    closeDatabase(dbc_);
    if (!host_.ChiediProprietaVestizione(valori)) {
        return;
    }
    openDatabase(dbc_, path);
    dbc_.Seek(QStringLiteral("E") + id);
    // Every record of the element: each segment of a polyline, each line of an arrow.
    for (; dbc_.Found() && inSection(dbc_, QStringLiteral("E")) &&
           dbc_.GetField(QStringLiteral("ID")).trimmed() == id;
         dbc_.Skip(1)) {
        dbc_.SetField(QStringLiteral("ECOLOR"), QString::number(valori.IndiceColore));
        dbc_.SetField(QStringLiteral("ELINE"), QString::number(valori.TipoLinea));
    }
    closeDatabase(dbc_);
    piano_.RidisegnaTutto();
}
