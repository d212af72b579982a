/*
 * Builds the print dialog in code, keeps the plan-print choices in opzioni_, and starts the report
 * run or the plan export on the report host. The constructor creates and connects the controls,
 * while Form_Load sets their state at each non-spontaneous showing. The option handlers copy a
 * choice into opzioni_ as it is clicked; the report families and discounts are instead read from
 * their controls when the report runs. Reports and exports leave the dialog open, whereas exit and
 * plan printing close it, after which the caller reads opzioni_.
 */
#include "reports/ui/mStampe.h"

#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "reports/EsportaDisegno.h"
#include "reports/RelazioneRtf.h"
#include "reports/ReportHost.h"
#include "shell/kit/CursoreAttesa.h"
#include "shell/kit/FixedDialog.h"
#include "shell/kit/HeadingBand.h"
#include "shell/kit/ImmaginiBarra.h"
#include "shell/kit/ProgressDialog.h"
#include "shell/kit/TraduciForm.h"
#include "shell/kit/sdBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <optional>

using modLingua::Testo;

namespace {

// Gives the control its text number and hands it back with its own type, so creation and numbering
// fit in one expression. No caption is set here; Form_Load calls TraduciForm later.
template <typename T> T* conTesto(T* controllo, int numero) {
    modLingua::impostaNumeroTesto(controllo, numero);
    return controllo;
}

} // namespace

mStampe::mStampe(QWidget* parent) : QDialog(parent) {
    const DialogoConBarra telaio = setUpBarDialog(*this);
    tlbOpzioni = telaio.barra;
    QVBoxLayout* destra = telaio.colonna;
    destra->setContentsMargins(0, 0, 0, 8);
    destra->setSpacing(6);

    // The reports: the three families, and the discount of the bill of quantities under them.
    lblDatiGenerali = makeHeadingBand(363, this);
    destra->addWidget(lblDatiGenerali);
    auto* famiglie = new QVBoxLayout;
    famiglie->setContentsMargins(14, 0, 8, 0);
    static constexpr int testiFamiglie[] = {364, 365, 366};
    // The index i ties three places together: the text number, the argument of optStampe_Click and
    // the position CreaRelazioneRtf reads. Index 1 is the bill of quantities, so reordering the
    // families means changing all of them.
    for (int i = 0; i < 3; ++i) {
        optStampe[i] = conTesto(new QCheckBox(this), testiFamiglie[i]);
        optStampe[i]->setObjectName(QStringLiteral("optStampe%1").arg(i));
        famiglie->addWidget(optStampe[i]);
        // The signal is clicked, which setChecked does not send. Form_Load can therefore set the
        // boxes without running the handlers, and has to call those it needs.
        connect(optStampe[i], &QCheckBox::clicked, this,
                [this, i] { runCommand([&] { optStampe_Click(i); }); });
    }
    destra->addLayout(famiglie);

    // The label and the three boxes share this one parent, so a single setVisible shows or hides
    // the whole discount row.
    frmSconto = new QWidget(this);
    auto* sconto = new QHBoxLayout(frmSconto);
    sconto->setContentsMargins(14, 0, 8, 0);
    Label1 = conTesto(new QLabel(frmSconto), 367);
    sconto->addWidget(Label1);
    const char* dopo[] = {"% +", "% +", "%"};
    // These are the addresses of the member pointers, so the loop can assign the members
    // themselves and not local copies.
    QLineEdit** caselle[] = {&TxtScontoA, &TxtScontoB, &TxtScontoC};
    for (int i = 0; i < 3; ++i) {
        *caselle[i] = new QLineEdit(QStringLiteral("0"), frmSconto);
        (*caselle[i])->setFixedWidth(48);
        sconto->addWidget(*caselle[i]);
        sconto->addWidget(new QLabel(QString::fromLatin1(dopo[i]), frmSconto));
    }
    sconto->addStretch();
    frmSconto->setVisible(false);
    destra->addWidget(frmSconto);

    // The plan print: area, scale, pen and background.
    Label5 = makeHeadingBand(368, this);
    destra->addWidget(Label5);
    frmStampaDisegno = new QWidget(this);
    auto* disegno = new QGridLayout(frmStampaDisegno);
    disegno->setContentsMargins(8, 0, 8, 0);

    // Radio buttons exclude one another among siblings of the same parent. Area, scale and pen
    // each have their own group box, so a choice in one leaves the other two alone.
    frmStampaTutto = new QGroupBox(frmStampaDisegno);
    auto* area = new QVBoxLayout(frmStampaTutto);
    optTutto = conTesto(new QRadioButton(frmStampaTutto), 369);
    optPorzione = conTesto(new QRadioButton(frmStampaTutto), 370);
    area->addWidget(optTutto);
    area->addWidget(optPorzione);
    disegno->addWidget(frmStampaTutto, 0, 0);

    frmScala = new QGroupBox(frmStampaDisegno);
    auto* scala = new QGridLayout(frmScala);
    optAdattato = conTesto(new QRadioButton(frmScala), 371);
    optScala = conTesto(new QRadioButton(frmScala), 372);
    txtScala = new QLineEdit(frmScala);
    txtScala->setObjectName(QStringLiteral("txtScala"));
    txtScala->setFixedWidth(60);
    scala->addWidget(optAdattato, 0, 0, 1, 2);
    scala->addWidget(optScala, 1, 0);
    scala->addWidget(txtScala, 1, 1);
    disegno->addWidget(frmScala, 0, 1);

    frmPenna = new QGroupBox(frmStampaDisegno);
    auto* penna = new QVBoxLayout(frmPenna);
    optPennaNera = conTesto(new QRadioButton(frmPenna), 373);
    optPennaBianca = conTesto(new QRadioButton(frmPenna), 374);
    optColori = conTesto(new QRadioButton(frmPenna), 375);
    penna->addWidget(optPennaNera);
    penna->addWidget(optPennaBianca);
    penna->addWidget(optColori);
    disegno->addWidget(frmPenna, 1, 0);

    chkStampaSfondo = conTesto(new QCheckBox(frmStampaDisegno), 376);
    disegno->addWidget(chkStampaSfondo, 1, 1, Qt::AlignLeft | Qt::AlignBottom);
    destra->addWidget(frmStampaDisegno);
    destra->addStretch();

    // The option buttons of each frame are one group, as the frames hold them.
    for (QRadioButton* r : {optTutto, optAdattato, optPennaNera}) {
        r->setAutoExclusive(true);
    }
    // Takes a member function pointer so that one lambda serves both the check box and the radio
    // buttons, all of them QAbstractButtons. The handler runs inside runCommand, as the other
    // connected handlers do.
    auto collega = [this](auto* controllo, void (mStampe::*gestore)()) {
        connect(controllo, &QAbstractButton::clicked, this,
                [this, gestore] { runCommand([&] { (this->*gestore)(); }); });
    };
    collega(chkStampaSfondo, &mStampe::chkStampaSfondo_Click);
    collega(optAdattato, &mStampe::optAdattato_Click);
    collega(optScala, &mStampe::optScala_Click);
    collega(optTutto, &mStampe::optTutto_Click);
    collega(optPorzione, &mStampe::optPorzione_Click);
    collega(optPennaNera, &mStampe::optPennaNera_Click);
    collega(optPennaBianca, &mStampe::optPennaBianca_Click);
    collega(optColori, &mStampe::optColori_Click);
    connect(tlbOpzioni, &sdBar::BtnClick, this,
            [this](qint16 indice, const QString&) { runCommand([&] { tlbOpzioni_BtnClick(indice); }); });
}

mStampe::~mStampe() = default;

void mStampe::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them keeps the user's choices and the window's position.
    if (!event->spontaneous()) {
        runCommand([this] { Form_Load(); });
        if (QScreen* schermo = screen()) {
            // rect().center() is half the dialog's size, so subtracting it from the screen's
            // centre gives the top left corner. The centre is taken from the available area, which
            // leaves out taskbars and the like.
            move(schermo->availableGeometry().center() - rect().center());
        }
    }
}

void mStampe::Form_Load() {
    using ImmaginiBarra::Comando;
    // The position in this array is the button index that tlbOpzioni_BtnClick switches on, so the
    // two must keep the same order.
    const std::pair<int, Comando> bottoni[] = {{68, Comando::Esci},
                                               {379, Comando::Relazioni},
                                               {380, Comando::StampaDisegno},
                                               {381, Comando::SalvaDisegno}};
    tlbOpzioni->setNumBottoni(3);
    for (int i = 0; i < 4; ++i) {
        const QPixmap immagine = ImmaginiBarra::immagine(bottoni[i].second);
        tlbOpzioni->xAddBottone(static_cast<qint16>(i), Testo(bottoni[i].first),
                                i == 0 ? Testo(69) : QString(), immagine, immagine);
    }
    tlbOpzioni->setCaptionTitle(Testo(377));
    tlbOpzioni->Refresh();

    // Every showing starts afresh. Setting a button that is already set sends no click, so each
    // choice's handler is called here too.
    opzioni_ = PlanPrintOptions{};
    for (QCheckBox* c : optStampe) {
        c->setChecked(false);
    }
    // Called once the boxes are cleared, so that it finds the bill of quantities unchecked and
    // hides the discount row.
    optStampe_Click(1);
    optTutto->setChecked(true);
    optTutto_Click();
    optAdattato->setChecked(true);
    optAdattato_Click();
    optColori->setChecked(true);
    optColori_Click();

    // Without a host the value is 1, which counts as no background: the box is hidden and
    // unchecked. With 2 or 3 it is shown and starts checked.
    const std::int16_t sfondo = progetto_ ? progetto_->GetOpzioneSfondo() : 1;
    const bool conSfondo = sfondo == 2 || sfondo == 3;
    chkStampaSfondo->setVisible(conSfondo);
    chkStampaSfondo->setChecked(conSfondo);
    // Copies the state just set into opzioni_, since setChecked alone would leave StampaSfondo at
    // its default.
    chkStampaSfondo_Click();
    // Button 2 is the one place that sets this flag, so leaving the dialog by any other way lets
    // the caller see false.
    opzioni_.StampaDisegno = false;

    modLingua::TraduciForm(this);
    setWindowTitle(Testo(362));
}

void mStampe::tlbOpzioni_BtnClick(int indice) {
    switch (indice) {
    case 0:
        // A report leaves the zone grid elsewhere: back on its first row.
        if (progetto_) {
            progetto_->ZonePrimaRiga();
        }
        reject();
        break;
    // The dialog stays open after the run, so other families can be printed before leaving.
    case 1:
        CreaRelazioneRtf();
        break;
    case 2: {
        // The flag and the scale are stored before accept() because the caller reads them once the
        // dialog has closed.
        opzioni_.StampaDisegno = true;
        const double scala = modGenerale::ValoreNumerico(txtScala->text());
        // The scale field has no handler of its own, so its text is read here, even when the
        // fitted print is chosen. A negative number is stored as 0.
        opzioni_.Scala = scala < 0 ? 0 : scala;
        accept();
        break;
    }
    case 3:
        SalvaDisegno();
        break;
    default:
        break;
    }
}

QString mStampe::CreaRelazioneRtf() {
    if (!progetto_) {
        return {};
    }
    // The discounts go on as typed, without being parsed here. If one is refused, the callback
    // below gets its index, 0 to 2 for A to C, and selects that box's text for retyping.
    const ScontiComputo sconti{TxtScontoA->text(), TxtScontoB->text(), TxtScontoC->text()};
    const auto casellaRifiutata = [this](int casella) {
        QLineEdit* caselle[] = {TxtScontoA, TxtScontoB, TxtScontoC};
        caselle[casella]->setFocus();
        caselle[casella]->selectAll();
    };
    // The progress object is built on the dialog, so the dialog is declared first and destroyed
    // last.
    ProgressDialog avanzamento(this, Testo(976));
    Progress progress(avanzamento);
    // The leading :: is needed: inside this class the plain name would find the member function
    // and not the free one.
    return ::CreaRelazioneRtf(*progetto_,
                              FamiglieRelazione(optStampe[0]->isChecked(), optStampe[1]->isChecked(),
                                                optStampe[2]->isChecked(), sconti, casellaRifiutata),
                              this, localeNumeri_, progress);
}

void mStampe::SalvaDisegno() {
    if (!progetto_) {
        return;
    }
    std::optional<EsportaDisegno::FileDisegno> file;
    {
        // The inner block ends the wait cursor's life before the progress dialog opens.
        CursoreAttesa attesa;
        file = EsportaDisegno::ChiediFileDisegno(progetto_->Caption(), progetto_->NomeDirLavoro());
    }
    // An empty result means no file was given, and the export ends without writing anything.
    if (file) {
        ProgressDialog avanzamento(this, Testo(511));
        Progress progress(avanzamento);
        EsportaDisegno::SalvaDisegno(*progetto_, *file, &progress);
    }
}

// The other two families need nothing on a click, as their state is read from the boxes at the
// report run.
void mStampe::optStampe_Click(int indice) {
    // Only the bill of quantities has options of its own: its discount.
    if (indice == 1) {
        frmSconto->setVisible(optStampe[1]->isChecked());
    }
}

void mStampe::chkStampaSfondo_Click() {
    opzioni_.StampaSfondo = chkStampaSfondo->isChecked();
}

void mStampe::optAdattato_Click() {
    // Disabling the field keeps its text, so a scale typed earlier is there again when optScala is
    // chosen.
    txtScala->setEnabled(false);
    opzioni_.StampaAdattato = true;
}

void mStampe::optScala_Click() {
    // Enabling comes first because a disabled widget does not take the keyboard focus.
    txtScala->setEnabled(true);
    txtScala->setFocus();
    opzioni_.StampaAdattato = false;
}

void mStampe::optTutto_Click() {
    opzioni_.StampaTutto = true;
}

void mStampe::optPorzione_Click() {
    opzioni_.StampaTutto = false;
}

void mStampe::optPennaNera_Click() {
    // The pen values 1, 2 and 3 follow the order of the three buttons; Form_Load starts from 3.
    opzioni_.TipoPenna = 1;
}

void mStampe::optPennaBianca_Click() {
    opzioni_.TipoPenna = 2;
}

void mStampe::optColori_Click() {
    opzioni_.TipoPenna = 3;
}
