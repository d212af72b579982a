/*
 * Builds the general data page in code and keeps its controls in step with a row of the job
 * database. A load reads the row, fills the controls and calls the click handlers by hand; the
 * user's actions reach the same handlers through signals. Number boxes go through confermaNumero,
 * which stores an accepted text or puts the stored one back. The database must be set before a
 * load, a write or a handler that uses the row. Unsaved text lives only in the controls, so
 * opzione_Click writes it before it reads the row back.
 */
#include "project/FrameDatiGenerali.h"

#include "core/Database.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "shell/kit/TraduciForm.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace PaginaDatiGenerali;

namespace {

// The series pictures: 1 wall unit, 2 first-series ceiling unit, 3 second-series ceiling unit with its
// round diffuser. Drawn here so the program needs no image files for them.
QPixmap immagineSerie(int immagine) {
    QPixmap p(72, 56);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::darkGray, 1.5));
    g.setBrush(QColor(0xd8, 0xdc, 0xe4));
    QPen aria(QColor(0x30, 0x70, 0xc0), 1.5);
    if (immagine == 1) {
        g.fillRect(0, 0, 8, 56, QColor(0xb0, 0xa0, 0x90)); // the wall
        g.drawRect(8, 14, 30, 26);
        g.drawEllipse(QPointF(23, 27), 9, 9);
        g.setPen(aria);
        // Three arrows pointing away from the wall. For y = 20 the shaft runs from (40, 20) to
        // (64, 20) and the head lines end at (60, 17) and (60, 23).
        for (int y : {20, 27, 34}) {
            g.drawLine(40, y, 64, y);
            g.drawLine(64, y, 60, y - 3);
            g.drawLine(64, y, 60, y + 3);
        }
    } else {
        g.fillRect(0, 0, 72, 6, QColor(0xb0, 0xa0, 0x90)); // the ceiling
        g.drawLine(36, 6, 36, 12);
        g.drawRect(20, 12, 32, 20);
        g.setPen(aria);
        if (immagine == 3) {
            g.setPen(QPen(Qt::darkGray, 1.5));
            g.drawEllipse(QRectF(16, 31, 40, 8));
            g.setPen(aria);
            // The rays leave the diffuser close together and spread downwards: dx = -18 goes from
            // x = 30 to x = 18, dx = 0 stays at 36, and dx = 18 goes from 42 to 54.
            for (int dx : {-18, 0, 18}) {
                g.drawLine(36 + dx / 3, 40, 36 + dx, 54);
            }
        } else {
            for (int x : {28, 36, 44}) {
                g.drawLine(x, 34, x, 54);
                g.drawLine(x, 54, x - 3, 50);
                g.drawLine(x, 54, x + 3, 50);
            }
        }
    }
    return p;
}

// The number has to be on the label before TraduciControllo runs, since that call is given only
// the widget.
QLabel* etichetta(int numero, QWidget* parent) {
    auto* l = new QLabel(parent);
    modLingua::impostaNumeroTesto(l, numero);
    modLingua::TraduciControllo(l);
    return l;
}

QLabel* intestazione(int numero, QWidget* parent) {
    QLabel* l = etichetta(numero, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // A style sheet, not a palette: the window's frames give their children their own palette.
    l->setStyleSheet(QStringLiteral("QLabel { background-color: #000080; color: white; padding: 1px 4px; }"));
    return l;
}

// Typed text stays in the edit field and is not added to the list, because of NoInsert.
QComboBox* comboModificabile(const QStringList& voci, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(voci);
    // Filling an empty combo makes Qt select its first entry. Going back to -1 keeps a new page
    // from showing a temperature or pressure nobody entered.
    c->setCurrentIndex(-1);
    return c;
}

// The layout makes the field a child of the new wrapper, whatever parent it was created with. The
// stretch of 1 gives spare width to the field and none to the unit.
QWidget* conUnita(QWidget* campo, const QString& unita, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(campo, 1);
    h->addWidget(new QLabel(unita, w));
    return w;
}

} // namespace

// No database is set yet at this point. Building the page and filling the lists is possible
// because neither step runs a handler: they listen to activated and clicked, which Qt emits for
// user actions and not for setCurrentIndex or setChecked.
FrameDatiGenerali::FrameDatiGenerali(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDatiGenerali"));
    creaControlli();
    RiempiListe();
}

void FrameDatiGenerali::creaControlli() {
    auto* colonna = new QVBoxLayout(this);

    // Designer and building.
    colonna->addWidget(intestazione(215, this));
    auto* dati = new QGridLayout;
    txtProg_ = new QLineEdit(this);
    txtEdificio_ = new QLineEdit(this);
    txtIndirizzo_ = new QLineEdit(this);
    text1_ = new QPlainTextEdit(this);
    text1_->setMaximumHeight(70);
    // Tab moves on to the next box, as in every other field of the page; notes never need a tab.
    text1_->setTabChangesFocus(true);
    dati->addWidget(etichetta(216, this), 0, 0);
    dati->addWidget(txtProg_, 0, 1);
    dati->addWidget(etichetta(218, this), 1, 0);
    dati->addWidget(txtEdificio_, 1, 1);
    dati->addWidget(etichetta(217, this), 2, 0);
    dati->addWidget(txtIndirizzo_, 2, 1);
    dati->addWidget(etichetta(219, this), 3, 0, Qt::AlignTop);
    dati->addWidget(text1_, 3, 1);
    colonna->addLayout(dati);

    // Heating medium: the water and steam frames share one place.
    colonna->addWidget(intestazione(220, this));
    auto* fluido = new QHBoxLayout;
    auto* sceltaFluido = new QGridLayout;
    cmbFluido_ = new QComboBox(this);
    sceltaFluido->addWidget(etichetta(221, this), 0, 0);
    sceltaFluido->addWidget(cmbFluido_, 1, 0);
    sceltaFluido->setRowStretch(2, 1);
    fluido->addLayout(sceltaFluido);

    frmAcqua_ = new QGroupBox(this);
    modLingua::impostaNumeroTesto(frmAcqua_, 225);
    auto* acqua = new QGridLayout(frmAcqua_);
    cmbTMandata_ = comboModificabile({"40", "45", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95",
                                      "100", "120", "140", "160", "180", "200"},
                                     frmAcqua_);
    cmbSaltoTermico_ = comboModificabile({"10", "15", "20", "30", "40"}, frmAcqua_);
    acqua->addWidget(etichetta(226, frmAcqua_), 0, 0);
    acqua->addWidget(conUnita(cmbTMandata_, QStringLiteral("[°C]"), frmAcqua_), 0, 1);
    acqua->addWidget(etichetta(227, frmAcqua_), 1, 0);
    acqua->addWidget(conUnita(cmbSaltoTermico_, QStringLiteral("[°C]"), frmAcqua_), 1, 1);

    frmVapore_ = new QGroupBox(this);
    modLingua::impostaNumeroTesto(frmVapore_, 222);
    auto* vapore = new QGridLayout(frmVapore_);
    // The entries use a decimal comma. A chosen entry takes the same path through confermaNumero
    // as typed text.
    cmbPressioneVapore_ =
        comboModificabile({"0,5", "1,0", "2,0", "3,0", "4,0", "6,0", "8,0", "10,0"}, frmVapore_);
    lblTSat_ = new QLabel(frmVapore_);
    lblTSat_->setFrameShape(QFrame::Panel);
    lblTSat_->setFrameShadow(QFrame::Sunken);
    lblTSat_->setMinimumWidth(60);
    vapore->addWidget(etichetta(223, frmVapore_), 0, 0);
    vapore->addWidget(conUnita(cmbPressioneVapore_, QStringLiteral("[bar]"), frmVapore_), 0, 1);
    vapore->addWidget(etichetta(224, frmVapore_), 1, 0);
    vapore->addWidget(conUnita(lblTSat_, QStringLiteral("[°C]"), frmVapore_), 1, 1);
    // The page starts with the water frame showing; cmbFluido_Click later swaps the two, so they
    // never need room side by side.
    frmVapore_->hide();
    fluido->addWidget(frmAcqua_, 1);
    fluido->addWidget(frmVapore_, 1);
    colonna->addLayout(fluido);

    // Installation position and series.
    colonna->addWidget(intestazione(228, this));
    auto* opzioni = new QHBoxLayout;
    optPareteSoffitto_ = new QRadioButton(this);
    optParete_ = new QRadioButton(this);
    optSoffitto_ = new QRadioButton(this);
    modLingua::impostaNumeroTesto(optPareteSoffitto_, 229);
    modLingua::impostaNumeroTesto(optParete_, 230);
    modLingua::impostaNumeroTesto(optSoffitto_, 231);
    // Matches valori(), which reports position 1 when neither of the other two buttons is checked.
    optPareteSoffitto_->setChecked(true);
    for (QRadioButton* o : {optPareteSoffitto_, optParete_, optSoffitto_}) {
        modLingua::TraduciControllo(o);
        opzioni->addWidget(o);
    }
    opzioni->addStretch(1);
    colonna->addLayout(opzioni);

    frmParete_ = new QWidget(this);
    auto* parete = new QGridLayout(frmParete_);
    label2_ = etichetta(232, frmParete_);
    cmbParete_ = new QComboBox(frmParete_);
    picture1_ = new QLabel(frmParete_);
    picture1_->setPixmap(immagineSerie(1));
    parete->addWidget(label2_, 0, 0, 1, 2);
    parete->addWidget(picture1_, 1, 0);
    parete->addWidget(cmbParete_, 1, 1);
    parete->setColumnStretch(1, 1);

    frmSoffitto_ = new QWidget(this);
    auto* soffitto = new QGridLayout(frmSoffitto_);
    label3_ = etichetta(233, frmSoffitto_);
    cmbSoffitto_ = new QComboBox(frmSoffitto_);
    picture2_ = new QLabel(frmSoffitto_);
    picture2_->setPixmap(immagineSerie(2));
    label14_ = etichetta(759, frmSoffitto_);
    cmbTipoDiffusore_ = new QComboBox(frmSoffitto_);
    soffitto->addWidget(label3_, 0, 0, 1, 2);
    soffitto->addWidget(picture2_, 1, 0);
    soffitto->addWidget(cmbSoffitto_, 1, 1);
    soffitto->addWidget(label14_, 2, 0, 1, 2);
    soffitto->addWidget(cmbTipoDiffusore_, 3, 0, 1, 2);
    soffitto->setColumnStretch(1, 1);
    label14_->hide();
    cmbTipoDiffusore_->hide();

    // Kept as a member because opzione_Click moves the ceiling frame between its two columns.
    serie_ = new QGridLayout;
    serie_->addWidget(frmParete_, 0, 0, Qt::AlignTop);
    serie_->addWidget(frmSoffitto_, 0, 1, Qt::AlignTop);
    serie_->setColumnStretch(0, 1);
    serie_->setColumnStretch(1, 1);
    colonna->addLayout(serie_);

    cmdSelezioneRapida_ = new QPushButton(this);
    modLingua::impostaNumeroTesto(cmdSelezioneRapida_, 841);
    modLingua::TraduciControllo(cmdSelezioneRapida_);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdSelezioneRapida_);
    colonna->addLayout(pulsanti);
    colonna->addStretch(1);

    modLingua::TraduciControllo(frmAcqua_);
    modLingua::TraduciControllo(frmVapore_);

    // The user's actions; the same handlers run when the load selects an entry.
    connect(cmbFluido_, &QComboBox::activated, this, [this] { cmbFluido_Click(); });
    connect(cmbParete_, &QComboBox::activated, this, [this] { cmbParete_Click(); });
    connect(cmbSoffitto_, &QComboBox::activated, this, [this] { cmbSoffitto_Click(); });
    connect(cmbPressioneVapore_, &QComboBox::activated, this, [this] { cmbPressioneVapore_Click(); });
    connect(cmbTMandata_, &QComboBox::activated, this, [this] { confermaNumero(CampoNumerico::TMandata); });
    connect(cmbSaltoTermico_, &QComboBox::activated, this,
            [this] { confermaNumero(CampoNumerico::SaltoTermico); });
    // The combo, not its line edit: the combo holds the focus and hands the keys on to its line edit
    // directly, past any filter there.
    for (QComboBox* c : {cmbTMandata_, cmbSaltoTermico_, cmbPressioneVapore_}) {
        c->installEventFilter(this);
    }
    // A button checked from code does not emit clicked, so CaricaDatiGenerali calls opzione_Click
    // itself after setChecked.
    connect(optPareteSoffitto_, &QRadioButton::clicked, this, [this] { opzione_Click(1); });
    connect(optParete_, &QRadioButton::clicked, this, [this] { opzione_Click(2); });
    connect(optSoffitto_, &QRadioButton::clicked, this, [this] { opzione_Click(3); });
    connect(cmdSelezioneRapida_, &QPushButton::clicked, this, [this] { cmdSelezioneRapida_Click(); });
}

// Dereferences the pointer without a test: setDatabase must have been called with a database
// first.
Database& FrameDatiGenerali::db() const {
    return *db_;
}

// Gives null for a number outside 1 to 3, so a caller with a stored value has to test the range
// first, as CaricaDatiGenerali does.
QRadioButton* FrameDatiGenerali::opzione(int posizione) const {
    switch (posizione) {
    case 1:
        return optPareteSoffitto_;
    case 2:
        return optParete_;
    case 3:
        return optSoffitto_;
    default:
        return nullptr;
    }
}

// The order of the texts fixes the meaning of each index, which the handlers rely on: in the fluid
// list 0 shows the water frame and 1 the steam frame.
void FrameDatiGenerali::RiempiListe() {
    const struct {
        QComboBox* combo;
        std::initializer_list<int> testi;
    } liste[] = {
        {cmbFluido_, {225, 222}},
        {cmbParete_, {698, 699}},
        {cmbSoffitto_, {698, 699, 700}},
        {cmbTipoDiffusore_, {754, 755, 756, 757, 758}},
    };
    for (const auto& l : liste) {
        // Read before clear(), which drops the selection. A ceiling combo at index 2 is at 2 again
        // after the texts change; one with no selection goes back to -1 instead of the first entry
        // Qt would pick. No handler runs, so refilling the lists writes nothing to the row.
        const int scelta = l.combo->currentIndex();
        l.combo->clear();
        for (int n : l.testi) {
            l.combo->addItem(modLingua::Testo(n));
        }
        l.combo->setCurrentIndex(scelta >= 0 ? scelta : -1);
    }
}

void FrameDatiGenerali::mostraCampiCollegati(const ValoriPagina& v) {
    txtProg_->setText(ProgettistaMostrato(v.progettista));
    txtEdificio_->setText(v.edificio);
    txtIndirizzo_->setText(v.indirizzo);
    text1_->setPlainText(v.note);
    cmbTMandata_->setEditText(v.tMandata);
    cmbSaltoTermico_->setEditText(v.saltoTermico);
    cmbPressioneVapore_->setEditText(v.pressioneVapore);
    lblTSat_->setText(v.tSaturazione);
}

// The list combos report -1 when nothing is selected. The number boxes report their edit text,
// which may not have been checked yet; the two write methods of the page therefore call
// controllaNumeri first.
ValoriPagina FrameDatiGenerali::valori() const {
    ValoriPagina v;
    v.progettista = txtProg_->text();
    v.edificio = txtEdificio_->text();
    v.indirizzo = txtIndirizzo_->text();
    v.note = text1_->toPlainText();
    v.tMandata = cmbTMandata_->currentText();
    v.saltoTermico = cmbSaltoTermico_->currentText();
    v.pressioneVapore = cmbPressioneVapore_->currentText();
    v.tSaturazione = lblTSat_->text();
    v.fluido = cmbFluido_->currentIndex();
    v.posizione = optParete_->isChecked() ? 2 : optSoffitto_->isChecked() ? 3 : 1;
    v.indiceParete = cmbParete_->currentIndex();
    v.indiceSoffitto = cmbSoffitto_->currentIndex();
    v.indiceDiffusore = cmbTipoDiffusore_->currentIndex();
    return v;
}

// setCurrentIndex does not emit activated, so the matching handler is called here. That handler
// also writes the series choice to the row, which makes this more than a display change. The
// diffuser combo has no handler and would only change its index.
void FrameDatiGenerali::seleziona(QComboBox* combo, int indice) {
    combo->setCurrentIndex(indice);
    if (combo == cmbParete_) {
        cmbParete_Click();
    } else if (combo == cmbSoffitto_) {
        cmbSoffitto_Click();
    } else if (combo == cmbFluido_) {
        cmbFluido_Click();
    }
}

// The controls must be filled before CaricaDatiGenerali, because that can reach opzione_Click,
// which writes valori() into the row. In the other order the still empty boxes would overwrite the
// stored texts.
void FrameDatiGenerali::CaricaDallaRiga() {
    const Riga riga = Leggi(db());
    mostraCampiCollegati(riga.valori);
    cmbFluido_->setCurrentIndex(riga.valori.fluido);
    cmbFluido_Click();
    cmbTipoDiffusore_->setCurrentIndex(riga.valori.indiceDiffusore);
    CaricaDatiGenerali();
}

void FrameDatiGenerali::CaricaDatiGenerali() {
    const Riga riga = Leggi(db());
    // A row whose series still need their first values gets them in the database, and both combos
    // then select entry 0 through their handlers.
    if (SerieDaInizializzare(riga)) {
        InizializzaSerie(db());
        seleziona(cmbParete_, 0);
        seleziona(cmbSoffitto_, 0);
    } else {
        // A negative index means the stored code has no entry to show, and the combo keeps its
        // selection. An index already selected is skipped too, which avoids running the handler
        // and its write again.
        const int parete = IndiceParete(riga.comboParete);
        if (parete >= 0 && parete != cmbParete_->currentIndex()) {
            seleziona(cmbParete_, parete);
        }
        const int soffitto = IndiceSoffitto(riga.comboSoffitto);
        if (soffitto >= 0 && soffitto != cmbSoffitto_->currentIndex()) {
            seleziona(cmbSoffitto_, soffitto);
        }
    }
    // The range test also protects the dereference, since opzione() returns null for other values.
    // With such a value the buttons and frames stay as they are.
    if (riga.posizioneStored >= 1 && riga.posizioneStored <= 3) {
        opzione(riga.posizioneStored)->setChecked(true);
        opzione_Click(riga.posizioneStored);
    }
    // Sent here as well because this method can run without CaricaDallaRiga. It also covers a
    // fluid index of -1, for which cmbFluido_Click returns without a signal: the button is then
    // disabled.
    emit pulsanteCalcoloAbilitato(riga.valori.fluido == 0);
}

bool FrameDatiGenerali::AggiornaDatiGenerali() {
    // Comes before valori() so that a refused number has been replaced by the stored one when the
    // page is collected.
    controllaNumeri();
    return Aggiorna(db(), valori());
}

void FrameDatiGenerali::ScriviCampiCollegati() {
    controllaNumeri();
    // The namespace must be spelled out: inside the class, the member of the same name hides the
    // free function.
    PaginaDatiGenerali::ScriviCampiCollegati(db(), valori());
}

QComboBox* FrameDatiGenerali::comboNumero(CampoNumerico campo) const {
    switch (campo) {
    case CampoNumerico::TMandata:
        return cmbTMandata_;
    case CampoNumerico::SaltoTermico:
        return cmbSaltoTermico_;
    case CampoNumerico::PressioneVapore:
        break;
    }
    // The pressure case leaves the switch to end here, so the function returns a combo on each
    // path.
    return cmbPressioneVapore_;
}

void FrameDatiGenerali::controllaNumeri() {
    for (CampoNumerico c :
         {CampoNumerico::TMandata, CampoNumerico::SaltoTermico, CampoNumerico::PressioneVapore}) {
        confermaNumero(c);
    }
}

// An accepted text is stored at once, even if unchanged. A refused text is compared with the row:
// if equal, as with an empty box over an empty field, nothing happens; otherwise the user gets the
// message and the stored text returns. With 80 stored and a refused text typed, the box shows 80
// again.
void FrameDatiGenerali::confermaNumero(CampoNumerico campo) {
    // The message box takes the focus from the box it is about: that is no second leave.
    if (controlloInCorso_) {
        return;
    }
    // Resets the flag on each way out, including the early returns and an exception from the
    // database; a flag left set would switch off later checks.
    const QScopedValueRollback<bool> inCorso(controlloInCorso_, true);
    QComboBox* box = comboNumero(campo);
    const QString testo = box->currentText();
    const QString errore = ErroreNumero(campo, testo);
    if (errore.isEmpty()) {
        ScriviNumero(db(), campo, testo);
        if (campo == CampoNumerico::PressioneVapore) {
            lblTSat_->setText(TestoSaturazione(testo));
        }
        return;
    }
    // The row still holds the last accepted value, since refused text is not written by this
    // method.
    ValoriPagina memorizzati = Leggi(db()).valori;
    const QString memorizzato = TestoCampo(memorizzati, campo);
    if (testo == memorizzato) {
        return;
    }
    messageBox(errore, {}, MsgBox::OkOnly, MsgBox::Exclamation);
    // Setting the edit text does not emit activated, so this starts no second check.
    box->setEditText(memorizzato);
    if (campo == CampoNumerico::PressioneVapore) {
        lblTSat_->setText(memorizzati.tSaturazione);
    }
}

void FrameDatiGenerali::cmbFluido_Click() {
    const int i = cmbFluido_->currentIndex();
    // With no fluid selected, both frames and the calculation button keep their state.
    if (i < 0) {
        return;
    }
    frmAcqua_->setVisible(i == 0);
    frmVapore_->setVisible(i == 1);
    emit pulsanteCalcoloAbilitato(i == 0);
}

void FrameDatiGenerali::cmbParete_Click() {
    const int i = cmbParete_->currentIndex();
    if (i == 0 || i == 1) {
        picture1_->setPixmap(immagineSerie(1));
        picture1_->show();
    }
    ScegliParete(db(), i);
}

void FrameDatiGenerali::cmbSoffitto_Click() {
    const int i = cmbSoffitto_->currentIndex();
    if (i >= 0 && i <= 2) {
        // Entries 0 and 1 share picture 2, while entry 2 gets picture 3 with the round diffuser.
        picture2_->setPixmap(immagineSerie(i == 2 ? 3 : 2));
        picture2_->show();
    }
    ScegliSoffitto(db(), i);
    aggiornaDiffusore();
}

// Depends on the ceiling combo alone, so it has to run after each change of that selection. Hiding
// the diffuser combo keeps its index, and valori() still reports it.
void FrameDatiGenerali::aggiornaDiffusore() {
    const bool mostra = MostraDiffusore(cmbSoffitto_->currentIndex());
    label14_->setVisible(mostra);
    cmbTipoDiffusore_->setVisible(mostra);
}

void FrameDatiGenerali::cmbPressioneVapore_Click() {
    confermaNumero(CampoNumerico::PressioneVapore);
}

// Watches the three number combos and passes each event on, so the combos keep their normal
// behaviour. A value confirmed with Enter is checked again when the focus leaves, which just
// stores the same text once more.
bool FrameDatiGenerali::eventFilter(QObject* watched, QEvent* event) {
    for (CampoNumerico campo :
         {CampoNumerico::TMandata, CampoNumerico::SaltoTermico, CampoNumerico::PressioneVapore}) {
        if (watched != comboNumero(campo)) {
            continue;
        }
        if (event->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent*>(event)->key();
            // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
                confermaNumero(campo); // the key then goes on to the combo as usual
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Opening the box's own list or switching to another window is not leaving the box.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
            if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason) {
                confermaNumero(campo);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Position 1 shows both series, 2 the wall series only and 3 the ceiling series only. Besides the
// layout it updates the row, so a load that calls it also writes.
void FrameDatiGenerali::opzione_Click(int posizione) {
    label2_->show();
    modLingua::impostaNumeroTesto(label2_, posizione == 3 ? 631 : 630);
    modLingua::TraduciControllo(label2_);
    label3_->setVisible(posizione == 1);
    if (posizione == 1) {
        modLingua::impostaNumeroTesto(label3_, 631);
        modLingua::TraduciControllo(label3_);
    }
    // "Ceiling only" moves the ceiling series into the wall series' place.
    serie_->removeWidget(frmSoffitto_);
    // The frame must leave its old cell before it is added again. In position 3 it shares column 0
    // with the wall frame, which the next line hides, so the two do not overlap.
    serie_->addWidget(frmSoffitto_, 0, posizione == 3 ? 0 : 1, Qt::AlignTop);
    frmParete_->setVisible(posizione != 3);
    frmSoffitto_->setVisible(posizione != 2);

    // CompletaSerie tells which series it had to set. Those combos then move to entry 0, so that
    // the page shows what the row received.
    const SerieImpostate fatte = CompletaSerie(db(), posizione);
    if (fatte.parete) {
        seleziona(cmbParete_, 0);
    }
    if (fatte.soffitto) {
        seleziona(cmbSoffitto_, 0);
    }
    // Needed even if no combo was changed above, because then no ceiling handler has updated the
    // diffuser.
    aggiornaDiffusore();
    // Write first, then read: the other order would replace text the user has typed but not yet
    // stored.
    PaginaDatiGenerali::ScriviCampiCollegati(db(), valori());
    mostraCampiCollegati(Leggi(db()).valori);
}

void FrameDatiGenerali::cmdSelezioneRapida_Click() {
    // The row is brought up to date before the signal, so a listener reads current values. The
    // result is not used: a low return temperature warns but does not stop the quick selection.
    AggiornaDatiGenerali();
    emit selezioneRapidaRichiesta();
}
