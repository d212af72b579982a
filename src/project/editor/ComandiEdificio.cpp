// The building outline and the zones on the plan: starting, closing and abandoning the outline, and
// the zone command's corners, the zone's rows, and deleting a zone.
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/BuildingOutline.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/PlanRules.h"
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
    // An outline that crosses itself is no building: the user adds or moves vertices, or cancels.
    if (!BuildingOutline::ContornoDaChiudere(ctx, vertici)) {
        messageBox(Testo(947), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }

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
    primoCliccato_.reset();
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

namespace {

std::vector<QPointF> puntiContorno(PlanContext& ctx) {
    std::vector<QPointF> contorno;
    for (const VerticePoligono& v : BuildingOutline::LeggiPoligoniLocali(ctx, ctx.NomeDBGraficoMAIN)) {
        contorno.emplace_back(v.X, v.Y);
    }
    return contorno;
}

} // namespace

bool PlanEditor::dentroIlContorno(double X, double Y) {
    const std::vector<QPointF> contorno = puntiContorno(contesto());
    return contorno.size() < 3 || PlanRules::PuntoNelContorno({X, Y}, contorno);
}

QString PlanEditor::nomeZona(const QString& idGrafico) {
    const auto db = piano_.database();
    if (!db) {
        return idGrafico;
    }
    const QVariant nome = db->scalar(QStringLiteral("SELECT Descrizione FROM DatiZone WHERE id_grafico = ?"),
                                     {idGrafico.trimmed()});
    return nome.isValid() && !nome.toString().trimmed().isEmpty() ? nome.toString().trimmed() : idGrafico;
}

QString PlanEditor::motivoZonaRifiutata(QPointF a, QPointF b, const std::vector<VerticePoligono>& zone,
                                        const std::vector<QPointF>& contorno) {
    if (!piano_.database() || PlaneGeometry::RettangoloNonDegenere(a.x(), a.y(), b.x(), b.y()) != 1) {
        return Testo(945);
    }
    if (PlaneGeometry::VerificaSovrapposizioneZone(a.x(), a.y(), b.x(), b.y(), zone) != 1) {
        // The first zone it overlaps is named.
        for (std::size_t i = 0; i + 3 < zone.size(); i += 4) {
            const std::vector<VerticePoligono> una(zone.begin() + std::ptrdiff_t(i),
                                                   zone.begin() + std::ptrdiff_t(i + 4));
            if (PlaneGeometry::VerificaSovrapposizioneZone(a.x(), a.y(), b.x(), b.y(), una) != 1) {
                return Testo(944).arg(nomeZona(zone[i].IdGrafico));
            }
        }
        return Testo(944).arg(QString());
    }
    if (contorno.size() >= 3 && !PlanRules::RettangoloNelContorno(a, b, contorno)) {
        return Testo(946);
    }
    return {};
}

QString PlanEditor::CreaZonaDaRettangolo(double X, double Y, QString& idZona) {
    PlanContext& ctx = contesto();
    const QPointF primoCliccato = primoCliccato_.value_or(QPointF(ctx.Curr_X_Click, ctx.Curr_Y_Click));
    const QPointF secondoCliccato(X, Y);
    const std::vector<VerticePoligono> zone = agganciaAiBordi(X, Y);
    const std::vector<QPointF> contorno = puntiContorno(ctx);
    // The corners as snapped; where a snap would collapse the zone (a corridor narrower than the snap
    // reach beside a side), turn it over or make it a zone that cannot be, that corner as clicked.
    const QPointF candidati[][2] = {{{ctx.Curr_X_Click, ctx.Curr_Y_Click}, {X, Y}},
                                    {{ctx.Curr_X_Click, ctx.Curr_Y_Click}, secondoCliccato},
                                    {primoCliccato, {X, Y}},
                                    {primoCliccato, secondoCliccato}};
    const QPointF* scelto = nullptr;
    for (const auto& c : candidati) {
        if (PlanRules::AgganciaAmmesso(primoCliccato, secondoCliccato, c[0], c[1]) &&
            motivoZonaRifiutata(c[0], c[1], zone, contorno).isEmpty()) {
            scelto = c;
            break;
        }
    }
    if (scelto == nullptr) {
        return motivoZonaRifiutata(primoCliccato, secondoCliccato, zone, contorno);
    }
    const auto db = piano_.database();
    const double x1 = scelto[0].x(), y1 = scelto[0].y();
    X = scelto[1].x();
    Y = scelto[1].y();
    ctx.Curr_X_Click = x1;
    ctx.Curr_Y_Click = y1;

    // Rectangle and rows belong to the click's step: a failure of either leaves neither.
    const QString id = PlanZones::DisegnaRettangoloZona(ctx, ctx.NomeDBGraficoMAIN, X, Y).trimmed();
    RigheZona::ScriviZonaNuova(*db, id, x1, y1, X, Y, ctx.UnitaDisegno, piano_.OffsetLingua());
    piano_.RigheCambiate();
    piano_.PulsantiZone(true);
    idZona = id;
    return {};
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
    closeDatabase(dbc_);
    // The question names the zone the point is in; a point in no zone asks nothing.
    QString daCancellare;
    const std::vector<VerticePoligono> zone = PlanZones::LeggiZone(ctx, ctx.NomeDBGraficoMAIN);
    for (std::size_t i = 0; i + 3 < zone.size(); i += 4) {
        if (PlaneGeometry::PuntoInternoRettangolo(x, y, zone[i].X, zone[i].Y, zone[i + 2].X, zone[i + 2].Y) ==
            1) {
            daCancellare = zone[i].IdGrafico;
            break;
        }
    }
    if (daCancellare.isEmpty()) {
        host_.Beep();
        host_.ScriviStato(Testo(950));
        return;
    }
    const bool conferma = confirmDeletion(Testo(949).arg(nomeZona(daCancellare)));
    openDatabase(dbc_, ctx.NomeDBGraficoMAIN);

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
