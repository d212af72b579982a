/*
 * Lists the candidates of one query in two read-only grids that share a place, one for wall and
 * one for ceiling units, and keeps the rid of the row that OK accepts. Both grids are bound to a
 * single model over the job database, so the position text decides only which grid is visible and
 * whether the note shows. The job has to be set before that text, which is compared in the job's
 * language once a job is there; the group id may come before or after the job. The first show
 * queues a check that closes the dialog when nothing can be chosen.
 */
#include "selection/ui/mRisultatiProponiModello.h"

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/grid/DataGrid.h"
#include "selection/ProponiModello.h"
#include "shell/kit/FixedDialog.h"
#include "shell/kit/HeadingBand.h"
#include "shell/kit/TraduciForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTimer>
#include <QVBoxLayout>

using modLingua::Testo;

namespace {

// Field and caption number of each column, left to right; the ceiling grid has no proposed rows.
struct ColonnaRisultati {
    const char* campo;
    int testo;
    // True keeps the column out of the ceiling grid; the wall grid takes every entry.
    bool soloParete;
};
constexpr ColonnaRisultati ColonneRisultati[] = {
    {"Serie", 549, false},      {"Grandezza", 550, false},     {"NPoli", 551, false},
    {"NVentilari", 552, false}, {"ResaVentilaro", 553, false}, {"ResaTotale", 554, false},
    {"TAria", 555, false},      {"LivelloSonoro", 556, false}, {"DP", 557, false},
    {"Lancio", 558, false},     {"NFileTeorico", 559, true},   {"NRicircoli", 560, false},
};

// Walks the table in order, so both grids keep the same column order: colonne(true) gives all 12
// entries, colonne(false) drops NFileTeorico and gives 11.
QList<grid::Colonna> colonne(bool parete) {
    QList<grid::Colonna> elenco;
    for (const ColonnaRisultati& c : ColonneRisultati) {
        if (parete || !c.soloParete) {
            elenco.push_back({QString::fromLatin1(c.campo), Testo(c.testo)});
        }
    }
    return elenco;
}

const QColor Verde(0, 255, 0);

} // namespace

mRisultatiProponiModello::mRisultatiProponiModello(QWidget* parent) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    setUpFixedDialog(*this, *layout);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(makeHeadingBand(546, this));

    // Both grids sit in the same place; only one is shown.
    SSDBGrid1 = new grid::DataGrid(this);
    SSDBGrid2 = new grid::DataGrid(this);
    for (grid::DataGrid* g : {SSDBGrid1, SSDBGrid2}) {
        g->setSolaLettura(true);
        g->setMinimumSize(760, 260);
        layout->addWidget(g);
    }
    // Only the ceiling grid marks the candidates whose throw suits the mounting height.
    SSDBGrid2->setStileRiga([this](int riga) -> std::optional<QColor> {
        // Runs for a row each time the grid asks for its style and reads altezzaPosa_ at that
        // moment, so a height that changes later needs only a repaint.
        const double lancio =
            modGenerale::ValoreNumerico(SSDBGrid2->valore(riga, QStringLiteral("Lancio")).toString());
        if (ProponiModello::LancioVicinoAllaPosa(lancio, altezzaPosa_)) {
            return Verde;
        }
        return std::nullopt;
    });

    lblNota = new QLabel(this);
    modLingua::impostaNumeroTesto(lblNota, 547);
    lblNota->setWordWrap(true);
    auto* nota = new QHBoxLayout;
    nota->setContentsMargins(8, 0, 8, 0);
    nota->addWidget(lblNota);
    layout->addLayout(nota);

    cmdSeleziona = new QPushButton(this);
    modLingua::impostaNumeroTesto(cmdSeleziona, 6);
    cmdAnnulla = new QPushButton(this);
    modLingua::impostaNumeroTesto(cmdAnnulla, 532);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->setContentsMargins(8, 0, 8, 0);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdSeleziona);
    pulsanti->addWidget(cmdAnnulla);
    layout->addLayout(pulsanti);

    connect(cmdSeleziona, &QPushButton::clicked, this,
            [this] { runCommand([this] { cmdSeleziona_Click(); }); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { runCommand([this] { cmdAnnulla_Click(); }); });

    modLingua::TraduciForm(this);
    setWindowTitle(Testo(548));
    SSDBGrid1->setColonne(colonne(true));
    SSDBGrid2->setColonne(colonne(false));
    // Brings the grids and the note into step with parete_ before a caller has given a position;
    // without it both grids would show one under the other.
    setTipoInstallazione(QString());
}

// The grids are child widgets, which the QWidget base destroys after the members of this class, so
// they have to be unbound here or they would outlive the model they point to.
mRisultatiProponiModello::~mRisultatiProponiModello() {
    // The grids let go of the model before the model, and the model before its database.
    SSDBGrid1->bind(nullptr);
    SSDBGrid2->bind(nullptr);
    risultati_.reset();
}

// Opens and queries into locals first, so a job that fails to open leaves the earlier one in
// place. Both grids move to the new model before the old one is released, and the old model goes
// before lavoro_ is replaced because it reads through that connection.
void mRisultatiProponiModello::setNomeProgetto(const QString& percorso) {
    nomeProgetto_ = percorso;
    std::shared_ptr<Database> lavoro = JobDatabase::open(percorso);
    auto modello = std::make_unique<QSqlQueryModel>();
    modello->setQuery(ProponiModello::SqlRisultati(), lavoro->connection());
    SSDBGrid1->bind(modello.get());
    SSDBGrid2->bind(modello.get());
    risultati_ = std::move(modello);
    lavoro_ = std::move(lavoro);
    SSDBGrid1->caricaTutto();
    // The candidate the dialog opens on, which OK copies when the user clicks no other.
    SSDBGrid1->setRigaCorrente(0);
    SSDBGrid2->setRigaCorrente(0);
    // An id given before the job could not be looked up at that time, so its height is read now; 0
    // means that no group has been set.
    if (idVentilaro_ != 0) {
        altezzaPosa_ = ProponiModello::AltezzaPosaGruppo(*lavoro_, idVentilaro_);
    }
}

// Without a job the height stays empty, and setNomeProgetto reads it later from the id kept here.
void mRisultatiProponiModello::setIDVentilaro(qint64 id) {
    idVentilaro_ = id;
    altezzaPosa_ = lavoro_ ? ProponiModello::AltezzaPosaGruppo(*lavoro_, id) : std::nullopt;
    // The green rows depend on the height but the model has not changed, so the repaint has to be
    // asked for.
    SSDBGrid2->viewport()->update();
}

void mRisultatiProponiModello::setTipoInstallazione(const QString& testo) {
    tipoInstallazione_ = testo;
    // The group stores its position in the job's language; before a job is set, the program's.
    parete_ = lavoro_ ? JobDatabase::isJobText(testo, 104, JobDatabase::OffsetLinguaLavoro(*lavoro_))
                      : testo == Testo(104);
    SSDBGrid1->setVisible(parete_);
    SSDBGrid2->setVisible(!parete_);
    lblNota->setVisible(!parete_);
    // The row is copied from the wall grid to the ceiling grid only, whichever of the two is
    // shown.
    SSDBGrid2->setRigaCorrente(SSDBGrid1->rigaCorrente());
}

grid::DataGrid* mRisultatiProponiModello::gridVisibile() const {
    return parete_ ? SSDBGrid1 : SSDBGrid2;
}

// Qt can send more than one show event to a dialog; caricato_ lets only the first queue the check
// and clear the answer.
void mRisultatiProponiModello::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!caricato_) {
        caricato_ = true;
        primaAttivazione_ = true;
        scelta_.reset();
        // Once the dialog is up, so that its message sits over it and closing it ends the modal loop.
        QTimer::singleShot(0, this, [this] { runCommand([this] { primaAttivazione(); }); });
    }
}

void mRisultatiProponiModello::primaAttivazione() {
    if (!primaAttivazione_) {
        return;
    }
    primaAttivazione_ = false;
    // Counted on the visible grid, so the position text must have been set before the dialog is
    // shown.
    const bool ciSonoRighe = gridVisibile()->righe() > 0;
    cmdSeleziona->setEnabled(ciSonoRighe);
    if (!ciSonoRighe) {
        messageBox(Testo(569) + QLatin1Char('\n') + Testo(570), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        reject();
    }
}

void mRisultatiProponiModello::cmdSeleziona_Click() {
    grid::DataGrid* g = gridVisibile();
    if (g->righe() == 0 || lavoro_ == nullptr) {
        return;
    }
    // With no current row, reported as a negative number, the first candidate is taken: -1 becomes
    // 0. The rid read below is not one of the displayed columns.
    const int riga = qMax(0, g->rigaCorrente());
    scelta_ = g->valore(riga, QStringLiteral("rid")).toLongLong();
    accept();
}

void mRisultatiProponiModello::cmdAnnulla_Click() {
    reject();
}

// Esc and the window's close box also arrive here through QDialog, so clearing the answer in this
// override covers them together with the cancel button and the empty list.
void mRisultatiProponiModello::reject() {
    scelta_.reset();
    QDialog::reject();
}
