#include "zonedata/ui/mDatiVentilari.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/ApparecchiDisegnati.h"
#include "drawing/DisegnaApparecchiNellaZona.h"
#include "drawing/PianoLavoro.h"
#include "drawing/PlanContext.h"
#include "drawing/PlanStep.h"
#include "platform/grid/DataCombo.h"
#include "selection/Catalogo.h"
#include "selection/ProponiModello.h"
#include "selection/modCalcoli.h"
#include "selection/modCalcoliLavoro.h"
#include "selection/ui/mRisultatiProponiModello.h"
#include "shell/kit/ControlliForm.h"
#include "shell/kit/ImmaginiBarra.h"
#include "shell/kit/ScheletroForm.h"
#include "shell/kit/TraduciForm.h"
#include "shell/kit/Twips.h"
#include "shell/kit/sdBar.h"
#include "zonedata/CampiNumerici.h"
#include "zonedata/CopiaDati.h"
#include "zonedata/DatiVentilari.h"
#include "zonedata/FileDisegno.h"
#include "zonedata/RegoleVentilari.h"
#include "zonedata/RowBinding.h"
#include "zonedata/RowCursor.h"
#include "zonedata/ui/mCopiaVentilaro.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

using ControlliForm::didascalia;
using ControlliForm::unita;
using ControlliForm::valoreMostrato;
using modLingua::Testo;
namespace DV = DatiVentilari;
namespace RV = RegoleVentilari;

namespace {

// Raises a flag for as long as it lives, however the scope ends.
class Occupato {
public:
    explicit Occupato(bool& flag) : flag_(flag), era_(flag) { flag_ = true; }
    ~Occupato() { flag_ = era_; }
    Occupato(const Occupato&) = delete;
    Occupato& operator=(const Occupato&) = delete;

private:
    bool& flag_;
    bool era_;
};

// A list the user only picks from, whose text may still show a stored value that is in no entry.
void sceltaDaLista(QComboBox* c) {
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setReadOnly(true);
}

// The signal pictures: a green or a red disc, 16 x 16.
QPixmap semaforo(const QColor& colore) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(colore.darker(160), 1));
    g.setBrush(colore);
    g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return p;
}

// A caption that may take two lines where the language's text is long.
QLabel* capoverso(int numero, QWidget* parent) {
    QLabel* l = didascalia(numero, parent);
    l->setWordWrap(true);
    return l;
}

// A wrapping caption may narrow down to its longest word, so that the values beside it keep their room.
void restringiCapoverso(QLabel* l) {
    int larghezza = 0;
    for (const QString& parola : l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        larghezza = qMax(larghezza, l->fontMetrics().horizontalAdvance(parola));
    }
    l->setMinimumWidth(larghezza);
}

// One place for two controls that stand in for each other: both stacked, the second hidden at first;
// a width of 0 leaves the place its natural width.
QWidget* stessoPosto(QWidget* parent, QWidget* primo, QWidget* secondo, int larghezza) {
    auto* posto = new QWidget(parent);
    auto* pila = new QStackedLayout(posto);
    pila->setStackingMode(QStackedLayout::StackAll);
    pila->addWidget(primo);
    pila->addWidget(secondo);
    secondo->hide();
    if (larghezza > 0) {
        posto->setFixedWidth(larghezza);
    }
    return posto;
}

void sfondoPulsante(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    w->setPalette(p);
}

} // namespace

// ------------------------------------------------------------------ the window

mDatiVentilari::mDatiVentilari(PianoLavoro& piano, qint64 idTermo, Chiamante chiamante, QWidget* parent)
    : QDialog(parent), piano_(piano), idTermo_(idTermo), righeChiamante_(chiamante.righe),
      rigaChiamante_(chiamante.riga), selezioneChiamante_(chiamante.selezione) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    costruisci();
}

mDatiVentilari::~mDatiVentilari() {
    scarica();
}

void mDatiVentilari::costruisci() {
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const ScheletroForm scheletro = costruisciScheletroForm(this, twipsToPixels(1215, dpi), 6, 27);
    tlbOpzioni = scheletro.barra;
    Label9 = scheletro.intestazione;
    QWidget* corpo = scheletro.corpo;
    QVBoxLayout* colonna = scheletro.colonna;
    costruisciZona(corpo, colonna);

    // The group's inputs on the left, the results on the right.
    auto* centro = new QHBoxLayout;
    centro->setContentsMargins(4, 0, 0, 0);
    centro->setSpacing(6);
    colonna->addLayout(centro);
    centro->addLayout(costruisciGruppo(corpo));
    frmRisultati = new QGroupBox(corpo);
    modLingua::impostaNumeroTesto(frmRisultati, 53);
    costruisciRisultati();
    centro->addWidget(frmRisultati, 1);

    // The calculation modes across the window's width.
    frmCalcoli = new QGroupBox(corpo);
    modLingua::impostaNumeroTesto(frmCalcoli, 42);
    costruisciCalcoli();
    colonna->addWidget(frmCalcoli);
    colonna->addStretch();

    imgVerde = new QLabel(this);
    imgVerde->setPixmap(semaforo(QColor(0x20, 0xb0, 0x30)));
    imgVerde->setFixedSize(16, 16);
    imgVerde->hide();
    imgRosso = new QLabel(this);
    imgRosso->setPixmap(semaforo(QColor(0xd0, 0x20, 0x20)));
    imgRosso->setFixedSize(16, 16);
    imgRosso->hide();

    collegaCampi();
    setFixedSize(twipsToPixels(10380, dpi), twipsToPixels(7710, dpi));
}

void mDatiVentilari::costruisciZona(QWidget* corpo, QVBoxLayout* colonna) {
    // The zone: number, description, sides and volume, on one line.
    auto* zona = new QHBoxLayout;
    zona->setContentsMargins(6, 0, 0, 0);
    zona->setSpacing(3);
    zona->addWidget(didascalia(28, corpo));
    lblNumeroZona = valoreMostrato(corpo, 30);
    zona->addWidget(lblNumeroZona);
    zona->addSpacing(4);
    zona->addWidget(didascalia(29, corpo));
    lblDescrizioneZona = valoreMostrato(corpo, 90);
    lblDescrizioneZona->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    zona->addWidget(lblDescrizioneZona, 1);
    zona->addSpacing(4);
    lblLatoXZona = valoreMostrato(corpo, 40);
    lblLatoYZona = valoreMostrato(corpo, 40);
    zona->addWidget(unita(QStringLiteral("("), corpo));
    zona->addWidget(lblLatoXZona);
    zona->addWidget(unita(QStringLiteral("m x"), corpo));
    zona->addWidget(lblLatoYZona);
    zona->addWidget(unita(QStringLiteral("m )"), corpo));
    zona->addSpacing(4);
    zona->addWidget(didascalia(30, corpo));
    lblVolume = valoreMostrato(corpo, 50);
    zona->addWidget(lblVolume);
    zona->addWidget(unita(QStringLiteral("m³"), corpo));
    colonna->addLayout(zona);
}

QGridLayout* mDatiVentilari::costruisciGruppo(QWidget* corpo) {
    auto* gruppo = new QGridLayout;
    gruppo->setHorizontalSpacing(4);
    gruppo->setVerticalSpacing(3);
    int r = 0;
    gruppo->addWidget(capoverso(31, corpo), r, 0);
    // The list and the label that stands in its place when only one position is allowed.
    cmbPosizione = new QComboBox(corpo);
    lblPosizione = valoreMostrato(corpo, 100);
    lblPosizione->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gruppo->addWidget(stessoPosto(corpo, cmbPosizione, lblPosizione, 104), r++, 1, 1, 2);
    gruppo->addWidget(capoverso(32, corpo), r, 0);
    lblSerie2 = valoreMostrato(corpo, 100);
    lblSerie2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gruppo->addWidget(lblSerie2, r++, 1, 1, 2);
    Label5 = capoverso(33, corpo);
    Label5->hide();
    gruppo->addWidget(Label5, r, 0);
    // The row list takes the row label's place: one of the two is shown.
    cmbRanghi = new QComboBox(corpo);
    sceltaDaLista(cmbRanghi);
    cmbRanghi->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    lblRanghi2 = valoreMostrato(corpo, 44);
    gruppo->addWidget(stessoPosto(corpo, cmbRanghi, lblRanghi2, 52), r++, 1);
    cmbRanghi->hide();
    Label32 = capoverso(36, corpo);
    gruppo->addWidget(Label32, r, 0);
    lblRanghiProp = valoreMostrato(corpo, 44);
    gruppo->addWidget(lblRanghiProp, r++, 1);
    gruppo->addWidget(capoverso(34, corpo), r, 0);
    cmbAltezzaPosa = new QComboBox(corpo);
    cmbAltezzaPosa->setEditable(true);
    cmbAltezzaPosa->setInsertPolicy(QComboBox::NoInsert);
    for (int h = 4; h <= 14; ++h) {
        if (h != 13) {
            cmbAltezzaPosa->addItem(QString::number(h));
        }
    }
    cmbAltezzaPosa->setCurrentText(QStringLiteral("6"));
    cmbAltezzaPosa->setFixedWidth(52);
    gruppo->addWidget(cmbAltezzaPosa, r, 1);
    gruppo->addWidget(unita(QStringLiteral("m"), corpo), r++, 2);
    Label2 = capoverso(35, corpo);
    gruppo->addWidget(Label2, r, 0);
    auto* riga = new QHBoxLayout;
    riga->setSpacing(2);
    lblAllineamento = valoreMostrato(corpo, 84);
    lblAllineamento->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette p = lblAllineamento->palette();
    p.setColor(QPalette::Window, Qt::white);
    lblAllineamento->setPalette(p);
    cmdInfo = new QPushButton(QStringLiteral("..."), corpo);
    cmdInfo->setFixedSize(24, 20);
    riga->addWidget(lblAllineamento);
    riga->addWidget(cmdInfo);
    riga->addStretch();
    gruppo->addLayout(riga, r++, 1, 1, 3);
    costruisciMotore(gruppo, r, corpo);
    return gruppo;
}

void mDatiVentilari::costruisciMotore(QGridLayout* gruppo, int r, QWidget* corpo) {
    gruppo->addWidget(capoverso(37, corpo), r, 0);
    cmbPolMotore = new grid::DataCombo(corpo);
    cmbPolMotore->setEditable(true);
    cmbPolMotore->setInsertPolicy(QComboBox::NoInsert);
    cmbPolMotore->setFixedWidth(52);
    gruppo->addWidget(cmbPolMotore, r, 1);
    gruppo->addWidget(didascalia(38, corpo), r++, 2, 1, 2);
    lblGiri = valoreMostrato(corpo, 44);
    gruppo->addWidget(lblGiri, r, 1);
    gruppo->addWidget(didascalia(39, corpo), r++, 2, 1, 2);
    gruppo->addWidget(capoverso(40, corpo), r, 0);
    cmbRicircoli = new grid::DataCombo(corpo);
    cmbRicircoli->setEditable(true);
    cmbRicircoli->setInsertPolicy(QComboBox::NoInsert);
    cmbRicircoli->setFixedWidth(52);
    gruppo->addWidget(cmbRicircoli, r, 1);
    gruppo->addWidget(didascalia(41, corpo), r++, 2, 1, 2);
    gruppo->setRowStretch(r, 1);
    // Wide enough that no caption needs more than two lines in any language, whatever the font's width:
    // the rows have no height to spare for a third.
    gruppo->setColumnMinimumWidth(0, 124);
    for (int riga = 0; riga < gruppo->rowCount(); ++riga) {
        if (QLayoutItem* voce = gruppo->itemAtPosition(riga, 0);
            voce != nullptr && voce->widget() != nullptr) {
            voce->widget()->setMaximumWidth(136);
        }
    }
    // The rows a series or a position hides keep their place, so that the column does not move
    // under the mouse when the user picks another position.
    for (QWidget* w :
         {static_cast<QWidget*>(Label5), cmbRanghi->parentWidget(), static_cast<QWidget*>(Label32),
          static_cast<QWidget*>(lblRanghiProp), static_cast<QWidget*>(Label2),
          static_cast<QWidget*>(lblAllineamento), static_cast<QWidget*>(cmdInfo)}) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }
}

void mDatiVentilari::costruisciRisultati() {
    // caption | value | a fixed column for the unit and what follows it (throw direction, signal)
    auto* g = new QGridLayout(frmRisultati);
    g->setContentsMargins(6, 2, 4, 2);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    int riga = 0;
    const int larghezzaValore = fontMetrics().horizontalAdvance(QStringLiteral("99999999")) + 10;
    const auto valore = [&](QLabel*& etichetta, QLabel* didascalia, const QString& unitaTesto) {
        g->addWidget(didascalia, riga, 0);
        // Wide enough for an output of millions of watts, which is never cut.
        const int larghezza = qMax(54, larghezzaValore);
        etichetta = valoreMostrato(frmRisultati, larghezza);
        etichetta->setFixedWidth(larghezza);
        g->addWidget(etichetta, riga, 1, Qt::AlignVCenter);
        auto* coda = new QWidget(frmRisultati);
        coda->setFixedWidth(98);
        auto* l = new QHBoxLayout(coda);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(4);
        if (!unitaTesto.isEmpty()) {
            l->addWidget(unita(unitaTesto, coda));
        }
        g->addWidget(coda, riga++, 2);
        return l;
    };
    // What follows a value in its row: a signal, a word or a unit of its own.
    const auto segue = [](QHBoxLayout* coda, QLabel* dopo) {
        coda->addWidget(dopo);
        coda->addStretch();
    };
    valore(lblResaTot, capoverso(54, frmRisultati), QStringLiteral("W"))->addStretch();
    imgFabbisogno = new QLabel(frmRisultati);
    imgFabbisogno->setFixedSize(16, 16);
    segue(valore(Label14, capoverso(55, frmRisultati), QStringLiteral("W")), imgFabbisogno);
    valore(lblResaVtl, capoverso(56, frmRisultati), QStringLiteral("W"))->addStretch();
    valore(lblTAria, capoverso(57, frmRisultati), QStringLiteral("°C"))->addStretch();
    Label23 = didascalia(59, frmRisultati);
    segue(valore(txtLancio, capoverso(58, frmRisultati), QStringLiteral("m -")), Label23);
    Label35 = capoverso(61, frmRisultati);
    valore(Label36, Label35, QStringLiteral("kg/h"))->addStretch();
    Label38 = capoverso(62, frmRisultati);
    Label37 = unita(QStringLiteral("daPa"), frmRisultati);
    segue(valore(lblDPVtl, Label38, QString()), Label37);
    valore(Label42, capoverso(63, frmRisultati), QStringLiteral("m³/h"))->addStretch();
    // The sound level's unit names the distance it holds at, in words of the language.
    segue(valore(Label45, capoverso(64, frmRisultati), QString()), didascalia(929, frmRisultati));
    imgRicircoli = new QLabel(frmRisultati);
    imgRicircoli->setFixedSize(16, 16);
    segue(valore(lblNRic, capoverso(65, frmRisultati), QString()), imgRicircoli);
    g->setColumnStretch(0, 1);
    g->setRowStretch(riga, 1);
}

void mDatiVentilari::costruisciCalcoli() {
    auto* l = new QVBoxLayout(frmCalcoli);
    l->setContentsMargins(6, 2, 6, 4);
    l->setSpacing(1);
    for (int i = 0; i < 4; ++i) {
        optCalcoli[i] = new QRadioButton(frmCalcoli);
        modLingua::impostaNumeroTesto(optCalcoli[i], 43 + i);
        l->addWidget(optCalcoli[i]);
        connect(optCalcoli[i], &QRadioButton::clicked, this,
                [this, i] { comando([this, i] { optCalcoli_Click(i); }); });
    }
    optCalcoli[0]->setChecked(true);

    auto* sotto = new QHBoxLayout;
    sotto->setContentsMargins(0, 4, 0, 0);
    sotto->setSpacing(8);
    auto* dati = new QGridLayout;
    dati->setHorizontalSpacing(4);
    dati->setVerticalSpacing(3);
    dati->addWidget(capoverso(47, frmCalcoli), 0, 0);
    lblGrandezza = valoreMostrato(frmCalcoli, 40);
    cmbGrandezza = new QComboBox(frmCalcoli);
    cmbGrandezza->setEditable(true);
    cmbGrandezza->setInsertPolicy(QComboBox::NoInsert);
    cmbGrandezza->setCurrentText(QStringLiteral("0"));
    dati->addWidget(stessoPosto(frmCalcoli, lblGrandezza, cmbGrandezza, 48), 0, 1);
    dati->addWidget(capoverso(48, frmCalcoli), 0, 2);
    lblNVentilari = valoreMostrato(frmCalcoli, 40);
    txtNVentilari = new QLineEdit(frmCalcoli);
    txtNVentilari->setAlignment(Qt::AlignRight);
    dati->addWidget(stessoPosto(frmCalcoli, lblNVentilari, txtNVentilari, 48), 0, 3);
    dati->addWidget(capoverso(49, frmCalcoli), 1, 0);
    lblFile = valoreMostrato(frmCalcoli, 40);
    dati->addWidget(lblFile, 1, 1);
    dati->addWidget(capoverso(50, frmCalcoli), 1, 2);
    lblFileImp = valoreMostrato(frmCalcoli, 40);
    dati->addWidget(lblFileImp, 1, 3);
    dati->setColumnStretch(0, 1);
    dati->setColumnStretch(2, 1);
    sotto->addLayout(dati, 1);
    sotto->addWidget(costruisciModello(), 1);
    l->addLayout(sotto);
}

QWidget* mDatiVentilari::costruisciModello() {
    // The model: given by speed (modes 2 and 3) or chosen by the automatic mode; one place.
    frmInputModello = new QFrame(frmCalcoli);
    auto* g = new QGridLayout(frmInputModello);
    g->setContentsMargins(2, 2, 2, 2);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    g->addWidget(capoverso(51, frmInputModello), 0, 0, 1, 2);
    cmbVelocita = new QComboBox(frmInputModello);
    sceltaDaLista(cmbVelocita);
    cmbVelocita->setMinimumWidth(110);
    g->addWidget(cmbVelocita, 0, 2);
    lblGiri1 = valoreMostrato(frmInputModello, 60);
    g->addWidget(lblGiri1, 1, 0);
    g->addWidget(capoverso(52, frmInputModello), 1, 1);
    lblModello1 = valoreMostrato(frmInputModello, 90);
    lblModello1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->addWidget(lblModello1, 1, 2);
    g->setColumnStretch(1, 1);

    frnSceltaAutomModello = new QFrame(frmCalcoli);
    auto* h = new QHBoxLayout(frnSceltaAutomModello);
    h->setContentsMargins(2, 2, 2, 2);
    h->setSpacing(4);
    h->addWidget(didascalia(413, frnSceltaAutomModello));
    lblModello = valoreMostrato(frnSceltaAutomModello, 96);
    lblModello->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->addWidget(lblModello);
    h->addStretch();
    return stessoPosto(frmCalcoli, frmInputModello, frnSceltaAutomModello, 0);
}

void mDatiVentilari::collegaCampi() {
    // The clicks: a pick in a list runs its rule; a text put in by code runs none.
    connect(cmbPosizione, &QComboBox::activated, this,
            [this](int i) { comando([this, i] { cmbPosizione_Click(i); }); });
    connect(cmbRanghi, &QComboBox::activated, this, [this] { comando([this] { cmbRanghi_Click(); }); });
    connect(cmbGrandezza, &QComboBox::activated, this, [this] { comando([this] { cmbGrandezza_Click(); }); });
    connect(cmbVelocita, &QComboBox::activated, this, [this] { comando([this] { cmbVelocita_Click(); }); });
    connect(cmbPolMotore, &QComboBox::activated, this, [this] { comando([this] { cmbPolMotore_Click(); }); });
    connect(cmbAltezzaPosa, &QComboBox::activated, this,
            [this] { comando([this] { cmbAltezzaPosa_Click(); }); });
    for (QWidget* w : {static_cast<QWidget*>(cmbAltezzaPosa), static_cast<QWidget*>(cmbPolMotore),
                       static_cast<QWidget*>(cmbRicircoli), static_cast<QWidget*>(txtNVentilari)}) {
        w->installEventFilter(this);
    }
    for (QLineEdit* casella : {cmbPolMotore->lineEdit(), cmbRicircoli->lineEdit(), txtNVentilari}) {
        connect(casella, &QLineEdit::returnPressed, this, [this, casella] {
            QWidget* campo =
                casella == txtNVentilari ? static_cast<QWidget*>(txtNVentilari) : casella->parentWidget();
            comando([this, campo] { campoLasciato(campo); });
        });
    }
    // A typed pole count or mounting height is an input of the results already while it is typed.
    for (QLineEdit* casella : {cmbPolMotore->lineEdit(), cmbAltezzaPosa->lineEdit()}) {
        connect(casella, &QLineEdit::textEdited, this, [this] { comando([this] { segnaModificato(); }); });
    }
    connect(cmbAltezzaPosa->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { comando([this] { cmbAltezzaPosa_LostFocus(); }); });
    connect(cmbRicircoli, &QComboBox::activated, this, [this] { comando([this] { cmbRicircoli_Click(); }); });
    connect(cmbRicircoli->lineEdit(), &QLineEdit::textEdited, this,
            [this] { comando([this] { cmbRicircoli_Change(); }); });
    connect(txtNVentilari, &QLineEdit::textEdited, this, [this] { comando([this] { ingressoCambiato(); }); });
    connect(cmdInfo, &QPushButton::clicked, this, [this] { comando([this] { cmdInfo_Click(); }); });
    connect(tlbOpzioni, &sdBar::BtnClick, this,
            [this](qint16 i, const QString& chiave) { tlbOpzioni_BtnClick(i, chiave); });
}

void mDatiVentilari::comando(const std::function<void()>& corpo) {
    if (occupato_ || !caricato_ || !dbDatiVentilari_) {
        return;
    }
    occupato_ = true;
    runCommand(corpo);
    occupato_ = false;
}

// ------------------------------------------------------------------ job data

QVariant mDatiVentilari::generale(const QString& campo) const {
    return JobDatabase::DatiGenerali::read(*lavoro_).value(campo);
}

double mDatiVentilari::numeroGenerale(const QString& campo) const {
    return JobDatabase::DatiGenerali::read(*lavoro_).number(campo);
}

int mDatiVentilari::linguaLavoro() const {
    return JobDatabase::OffsetLinguaLavoro(*lavoro_);
}

QString mDatiVentilari::testoLavoro(int numero) const {
    return modLingua::TestoInLingua(numero, linguaLavoro());
}

std::int16_t mDatiVentilari::poli() const {
    return CInt(dbDatiVentilari_->number(QStringLiteral("PolaritaMotore")));
}

// ------------------------------------------------------------------ loading

void mDatiVentilari::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (caricato_) {
        return;
    }
    caricato_ = true;
    occupato_ = true;
    runCommand([this] { Form_Load(); });
    // The catalogue apart: a missing catalogue is reported and the group can still be edited.
    runCommand([this] { caricaArchivio(); });
    occupato_ = false;
    // The first activation once the window is up, so that its boxes sit over it.
    QTimer::singleShot(0, this, [this] { comando([this] { Form_Activate(); }); });
}

void mDatiVentilari::Form_Load() {
    primaAttivazione_ = true;
    // Loading: the controls' handlers leave the group alone until it is shown.
    inCaricamento_ = true;

    // The side bar.
    tlbOpzioni->setNumBottoni(5);
    const int titoli[6] = {68, 70, 73, 75, 76, 77};
    const int suggerimenti[6] = {69, 71, 72, 74, 0, 0};
    for (int i = 0; i < 6; ++i) {
        const QPixmap immagine = ImmaginiBarra::immagine(static_cast<ImmaginiBarra::Comando>(i));
        tlbOpzioni->xAddBottone(qint16(i), Testo(titoli[i]),
                                suggerimenti[i] != 0 ? Testo(suggerimenti[i]) : QString(), immagine,
                                immagine);
    }
    tlbOpzioni->Refresh();
    tlbOpzioni->setCaptionTitle(Testo(377));

    // The job's rows, and the caller's rows on the same connection.
    if (righeChiamante_ == nullptr) {
        throw AppError(ErrorCodes::InvalidArgument,
                       QStringLiteral("Nessun elenco di ventilari per la finestra"));
    }
    lavoro_ = JobDatabase::open(piano_.percorsi().NomeFileLavoro);
    dbDatiVentilari_ = std::make_unique<RowBinding>(lavoro_, QStringLiteral("DatiVentilari"));
    dbDatiVentilari_->bind(campiGruppo());
    dbDatiZone_ = std::make_unique<RowBinding>(lavoro_, QStringLiteral("DatiZone"));
    dbDatiZone_->bind(campiZona());

    dataVentilariChiamante_ = std::make_unique<RowCursor>(righeChiamante_, lavoro_,
                                                          QStringLiteral("DatiVentilari"), rigaChiamante_);
    dataVentilariChiamante_->follow(selezioneChiamante_);
    dbDatiGraficiVentilari_ = std::make_unique<QSqlQueryModel>();

    // The two model frames share one place (the layout stacks them); both on the button face.
    sfondoPulsante(frnSceltaAutomModello);
    sfondoPulsante(frmInputModello);

    // Nothing to recalculate until an input changes.
    calcolato_ = true;

    // The captions in the program's language.
    modLingua::TraduciForm(this);
    setWindowTitle(Testo(562));
    for (QLabel* l : findChildren<QLabel*>()) {
        if (l->wordWrap()) {
            restringiCapoverso(l);
        }
    }

    // The positions, in the job's language: the entry picked is the text the group stores.
    cmbPosizione->clear();
    cmbPosizione->addItem(testoLavoro(DV::TestoParete));
    cmbPosizione->addItem(testoLavoro(DV::TestoSoffitto));
    cmbPosizione->setCurrentIndex(-1);
}

QList<RowBinding::Campo> mDatiVentilari::campiGruppo() {
    namespace CN = CampiNumerici;
    // Outputs read in whole watts, as the program rounds them, never cut in their box.
    const RowBinding::Formato watt = RowBinding::decimali(0);
    const QByteArray testo = "currentText";
    using RB = RowBinding;
    // What a user types is checked before it is stored: on leaving the box, on Enter and on every write.
    return {
        RB::mostrato(lblPosizione, "Posizione"),
        RB::mostrato(lblSerie2, "Serie"),
        {.control = cmbRanghi, .field = QStringLiteral("Ranghi"), .property = testo},
        RB::mostrato(lblRanghi2, "Ranghi"),
        CN::Campo(cmbAltezzaPosa, "AltezzaPosa", 34, CN::AltezzaPosa, testo),
        RB::mostrato(lblAllineamento, "Allineamento"),
        RB::mostrato(lblRanghiProp, "RangoProposto"),
        CN::Campo(cmbPolMotore, "PolaritaMotore", 37, CN::Poli, testo),
        CN::Campo(cmbRicircoli, "NumeroRicircoli", 40, CN::RicircoliMinimi, testo),
        RB::mostrato(lblGrandezza, "Grandezza"),
        {.control = cmbGrandezza, .field = QStringLiteral("Grandezza"), .property = testo},
        RB::mostrato(lblNVentilari, "NumeroVentilari"),
        CN::Campo(txtNVentilari, "NumeroVentilari", 48, CN::NumeroApparecchi),
        RB::mostrato(lblFile, "NumeroFileTeorico"),
        RB::mostrato(lblFileImp, "NumeroFile"),
        {.control = cmbVelocita, .field = QStringLiteral("Velocita"), .property = testo},
        RB::mostrato(lblModello1, "DescrizioneModello"),
        RB::mostrato(lblResaTot, "ResaTotale", watt),
        RB::mostrato(lblResaVtl, "ResaVtl", watt),
        RB::mostrato(lblTAria, "TAriaUscita"),
        RB::mostrato(txtLancio, "Lancio"),
        RB::mostrato(Label36, "PortataAcqua"),
        RB::mostrato(lblDPVtl, "DP Ventilaro"),
        RB::mostrato(Label42, "PortataAria"),
        RB::mostrato(Label45, "LivSonoro"),
        RB::mostrato(lblNRic, "NumeroRicircoliCalc"),
    };
}

QList<RowBinding::Campo> mDatiVentilari::campiZona() {
    using RB = RowBinding;
    // The sides stay as stored: the calculation reads them as the form shows them.
    return {
        RB::mostrato(lblNumeroZona, "Zona"),
        RB::mostrato(lblDescrizioneZona, "Descrizione"),
        RB::mostrato(lblLatoXZona, "LatoX"),
        RB::mostrato(lblLatoYZona, "LatoY"),
        RB::mostrato(lblVolume, "VolumeZona", RB::decimali(2)),
        RB::mostrato(Label14, "Fabbisogno", RB::decimali(0)),
    };
}

void mDatiVentilari::caricaArchivio() {
    // The choice lists in the program's language (they store numbers), and the models, read once
    // for the whole showing.
    auto archivio =
        std::make_unique<catalogo::Catalogo>(modGenerale::impostazioni().PercorsoArchivioComponenti);
    const int corrente = modGenerale::impostazioni().OffsetLinguaCorrente;
    const QSqlDatabase connessione = archivio->database().connection();
    auto poliModel = std::make_unique<QSqlQueryModel>();
    poliModel->setQuery(catalogo::SqlListaCombo(catalogo::ListaCombo::Poli, corrente), connessione);
    auto ricircoli = std::make_unique<QSqlQueryModel>();
    ricircoli->setQuery(catalogo::SqlListaCombo(catalogo::ListaCombo::Ricircoli, corrente), connessione);
    std::vector<modCalcoli::Modello> tarvo = archivio->ModelliTarvo();
    std::vector<modCalcoli::Modello> quilmen = archivio->ModelliQuilmen();

    // The lists keep the texts the bound combos show.
    cmbPolMotore->bind(poliModel.get(), QStringLiteral("valore"));
    cmbPolMotore->setColonne({{QStringLiteral("valore"), Testo(258)}, {QStringLiteral("Descr"), Testo(13)}});
    cmbRicircoli->bind(ricircoli.get(), QStringLiteral("valore"));
    cmbRicircoli->setColonne({{QStringLiteral("valore"), Testo(711)}, {QStringLiteral("Descr"), Testo(13)}});
    dbDatiCombo_ = std::move(poliModel);
    dbComboRicircoli_ = std::move(ricircoli);
    modelliTarvo_ = std::move(tarvo);
    modelliQuilmen_ = std::move(quilmen);
    archivio_ = std::move(archivio);
}

void mDatiVentilari::Form_Activate() {
    if (!primaAttivazione_) {
        return;
    }
    primaAttivazione_ = false;
    CaricaDatiApparecchio();
    // Steam has no pressure drop on the water side.
    const bool acqua = numeroGenerale(QStringLiteral("Fluido")) == 0;
    modLingua::impostaNumeroTesto(Label35, acqua ? 61 : 846);
    Label35->setText(Testo(acqua ? 61 : 846));
    restringiCapoverso(Label35);
    Label38->setVisible(acqua);
    lblDPVtl->setVisible(acqua);
    Label37->setVisible(acqua);
    inCaricamento_ = false;
    // Draw only for a group that has results.
    AbilitaDisegna();
}

void mDatiVentilari::CaricaDatiApparecchio() {
    // The group's drawn units.
    rileggiDisegnati();

    // The group, after the edits pending on the one shown before.
    RowBinding& v = *dbDatiVentilari_;
    v.commit();
    // Its zone. A group the job lacks leaves both blocks empty and is never replaced by another.
    if (!v.seek(idTermo_)) {
        // Nothing to set up: the rules would only report a group without poles or position.
        dbDatiZone_->clear();
        return;
    }
    if (!v.value(QStringLiteral("id_zona")).isNull()) {
        dbDatiZone_->seek(CLngLng(v.number(QStringLiteral("id_zona"))));
    } else {
        dbDatiZone_->clear();
    }

    // The positions the job's general data allow.
    switch (DV::ImpostazioneDaPosizione(generale(QStringLiteral("PosizioneInstallazione")))) {
    case DV::Impostazione::Libera:
        ImpostaPosizioneLibera();
        break;
    case DV::Impostazione::Parete:
        ImpostaPosizioneParete();
        break;
    case DV::Impostazione::Soffitto:
        ImpostaPosizioneSoffitto();
        break;
    case DV::Impostazione::Nessuna:
        break;
    }

    // A group of the first series always has a size.
    const QString serie = v.value(QStringLiteral("Serie")).toString();
    if (serie == DV::SerieTarvo && v.number(QStringLiteral("Grandezza")) == 0) {
        v.edit({{QStringLiteral("Grandezza"), 1}});
        cmbGrandezza_Click();
    }

    // The option runs its click also when it is selected already.
    selezionaOpzione(CInt(v.number(QStringLiteral("TipoCalcolo"))));

    // The speeds in rpm.
    const int p = poli();
    lblGiri->setText(Testo(DV::TestoGiriPoli(p)));
    if (const int testo = DV::TestoGiriGruppo(CInt(v.number(QStringLiteral("VelocitaInt"))), p)) {
        lblGiri1->setText(Testo(testo));
    }
    completaGruppo();
    AggiornaSemafori();
}

void mDatiVentilari::completaGruppo() {
    RowBinding& v = *dbDatiVentilari_;
    // The alignment.
    const QString allineamento = v.value(QStringLiteral("Allineamento")).toString();
    if (allineamento.isEmpty()) {
        v.edit({{QStringLiteral("Allineamento"), testoLavoro(DV::TestoOrizzontale)}});
        allineamento_ = 0;
    } else {
        allineamento_ = modCalcoli::AllineamentoOrizzontale(allineamento, linguaLavoro()) ? 0 : 1;
    }

    // The mounting height must stay below the room.
    const auto altezza = DV::AltezzaPosaProposta(
        v.number(QStringLiteral("AltezzaPosa")), dbDatiZone_->number(QStringLiteral("Altezza Locale")),
        modCalcoli::PosizioneDaTesto(v.value(QStringLiteral("Posizione")).toString(), linguaLavoro()));
    if (altezza) {
        v.edit({{QStringLiteral("AltezzaPosa"), *altezza}});
    } else {
        v.edit({});
    }

    // Coil rows: at least one in the first series, exactly one with steam.
    if (v.value(QStringLiteral("Serie")).toString() == DV::SerieTarvo &&
        v.number(QStringLiteral("Ranghi")) == 0) {
        v.edit({{QStringLiteral("Ranghi"), 1}, {QStringLiteral("RangoProposto"), 1}});
    }
    if (numeroGenerale(QStringLiteral("Fluido")) == 1) {
        v.edit({{QStringLiteral("Ranghi"), 1}, {QStringLiteral("RangoProposto"), 1}});
    }

    // The poles' click rebuilds the speed list and may change the speed; a two-speed group gets
    // its own back.
    const QString velocita = v.value(QStringLiteral("Velocita")).toString();
    if (!velocita.isEmpty() && !JobDatabase::isJobText(velocita, DV::TestoPrimaVelocita, linguaLavoro())) {
        cmbPolMotore_Click();
        v.edit({{QStringLiteral("Velocita"), velocita}});
        cmbVelocita->setCurrentText(velocita);
    } else {
        cmbPolMotore_Click();
    }
}

void mDatiVentilari::selezionaOpzione(int indice) {
    if (indice < 0 || indice > 3) {
        return; // no option of that number: none is selected, and no click runs
    }
    optCalcoli[indice]->setChecked(true);
    optCalcoli_Click(indice);
}

void mDatiVentilari::selezionaPosizione(int indice) {
    cmbPosizione->setCurrentIndex(indice);
    cmbPosizione_Click(indice);
}

// ------------------------------------------------------------------ position set-ups

void mDatiVentilari::rangoProposto() {
    RowBinding& v = *dbDatiVentilari_;
    if (v.value(QStringLiteral("Serie")).toString() != DV::SerieTarvo) {
        return;
    }
    const auto g = JobDatabase::DatiGenerali::read(*lavoro_);
    const double x = g.number(QStringLiteral("TMandata")) - g.number(QStringLiteral("DT")) / 2 -
                     dbDatiZone_->number(QStringLiteral("Temperatura"));
    v.edit({{QStringLiteral("RangoProposto"),
             modCalcoli::CalcolaRangoProposto(CInt(g.number(QStringLiteral("Fluido"))), poli(), x)}});
}

void mDatiVentilari::controlliRanghi(bool perSerie) {
    const QString serie = dbDatiVentilari_->value(QStringLiteral("Serie")).toString();
    const bool acqua = numeroGenerale(QStringLiteral("Fluido")) == 0;
    if (!perSerie || serie == DV::SerieTarvo) {
        // Water coils come with 1 to 3 rows; steam coils have one, which the label shows.
        Label5->show();
        cmbRanghi->setVisible(acqua);
        lblRanghi2->setVisible(!acqua);
        Label32->show();
        lblRanghiProp->show();
    } else if (serie == DV::SerieQuilmen) {
        for (QWidget* w : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(cmbRanghi),
                           static_cast<QWidget*>(lblRanghi2), static_cast<QWidget*>(Label32),
                           static_cast<QWidget*>(lblRanghiProp)}) {
            w->hide();
        }
    }
}

void mDatiVentilari::ImpostaPosizioneLibera() {
    allineamentoDialogo_.setASoffitto(true);
    lblPosizione->hide();
    cmbPosizione->show();
    RowBinding& v = *dbDatiVentilari_;
    const auto g = JobDatabase::DatiGenerali::read(*lavoro_);
    switch (modCalcoli::PosizioneDaTesto(v.value(QStringLiteral("Posizione")).toString(), linguaLavoro())) {
    case modCalcoli::Posizione::Parete:
        v.edit({{QStringLiteral("Serie"), g.text(QStringLiteral("SerieParete"))}});
        rangoProposto();
        selezionaPosizione(0);
        Label23->setText(Testo(DV::TestoOrizzontale));
        break;
    case modCalcoli::Posizione::Soffitto:
        v.edit({{QStringLiteral("Serie"), g.text(QStringLiteral("SerieSoffitto"))}});
        rangoProposto();
        selezionaPosizione(1);
        Label23->setText(Testo(DV::TestoVerticale));
        break;
    case modCalcoli::Posizione::Altra:
        cmbPosizione->setCurrentIndex(-1);
        break;
    }
    controlliRanghi(true);
}

void mDatiVentilari::ImpostaPosizioneParete() {
    allineamentoDialogo_.setASoffitto(false);
    lblPosizione->show();
    RowBinding& v = *dbDatiVentilari_;
    const auto g = JobDatabase::DatiGenerali::read(*lavoro_);
    v.edit({{QStringLiteral("Posizione"), testoLavoro(DV::TestoParete)},
            {QStringLiteral("Serie"), g.text(QStringLiteral("SerieParete"))}});
    rangoProposto();
    cmbPosizione->hide();
    controlliRanghi(false);
    Label23->setText(Testo(DV::TestoOrizzontale));
    // The group must name a model of the first series.
    if (const auto modello = DV::VerificaModelloParete(
            modelliTarvo_, v.value(QStringLiteral("DescrizioneModello")).toString(),
            CInt(v.number(QStringLiteral("Grandezza"))), CInt(v.number(QStringLiteral("Ranghi"))),
            modCalcoli::ClasseMotore(poli()))) {
        v.edit({{QStringLiteral("DescrizioneModello"), modello->modello},
                {QStringLiteral("Grandezza"), modello->grandezza}});
    }
}

void mDatiVentilari::ImpostaPosizioneSoffitto() {
    allineamentoDialogo_.setASoffitto(true);
    lblPosizione->show();
    RowBinding& v = *dbDatiVentilari_;
    const auto g = JobDatabase::DatiGenerali::read(*lavoro_);
    v.edit({{QStringLiteral("Posizione"), testoLavoro(DV::TestoSoffitto)},
            {QStringLiteral("Serie"), g.text(QStringLiteral("SerieSoffitto"))}});
    rangoProposto();
    cmbPosizione->hide();
    controlliRanghi(true);
    Label2->show();
    lblAllineamento->show();
    cmdInfo->show();
    Label23->setText(Testo(DV::TestoVerticale));
    if (v.value(QStringLiteral("Serie")).toString() != DV::SerieQuilmen) {
        return;
    }
    if (const auto modello = DV::VerificaModelloSoffitto(
            modelliQuilmen_, v.value(QStringLiteral("DescrizioneModello")).toString(),
            CInt(v.number(QStringLiteral("Grandezza"))), modCalcoli::ClasseMotore(poli()))) {
        v.edit({{QStringLiteral("DescrizioneModello"), modello->modello},
                {QStringLiteral("Grandezza"), modello->grandezza}});
    }
}

void mDatiVentilari::CercaModello() {
    RowBinding& v = *dbDatiVentilari_;
    const QString serie = v.value(QStringLiteral("Serie")).toString();
    // Only the two series have models to search.
    if (serie != DV::SerieTarvo && serie != DV::SerieQuilmen) {
        return;
    }
    const bool primaSerie = serie == DV::SerieTarvo;
    const int velocita = DV::CodiceVelocita(cmbVelocita->currentText(), linguaLavoro());
    if (velocita == 0) {
        return;
    }
    const std::int16_t p = poli();
    const modCalcoli::Modello* trovato = DV::CercaModello(
        primaSerie ? modelliTarvo_ : modelliQuilmen_, primaSerie, CInt(v.number(QStringLiteral("Grandezza"))),
        modCalcoli::ClasseMotore(p), velocita, CInt(v.number(QStringLiteral("Ranghi"))));
    if (trovato == nullptr) {
        return;
    }
    lblModello1->setText(trovato->modello);
    if (const int testo = DV::TestoGiriModello(velocita, p)) {
        lblGiri1->setText(Testo(testo));
    }
}

// ------------------------------------------------------------------ bar and closing

bool mDatiVentilari::AggiornaRecordCorrente() {
    dataVentilariChiamante_->commit();
    dataVentilariChiamante_->refresh();
    return true;
}

void mDatiVentilari::tlbOpzioni_BtnClick(qint16 Indexbtn, const QString& /*chiave*/) {
    comando([this, Indexbtn] {
        switch (Indexbtn) {
        case 0:
            AggiornaRecordCorrente();
            close();
            break;
        case 1:
            muovi(false);
            break;
        case 2:
            muovi(true);
            break;
        case 3:
            if (ApriCopiaDati()) {
                dbDatiVentilari_->reload();
                ImpostaComboPosizione();
                // The copied settings were not calculated with the results the group held.
                ingressoCambiato();
            }
            tlbOpzioni->setBottoneAbilitato(5, false);
            break;
        case 4:
            calcola();
            break;
        case 5:
            // The plan is redrawn after the command however it ended.
            emit ApparecchiCambiati(DisegnaApparecchi());
            break;
        default:
            break;
        }
    });
}

void mDatiVentilari::muovi(bool avanti) {
    AggiornaRecordCorrente();
    RowCursor& c = *dataVentilariChiamante_;
    if (avanti ? c.eof() : c.bof()) {
        calcolato_ = true;
        return;
    }
    avanti ? c.moveNext() : c.movePrevious();
    if (avanti ? c.eof() : c.bof()) {
        // Past the end: back onto the last (first) group, which the form still shows.
        avanti ? c.moveLast() : c.moveFirst();
    } else {
        inCaricamento_ = true;
        idTermo_ = c.key();
        CaricaDatiApparecchio();
        inCaricamento_ = false;
    }
    AbilitaDisegna();
    calcolato_ = true;
}

void mDatiVentilari::calcola() {
    // A refused text ends the command: the calculation would otherwise run on the stored value.
    if (!dbDatiVentilari_->verificaTutti()) {
        return;
    }
    dbDatiVentilari_->commit();
    // The zone must be fit for a calculation.
    const RowBinding& z = *dbDatiZone_;
    if (z.number(QStringLiteral("VolumeZona")) <= 0) {
        messageBox(Testo(81) + QLatin1Char('\n') + Testo(82), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    // The zone form takes temperatures down to -30 °C; the rating only those above 0 °C.
    if (z.number(QStringLiteral("Temperatura")) <= 0) {
        messageBox(Testo(81) + QLatin1Char('\n') +
                       Testo(914).arg(generalFormat(z.number(QStringLiteral("Temperatura"))),
                                      QStringLiteral("0"), QStringLiteral("50")),
                   {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    if (z.number(QStringLiteral("Fabbisogno")) <= 0) {
        messageBox(Testo(81) + QLatin1Char('\n') + Testo(83), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    int modo = -1;
    for (int i = 0; i < 4 && modo < 0; ++i) {
        if (optCalcoli[i]->isChecked()) {
            modo = i;
        }
    }
    // The mode's checks come before the question, so that a refused launch asks nothing.
    if (modo >= 0 && !controllaIngressi(modo)) {
        return;
    }
    // Refusing the erase calculates nothing; closing then asks nothing either.
    if (!ConfermaCancellazioneDisegno()) {
        calcolato_ = true;
        return;
    }
    // One plan step: the rating, and the old units erased only once there is a new result to replace
    // them. A refusal of the engine or a failure (of a row or of a drawing write) leaves the units,
    // their drawing and the rows as they were.
    Cancellati cancellati;
    {
        // Declared first, so the redraw comes after the step is put back.
        const Annullato ridisegna(*this);
        PlanStep passo(lavoro_, disegniDelPasso());
        const Occupato inCalcolo(calcolando_);
        bool nuovo = false;
        switch (modo) {
        case 0:
            nuovo = EseguiSceltaAutomatica();
            break;
        case 1:
            nuovo = EseguiCalcoloGrandezza();
            break;
        case 2:
            nuovo = EseguiCalcoloNumero();
            break;
        case 3:
            nuovo = EseguiCalcoloResa();
            break;
        default:
            break;
        }
        if (nuovo) {
            cancellati = CancellaApparecchiDisegnati();
        }
        passo.commit();
        ridisegna.fatto();
    }
    dbDatiVentilari_->reload();
    if (cancellati.eseguita) {
        emit ApparecchiCambiati(cancellati.tubi);
    }
    AbilitaDisegna();
    AggiornaSemafori();
    // The results stand for the inputs shown.
    calcolato_ = true;
}

void mDatiVentilari::reject() {
    close();
}

bool mDatiVentilari::Form_QueryUnload() {
    // A refused text is told before the question, and the stored value goes with the window.
    dbDatiVentilari_->verificaTutti();
    AggiornaRecordCorrente();
    if (calcolato_) {
        return true;
    }
    return messageBox(Testo(79) + QLatin1Char('\n') + Testo(80), Testo(67), MsgBox::YesNo) == MsgBox::Yes;
}

void mDatiVentilari::closeEvent(QCloseEvent* event) {
    if (caricato_ && dbDatiVentilari_ && dataVentilariChiamante_) {
        const bool era = occupato_;
        occupato_ = true;
        bool chiudi = true;
        runCommand([&] { chiudi = Form_QueryUnload(); });
        if (chiudi) {
            // The edits pending in the controls go with the window, as when leaving a row.
            runCommand([this] { dbDatiVentilari_->commit(); });
        }
        occupato_ = era;
        if (!chiudi) {
            event->ignore();
            return;
        }
    }
    scarica();
    event->accept();
    done(QDialog::Rejected);
}

bool mDatiVentilari::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window coming up (a message box, the combo's list) is no leaving of the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == cmbAltezzaPosa) {
                comando([this] { cmbAltezzaPosa_LostFocus(); });
            } else if (auto* campo = qobject_cast<QWidget*>(watched)) {
                comando([this, campo] { campoLasciato(campo); });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void mDatiVentilari::scarica() {
    caricato_ = false;
    primaAttivazione_ = false;
    dataVentilariChiamante_.reset();
    dbDatiVentilari_.reset();
    dbDatiZone_.reset();
    dbDatiGraficiVentilari_.reset();
    lavoro_.reset();
    // The catalogue lists stay with their combos until the next showing replaces them.
}

// ------------------------------------------------------------------ lists and field rules

void mDatiVentilari::segnaModificato() {
    tlbOpzioni->setBottoneAbilitato(5, false);
    ingressoCambiato();
}

void mDatiVentilari::ingressoCambiato() {
    // Loading a group and the calculation's own steps change no input.
    if (inCaricamento_ || calcolando_) {
        return;
    }
    calcolato_ = false;
    svuotaRisultati();
}

void mDatiVentilari::campoLasciato(QWidget* campo) {
    RowBinding& v = *dbDatiVentilari_;
    if (!v.verifica(campo)) {
        return;
    }
    // The count and the minimum air changes have no rule of their own: what was typed is stored as
    // the field is left. The poles wait for the next write, which runs their rule first.
    if (campo == txtNVentilari || campo == cmbRicircoli) {
        v.commit();
    }
}

void mDatiVentilari::svuotaRisultati() {
    RowBinding& v = *dbDatiVentilari_;
    if (!v.hasRow()) {
        return;
    }
    RowBinding::Values vuoti;
    for (const QString& campo : DV::CampiRisultato) {
        if (!v.value(campo).isNull()) {
            vuoti.append({campo, QVariant()});
        }
    }
    if (vuoti.isEmpty()) {
        return;
    }
    // The results only: a field still being typed is written when the user leaves it.
    v.editOnly(vuoti);
    AbilitaDisegna();
    AggiornaSemafori();
}

QString mDatiVentilari::serie() const {
    return dbDatiVentilari_->value(QStringLiteral("Serie")).toString();
}

void mDatiVentilari::RiempiComboGrandezza(int grandezza) {
    if (cmbPolMotore->currentText().isEmpty()) {
        messageBox(Testo(101), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    if (serie().isEmpty()) {
        messageBox(Testo(102), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    cmbGrandezza->clear();
    const std::vector<int> grandezze = RV::ElencoGrandezze(serie(), poli());
    if (grandezze.empty()) {
        return;
    }
    for (int g : grandezze) {
        cmbGrandezza->addItem(QString::number(g));
    }
    // The size is shown and stored even when the new list lacks it.
    cmbGrandezza->setCurrentText(QString::number(grandezza));
    dbDatiVentilari_->edit({{QStringLiteral("Grandezza"), grandezza}});
}

void mDatiVentilari::riempiVelocita(const QString& data, bool daPoli) {
    cmbVelocita->clear();
    const QString s = serie();
    const std::int16_t p = poli();
    const std::vector<int> voci =
        RV::VociVelocita(s, p, CInt(dbDatiVentilari_->number(QStringLiteral("Grandezza"))));
    for (int numero : voci) {
        cmbVelocita->addItem(testoLavoro(numero));
    }
    const int lingua = linguaLavoro();
    const auto scelta =
        daPoli ? RV::VelocitaDaPoli(voci, data, lingua) : RV::VelocitaData(voci, s, p, data, lingua);
    if (!scelta) {
        return;
    }
    // Shown, and held for the caller's next save.
    cmbVelocita->setCurrentIndex(cmbVelocita->findText(scelta->testo));
    cmbVelocita->setCurrentText(scelta->testo);
    dbDatiVentilari_->stage(
        {{QStringLiteral("Velocita"), scelta->testo}, {QStringLiteral("VelocitaInt"), scelta->codice}});
}

void mDatiVentilari::RiempiComboVelocita(const QString& velocita) {
    riempiVelocita(velocita, false);
}

void mDatiVentilari::RiempiComboVelocitaDaPoli(const QString& velocita) {
    riempiVelocita(velocita, true);
}

int mDatiVentilari::IndiceVelocita(int codice, int poli) const {
    return RV::IndiceVelocita(serie(), codice, poli);
}

void mDatiVentilari::cmbGrandezza_Click() {
    RowBinding& v = *dbDatiVentilari_;
    if (const auto grandezza = RV::GrandezzaDaTesto(cmbGrandezza->currentText())) {
        v.edit({{QStringLiteral("Grandezza"), *grandezza}});
    } else {
        // A text that is no size keeps the stored one, also at the next save.
        cmbGrandezza->setCurrentText(
            RowModel::displayText(v.value(QStringLiteral("Grandezza")), TableFields::Kind::Integer));
    }
    RiempiComboVelocita(testoLavoro(DV::TestoPrimaVelocita));
    // The first speed, as a pick of the user's: its click stores it.
    if (cmbVelocita->count() > 0) {
        cmbVelocita->setCurrentIndex(0);
        cmbVelocita_Click();
    }
    CercaModello();
    tlbOpzioni->setBottoneAbilitato(5, false);
    ingressoCambiato();
}

void mDatiVentilari::cmbRanghi_Click() {
    dbDatiVentilari_->commit();
    CercaModello();
    tlbOpzioni->setBottoneAbilitato(5, false);
    ingressoCambiato();
}

void mDatiVentilari::cmbVelocita_Click() {
    CercaModello();
    ingressoCambiato();
    const QString testo = cmbVelocita->currentText();
    if (testo.isEmpty()) {
        return;
    }
    RowBinding::Values campi;
    if (const int codice = DV::CodiceVelocita(testo, linguaLavoro())) {
        campi = {{QStringLiteral("VelocitaInt"), codice},
                 {QStringLiteral("Velocita"), testoLavoro(DV::TestoPrimaVelocita + codice - 1)}};
        if (const int giri = DV::TestoGiriModello(codice, poli())) {
            lblGiri1->setText(Testo(giri));
        }
    }
    dbDatiVentilari_->edit(campi);
}

void mDatiVentilari::cmbPolMotore_Click() {
    // The pole count picked is stored before the rule reads it.
    RowBinding& v = *dbDatiVentilari_;
    v.commit();
    const QString testoPoli = cmbPolMotore->currentText();
    // The speeds in rpm of the poles typed or picked.
    if (const auto giri = RV::GiriDaPoli(testoPoli, CInt(v.number(QStringLiteral("VelocitaInt"))))) {
        lblGiri1->setText(Testo(giri->velocita));
        lblGiri->setText(Testo(giri->motore));
    }
    // The proposed coil rows, from the mean water temperature's margin over the room's.
    const auto g = JobDatabase::DatiGenerali::read(*lavoro_);
    const double x = g.number(QStringLiteral("TMandata")) - g.number(QStringLiteral("DT")) / 2 -
                     dbDatiZone_->number(QStringLiteral("Temperatura"));
    v.edit({{QStringLiteral("RangoProposto"),
             modCalcoli::CalcolaRangoProposto(CInt(g.number(QStringLiteral("Fluido"))),
                                              CInt(modGenerale::ValoreNumerico(testoPoli)), x)}});
    // A size the poles allow.
    if (const auto grandezza =
            RV::GrandezzaPerPoli(serie(), poli(), CInt(v.number(QStringLiteral("Grandezza"))))) {
        v.edit({{QStringLiteral("Grandezza"), *grandezza}});
    }
    // The lists and the model that follow from the poles.
    RiempiComboGrandezza(CInt(v.number(QStringLiteral("Grandezza"))));
    RiempiComboVelocitaDaPoli(v.value(QStringLiteral("Velocita")).toString());
    CercaModello();
    v.commit();
    segnaModificato();
}

void mDatiVentilari::cmbPosizione_Click(int indice) {
    RowBinding& v = *dbDatiVentilari_;
    const auto g = JobDatabase::DatiGenerali::read(*lavoro_);
    const bool acqua = g.number(QStringLiteral("Fluido")) == 0;
    const auto righe = [&](bool mostrate) {
        Label5->setVisible(mostrate);
        cmbRanghi->setVisible(mostrate && acqua);
        lblRanghi2->setVisible(mostrate && !acqua);
        Label32->setVisible(mostrate);
        lblRanghiProp->setVisible(mostrate);
    };
    const auto allineamento = [&] {
        Label2->show();
        lblAllineamento->show();
        cmdInfo->show();
    };
    if (indice == 1) {
        const QString serieSoffitto = g.text(QStringLiteral("SerieSoffitto"));
        righe(serieSoffitto != DV::SerieQuilmen);
        RowBinding::Values campi = {{QStringLiteral("Serie"), serieSoffitto},
                                    {QStringLiteral("Posizione"), testoLavoro(DV::TestoSoffitto)}};
        if (serieSoffitto == DV::SerieTarvo && v.number(QStringLiteral("Ranghi")) == 0) {
            campi.append({QStringLiteral("Ranghi"), 1});
        }
        // No series has a size 10 under the ceiling.
        if (v.number(QStringLiteral("Grandezza")) == 10) {
            campi.append({QStringLiteral("Grandezza"), 9});
        }
        v.edit(campi);
        allineamentoDialogo_.setASoffitto(true);
        allineamento();
        Label23->setText(Testo(DV::TestoVerticale));
    } else if (indice == 0) {
        righe(true);
        RowBinding::Values campi = {{QStringLiteral("Serie"), g.text(QStringLiteral("SerieParete"))},
                                    {QStringLiteral("Posizione"), testoLavoro(DV::TestoParete)}};
        if (v.number(QStringLiteral("Ranghi")) == 0) {
            campi.append({QStringLiteral("Ranghi"), 1});
        }
        if (v.number(QStringLiteral("Grandezza")) == 0) {
            campi.append({QStringLiteral("Grandezza"), 1});
        }
        v.edit(campi);
        allineamentoDialogo_.setASoffitto(false);
        allineamento();
        Label23->setText(Testo(DV::TestoOrizzontale));
    }
    // Whatever the entry, also with none.
    v.commit();
    RiempiComboGrandezza(CInt(v.number(QStringLiteral("Grandezza"))));
    RiempiComboVelocitaDaPoli(v.value(QStringLiteral("Velocita")).toString());
    CercaModello();
    v.commit();
    segnaModificato();
}

void mDatiVentilari::cmbAltezzaPosa_Click() {
    segnaModificato();
}

void mDatiVentilari::cmbAltezzaPosa_LostFocus() {
    // A text that is no height in range is refused before it is compared with the room.
    if (!dbDatiVentilari_->verifica(cmbAltezzaPosa)) {
        return;
    }
    const double h = modGenerale::ValoreNumerico(cmbAltezzaPosa->currentText());
    const double locale = dbDatiZone_->number(QStringLiteral("Altezza Locale"));
    if (h < locale) {
        return;
    }
    // Equal heights are refused too: the units hang below the ceiling.
    messageBox(Testo(66), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
    dbDatiVentilari_->edit({{QStringLiteral("AltezzaPosa"), locale - 1}});
}

void mDatiVentilari::cmbRicircoli_Change() {
    segnaModificato();
}

void mDatiVentilari::cmbRicircoli_Click() {
    AggiornaSemafori();
}

void mDatiVentilari::cmdInfo_Click() {
    if (const auto scelta = allineamentoDialogo_.Chiedi(allineamento_, this)) {
        allineamento_ = *scelta;
    }
    // Also when the dialog was closed without OK: the stored text is written again from the flag.
    ingressoCambiato();
    calcolato_ = false;
    dbDatiVentilari_->edit({{QStringLiteral("Allineamento"),
                             testoLavoro(allineamento_ == 0 ? DV::TestoOrizzontale : DV::TestoVerticale)}});
}

void mDatiVentilari::optCalcoli_Click(int indice) {
    using Righe = RV::ControlliModo::Righe;
    RowBinding& v = *dbDatiVentilari_;
    const auto g = JobDatabase::DatiGenerali::read(*lavoro_);
    const bool datoModello = indice == 2 || indice == 3;
    if (datoModello) {
        RiempiComboGrandezza(CInt(modGenerale::ValoreNumerico(cmbGrandezza->currentText())));
        RiempiComboVelocita(cmbVelocita->currentText());
    }
    const bool aParete = JobDatabase::isJobText(v.value(QStringLiteral("Posizione")).toString(),
                                                DV::TestoParete, linguaLavoro());
    const RV::ControlliModo c =
        RV::ControlliDelModo(indice, aParete, g.text(QStringLiteral("SerieSoffitto")) == DV::SerieQuilmen,
                             serie() == DV::SerieTarvo);
    txtNVentilari->setVisible(c.numeroModificabile);
    lblNVentilari->setVisible(!c.numeroModificabile);
    cmbGrandezza->setVisible(c.grandezzaModificabile);
    lblGrandezza->setVisible(!c.grandezzaModificabile);
    if (c.inputModello) {
        frnSceltaAutomModello->hide();
        frmInputModello->show();
    }
    const bool acqua = g.number(QStringLiteral("Fluido")) == 0;
    switch (c.righe) {
    case Righe::ListaOEtichetta:
        cmbRanghi->setVisible(acqua);
        lblRanghi2->setVisible(!acqua);
        break;
    case Righe::Nascoste:
        cmbRanghi->hide();
        lblRanghi2->hide();
        break;
    case Righe::Mostrate:
        Label5->show();
        cmbRanghi->setVisible(acqua);
        lblRanghi2->setVisible(!acqua);
        break;
    case Righe::TutteNascoste:
        Label5->hide();
        cmbRanghi->hide();
        lblRanghi2->hide();
        break;
    }
    if (datoModello) {
        RiempiComboVelocita(cmbVelocita->currentText());
        CercaModello();
    }
    v.edit({{QStringLiteral("TipoCalcolo"), indice}});
    if (!inCaricamento_) {
        calcolato_ = false;
        // The results were calculated in the other mode.
        ingressoCambiato();
    }
}

void mDatiVentilari::ImpostaComboPosizione() {
    if (DV::ImpostazioneDaPosizione(generale(QStringLiteral("PosizioneInstallazione"))) !=
        DV::Impostazione::Libera) {
        return;
    }
    switch (modCalcoli::PosizioneDaTesto(dbDatiVentilari_->value(QStringLiteral("Posizione")).toString(),
                                         linguaLavoro())) {
    case modCalcoli::Posizione::Parete:
        selezionaPosizione(0);
        break;
    case modCalcoli::Posizione::Soffitto:
        selezionaPosizione(1);
        break;
    case modCalcoli::Posizione::Altra:
        break;
    }
}

// ------------------------------------------------------------------ launchers and signals

void mDatiVentilari::AbilitaDisegna() {
    tlbOpzioni->setBottoneAbilitato(5, LanciCalcolo::DisegnoAbilitato(lblResaTot->text()));
}

void mDatiVentilari::AggiornaSemafori() {
    const RowBinding& v = *dbDatiVentilari_;
    const auto semaforo = [this](QLabel* immagine, bool rosso) {
        immagine->setPixmap(rosso ? imgRosso->pixmap() : imgVerde->pixmap());
    };
    semaforo(imgFabbisogno, LanciCalcolo::FabbisognoScoperto(dbDatiZone_->value(QStringLiteral("Fabbisogno")),
                                                             v.value(QStringLiteral("ResaTotale"))));
    // The minimum as the combo shows it, which may not be saved yet.
    semaforo(imgRicircoli, LanciCalcolo::Insufficiente(v.value(QStringLiteral("NumeroRicircoliCalc")),
                                                       cmbRicircoli->currentText()));
}

LanciCalcolo::Controlli mDatiVentilari::controlli() const {
    return {cmbAltezzaPosa->currentText(), cmbPolMotore->currentText(),
            cmbRicircoli->currentText(),   txtNVentilari->text(),
            lblModello1->text(),           lblLatoXZona->text(),
            lblLatoYZona->text(),          allineamento_};
}

bool mDatiVentilari::controllaIngressi(int modo) {
    const int testo =
        LanciCalcolo::ControlloIngressi(modo, controlli(), numeroGenerale(QStringLiteral("Fluido")),
                                        generale(QStringLiteral("PosizioneInstallazione")));
    if (testo == 0) {
        return true;
    }
    messageBox(Testo(testo), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
    return false;
}

modCalcoli::IngressiGruppo mDatiVentilari::ingressi(int modo) const {
    const auto g = JobDatabase::DatiGenerali::read(*lavoro_);
    const RowBinding& z = *dbDatiZone_;
    const RowBinding& v = *dbDatiVentilari_;
    LanciCalcolo::Registrati r;
    r.fluido = g.number(QStringLiteral("Fluido"));
    r.posizioneInstallazione = g.value(QStringLiteral("PosizioneInstallazione"));
    r.tMandata = g.number(QStringLiteral("TMandata"));
    r.tSaturazione = g.number(QStringLiteral("TSaturazione"));
    r.dt = g.number(QStringLiteral("DT"));
    r.tipoDiffusore = g.text(QStringLiteral("TipoDiffusore"));
    r.volume = z.number(QStringLiteral("VolumeZona"));
    r.temperatura = z.number(QStringLiteral("Temperatura"));
    r.fabbisogno = z.number(QStringLiteral("Fabbisogno"));
    r.latoX = z.number(QStringLiteral("LatoX"));
    r.latoY = z.number(QStringLiteral("LatoY"));
    r.posizione = v.value(QStringLiteral("Posizione")).toString();
    r.serie = v.value(QStringLiteral("Serie")).toString();
    r.polaritaMotore = v.number(QStringLiteral("PolaritaMotore"));
    r.numeroRicircoli = v.number(QStringLiteral("NumeroRicircoli"));
    r.ranghi = v.number(QStringLiteral("Ranghi"));
    r.allineamento = v.value(QStringLiteral("Allineamento")).toString();
    return LanciCalcolo::Ingressi(modo, controlli(), r, linguaLavoro());
}

bool mDatiVentilari::EseguiSceltaAutomatica() {
    RowBinding& v = *dbDatiVentilari_;
    // A medium no warmer than the air lists nothing and leaves the last results: no picker then.
    const bool elencati = motore_.sceltaAutomatica(*lavoro_, ingressi(0));

    // The picker answers the candidate chosen; the form copies it into the group's row.
    bool scelto = false;
    if (elencati) {
        mRisultatiProponiModello risultati(this);
        // The job first: setting the group already reads its row there.
        risultati.setNomeProgetto(piano_.percorsi().NomeFileLavoro);
        risultati.setIDVentilaro(idTermo_);
        risultati.setTipoInstallazione(v.value(QStringLiteral("Posizione")).toString());
        risultati.exec();
        if (const auto riga = risultati.Scelta()) {
            ProponiModello::CopiaNelGruppo(*lavoro_, *riga, idTermo_);
            scelto = true;
        }
    }
    v.reload();

    // The speed of the model chosen, as a pick of the user's in the rebuilt list.
    if (scelto) {
        const double codice = v.number(QStringLiteral("VelocitaInt"));
        if (const int testo = LanciCalcolo::TestoVelocita(codice)) {
            const QString velocita = testoLavoro(testo);
            RiempiComboVelocita(velocita);
            int indice = IndiceVelocita(static_cast<int>(codice), poli());
            // A list shorter than the position the series' table gives holds the code's text, or no entry.
            if (indice >= cmbVelocita->count()) {
                indice = cmbVelocita->findText(velocita);
            }
            if (indice >= 0) {
                cmbVelocita->setCurrentIndex(indice);
                cmbVelocita_Click();
            }
        }
    }

    // Ceiling units are laid out in rows of the zone's sides; wall units keep the picker's rows.
    const double numero = v.number(QStringLiteral("NumeroVentilari"));
    if (JobDatabase::isJobText(v.value(QStringLiteral("Posizione")).toString(), DV::TestoSoffitto,
                               linguaLavoro()) &&
        numero > 0) {
        const RowBinding& z = *dbDatiZone_;
        // A count beyond 16 bits goes on as such: the layout then proposes one row.
        const int n = numero < std::numeric_limits<std::int16_t>::max() ? CInt(numero)
                                                                        : std::numeric_limits<int>::max();
        const int file = FileDisegno::CalcolaFileDisegno(z.number(QStringLiteral("LatoX")),
                                                         z.number(QStringLiteral("LatoY")), n, allineamento_);
        v.edit({{QStringLiteral("NumeroFile"), file}, {QStringLiteral("NumeroFileTeorico"), file}});
    }

    // The rows as stored.
    v.commit();
    v.reload();
    v.showStored(lblFile);
    v.showStored(lblFileImp);

    // The coil rows' caption, for the first series only when it has rows.
    if (serie() == DV::SerieTarvo) {
        Label5->setVisible(v.number(QStringLiteral("Ranghi")) != 0);
    }
    // The model and the count found, shown where the user reads them.
    lblModello->show();
    lblNVentilari->show();
    txtNVentilari->hide();
    AggiornaSemafori();
    return scelto;
}

bool mDatiVentilari::eseguiSulGruppo(int modo) {
    const modCalcoli::IngressiGruppo dati = ingressi(modo);
    // The engine writes the group's row itself, or shows why it does not.
    bool scritto = false;
    switch (modo) {
    case 1:
        scritto = motore_.grandezzaDatoNumero(*lavoro_, idTermo_, dati);
        break;
    case 2:
        scritto = motore_.numeroDataGrandezza(*lavoro_, idTermo_, dati);
        break;
    case 3:
        scritto = motore_.resaDatiNumeroEGrandezza(*lavoro_, idTermo_, dati);
        break;
    default:
        return false;
    }
    dbDatiVentilari_->reload();
    if (modo == 1) {
        lblModello->show();
    }
    return scritto;
}

bool mDatiVentilari::EseguiCalcoloGrandezza() {
    return eseguiSulGruppo(1);
}

bool mDatiVentilari::EseguiCalcoloNumero() {
    return eseguiSulGruppo(2);
}

bool mDatiVentilari::EseguiCalcoloResa() {
    return eseguiSulGruppo(3);
}

bool mDatiVentilari::ConfermaCancellazioneDisegno() {
    const auto unita = ApparecchiDisegnati::UnitaDelGruppo(*lavoro_, idTermo_);
    if (unita.empty()) {
        return true;
    }
    const int testo = ApparecchiDisegnati::EsistonoTubazioniCollegate(*lavoro_, unita) ? 98 : 100;
    return confirmDeletion(Testo(testo) + QLatin1Char('\n') + Testo(99));
}

void mDatiVentilari::rileggiDisegnati() {
    QSqlQuery disegnati(lavoro_->connection());
    disegnati.prepare(QStringLiteral("SELECT * FROM DatiGraficiVentilari WHERE ID_Ventilaro = ?"));
    disegnati.addBindValue(idTermo_);
    disegnati.exec();
    dbDatiGraficiVentilari_->setQuery(std::move(disegnati));
}

mDatiVentilari::Cancellati mDatiVentilari::CancellaApparecchiDisegnati() {
    const auto esito = ApparecchiDisegnati::CancellaApparecchiDisegnati(
        piano_.contesto(), *lavoro_, idTermo_,
        dbDatiVentilari_->value(QStringLiteral("id_grafico")).toString());
    if (!esito.eseguita) {
        return {};
    }
    rileggiDisegnati();
    return {true, esito.tubi > 0};
}

bool mDatiVentilari::DisegnaApparecchi() {
    const RowBinding& v = *dbDatiVentilari_;
    const RowBinding& z = *dbDatiZone_;
    // The number of units: typed in the modes where the user gives it, else the calculated one.
    const bool digitato = optCalcoli[1]->isChecked() || optCalcoli[3]->isChecked();
    const double valore =
        modGenerale::ValoreNumerico(digitato ? txtNVentilari->text() : lblNVentilari->text());
    if (!(valore >= 0.5) || valore >= std::numeric_limits<std::int16_t>::max() + 0.5) {
        messageBox(Testo(90), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return false;
    }
    const std::int16_t n = CInt(valore);
    if (n < 1) {
        messageBox(Testo(90), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return false;
    }
    const QString posizione = v.value(QStringLiteral("Posizione")).toString();
    const bool soffitto = posizione == testoLavoro(DV::TestoSoffitto);
    const bool parete = posizione == testoLavoro(DV::TestoParete);
    if (!soffitto && !parete) {
        messageBox(Testo(102), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return false;
    }
    const double latoX = z.number(QStringLiteral("LatoX"));
    const double latoY = z.number(QStringLiteral("LatoY"));
    if (!(latoX > 0) || !(latoY > 0)) {
        messageBox(Testo(81) + QLatin1Char('\n') + Testo(82), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return false;
    }

    // The layout dialog, from the proposed rows.
    // The dialog shows the stored count; a typed count stands in for one no 16-bit integer holds.
    const double memorizzato = v.number(QStringLiteral("NumeroVentilari"));
    const std::int16_t numeroVentilari =
        std::abs(memorizzato) < std::numeric_limits<std::int16_t>::max() ? CInt(memorizzato) : n;
    const auto risposta =
        soffitto ? disegnoSoffitto_.Chiedi(FileDisegno::CalcolaFileDisegno(latoX, latoY, n, allineamento_),
                                           numeroVentilari, allineamento_, this)
                 : disegnoParete_.Chiedi(CInt(v.number(QStringLiteral("NumeroFileTeorico"))), numeroVentilari,
                                         allineamento_, this);
    if (!risposta) {
        return false;
    }

    // The rows chosen are kept even if the user then keeps the old drawing.
    dbDatiVentilari_->edit({{QStringLiteral("NumeroFile"), static_cast<int>(risposta->nFile)}});

    // The units drawn before go only when the user agrees.
    if (!ConfermaCancellazioneDisegno()) {
        return false;
    }
    // The old units erased, the new ones drawn and their rows written: one plan step, so that a
    // failure anywhere leaves the plan and the rows as they were.
    const Annullato ridisegna(*this);
    PlanStep passo(lavoro_, disegniDelPasso());
    const Cancellati cancellati = CancellaApparecchiDisegnati();

    // The new units laid out in the zone.
    const QString serie = v.value(QStringLiteral("Serie")).toString();
    const QString idGraficoZona = z.value(QStringLiteral("id_grafico")).toString();
    ApparecchiDisegnati::UnitaNuove nuove;
    PlanContext& piano = piano_.contesto();
    const bool disegnati = Apparecchi::DisegnaApparecchiNellaZona(
        piano, piano.NomeDBGraficoMAIN, piano.NomeDBGraficoTERMO, posizione, idGraficoZona, allineamento_,
        risposta->nFile, n, v.value(QStringLiteral("DescrizioneModello")).toString(), nuove.attacco1,
        nuove.attacco2, nuove.apparecchio, nuove.testo, risposta->latoFilaUnica, nuove.numero,
        nuove.etichetta, CInt(z.number(QStringLiteral("Zona"))), piano.UnitaDisegno, serie);
    // Units the layout did not draw get no rows.
    if (disegnati) {
        ApparecchiDisegnati::SalvaApparecchiDisegnati(*lavoro_, idTermo_, v.value(QStringLiteral("id_zona")),
                                                      idGraficoZona, Apparecchi::NomeBlocco(soffitto, serie),
                                                      nuove);
    }
    passo.commit();
    ridisegna.fatto();
    rileggiDisegnati();
    return cancellati.tubi;
}

QStringList mDatiVentilari::disegniDelPasso() {
    const PianoLavoro::Percorsi& p = piano_.percorsi();
    return {p.NomeDBGraficoMAIN, p.NomeDBGraficoTERMO};
}

mDatiVentilari::Annullato::~Annullato() {
    if (!fatto_) {
        // The step was put back: the plan shows again what its drawings hold, no pipe having gone.
        // A failure of the redraw would hide the step's own, which is the one to tell.
        try {
            emit forma_.ApparecchiCambiati(false);
        } catch (...) {
        }
    }
}

bool mDatiVentilari::ApriCopiaDati() {
    mCopiaVentilaro copia(this);
    copia.setNomeProgetto(piano_.percorsi().NomeFileLavoro);
    copia.setIdSRC(idTermo_);
    copia.setModo(CopiaDati::ModoVentilari);
    copia.SetDataControl(dbDatiVentilari_.get());
    copia.exec();
    return copia.ChiusoConOK();
}
