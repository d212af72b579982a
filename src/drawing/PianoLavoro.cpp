#include "drawing/PianoLavoro.h"

#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "drawing/AreaDisegno.h"
#include "drawing/DatabaseGrafici.h"
#include "drawing/DisegnoLavoro.h"
#include "drawing/DrawingCursor.h"
#include "drawing/GeometriaBlocchi.h"
#include "drawing/Griglia.h"
#include "drawing/GrigliaSnap.h"
#include "drawing/PlanStep.h"
#include "drawing/RiempimentoZone.h"
#include "platform/cad/DrawingControl.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

using modGenerale::EsisteFile;

namespace {

// How one drawing of the plan is painted after the background and the grid: its layers hidden, then
// each one the settings show made visible and painted over the ones before (the order decides what
// covers what), and with `ultimo` one more Redraw for its layers outside the list.
struct PitturaDisegno {
    PianoLavoro::DisegnoPiano disegno;
    std::vector<std::pair<const char*, bool>> strati; // the layer, and whether the settings show it
    bool ultimo = false;
};

std::array<PitturaDisegno, 2> pitturaPiano(const ImpostazioniDisegno& d) {
    using D = PianoLavoro::DisegnoPiano;
    // MODIFICA holds only the marks of the command under way: never painted with the plan.
    return {{{D::Main,
              {{"0", true},
               {"LOCALE", d.MostraPerimetro},
               {"MODIFICA", false},
               {"PILASTRO", true},
               {"ZONA", d.MostraZone},
               {"VESTIZIONE", true},
               {"ANDATARITORNO", true},
               {"RITORNO", true},
               {"ANDATA", true},
               {"NUMERIANDATA", d.MostraNumeriAndata},
               {"NUMERIRITORNO", d.MostraNumeriRitorno}},
              false},
             {D::Termo, {{"NUMERITERMOSTRISCE", d.MostraNumeriTermo}}, true}}};
}

} // namespace

PianoLavoro::PianoLavoro(DrawingControl& dbc) : dbc_(dbc), ctx_(dbc) {
    // Procedures that change the rows the window's grids show tell the window to read them again.
    ctx_.AggiornaModelli = [this] { righeCambiate(false); };
    // A pillar is a 0.5 m square: at whole-plan zoom it would shrink to a dot of 3 or 4 pixels.
    dbc_.SetMinimumBlockPixels(QLatin1String(GeometriaBlocchi::Pilastro().nome), PixelMinimiPilastro);
}

void PianoLavoro::ImpostaPercorsi(const QString& fileLavoro, const QString& cartellaLavoro) {
    percorsi_.NomeFileLavoro = fileLavoro;
    percorsi_.NomeDirLavoro = cartellaLavoro;
    sfondoBianco_.reset();
    if (cartellaLavoro.isEmpty()) {
        percorsi_.NomeDBGraficoMAIN.clear();
        percorsi_.NomeDBGraficoAPP.clear();
        percorsi_.NomeDBGraficoGRID.clear();
        percorsi_.NomeDBGraficoTERMO.clear();
        return;
    }
    percorsi_.NomeDBGraficoMAIN = JobFiles::drawingBasePath(cartellaLavoro, NomeDisegno(DisegnoPiano::Main));
    percorsi_.NomeDBGraficoAPP =
        JobFiles::drawingBasePath(cartellaLavoro, NomeDisegno(DisegnoPiano::Appoggio));
    percorsi_.NomeDBGraficoGRID =
        JobFiles::drawingBasePath(cartellaLavoro, NomeDisegno(DisegnoPiano::Griglia));
    percorsi_.NomeDBGraficoTERMO =
        JobFiles::drawingBasePath(cartellaLavoro, NomeDisegno(DisegnoPiano::Termo));
}

void PianoLavoro::Lega(std::shared_ptr<Database> db, const QString& fileLavoro,
                       const QString& cartellaLavoro) {
    ImpostaPercorsi(fileLavoro, cartellaLavoro);
    db_ = std::move(db);
    offsetLingua_ = db_ ? toInt16(JobDatabase::OffsetLinguaLavoro(*db_)) : std::int16_t{0};
}

void PianoLavoro::ImpostaOffsetLingua(std::int16_t offset) {
    offsetLingua_ = offset;
}

void PianoLavoro::LeggiIdBlocchi() {
    const JobDatabase::DatiGenerali riga = JobDatabase::DatiGenerali::read(*db_);
    blocchi_.Termostriscia = riga.text(QStringLiteral("IDTermoStriscia"));
    blocchi_.VentorSoffitto = riga.text(QStringLiteral("IDBloccoVentorSoffitto"));
    blocchi_.VentorSoffittoTarvo = riga.text(QStringLiteral("IDBloccoVentorSoffittoTarvo"));
    blocchi_.VentorParete = riga.text(QStringLiteral("IDBloccoVentorParete"));
    blocchi_.VentorUSP = riga.text(QStringLiteral("IDBloccoVentorUSP"));
    blocchi_.Attacco = riga.text(QStringLiteral("IDBloccoStriscia"));
    blocchi_.Pilastro = riga.text(QStringLiteral("IDBloccoPilastro"));
    blocchi_.Centrale = riga.text(QStringLiteral("IDBloccoCentrale"));
}

PlanContext& PianoLavoro::contesto() {
    ctx_.NomeFileLavoro = percorsi_.NomeFileLavoro;
    ctx_.NomeDBGraficoMAIN = percorsi_.NomeDBGraficoMAIN;
    ctx_.NomeDBGraficoAPP = percorsi_.NomeDBGraficoAPP;
    ctx_.NomeDBGraficoGRID = percorsi_.NomeDBGraficoGRID;
    ctx_.NomeDBGraficoTERMO = percorsi_.NomeDBGraficoTERMO;
    ctx_.UnitaDisegno = disegno_.UnitaDisegno;
    ctx_.DimTestoTermo = disegno_.DimTestoTermo;
    ctx_.OffsetLingua = offsetLingua_;
    return ctx_;
}

void PianoLavoro::righeCambiate(bool soloGenerali) {
    if (ascoltatore_) {
        ascoltatore_->RigheCambiate(soloGenerali);
    }
}

void PianoLavoro::pulsantiZone(bool abilitati) {
    if (ascoltatore_) {
        ascoltatore_->PulsantiZone(abilitati);
    }
}

void PianoLavoro::PianoCambiato() {
    if (ascoltatore_) {
        ascoltatore_->PianoCambiato();
    }
}

void PianoLavoro::TubazioniCambiate() {
    if (ascoltatore_) {
        ascoltatore_->TubazioniCambiate();
    }
}

void PianoLavoro::ScriviDisegno(std::initializer_list<const char*> campi) {
    DisegnoLavoro::Scrivi(*db_, disegno_, campi);
    righeCambiate(true);
}

// ------------------------------------------------------------------ drawing databases

void PianoLavoro::apriMain() {
    dbc_.SelectWorkArea(1);
    dbc_.OpenDrawingDb(percorsi_.NomeDBGraficoMAIN);
}

void PianoLavoro::chiudi() {
    dbc_.OpenDrawingDb(QString());
}

void PianoLavoro::InizializzaDisegno(bool soloCrea) {
    if (!disegno_.AreaDimensionata) {
        const auto blocchi = DatabaseGrafici::CreaDatabaseMain(dbc_, percorsi_.NomeDBGraficoMAIN);
        dbc_.ClearView(0);
        blocchi_.Pilastro = blocchi.pilastro;
        blocchi_.Centrale = blocchi.centrale;
        JobDatabase::DatiGenerali::write(*db_, {{QStringLiteral("IDBloccoPilastro"), blocchi_.Pilastro},
                                                {QStringLiteral("IDBloccoCentrale"), blocchi_.Centrale}});
        righeCambiate(true);
        disegno_.AreaDimensionata = true;
        sfondoBianco_.reset();
    }
    if (soloCrea) {
        return;
    }

    // The border starts at the origin of a vector drawing's extents when this set-up read them.
    double x0 = 0, y0 = 0;
    if (disegno_.OpzioneSfondo == 1) {
        impostaSfondoBianco();
    } else if (disegno_.OpzioneSfondo == 2) {
        impostaSfondoRaster();
    } else if (disegno_.OpzioneSfondo == 3) {
        impostaSfondoVettoriale(x0, y0);
    }
    if (disegno_.IDLineaBordo.isEmpty()) {
        disegnaBordo(x0, y0);
    }
}

void PianoLavoro::impostaSfondoBianco() {
    const std::array<double, 3> area{disegno_.DimensioneDisegnoH, disegno_.DimensioneDisegnoV,
                                     disegno_.UnitaDisegno};
    if (sfondoBianco_ == area && disegno_.StartX == 0 && disegno_.StartY == 0) {
        return;
    }
    apriMain();
    dbc_.SetBackgroundColor(255, 255, 255);
    const AreaDisegno::Sfondo s = AreaDisegno::SfondoBianco(disegno_);
    dbc_.SetBackgroundSize(s.larghezza, s.altezza);
    const auto& p = s.posizionamento;
    dbc_.SetBackgroundPlacement(p.px1, p.py1, p.x1, p.y1, p.px2, p.py2, p.x2, p.y2);
    dbc_.Redraw();
    chiudi();
    disegno_.StartX = 0;
    disegno_.StartY = 0;
    ScriviDisegno({"StartX", "StartY"});
    sfondoBianco_ = area;
}

void PianoLavoro::impostaSfondoRaster() {
    sfondoBianco_.reset();
    QString file = disegno_.NomeFileSfondo;
    ControllaFileDiSfondo(file, false);
    if (file.isEmpty()) {
        return;
    }
    apriMain();
    const int h = dbc_.OpenExternalDrawing(file);
    if (h < 0) {
        // A picture the control cannot read: no background, and no message while a page is shown.
        chiudi();
        return;
    }
    const int w = dbc_.GetRasterWidth(h);
    const int a = dbc_.GetRasterHeight(h);
    dbc_.CloseExternalDrawing(h);
    chiudi();
    apriMain();
    const auto p = AreaDisegno::PosizionamentoRaster(disegno_, w, a);
    dbc_.SetBackgroundPlacement(p.px1, p.py1, p.x1, p.y1, p.px2, p.py2, p.x2, p.y2);
    dbc_.LoadRasterBackground(file);
    chiudi();
    disegno_.StartX = 0;
    disegno_.StartY = 0;
    ScriviDisegno({"StartX", "StartY"});
}

bool PianoLavoro::impostaSfondoVettoriale(double& x0, double& y0) {
    sfondoBianco_.reset();
    QString file = disegno_.NomeFileSfondo;
    ControllaFileDiSfondo(file, true);
    if (file.isEmpty()) {
        return false;
    }
    const bool conDriver = modGenerale::DriverOpenDwgPresente();
    if (conDriver) {
        dbc_.LoadDrawingDriver(modGenerale::DriverOpenDwg(false));
    }
    apriMain();
    const int h = dbc_.OpenExternalDrawing(file);
    AreaDisegno::Estensioni e;
    if (h >= 0) {
        dbc_.GetExternalExtMin(h, e.xmin, e.ymin);
        dbc_.GetExternalExtMax(h, e.xmax, e.ymax);
        dbc_.CloseExternalDrawing(h);
    }
    chiudi();
    if (conDriver) {
        dbc_.LoadDrawingDriver(QString());
    }
    // A drawing that cannot be read, one without an area to scale, or one whose extents are larger
    // than an area may be leaves the area and the background as they were; the area dialog reports it
    // when the file is chosen, not every page.
    const auto s = h >= 0 ? AreaDisegno::SfondoVettoriale(e) : std::nullopt;
    if (!s || !AreaDisegno::ControllaEstensioni(e, disegno_.UnitaDisegno).isEmpty()) {
        return false;
    }
    apriMain();
    const auto& p = s->posizionamento;
    dbc_.SetBackgroundPlacement(p.px1, p.py1, p.x1, p.y1, p.px2, p.py2, p.x2, p.y2);
    dbc_.SetBackgroundSize(s->larghezza, s->altezza);
    disegno_.DimensioneDisegnoH = e.larghezza();
    disegno_.DimensioneDisegnoV = e.altezza();
    dbc_.AttachVectorBackground(modGenerale::DriverOpenDwg(true), file, QStringLiteral("BK_Vect"), nullptr);
    chiudi();
    disegno_.StartX = e.xmin;
    disegno_.StartY = e.ymin;
    ScriviDisegno({"StartX", "StartY"});
    x0 = e.xmin;
    y0 = e.ymin;
    return true;
}

void PianoLavoro::ControllaFileDiSfondo(QString& file, bool vettoriale) {
    if (EsisteFile(file)) {
        return;
    }
    const QString scelto = ui().openFileName(AreaDisegno::RichiestaFileSfondo(vettoriale)).trimmed();
    TrappedOperation op(QStringLiteral("ControllaFileDiSfondo"));
    op.step([&] {
        // The job keeps the file chosen, or no background; the plan's own settings stay as they are.
        ImpostazioniDisegno scelta = disegno_;
        scelta.OpzioneSfondo = scelto.isEmpty() ? std::int16_t(1) : disegno_.OpzioneSfondo;
        scelta.NomeFileSfondo = scelto;
        DisegnoLavoro::Scrivi(*db_, scelta, {"AreaDimensionata", "OpzioneSfondo", "NomeFileSfondo"});
        righeCambiate(true);
    });
    file = scelto;
}

void PianoLavoro::disegnaBordo(double x0, double y0) {
    apriMain();
    dbc_.SetCurrentColor(256);
    dbc_.SetCurrentLineStyle(256);
    dbc_.SetCurrentLayer(QStringLiteral("0"));
    // The four sides share one id, so the border is one entity.
    const auto lati = AreaDisegno::LatiBordo(disegno_, x0, y0);
    for (std::size_t i = 0; i < lati.size(); ++i) {
        const auto& l = lati[i];
        dbc_.AddLine(i == 0 ? QString() : disegno_.IDLineaBordo, l[0], l[1], l[2], l[3]);
        if (i == 0) {
            disegno_.IDLineaBordo = dbc_.CurrentId().trimmed();
        }
        dbc_.HighlightEntity(disegno_.IDLineaBordo, -256);
    }
    dbc_.Redraw();
    chiudi();
    ScriviDisegno({"IDLineaBordo"});
}

void PianoLavoro::CreaDatabaseGrid(bool pulisciVista) {
    DatabaseGrafici::CreaDatabaseGrid(dbc_, percorsi_.NomeDBGraficoGRID);
    if (pulisciVista) {
        dbc_.ClearView(0);
    }
}

void PianoLavoro::DisegnaGriglia() {
    Griglia::DisegnaGriglia(dbc_, percorsi_.NomeDBGraficoGRID, disegno_);
}

void PianoLavoro::PrimoNodoSnap() {
    GrigliaSnap::PrimiNodiSnap(disegno_);
}

void PianoLavoro::CreaDatabaseGraficoTermo() {
    const auto ids = DatabaseGrafici::CreaDatabaseTermo(dbc_, percorsi_.NomeDBGraficoTERMO);
    blocchi_.Termostriscia = ids.termostriscia;
    blocchi_.VentorSoffitto = ids.ventorSoffitto;
    blocchi_.VentorSoffittoTarvo = ids.ventorSoffittoTarvo;
    blocchi_.VentorParete = ids.ventorParete;
    blocchi_.VentorUSP = ids.ventorUSP;
    blocchi_.Attacco = ids.attacco;
    blocchi_.StileTesto = ids.stileTesto;
    JobDatabase::DatiGenerali::write(
        *db_, {{QStringLiteral("IDTermoStriscia"), ids.termostriscia},
               {QStringLiteral("IDBloccoVentorSoffitto"), ids.ventorSoffitto},
               {QStringLiteral("IDBloccoVentorSoffittoTarvo"), ids.ventorSoffittoTarvo},
               {QStringLiteral("IDBloccoVentorParete"), ids.ventorParete},
               {QStringLiteral("IDBloccoVentorUSP"), ids.ventorUSP},
               {QStringLiteral("IDBloccoStriscia"), ids.attacco}});
    righeCambiate(true);
}

// ------------------------------------------------------------------ redraw

void PianoLavoro::RidisegnaTutto() {
    dbc_.ClearView(2);
    // The passes of an unchanged plan are taken back as they were, those of a changed one with the
    // records the change touched painted again.
    DrawingControl::RedrawGroup gruppo(dbc_);

    const ImpostazioniDisegno& d = disegno_;
    if (d.MostraSfondo && !d.NomeFileSfondo.isEmpty() && EsisteFile(d.NomeFileSfondo)) {
        if (d.OpzioneSfondo == 2) {
            dbc_.LoadRasterBackground(d.NomeFileSfondo);
        } else if (d.OpzioneSfondo == 3) {
            dbc_.AttachVectorBackground(modGenerale::DriverOpenDwg(true), d.NomeFileSfondo,
                                        QStringLiteral("BK_Vect"), nullptr);
        }
    }

    if (d.GrigliaAttiva) {
        // A grid too fine for the zoom is left out by the view instead of covering the plan. Painted
        // without being opened: a drawing the step keeps open stays open for the passes that follow.
        dbc_.RedrawGridOf(percorso(DisegnoPiano::Griglia),
                          std::min(d.PassoHGrid, d.PassoVGrid) * d.UnitaDisegno);
    }

    // Within a step the drawings its commands opened are painted as they are open.
    for (const PitturaDisegno& pittura : pitturaPiano(d)) {
        apri(pittura.disegno);
        for (const auto& [layer, visibile] : pittura.strati) {
            dbc_.HideLayer(QLatin1String(layer));
        }
        for (const auto& [layer, visibile] : pittura.strati) {
            if (visibile) {
                dbc_.ShowLayer(QLatin1String(layer));
                dbc_.Redraw();
            }
        }
        if (pittura.ultimo) {
            dbc_.Redraw();
        }
        lascia();
    }
    gruppo.end();
    if (ascoltatore_) {
        ascoltatore_->PianoRidisegnato();
    }
}

// ------------------------------------------------------------------ zone fill codes

std::vector<ShapeList> PianoLavoro::PassiDiStampa(const QString& fase, Progress& progress) const {
    std::vector<DrawingControl::OutputRedraw> ridisegni;
    for (const PitturaDisegno& pittura : pitturaPiano(disegno_)) {
        DrawingControl::OutputRedraw ridisegno{percorso(pittura.disegno), {}, {}};
        for (const auto& [layer, visibile] : pittura.strati) {
            ridisegno.hidden << QLatin1String(layer);
        }
        for (const auto& [layer, visibile] : pittura.strati) {
            if (visibile) {
                ridisegno.shown << QLatin1String(layer);
                ridisegni.push_back(ridisegno);
            }
        }
        if (pittura.ultimo) {
            ridisegni.push_back(ridisegno);
        }
    }
    QSet<QByteArray> zone;
    for (const QString& id : idZone()) {
        zone.insert(id.trimmed().toUtf8());
    }
    return dbc_.paintForOutput(ridisegni, zone, fase, progress);
}

QStringList PianoLavoro::idZone() const {
    QStringList ids;
    Query q = db_->query(QStringLiteral("SELECT id_grafico FROM DatiZone ORDER BY rowid"));
    while (q.next()) {
        ids << modGenerale::NullInVuoto(q.value(0)).toString();
    }
    return ids;
}

void PianoLavoro::ImpostaRiempimentoZone(const QString& codice) {
    const QStringList ids = idZone();
    if (ids.isEmpty()) {
        return;
    }
    RiempimentoZone::ImpostaCodiceZone(dbc_, percorsi_.NomeDBGraficoMAIN, ids, codice);
    RidisegnaTutto();
}

void PianoLavoro::ImpostaRiempimentoZona(const QString& id, const QString& codice, bool ridisegna) {
    RiempimentoZone::ImpostaCodiceZona(dbc_, percorsi_.NomeDBGraficoMAIN, id, codice);
    if (ridisegna) {
        RidisegnaTutto();
    }
}

// ------------------------------------------------------------------ the window's plan commands

void PianoLavoro::passoDelPiano(const std::function<void()>& corpo) {
    const ImpostazioniDisegno disegno = disegno_;
    const Blocchi blocchi = blocchi_;
    try {
        PlanStep passo(db_, {percorsi_.NomeDBGraficoMAIN, percorsi_.NomeDBGraficoTERMO});
        corpo();
        passo.commit();
    } catch (...) {
        // The step has put the rows and the drawings back; the settings it changed in memory go back
        // with them, and the view shows the plan as it is again.
        disegno_ = disegno;
        blocchi_ = blocchi;
        try {
            RidisegnaTutto();
        } catch (...) {
            // The failure of the step is the one to report.
        }
        throw;
    }
}

void PianoLavoro::CancellaPiano() {
    // Every row that refers to the plan goes, and the drawings are made anew, in one step: kept, the
    // units, pipes and analyses would be counted in the reports, and their drawing ids could come back
    // on new symbols.
    passoDelPiano([this] {
        JobDatabase::clearPlanRows(*db_);
        disegno_.IDLineaBordo.clear();
        disegno_.AreaDimensionata = false;
        InizializzaDisegno(false);
        CreaDatabaseGraficoTermo();
    });
    pulsantiZone(false);
    righeCambiate(false);
}

void PianoLavoro::NuovaArea(const Area& area) {
    // The plan's rows, the settings of the area and the main and unit-heater drawings made anew are one
    // step: whole or not at all, even under a kill.
    passoDelPiano([&] {
        JobDatabase::clearPlanRows(*db_);
        ImpostazioniDisegno& d = disegno_;
        d.UnitaDisegno = area.UnitaDisegno;
        d.OpzioneSfondo = area.OpzioneSfondo;
        d.NomeFileSfondo = area.NomeFileSfondo;
        d.DimensioneDisegnoH = area.DimensioneH;
        d.DimensioneDisegnoV = area.DimensioneV;
        d.PosizioneXNodo = area.NodoX / d.UnitaDisegno;
        d.PosizioneYNodo = area.NodoY / d.UnitaDisegno;
        disegno_.IDLineaBordo.clear();
        disegno_.AreaDimensionata = false;
        InizializzaDisegno(true);
        InizializzaDisegno(false);
        GrigliaSnap::PrimiNodiGriglia(disegno_);
        PrimoNodoSnap();
        // The reference node is stored with the grid it gives, so that a reopened job's grid dialog and
        // snap lattice start from the node the grid follows.
        ScriviDisegno({"DimensioneDisegnoH", "DimensioneDisegnoV", "StartX", "StartY", "Unita",
                       "PrimoNodoGrigliaX", "PrimoNodoGrigliaY", "PrimoNodoSnapX", "PrimoNodoSnapY",
                       "PosizioneXNodo", "PosizioneYNodo"});
        CreaDatabaseGraficoTermo();
        ScriviDisegno({"AreaDimensionata", "OpzioneSfondo", "NomeFileSfondo"});
    });
    // The grid follows the settings stored: the opening of the job draws it again from them, so it is
    // no part of the step.
    CreaDatabaseGrid(true);
    DisegnaGriglia();
    righeCambiate(false);
    pulsantiZone(false);
}

void PianoLavoro::GrigliaImpostata(bool ridisegnaGriglia) {
    if (ridisegnaGriglia) {
        CreaDatabaseGrid(true);
        GrigliaSnap::PrimiNodiGriglia(disegno_);
        DisegnaGriglia();
        RidisegnaTutto();
    }
    PrimoNodoSnap();
    ScriviDisegno({"PassoHGrid", "PassoVGrid", "PassoHSnap", "PassoVSnap", "PosizioneXNodo", "PosizioneYNodo",
                   "PrimoNodoGrigliaX", "PrimoNodoGrigliaY", "PrimoNodoSnapX", "PrimoNodoSnapY"});
}

const QString& PianoLavoro::percorso(DisegnoPiano disegno) const {
    switch (disegno) {
    case DisegnoPiano::Termo:
        return percorsi_.NomeDBGraficoTERMO;
    case DisegnoPiano::Appoggio:
        return percorsi_.NomeDBGraficoAPP;
    case DisegnoPiano::Griglia:
        return percorsi_.NomeDBGraficoGRID;
    case DisegnoPiano::Main:
        break;
    }
    return percorsi_.NomeDBGraficoMAIN;
}

void PianoLavoro::Evidenzia(DisegnoPiano disegno, const QStringList& ids) {
    apri(disegno).HighlightEntities(ids, 1);
    lascia();
}

void PianoLavoro::AggiungiTratto(const QString& id, double x1, double y1, double x2, double y2) {
    DrawingCursor::OpenDatabase aperto(dbc_, percorsi_.NomeDBGraficoAPP);
    dbc_.UseKeyOrder();
    // As for the markers: the image of the legs drawn goes first, then all of them are shown as one.
    dbc_.Seek(QStringLiteral("E") + id);
    if (dbc_.Found()) {
        dbc_.DrawEntity(id, 256);
    }
    dbc_.SetCurrentLayer(QStringLiteral("LINEA"));
    dbc_.AddLine(id, x1, y1, x2, y2);
    dbc_.DrawEntity(id, 256);
    aperto.close();
}

std::vector<std::array<double, 4>> PianoLavoro::PrendiTratti(const QString& id) {
    DrawingCursor::OpenDatabase aperto(dbc_, percorsi_.NomeDBGraficoAPP);
    dbc_.UseKeyOrder();
    std::vector<std::array<double, 4>> tratti;
    dbc_.Seek(QStringLiteral("E") + id);
    if (dbc_.Found()) {
        dbc_.DrawEntity(id, 256);
        // Records of one id follow in the order they were added.
        for (; !dbc_.Eof() && dbc_.GetField(QStringLiteral("ID")).trimmed() == id; dbc_.Skip(1)) {
            tratti.push_back({DrawingCursor::field(dbc_, "VX1"), DrawingCursor::field(dbc_, "VY1"),
                              DrawingCursor::field(dbc_, "VX2"), DrawingCursor::field(dbc_, "VY2")});
            dbc_.DeleteRecord();
        }
        dbc_.Pack();
    }
    aperto.close();
    return tratti;
}

void PianoLavoro::SulMain(const std::function<void(DrawingControl& dbc, const QString& percorso)>& azione) {
    const QString aperto = dbc_.isOpen() ? dbc_.openPath() : QString();
    azione(dbc_, percorsi_.NomeDBGraficoMAIN);
    if (!aperto.isEmpty()) {
        DrawingCursor::openDatabase(dbc_, aperto);
    }
}
