/*
 * Lists the rows of StampaDPBilanciamento in a read-only grid and passes the current row's segment
 * on to the project window. The constructor only builds the widgets; the caller must set the
 * database path and then call Form_Load, which opens the database, runs the query and binds the
 * model to the grid. From then on each move to a valid row goes through
 * grdBilanciamenti_CambioRiga to the Progetto interface.
 */
#include "network/ui/mDpBilanciamento.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/grid/DataGrid.h"
#include "shell/kit/FixedDialog.h"
#include "shell/kit/TraduciForm.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVBoxLayout>

mDpBilanciamento::mDpBilanciamento(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mDpBilanciamento"));
    auto* layout = new QVBoxLayout(this);
    lblTitolo = new QLabel(this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    modLingua::impostaNumeroTesto(lblTitolo, 168);
    QFont grassetto = lblTitolo->font();
    grassetto.setBold(true);
    lblTitolo->setFont(grassetto);
    layout->addWidget(lblTitolo);
    grdBilanciamenti = new grid::DataGrid(this);
    grdBilanciamenti->setObjectName(QStringLiteral("grdBilanciamenti"));
    grdBilanciamenti->setSolaLettura(true);
    grdBilanciamenti->setMinimumSize(420, 260);
    layout->addWidget(grdBilanciamenti, 1);
    connect(grdBilanciamenti, &grid::DataGrid::cellaCambiata, this, guarded([this](int riga, int) {
                if (riga >= 0) {
                    grdBilanciamenti_CambioRiga(riga);
                }
            }));
    setUpFixedDialog(*this, *layout);
}

// The grid is a child widget, destroyed by the base class after this class's members. Unbinding
// first keeps it from holding a model that is already gone.
mDpBilanciamento::~mDpBilanciamento() {
    if (grdBilanciamenti) {
        grdBilanciamenti->bind(nullptr);
    }
}

void mDpBilanciamento::Form_Load() {
    db_ = Database::open(dbName_);
    dbBilanciamenti_ = std::make_unique<QSqlQueryModel>();
    dbBilanciamenti_->setQuery(QSqlQuery(
        QStringLiteral("SELECT Tratto_andata, Portata, DPBil FROM StampaDPBilanciamento ORDER BY rowid"),
        db_->connection()));
    // QSqlQueryModel reports a failed query only through lastError. Checking it before bind turns
    // the failure into an AppError instead of an empty list.
    if (dbBilanciamenti_->lastError().isValid()) {
        throw AppError(ErrorCodes::DatabaseQuery,
                       QStringLiteral("StampaDPBilanciamento: %1").arg(dbBilanciamenti_->lastError().text()));
    }
    grdBilanciamenti->bind(dbBilanciamenti_.get());
    grdBilanciamenti->setColonne(
        {{QStringLiteral("Tratto_andata"), modLingua::Testo(169)},
         {QStringLiteral("Portata"), modLingua::Testo(170), {}, false, QStringLiteral("0.0")},
         {QStringLiteral("DPBil"), modLingua::Testo(171), {}, false, QStringLiteral("0")}});
    grdBilanciamenti->caricaTutto();
    modLingua::TraduciForm(this);
    setWindowTitle(modLingua::Testo(167));
}

void mDpBilanciamento::grdBilanciamenti_CambioRiga(int riga) {
    // The pointer is not owned and may be null, in which case moving through the list has no
    // further effect. The segment is passed as its node text, not as a row number.
    if (progetto_) {
        progetto_->MostraTratto(grdBilanciamenti->valore(riga, QStringLiteral("Tratto_andata")).toString());
    }
}
