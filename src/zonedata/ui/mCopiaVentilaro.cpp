/*
 * Lets the user pick a row of the job and copy its data over the row being edited. The constructor
 * only builds controls; each showing runs Form_Load, which reads the list for the current mode and
 * binds it to one of two stacked grids. The button and a double click both end in cmdCopia_Click,
 * which asks before replacing data and leaves the copying to CopiaDati. The caller's setters must
 * run before the dialog is shown, and the outcome is read from chiusoConOK_ afterwards.
 */
#include "zonedata/ui/mCopiaVentilaro.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/grid/DataGrid.h"
#include "shell/kit/FixedDialog.h"
#include "shell/kit/HeadingBand.h"
#include "shell/kit/TraduciForm.h"
#include "zonedata/CopiaDati.h"
#include "zonedata/RowBinding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVBoxLayout>

using modLingua::Testo;

// Nothing here may depend on the mode or the binding: the caller sets both after construction.
mCopiaVentilaro::mCopiaVentilaro(QWidget* parent) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    setUpFixedDialog(*this, *layout);
    layout->setContentsMargins(0, 0, 0, 8);
    lblCaption = makeHeadingBand(18, this);
    layout->addWidget(lblCaption);
    lblDirezione = new QLabel(this);
    lblDirezione->setWordWrap(true);
    lblDirezione->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(lblDirezione);

    // Both grids sit in the same place, at the same size; only the mode's one is shown.
    auto* griglie = new QGridLayout;
    griglie->setContentsMargins(8, 0, 8, 0);
    grdElencoZone = new grid::DataGrid(this);
    grdElencoTermo = new grid::DataGrid(this);
    for (grid::DataGrid* g : {grdElencoZone, grdElencoTermo}) {
        g->setSolaLettura(true);
        g->setFixedSize(460, 240);
        griglie->addWidget(g, 0, 0);
        connect(g, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& indice) {
            runCommand([this, indice] { grdElenco_DblClick(indice.row()); });
        });
    }
    layout->addLayout(griglie);

    cmdCopia = new QPushButton(this);
    modLingua::impostaNumeroTesto(cmdCopia, 6);
    cmdAnnulla = new QPushButton(this);
    modLingua::impostaNumeroTesto(cmdAnnulla, 532);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->setContentsMargins(8, 0, 8, 0);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdCopia);
    pulsanti->addWidget(cmdAnnulla);
    layout->addLayout(pulsanti);

    connect(cmdCopia, &QPushButton::clicked, this, [this] { runCommand([this] { cmdCopia_Click(); }); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { runCommand([this] { cmdAnnulla_Click(); }); });
}

// The model is a member and is destroyed before the base class deletes the child grids, so a grid
// still bound would outlive its model.
mCopiaVentilaro::~mCopiaVentilaro() {
    // The grids let go of the model before it goes.
    grdElencoZone->bind(nullptr);
    grdElencoTermo->bind(nullptr);
}

// Spontaneous show events come from the window system, as on restoring a minimised window;
// reloading then would lose the user's selection. Form_Load can throw, and runCommand keeps that
// from leaving through Qt's event handling.
void mCopiaVentilaro::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        runCommand([this] { Form_Load(); });
        if (QScreen* schermo = screen()) {
            move(schermo->availableGeometry().center() - rect().center());
        }
    }
}

void mCopiaVentilaro::Form_Load() {
    chiusoConOK_ = false;
    const bool zona = modo_ == CopiaDati::ModoZona;
    // Set before TraduciForm runs, so that the heading is translated with the number of the
    // current mode.
    modLingua::impostaNumeroTesto(lblCaption, zona ? 18 : 15);
    modLingua::TraduciForm(this);
    setWindowTitle(Testo(14));
    grdElencoZone->setColonne(
        {{QStringLiteral("Zona"), Testo(16)}, {QStringLiteral("Descrizione"), Testo(13)}});
    grdElencoTermo->setColonne({{QStringLiteral("Zona"), Testo(16)},
                                {QStringLiteral("Descrizione"), Testo(13)},
                                {QStringLiteral("DescrizioneModello"), Testo(17)}});
    // Which way the copy goes: from the row picked into the one being edited.
    if (binding_ != nullptr) {
        // Despite its name, idSrc_ is the row written to; the source is the row picked in the
        // grid.
        lblDirezione->setText(
            Testo(zona ? 918 : 919).arg(CopiaDati::NumeroZona(binding_->database(), modo_, idSrc_)));
    }
    grdElencoZone->setVisible(zona);
    grdElencoTermo->setVisible(!zona);
    // Both grids are unbound before the old model is deleted, because the previous showing may
    // have used the other mode.
    grdElencoZone->bind(nullptr);
    grdElencoTermo->bind(nullptr);
    dbDatiVentorSrc_.reset();
    if (binding_ == nullptr) {
        return;
    }
    QSqlQuery elenco(binding_->database().connection());
    // QSqlQueryModel moves back and forth in its result, so the query must not be forward-only;
    // this is set before it runs.
    elenco.setForwardOnly(false);
    // An unreadable list must not pass for a job with nothing to copy from.
    bool letto = elenco.prepare(CopiaDati::SqlElenco(modo_));
    if (letto) {
        elenco.addBindValue(idSrc_);
        letto = elenco.exec();
    }
    if (!letto) {
        throw AppError(ErrorCodes::DatabaseQuery, modLingua::Testo(927).arg(elenco.lastError().text()));
    }
    dbDatiVentorSrc_ = std::make_unique<QSqlQueryModel>();
    dbDatiVentorSrc_->setQuery(std::move(elenco));
    grid::DataGrid* g = grigliaVisibile();
    g->bind(dbDatiVentorSrc_.get());
    // QSqlQueryModel may fetch rows in batches; loading them all first lets the column widths take
    // account of every row.
    g->caricaTutto();
    // The user picks a row by its zone and description: show them whole.
    g->resizeColumnsToContents();
    if (g->righe() > 0) {
        g->setRigaCorrente(0);
    }
}

// Any mode other than ModoZona gets the second grid, the same test Form_Load uses to choose which
// one to show.
grid::DataGrid* mCopiaVentilaro::grigliaVisibile() const {
    return modo_ == CopiaDati::ModoZona ? grdElencoZone : grdElencoTermo;
}

void mCopiaVentilaro::cmdCopia_Click() {
    grid::DataGrid* g = grigliaVisibile();
    // An empty list has nothing to copy from: the dialog stays open.
    if (binding_ == nullptr || g->righe() == 0) {
        return;
    }
    // With no current row, a negative index becomes 0 and the first row is the source.
    const int riga = qMax(0, g->rigaCorrente());
    // ID is read by field name from the model; neither grid lists it as a column.
    const qint64 sorgente = g->valore(riga, QStringLiteral("ID")).toLongLong();
    // Data the user gave the edited row is replaced only when the user says so; No keeps the dialog.
    Database& db = binding_->database();
    const QStringList sostituiti = CopiaDati::DatiSostituiti(db, modo_, idSrc_, sorgente);
    // The question takes the source's number, the edited row's number and the list of data to be
    // replaced, in that order. With nothing to replace, the copy goes ahead unasked.
    if (!sostituiti.isEmpty() && !confirmDeletion(Testo(modo_ == CopiaDati::ModoZona ? 915 : 916)
                                                      .arg(CopiaDati::NumeroZona(db, modo_, sorgente),
                                                           CopiaDati::NumeroZona(db, modo_, idSrc_),
                                                           sostituiti.join(QStringLiteral(", "))),
                                                  Testo(14))) {
        return;
    }
    // A copy that was not made leaves the dialog open and chiusoConOK_ false.
    if (!CopiaDati::CopiaRiga(*binding_, modo_, idSrc_, sorgente)) {
        return;
    }
    chiusoConOK_ = true;
    accept();
}

void mCopiaVentilaro::grdElenco_DblClick(int riga) {
    grid::DataGrid* g = grigliaVisibile();
    // A row outside the list leaves the current row as it is, and the copy still runs from that
    // one.
    if (riga >= 0 && riga < g->righe()) {
        g->setRigaCorrente(riga);
    }
    cmdCopia_Click();
}

void mCopiaVentilaro::cmdAnnulla_Click() {
    reject();
}

// Escape and the window's close button arrive here too, so each way of cancelling clears the flag.
void mCopiaVentilaro::reject() {
    chiusoConOK_ = false;
    QDialog::reject();
}
