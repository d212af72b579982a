/*
 * Builds a modal picker over the pipe list given to the constructor and hands the choice back
 * through public members. The constructor lays out the widgets, fills the table and ends with
 * Form_Load, which makes the first row current. The caller then sets IDNuovoTubo, and the first
 * show event moves the current row to that pipe. OK or a double click writes the id and diameter
 * of the current row back; Cancel leaves both as they were.
 */
#include "network/ui/mCambiaDiametro.h"

#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "shell/kit/FixedDialog.h"
#include "shell/kit/TraduciForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

mCambiaDiametro::mCambiaDiametro(std::vector<Tubo> tubi, QWidget* parent)
    : QDialog(parent), tubi_(std::move(tubi)) {
    setObjectName(QStringLiteral("mCambiaDiametro"));
    auto* layout = new QVBoxLayout(this);
    auto* titolo = new QLabel(this);
    titolo->setObjectName(QStringLiteral("lblTitolo"));
    modLingua::impostaNumeroTesto(titolo, 10);
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);
    layout->addWidget(titolo);
    auto* attuale = new QHBoxLayout;
    auto* didascalia = new QLabel(this);
    modLingua::impostaNumeroTesto(didascalia, 11);
    attuale->addWidget(didascalia);
    lblDiametroAttuale = new QLabel(this);
    lblDiametroAttuale->setObjectName(QStringLiteral("lblDiametroAttuale"));
    attuale->addWidget(lblDiametroAttuale, 1);
    layout->addLayout(attuale);

    // Table row r holds tubi_[r]. Nothing here sorts or filters the table, and Form_Activate and
    // cmdOK_Click both index the vector by table row, so turning on sorting would make them pick
    // the wrong pipe.
    grdDatiTubi = new QTableWidget(int(tubi_.size()), 2, this);
    grdDatiTubi->setObjectName(QStringLiteral("grdDatiTubi"));
    grdDatiTubi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDatiTubi->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDatiTubi->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDatiTubi->verticalHeader()->hide();
    grdDatiTubi->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < int(tubi_.size()); ++r) {
        grdDatiTubi->setItem(r, 0, new QTableWidgetItem(tubi_[std::size_t(r)].dNom));
        grdDatiTubi->setItem(r, 1, new QTableWidgetItem(tubi_[std::size_t(r)].descrizione));
    }
    grdDatiTubi->setMinimumSize(360, 240);
    layout->addWidget(grdDatiTubi, 1);
    connect(grdDatiTubi, &QTableWidget::cellDoubleClicked, this,
            guarded([this](int, int) { grdDatiTubi_DoppioClic(); }));

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    modLingua::impostaNumeroTesto(cmdOK, 6);
    cmdOK->setDefault(true);
    cmdAnnulla = new QPushButton(this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    modLingua::impostaNumeroTesto(cmdAnnulla, 532);
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdAnnulla);
    layout->addLayout(pulsanti);
    connect(cmdOK, &QPushButton::clicked, this, guarded([this](bool) { cmdOK_Click(); }));
    connect(cmdAnnulla, &QPushButton::clicked, this, guarded([this](bool) { cmdAnnulla_Click(); }));
    setUpFixedDialog(*this, *layout);
    Form_Load();
}

void mCambiaDiametro::Form_Load() {
    ChiusoConOK = false;
    primaAttivazione_ = true;
    modLingua::TraduciForm(this);
    setWindowTitle(modLingua::Testo(9));
    grdDatiTubi->setHorizontalHeaderLabels({modLingua::Testo(12), modLingua::Testo(13)});
    // With an empty list no cell becomes current, so currentRow stays -1 and OK leaves the dialog
    // open.
    if (!tubi_.empty()) {
        grdDatiTubi->setCurrentCell(0, 0);
    }
}

void mCambiaDiametro::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The present pipe is looked up here because IDNuovoTubo is still 0 while the constructor runs
    // Form_Load.
    Form_Activate();
}

void mCambiaDiametro::Form_Activate() {
    if (!primaAttivazione_) {
        return;
    }
    // Cleared before the search, so a later show event does not move the row again, whether or not
    // the pipe was found.
    primaAttivazione_ = false;
    if (IDNuovoTubo == 0) {
        return;
    }
    // With ids 7, 9 and 12 and IDNuovoTubo 9, row 1 becomes current and the label shows its dNom.
    // An id the list lacks runs through the loop and changes nothing.
    for (int r = 0; r < int(tubi_.size()); ++r) {
        if (tubi_[std::size_t(r)].idTubo == IDNuovoTubo) {
            grdDatiTubi->setCurrentCell(r, 0);
            lblDiametroAttuale->setText(tubi_[std::size_t(r)].dNom);
            return;
        }
    }
}

void mCambiaDiametro::cmdOK_Click() {
    const int r = grdDatiTubi->currentRow();
    if (r < 0 || r >= int(tubi_.size())) {
        return; // an empty list has nothing to choose
    }
    IDNuovoTubo = tubi_[std::size_t(r)].idTubo;
    DNNuovoTubo = tubi_[std::size_t(r)].dNom;
    ChiusoConOK = true;
    accept();
}

void mCambiaDiametro::grdDatiTubi_DoppioClic() {
    cmdOK_Click();
}

void mCambiaDiametro::cmdAnnulla_Click() {
    reject();
}
