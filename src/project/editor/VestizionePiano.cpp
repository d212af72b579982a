// The plan's free drawing and annotation texts: the starters of the Disegno menu, the text insertion,
// the dressing popup's items, the label heights; the end and the cancel of a polyline or pipe being
// drawn; the edit and the move of an annotation text found by a window.
#include "core/Rounding.h"
#include "core/TestiFissi.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/BuildingOutline.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingRecord.h"
#include "platform/cad/DrawingTable.h"
#include "project/editor/PlanEditor.h"

using modLingua::Testo;
using namespace DrawingCursor;

namespace {

// Layer VESTIZIONE is the fifth layer the main database is created with.
const QByteArray NumeroLayerVestizione("5");

bool codiceTubo(std::int16_t codice) {
    return codice == 24 || codice == 27 || codice == 30;
}

// A colour or line code as the property dialogs take it: 256 (by layer) has no entry of its own in
// their lists, so it opens as `perLayer`.
std::int16_t codiceDialogo(const DrawingStore& dbc, const char* campo, std::int16_t perLayer) {
    const std::int16_t codice = CInt(field(dbc, campo));
    return codice == 256 ? perLayer : codice;
}

// Deletes the records of that section sharing the id (every segment of a polyline, every vertex of a
// polygon) on the open database, and packs it.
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

void PlanEditor::mnDisegnaLinea_Click() {
    if (inputModaleInCorso()) {
        return;
    }
    ArmaComando(9, Testo(648));
    host_.MostraLunghezzaLato(true, 0);
}

void PlanEditor::mnDisegnaPolilinea_Click() {
    if (inputModaleInCorso()) {
        return;
    }
    ArmaComando(11, Testo(649));
    NumeroPunti = 0;
    IdPolilineaCorrente.clear();
    host_.MostraLunghezzaLato(true, 0);
}

void PlanEditor::mnDisegnaRettangolo_Click() {
    if (!inputModaleInCorso()) {
        ArmaComando(7, Testo(650));
    }
}

void PlanEditor::mnInseriscifreccia_Click() {
    if (inputModaleInCorso()) {
        return;
    }
    ArmaComando(39, TestiFissi::PromptInizioFreccia);
    IdPolilineaCorrente.clear();
}

void PlanEditor::mnMisuraDistanza_Click() {
    if (!inputModaleInCorso()) {
        ArmaComando(41, TestiFissi::PromptInizioDistanza);
    }
}

void PlanEditor::mnCancellaTesto_Click() {
    if (!inputModaleInCorso()) {
        ArmaComando(19, Testo(652));
    }
}

void PlanEditor::mnModificaTesto_Click() {
    if (!inputModaleInCorso()) {
        ArmaComando(33, Testo(624));
    }
}

void PlanEditor::mnSpostaTesto_Click() {
    if (!inputModaleInCorso()) {
        ArmaComando(35, Testo(624));
    }
}

void PlanEditor::mnCancellazioneMultipla_Click() {
    if (!inputModaleInCorso()) {
        ArmaComando(43, Testo(786));
    }
}

void PlanEditor::mnCollegamentoMultiplo_Click() {
    if (inputModaleInCorso()) {
        return;
    }
    // Armed first: abandoning a connection in progress still needs its chosen pipe (node 0).
    ArmaComando(45, Testo(788));
    NodiTuboCorrente.assign(2, NodoTubo{});
    NumeroNodiTuboCorrente = 0;
}

// ------------------------------------------------------------------ free drawing

void PlanEditor::DisegnaRettangoloGrClick(double X, double Y) {
    PlanContext& ctx = contesto();
    BuildingOutline::DisegnaRettangoloVestizione(ctx, ctx.NomeDBGraficoMAIN, X, Y);
}

void PlanEditor::mnInserisciTesto_Click() {
    if (inputModaleInCorso()) {
        return;
    }
    QString testo;
    double metri = 0.5;
    double rotazione = 0;
    if (!host_.ChiediNuovoTesto(testo, metri, rotazione)) {
        return;
    }
    if (!testo.isEmpty() && testoAmmesso(testo)) {
        const PlanContext& ctx = contesto();
        openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
        host_.ScriviStato(Testo(651));
        double x = 0, y = 0;
        dbc_.GetPoint(QString(), x, y);
        const bool preso = dbc_.LastInputCode() == DrawingControl::InputPoint;
        closeDatabase(dbc_);
        if (preso) {
            openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
            dbc_.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
            dbc_.SetCurrentTextStyle(QStringLiteral("STILE1"));
            dbc_.AddText(QString(), x, y, QStringLiteral("L"), metri * ctx.UnitaDisegno, 0, rotazione, testo);
            closeDatabase(dbc_);
        }
        // Also after an abandoned point: the input's traces go.
        piano_.RidisegnaTutto();
    }
    host_.ScriviStato(QString());
}

void PlanEditor::mnEliminaVestizione_Click() {
    PopupAppenaMostrato = false;
    const QString id = IdVestizioneSelezionata.trimmed();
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
    cancellaRecord(dbc_, VestizioneSelezionataPoligono ? QStringLiteral("P") : QStringLiteral("E"), id);
    closeDatabase(dbc_);
    piano_.RidisegnaTutto();
    IdVestizioneSelezionata.clear();
}

void PlanEditor::mnCambiaProprieta_Click() {
    PopupAppenaMostrato = false;
    const QString id = IdVestizioneSelezionata.trimmed();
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
    valori.IndiceColore = codiceDialogo(dbc_, "ECOLOR", 7);
    valori.TipoLinea = codiceDialogo(dbc_, "ELINE", 0);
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

void PlanEditor::mnDimensioneTestoTermostriscia_Click() {
    if (inputModaleInCorso()) {
        return;
    }
    ImpostazioniDisegno& d = piano_.Disegno();
    double termo = d.DimTestoTermo;
    double rete = d.DimTestoRete;
    if (!host_.ChiediDimensioniTesti(termo, rete)) {
        return;
    }
    if (termo == d.DimTestoTermo && rete == d.DimTestoRete) {
        return;
    }
    d.DimTestoTermo = termo;
    d.DimTestoRete = rete;
    AggiornaDimensioneTesti();
    piano_.ScriviDisegno({"DimTestoTermo", "DimTestoRete"});
}

// ------------------------------------------------------------------ end of a polyline or pipe

bool PlanEditor::SegmentoTemporaneoVerticale() {
    openDatabase(dbc_, contesto().NomeDBGraficoAPP);
    dbc_.Seek(QStringLiteral("Ea"));
    const bool verticale = dbc_.Found() && field(dbc_, "VX1") == field(dbc_, "VX2");
    closeDatabase(dbc_);
    return verticale;
}

int PlanEditor::ChiudiUltimoTrattoOrtho(double x1, double y1, double x2, double y2, bool verticale) {
    openDatabase(dbc_, contesto().NomeDBGraficoMAIN);
    const int tipo = tubi_->LayerTuboCorrente();
    // The first line of a pipe without segments gets a new id, which every later line shares.
    const auto linea = [this](double xa, double ya, double xb, double yb) {
        dbc_.AddLine(IdPolilineaCorrente, xa, ya, xb, yb);
        IdPolilineaCorrente = dbc_.CurrentId().trimmed();
    };
    if (piano_.Disegno().OrthoAttivo && x1 != x2 && y1 != y2) {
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
    closeDatabase(dbc_);
    return tipo;
}

void PlanEditor::mnTerminaIns_Click() {
    PopupAppenaMostrato = false;
    PlanContext& ctx = contesto();
    const bool verticale = piano_.Disegno().OrthoAttivo && SegmentoTemporaneoVerticale();
    // The rubber segment is not committed: the pipe closes from its last point.
    DrawingRecords::CancellaEntitaGrafica(dbc_, ctx.NomeDBGraficoAPP, QStringLiteral("a"));
    closeDatabase(dbc_);
    if (codiceTubo(StatoComando)) {
        int tipo = ChiudiUltimoTrattoOrtho(ctx.Curr_X_Click, ctx.Curr_Y_Click, SecondoPuntoX, SecondoPuntoY,
                                           verticale);
        tubi_->SalvaTubo(IdPolilineaCorrente, tipo);
        CancellaEntitaAppoggio(QStringLiteral("b"));
        CancellaEntitaAppoggio(QStringLiteral("e"));
    } else {
        IdPolilineaCorrente.clear();
    }
    fine(false);
    DrawingRecords::CancellaCroce(dbc_, ctx.NomeDBGraficoAPP, true);
    piano_.RidisegnaTutto();
}

void PlanEditor::mnAnnullaIns_Click() {
    PopupAppenaMostrato = false;
    annullaInserimento();
}

void PlanEditor::annullaInserimento() {
    const PlanContext& ctx = contesto();
    DrawingRecords::CancellaEntitaGrafica(dbc_, ctx.NomeDBGraficoAPP, QStringLiteral("a"));
    closeDatabase(dbc_);
    const QString id = IdPolilineaCorrente.trimmed();
    if (!id.isEmpty()) {
        // Every segment committed so far; a pipe is stored in the job only when it is ended.
        openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
        cancellaRecord(dbc_, QStringLiteral("E"), id);
        closeDatabase(dbc_);
    }
    if (codiceTubo(StatoComando)) {
        DrawingRecords::CancellaCroce(dbc_, ctx.NomeDBGraficoAPP, false);
        CancellaEntitaAppoggio(QStringLiteral("b"));
        CancellaEntitaAppoggio(QStringLiteral("e"));
    } else {
        IdPolilineaCorrente.clear();
    }
    fine(true);
}

// ------------------------------------------------------------------ annotation texts

QString PlanEditor::trovaTestoVestizione(double x1, double y1, double x2, double y2) {
    const double xmin = PlaneGeometry::Minimo(x1, x2), xmax = PlaneGeometry::Massimo(x1, x2);
    const double ymin = PlaneGeometry::Minimo(y1, y2), ymax = PlaneGeometry::Massimo(y1, y2);
    // The E records in key order, read from the table itself: through the cursor's named fields the
    // walk of a large plan takes longer than a click may.
    const DrawingTable& tabella = *dbc_.table();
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
            dbc_.setCurrentRecord(rec);
            return tabella.field(rec, DrawingField::Id).trimmed();
        }
    }
    return {};
}

void PlanEditor::ModificaTestoVestizione(double x1, double y1, double x2, double y2) {
    const PlanContext& ctx = contesto();
    const double u = ctx.UnitaDisegno;
    openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
    const QString id = trovaTestoVestizione(x1, y1, x2, y2);
    if (id.isEmpty()) {
        closeDatabase(dbc_);
        return;
    }
    dbc_.HighlightEntity(id, 1);
    PlanHost::ProprietaVestizione valori;
    valori.IndiceColore = codiceDialogo(dbc_, "ECOLOR", 7);
    valori.Testo = dbc_.GetField(QStringLiteral("TEXT")).trimmed();
    valori.Dimensione = field(dbc_, "RAD") / u;
    valori.Rotation = field(dbc_, "VX2");
    // Nothing else may reach the database while the dialog is up.
    closeDatabase(dbc_);
    const bool ok = host_.ChiediProprietaVestizione(valori);
    openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
    dbc_.HighlightEntity(id, 256);
    bool scritto = false;
    if (ok && testoAmmesso(valori.Testo)) {
        dbc_.Seek(QStringLiteral("E") + id);
        if (dbc_.Found()) {
            dbc_.SetField(QStringLiteral("ECOLOR"), QString::number(valori.IndiceColore));
            dbc_.SetField(QStringLiteral("TEXT"), valori.Testo);
            setNumber(dbc_, "RAD", valori.Dimensione * u);
            setNumber(dbc_, "VX2", valori.Rotation);
            scritto = true;
        }
    }
    closeDatabase(dbc_);
    if (scritto) {
        piano_.RidisegnaTutto();
    }
}

void PlanEditor::SpostaTestoVestizione(double x1, double y1, double x2, double y2) {
    const PlanContext& ctx = contesto();
    openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
    const QString id = trovaTestoVestizione(x1, y1, x2, y2);
    if (!id.isEmpty()) {
        dbc_.HighlightEntity(id, 1);
        host_.ScriviStato(Testo(682));
        // The new place is taken as picked: a text need not sit on the snap lattice.
        double x = 0, y = 0;
        dbc_.GetPoint(QString(), x, y);
        dbc_.HighlightEntity(id, 256);
        if (dbc_.LastInputCode() == DrawingControl::InputPoint) {
            dbc_.Seek(QStringLiteral("E") + id);
            if (dbc_.Found()) {
                setNumber(dbc_, "VX1", x);
                setNumber(dbc_, "VY1", y);
            }
        }
    }
    host_.ScriviStato(QString());
    closeDatabase(dbc_);
    piano_.RidisegnaTutto();
}
