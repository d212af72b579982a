#include "shell/mOpzioni.h"

#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/ui/QtTranslations.h"
#include "shell/FinestraProgetto.h"
#include "shell/OspiteProgetti.h"
#include "shell/TabellaProgetti.h"
#include "shell/kit/TraduciForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// "Deustch" and "Czeck" are the list's own spellings; the fourth item has no texts of its own and
// carries the Italian offset.
const std::array<mOpzioni::Lingua, 6> mOpzioni::Lingue{{{"Italiano", 0},
                                                        {"English", 1000},
                                                        {"Français", 2000},
                                                        {"Deustch", 0},
                                                        {"Español", 4000},
                                                        {"Czeck", 9000}}};

namespace {

// The path boxes in order, with their label's text number; the third (the user archive) is kept but
// not shown.
constexpr std::array<int, 6> kTestiEtichette{202, 203, 537, 204, 535, 536};
constexpr int kPercorsoArchivioUtente = 2;
constexpr int kPercorsoLavori = 4;

// The settings of the path boxes, in box order.
std::array<QString*, 6> percorsi(Impostazioni& s) {
    return {&s.PercorsoInstallazione,  &s.PercorsoArchivioComponenti,
            &s.PercorsoArchivioUtente, &s.PercorsoGuida,
            &s.PercorsoLavori,         &s.PercorsoMaster};
}

// The boxes that name folders: file names are appended to these settings directly, so they are kept
// with a final separator. The catalogue and user-archive boxes name files and stay as typed.
bool ePercorsoCartella(int indice) {
    return indice == 0 || indice == 3 || indice == 4 || indice == 5;
}

const QString kDomandaPercorsi = QStringLiteral("Sono state apportate delle modifiche ai percorsi del "
                                                "programma. Si vuole salvare le modifiche apportate?");

[[noreturn]] void nessunaRigaDatiGenerali(const QString& path) {
    throw AppError(ErrorCodes::DatabaseQuery,
                   QStringLiteral("La tabella DatiGenerali del lavoro non ha righe: %1").arg(path));
}

} // namespace

mOpzioni::mOpzioni(QWidget* parent, OspiteProgetti* ospite) : QDialog(parent), ospite_(ospite) {
    setObjectName(QStringLiteral("mOpzioni"));
    // A fixed frame without title-bar buttons: the dialog closes only through OK or Annulla.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    tabOpzioni = new QTabWidget(this);
    tabOpzioni->setObjectName(QStringLiteral("tabOpzioni"));

    auto* generali = new QWidget;
    generali->setObjectName(QStringLiteral("frmPagina0"));
    chkAutoOpen = new QCheckBox(generali);
    chkAutoOpen->setObjectName(QStringLiteral("chkAutoOpen"));
    modLingua::impostaNumeroTesto(chkAutoOpen, 538);
    auto* lblLingua = new QLabel(generali);
    modLingua::impostaNumeroTesto(lblLingua, 539);
    cmbLingua = new QComboBox(generali);
    cmbLingua->setObjectName(QStringLiteral("cmbLingua"));
    for (const Lingua& lingua : Lingue) {
        cmbLingua->addItem(QString::fromUtf8(lingua.nome), lingua.offset);
    }
    cmbLingua->setCurrentIndex(-1);
    lblLingua->setBuddy(cmbLingua);
    auto* layoutGenerali = new QGridLayout(generali);
    layoutGenerali->addWidget(chkAutoOpen, 0, 0, 1, 2);
    layoutGenerali->addWidget(lblLingua, 1, 0);
    layoutGenerali->addWidget(cmbLingua, 1, 1);
    layoutGenerali->setColumnStretch(1, 1);
    layoutGenerali->setRowStretch(2, 1);

    auto* pagPercorsi = new QWidget;
    pagPercorsi->setObjectName(QStringLiteral("frmPagina1"));
    auto* layoutPercorsi = new QVBoxLayout(pagPercorsi);
    for (int i = 0; i < 6; ++i) {
        lblScritta[i] = new QLabel(pagPercorsi);
        lblScritta[i]->setObjectName(QStringLiteral("lblScritta%1").arg(i));
        modLingua::impostaNumeroTesto(lblScritta[i], kTestiEtichette[i]);
        txtPerc[i] = new QLineEdit(pagPercorsi);
        txtPerc[i]->setObjectName(QStringLiteral("txtPerc%1").arg(i));
        txtPerc[i]->setMinimumWidth(420);
        txtPerc[i]->installEventFilter(this);
        lblScritta[i]->setBuddy(txtPerc[i]);
        layoutPercorsi->addWidget(lblScritta[i]);
        layoutPercorsi->addWidget(txtPerc[i]);
        connect(txtPerc[i], &QLineEdit::textChanged, this, [this] { percorsiModificati_ = true; });
        if (i == kPercorsoLavori) {
            lblCartellaLavori = new QLabel(pagPercorsi);
            lblCartellaLavori->setObjectName(QStringLiteral("lblCartellaLavori"));
            lblCartellaLavori->setWordWrap(true);
            lblCartellaLavori->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
            lblCartellaLavori->setVisible(false);
            layoutPercorsi->addWidget(lblCartellaLavori);
        }
    }
    lblScritta[kPercorsoArchivioUtente]->setVisible(false);
    txtPerc[kPercorsoArchivioUtente]->setVisible(false);
    layoutPercorsi->addStretch(1);

    auto* calcolo = new QWidget;
    calcolo->setObjectName(QStringLiteral("frmPagina2"));
    auto* lblDp = new QLabel(calcolo);
    modLingua::impostaNumeroTesto(lblDp, 540);
    txtDpLin = new QLineEdit(calcolo);
    txtDpLin->setObjectName(QStringLiteral("txtDpLin"));
    txtDpLin->setMaximumWidth(120);
    lblDp->setBuddy(txtDpLin);
    auto* layoutCalcolo = new QGridLayout(calcolo);
    layoutCalcolo->addWidget(lblDp, 0, 0);
    layoutCalcolo->addWidget(txtDpLin, 0, 1);
    layoutCalcolo->addWidget(new QLabel(QStringLiteral("daPa/m"), calcolo), 0, 2);
    layoutCalcolo->setColumnStretch(3, 1);
    layoutCalcolo->setRowStretch(1, 1);

    const std::array<std::pair<QWidget*, const char*>, 3> pagine{
        {{generali, "695"}, {pagPercorsi, "696"}, {calcolo, "697"}}};
    for (const auto& [pagina, numero] : pagine) {
        const int indice = tabOpzioni->addTab(pagina, QString());
        modLingua::impostaTagScheda(tabOpzioni->tabBar(), indice, QString::fromLatin1(numero));
    }

    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    modLingua::impostaNumeroTesto(btnOK, 6);
    btnOK->setDefault(true);
    btnAnnulla = new QPushButton(this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    modLingua::impostaNumeroTesto(btnAnnulla, 532);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(btnOK);
    pulsanti->addWidget(btnAnnulla);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabOpzioni);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOK, &QPushButton::clicked, this, guarded([this](bool) { btnOK_Click(); }));
    connect(btnAnnulla, &QPushButton::clicked, this, guarded([this](bool) { btnAnnulla_Click(); }));
    connect(cmbLingua, &QComboBox::currentIndexChanged, this, guarded([this](int) { cmbLingua_Click(); }));
    // F1 anywhere in the dialog opens its help page and goes no further.
    auto* guida = new QShortcut(QKeySequence(Qt::Key_F1), this);
    guida->setContext(Qt::WindowShortcut);
    connect(guida, &QShortcut::activated, this,
            guarded([] { modLingua::MostraGuida(QStringLiteral("Maschera Opzioni")); }));

    traduci();
}

void mOpzioni::setProgettoAperto(bool aperto) {
    progettoAperto_ = aperto;
}

void mOpzioni::SetProgetto(FinestraProgetto* progetto) {
    progetto_ = progetto;
    progettoAperto_ = true;
}

void mOpzioni::setPathProgetto(const QString& path) {
    pathProgetto_ = path;
}

void mOpzioni::traduci() {
    // A language without the caption keeps the one shown, as every other control does.
    const std::int16_t offset = modLingua::OffsetEffettivo(modGenerale::impostazioni().OffsetLinguaCorrente);
    if (modLingua::EsisteVoce(1 + offset)) {
        setWindowTitle(modLingua::Testo(1));
    }
    modLingua::TraduciForm(this);
    if (!cartellaNonCreata_.isEmpty()) {
        lblCartellaLavori->setText(modLingua::Testo(880) + QLatin1Char('\n') + cartellaNonCreata_);
    }
}

void mOpzioni::controllaCartellaLavori() {
    QString motivo;
    if (modGenerale::CreaCartellaLavori(&motivo)) {
        cartellaNonCreata_.clear();
    } else {
        cartellaNonCreata_ = QDir::toNativeSeparators(modGenerale::impostazioni().PercorsoLavori) +
                             QStringLiteral(" (") + motivo + QLatin1Char(')');
    }
    lblCartellaLavori->setVisible(!cartellaNonCreata_.isEmpty());
    traduci();
}

void mOpzioni::showEvent(QShowEvent* event) {
    if (!caricamentoEseguito_) {
        Form_Load();
    }
    QDialog::showEvent(event);
}

void mOpzioni::Form_Load() {
    caricamentoEseguito_ = true;
    const Impostazioni& s = modGenerale::impostazioni();
    const auto valori = percorsi(modGenerale::impostazioniModificabili());
    for (int i = 0; i < 6; ++i) {
        txtPerc[i]->setText(*valori[i]);
    }
    chkAutoOpen->setChecked(s.AperturaAutomaticaDocumenti);
    // Filling the boxes is not an edit.
    percorsiModificati_ = false;
    caricato_ = false;

    // The first item with the current offset; selecting it relabels the dialog only, since the
    // dialog is still loading.
    const int indice = cmbLingua->findData(static_cast<int>(s.OffsetLinguaCorrente));
    if (indice >= 0) {
        cmbLingua->setCurrentIndex(indice);
    }

    if (!pathProgetto_.isEmpty()) {
        leggiDpLineare();
    } else if (tabOpzioni->count() == 3) {
        tabOpzioni->removeTab(2);
    }
    // The jobs folder is first needed here or in the new/open dialog; a folder that cannot be made is
    // said here, where the user can choose another.
    controllaCartellaLavori();
    caricato_ = true;
}

void mOpzioni::leggiDpLineare() {
    const auto db = JobDatabase::open(pathProgetto_);
    Query righe = db->query(QStringLiteral("SELECT DpLineareTubi FROM DatiGenerali ORDER BY rowid LIMIT 1"));
    if (!righe.next()) {
        nessunaRigaDatiGenerali(pathProgetto_);
    }
    // Shown with the precision it has: rounding it to a whole number here would store the rounded
    // value at OK, changing the job's pipe sizing without the user touching it.
    dpLineareCaricato_ = righe.isNull(QStringLiteral("DpLineareTubi"))
                             ? QString()
                             : generalFormat(righe.number(QStringLiteral("DpLineareTubi")));
    txtDpLin->setText(dpLineareCaricato_);
}

bool mOpzioni::controllaDpLineare() {
    const QString testo = txtDpLin->text();
    // Left as loaded (a job with no value yet included): nothing to refuse.
    if (testo == dpLineareCaricato_) {
        return true;
    }
    // The pipes are sized to this drop per metre: only a number above 0 sizes anything.
    int errore = 0;
    if (!modGenerale::TestoNumerico(testo)) {
        errore = 855;
    } else if (modGenerale::ValoreNumerico(testo) <= 0) {
        errore = 857;
    }
    if (errore == 0) {
        return true;
    }
    messageBox(modLingua::Testo(540) + QLatin1Char('\n') + modLingua::Testo(errore), {}, MsgBox::OkOnly,
               MsgBox::Exclamation);
    txtDpLin->setText(dpLineareCaricato_);
    tabOpzioni->setCurrentWidget(txtDpLin->parentWidget());
    txtDpLin->setFocus();
    return false;
}

void mOpzioni::scriviDpLineare() {
    if (!modGenerale::TestoNumerico(txtDpLin->text())) {
        return; // a job with no pressure drop, left empty
    }
    const auto db = JobDatabase::open(pathProgetto_);
    const int cambiate = JobDatabase::DatiGenerali::write(
        *db, {{QStringLiteral("DpLineareTubi"), modGenerale::ValoreNumerico(txtDpLin->text())}});
    if (cambiate == 0) {
        nessunaRigaDatiGenerali(pathProgetto_);
    }
}

void mOpzioni::cmbLingua_Click() {
    const int indice = cmbLingua->currentIndex();
    if (indice < 0) {
        return;
    }
    Impostazioni& s = modGenerale::impostazioniModificabili();
    const std::int16_t vecchio = s.OffsetLinguaCorrente;
    const auto nuovo = static_cast<std::int16_t>(cmbLingua->itemData(indice).toInt());
    s.OffsetLinguaCorrente = nuovo;
    QtTranslations::install(nuovo);
    traduci();
    if (!caricato_) {
        return;
    }
    if (progettoAperto_ && progetto_ != nullptr) {
        progetto_->CambiaLingua();
        progetto_->ConvertiLavoroPerLingua(vecchio, nuovo);
    }
    // Every open job window speaks the program's language, not only the one that opened the dialog;
    // the other jobs' stored texts are converted when they are next opened.
    for (QWidget* finestra : TabellaProgetti::instance().FinestreAperte()) {
        if (auto* progetto = dynamic_cast<FinestraProgetto*>(finestra)) {
            if (progetto != progetto_) {
                progetto->CambiaLingua();
            }
            for (QDialog* dialogo : finestra->findChildren<QDialog*>()) {
                if (dialogo != this && dialogo->isVisible()) {
                    modLingua::TraduciForm(dialogo);
                }
            }
        }
    }
    if (ospite_) {
        ospite_->TraduciFinestra();
    }
}

void mOpzioni::btnOK_Click() {
    if (!pathProgetto_.isEmpty() && !controllaDpLineare()) {
        return;
    }
    if (percorsiModificati_) {
        const int risposta =
            messageBox(kDomandaPercorsi, QStringLiteral("Ventilari"), MsgBox::YesNo, MsgBox::Exclamation);
        if (risposta != MsgBox::Yes) {
            accept();
            return;
        }
    }
    Impostazioni& s = modGenerale::impostazioniModificabili();
    const auto valori = percorsi(s);
    for (int i = 0; i < 6; ++i) {
        const QString testo = txtPerc[i]->text();
        // An empty folder box stays empty rather than becoming the root folder.
        *valori[i] = ePercorsoCartella(i) && !testo.isEmpty() ? modGenerale::AggiungiBarra(testo) : testo;
    }
    s.AperturaAutomaticaDocumenti = chkAutoOpen->checkState() != Qt::Unchecked;
    if (!pathProgetto_.isEmpty()) {
        scriviDpLineare();
    }
    // The paths are stored as typed; a jobs folder that cannot be made is only reported.
    controllaCartellaLavori();
    if (!cartellaNonCreata_.isEmpty()) {
        messageBox(lblCartellaLavori->text(), {}, MsgBox::OkOnly, MsgBox::Exclamation);
    }
    accept();
}

void mOpzioni::btnAnnulla_Click() {
    // A language already chosen stays: it was applied when it was picked.
    reject();
}

bool mOpzioni::eventFilter(QObject* watched, QEvent* event) {
    // A path box that takes the focus selects its whole text, ready to be typed over.
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
    }
    return QDialog::eventFilter(watched, event);
}
