/*
 * Builds the zone, unit-heater and pipe grids inside the window's page frames and turns their
 * signals into forms, highlights and database writes. The constructor makes and wires the
 * controls, and Collega then gives the grids their models and columns. A change of cell passes the
 * former and the new id to the highlight code, and the id remembered here is what lets the next
 * change undo the last one. A typed pipe correction goes through GriglieDati to the database, and
 * the pipe model is read again afterwards.
 */
#include "project/GriglieFinestra.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "core/JobDatabase.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/PianoLavoro.h"
#include "drawing/RiempimentoZone.h"
#include "platform/cad/DrawingControl.h"
#include "platform/grid/DataGrid.h"
#include "project/FinestraLavoro.h"
#include "project/GriglieDati.h"
#include "shell/kit/TraduciForm.h"
#include "zonedata/ui/mDatiVentilari.h"
#include "zonedata/ui/mDatiZona.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* titolo(QWidget* parent, const char* nome, int testo) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // The text number goes on the widget as well as the text; CambiaLingua below renews only the
    // column captions, not this label.
    modLingua::impostaNumeroTesto(l, testo);
    l->setText(modLingua::Testo(testo));
    return l;
}

QPushButton* pulsante(QWidget* parent, const char* nome, int testo) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(nome));
    modLingua::impostaNumeroTesto(b, testo);
    b->setText(modLingua::Testo(testo));
    return b;
}

// A page frame: the title on the left and the button (if any) on the right above the grid.
grid::DataGrid* frame(QWidget* frm, const char* nomeGriglia, QLabel* etichetta, QPushButton* bottone) {
    auto* contenuto = new QWidget(frm);
    auto* v = new QVBoxLayout(contenuto);
    v->setContentsMargins(4, 2, 4, 2);
    auto* testata = new QHBoxLayout;
    testata->addWidget(etichetta);
    testata->addStretch(1);
    if (bottone != nullptr) {
        testata->addWidget(bottone);
    }
    // Adding the header row to this layout makes contenuto the parent of the label and button,
    // which were created on the page frame.
    v->addLayout(testata);
    auto* griglia = new grid::DataGrid(contenuto);
    griglia->setObjectName(QLatin1String(nomeGriglia));
    v->addWidget(griglia, 1);
    frm->layout()->addWidget(contenuto);
    return griglia;
}

} // namespace

GriglieFinestra::GriglieFinestra(FinestraLavoro& finestra) : QObject(finestra.finestra()), f_(finestra) {
    QWidget* zone = f_.frmAzioni(2);
    lblDatiZone_ = titolo(zone, "lblDatiZone", 263);
    btnDettaglioZona_ = pulsante(zone, "btnDettaglioZona", 545);
    grdDatiZone_ = frame(zone, "grdDatiZone", lblDatiZone_, btnDettaglioZona_);

    QWidget* ventilari = f_.frmAzioni(3);
    lblDatiVentilari_ = titolo(ventilari, "lblDatiVentilari", 252);
    btnDettaglioTermo_ = pulsante(ventilari, "btnDettaglioTermo", 544);
    grdDatiVentilari_ = frame(ventilari, "grdDatiVentilari", lblDatiVentilari_, btnDettaglioTermo_);

    QWidget* tubi = f_.frmAzioni(4);
    lblDatiTubi_ = titolo(tubi, "lblDatiTubi", 268);
    btnUnitaDiMisura_ = pulsante(tubi, "btnUnitaDiMisura", 515);
    grdDatiTubi_ = frame(tubi, "grdDatiTubi", lblDatiTubi_, btnUnitaDiMisura_);

    grdDatiZone_->setSolaLettura(true);
    grdDatiVentilari_->setSolaLettura(true);
    // The pipe grid takes edits in its two correction columns only (the column set decides which).
    grdDatiTubi_->setSolaLettura(false);
    GriglieDati::DefinisciStiliVentilari(*grdDatiVentilari_);
    GriglieDati::DefinisciStiliTubi(*grdDatiTubi_);
    grdDatiVentilari_->setStileCelle(GriglieDati::StileCelleVentilari(*grdDatiVentilari_));
    grdDatiTubi_->setStileCelle(GriglieDati::StileCelleTubi(*grdDatiTubi_));
    grdDatiTubi_->setScrittoreCelle([this](int riga, const QString& campo, const QString& testo) {
        return scriviCorrezione(riga, campo, testo);
    });

    connect(btnDettaglioZona_, &QPushButton::clicked, this,
            guarded([this](bool) { btnDettaglioZona_Click(); }));
    connect(btnDettaglioTermo_, &QPushButton::clicked, this,
            guarded([this](bool) { btnDettaglioTermo_Click(); }));
    connect(grdDatiZone_, &grid::DataGrid::doppioClic, this, guarded([this] { btnDettaglioZona_Click(); }));
    connect(grdDatiVentilari_, &grid::DataGrid::doppioClic, this,
            guarded([this] { btnDettaglioTermo_Click(); }));
    // The signal's two numbers are ignored: the handlers ask the grid for its current row, so they
    // can also be called directly.
    connect(grdDatiZone_, &grid::DataGrid::cellaCambiata, this,
            guarded([this](int, int) { grdDatiZone_RowColChange(); }));
    connect(grdDatiVentilari_, &grid::DataGrid::cellaCambiata, this,
            guarded([this](int, int) { grdDatiVentilari_RowColChange(); }));
    connect(grdDatiTubi_, &grid::DataGrid::cellaCambiata, this,
            guarded([this](int, int) { grdDatiTubi_RowColChange(); }));
}

void GriglieFinestra::Collega() {
    grdDatiZone_->bind(f_.DataDatiZone());
    grdDatiZone_->setColonne(GriglieDati::Colonne(GriglieDati::ColonneZone()));
    grdDatiVentilari_->bind(f_.DataDatiVentilari());
    grdDatiVentilari_->setColonne(GriglieDati::Colonne(GriglieDati::ColonneVentilari()));
    grdDatiTubi_->bind(f_.DataDatiTubazioni());
    grdDatiTubi_->setColonne(GriglieDati::Colonne(GriglieDati::ColonneTubi()));
}

void GriglieFinestra::CambiaLingua() {
    GriglieDati::Rititola(*grdDatiZone_, GriglieDati::ColonneZone());
    GriglieDati::Rititola(*grdDatiVentilari_, GriglieDati::ColonneVentilari());
    GriglieDati::Rititola(*grdDatiTubi_, GriglieDati::ColonneTubi());
}

void GriglieFinestra::selezionaPrimaRiga(grid::DataGrid* griglia) {
    // Holds back the grid's signals until return, cellaCambiata among them, which would start the
    // highlight. Row -1 leaves an empty grid with no current row.
    const QSignalBlocker blocco(griglia);
    griglia->setRigaCorrente(griglia->righe() > 0 ? 0 : -1);
}

// ------------------------------------------------------------------ detail buttons

QSqlRecord GriglieFinestra::rigaGenerale() const {
    QSqlTableModel* generali = f_.DataDatiGenerali();
    // Reads the table again, so callers get stored values; an edit not yet submitted to this model
    // is dropped.
    generali->select();
    if (generali->rowCount() == 0) {
        throw AppError(ErrorCodes::NoCurrentRecord,
                       QStringLiteral("La tabella DatiGenerali del lavoro non ha righe"));
    }
    return generali->record(0);
}

int GriglieFinestra::rigaDettaglio(grid::DataGrid* griglia) {
    int riga = griglia->rigaCorrente();
    // The grid must have rows, which both callers check first. With five rows and current row -1
    // the first is made current. Signals are not blocked here, so this move may also change the
    // highlight.
    if (griglia->righe() == 1 || riga < 0 || riga >= griglia->righe()) {
        riga = 0;
        griglia->setRigaCorrente(riga);
    }
    return riga;
}

void GriglieFinestra::btnDettaglioZona_Click() {
    // A Qt SQL model may hold only its first batch of rows, so the rest is loaded before they are
    // counted and handed to the form.
    grdDatiZone_->caricaTutto();
    if (grdDatiZone_->righe() == 0) {
        return;
    }
    mDatiZona form(f_.finestra());
    const int riga = rigaDettaglio(grdDatiZone_);
    form.SetDataZone(f_.DataDatiZone(), riga, grdDatiZone_->selectionModel());
    form.setNomeProgetto(f_.NomeFileLavoro());
    // rigaGenerale throws when DatiGenerali is empty, so in that case the form does not open and
    // nothing is written.
    form.setFabbisognoTotale(
        Query::numberOf(rigaGenerale().value(QStringLiteral("FabbisognoTotaleEdificio"))));
    form.setIdZona(grdDatiZone_->valore(riga, QStringLiteral("ID")).toLongLong());
    form.exec();
    // The building total as the form left it, written back on every close, changed or not.
    JobDatabase::DatiGenerali::write(*f_.database(),
                                     {{QStringLiteral("FabbisognoTotaleEdificio"), form.FabbisognoLocale()}});
    // Brings the window's model in line with the total just written, which went to the database
    // and not through this model.
    f_.DataDatiGenerali()->select();
}

void GriglieFinestra::btnDettaglioTermo_Click() {
    const QSqlRecord generale = rigaGenerale();
    if (Query::numberOf(generale.value(QStringLiteral("PosizioneInstallazione"))) == 0) {
        messageBox(modLingua::Testo(601), modLingua::Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    grdDatiVentilari_->caricaTutto();
    if (grdDatiVentilari_->righe() == 0) {
        return;
    }
    const int riga = rigaDettaglio(grdDatiVentilari_);
    mDatiVentilari form(f_.piano(), grdDatiVentilari_->valore(riga, QStringLiteral("ID")).toLongLong(),
                        {f_.DataDatiVentilari(), riga, grdDatiVentilari_->selectionModel()}, f_.finestra());
    // The plan behind the form shows the group's units as the form leaves them.
    QObject::connect(&form, &mDatiVentilari::ApparecchiCambiati, f_.finestra(), [this](bool tubiCancellati) {
        // Runs while the form is still open, before exec returns. The analysis is reset ahead of
        // the redraw, and only when pipes were deleted. The connection ends when the form is
        // destroyed on leaving this method.
        if (tubiCancellati) {
            f_.AzzeraAnalisiReti();
        }
        f_.piano().RidisegnaTutto();
    });
    // The form refreshes the caller's rows itself: nothing follows its closing.
    form.exec();
}

// ------------------------------------------------------------------ highlights

void GriglieFinestra::evidenziaZona(grid::DataGrid* griglia) {
    // With the flag off the remembered id stays as it was, ready for the next change made with the
    // flag on.
    if (!f_.EvidenziaZona) {
        return;
    }
    std::optional<QString> nuovo;
    const int riga = griglia->rigaCorrente();
    if (riga >= 0 && riga < griglia->righe()) {
        nuovo = modGenerale::NullInVuoto(griglia->valore(riga, QStringLiteral("id_grafico"))).toString();
    }
    RiempimentoZone::EvidenziaZona(*f_.DBC(), f_.piano().percorsi().NomeDBGraficoMAIN, idZonaEvidenziata_,
                                   nuovo);
    // Without a row the former id is kept. Going from zone A to no row and then to B passes A with
    // nothing, then A with B.
    if (nuovo) {
        idZonaEvidenziata_ = *nuovo;
    }
    f_.piano().RidisegnaTutto();
}

void GriglieFinestra::grdDatiZone_RowColChange() {
    evidenziaZona(grdDatiZone_);
}

void GriglieFinestra::grdDatiVentilari_RowColChange() {
    evidenziaZona(grdDatiVentilari_);
}

void GriglieFinestra::grdDatiTubi_RowColChange() {
    // While this flag is off, moves in the grid change neither the plan nor the remembered
    // segment.
    if (!f_.PaginaCalcoloAperta) {
        return;
    }
    std::optional<qint64> nuovo;
    const int riga = grdDatiTubi_->rigaCorrente();
    if (riga >= 0 && riga < grdDatiTubi_->righe()) {
        nuovo = grdDatiTubi_->valore(riga, QStringLiteral("ID_Tratto")).toLongLong();
    }
    DrawingControl* dbc = f_.DBC();
    // Stored only if the call returns: after an error the former id remains, and the next change
    // puts its lines back again. Lines are painted one by one through HighlightEntity, without the
    // full redraw used for zones.
    idTrattoEvidenziato_ = GriglieDati::EvidenziaTratto(
        *dbc, *f_.database(), f_.piano().percorsi().NomeDBGraficoMAIN, idTrattoEvidenziato_, nuovo,
        [dbc](const QString& id, int colore) { dbc->HighlightEntity(id, colore); });
}

// ------------------------------------------------------------------ pipe corrections

bool GriglieFinestra::scriviCorrezione(int riga, const QString& campo, const QString& testo) {
    const qint64 id = grdDatiTubi_->valore(riga, QStringLiteral("ID_Tratto")).toLongLong();
    // Throws on text that is not a number, so no reload is scheduled and true is not returned.
    GriglieDati::ScriviCorrezione(*f_.database(), id, campo, testo);
    // The grid shows the stored row once the edit has closed its editor; the current cell stays.
    const QModelIndex corrente = grdDatiTubi_->currentIndex();
    // Runs once control is back in the event loop, and not at all if this object is gone by then.
    // Row and column travel as plain numbers because select() resets the model, which makes a kept
    // QModelIndex invalid.
    QTimer::singleShot(0, this, [this, riga = corrente.row(), colonna = corrente.column()] {
        // Without this, reloading and setting the cell again could emit cellaCambiata and run the
        // segment highlight.
        const QSignalBlocker blocco(grdDatiTubi_);
        f_.DataDatiTubazioni()->select();
        grdDatiTubi_->caricaTutto();
        if (riga >= 0 && riga < grdDatiTubi_->righe()) {
            grdDatiTubi_->setCurrentIndex(f_.DataDatiTubazioni()->index(riga, colonna));
        }
    });
    return true;
}
