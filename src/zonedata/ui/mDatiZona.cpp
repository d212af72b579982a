#include "zonedata/ui/mDatiZona.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/EditableRows.h"
#include "selection/Catalogo.h"
#include "shell/kit/ControlliForm.h"
#include "shell/kit/ImmaginiBarra.h"
#include "shell/kit/ScheletroForm.h"
#include "shell/kit/TraduciForm.h"
#include "shell/kit/Twips.h"
#include "shell/kit/sdBar.h"
#include "zonedata/CalcoloSemplificato.h"
#include "zonedata/CampiNumerici.h"
#include "zonedata/CopiaDati.h"
#include "zonedata/DatiVentilari.h"
#include "zonedata/DatiZona.h"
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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QVBoxLayout>

using ControlliForm::didascalia;
using ControlliForm::unita;
using ControlliForm::valoreMostrato;
using modGenerale::ValoreNumerico;
using modLingua::Testo;

namespace {

// "The text matches no entry of the list: it has not been stored." and "Pick an exposure of the list or
// type a factor from %1 to %2."
constexpr int TestoVoceNonInElenco = 895;
constexpr int TestoFattoreAmmesso = 920;
// What an element's heat loss shows when it has none: no exposure, or one that gives no factor.
constexpr int TestoSenzaEsposizione = 921;
constexpr int TestoEsposizioneIgnota = 922;

QLineEdit* casella(QWidget* parent, int larghezza = 80) {
    auto* t = new QLineEdit(parent);
    t->setFixedWidth(larghezza);
    t->setAlignment(Qt::AlignRight);
    return t;
}

// One row of a grid of fields from column `colonna`: the caption (text `testo`), the control, and its
// unit when it has one.
void rigaCampo(QGridLayout* l, int riga, int testo, QWidget* controllo, const QString& unitaTesto,
               int colonna = 0) {
    QWidget* parent = controllo->parentWidget();
    l->addWidget(didascalia(testo, parent), riga, colonna);
    l->addWidget(controllo, riga, colonna + 1);
    if (!unitaTesto.isEmpty()) {
        l->addWidget(unita(unitaTesto, parent), riga, colonna + 2);
    }
}

QComboBox* comboModificabile(const QStringList& voci, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(voci);
    c->setFixedWidth(80);
    return c;
}

} // namespace

mDatiZona::mDatiZona(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    costruisci();
}

mDatiZona::~mDatiZona() {
    scarica();
}

void mDatiZona::costruisci() {
    const ScheletroForm scheletro = costruisciScheletroForm(this, 96, 8, 106);
    tlbOpzioni = scheletro.barra;
    lblDatiGenerali = scheletro.intestazione;
    costruisciZona(scheletro.corpo, scheletro.colonna);
    costruisciMetodi(scheletro.corpo, scheletro.colonna);
    costruisciSemplificato(frmOpzioniCalcolo[3]);
    collegaCampi();
    collegaElementi();
    connect(tlbOpzioni, &sdBar::BtnClick, this,
            [this](qint16 i, const QString& chiave) { tlbOpzioni_BtnClick(i, chiave); });

    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    setFixedSize(twipsToPixels(10890, dpi), twipsToPixels(7515, dpi));
}

void mDatiZona::costruisciZona(QWidget* corpo, QVBoxLayout* colonna) {
    // The zone's rows: caption, value, unit.
    auto* righe = new QGridLayout;
    righe->setContentsMargins(8, 2, 0, 0);
    righe->setHorizontalSpacing(6);
    righe->setVerticalSpacing(3);
    int r = 0;
    lblNumeroZona = valoreMostrato(corpo);
    rigaCampo(righe, r++, 28, lblNumeroZona, QString());

    righe->addWidget(didascalia(29, corpo), r, 0);
    txtDescrizioneZona = new QLineEdit(corpo);
    righe->addWidget(txtDescrizioneZona, r++, 1, 1, 6);

    lblSupPiantaZona = valoreMostrato(corpo);
    rigaCampo(righe, r, 107, lblSupPiantaZona, QStringLiteral("m²"));
    auto* lati = new QHBoxLayout;
    lati->setSpacing(3);
    lblLatoXZona = valoreMostrato(corpo, 56);
    lblLatoYZona = valoreMostrato(corpo, 56);
    lati->addWidget(unita(QStringLiteral("("), corpo));
    lati->addWidget(lblLatoXZona);
    lati->addWidget(unita(QStringLiteral("m x"), corpo));
    lati->addWidget(lblLatoYZona);
    lati->addWidget(unita(QStringLiteral("m )"), corpo));
    lati->addStretch();
    righe->addLayout(lati, r++, 3, 1, 4);

    cmbAltezzaZona = comboModificabile(DatiZona::ElencoAltezze(), corpo);
    rigaCampo(righe, r, 108, cmbAltezzaZona, QStringLiteral("m"));
    righe->addWidget(didascalia(439, corpo), r, 3, Qt::AlignRight);
    lblVolume = valoreMostrato(corpo);
    righe->addWidget(lblVolume, r, 4);
    righe->addWidget(unita(QStringLiteral("m³"), corpo), r++, 5);

    cmbTemperaturaAmbiente = comboModificabile(DatiZona::ElencoTemperature(), corpo);
    rigaCampo(righe, r++, 109, cmbTemperaturaAmbiente, QStringLiteral("°C"));
    lblFabbisognoZona = valoreMostrato(corpo);
    rigaCampo(righe, r++, 110, lblFabbisognoZona, QStringLiteral("W"));
    righe->setColumnStretch(6, 1);
    colonna->addLayout(righe);
}

void mDatiZona::costruisciMetodi(QWidget* corpo, QVBoxLayout* colonna) {
    // The demand methods: the options, and under them the frame of the one chosen.
    frmTipoCalcolo = new QGroupBox(corpo);
    modLingua::impostaNumeroTesto(frmTipoCalcolo, 111);
    auto* tipo = new QVBoxLayout(frmTipoCalcolo);
    tipo->setContentsMargins(6, 4, 6, 4);
    tipo->setSpacing(2);
    frmOpzioni = new QFrame(frmTipoCalcolo);
    auto* opzioni = new QVBoxLayout(frmOpzioni);
    opzioni->setContentsMargins(0, 0, 0, 0);
    opzioni->setSpacing(1);
    for (int i = 0; i < 4; ++i) {
        OptCalcOption[i] = new QRadioButton(frmOpzioni);
        modLingua::impostaNumeroTesto(OptCalcOption[i], 112 + i);
        opzioni->addWidget(OptCalcOption[i]);
        connect(OptCalcOption[i], &QRadioButton::clicked, this, [this, i] { OptCalcOption_Click(i); });
    }
    tipo->addWidget(frmOpzioni);

    auto* metodi = new QGridLayout;
    metodi->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        frmOpzioniCalcolo[i] = new QFrame(frmTipoCalcolo);
        frmOpzioniCalcolo[i]->hide();
        metodi->addWidget(frmOpzioniCalcolo[i], 0, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    tipo->addLayout(metodi, 1);
    colonna->addWidget(frmTipoCalcolo, 1);

    // The known value; the split by volume; the split by percentage: rows of caption, box and unit.
    struct Riga {
        int testo;
        QWidget* controllo;
        QString unita;
    };
    const auto righe = [](QFrame* f, const QList<Riga>& elenco) {
        auto* l = new QGridLayout(f);
        l->setContentsMargins(4, 2, 4, 2);
        l->setVerticalSpacing(3);
        for (int r = 0; r < elenco.size(); ++r) {
            rigaCampo(l, r, elenco[r].testo, elenco[r].controllo, elenco[r].unita);
        }
    };
    const std::array<QFrame*, 4>& f = frmOpzioniCalcolo;
    txtFabbisognoDellaZona = casella(f[0], 90);
    txtFabbisognoTotale = casella(f[1], 90);
    lblVolumeZona = valoreMostrato(f[1], 90);
    lblSommaVolumi = valoreMostrato(f[1], 90);
    txtFabbisognoTotale1 = casella(f[2], 90);
    txtPercentuale = casella(f[2], 90);
    lblSommaPercentuali = valoreMostrato(f[2], 90);
    const QString watt = QStringLiteral("W");
    const QString metriCubi = QStringLiteral("m³");
    const QString percento = QStringLiteral("%");
    righe(f[0], {{116, txtFabbisognoDellaZona, watt}});
    righe(f[1], {{117, txtFabbisognoTotale, watt},
                 {119, lblVolumeZona, metriCubi},
                 {534, lblSommaVolumi, metriCubi}});
    righe(f[2], {{117, txtFabbisognoTotale1, watt},
                 {118, txtPercentuale, percento},
                 {533, lblSommaPercentuali, percento}});
}

void mDatiZona::costruisciSemplificato(QFrame* f) {
    // The simplified calculation: the element grid, the ventilation row and the zone's total.
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(3);
    grdCalcoloSemplificato = new grid::DataGrid(f);
    grdCalcoloSemplificato->setFixedSize(604, 112);
    // Two lines of caption, so that the numbers' columns leave room for the descriptions.
    QHeaderView* titoli = grdCalcoloSemplificato->horizontalHeader();
    titoli->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    titoli->setFixedHeight(2 * titoli->fontMetrics().lineSpacing() + 6);
    grdCalcoloSemplificato->verticalHeader()->setDefaultSectionSize(18);
    l->addWidget(grdCalcoloSemplificato);
    cmdAggiornaSemplificato = new QPushButton(f);
    modLingua::impostaNumeroTesto(cmdAggiornaSemplificato, 120);
    // The drop-downs of the grid's element and exposure columns.
    cmbDropDownStruttura = new grid::DataCombo(f);
    cmbDropDownStruttura->hide();
    cmbDropDownCoeffEsp = new grid::DataCombo(f);
    cmbDropDownCoeffEsp->hide();

    // The ventilation share on two lines, so that the longer captions of some languages show whole.
    auto* ventilazione = new QGridLayout;
    ventilazione->setHorizontalSpacing(3);
    ventilazione->setVerticalSpacing(2);
    txtSPianta = casella(f, 52);
    rigaCampo(ventilazione, 0, 121, txtSPianta, QStringLiteral("m²"));
    txtAltezza = casella(f, 40);
    rigaCampo(ventilazione, 0, 122, txtAltezza, QStringLiteral("m"), 3);
    cmbRicambi = new grid::DataCombo(f);
    cmbRicambi->setEditable(true);
    cmbRicambi->setInsertPolicy(QComboBox::NoInsert);
    cmbRicambi->setFixedWidth(56);
    rigaCampo(ventilazione, 1, 123, cmbRicambi, QStringLiteral("h<sup>-1</sup>"));
    txtDT = casella(f, 40);
    rigaCampo(ventilazione, 1, 124, txtDT, QStringLiteral("°C"), 3);
    lblTotZona = valoreMostrato(f, 64);
    ventilazione->addWidget(lblTotZona, 1, 6);
    ventilazione->addWidget(unita(QStringLiteral("W"), f), 1, 7);
    ventilazione->setColumnMinimumWidth(2, 18);
    ventilazione->setColumnStretch(8, 1);
    l->addLayout(ventilazione);

    auto* totale = new QHBoxLayout;
    totale->addWidget(cmdAggiornaSemplificato);
    totale->addStretch();
    totale->addWidget(didascalia(125, f));
    Label34 = valoreMostrato(f, 90);
    totale->addWidget(Label34);
    totale->addWidget(unita(QStringLiteral("W"), f));
    l->addLayout(totale);
}

void mDatiZona::collegaCampi() {
    // Lost focus of the boxes that act or are checked when the user leaves them.
    const QList<QWidget*> verificati = {cmbTemperaturaAmbiente, txtSPianta, txtAltezza, cmbRicambi, txtDT,
                                        txtFabbisognoDellaZona};
    for (QWidget* w : verificati + QList<QWidget*>{cmbAltezzaZona, txtFabbisognoTotale, txtFabbisognoTotale1,
                                                   txtPercentuale}) {
        w->installEventFilter(this);
    }
    // Enter checks a box as leaving it does.
    for (QWidget* w : verificati) {
        auto* casella = qobject_cast<QLineEdit*>(w);
        if (casella == nullptr) {
            casella = static_cast<QComboBox*>(w)->lineEdit();
        }
        connect(casella, &QLineEdit::returnPressed, this,
                [this, w] { comando([this, w] { dbDatiZona_->verifica(w); }); });
    }
    connect(cmbAltezzaZona->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { cmbAltezzaZona_LostFocus(); });
    connect(txtFabbisognoTotale, &QLineEdit::returnPressed, this,
            [this] { txtFabbisognoTotale_LostFocus(); });
    connect(txtFabbisognoTotale1, &QLineEdit::returnPressed, this,
            [this] { txtFabbisognoTotale1_LostFocus(); });
    // The units of the zone were rated for its temperature and demand: a change of either, accepted
    // or not, leaves their results standing for nothing.
    connect(cmbTemperaturaAmbiente->lineEdit(), &QLineEdit::textEdited, this,
            [this] { comando([this] { ingressoVentilariCambiato(); }); });
    connect(cmbTemperaturaAmbiente, &QComboBox::activated, this,
            [this] { comando([this] { ingressoVentilariCambiato(); }); });
    connect(txtFabbisognoDellaZona, &QLineEdit::textEdited, this,
            [this] { comando([this] { ingressoVentilariCambiato(); }); });
    connect(cmbAltezzaZona, &QComboBox::activated, this, [this](int i) { cmbAltezzaZona_Click(i); });
    connect(cmdAggiornaSemplificato, &QPushButton::clicked, this,
            [this] { cmdAggiornaSemplificato_Click(); });
}

void mDatiZona::collegaElementi() {
    grid::DataGrid& g = *grdCalcoloSemplificato;
    g.setImpostaColonne([this] { grdCalcoloSemplificato_ImpostaColonne(); });
    g.setDopoScelta([this](int riga, const QString& campo) {
        if (campo.compare(QStringLiteral("Struttura"), Qt::CaseInsensitive) == 0) {
            cmbDropDownStruttura_Scelta(riga);
        }
    });
    g.setPrimaDiEliminare(
        [this](const QList<int>& righe) { return grdCalcoloSemplificato_PrimaDiEliminare(righe); });
    g.setVoceLibera(
        [this](const QString& campo, const QString& testo) { return voceDigitata(campo, testo); });
    g.setNotaCella([this](int riga, const QString& colonna) { return notaElemento(riga, colonna); });
}

void mDatiZona::SetDataZone(QSqlQueryModel* zone, int rigaCorrente, QItemSelectionModel* selezione) {
    zoneChiamante_ = zone;
    rigaChiamante_ = rigaCorrente;
    selezioneChiamante_ = selezione;
}

void mDatiZona::comando(const std::function<void()>& corpo) {
    if (occupato_ || !caricato_ || !dbDatiZona_ || !dataZoneChiamante_) {
        return;
    }
    occupato_ = true;
    runCommand(corpo);
    occupato_ = false;
}

// ------------------------------------------------------------------ loading

void mDatiZona::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (caricato_) {
        return;
    }
    caricato_ = true;
    occupato_ = true;
    runCommand([this] { Form_Load(); });
    // The catalogue lists apart: a missing catalogue is reported and the zone can still be edited.
    runCommand([this] { caricaListeArchivio(); });
    occupato_ = false;
    if (primaAttivazione_) {
        comando([this] { Form_Activate(); });
    }
}

void mDatiZona::Form_Load() {
    primaAttivazione_ = true;
    datiCaricati_ = false;
    // A fresh form: every option enabled and none selected, no method frame shown.
    for (QRadioButton* o : OptCalcOption) {
        o->setEnabled(true);
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    for (QFrame* f : frmOpzioniCalcolo) {
        f->hide();
    }

    tlbOpzioni->setNumBottoni(3);
    const int titoli[4] = {68, 70, 563, 75};
    const int suggerimenti[4] = {69, 135, 136, 137};
    for (int i = 0; i < 4; ++i) {
        const QPixmap immagine = ImmaginiBarra::immagine(static_cast<ImmaginiBarra::Comando>(i));
        tlbOpzioni->xAddBottone(qint16(i), Testo(titoli[i]), Testo(suggerimenti[i]), immagine, immagine);
    }
    tlbOpzioni->Refresh();
    tlbOpzioni->setCaptionTitle(Testo(377));

    for (QFrame* f : {frmOpzioni, frmOpzioniCalcolo[0], frmOpzioniCalcolo[1], frmOpzioniCalcolo[2],
                      frmOpzioniCalcolo[3]}) {
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Button));
        f->setPalette(p);
    }

    modLingua::TraduciForm(this);
    setWindowTitle(Testo(105));

    grdCalcoloSemplificato->setColonne({{QStringLiteral("Struttura"), Testo(126)},
                                        {QStringLiteral("Trasmittanza"), Testo(128)},
                                        {QStringLiteral("CoefEsposizione"), Testo(129)},
                                        {QStringLiteral("Sup"), Testo(130)},
                                        {QStringLiteral("DT"), Testo(131)},
                                        {QStringLiteral("Fabbisogno"), Testo(132)}});

    // The job's zone row, and the caller's zone rows on the same connection.
    if (zoneChiamante_ == nullptr) {
        throw AppError(ErrorCodes::InvalidArgument, QStringLiteral("Nessun elenco di zone per la finestra"));
    }
    lavoro_ = JobDatabase::open(nomeProgetto_);
    dbDatiZona_ = std::make_unique<RowBinding>(lavoro_, QStringLiteral("DatiZone"));
    dbDatiZona_->bind(campiZona());

    dataZoneChiamante_ = std::make_unique<RowCursor>(zoneChiamante_.data(), lavoro_,
                                                     QStringLiteral("DatiZone"), rigaChiamante_);
    dataZoneChiamante_->follow(selezioneChiamante_);

    // The zone's building elements: the grid's columns take numbers as the fields are meant (the
    // areas, differences and demands in whole units).
    dbCalcSemplificato_ = std::make_unique<grid::EditableRows>(
        lavoro_, QStringLiteral("ZoneCalcSemplificato"), QStringLiteral("IDZona"));
    dbCalcSemplificato_->setTipoCella(QStringLiteral("Struttura"), grid::TipoCella::Testo);
    dbCalcSemplificato_->setTipoCella(QStringLiteral("Trasmittanza"), grid::TipoCella::Double);
    dbCalcSemplificato_->setTipoCella(QStringLiteral("CoefEsposizione"), grid::TipoCella::Testo);
    for (const char* campo : {"Sup", "DT", "Fabbisogno"}) {
        dbCalcSemplificato_->setTipoCella(QString::fromLatin1(campo), grid::TipoCella::Long);
    }
    dbCalcSemplificato_->setPrimaDiScrivere(
        [this](QSqlRecord& riga, bool) { grdCalcoloSemplificato_PrimaDiScrivere(riga); });
    grdCalcoloSemplificato->bind(dbCalcSemplificato_.get());
}

QList<RowBinding::Campo> mDatiZona::campiZona() {
    namespace CN = CampiNumerici;
    // What the user reads: demands in whole watts, areas, lengths and volumes to two decimals; the
    // row keeps every value unrounded.
    using RB = RowBinding;
    const RowBinding::Formato watt = RB::decimali(0);
    const RowBinding::Formato misura = RB::decimali(2);
    // What a user types is checked before it is stored: on leaving the box, on Enter and on every write.
    const RowBinding::Controllo altezza = [](const QString& testo) {
        if (!CN::Rifiuto(testo, 108, CN::AltezzaLocale)) {
            return true;
        }
        messageBox(Testo(142) + QLatin1Char('\n') + CN::Intervallo(CN::AltezzaLocale), Testo(67),
                   MsgBox::OkOnly, MsgBox::Exclamation);
        return false;
    };
    const QByteArray testo = "currentText";
    return {
        RB::mostrato(lblNumeroZona, "Zona"),
        {.control = txtDescrizioneZona, .field = QStringLiteral("Descrizione")},
        RB::mostrato(lblSupPiantaZona, "Sup_pianta", misura),
        RB::mostrato(lblLatoXZona, "LatoX", misura),
        RB::mostrato(lblLatoYZona, "LatoY", misura),
        {.control = cmbAltezzaZona,
         .field = QStringLiteral("Altezza Locale"),
         .property = testo,
         .controllo = altezza},
        RB::mostrato(lblVolume, "VolumeZona", misura),
        CN::Campo(cmbTemperaturaAmbiente, "Temperatura", 109, CN::TemperaturaAmbiente, testo),
        RB::mostrato(lblFabbisognoZona, "Fabbisogno", watt),
        CN::Campo(txtFabbisognoDellaZona, "Fabbisogno", 116, CN::Fabbisogno),
        RB::mostrato(lblVolumeZona, "VolumeZonaCB", misura),
        CN::Campo(txtPercentuale, "PercentualeCC", 118, CN::Percentuale),
        CN::Campo(txtSPianta, "SPiantaZonaCS", 121, CN::SuperficieVentilazione),
        CN::Campo(txtAltezza, "AltezzaZonaCS", 122, CN::AltezzaVentilazione),
        CN::Campo(cmbRicambi, "RicambiZonaCS", 123, CN::Ricambi, testo),
        CN::Campo(txtDT, "DTZonaCS", 124, CN::SaltoTermicoVentilazione),
        RB::mostrato(lblTotZona, "QTotaleZonaCS", watt),
        RB::mostrato(Label34, "Fabbisogno", watt),
    };
}

void mDatiZona::caricaListeArchivio() {
    if (!lavoro_) {
        return;
    }
    // Element and exposure descriptions are stored in the grid's rows and compared later in the job's
    // own language; the air changes store a number, so their list speaks the program's language.
    const int lingua = JobDatabase::OffsetLinguaLavoro(*lavoro_);
    const int corrente = modGenerale::impostazioni().OffsetLinguaCorrente;
    auto archivio =
        std::make_unique<catalogo::Catalogo>(modGenerale::impostazioni().PercorsoArchivioComponenti);
    const QSqlDatabase connessione = archivio->database().connection();
    const auto lista = [&](catalogo::ListaCombo quale, int offset) {
        auto m = std::make_unique<QSqlQueryModel>();
        m->setQuery(catalogo::SqlListaCombo(quale, offset), connessione);
        return m;
    };
    auto strutture = lista(catalogo::ListaCombo::Struttura, lingua);
    auto esposizioni = lista(catalogo::ListaCombo::CoeffEsposizione, lingua);
    auto ricambi = lista(catalogo::ListaCombo::Ricambi, corrente);
    // The lists of an earlier showing go only once the combos show the new ones, and their catalogue
    // after them.
    cmbDropDownStruttura->bind(strutture.get(), QStringLiteral("Descr"));
    cmbDropDownStruttura->setColonne(
        {{QStringLiteral("Descr"), Testo(126)}, {QStringLiteral("valore"), Testo(710)}});
    cmbDropDownCoeffEsp->bind(esposizioni.get(), QStringLiteral("Descr"));
    cmbDropDownCoeffEsp->setColonne(
        {{QStringLiteral("Descr"), Testo(129)}, {QStringLiteral("valore"), Testo(710)}});
    cmbRicambi->bind(ricambi.get(), QStringLiteral("valore"));
    cmbRicambi->setColonne({{QStringLiteral("Descr"), Testo(13)}, {QStringLiteral("valore"), Testo(710)}});
    dbArchivioStruttura_ = std::move(strutture);
    dbCoeffEsposizione_ = std::move(esposizioni);
    dbDatiArchivio_ = std::move(ricambi);
    // The same lists for the lookups of a pick and of a row's demand.
    listaStrutture_ = archivio->Lista(catalogo::ListaCombo::Struttura, lingua);
    listaEsposizioni_ = archivio->Lista(catalogo::ListaCombo::CoeffEsposizione, lingua);
    archivio_ = std::move(archivio);
}

void mDatiZona::Form_Activate() {
    if (!primaAttivazione_ || !dbDatiZona_) {
        return;
    }
    CaricaDatiZona();
    primaAttivazione_ = false;
    // Either split needs a second zone; the shown zone may start one only then.
    const bool piuZone = dataZoneChiamante_->count() > 1;
    OptCalcOption[1]->setEnabled(piuZone);
    OptCalcOption[2]->setEnabled(piuZone);
}

void mDatiZona::CaricaDatiZona() {
    datiCaricati_ = false;
    RowBinding& z = *dbDatiZona_;
    if (!z.seek(idZona_)) {
        throw AppError(ErrorCodes::NoCurrentRecord, Testo(928).arg(idZona_));
    }
    // The zone's building elements.
    dbCalcSemplificato_->select(idZona_);
    adattaColonneElementi();

    bool forzata = false;
    if (zonaUno()) {
        for (QRadioButton* o : OptCalcOption) {
            o->setEnabled(true);
        }
    } else {
        const bool volume = ForzaRipartizioneVolume();
        const bool percentuale = ForzaRipartizionePercentuale();
        forzata = volume || percentuale;
        if (!forzata) {
            OptCalcOption[1]->setEnabled(false);
            OptCalcOption[2]->setEnabled(false);
        }
    }
    // The method as the zone's own row holds it: after a copy the caller's rows still hold the old one.
    if (!forzata) {
        selezionaOpzione(DatiZona::OpzioneDelMetodo(z.value(QStringLiteral("TipoDiCalcolo"))));
    }

    txtFabbisognoTotale->setText(formatNumber(fabbisogno_, 0));
    txtFabbisognoTotale1->setText(formatNumber(fabbisogno_, 0));

    // The volume from the height as it stands, without the height check; the split's volume follows.
    salvaZona({{QStringLiteral("VolumeZona"),
                z.number(QStringLiteral("Sup_pianta")) * ValoreNumerico(cmbAltezzaZona->currentText())}});
    z.edit({{QStringLiteral("VolumeZonaCB"), z.value(QStringLiteral("VolumeZona"))}});

    MostraSommaPercentuali();
    MostraSommaVolumi();
    datiCaricati_ = true;
}

bool mDatiZona::zonaUno() const {
    const QVariant zona = dbDatiZona_->value(QStringLiteral("Zona"));
    return !zona.isNull() && dbDatiZona_->number(QStringLiteral("Zona")) == 1;
}

// ------------------------------------------------------------------ height and volume

void mDatiZona::AggiornaVolume() {
    // A height typed out of range is refused and the stored one shown again; the volume follows
    // what the box then shows.
    dbDatiZona_->verifica(cmbAltezzaZona);
    // The split by volume shares the total by this volume, typed height or picked.
    const double volume =
        dbDatiZona_->number(QStringLiteral("Sup_pianta")) * ValoreNumerico(cmbAltezzaZona->currentText());
    salvaZona({{QStringLiteral("VolumeZona"), volume}, {QStringLiteral("VolumeZonaCB"), volume}});
}

bool mDatiZona::AltezzaDaCorreggere() {
    AggiornaVolume();
    namespace CN = CampiNumerici;
    if (!CN::Rifiuto(cmbAltezzaZona->currentText(), 108, CN::AltezzaLocale)) {
        return false;
    }
    // Even a height nobody typed (a new zone's) must be given before the form is left: no value is
    // stored in its place.
    messageBox(Testo(142) + QLatin1Char('\n') + CN::Intervallo(CN::AltezzaLocale), Testo(67), MsgBox::OkOnly,
               MsgBox::Exclamation);
    cmbAltezzaZona->setFocus();
    return true;
}

void mDatiZona::cmbAltezzaZona_LostFocus() {
    comando([this] { AggiornaVolume(); });
}

void mDatiZona::cmbAltezzaZona_Click(int indice) {
    comando([this, indice] {
        // The list starts at 4 m: a picked height needs no check.
        const double volume = dbDatiZona_->number(QStringLiteral("Sup_pianta")) *
                              ValoreNumerico(cmbAltezzaZona->itemText(indice));
        cmbAltezzaZona->setCurrentText(cmbAltezzaZona->itemText(indice));
        salvaZona({{QStringLiteral("VolumeZona"), volume}, {QStringLiteral("VolumeZonaCB"), volume}});
    });
}

void mDatiZona::salvaZona(const QList<QPair<QString, QVariant>>& campi) {
    // A typed demand that is no number in its range is refused by its check, whichever write comes
    // first, and never reaches the row.
    dbDatiZona_->edit(campi);
}

void mDatiZona::ingressoVentilariCambiato() {
    DatiVentilari::SvuotaRisultatiZona(*lavoro_, idZona_);
}

bool mDatiZona::totaleAccettato(QLineEdit* casella) {
    const QString mostrato = formatNumber(fabbisogno_, 0);
    if (casella->text() == mostrato) {
        return true;
    }
    namespace CN = CampiNumerici;
    const auto rifiuto = CN::Rifiuto(casella->text(), 117, CN::Fabbisogno);
    if (!rifiuto) {
        return true;
    }
    messageBox(*rifiuto, Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
    casella->setText(mostrato);
    return false;
}

bool mDatiZona::ValidaFabbisognoZona() {
    salvaZona();
    dataZoneChiamante_->commit();
    dataZoneChiamante_->refresh();
    return true;
}

// ------------------------------------------------------------------ bar and closing

void mDatiZona::tlbOpzioni_BtnClick(qint16 Indexbtn, const QString& /*chiave*/) {
    comando([this, Indexbtn] {
        // An element row still in edit belongs to the zone shown: it is written before the form moves.
        grdCalcoloSemplificato->aggiornaRiga();
        dbDatiZona_->verificaTutti();
        if (AltezzaDaCorreggere()) {
            return;
        }
        switch (Indexbtn) {
        case 0:
            ValidaFabbisognoZona();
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
                dbDatiZona_->reload();
                CaricaDatiZona();
            }
            break;
        default:
            break;
        }
    });
}

void mDatiZona::muovi(bool avanti) {
    ConfermaFabbisognoTotale();
    ValidaFabbisognoZona();
    RowCursor& c = *dataZoneChiamante_;
    if (avanti ? c.eof() : c.bof()) {
        return;
    }
    avanti ? c.moveNext() : c.movePrevious();
    c.refresh();
    if (avanti ? c.eof() : c.bof()) {
        // Past the end: back onto the last (first) zone, which the form still shows.
        avanti ? c.moveLast() : c.moveFirst();
    } else {
        idZona_ = c.key();
        CaricaDatiZona();
    }
    tlbOpzioni->setBottoneAbilitato(1, !c.bof());
    tlbOpzioni->setBottoneAbilitato(2, !c.eof());
}

bool mDatiZona::ApriCopiaDati() {
    mCopiaVentilaro copia(this);
    copia.setNomeProgetto(nomeProgetto_);
    copia.setIdSRC(idZona_);
    copia.setModo(CopiaDati::ModoZona);
    copia.SetDataControl(dbDatiZona_.get());
    copia.exec();
    return copia.ChiusoConOK();
}

void mDatiZona::reject() {
    close();
}

void mDatiZona::closeEvent(QCloseEvent* event) {
    // The close request commits; it cancels only for a room height to correct. It runs also when
    // Esci, inside its own command, asks to close.
    if (caricato_) {
        const bool era = occupato_;
        occupato_ = true;
        bool correggere = false;
        if (dbDatiZona_ && dataZoneChiamante_) {
            runCommand([this] { grdCalcoloSemplificato->aggiornaRiga(); });
            runCommand([&] {
                dbDatiZona_->verificaTutti();
                correggere = AltezzaDaCorreggere();
                if (correggere) {
                    return;
                }
                ConfermaFabbisognoTotale();
                ValidaFabbisognoZona();
            });
        }
        occupato_ = era;
        if (correggere) {
            event->ignore();
            return;
        }
        scarica();
    }
    event->accept();
    done(QDialog::Rejected);
}

void mDatiZona::scarica() {
    caricato_ = false;
    primaAttivazione_ = false;
    datiCaricati_ = false;
    if (grdCalcoloSemplificato) {
        grdCalcoloSemplificato->bind(nullptr);
    }
    dataZoneChiamante_.reset();
    dbDatiZona_.reset();
    dbCalcSemplificato_.reset();
    lavoro_.reset();
    // The catalogue lists stay with their combos until the next showing replaces them.
}

bool mDatiZona::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window coming up (a message box, the combo's list) is no leaving of the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == cmbAltezzaZona) {
                cmbAltezzaZona_LostFocus();
            } else if (watched == txtFabbisognoTotale) {
                txtFabbisognoTotale_LostFocus();
            } else if (watched == txtFabbisognoTotale1) {
                txtFabbisognoTotale1_LostFocus();
            } else if (watched == txtPercentuale) {
                if (dbDatiZona_ && dbDatiZona_->verifica(txtPercentuale)) {
                    txtPercentuale_LostFocus();
                }
            } else if (auto* campo = qobject_cast<QWidget*>(watched)) {
                comando([this, campo] { dbDatiZona_->verifica(campo); });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ demand methods

void mDatiZona::OptCalcOption_Click(int Index) {
    comando([this, Index] { sceltaMetodo(Index); });
}

void mDatiZona::selezionaOpzione(int k) {
    // Selecting runs the method's click also when the option was selected already.
    OptCalcOption[k]->setChecked(true);
    sceltaMetodo(k);
}

void mDatiZona::sceltaMetodo(int Index) {
    if (Index < 0 || Index > 3) {
        return;
    }
    if (Index == 0 || Index == 3) {
        AnnullaRipartizioneEdificio();
    }
    for (QFrame* f : frmOpzioniCalcolo) {
        f->hide();
    }
    dataZoneChiamante_->setValue(QStringLiteral("TipoDiCalcolo"), Index + 1);
    frmOpzioniCalcolo[Index]->show();
    // The demand another method left is no simplified demand: it is calculated at once.
    if (Index == 3 && datiCaricati_) {
        passaAlSemplificato();
    }
    if (Index == 2 && ValoreNumerico(txtPercentuale->text()) == 0) {
        txtPercentuale->setText(QString::number(DatiZona::PropostaPercentuale(*lavoro_, idZona_)));
    }
}

bool mDatiZona::ForzaRipartizioneVolume() {
    return forzaRipartizione(DatiZona::RipartizioneVolume, 1);
}

bool mDatiZona::ForzaRipartizionePercentuale() {
    return forzaRipartizione(DatiZona::RipartizionePercentuale, 2);
}

bool mDatiZona::forzaRipartizione(int codice, int opzione) {
    if (!DatiZona::EsisteMetodo(*lavoro_, codice)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (i != opzione) {
            frmOpzioniCalcolo[i]->hide();
            OptCalcOption[i]->setEnabled(false);
        }
    }
    OptCalcOption[opzione]->setEnabled(true);
    selezionaOpzione(opzione);
    return true;
}

void mDatiZona::AnnullaRipartizioneEdificio() {
    // Only the first zone ends a split, and never while a zone is being loaded.
    if (!datiCaricati_ || !zonaUno()) {
        return;
    }
    DatiZona::AnnullaRipartizioneEdificio(*lavoro_);
}

void mDatiZona::ConfermaFabbisognoTotale() {
    if (!frmOpzioniCalcolo[1]->isHidden()) {
        confermaTotaleVolume();
    } else if (!frmOpzioniCalcolo[2]->isHidden()) {
        confermaTotalePercentuale();
    }
}

void mDatiZona::confermaTotaleVolume() {
    // A refused total splits nothing: every zone keeps its demand.
    if (!totaleAccettato(txtFabbisognoTotale)) {
        return;
    }
    if (!RipartisciPerVolume()) {
        txtFabbisognoTotale->setText(formatNumber(fabbisogno_, 0));
        return;
    }
    fabbisogno_ = ValoreNumerico(txtFabbisognoTotale->text());
    txtFabbisognoTotale1->setText(formatNumber(fabbisogno_, 0));
}

void mDatiZona::confermaTotalePercentuale() {
    if (!totaleAccettato(txtFabbisognoTotale1)) {
        return;
    }
    fabbisogno_ = ValoreNumerico(txtFabbisognoTotale1->text());
    txtFabbisognoTotale->setText(formatNumber(fabbisogno_, 0));
    CalcolaFabbisognoPercentuale();
}

void mDatiZona::txtFabbisognoTotale_LostFocus() {
    comando([this] { confermaTotaleVolume(); });
}

void mDatiZona::txtFabbisognoTotale1_LostFocus() {
    comando([this] { confermaTotalePercentuale(); });
}

void mDatiZona::txtPercentuale_LostFocus() {
    comando([this] { CalcolaFabbisognoPercentuale(); });
}

bool mDatiZona::RipartisciPerVolume() {
    const double totale = ValoreNumerico(txtFabbisognoTotale->text());
    if (totale < 0 || dbDatiZona_->number(QStringLiteral("VolumeZonaCB")) < 0) {
        return true;
    }
    salvaZona();
    // A demand the user gave a zone is replaced only when the user says so.
    const QStringList sostituite = DatiZona::ZoneSostituiteDallaRipartizione(*lavoro_, totale);
    if (!sostituite.isEmpty() &&
        !confirmDeletion(Testo(912).arg(sostituite.join(QStringLiteral(", "))), Testo(67))) {
        return false;
    }
    DatiZona::CalcolaFabbisognoPerVolume(*lavoro_, totale);
    salvaZona();
    dbDatiZona_->reload();
    return true;
}

void mDatiZona::CalcolaFabbisognoPercentuale() {
    if (ValoreNumerico(txtFabbisognoTotale1->text()) < 0) {
        return;
    }
    const auto fabbisogno =
        DatiZona::FabbisognoPercentuale(fabbisogno_, ValoreNumerico(txtPercentuale->text()));
    if (!fabbisogno) {
        return;
    }
    salvaZona();
    if (*fabbisogno != dbDatiZona_->number(QStringLiteral("Fabbisogno"))) {
        ingressoVentilariCambiato();
    }
    dataZoneChiamante_->setValue(QStringLiteral("Fabbisogno"), *fabbisogno);
    dbDatiZona_->reload();
}

void mDatiZona::MostraSommaPercentuali() {
    lblSommaPercentuali->setText(formatNumber(DatiZona::SommaPercentuali(*lavoro_), 0));
}

void mDatiZona::MostraSommaVolumi() {
    lblSommaVolumi->setText(formatNumber(DatiZona::SommaVolumi(*lavoro_), 0));
}

// ------------------------------------------------------------------ simplified calculation

void mDatiZona::grdCalcoloSemplificato_ImpostaColonne() {
    grdCalcoloSemplificato->setDropDown(QStringLiteral("Struttura"), cmbDropDownStruttura);
    grdCalcoloSemplificato->setDropDown(QStringLiteral("CoefEsposizione"), cmbDropDownCoeffEsp);
}

void mDatiZona::adattaColonneElementi() {
    // The captions wrap at their blanks onto two lines and the numbers take what their captions and
    // values need; the element's description takes the rest of the grid's width, so that every column stands
    // in view.
    const int struttura = dbCalcSemplificato_->fieldIndex(QStringLiteral("Struttura"));
    const int fabbisogno = dbCalcSemplificato_->fieldIndex(QStringLiteral("Fabbisogno"));
    QHeaderView* header = grdCalcoloSemplificato->horizontalHeader();
    // A selected row shows every caption in bold: measure them so.
    QFont grassetto = header->font();
    grassetto.setBold(true);
    const QFontMetrics misure(grassetto);
    // The header's own margins and frame on each side of the text.
    const int margine = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    header->setStretchLastSection(false);
    for (int c = 0; c < dbCalcSemplificato_->columnCount(); ++c) {
        if (c == struttura || grdCalcoloSemplificato->isColumnHidden(c)) {
            continue;
        }
        // The narrowest width at which the caption stands on two lines, broken at one of its blanks.
        const QStringList parole =
            dbCalcSemplificato_->headerData(c, Qt::Horizontal).toString().split(QLatin1Char(' '));
        int titolo = misure.horizontalAdvance(parole.join(QLatin1Char(' ')));
        for (int k = 1; k < parole.size(); ++k) {
            titolo = qMin(titolo, qMax(misure.horizontalAdvance(parole.mid(0, k).join(QLatin1Char(' '))),
                                       misure.horizontalAdvance(parole.mid(k).join(QLatin1Char(' ')))));
        }
        int valori = grdCalcoloSemplificato->larghezzaValori(c);
        if (c == fabbisogno) {
            // A row without a heat loss says why in its place, whenever it comes to be.
            QFont corsivo = grdCalcoloSemplificato->font();
            corsivo.setItalic(true);
            const QFontMetrics nota(corsivo);
            for (int testo : {TestoSenzaEsposizione, TestoEsposizioneIgnota}) {
                valori = qMax(valori, nota.horizontalAdvance(Testo(testo)) + 2 * margine);
            }
        }
        grdCalcoloSemplificato->setColumnWidth(c, qMax(valori, titolo + 2 * margine));
    }
    header->setSectionResizeMode(struttura, QHeaderView::Stretch);
}

void mDatiZona::cmbDropDownStruttura_Scelta(int riga) {
    // The element's transmittance from the catalogue; the user may overwrite it afterwards.
    const auto trasmittanza = CalcoloSemplificato::ValoreDellaVoce(
        listaStrutture_, grdCalcoloSemplificato->valore(riga, QStringLiteral("Struttura")).toString());
    if (trasmittanza) {
        grdCalcoloSemplificato->setValore(riga, QStringLiteral("Trasmittanza"), *trasmittanza);
    }
}

grid::DataGrid::VoceLibera mDatiZona::voceDigitata(const QString& campo, const QString& testo) const {
    if (campo.compare(QStringLiteral("CoefEsposizione"), Qt::CaseInsensitive) != 0) {
        return {};
    }
    // The list proposes exposures; a factor of the user's own, within the list's, is taken as typed
    // (in the stored form of a number, so that any language reads it back).
    if (!CalcoloSemplificato::FattoreEsposizione(listaEsposizioni_, testo)) {
        const auto intervallo = CalcoloSemplificato::IntervalloFattori(listaEsposizioni_);
        QString motivo = Testo(TestoVoceNonInElenco);
        if (intervallo) {
            motivo += QLatin1Char('\n') +
                      Testo(TestoFattoreAmmesso)
                          .arg(generalFormat(intervallo->first), generalFormat(intervallo->second));
        }
        return {.valore = std::nullopt, .motivo = motivo};
    }
    return {.valore = modGenerale::NumeroInTesto(testo), .motivo = {}};
}

QString mDatiZona::notaElemento(int riga, const QString& colonna) const {
    if (colonna.compare(QStringLiteral("Fabbisogno"), Qt::CaseInsensitive) != 0 || !dbCalcSemplificato_) {
        return {};
    }
    const grid::DataGrid& g = *grdCalcoloSemplificato;
    switch (CalcoloSemplificato::MotivoSenzaPerdita(
        g.valore(riga, QStringLiteral("Fabbisogno")),
        g.valore(riga, QStringLiteral("CoefEsposizione")).toString(), listaEsposizioni_)) {
    case CalcoloSemplificato::SenzaPerdita::EsposizioneMancante:
        return Testo(TestoSenzaEsposizione);
    case CalcoloSemplificato::SenzaPerdita::EsposizioneIgnota:
        return Testo(TestoEsposizioneIgnota);
    case CalcoloSemplificato::SenzaPerdita::No:
        break;
    }
    return {};
}

void mDatiZona::grdCalcoloSemplificato_PrimaDiScrivere(QSqlRecord& riga) {
    CalcoloSemplificato::PreparaRiga(riga, idZona_, listaEsposizioni_);
}

bool mDatiZona::grdCalcoloSemplificato_PrimaDiEliminare(const QList<int>& /*righe*/) {
    // One question for every row selected; the zone's demand waits for the next calculation.
    return confirmDeletion(Testo(138), Testo(139));
}

void mDatiZona::cmdAggiornaSemplificato_Click() {
    comando([this] { CalcolaFabbisognoSemplificato(); });
}

void mDatiZona::passaAlSemplificato() {
    grdCalcoloSemplificato->aggiornaRiga();
    if (dbCalcSemplificato_->righe() > 0) {
        CalcolaFabbisognoSemplificato();
        return;
    }
    salvaZona();
    if (dbDatiZona_->value(QStringLiteral("Fabbisogno")) != QVariant(0.0)) {
        ingressoVentilariCambiato();
    }
    dataZoneChiamante_->setValue(QStringLiteral("Fabbisogno"), 0.0);
    dataZoneChiamante_->refresh();
    dbDatiZona_->reload();
    messageBox(Testo(141) + QLatin1Char('\n') + Testo(913), QString(), MsgBox::OkOnly, MsgBox::Exclamation);
}

void mDatiZona::CalcolaFabbisognoSemplificato() {
    // Pressing the button takes the focus from the grid, which writes the row in edit first.
    grdCalcoloSemplificato->aggiornaRiga();
    const grid::EditableRows& elementi = *dbCalcSemplificato_;
    if (elementi.righe() == 0) {
        messageBox(Testo(141), QString(), MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    const double qv = CalcoloSemplificato::QuotaVentilazione(
        ValoreNumerico(txtSPianta->text()), ValoreNumerico(txtAltezza->text()),
        ValoreNumerico(cmbRicambi->currentText()), ValoreNumerico(txtDT->text()));
    // A direct edit of the zone row: the ventilation values typed meanwhile are stored with it.
    salvaZona({{QStringLiteral("QTotaleZonaCS"), qv}});
    dbDatiZona_->reload();

    QList<QVariant> fabbisogni;
    const int colonna = elementi.fieldIndex(QStringLiteral("Fabbisogno"));
    for (int r = 0; r < elementi.righe(); ++r) {
        fabbisogni << elementi.value(r, colonna);
    }
    const double somma = CalcoloSemplificato::SommaFabbisogni(fabbisogni);

    salvaZona();
    if (qv + somma != dbDatiZona_->number(QStringLiteral("Fabbisogno"))) {
        ingressoVentilariCambiato();
    }
    dataZoneChiamante_->setValue(QStringLiteral("Fabbisogno"), qv + somma);
    dataZoneChiamante_->refresh();
    dbDatiZona_->reload();
}
