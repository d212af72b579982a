#include "project/mProgetto.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "core/Rounding.h"
#include "core/TestiFissi.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/AreaDisegno.h"
#include "drawing/BuildingOutline.h"
#include "drawing/DatabaseGrafici.h"
#include "drawing/DisegnoLavoro.h"
#include "drawing/DrawingRecords.h"
#include "drawing/Griglia.h"
#include "drawing/GrigliaSnap.h"
#include "drawing/PipeDeletion.h"
#include "drawing/PlanContext.h"
#include "drawing/PlanStep.h"
#include "drawing/RiempimentoZone.h"
#include "network/AnalisiReti.h"
#include "network/DatiPompa.h"
#include "platform/cad/DrawingCanvas.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingTableCache.h"
#include "project/FrameDatiGenerali.h"
#include "project/GriglieDati.h"
#include "project/GriglieFinestra.h"
#include "project/MenuProgetto.h"
#include "project/OspiteRelazioni.h"
#include "project/PagineFinestra.h"
#include "project/ProjectPlanHost.h"
#include "project/StampaDisegno.h"
#include "project/editor/AnalisiSuperata.h"
#include "project/editor/NetworkPipeServices.h"
#include "project/editor/PlanEditor.h"
#include "reports/ui/mStampe.h"
#include "selection/modCalcoliLavoro.h"
#include "shell/OspiteProgetti.h"
#include "shell/TabellaProgetti.h"
#include "shell/kit/sdBar.h"
#include "shell/modLavori.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <algorithm>

using modGenerale::EsisteFile;

namespace {

// The window's own pointer on the plan: a thin cross, so a point can be placed exactly.
QPixmap iconaMouse() {
    QPixmap icona(32, 32);
    icona.fill(Qt::transparent);
    QPainter p(&icona);
    p.setPen(Qt::black);
    p.drawLine(16, 4, 16, 28);
    p.drawLine(4, 16, 28, 16);
    return icona;
}

void richiediModello(QSqlQueryModel* modello, const char* nome) {
    if (modello->lastError().isValid()) {
        throw AppError(ErrorCodes::DatabaseQuery,
                       QStringLiteral("%1: %2").arg(QLatin1String(nome), modello->lastError().text()));
    }
}

} // namespace

mProgetto::mProgetto(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    creaControlli();
    creaComandiGriglia();
    Form_Load();
}

mProgetto::~mProgetto() {
    // A window deleted without being closed (the program ending) still writes its working database.
    try {
        scriviDatabaseAppoggio();
    } catch (const AppError& error) {
        qWarning("%s", qUtf8Printable(error.message()));
    }
}

void mProgetto::scriviDatabaseAppoggio() {
    const QString& appoggio = piano_->percorsi().NomeDBGraficoAPP;
    if (appoggio.isEmpty()) {
        return;
    }
    DrawingTableCache& cache = DrawingTableCache::instance();
    if (cache.isWriteDeferred(appoggio)) {
        cache.write(appoggio);
        cache.setWriteDeferred(appoggio, false);
    }
}

void mProgetto::creaControlli() {
    dbc_ = new DrawingControl(this);
    // The plan and its editor before the parts, which are given them. The plan editor starts the zone
    // colour cycle.
    ospitePiano_ = std::make_unique<ProjectPlanHost>(*this);
    piano_ = std::make_unique<PianoLavoro>(*dbc_);
    piano_->setAscoltatore(ospitePiano_.get());
    editor_ = std::make_unique<PlanEditor>(*piano_, *ospitePiano_);
    // The pipe network answers the editor on the window's job and network roots.
    editor_->setPipeServices(std::make_unique<NetworkPipeServices>(*editor_, *ospitePiano_, trattiRete_));

    auto* corpo = new QWidget(this);
    auto* layout = new QHBoxLayout(corpo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    sdOptions_ = new sdBar(corpo);
    // The bar lays its buttons out to its own width: it needs one of its own beside the pages.
    sdOptions_->setFixedWidth(96);
    layout->addWidget(sdOptions_);
    pagine_ = new QStackedWidget(corpo);
    layout->addWidget(pagine_, 1);
    for (int i = 0; i < 5; ++i) {
        frmAzioni_[i] = new QWidget(pagine_);
        pagine_->addWidget(frmAzioni_[i]);
        auto* l = new QHBoxLayout(frmAzioni_[i]);
        l->setContentsMargins(0, 0, 0, 0);
    }
    canvas_ = new DrawingCanvas(dbc_, frmAzioni_[1]);
    frmAzioni_[1]->layout()->addWidget(canvas_);
    griglie_ = new GriglieFinestra(*this);
    setWidget(corpo);

    connect(sdOptions_, &PictureButtonBar::BtnClick, this,
            guarded([this](qint16 indice, const QString& chiave) { sdOptions_BtnClick(indice, chiave); }));

    pagineFinestra_ = std::make_unique<PagineFinestra>(*this);
}

double mProgetto::CalcolaContH2O() const {
    return DatiPompa::CalcolaContH2O(*db_);
}

QWidget* mProgetto::frmAzioni(int indice) const {
    return indice >= 0 && indice < int(frmAzioni_.size()) ? frmAzioni_[indice] : nullptr;
}

void mProgetto::Form_Load() {
    // Area, grid, snap, reference node, units, tolerance, text heights and visibility start at the
    // defaults the fields are declared with.
    setWindowState(Qt::WindowMaximized);
    dbc_->SetCursorMode(1);
    // The plan's clicks and moves drive the editor; a failure inside one is shown and the window goes on.
    connect(dbc_, &DrawingControl::Click, this, guarded([this](int button, double x, double y) {
                if (!RifiutaSolaLettura()) {
                    editor_->DBC_Click(button, x, y);
                }
            }));
    connect(dbc_, &DrawingControl::MouseMove, this,
            guarded([this](double x, double y) { editor_->DBC_MouseMove(x, y); }));
    connect(dbc_, &DrawingControl::EscapePressed, this, guarded([this] { editor_->TastoEsc(); }));
    for (QWidget* frame : frmAzioni_) {
        frame->setBackgroundRole(QPalette::Button);
        frame->setAutoFillBackground(true);
    }
    PaginaCalcoloAperta = false;
    griglie_->AzzeraTrattoEvidenziato();
    for (auto& radice : trattiRete_) {
        radice = std::make_unique<TrattiDalNodo>();
    }
    piano_->Disegno().IDLineaBordo.clear();
    dbc_->SetCursorIcon(QString(), iconaMouse(), 1);
    CambiaLingua();
}

void mProgetto::Show() {
    // The state set at load, before the window had its place in the MDI area, sized it to nothing:
    // maximising again now fills the area.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    showMaximized();
}

TrattiDalNodo* mProgetto::GetTrattiRete(int tratti) const {
    return tratti >= 0 && tratti <= 2 ? trattiRete_[tratti].get() : nullptr;
}

// ------------------------------------------------------------------ general data

QSqlRecord mProgetto::rigaGenerale() const {
    if (!dataDatiGenerali_ || dataDatiGenerali_->rowCount() == 0) {
        throw AppError(ErrorCodes::NoCurrentRecord,
                       QStringLiteral("La tabella DatiGenerali del lavoro non ha righe"));
    }
    return dataDatiGenerali_->record(0);
}

QVariant mProgetto::generale(const char* campo) const {
    const QSqlRecord riga = rigaGenerale();
    const int colonna = riga.indexOf(QLatin1String(campo));
    if (colonna < 0) {
        throw AppError(
            ErrorCodes::DatabaseSchema,
            QStringLiteral("Il campo %1 manca nella tabella DatiGenerali").arg(QLatin1String(campo)));
    }
    return riga.value(colonna);
}

double mProgetto::generaleNumero(const char* campo) const {
    const QVariant v = generale(campo);
    if (v.isNull()) {
        throw AppError(ErrorCodes::InvalidUseOfNull,
                       QStringLiteral("Il campo %1 di DatiGenerali è vuoto").arg(QLatin1String(campo)));
    }
    return v.toDouble();
}

void mProgetto::scriviGenerali(const QList<QPair<QString, QVariant>>& campi) {
    JobDatabase::DatiGenerali::write(*db_, campi);
    dataDatiGenerali_->select();
    richiediModello(dataDatiGenerali_.get(), "DatiGenerali");
}

// ------------------------------------------------------------------ binding

PlanContext& mProgetto::planContext() const {
    return piano_->contesto();
}

int mProgetto::CancellaTrattoDiTubo(const QString& attacco1, const QString& attacco2) {
    return PipeDeletion::CancellaTrattoDiTubo(*dbc_, *JobDatabase::open(nomeFileLavoro_), attacco1, attacco2);
}

bool mProgetto::RifiutaSolaLettura() {
    if (!piano_->SolaLettura()) {
        return false;
    }
    ospitePiano_->Beep();
    ospitePiano_->ScriviStato(TestiFissi::ComandoSolaLettura);
    return true;
}

void mProgetto::AzzeraTrattoEvidenziato() {
    griglie_->AzzeraTrattoEvidenziato();
}

void mProgetto::AzzeraAnalisiReti() {
    editor_->tubi().AzzeraAnalisiReti();
}

void mProgetto::AssegnaDatabaseName(bool Apri) {
    // 1. The data models on the job's one connection.
    db_ = JobDatabase::open(nomeFileLavoro_);
    if (Apri) {
        // A plan step the program did not finish (killed, the power gone) is completed or undone
        // before anything of the job is read, so its rows and drawings agree.
        PlanStep::CompletaPassoInterrotto(nomeDirLavoro_, db_.get());
    }
    const QSqlDatabase connessione = db_->connection();
    // Each data model reads its rows at once, so a missing table stops the binding here.
    const auto tabella = [&connessione](const char* nome, bool leggi) {
        auto modello = std::make_unique<QSqlTableModel>(nullptr, connessione);
        modello->setTable(QLatin1String(nome));
        modello->setEditStrategy(QSqlTableModel::OnManualSubmit);
        if (leggi) {
            modello->select();
            richiediModello(modello.get(), nome);
        }
        return modello;
    };
    dbDatiGraficiVentilari_ = tabella("DatiGraficiVentilari", false);
    dataDatiZone_ = tabella("DatiZone", true);
    dataDatiGenerali_ = tabella("DatiGenerali", true);
    dataDatiVentilari_ = std::make_unique<QSqlQueryModel>();
    dataDatiVentilari_->setQuery(QLatin1String(GriglieDati::SqlDatiVentilari), connessione);
    richiediModello(dataDatiVentilari_.get(), "DatiVentilari");
    dataDatiTubazioni_ = tabella("DatiTubiCalcolo", true);
    griglie_->Collega();

    // 2. The plan: the drawing databases in the job folder, the job's language.
    piano_->Lega(db_, nomeFileLavoro_, nomeDirLavoro_);
    const QString& NomeDBGraficoAPP = piano_->percorsi().NomeDBGraficoAPP;
    // The working database holds only what the commands in progress draw (rubber bands, markers,
    // ghosts), rewritten on every mouse move: it is written when the window unloads, not at each close.
    // It is emptied below, so a crash loses nothing of the job.
    DrawingTableCache::instance().setWriteDeferred(NomeDBGraficoAPP, true);

    // 3. The general-data page, then the job's drawing settings: those it stores, or for a new job the
    // window's own, which go into it.
    CaricaDatiGenerali();
    if (Apri) {
        DisegnoLavoro::Leggi(rigaGenerale(), piano_->Disegno(), DisegnoLavoro::Lettura::Tutte);
        apriLavoroEsistente();
    } else {
        preparaLavoroNuovo();
        DisegnoLavoro::Leggi(rigaGenerale(), piano_->Disegno(), DisegnoLavoro::Lettura::SoloStati);
    }

    // 4. The side bar and page 1.
    sdOptions_->setBottoneAbilitato(0, true);
    sdOptions_->setBottoneAbilitato(1, generaleNumero("StatoBtn2") != 0);
    sdOptions_->setBottoneAbilitato(2, generaleNumero("StatoBtn3") != 0);
    sdOptions_->setBottoneAbilitato(3, generaleNumero("StatoBtn4") != 0);
    sdOptions_->setBottoneAbilitato(4, generaleNumero("StatoBtn7") != 0);
    sdOptions_->setBottoneAbilitato(5, true);
    sdOptions_->setBottoneAbilitato(6, true);
    PaginaAttiva = 1;
    sdOptions_->setBottonePremuto(0, true);
    sdOptions_BtnClick(0, QString());
    CaricaAnalisiReti();
    piano_->LeggiIdBlocchi();
    const double fluido = generaleNumero("Fluido");
    if (fluido == 0 || fluido == 1) {
        SelezionaFluido(int(fluido));
        cmbFluido_Click();
    }
}

void mProgetto::apriLavoroEsistente() {
    SelezionaTipoDiffusore(toInt16(qint64(generaleNumero("TipoDiffusore"))));

    const auto offsetLavoro = toInt16(qint64(generaleNumero("OffsetLingua")));
    const auto offsetCorrente = modGenerale::impostazioni().OffsetLinguaCorrente;
    if (offsetLavoro != offsetCorrente) {
        ConvertiLavoroPerLingua(offsetLavoro, offsetCorrente);
    }

    // Nothing drawn by a command that was interrupted survives into this session: neither its scratch
    // entities nor the sides of an outline that was never closed (the program may have ended under it).
    // The blocks the commands insert are there before the first of them. A job opened read-only is
    // shown as it is: no command runs on it.
    const QString& appoggio = piano_->percorsi().NomeDBGraficoAPP;
    if (piano_->SolaLettura()) {
        return;
    }
    if (EsisteFile(JobFiles::dbfPath(appoggio))) {
        DrawingRecords::SvuotaDatabaseAppoggio(*dbc_, appoggio);
    }
    DatabaseGrafici::CompletaDatabaseAppoggio(*dbc_, appoggio);
    const QString& principale = piano_->percorsi().NomeDBGraficoMAIN;
    if (EsisteFile(JobFiles::dbfPath(principale))) {
        BuildingOutline::CancellaLatiIncompiuti(*dbc_, principale);
    }
}

void mProgetto::preparaLavoroNuovo() {
    PianoLavoro& piano = *piano_;
    ImpostazioniDisegno& Disegno = piano.Disegno();
    piano.ScriviDisegno({"DimensioneDisegnoH", "DimensioneDisegnoV", "PassoHGrid", "PassoVGrid",
                         "PosizioneXNodo", "PosizioneYNodo", "PassoHSnap", "PassoVSnap", "DimTestoTermo",
                         "DimTestoRete"});
    const QString progettista = modGenerale::impostazioni().UltimoProgettista;
    scriviGenerali(
        {{QStringLiteral("Progettista1"), progettista.isEmpty() ? QStringLiteral(" ") : progettista},
         // The job is written in the program's language: without this a job made in another language than the
         // master's would be misread when it is reopened.
         {QStringLiteral("OffsetLingua"), modGenerale::impostazioni().OffsetLinguaCorrente}});
    piano.ImpostaOffsetLingua(modGenerale::impostazioni().OffsetLinguaCorrente);
    Disegno.OpzioneSfondo = 1;
    Disegno.NomeFileSfondo.clear();
    Disegno.IDLineaBordo.clear();
    Disegno.AreaDimensionata = false;
    piano.InizializzaDisegno(true);

    DatabaseGrafici::CreaDatabaseAppoggio(*dbc_, piano.percorsi().NomeDBGraficoAPP);
    piano.CreaDatabaseGrid(false);
    piano.PrimoNodoSnap();
    GrigliaSnap::PrimiNodiGriglia(Disegno);
    piano.DisegnaGriglia();
    piano.CreaDatabaseGraficoTermo();
    piano.ScriviDisegno({"PrimoNodoGrigliaX", "PrimoNodoGrigliaY", "PrimoNodoSnapX", "PrimoNodoSnapY"});
    // The row has just received its first values (the remembered designer among them): the page shows them.
    CaricaDatiGenerali();
    SelezionaTipoDiffusore(toInt16(qint64(generaleNumero("TipoDiffusore"))));
}

// ------------------------------------------------------------------ the plan

void mProgetto::InizializzaDisegno(bool soloCrea) {
    piano_->InizializzaDisegno(soloCrea);
}

void mProgetto::RidisegnaTutto() {
    piano_->RidisegnaTutto();
}

void mProgetto::CreaDatabaseGraficoTermo() {
    piano_->CreaDatabaseGraficoTermo();
}

void mProgetto::PrimoNodoSnap() {
    piano_->PrimoNodoSnap();
}

void mProgetto::ImpostaRiempimentoZone(const QString& codice) {
    piano_->ImpostaRiempimentoZone(codice);
}

void mProgetto::ImpostaRiempimentoZona(const QString& id, const QString& codice, bool ridisegna) {
    piano_->ImpostaRiempimentoZona(id, codice, ridisegna);
}

std::int16_t mProgetto::GetOpzioneSfondo() const {
    return piano_->Disegno().OpzioneSfondo;
}

QString mProgetto::GetNomeFileSfondo() const {
    return piano_->Disegno().NomeFileSfondo;
}

void mProgetto::MostraPulsantiZoom(bool visibile) {
    if (ospite_) {
        ospite_->MostraPulsantiZoom(visibile);
    }
}

// ------------------------------------------------------------------ closing

void mProgetto::Form_QueryUnload() {
    if (piano_->SolaLettura()) {
        return; // opened read-only: nothing of this session is saved
    }
    // Two steps: an analysis that cannot be saved is reported (the rows saved before stay whole), and
    // the general data are written all the same.
    runCommand([this] { SalvaAnalisiReti(); });
    runCommand([this] { AggiornaDatiGenerali(); });
    // An outline still being drawn is not kept as loose sides: the job would show walls while saying
    // it has no outline.
    const QString& principale = piano_->percorsi().NomeDBGraficoMAIN;
    if (!principale.isEmpty() && EsisteFile(JobFiles::dbfPath(principale))) {
        runCommand([this, &principale] { BuildingOutline::CancellaLatiIncompiuti(*dbc_, principale); });
    }
}

void mProgetto::Form_Unload() {
    if (scaricato_) {
        return;
    }
    scaricato_ = true;
    TrappedOperation op(QStringLiteral("Scaricamento"));
    op.step([&] {
        for (auto& radice : trattiRete_) {
            radice.reset();
        }
    });
    op.step([&] { scriviDatabaseAppoggio(); });
    // A command armed on this plan ends with the window: its prompt must not stay behind.
    op.step([&] {
        if (ospite_) {
            ospite_->ScriviStato(QString());
        }
    });
    op.step([&] { TabellaProgetti::instance().Libera(int(modGenerale::ValoreNumerico(tag_))); });
    op.step([&] {
        if (!TabellaProgetti::instance().CiSonoProgettiAperti()) {
            if (ospite_) {
                ospite_->MostraComandiProgetto(false);
            }
            MostraPulsantiZoom(false);
        }
    });
}

void mProgetto::closeEvent(QCloseEvent* event) {
    // A point pick runs an event loop inside a command of this window: deleting the window now would
    // pull the control, the editor and the command out from under it. The pick is cancelled and the
    // close comes back once the command has returned to the loop it was started from.
    const int livello = QThread::currentThread()->loopLevel();
    if (livelloChiusuraRinviata_ > 0 && livello >= livelloChiusuraRinviata_) {
        // Already waiting, its retry queued.
        dbc_->cancelInput();
        event->ignore();
        return;
    }
    livelloChiusuraRinviata_ = 0;
    if (dbc_->inModalInput()) {
        livelloChiusuraRinviata_ = livello;
        dbc_->cancelInput();
        event->ignore();
        QTimer::singleShot(0, this, &mProgetto::riprovaChiusura);
        return;
    }
    // Closing never fails: what cannot be saved is reported, and the window closes all the same.
    Form_QueryUnload();
    QMdiSubWindow::closeEvent(event);
    event->accept();
    Form_Unload();
}

void mProgetto::riprovaChiusura() {
    // Still inside the pick's loop (or one the command opened at that depth): wait again.
    if (QThread::currentThread()->loopLevel() >= livelloChiusuraRinviata_) {
        dbc_->cancelInput();
        QTimer::singleShot(0, this, &mProgetto::riprovaChiusura);
        return;
    }
    close();
}

// ------------------------------------------------------------------ main window commands

QList<QMenu*> mProgetto::menuFinestra() const {
    return pagineFinestra_->menu()->menus();
}

void mProgetto::CambiaLingua() {
    // The side bar: one button a workflow page, pressed while its page is shown.
    static constexpr int testi[] = {580, 581, 582, 583, 793, 584, 585};
    sdOptions_->setNumBottoni(6);
    for (qint16 i = 0; i < 7; ++i) {
        sdOptions_->xAddBottone(i, modLingua::Testo(testi[i]), QString(), QPixmap(), QPixmap(), 1);
    }
    sdOptions_->setCaptionTitle(modLingua::Testo(377));
    sdOptions_->Refresh();
    pagineFinestra_->CambiaLingua();
}

void mProgetto::ConvertiLavoroPerLingua(std::int16_t vecchioOffset, std::int16_t nuovoOffset) {
    if (vecchioOffset == nuovoOffset) {
        return;
    }
    pagineFinestra_->ConvertiLavoroPerLingua(vecchioOffset, nuovoOffset);
    // The job's texts are now in the language it stores; the plan compares them in it.
    piano_->ImpostaOffsetLingua(toInt16(JobDatabase::OffsetLinguaLavoro(*db_)));
}

void mProgetto::StampaRelazioni() {
    // Nothing starts while a plan command waits for a point on the plan.
    if (editor_->inputModaleInCorso()) {
        return;
    }
    // The reports read the job database: what page 1 shows goes there first, so no report prints a
    // value older than the screen.
    AggiornaDatiGenerali();
    OspiteRelazioni ospiteRelazioni(*this);
    mStampe dialogo(this);
    dialogo.SetProgetto(&ospiteRelazioni);
    dialogo.exec();
    StampaDisegno(*this, dialogo.opzioniDisegno());
}

void mProgetto::mnSalvaConNome_Click() {
    const QString sorgente = NomeDirLavoro();
    const QString destinazione =
        modLavori::ChiediCopiaLavoro(sorgente, ospite_ ? ospite_->finestraOspite() : this);
    if (!destinazione.isEmpty()) {
        // Closes this window: nothing of it may be touched afterwards.
        modLavori::InternalCopyLavoroAs(this, sorgente, destinazione);
    }
}
void mProgetto::mnZoomIn_Click() {
    dbc_->Zoom(1);
}
void mProgetto::mnZoomOut_Click() {
    dbc_->Zoom(-1);
}
void mProgetto::mnZoomAdatta_Click() {
    dbc_->Zoom(0);
}
void mProgetto::mnZoomFinestra_Click() {
    dbc_->Zoom(2);
}
void mProgetto::mnZoomPrecedente_Click() {
    dbc_->Zoom(-2);
}

// ------------------------------------------------------------------ general-data page

void mProgetto::CaricaDatiGenerali() {
    pagineFinestra_->CaricaDatiGenerali();
}
void mProgetto::AggiornaDatiGenerali() {
    pagineFinestra_->AggiornaDatiGenerali();
}
void mProgetto::SelezionaTipoDiffusore(int indice) {
    QComboBox* diffusore = pagineFinestra_->frameDatiGenerali()->cmbTipoDiffusore();
    diffusore->setCurrentIndex(indice >= 0 && indice < diffusore->count() ? indice : -1);
}
void mProgetto::SelezionaFluido(int indice) {
    pagineFinestra_->frameDatiGenerali()->cmbFluido()->setCurrentIndex(indice);
}
void mProgetto::cmbFluido_Click() {
    pagineFinestra_->frameDatiGenerali()->cmbFluido_Click();
}

void mProgetto::sdOptions_BtnClick(int indice, const QString&) {
    pagineFinestra_->sdOptions_BtnClick(indice);
}

// ------------------------------------------------------------------ network analyses

void mProgetto::CaricaAnalisiReti() {
    AnalisiReti::Carica(*db_, {trattiRete_[0].get(), trattiRete_[1].get(), trattiRete_[2].get()});
    // Every change of the network throws its analysis away in the same step: a stored analysis is
    // the drawn network's.
    AnalisiSuperata::Ricorda(*piano_, trattiRete_);
}

void mProgetto::SalvaAnalisiReti() {
    if (!db_) {
        return; // a window that never got its job has nothing to save
    }
    AnalisiReti::Salva(*db_, {trattiRete_[0].get(), trattiRete_[1].get(), trattiRete_[2].get()});
}
