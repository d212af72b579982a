#include "project/PagineFinestra.h"

#include "core/Database.h"
#include "core/JobFiles.h"
#include "core/Rounding.h"
#include "core/TestiFissi.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/AreaDisegno.h"
#include "drawing/DisegnoLavoro.h"
#include "drawing/DrawingRecords.h"
#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingStore.h"
#include "platform/mail/XdgEmail.h"
#include "project/BarraCalcoli.h"
#include "project/BarraTubi.h"
#include "project/BarraUSP.h"
#include "project/ComprimiLavoro.h"
#include "project/ConversioneLingua.h"
#include "project/FinestraLavoro.h"
#include "project/FrameDatiGenerali.h"
#include "project/GriglieDati.h"
#include "project/GriglieFinestra.h"
#include "project/MenuProgetto.h"
#include "project/PaginaCalcolo.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "selection/Catalogo.h"
#include "selection/ui/mSelezioneRapida.h"
#include "shell/OspiteProgetti.h"
#include "shell/kit/TraduciForm.h"
#include "shell/kit/sdBar.h"
#include "shell/mAbout.h"
#include "shell/mOpzioni.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QScrollArea>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace PagineProgetto;

namespace {

// The hourglass while a step runs, the normal pointer again afterwards (also on a failure).
struct CursoreOccupato {
    CursoreOccupato() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreOccupato() { QGuiApplication::restoreOverrideCursor(); }
};

QLabel* etichettaStato(QWidget* parent, const char* nome) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    l->setMinimumHeight(24);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// The side bar's pictures (the window's image list imlOptions, 1-based): 1 general data, 2 building
// and zones, 3 zone data, 4 unit-heater data, 5 pipe drawing, 6 pipe calculation, 7 door-curtain units.
// Drawn here so the program needs no image files for them.
QPixmap immaginePagina(int n) {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QPen tratto(QColor(0x20, 0x30, 0x60), 1.6);
    g.setPen(tratto);
    g.setBrush(Qt::white);
    switch (n) {
    case 1: // a sheet with lines
        g.drawRect(7, 3, 18, 26);
        for (int y = 9; y <= 23; y += 5) {
            g.drawLine(10, y, 22, y);
        }
        break;
    case 2: // a building outline split into zones
        g.setBrush(QColor(0xc8, 0xe0, 0xff));
        g.drawPolygon(QPolygon({{3, 27}, {3, 10}, {16, 4}, {29, 10}, {29, 27}}));
        g.drawLine(16, 10, 16, 27);
        break;
    case 3: // a table
        g.drawRect(3, 6, 26, 20);
        g.drawLine(3, 12, 29, 12);
        g.drawLine(3, 19, 29, 19);
        g.drawLine(12, 6, 12, 26);
        break;
    case 4: // a unit heater with its fan
        g.setBrush(QColor(0xd8, 0xdc, 0xe4));
        g.drawRect(4, 6, 24, 20);
        g.drawEllipse(QPointF(16, 16), 7, 7);
        g.drawLine(16, 9, 16, 23);
        g.drawLine(9, 16, 23, 16);
        break;
    case 5: // supply and return pipes
        g.setPen(QPen(QColor(0xc0, 0x20, 0x20), 3));
        g.drawPolyline(QPolygon({{3, 10}, {20, 10}, {20, 28}}));
        g.setPen(QPen(QColor(0x20, 0x40, 0xc0), 3));
        g.drawPolyline(QPolygon({{3, 18}, {12, 18}, {12, 28}}));
        break;
    case 6: // a calculator
        g.setBrush(QColor(0xe8, 0xe8, 0xe8));
        g.drawRect(6, 3, 20, 26);
        g.drawRect(9, 6, 14, 6);
        for (int y = 15; y <= 23; y += 4) {
            for (int x = 10; x <= 20; x += 5) {
                g.drawRect(x, y, 2, 2);
            }
        }
        break;
    case 7: // a door with the air curtain above it
        g.setBrush(QColor(0xe0, 0xc8, 0xa0));
        g.drawRect(8, 12, 16, 18);
        g.setBrush(QColor(0xd8, 0xdc, 0xe4));
        g.drawRect(5, 4, 22, 5);
        g.setPen(QPen(QColor(0x30, 0x70, 0xc0), 1.2));
        for (int x = 10; x <= 22; x += 4) {
            g.drawLine(x, 10, x, 14);
        }
        break;
    default:
        break;
    }
    return p;
}

} // namespace

PagineFinestra::PagineFinestra(FinestraLavoro& finestra) : f_(finestra) {
    setObjectName(QStringLiteral("pagineFinestra"));
    creaPagine();
    menu_ = new MenuProgetto(finestra.finestra());
    collegaMenu();
}

void PagineFinestra::creaPagine() {
    QStackedWidget* pagine = f_.pagine();

    // The page title above the pages.
    QWidget* corpo = pagine->parentWidget();
    auto* colonna = new QWidget(corpo);
    auto* v = new QVBoxLayout(colonna);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    titolo_ = new QLabel(colonna);
    titolo_->setObjectName(QStringLiteral("lblDatiGenerali"));
    QFont grassetto = titolo_->font();
    grassetto.setBold(true);
    grassetto.setPointSizeF(grassetto.pointSizeF() * 1.2);
    titolo_->setFont(grassetto);
    modLingua::impostaNumeroTesto(titolo_, 214);
    delete corpo->layout()->replaceWidget(pagine, colonna);
    v->addWidget(titolo_);
    v->addWidget(pagine, 1);

    // Page 1: the general data.
    // It scrolls rather than setting the window's smallest size: in a small main window the job window
    // would otherwise grow past the visible area and take the plan's toggles out of sight.
    auto* scorrimento = new QScrollArea(f_.frmAzioni(0));
    scorrimento->setWidgetResizable(true);
    scorrimento->setFrameShape(QFrame::NoFrame);
    frame_ = new FrameDatiGenerali(scorrimento);
    scorrimento->setWidget(frame_);
    scorrimento->viewport()->setAutoFillBackground(false);
    frame_->setAutoFillBackground(false);
    f_.frmAzioni(0)->layout()->addWidget(scorrimento);
    connect(frame_, &FrameDatiGenerali::pulsanteCalcoloAbilitato, this,
            [this](bool abilitato) { impostaPulsante(6, abilitato); });
    connect(frame_, &FrameDatiGenerali::selezioneRapidaRichiesta, this, [this] { selezioneRapida(); });

    // The drawing pages: the plan with its tool frame, and under it the grid of the page.
    paginaDisegno_ = new QWidget(pagine);
    auto* disegno = new QVBoxLayout(paginaDisegno_);
    disegno->setContentsMargins(0, 0, 0, 0);
    auto* riga = new QHBoxLayout;
    for (int i = 1; i <= 4; ++i) {
        pagine->removeWidget(f_.frmAzioni(i));
    }
    riga->addWidget(f_.frmAzioni(1), 1);
    frmControlli_ = new QWidget(paginaDisegno_);
    frmControlli_->setObjectName(QStringLiteral("frmControlli"));
    // The toggles set its width from their texts; it takes no more than that from the plan.
    frmControlli_->setMinimumWidth(120);
    frmControlli_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* controlli = new QVBoxLayout(frmControlli_);
    lblGriglia_ = etichettaStato(frmControlli_, "lblGriglia");
    lblSnap_ = etichettaStato(frmControlli_, "lblSnap");
    lblOrtho_ = etichettaStato(frmControlli_, "lblORTHO");
    for (QLabel* l : {lblGriglia_, lblSnap_, lblOrtho_}) {
        controlli->addWidget(l);
        l->installEventFilter(this);
    }
    // The readouts: the cursor's coordinates, and the length of the side being drawn.
    const auto lettura = [this, controlli](const char* nome) {
        auto* l = new QLabel(frmControlli_);
        l->setObjectName(QLatin1String(nome));
        controlli->addWidget(l);
        return l;
    };
    controlli->addSpacing(8);
    lblCoordinate_ = lettura("lblCoordinate");
    lblX_ = lettura("lblX");
    lblValX_ = lettura("lblValX");
    lblY_ = lettura("lblY");
    lblValY1_ = lettura("lblValY1");
    controlli->addSpacing(8);
    lblLocale_ = lettura("lblLocale");
    lblLato_ = lettura("lblLato");
    lblLato1_ = lettura("lblLato1");
    for (QLabel* l : {lblValX_, lblValY1_, lblLato1_}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    MostraLunghezzaLato(false, 0);
    testiLetture();
    controlli->addStretch(1);
    // Beside the plan: the drawing aids, then the tool frame of the page shown.
    auto* strumenti = new QVBoxLayout;
    strumenti->addWidget(frmControlli_, 1);
    barraTubi_ = new BarraTubi(paginaDisegno_);
    strumenti->addWidget(barraTubi_->frmOpzioniTubi());
    barraUSP_ = new BarraUSP(paginaDisegno_);
    strumenti->addWidget(barraUSP_->frmOpzioniUSP());
    calcolo_ = new PaginaCalcolo(f_, paginaDisegno_);
    strumenti->addWidget(calcolo_->frmOpzioniCalcolo());
    barraCalcoli_ = new BarraCalcoli(f_, *calcolo_);
    riga->addLayout(strumenti);
    disegno->addLayout(riga, 3);
    for (int i = 2; i <= 4; ++i) {
        disegno->addWidget(f_.frmAzioni(i), 2);
        f_.frmAzioni(i)->hide();
    }
    f_.frmAzioni(1)->show();
    pagine->addWidget(paginaDisegno_);
    pagine->setCurrentWidget(f_.frmAzioni(0));
    // Until a job is bound the labels show their "ON" texts.
    coloraStato(lblGriglia_, true, 239, 595, true);
    coloraStato(lblSnap_, true, 240, 596, true);
    coloraStato(lblOrtho_, true, 241, 597, true);
}

void PagineFinestra::collegaMenu() {
    auto collega = [this](const char* nome, auto corpo) {
        connect(menu_->azione(QLatin1String(nome)), &QAction::triggered, this,
                guarded([corpo](auto&&...) { corpo(); }));
    };
    collega("mnNuovo", [this] {
        if (OspiteProgetti* o = f_.ospite()) {
            o->mnNuovo_Click();
        }
    });
    collega("mnApri", [this] { mnApri_Click(); });
    collega("mnSalvaConNome", [this] { f_.mnSalvaConNome_Click(); });
    collega("mnStampa", [this] { f_.StampaRelazioni(); });
    collega("mnMandaMail", [this] { mnMandaMail_Click(); });
    collega("mnEsci", [this] { f_.finestra()->close(); });
    for (int i = 0; i < 4; ++i) {
        const QByteArray nome = "mnRecenti" + QByteArray::number(i + 1);
        connect(menu_->azione(QLatin1String(nome)), &QAction::triggered, this, guarded([this, i](auto&&...) {
                    if (OspiteProgetti* o = f_.ospite()) {
                        o->ApriRecente(i);
                    }
                }));
    }
    collega("mnOpzioni", [this] { mnOpzioni_Click(); });
    collega("mnMostraSfondo", [this] { mnMostraSfondo_Click(); });
    collega("mnNascondiLocale", [this] { mnNascondiLocale_Click(); });
    collega("mnNascondiZone", [this] { mnNascondiZone_Click(); });
    collega("mnCancellaLocale", [this] { f_.mnCancellaLocale_Click(); });
    collega("mnImpostaGriglia", [this] { f_.mnImpostaGriglia_Click(); });
    collega("mnSettaAreaDisegno", [this] { f_.mnSettaAreaDisegno_Click(); });
    collega("mnZoomIn", [this] { f_.mnZoomIn_Click(); });
    collega("mnZoomOut", [this] { f_.mnZoomOut_Click(); });
    collega("mnZoomAdatta", [this] { f_.mnZoomAdatta_Click(); });
    collega("mnZoomFinestra", [this] { f_.mnZoomFinestra_Click(); });
    collega("mnZoomPrecedente", [this] { f_.mnZoomPrecedente_Click(); });
    // The plan commands of the menus and tool bars, from their table.
    for (const VoceComando& v : TabellaComandi::voci()) {
        const auto avvia = [this, v] {
            // A read-only job refuses a plan command however it is started.
            if (f_.RifiutaSolaLettura()) {
                return;
            }
            switch (v.avvio) {
            case VoceComando::Avvio::Passo:
                f_.editor().eseguiPasso([this, v] { v.avvia(f_.editor()); });
                break;
            case VoceComando::Avvio::PassiPropri:
                v.avvia(f_.editor());
                break;
            }
        };
        if (v.pulsante < 0) {
            collega(v.nome, avvia);
            continue;
        }
        auto* barra = paginaDisegno_->findChild<PictureButtonBar*>(QLatin1String(v.nome));
        connect(barra, &PictureButtonBar::BtnClick, this,
                guarded([avvia, pulsante = v.pulsante](qint16 indice, const QString&) {
                    if (indice == pulsante) {
                        avvia();
                    }
                }));
    }
    collega("mnHelpInLinea", [] { modLingua::MostraGuida(QStringLiteral("Sommario")); });
    collega("mnWeb", [] {
        QString indirizzo = TestiFissi::IndirizzoWebProduttore;
        modGenerale::AperturaWeb(indirizzo);
    });
    connect(menu_->azione(QStringLiteral("mnInfo")), &QAction::triggered, this, [this] { mnInfo_Click(); });
}

// ------------------------------------------------------------------ pages

void PagineFinestra::sdOptions_BtnClick(int indice) {
    if (indice < 0 || indice >= NumeroPulsanti) {
        return;
    }
    // The page left keeps its view for its next showing.
    if (f_.PaginaAttiva >= 2 && f_.PaginaAttiva < std::int16_t(viste_.size())) {
        viste_[std::size_t(f_.PaginaAttiva)] = f_.DBC()->userView();
    }
    f_.PaginaCalcoloAperta = false;
    if (indice == 0) {
        mostraPagina(1);
        f_.pagine()->setCurrentWidget(f_.frmAzioni(0));
        f_.EvidenziaZona = false;
        f_.MostraPulsantiZoom(false);
        return;
    }
    // Leaving the general data saves them, also when the page shown does not change.
    AggiornaDatiGenerali();
    DrawingRecords::CancellaCroce(*f_.DBC(), f_.piano().percorsi().NomeDBGraficoAPP, false);

    const int pagina = PaginaDelPulsante(indice);
    auto mostraFrame = [&] {
        f_.pagine()->setCurrentWidget(paginaDisegno_);
        f_.frmAzioni(2)->setVisible(pagina == 3);
        f_.frmAzioni(3)->setVisible(pagina == 4);
        f_.frmAzioni(4)->setVisible(pagina == 8);
        // The pipe calculation page has its own tools; the drawing aids are beside the other plans.
        frmControlli_->setVisible(pagina != 8);
        lblOrtho_->setVisible(pagina != 6);
    };
    if (indice == 6) {
        mostraFrame();
        f_.EvidenziaZona = false;
        f_.PaginaCalcoloAperta = true;
        mostraPagina(8);
    } else {
        mostraPagina(pagina);
        mostraFrame();
        f_.EvidenziaZona = EvidenziaZona(pagina);
        AggiornaStatoGriglia();
        AggiornaStatoSnap();
        if (pagina == 6 || pagina == 7) {
            AggiornaStatoOrtho();
        } else {
            // The label is shared with the pipe page here: it shows the switch as it is.
            coloraStato(lblOrtho_, f_.piano().Disegno().OrthoAttivo, 241, 597, true);
        }
    }
    // The view this page was left with; shown for the first time, the page fits the plan to the room
    // its frames leave it.
    f_.DBC()->restoreUserView(viste_[std::size_t(f_.PaginaAttiva)]);
    f_.MostraPulsantiZoom(true);
}

void PagineFinestra::AdattaViste() {
    viste_.fill(std::nullopt);
    f_.DBC()->restoreUserView(std::nullopt);
}

void PagineFinestra::mostraPagina(int pagina) {
    f_.PaginaAttiva = static_cast<std::int16_t>(pagina);
    // A popup of the plan closed without a choice is forgotten on the building page; the door-unit
    // page starts without a picked unit.
    if (pagina == 2) {
        f_.editor().ImpostaPopupAppenaMostrato(false);
    } else if (pagina == 6) {
        f_.editor().selezione().IdUSPSelezionata.clear();
    }
    AggiornaMenuPagina();
    if (pagina == 1) {
        mostraTitolo(1);
        return;
    }
    // The page's grid shows the job's rows as they are now (the first one current, below).
    if (pagina == 3) {
        f_.DataDatiZone()->select();
    } else if (pagina == 4) {
        f_.DataDatiVentilari()->setQuery(QLatin1String(GriglieDati::SqlDatiVentilari),
                                         f_.database()->connection());
    }
    // Reading the plan and drawing it again may take a while on a large job.
    CursoreOccupato occupato;
    f_.piano().InizializzaDisegno(false);
    if (pagina == 2) {
        scriviDisegno(f_.piano().Disegno(), {"AreaDimensionata"});
    }
    mostraTitolo(pagina);
    mostraBarraPagina(pagina);
    const QString codice = CodiceRiempimento(pagina);
    f_.piano().ImpostaRiempimentoZone(codice);
    f_.RiempimentoZoneCorrente = codice;
    if (pagina == 3 || pagina == 4) {
        // After the fill, which reads the zone rows again and so loses the grid's current row.
        GriglieFinestra& griglie = f_.griglie();
        griglie.selezionaPrimaRiga(pagina == 3 ? griglie.grdDatiZone() : griglie.grdDatiVentilari());
    }
    if (pagina == 8) {
        f_.piano().RidisegnaTutto();
    }
}

void PagineFinestra::mostraTitolo(int pagina) {
    const int testo = TestoTitolo(pagina);
    if (testo > 0) {
        modLingua::impostaNumeroTesto(titolo_, testo);
    }
    modLingua::TraduciControllo(titolo_);
}

void PagineFinestra::mostraBarraPagina(int pagina) {
    barraTubi_->mostra(pagina == 7);
    barraUSP_->mostra(pagina == 6);
    calcolo_->mostra(pagina == 8);
}

void PagineFinestra::AggiornaMenuPagina() {
    if (!stati_) {
        PagineProgetto::StatiPulsanti s{};
        for (int i = 0; i < NumeroPulsanti; ++i) {
            s[i] = f_.sdOptions()->BottoneAbilitato(static_cast<qint16>(i));
        }
        stati_ = s;
    }
    bool locale = false;
    if (const auto& db = f_.database()) {
        locale = db->scalar(QStringLiteral("SELECT LocaleDisegnato FROM DatiGenerali")).toInt() != 0;
        if (locale) {
            const int zone = db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiZone")).toInt();
            PagineProgetto::StatiPulsanti s = *stati_;
            AggiornaPulsantiZone(s, true, zone);
            for (int i : {2, 3, 4}) {
                impostaPulsante(i, s[i]);
            }
            menu_->azione(QStringLiteral("mnCancellaZona"))->setEnabled(zone > 0);
        }
    }
    // One outline a plan: a second would be taken for sides of the first when it is closed.
    menu_->azione(QStringLiteral("mnDisegnaLocale"))->setEnabled(!locale);
    menu_->ApplicaPagina(f_.PaginaAttiva, locale, f_.piano().Disegno().OpzioneSfondo);
}

void PagineFinestra::impostaPulsante(int indice, bool abilitato) {
    f_.sdOptions()->setBottoneAbilitato(static_cast<qint16>(indice), abilitato);
    if (stati_ && indice >= 0 && indice < NumeroPulsanti) {
        (*stati_)[indice] = abilitato;
    }
}

void PagineFinestra::AggiornaModelli() {
    rileggiGenerali();
    if (QSqlTableModel* zone = f_.DataDatiZone()) {
        zone->select();
    }
    if (QSqlQueryModel* ventilari = f_.DataDatiVentilari()) {
        ventilari->setQuery(QLatin1String(GriglieDati::SqlDatiVentilari), f_.database()->connection());
    }
}

// ------------------------------------------------------------------ general data

void PagineFinestra::CaricaDatiGenerali() {
    frame_->setDatabase(f_.database());
    frame_->CaricaDallaRiga();
    rileggiGenerali();
}

void PagineFinestra::AggiornaDatiGenerali() {
    if (!f_.database()) {
        return; // a window that never got its job has nothing to save
    }
    frame_->setDatabase(f_.database());
    frame_->AggiornaDatiGenerali();
    rileggiGenerali();
}

void PagineFinestra::rileggiGenerali() {
    if (QSqlTableModel* m = f_.DataDatiGenerali()) {
        m->select();
    }
}

void PagineFinestra::scriviDisegno(const ImpostazioniDisegno& d, std::initializer_list<const char*> campi) {
    DisegnoLavoro::Scrivi(*f_.database(), d, campi);
    rileggiGenerali();
}

void PagineFinestra::selezioneRapida() {
    Database& db = *f_.database();
    Query q = db.query(
        QStringLiteral("SELECT SerieParete, SerieSoffitto, PosizioneInstallazione FROM DatiGenerali"));
    mSelezioneRapida dialogo(f_.finestra());
    if (q.next()) {
        dialogo.setSerieParete(q.text(QStringLiteral("SerieParete")));
        dialogo.setSerieSoffitto(q.text(QStringLiteral("SerieSoffitto")));
        dialogo.setPosInstallazione(
            static_cast<std::int16_t>(q.number(QStringLiteral("PosizioneInstallazione"))));
    }
    dialogo.SetProgetto(f_.finestra());
    dialogo.setNomeProgetto(f_.NomeFileLavoro());
    dialogo.exec();
    // The quick selection writes the same row: read it again, then write only the page's own fields.
    rileggiGenerali();
    frame_->ScriviCampiCollegati();
}

// ------------------------------------------------------------------ language

void PagineFinestra::testiLetture() {
    lblCoordinate_->setText(modLingua::Testo(234));
    lblX_->setText(modLingua::Testo(235));
    lblY_->setText(modLingua::Testo(236));
    lblLocale_->setText(modLingua::Testo(237));
    lblLato_->setText(modLingua::Testo(238));
}

void PagineFinestra::ScriviCoordinate(double xMetri, double yMetri) {
    // Every page writes the leading zero: ".14" is misread on a plan as "14".
    lblValX_->setText(formatNumber(xMetri, 2));
    lblValY1_->setText(formatNumber(yMetri, 2));
}

void PagineFinestra::MostraLunghezzaLato(bool visibile, long metri) {
    if (visibile) {
        lblLato1_->setText(QString::number(metri));
        // The readout sits in the frame beside the plan, which the pipe calculation page hides.
        if (frmControlli_->isHidden()) {
            frmControlli_->show();
        }
    }
    for (QLabel* l : {lblLocale_, lblLato_, lblLato1_}) {
        l->setVisible(visibile);
    }
}

void PagineFinestra::CambiaLingua() {
    testiLetture();
    sdBar* bar = f_.sdOptions();
    // The buttons again with their pictures, in ascending order as the bar wants them.
    for (int i = 0; i < NumeroPulsanti; ++i) {
        const QPixmap immagine = immaginePagina(ImmaginePulsante(i));
        bar->xAddBottone(static_cast<qint16>(i), modLingua::Testo(TestoPulsante(i)), QString(), immagine,
                         immagine, 1);
    }
    bar->Refresh();
    // Rebuilding the bar enables every button: give back what the job allows, so zone pages never
    // unlock without zones.
    if (stati_) {
        for (int i = 0; i < NumeroPulsanti; ++i) {
            bar->setBottoneAbilitato(static_cast<qint16>(i), (*stati_)[i]);
        }
    }
    bar->setBottonePremuto(0, false);
    const int premuto = PulsanteDellaPagina(f_.PaginaAttiva);
    if (premuto >= 0) {
        bar->setBottonePremuto(static_cast<qint16>(premuto), true);
    }
    barraTubi_->CambiaLingua();
    barraUSP_->CambiaLingua();
    barraCalcoli_->CambiaLingua();
    f_.griglie().CambiaLingua();
    coloraStato(lblGriglia_, f_.piano().Disegno().GrigliaAttiva, 239, 595, true);
    frame_->RiempiListe();
    modLingua::TraduciForm(f_.finestra());
    menu_->Traduci();
    menu_->AggiornaRecenti();
    coloraStato(lblGriglia_, f_.piano().Disegno().GrigliaAttiva, 239, 595, false);
    coloraStato(lblSnap_, f_.piano().Disegno().SnapAttivo, 240, 596, false);
    coloraStato(lblOrtho_, f_.piano().Disegno().OrthoAttivo, 241, 597, false);
    // The title the walk gave back its design text: the page shown keeps its own.
    if (f_.PaginaAttiva > 0) {
        mostraTitolo(f_.PaginaAttiva);
    }
    f_.finestra()->update();
}

void PagineFinestra::ConvertiLavoroPerLingua(int vecchio, int nuovo) {
    if (vecchio == nuovo) {
        return;
    }
    {
        catalogo::Catalogo catalogo;
        ConversioneLingua::ConvertiLavoro(*f_.database(), catalogo, vecchio, nuovo);
    }
    rileggiGenerali();
    if (QSqlQueryModel* ventilari = f_.DataDatiVentilari()) {
        ventilari->setQuery(QLatin1String(GriglieDati::SqlDatiVentilari), f_.database()->connection());
    }
    if (QSqlTableModel* tubi = f_.DataDatiTubazioni()) {
        tubi->select();
    }
    const QVariant fluido = f_.database()->scalar(QStringLiteral("SELECT Fluido FROM DatiGenerali"));
    frame_->cmbFluido()->setCurrentIndex(PaginaDatiGenerali::IndiceFluido(fluido));
    frame_->CaricaDatiGenerali();
}

// ------------------------------------------------------------------ drawing aids

void PagineFinestra::coloraStato(QLabel* etichetta, bool attivo, int testoOn, int testoOff, bool colori) {
    etichetta->setText(modLingua::Testo(attivo ? testoOn : testoOff));
    // As wide as the longer of its two texts in the language shown, so a toggle never cuts its text
    // and keeps its width when it is switched.
    const QFontMetrics misure(etichetta->font());
    const int testo = qMax(misure.horizontalAdvance(modLingua::Testo(testoOn)),
                           misure.horizontalAdvance(modLingua::Testo(testoOff)));
    etichetta->setMinimumWidth(testo + 2 * etichetta->frameWidth() + misure.averageCharWidth());
    if (!colori) {
        return;
    }
    QPalette p = etichetta->palette();
    p.setColor(QPalette::Window, attivo ? QColor(0, 255, 0) : QColor(255, 0, 0));
    p.setColor(QPalette::WindowText,
               attivo ? etichetta->palette().color(QPalette::ButtonText) : QColor(Qt::white));
    etichetta->setPalette(p);
}

void PagineFinestra::AggiornaStatoGriglia() {
    coloraStato(lblGriglia_, f_.piano().Disegno().GrigliaAttiva, 239, 595, true);
    f_.piano().RidisegnaTutto();
    scriviDisegno(f_.piano().Disegno(), {"StatoGriglia", "StatoSnap"});
}

void PagineFinestra::AggiornaStatoSnap() {
    coloraStato(lblSnap_, f_.piano().Disegno().SnapAttivo, 240, 596, true);
    scriviDisegno(f_.piano().Disegno(), {"StatoSnap"});
}

void PagineFinestra::AggiornaStatoOrtho() {
    coloraStato(lblOrtho_, f_.piano().Disegno().OrthoAttivo, 241, 597, true);
    scriviDisegno(f_.piano().Disegno(), {"StatoORTHO"});
}

bool PagineFinestra::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && f_.database()) {
        if (watched == lblGriglia_) {
            runCommand([this] {
                f_.piano().Disegno().GrigliaAttiva = !f_.piano().Disegno().GrigliaAttiva;
                AggiornaStatoGriglia();
            });
            return true;
        }
        if (watched == lblSnap_) {
            runCommand([this] {
                f_.piano().Disegno().SnapAttivo = !f_.piano().Disegno().SnapAttivo;
                AggiornaStatoSnap();
            });
            return true;
        }
        if (watched == lblOrtho_) {
            runCommand([this] {
                f_.piano().Disegno().OrthoAttivo = !f_.piano().Disegno().OrthoAttivo;
                AggiornaStatoOrtho();
            });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------------ background

bool PagineFinestra::ControllaFileDiSfondo(QString& file, bool vettoriale) {
    if (!modGenerale::EsisteFile(file)) {
        CursoreOccupato occupato;
        f_.piano().ControllaFileDiSfondo(file, vettoriale);
    }
    return true;
}

// ------------------------------------------------------------------ menus

void PagineFinestra::mnApri_Click() {
    CursoreOccupato occupato;
    if (OspiteProgetti* o = f_.ospite()) {
        o->ApriLavoro2();
    }
}

void PagineFinestra::mnMandaMail_Click() {
    // The zip carries the job as the user sees it: the page still being edited and the drawings'
    // pending changes are written first, as save-as does before it copies.
    AggiornaDatiGenerali();
    DrawingStore::FlushAllDrawingDbs();
    const QString nome = f_.Caption();
    const QString zip = ComprimiLavoro::ComprimiCartella(f_.NomeDirLavoro(), nome);
    if (!XdgEmail::InviaConXdgEmail(zip, TestiFissi::MailOggetto + nome, TestiFissi::MailCorpo)) {
        messageBox(TestiFissi::MailMancante.arg(QDir::toNativeSeparators(zip)), {}, MsgBox::OkOnly,
                   MsgBox::Information);
    }
}

void PagineFinestra::mnOpzioni_Click() {
    {
        mOpzioni opzioni(f_.finestra(), f_.ospite());
        opzioni.setPathProgetto(f_.NomeFileLavoro());
        opzioni.SetProgetto(&f_);
        opzioni.exec();
    }
    // The dialog writes the job's row (pressure drop, language): read it again.
    rileggiGenerali();
    f_.piano().Disegno().DpLineareTubi =
        f_.database()->scalar(QStringLiteral("SELECT DpLineareTubi FROM DatiGenerali")).toDouble();
    f_.finestra()->setFocus();
}

void PagineFinestra::mnInfo_Click() {
    // Any failure of the about box is ignored: it is not worth a message.
    try {
        mAbout informazioni(f_.finestra());
        informazioni.exec();
        f_.finestra()->setFocus();
    } catch (...) {
    }
}

void PagineFinestra::mnNascondiLocale_Click() {
    QAction* voce = menu_->azione(QStringLiteral("mnNascondiLocale"));
    // Not while a point is asked for on the plan: the redraw would close the database it reads.
    if (!f_.editor().inputModaleInCorso()) {
        f_.piano().Disegno().MostraPerimetro = !f_.piano().Disegno().MostraPerimetro;
        f_.piano().RidisegnaTutto();
    }
    voce->setChecked(f_.piano().Disegno().MostraPerimetro);
}

void PagineFinestra::mnNascondiZone_Click() {
    QAction* voce = menu_->azione(QStringLiteral("mnNascondiZone"));
    // Not while a point is asked for on the plan: the redraw would close the database it reads.
    if (!f_.editor().inputModaleInCorso()) {
        f_.piano().Disegno().MostraZone = !f_.piano().Disegno().MostraZone;
        f_.piano().RidisegnaTutto();
    }
    voce->setChecked(f_.piano().Disegno().MostraZone);
}

void PagineFinestra::mnMostraSfondo_Click() {
    f_.piano().Disegno().MostraSfondo = !f_.piano().Disegno().MostraSfondo;
    menu_->azione(QStringLiteral("mnMostraSfondo"))->setChecked(f_.piano().Disegno().MostraSfondo);
    f_.piano().RidisegnaTutto();
}
