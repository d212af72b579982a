/*
 * Builds the calculation page's bar of five picture buttons and the separate button below it, and
 * carries out their commands: analysing the networks, balancing them in two ways, changing a
 * section's pipe, showing the pump data and listing the balancing pressure drops. The commands
 * share the section trees held by the work window, and balancing needs those trees filled by an
 * analysis first. The calculation talks back to the user through a callback object. Changes reach
 * the screen by reading the database tables again after they are written.
 */
#include "project/BarraCalcoli.h"

#include "core/Impostazioni.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/PianoLavoro.h"
#include "network/CalcoloReti.h"
#include "network/CatalogoTubi.h"
#include "network/core/TrattoRete.h"
#include "network/ui/mCambiaDiametro.h"
#include "network/ui/mDpBilanciamento.h"
#include "platform/cad/DrawingControl.h"
#include "platform/grid/DataGrid.h"
#include "project/FinestraLavoro.h"
#include "project/GriglieFinestra.h"
#include "project/ImmaginiTubi.h"
#include "project/PaginaCalcolo.h"
#include "project/editor/AnalisiSuperata.h"
#include "selection/Catalogo.h"
#include "shell/kit/ProgressDialog.h"
#include "shell/kit/TraduciForm.h"
#include "shell/kit/sdBarEX.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSqlTableModel>
#include <QVBoxLayout>
#include <functional>

using modLingua::Testo;

namespace {

constexpr int TestoPrimoPulsante = 590; // 590 to 594
constexpr int PrimaImmagine = 5;        // pictures 5 to 9 of imlTubiImages
constexpr int NumeroPulsanti = 5;
constexpr int TestoTitolo = 245;
constexpr int TestoElencoValvole = 248;

QString dueTesti(int primo, int secondo) {
    return Testo(primo) + QLatin1Char('\n') + Testo(secondo);
}

} // namespace

// The options frame is the QObject parent, so this object and the button are deleted with it.
BarraCalcoli::BarraCalcoli(FinestraLavoro& finestra, PaginaCalcolo& pagina)
    : QObject(pagina.frmOpzioniCalcolo()), f_(finestra), pagina_(pagina) {
    setObjectName(QStringLiteral("barraCalcoli"));
    QWidget* frame = pagina.frmOpzioniCalcolo();
    barra_ = new sdBarEX(frame);
    barra_->setObjectName(QStringLiteral("tlbCalcoli"));
    barra_->setMinimumHeight(200);
    pagina.strumenti()->addWidget(barra_, 1);
    btnDPBilComplessivi_ = new QPushButton(frame);
    btnDPBilComplessivi_->setObjectName(QStringLiteral("btnDPBilComplessivi"));
    modLingua::impostaNumeroTesto(btnDPBilComplessivi_, TestoElencoValvole);
    pagina.strumenti()->addWidget(btnDPBilComplessivi_);
    connect(barra_, &PictureButtonBar::BtnClick, this,
            guarded([this](qint16 indice, const QString&) { tlbCalcoli_BtnClick(indice); }));
    connect(btnDPBilComplessivi_, &QPushButton::clicked, this,
            guarded([this](bool) { btnDPBilComplessivi_Click(); }));
    // Captions and pictures are set in one place, which needs both the bar and the button to exist
    // already.
    CambiaLingua();
}

void BarraCalcoli::CambiaLingua() {
    barra_->setNumBottoni(NumeroPulsanti - 1); // the index of the last button
    for (int i = 0; i < NumeroPulsanti; ++i) {
        // Button, text and picture advance together: button 2 takes text 592 and picture 7.
        const QPixmap immagine = imlTubiImages(PrimaImmagine + i);
        barra_->xAddBottone(qint16(i), Testo(TestoPrimoPulsante + i), QString(), immagine, immagine);
    }
    barra_->Refresh();
    barra_->setCaptionTitle(Testo(TestoTitolo));
    btnDPBilComplessivi_->setText(Testo(TestoElencoValvole));
}

// The index is the button's position in the bar, so the cases must follow the order in which
// CambiaLingua adds the buttons.
void BarraCalcoli::tlbCalcoli_BtnClick(int indice) {
    f_.griglie().grdDatiTubi()->confermaCella();
    // Tells whether balancing may go on. Outdated trees are analysed again if the user agrees, and
    // a refusal stops the command; after a new analysis the check for empty trees still applies.
    const auto analizzate = [this] {
        // Never a calculation on the trees of a network drawn otherwise: the user may analyse it again.
        if (AnalisiSuperata::Superata(f_.piano(), f_.retiAnalizzate())) {
            if (messageBox(Testo(874), {}, MsgBox::YesNo, MsgBox::Question) != MsgBox::Yes) {
                return false;
            }
            pagina_.AnalizzaReti();
        }
        // Networks 0 and 1 must both have sections: one empty tree is enough to stop.
        if (f_.GetTrattiRete(0)->Count() == 0 || f_.GetTrattiRete(1)->Count() == 0) {
            messageBox(Testo(662), {}, MsgBox::OkOnly, MsgBox::Information);
            return false;
        }
        return true;
    };
    // Clears the earlier results of all three networks, while the flag passes on how thorough the
    // clearing is. It runs only after analizzate has agreed, so a refused command leaves the
    // results as they were.
    const auto azzera = [this](bool completo) {
        for (int i = 0; i < 3; ++i) {
            f_.GetTrattiRete(i)->AzzeraCalcoliPrecedenti(completo);
        }
    };
    switch (indice) {
    case 0:
        if (confirmDeletion(dueTesti(659, 660))) {
            pagina_.AnalizzaReti();
        }
        break;
    case 1:
        // The readiness check comes first, so the user isn't asked to confirm a command that can't
        // run. This full reset needs a confirmation, while the partial one of the next case goes
        // ahead without it.
        if (analizzate() && confirmDeletion(dueTesti(661, 660))) {
            azzera(true);
            BilanciaReti();
        }
        break;
    case 2:
        if (analizzate()) {
            azzera(false);
            BilanciaReti();
        }
        break;
    case 3:
        ModificaDiametroTratto();
        break;
    case 4:
        pagina_.MostraDatiPompa();
        break;
    default:
        break;
    }
}

// Gathers the database, pipe catalogue, trees and callbacks into a context and runs the
// calculation on it. The callbacks are called from inside that run, so their boxes hold it up
// until the user answers.
void BarraCalcoli::BilanciaReti() {
    // The calculation's link to the user: it asks, warns and refreshes the page through the bar
    // that started it.
    class Finestra : public CalcoloReti::FinestraCalcolo {
    public:
        explicit Finestra(BarraCalcoli& b) : b_(b) {}
        // Only Yes gives true; No, or closing the box, gives false.
        bool ContinuaConVentilariNonCollegati(const QStringList& idVentilari) override {
            return conUnitaEvidenziate(idVentilari, [] {
                return messageBox(dueTesti(676, 677), {}, MsgBox::YesNo, MsgBox::Question) == MsgBox::Yes;
            });
        }
        // A plain warning: the false returned is there only to fit the helper, and its result is
        // dropped.
        void UnitaCollegateDaUnLato(const QStringList& idUnita, const QStringList& numeri) override {
            conUnitaEvidenziate(idUnita, [&numeri] {
                messageBox(Testo(873) + QLatin1Char('\n') + Testo(872).arg(numeri.join(QStringLiteral(", "))),
                           {}, MsgBox::OkOnly, MsgBox::Exclamation);
                return false;
            });
        }
        // The section goes on a second line, and only when one is given.
        void ReteNonBilanciata(int testo, const QString& tratto) override {
            messageBox(tratto.isEmpty() ? Testo(testo) : Testo(testo) + QLatin1Char('\n') + tratto, {},
                       MsgBox::OkOnly, MsgBox::Exclamation);
        }
        void CalcoloEseguito() override {
            // The pump fields changed below the model: read again so that the page never writes an
            // old value back.
            b_.f_.DataDatiGenerali()->select();
            // The page then moves to network 0, whichever network was on view before.
            b_.pagina_.Option2_Click();
            b_.pagina_.selezionaRete(0);
        }

    private:
        // The units shown red on the plan while the box `domanda` is up.
        bool conUnitaEvidenziate(const QStringList& idUnita, const std::function<bool()>& domanda) {
            FinestraLavoro& f = b_.f_;
            DrawingControl& dbc = *f.DBC();
            dbc.SelectWorkArea(1);
            dbc.OpenDrawingDb(f.piano().percorsi().NomeDBGraficoTERMO);
            for (const QString& id : idUnita) {
                dbc.HighlightEntity(id, 1);
            }
            dbc.OpenDrawingDb(QString());
            // The answer is kept in a variable because the plan has to be redrawn before
            // returning; otherwise the units would stay highlighted.
            const bool risposta = domanda();
            f.piano().RidisegnaTutto(); // takes the highlight away
            return risposta;
        }
        BarraCalcoli& b_;
    } finestra(*this);
    catalogo::Catalogo archivio;
    const std::vector<TuboCatalogo> tubi =
        TubiDelCatalogo(archivio, modGenerale::impostazioni().OffsetLinguaCorrente);
    // The callback object is a local of this method, so the context must not be used after it
    // returns.
    CalcoloReti::ContestoCalcolo c{*f_.database(), tubi, f_.piano().Disegno().DpLineareTubi,
                                   f_.retiAnalizzate(), finestra};
    WindowProgress avanzamento(Testo(591));
    CalcoloReti::BilanciaReti(c, avanzamento.progress());
}

// Changes the pipe of the section on the grid's current row: the dialog proposes the present pipe,
// the choice is written to database and trees, and the grid is then loaded again.
void BarraCalcoli::ModificaDiametroTratto() {
    const int rete = f_.ReteVisualizzata;
    if (f_.GetTrattiRete(rete)->Count() == 0) {
        messageBox(Testo(675), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    grid::DataGrid& griglia = *f_.griglie().grdDatiTubi();
    // Gives no ID when there is no current row or the row lies past the end of the grid. It is a
    // function because the row is read both before and after the dialog.
    const auto idCorrente = [&griglia]() -> std::optional<std::int32_t> {
        const int riga = griglia.rigaCorrente();
        if (riga < 0 || riga >= griglia.righe()) {
            return std::nullopt;
        }
        return std::int32_t(griglia.valore(riga, QStringLiteral("ID_Tratto")).toLongLong());
    };
    const std::optional<std::int32_t> prima = idCorrente();
    if (!prima) {
        messageBox(Testo(883), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    catalogo::Catalogo archivio;
    std::vector<mCambiaDiametro::Tubo> elenco;
    for (const catalogo::Tubazione& t :
         archivio.TubazioniPerDiametro(modGenerale::impostazioni().OffsetLinguaCorrente)) {
        elenco.push_back({t.idTubo, t.dNom, t.descrizione});
    }
    mCambiaDiametro dialogo(std::move(elenco), f_.finestra());
    // This field works both ways: it carries the section's present pipe in and the chosen pipe
    // out.
    dialogo.IDNuovoTubo = f_.GetTrattiRete(rete)->CercaCodiceTubo(*prima);
    dialogo.exec();
    if (!dialogo.ChiusoConOK) {
        return;
    }
    // The change goes to the row current now, not to the ID read earlier; if no row is left,
    // nothing is written.
    const std::optional<std::int32_t> id = idCorrente();
    if (!id) {
        return;
    }
    CalcoloReti::ImponiTubo(*f_.database(), f_.retiAnalizzate(), rete, *id, dialogo.IDNuovoTubo,
                            dialogo.DNNuovoTubo);
    // The row is noted by position before the reload and set again after it, which relies on the
    // table keeping its order.
    const int riga = griglia.rigaCorrente();
    f_.DataDatiTubazioni()->select();
    griglia.caricaTutto();
    griglia.setRigaCorrente(riga);
}

// Network 0 is put on view first, because the dialog's requests to show a section are looked up
// among the rows then in the grid.
void BarraCalcoli::btnDPBilComplessivi_Click() {
    pagina_.Option2_Click();
    pagina_.selezionaRete(0);
    class Progetto : public mDpBilanciamento::Progetto {
    public:
        explicit Progetto(FinestraLavoro& f) : f_(f) {}
        // Selects the first row whose nodes match the text exactly; without a match the current
        // row stays.
        void MostraTratto(const QString& nodi) override {
            grid::DataGrid& griglia = *f_.griglie().grdDatiTubi();
            for (int r = 0; r < griglia.righe(); ++r) {
                if (griglia.valore(r, QStringLiteral("Nodi")).toString() == nodi) {
                    griglia.setRigaCorrente(r);
                    return;
                }
            }
        }

    private:
        FinestraLavoro& f_;
    } progetto(f_);
    mDpBilanciamento dialogo(f_.finestra());
    dialogo.setDBName(f_.NomeFileLavoro());
    // The dialog gets a bare pointer. It stays valid because progetto is declared before the
    // dialog and so is destroyed after it.
    dialogo.SetProgetto(&progetto);
    dialogo.Form_Load();
    dialogo.exec();
}
