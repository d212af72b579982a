// The zones on the plan: the zone command's corners and rows, and deleting a zone.
#include "project/editor/comandi/Zona.h"

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/BuildingOutline.h"
#include "drawing/PlanRules.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/RigheZona.h"
#include "project/editor/comandi/TabellaComandi.h"

using modLingua::Testo;

namespace {

std::vector<QPointF> puntiContorno(const std::vector<VerticePoligono>& locale) {
    std::vector<QPointF> contorno;
    for (const VerticePoligono& v : locale) {
        contorno.emplace_back(v.X, v.Y);
    }
    return contorno;
}

// The name the user knows a zone by (its description), from its drawing id; the id without one.
QString nomeZona(const PianoLavoro& piano, const QString& idGrafico) {
    const auto db = piano.database();
    if (!db) {
        return idGrafico;
    }
    const QVariant nome = db->scalar(QStringLiteral("SELECT Descrizione FROM DatiZone WHERE id_grafico = ?"),
                                     {idGrafico.trimmed()});
    return nome.isValid() && !nome.toString().trimmed().isEmpty() ? nome.toString().trimmed() : idGrafico;
}

} // namespace

// ------------------------------------------------------------------ the zone command

void Avvii::mnCreaZona(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    editor.ArmaComando(std::make_unique<ComandoZona>(editor), Testo(645));
}

std::int16_t ComandoZona::StatoComando() const {
    return stato_ == Stato::PrimoAngolo ? 5 : 6;
}

void ComandoZona::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    double X = p.X, Y = p.Y;
    if (stato_ == Stato::PrimoAngolo) {
        primoCliccato_ = QPointF(X, Y);
        agganciaAiBordi(X, Y);
        primoPunto(X, Y);
        if (!dentroIlContorno(X, Y)) {
            rifiutaPunto(Testo(943));
            return;
        }
        stato_ = Stato::SecondoAngolo;
        e.host().ScriviStato(Testo(609));
        return;
    }
    QString idZona;
    if (const QString motivo = CreaZonaDaRettangolo(X, Y, idZona); !motivo.isEmpty()) {
        rifiutaPunto(motivo);
        return;
    }
    PianoLavoro& piano = e.piano();
    terminaComando();
    piano.RidisegnaTutto();
    piano.PianoCambiato();
    e.host().ScriviStato(QString());
    piano.DefinisciLayerZona(idZona);
    // The redraw has taken the rubber rectangle off the view: its lines go from the working drawing.
    piano.elastico().Cancella(false);
}

void ComandoZona::clickDestro(const PuntoPiano&) {
    if (stato_ == Stato::SecondoAngolo) {
        editor().piano().elastico().Cancella(false);
    }
    fine(true);
}

void ComandoZona::movimento(const PuntoPiano& p) {
    if (stato_ == Stato::SecondoAngolo) {
        rettangoloElastico(p.X, p.Y);
    }
}

QString ComandoZona::prompt() const {
    // Asked of the armed command: the editor's step is this command's.
    return Testo(editor().StatoComando() == 5 ? 645 : 609);
}

ComandoZona::Bordi ComandoZona::agganciaAiBordi(double& X, double& Y) {
    PlanContext& ctx = editor().contesto();
    const double t = ctx.TolleranzaAggancio;
    // Read at every corner: the outline or a zone may have changed since the last one.
    const std::vector<VerticePoligono> locale = editor().piano().Contorno();
    std::vector<VerticePoligono> zone = editor().piano().Zone();
    std::vector<QPointF> contorno = puntiContorno(locale);
    // Each step starts from where the one before left the point, and is taken only where it leaves
    // the point inside the outline or on it: a corner clicked inside the building never goes out of
    // it. A step that would take it out with both coordinates may still take either alone.
    const auto aggancia = [&](const auto& passo) {
        double x = X, y = Y;
        passo(x, y);
        for (const QPointF c : {QPointF(x, y), QPointF(X, y), QPointF(x, Y)}) {
            if (contorno.size() < 3 || PlanRules::PuntoNelContorno(c, contorno)) {
                X = c.x();
                Y = c.y();
                return;
            }
        }
    };
    aggancia([&](double& x, double& y) { PlaneGeometry::TrovaVerticeVicino(x, y, locale, t); });
    aggancia([&](double& x, double& y) {
        std::vector<VerticePoligono> lato;
        BuildingOutline::TrovaLatoParete(x, y, locale, lato, t);
    });
    if (zone.size() >= 4) {
        aggancia([&](double& x, double& y) { PlaneGeometry::TrovaVerticeVicino(x, y, zone, t); });
        aggancia([&](double& x, double& y) {
            const double x0 = x, y0 = y;
            PlaneGeometry::PuntoSuLatoZona(x, y, zone, t);
            // The sides round the point to the hundredth: a coordinate no side moved keeps its value.
            if (x == formatRound(x0, 2)) {
                x = x0;
            }
            if (y == formatRound(y0, 2)) {
                y = y0;
            }
        });
    }
    return {std::move(zone), std::move(contorno)};
}

bool ComandoZona::dentroIlContorno(double X, double Y) {
    const std::vector<QPointF> contorno = puntiContorno(editor().piano().Contorno());
    return contorno.size() < 3 || PlanRules::PuntoNelContorno({X, Y}, contorno);
}

QString ComandoZona::motivoZonaRifiutata(QPointF a, QPointF b, const std::vector<VerticePoligono>& zone,
                                         const std::vector<QPointF>& contorno) {
    if (!editor().piano().database() ||
        PlaneGeometry::RettangoloNonDegenere(a.x(), a.y(), b.x(), b.y()) != 1) {
        return Testo(945);
    }
    if (PlaneGeometry::VerificaSovrapposizioneZone(a.x(), a.y(), b.x(), b.y(), zone) != 1) {
        // The first zone it overlaps is named.
        for (std::size_t i = 0; i + 3 < zone.size(); i += 4) {
            const std::vector<VerticePoligono> una(zone.begin() + std::ptrdiff_t(i),
                                                   zone.begin() + std::ptrdiff_t(i + 4));
            if (PlaneGeometry::VerificaSovrapposizioneZone(a.x(), a.y(), b.x(), b.y(), una) != 1) {
                return Testo(944).arg(nomeZona(editor().piano(), zone[i].IdGrafico));
            }
        }
        return Testo(944).arg(QString());
    }
    if (contorno.size() >= 3 && !PlanRules::RettangoloNelContorno(a, b, contorno)) {
        return Testo(946);
    }
    return {};
}

QString ComandoZona::CreaZonaDaRettangolo(double X, double Y, QString& idZona) {
    PlanEditor& e = editor();
    PlanContext& ctx = e.contesto();
    const QPointF primoCliccato = primoCliccato_.value_or(QPointF(ctx.Curr_X_Click, ctx.Curr_Y_Click));
    const QPointF secondoCliccato(X, Y);
    const auto [zone, contorno] = agganciaAiBordi(X, Y);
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
    PianoLavoro& piano = e.piano();
    const auto db = piano.database();
    const double x1 = scelto[0].x(), y1 = scelto[0].y();
    X = scelto[1].x();
    Y = scelto[1].y();
    ctx.Curr_X_Click = x1;
    ctx.Curr_Y_Click = y1;

    // Rectangle and rows belong to the click's step: a failure of either leaves neither. The colour
    // cycle moves on only for a zone made.
    const long colore = piano.coloriZone().prossimo();
    const QString id = piano.AggiungiZona({x1, y1}, {X, Y}, colore);
    RigheZona::ScriviZonaNuova(*db, id, x1, y1, X, Y, ctx.UnitaDisegno, piano.OffsetLingua());
    piano.coloriZone().avanza();
    piano.RigheCambiate();
    piano.PulsantiZone(true);
    idZona = id;
    return {};
}

// ------------------------------------------------------------------ deleting a zone

void Avvii::mnCancellaZona(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    ComandoCancellaZona(editor).esegui();
}

void ComandoCancellaZona::esegui() {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    PlanHost& host = e.host();
    PianoLavoro& piano = e.piano();
    host.ScriviStato(Testo(646));
    double x = 0, y = 0;
    dbc.GetPoint(QString(), x, y);
    if (dbc.LastInputCode() != DrawingControl::InputPoint) {
        host.ScriviStato(QString());
        return;
    }
    // The question names the zone the point is in; a point in no zone asks nothing.
    QString daCancellare;
    const std::vector<VerticePoligono> zone = piano.Zone();
    for (std::size_t i = 0; i + 3 < zone.size(); i += 4) {
        if (PlaneGeometry::PuntoInternoRettangolo(x, y, zone[i].X, zone[i].Y, zone[i + 2].X, zone[i + 2].Y) ==
            1) {
            daCancellare = zone[i].IdGrafico;
            break;
        }
    }
    if (daCancellare.isEmpty()) {
        host.Beep();
        host.ScriviStato(Testo(950));
        return;
    }
    const bool conferma = confirmDeletion(Testo(949).arg(nomeZona(piano, daCancellare)));

    const auto db = piano.database();
    std::optional<Transaction> righe;
    if (db) {
        righe.emplace(*db);
    }
    QString id;
    if (conferma) {
        const bool evidenzia = host.ImpostaEvidenziaZona(false);
        try {
            // A pick in no zone deletes nothing and keeps the numbers and the analyses: a mis-click
            // costs the user none of the corrections made to them.
            if (piano.CancellaZona(x, y, id)) {
                piano.RinumeraZone();
            }
        } catch (...) {
            host.ImpostaEvidenziaZona(evidenzia);
            throw;
        }
        host.ImpostaEvidenziaZona(evidenzia);
    }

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
        piano.CancellaLayerZona(id);
        e.tubi().AzzeraAnalisiReti();
    }
    piano.RigheCambiate();
    piano.RidisegnaTutto();
    piano.PulsantiZone(ciSonoZone);
    host.ScriviStato(QString());
}
