/*
 * Builds the tool frame of the calculation page and keeps the plan, the pipe grid and its caption
 * on the same network, supply (0) or return (1). The option buttons and the hidden push buttons
 * all end in mostraRete, the one place that switches the view. AnalizzaReti runs the network
 * analysis on the open job and hands it a small local adapter through which the analysis drives
 * this page. The pump and units commands open dialogs.
 */
#include "project/PaginaCalcolo.h"

#include "core/Database.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/PianoLavoro.h"
#include "network/AnalizzaReti.h"
#include "network/DatiPompa.h"
#include "network/ui/mDatiPompa.h"
#include "network/ui/mUnitaDiMisura.h"
#include "platform/cad/DrawingControl.h"
#include "project/FinestraLavoro.h"
#include "project/GriglieFinestra.h"
#include "project/editor/AnalisiSuperata.h"
#include "project/editor/PlanEditor.h"
#include "shell/kit/ProgressDialog.h"
#include "shell/kit/TraduciForm.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlTableModel>
#include <QVBoxLayout>

namespace {

// The network codes of the calculation rows, by view.
constexpr int TipoDiRete[] = {2, 3};

} // namespace

// The frame and this object are both children of genitore, while the window is only referenced.
// Its grids must already exist, because the constructor connects to their units button.
PaginaCalcolo::PaginaCalcolo(FinestraLavoro& finestra, QWidget* genitore) : QObject(genitore), f_(finestra) {
    frame_ = new QWidget(genitore);
    frame_->setObjectName(QStringLiteral("frmOpzioniCalcolo"));
    frame_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* colonna = new QVBoxLayout(frame_);
    const auto opzione = [this, colonna](const char* nome, int testo) {
        auto* o = new QRadioButton(frame_);
        o->setObjectName(QLatin1String(nome));
        modLingua::impostaNumeroTesto(o, testo);
        o->setText(modLingua::Testo(testo));
        colonna->addWidget(o);
        return o;
    };
    option2_ = opzione("Option2", 246);
    option3_ = opzione("Option3", 247);
    const auto nascosto = [this, colonna](const char* nome, int testo) {
        auto* b = new QPushButton(frame_);
        b->setObjectName(QLatin1String(nome));
        modLingua::impostaNumeroTesto(b, testo);
        b->setText(modLingua::Testo(testo));
        b->hide();
        colonna->addWidget(b);
        return b;
    };
    // Hidden explicitly, so they stay invisible when the frame is shown and take no room in the
    // column.
    btnAndata_ = nascosto("btnAndata", 249);
    btnRitorno_ = nascosto("btnRitorno", 250);
    // Placed before the stretch, so tools added later line up under the options and the free space
    // stays at the bottom.
    strumenti_ = new QVBoxLayout;
    colonna->addLayout(strumenti_);
    colonna->addStretch(1);
    frame_->hide();
    // Selected when the window opens, as the supply network is the one shown.
    option2_->setChecked(true);

    // Connected after the first option was checked, so building the page does not switch the view.
    // A change of choice emits toggled twice, once for the button losing it, and the test on
    // scelta keeps that one from showing a network.
    connect(option2_, &QRadioButton::toggled, this, guarded([this](bool scelta) {
                if (scelta) {
                    Option2_Click();
                }
            }));
    connect(option3_, &QRadioButton::toggled, this, guarded([this](bool scelta) {
                if (scelta) {
                    Option3_Click();
                }
            }));
    connect(btnAndata_, &QPushButton::clicked, this, guarded([this](bool) { btnAndata_Click(); }));
    connect(btnRitorno_, &QPushButton::clicked, this, guarded([this](bool) { btnRitorno_Click(); }));
    // "Unità di misura" sits above the pipe grid, which lists the page's rows.
    connect(f_.griglie().btnUnitaDiMisura(), &QPushButton::clicked, this,
            guarded([this](bool) { btnUnitaDiMisura_Click(); }));
}

void PaginaCalcolo::mostra(bool pagina8) {
    frame_->setVisible(pagina8);
    if (!pagina8) {
        return;
    }
    // The page selects "Rete di andata" and shows it whole, its rows and its caption, however the page
    // was reached: a grid listing both networks' rows would let a correction reach the wrong one.
    if (option2_->isChecked()) {
        // Checking an option that is already checked emits no signal, so the view is shown
        // directly; in the other branch the toggle leads there through Option2_Click.
        btnAndata_Click();
    } else {
        option2_->setChecked(true);
    }
}

// Both buttons are blocked because checking one unchecks the other. Without this the toggle would
// show the network at once; here the caller does so itself, as MostraRete does below.
void PaginaCalcolo::selezionaRete(int rete) {
    const QSignalBlocker b2(option2_), b3(option3_);
    (rete == 0 ? option2_ : option3_)->setChecked(true);
}

// rete must be 0 or 1, as it indexes TipoDiRete: 0 filters the rows on code 2 with caption 600, 1
// on code 3 with caption 602. Without a table model the grid step is skipped and the plan is still
// redrawn.
void PaginaCalcolo::mostraRete(int rete) {
    f_.piano().Disegno().MostraNumeriAndata = rete == 0;
    f_.piano().Disegno().MostraNumeriRitorno = rete == 1;
    f_.ReteVisualizzata = static_cast<std::int16_t>(rete);
    QLabel* titolo = f_.griglie().lblDatiTubi();
    const int testo = rete == 0 ? 600 : 602;
    modLingua::impostaNumeroTesto(titolo, testo);
    titolo->setText(modLingua::Testo(testo));
    if (QSqlTableModel* tubi = f_.DataDatiTubazioni()) {
        // The network code is one of two constants, never a value from outside.
        tubi->setFilter(QStringLiteral("TipoDiRete = %1").arg(TipoDiRete[rete]));
        // setFilter reloads just a model that was already populated; the explicit select covers
        // the first time.
        tubi->select();
    }
    f_.piano().RidisegnaTutto();
}

void PaginaCalcolo::btnAndata_Click() {
    mostraRete(0);
}

void PaginaCalcolo::btnRitorno_Click() {
    mostraRete(1);
}

void PaginaCalcolo::Option2_Click() {
    btnAndata_Click();
}

void PaginaCalcolo::Option3_Click() {
    btnRitorno_Click();
}

void PaginaCalcolo::AnalizzaReti() {
    class Finestra : public AnalisiDisegno::FinestraAnalisi {
    public:
        explicit Finestra(PaginaCalcolo& p) : p_(p) {}
        void EseguiPasso(const std::function<void()>& corpo) override { p_.f_.editor().eseguiPasso(corpo); }
        void MostraRete(int rete) override {
            // The option is set silently first, so the view is switched once, by the click that
            // follows.
            p_.selezionaRete(rete);
            rete == 0 ? p_.btnAndata_Click() : p_.btnRitorno_Click();
        }
        void AggiornaGriglia() override {
            // The highlighted stretch is cleared before the rows are read again, as its row may no
            // longer be the same one.
            p_.f_.griglie().AzzeraTrattoEvidenziato();
            if (QSqlTableModel* tubi = p_.f_.DataDatiTubazioni()) {
                tubi->select();
            }
        }
        void RidisegnaTutto() override { p_.f_.piano().RidisegnaTutto(); }

    private:
        PaginaCalcolo& p_;
    } finestra(*this);
    const auto& disegno = f_.piano().Disegno();
    // The drawing control and the database are dereferenced here, so both must exist before the
    // analysis is started.
    AnalisiDisegno::ContestoAnalisi c{*f_.DBC(),
                                      f_.piano().percorsi().NomeDBGraficoMAIN,
                                      *f_.database(),
                                      disegno.UnitaDisegno,
                                      disegno.DimTestoRete,
                                      finestra};
    // The analysis's own step must not take the analysis it replaces for a stale one.
    PianoLavoro::StatoAnalisi& stato = f_.piano().Analisi();
    const PianoLavoro::StatoAnalisi prima = stato;
    stato.firma.clear();
    try {
        WindowProgress avanzamento(modLingua::Testo(590));
        AnalisiDisegno::AnalizzaReti(c, f_.retiAnalizzate(), avanzamento.progress());
    } catch (...) {
        // A failed analysis puts back the whole state saved before the signature was cleared, then
        // lets the error reach the caller. The progress window is gone by now, as it lives inside
        // the try block.
        stato = prima;
        throw;
    }
    // Reached only when the analysis ended without an exception, so a failed one is never recorded
    // as the current one.
    AnalisiSuperata::Ricorda(f_.piano(), f_.retiAnalizzate());
}

// The figures are read from the database at each opening, not kept by the page.
void PaginaCalcolo::MostraDatiPompa() {
    const DatiPompa::Valori v = DatiPompa::LeggiDatiPompa(*f_.database());
    mDatiPompa::Mostra(f_.finestra(), v.portata, v.prevalenza, v.contenuto);
}

void PaginaCalcolo::btnUnitaDiMisura_Click() {
    mUnitaDiMisura dialogo(f_.finestra());
    dialogo.exec();
}
