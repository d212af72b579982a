/*
 * Lets the user pick one unit from a catalogue list filtered by supply temperature, together with
 * a tube material. ApriScelta drives each opening: it loads the list, arms a flag and runs the
 * modal loop, and the show event uses that flag once to restore the row and material the caller
 * asked for. OK copies the current row into the members that the getters return, while cancelling
 * leaves the id as it was passed in. The setters therefore have to be called before ApriScelta,
 * and the getters read after it returns.
 */
#include "selection/ui/mSceltaUSP.h"

#include "core/Database.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/grid/DataGrid.h"
#include "selection/Catalogo.h"
#include "shell/kit/FixedDialog.h"
#include "shell/kit/HeadingBand.h"
#include "shell/kit/TraduciForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTimer>
#include <QVBoxLayout>

using modLingua::Testo;

mSceltaUSP::mSceltaUSP(QWidget* parent) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    setUpFixedDialog(*this, *layout);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(makeHeadingBand(797, this));

    SSDBGrid1 = new grid::DataGrid(this);
    SSDBGrid1->setSolaLettura(true);
    SSDBGrid1->setMinimumSize(720, 300);
    SSDBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(SSDBGrid1, 1);

    auto* sotto = new QHBoxLayout;
    sotto->setContentsMargins(8, 0, 8, 0);
    frfmTipoTubi = new QGroupBox(this);
    modLingua::impostaNumeroTesto(frfmTipoTubi, 799);
    auto* materiali = new QHBoxLayout(frfmTipoTubi);
    for (int i = 0; i < 2; ++i) {
        optMateriale[i] = new QRadioButton(frfmTipoTubi);
        // The numbers run on from 800, so index 0 takes text 800 and index 1 takes 801; the same
        // indexes stand for materials 1 and 2 in primaAttivazione and cmdOK_Click.
        modLingua::impostaNumeroTesto(optMateriale[i], 800 + i);
        materiali->addWidget(optMateriale[i]);
    }
    optMateriale[0]->setChecked(true);
    sotto->addWidget(frfmTipoTubi);
    sotto->addStretch();

    cmdOK = new QPushButton(this);
    modLingua::impostaNumeroTesto(cmdOK, 802);
    cmdAnnulla = new QPushButton(this);
    modLingua::impostaNumeroTesto(cmdAnnulla, 26);
    auto* pulsanti = new QVBoxLayout;
    pulsanti->addStretch();
    auto* riga = new QHBoxLayout;
    riga->addWidget(cmdOK);
    riga->addWidget(cmdAnnulla);
    pulsanti->addLayout(riga);
    sotto->addLayout(pulsanti);
    layout->addLayout(sotto);

    connect(cmdOK, &QPushButton::clicked, this, [this] { runCommand([this] { cmdOK_Click(); }); });
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    SSDBGrid1->setColonne({{"modello", Testo(803)},
                           {"classe", Testo(804)},
                           {"grandezza", Testo(805)},
                           {"rango", Testo(806)},
                           {"PortataAria", Testo(807)},
                           {"LivelloSonoro", Testo(808)},
                           {"HPorta", Testo(809)},
                           {"LMaxPorta", Testo(810)}});
}

// The grid is destroyed later than the members, by the QWidget base, so it must drop the model
// first. The model then goes while archivio_, whose connection it queries, is still alive.
mSceltaUSP::~mSceltaUSP() {
    SSDBGrid1->bind(nullptr);
    modelli_.reset();
}

// Runs at every opening, so a changed path, temperature or mode is picked up. The catalogue and
// the query are prepared in locals, and the grid and the earlier list stay untouched if the
// catalogue cannot be opened.
void mSceltaUSP::carica() {
    auto archivio = std::make_unique<catalogo::Catalogo>(dbName_);
    auto modelli = std::make_unique<QSqlQueryModel>();
    modelli->setQuery(catalogo::SqlListaUSP(tempMandata_), archivio->database().connection());
    // A list of an earlier opening goes before the catalogue it was read from.
    SSDBGrid1->bind(nullptr);
    modelli_ = std::move(modelli);
    archivio_ = std::move(archivio);
    SSDBGrid1->bind(modelli_.get());
    SSDBGrid1->caricaTutto();
    // The starting row when the caller names no unit, or names one that this temperature filter
    // leaves out.
    SSDBGrid1->setRigaCorrente(0);
    SSDBGrid1->resizeColumnsToContents();

    chiusoConOK_ = false;
    modLingua::TraduciForm(this);
    setWindowTitle(Testo(798));
    // Changing a placed unit's model confirms and cancels; placing units inserts one after the other.
    if (aggiornamento_) {
        cmdOK->setText(Testo(6));
        cmdAnnulla->setText(Testo(532));
    } else {
        cmdOK->setText(Testo(802));
        cmdAnnulla->setText(Testo(26));
    }
    // With no unit of the class there is nothing to insert.
    cmdOK->setEnabled(SSDBGrid1->righe() > 0);
}

// The argument replaces any id given through setUSPId. The flag is set after loading and before
// exec, because the show event that reads it is sent from inside exec.
void mSceltaUSP::ApriScelta(std::int32_t uspId, std::int16_t /*materiale*/) {
    uspId_ = uspId;
    carica();
    primaAttivazione_ = true;
    exec();
}

// Only the first show event of an opening restores the row; a later one in the same opening leaves
// the user's selection alone.
void mSceltaUSP::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (primaAttivazione_) {
        primaAttivazione();
    }
}

void mSceltaUSP::primaAttivazione() {
    primaAttivazione_ = false;
    // Looks for the id among the loaded rows and stops at the first match; if there is none, the
    // row set by carica stays current.
    if (uspId_ > 0) {
        for (int r = 0; r < SSDBGrid1->righe(); ++r) {
            if (SSDBGrid1->valore(r, QStringLiteral("ID")).toLongLong() == uspId_) {
                SSDBGrid1->setRigaCorrente(r);
                SSDBGrid1->scrollTo(SSDBGrid1->currentIndex());
                break;
            }
        }
    }
    // Any value other than 2 selects the first button. The buttons share a parent and are
    // exclusive, so checking one clears the other.
    optMateriale[materialeTubi_ == 2 ? 1 : 0]->setChecked(true);
}

// The answer is written only here, and chiusoConOK_ is set only after a row has been read, so a
// true flag means that id, name and material belong together. Without a current row the dialog
// stays open.
void mSceltaUSP::cmdOK_Click() {
    const int riga = SSDBGrid1->rigaCorrente();
    if (riga < 0) {
        return;
    }
    uspId_ = SSDBGrid1->valore(riga, QStringLiteral("ID")).toInt();
    uspNome_ = SSDBGrid1->valore(riga, QStringLiteral("modello")).toString();
    materialeTubi_ = optMateriale[1]->isChecked() ? 2 : 1;
    chiusoConOK_ = true;
    accept();
}
