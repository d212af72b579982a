// The building outline and the zones on the plan: starting, closing and abandoning the outline, and
// the zone command's corners, the zone's rows, and deleting a zone.
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/BuildingOutline.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/PlanZones.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/RigheZona.h"

#include <optional>

using modLingua::Testo;
using namespace DrawingCursor;

namespace {

// The number of layer LOCALE in the main database, which the outline's sides are drawn on.
const QString LayerLocale = QStringLiteral("1");

// Deletes every record of the entity `id` of the open database: its entity record and, for a
// polygon, its vertices; then packs.
void cancellaEntita(DrawingStore& dbc, const QString& id) {
    dbc.UseKeyOrder();
    for (const QString& sezione : {QStringLiteral("E"), QStringLiteral("P")}) {
        dbc.Seek(sezione + id);
        while (dbc.Found() && inSection(dbc, sezione) && dbc.GetField(QStringLiteral("ID")).trimmed() == id) {
            dbc.DeleteRecord();
            dbc.Skip(1);
        }
    }
    dbc.Pack();
}

// Deletes the layer named `nome` of the open database with every entity on it, then packs.
void cancellaLayer(DrawingStore& dbc, const QString& nome) {
    dbc.UseKeyOrder();
    QString numero;
    dbc.Seek(QStringLiteral("L"));
    while (inSection(dbc, QStringLiteral("L"))) {
        if (dbc.GetField(QStringLiteral("DESCR")).trimmed() == nome) {
            numero = dbc.GetField(QStringLiteral("ID")).trimmed();
            dbc.DeleteRecord();
            break;
        }
        dbc.Skip(1);
    }
    if (!numero.isEmpty()) {
        dbc.Seek(QStringLiteral("E"));
        while (inSection(dbc, QStringLiteral("E"))) {
            if (dbc.GetField(QStringLiteral("LAYER")).trimmed() == numero) {
                dbc.DeleteRecord();
            }
            dbc.Skip(1);
        }
    }
    dbc.Pack();
}

} // namespace

// ------------------------------------------------------------------ building outline

void PlanEditor::mnDisegnaLocale_Click() {
    if (inputModaleInCorso()) {
        return;
    }
    ArmaComando(1, Testo(634));
    // Emptied after the arming, which may first have abandoned an outline by its id.
    IdPolilineaCorrente.clear();
    PlanContext& ctx = contesto();
    openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
    dbc_.SetCurrentLayer(QStringLiteral("LOCALE"));
    closeDatabase(dbc_);
    NumeroPunti = 0;
    host_.MostraLunghezzaLato(true, 0);
}

void PlanEditor::mnChiudiLocale_Click() {
    PopupAppenaMostrato = false;
    if (StatoComando != 2) {
        return;
    }
    PlanContext& ctx = contesto();
    const QString id = IdPolilineaCorrente.trimmed();

    // The sides share one id and come back in the order they were drawn: each gives its start, and
    // the last one's end is the last vertex clicked.
    std::vector<VerticePoligono> vertici;
    double xFine = 0, yFine = 0;
    if (!id.isEmpty()) {
        openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
        dbc_.UseKeyOrder();
        dbc_.Seek(QStringLiteral("E") + id);
        while (dbc_.Found() && inSection(dbc_, QStringLiteral("E")) &&
               dbc_.GetField(QStringLiteral("ID")).trimmed() == id) {
            if (dbc_.GetField(QStringLiteral("LAYER")).trimmed() == LayerLocale) {
                vertici.push_back({{}, field(dbc_, "VX1"), field(dbc_, "VY1"), id});
                xFine = field(dbc_, "VX2");
                yFine = field(dbc_, "VY2");
            }
            dbc_.Skip(1);
        }
        closeDatabase(dbc_);
    }
    // Two sides at least make an outline; the popup offers closing only then.
    if (vertici.size() < 2) {
        return;
    }
    vertici.push_back({{}, xFine, yFine, id});

    openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
    cancellaEntita(dbc_, id);
    closeDatabase(dbc_);
    BuildingOutline::ChiudiPoligonoLocale(ctx, ctx.NomeDBGraficoMAIN, vertici);
    closeDatabase(dbc_);

    PrimoPuntoX = 0;
    PrimoPuntoY = 0;
    nascondiLato();
    StatoComando = 0;
    if (const auto db = piano_.database()) {
        JobDatabase::DatiGenerali::write(*db, {{QStringLiteral("LocaleDisegnato"), 1}});
        piano_.RigheCambiate();
    }
    piano_.PianoCambiato();
    host_.ScriviStato(QString());
    piano_.RidisegnaTutto();
}

void PlanEditor::mnAnnullaInsLocale_Click() {
    PopupAppenaMostrato = false;
    svuotaAppoggio();
    const QString id = IdPolilineaCorrente.trimmed();
    if (!id.isEmpty()) {
        openDatabase(dbc_, contesto().NomeDBGraficoMAIN);
        cancellaEntita(dbc_, id);
        closeDatabase(dbc_);
    }
    nascondiLato();
    StatoComando = 0;
    if (const auto db = piano_.database()) {
        JobDatabase::DatiGenerali::write(*db, {{QStringLiteral("LocaleDisegnato"), 0}});
        piano_.RigheCambiate();
    }
    piano_.PianoCambiato();
    host_.ScriviStato(QString());
    piano_.RidisegnaTutto();
}

// ------------------------------------------------------------------ zones

void PlanEditor::mnCreaZona_Click() {
    if (inputModaleInCorso()) {
        return;
    }
    ArmaComando(5, Testo(645));
}

std::vector<VerticePoligono> PlanEditor::agganciaAiBordi(double& X, double& Y) {
    PlanContext& ctx = contesto();
    const double t = ctx.TolleranzaAggancio;
    // Read at every corner: the outline or a zone may have changed since the last one.
    const std::vector<VerticePoligono> locale =
        BuildingOutline::LeggiPoligoniLocali(ctx, ctx.NomeDBGraficoMAIN);
    std::vector<VerticePoligono> zone = PlanZones::LeggiZone(ctx, ctx.NomeDBGraficoMAIN);
    // Each step starts from where the one before left the point.
    PlaneGeometry::TrovaVerticeVicino(X, Y, locale, t);
    std::vector<VerticePoligono> lato;
    BuildingOutline::TrovaLatoParete(X, Y, locale, lato, t);
    if (zone.size() >= 4) {
        PlaneGeometry::TrovaVerticeVicino(X, Y, zone, t);
        PlaneGeometry::PuntoSuLatoZona(X, Y, zone, t);
    }
    return zone;
}

void PlanEditor::AgganciaPuntoBordi(double& X, double& Y) {
    agganciaAiBordi(X, Y);
    PlanContext& ctx = contesto();
    ctx.Curr_X_Click = X;
    ctx.Curr_Y_Click = Y;
}

bool PlanEditor::CreaZonaDaRettangolo(double X, double Y, QString& idZona) {
    const std::vector<VerticePoligono> zone = agganciaAiBordi(X, Y);
    PlanContext& ctx = contesto();
    const double x1 = ctx.Curr_X_Click, y1 = ctx.Curr_Y_Click;
    const auto db = piano_.database();
    if (!db || PlaneGeometry::VerificaSovrapposizioneZone(x1, y1, X, Y, zone) != 1 ||
        PlaneGeometry::RettangoloNonDegenere(x1, y1, X, Y) != 1) {
        return false;
    }

    // Rectangle and rows belong to the click's step: a failure of either leaves neither.
    const QString id = PlanZones::DisegnaRettangoloZona(ctx, ctx.NomeDBGraficoMAIN, X, Y).trimmed();
    RigheZona::ScriviZonaNuova(*db, id, x1, y1, X, Y, ctx.UnitaDisegno, piano_.OffsetLingua());
    piano_.RigheCambiate();
    piano_.PulsantiZone(true);
    idZona = id;
    return true;
}

void PlanEditor::mnCancellaZona_Click() {
    if (inputModaleInCorso()) {
        return;
    }
    PlanContext& ctx = contesto();
    host_.ScriviStato(Testo(646));
    openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
    double x = 0, y = 0;
    dbc_.GetPoint(QString(), x, y);
    if (dbc_.LastInputCode() != DrawingControl::InputPoint) {
        closeDatabase(dbc_);
        host_.ScriviStato(QString());
        return;
    }
    const bool conferma = messageBox(Testo(647), {}, MsgBox::YesNo, MsgBox::Question) == MsgBox::Yes;

    const auto db = piano_.database();
    std::optional<Transaction> righe;
    if (db) {
        righe.emplace(*db);
    }
    QString id;
    if (conferma) {
        const bool evidenzia = host_.ImpostaEvidenziaZona(false);
        try {
            // A pick in no zone deletes nothing and keeps the numbers and the analyses: a mis-click
            // costs the user none of the corrections made to them.
            if (PlanZones::CancellaZona(ctx, ctx.NomeDBGraficoMAIN, x, y, id)) {
                RinumeraZone();
            }
        } catch (...) {
            host_.ImpostaEvidenziaZona(evidenzia);
            throw;
        }
        host_.ImpostaEvidenziaZona(evidenzia);
    }
    closeDatabase(dbc_);

    const bool ciSonoZone =
        db && db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiZone")).toLongLong() > 0;
    if (db) {
        JobDatabase::DatiGenerali::write(*db, {{QStringLiteral("StatoBtn3"), int(ciSonoZone)},
                                               {QStringLiteral("StatoBtn4"), int(ciSonoZone)},
                                               {QStringLiteral("StatoBtn7"), int(ciSonoZone)}});
        righe->commit();
    }
    if (!id.isEmpty()) {
        // With the rows written: the zone's unit heaters leave the unit-heater drawing with their
        // layer (in the same step as the rows), and the analyses that counted the zone's pipes are
        // discarded.
        openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
        cancellaLayer(dbc_, id);
        closeDatabase(dbc_);
        tubi_->AzzeraAnalisiReti();
    }
    piano_.RigheCambiate();
    piano_.RidisegnaTutto();
    piano_.PulsantiZone(ciSonoZone);
    host_.ScriviStato(QString());
}
