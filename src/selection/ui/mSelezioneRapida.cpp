/*
 * Runs a quick selection on the job database: the inputs are checked and stored there, the
 * calculation fills the results, and the grid shows them through a query that is run again after
 * each change. The results belong to the inputs they were calculated with, so a user's change of
 * series or of an input empties the list and disables the print button. The first activation is
 * the exception, since it presets the series and must keep the stored results. setNomeProgetto has
 * to come before the window is shown, because the first activation reads the job. Leaving also
 * saves the inputs, and invalid ones keep the window open.
 */
#include "selection/ui/mSelezioneRapida.h"

#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/cRTF.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/DataGrid.h"
#include "selection/Catalogo.h"
#include "selection/SelezioneRapida.h"
#include "selection/StampaSelezioneRapida.h"
#include "selection/modCalcoliLavoro.h"
#include "shell/kit/CursoreAttesa.h"
#include "shell/kit/FixedDialog.h"
#include "shell/kit/HeadingBand.h"
#include "shell/kit/Immagini.h"
#include "shell/kit/TraduciForm.h"
#include "shell/kit/sdBar.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

using modLingua::Testo;

namespace {

// A stored value as an input shows it: a number in its plain form, Null as nothing.
QString testoCampo(const QVariant& valore) {
    // Null is tested before the type because a Null column can still report a numeric type, and
    // would then show as 0 instead of an empty input.
    if (valore.isNull() || !valore.isValid()) {
        return {};
    }
    if (valore.typeId() == QMetaType::Double || valore.typeId() == QMetaType::Int ||
        valore.typeId() == QMetaType::LongLong) {
        return generalFormat(valore.toDouble());
    }
    return valore.toString();
}

// The calculate button's picture: a small calculator.
QPixmap immagineCalcola() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(220, 220, 210));
    p.drawRoundedRect(6, 2, 20, 28, 3, 3);
    p.setBrush(QColor(150, 200, 150));
    p.drawRect(9, 5, 14, 6);
    p.setBrush(QColor(90, 90, 90));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Keys are 3 wide at a step of 5, so the last one, r = 2 and c = 2, starts at (19, 24)
            // and still ends inside the body, which reaches to (26, 30).
            p.drawRect(9 + c * 5, 14 + r * 5, 3, 3);
        }
    }
    return pixmap;
}

QPixmap immagine(const QString& chiave) {
    return Immagini::iconaPulsante(chiave).pixmap(32, 32);
}

// Suggestions only: the combo box is editable, so other temperatures can be typed and
// ControllaIngressi decides whether they are accepted.
const QStringList TemperatureIngresso = {"-15", "-10", "-5", "0", "5", "10", "15", "20", "25", "30", "35"};

} // namespace

mSelezioneRapida::mSelezioneRapida(QWidget* parent) : QDialog(parent) {
    const DialogoConBarra telaio = setUpBarDialog(*this);
    tlbOpzioni = telaio.barra;
    QVBoxLayout* destra = telaio.colonna;

    // The band has no text of its own in the string table: it carries the window's caption.
    lblDatiSelezione = makeHeadingBand(0, this);
    destra->addWidget(lblDatiSelezione);

    auto* ingressi = new QHBoxLayout;
    ingressi->setContentsMargins(8, 4, 8, 4);
    destra->addLayout(ingressi);

    auto* fraModello = new QGroupBox(this);
    modLingua::impostaNumeroTesto(fraModello, 259);
    auto* serie = new QVBoxLayout(fraModello);
    optTarvo = new QRadioButton(QStringLiteral("Tarvo"), fraModello);
    optQuilmen = new QRadioButton(QStringLiteral("Quilmen"), fraModello);
    serie->addWidget(optTarvo);
    serie->addWidget(optQuilmen);
    serie->addStretch();
    ingressi->addWidget(fraModello);

    auto* fraDati = new QGroupBox(this);
    modLingua::impostaNumeroTesto(fraDati, 843);
    auto* dati = new QGridLayout(fraDati);
    auto* lblTemp = new QLabel(fraDati);
    modLingua::impostaNumeroTesto(lblTemp, 779);
    cmbTempAriaIngresso = new QComboBox(fraDati);
    cmbTempAriaIngresso->setEditable(true);
    cmbTempAriaIngresso->addItems(TemperatureIngresso);
    dati->addWidget(lblTemp, 0, 0);
    dati->addWidget(cmbTempAriaIngresso, 0, 1);
    dati->addWidget(new QLabel(QStringLiteral("°C"), fraDati), 0, 2);

    auto* lblPoli = new QLabel(fraDati);
    modLingua::impostaNumeroTesto(lblPoli, 780);
    cmbPolMotore = new grid::DataCombo(fraDati);
    cmbPolMotore->setEditable(true);
    auto* lblUnitaPoli = new QLabel(fraDati);
    modLingua::impostaNumeroTesto(lblUnitaPoli, 38);
    dati->addWidget(lblPoli, 1, 0);
    dati->addWidget(cmbPolMotore, 1, 1);
    dati->addWidget(lblUnitaPoli, 1, 2);

    Label5 = new QLabel(fraDati);
    modLingua::impostaNumeroTesto(Label5, 33);
    cmbRanghi = new QComboBox(fraDati);
    // The order matters: optTarvo_Click selects index 0 to mean one row, and setNomeProgetto finds
    // the stored value by its text.
    cmbRanghi->addItems({"1", "2", "3"});
    dati->addWidget(Label5, 2, 0);
    dati->addWidget(cmbRanghi, 2, 1);
    // The coil rows stay hidden until optTarvo_Click shows them, and SalvaDatiSelezione takes this
    // hidden state to mean that the input does not apply.
    Label5->hide();
    cmbRanghi->hide();
    dati->setColumnStretch(1, 1);
    ingressi->addWidget(fraDati, 1);

    destra->addWidget(makeHeadingBand(844, this));
    SSDBGrid2 = new grid::DataGrid(this);
    SSDBGrid2->setSolaLettura(true);
    SSDBGrid2->setMinimumSize(620, 360);
    SSDBGrid2->horizontalHeader()->setStretchLastSection(true);
    destra->addWidget(SSDBGrid2, 1);

    modLingua::TraduciForm(this);
    setWindowTitle(Testo(842));
    // Makes up for the heading band created with text number 0, and so has to be repeated if the
    // caption is ever changed.
    lblDatiSelezione->setText(QLatin1Char(' ') + Testo(842));

    tlbOpzioni->setCaptionTitle(Testo(377));
    tlbOpzioni->setNumBottoni(2);
    // The first argument is the index that tlbOpzioni_BtnClick switches on, 0 to leave, 1 to
    // calculate and 2 to print; abilitaStampa also addresses the print button by its 2.
    tlbOpzioni->xAddBottone(0, Testo(68), Testo(69), immagine(QStringLiteral("esci")),
                            immagine(QStringLiteral("esci")));
    tlbOpzioni->xAddBottone(1, Testo(76), QString(), immagineCalcola(), immagineCalcola());
    tlbOpzioni->xAddBottone(2, Testo(688), QString(), immagine(QStringLiteral("stampa")),
                            immagine(QStringLiteral("stampa")));
    tlbOpzioni->Refresh();

    SSDBGrid2->setColonne({{"Serie", Testo(256)},
                           {"Grandezza", Testo(845)},
                           {"NPoli", Testo(258)},
                           {"ResaVentilaro", Testo(261)},
                           {"TAria", Testo(555)},
                           {"LivelloSonoro", Testo(64)}});
    cmbPolMotore->setColonne({{"valore", Testo(258)}, {"Descr", Testo(13)}});

    connect(tlbOpzioni, &sdBar::BtnClick, this,
            [this](qint16 indice, const QString&) { runCommand([&] { tlbOpzioni_BtnClick(indice); }); });
    // clicked is sent for the user's clicks and not for setChecked, so code that presets a series
    // has to call the handler itself, as primaAttivazione does.
    connect(optTarvo, &QRadioButton::clicked, this, [this] { runCommand([this] { optTarvo_Click(); }); });
    connect(optQuilmen, &QRadioButton::clicked, this, [this] { runCommand([this] { optQuilmen_Click(); }); });
    connect(SSDBGrid2, &grid::DataGrid::rigaCliccata, this, [this](int riga) { SSDBGrid2_Click(riga); });

    // What the user types or picks in an input, never what the window loads into it: the list then
    // belongs to other inputs and goes, so no report prints it under the new ones.
    const auto cambiato = [this] { runCommand([this] { ingressoCambiato(); }); };
    for (QComboBox* c : {cmbTempAriaIngresso, static_cast<QComboBox*>(cmbPolMotore)}) {
        // Both signals are needed: textEdited reports typing, activated reports a choice from the
        // list, and neither fires when setNomeProgetto fills the input.
        connect(c->lineEdit(), &QLineEdit::textEdited, this, cambiato);
        connect(c, &QComboBox::activated, this, cambiato);
    }
    connect(cmbRanghi, &QComboBox::activated, this, cambiato);
}

mSelezioneRapida::~mSelezioneRapida() {
    // Views let go of their models before the models, and the models before their databases.
    SSDBGrid2->bind(nullptr);
    // QComboBox does not accept a null model, so it gets an empty one that it owns as its child,
    // and poli_ can then be destroyed.
    cmbPolMotore->setModel(new QStandardItemModel(cmbPolMotore));
    risultati_.reset();
    poli_.reset();
}

// Opens the job and the catalogue and prepares both queries in locals, so a failure on the way
// leaves the window on its earlier job. The views are bound to the new models before the
// assignments below destroy the old ones, and the models are replaced before the databases they
// read.
void mSelezioneRapida::setNomeProgetto(const QString& percorso) {
    nomeProgetto_ = percorso;
    std::shared_ptr<Database> lavoro = JobDatabase::open(percorso);
    auto archivio = std::make_unique<catalogo::Catalogo>();

    auto poli = std::make_unique<QSqlQueryModel>();
    poli->setQuery(
        catalogo::SqlListaCombo(catalogo::ListaCombo::Poli,
                                modLingua::OffsetEffettivo(modGenerale::impostazioni().OffsetLinguaCorrente)),
        archivio->database().connection());
    auto risultati = std::make_unique<QSqlQueryModel>();
    risultati->setQuery(SelezioneRapida::SqlRisultati(), lavoro->connection());

    cmbPolMotore->bind(poli.get(), QStringLiteral("valore"));
    SSDBGrid2->bind(risultati.get());
    poli_ = std::move(poli);
    risultati_ = std::move(risultati);
    archivio_ = std::move(archivio);
    lavoro_ = std::move(lavoro);
    SSDBGrid2->caricaTutto();
    SSDBGrid2->resizeColumnsToContents();

    // The inputs show the stored general data.
    Query g = lavoro_->query(QStringLiteral("SELECT * FROM DatiGenerali ORDER BY rowid LIMIT 1"));
    if (g.next()) {
        // Clearing the index first drops any earlier choice, and the edit text then shows a stored
        // temperature even when it is not among the suggestions.
        cmbTempAriaIngresso->setCurrentIndex(-1);
        cmbTempAriaIngresso->setEditText(testoCampo(g.value(QStringLiteral("TemperaturaAria"))));
        cmbPolMotore->setTesto(testoCampo(g.value(QStringLiteral("PolaritaMotore"))));
        // findText answers -1 for a value that is not in the list, which leaves the box with
        // nothing selected.
        cmbRanghi->setCurrentIndex(cmbRanghi->findText(testoCampo(g.value(QStringLiteral("Ranghi")))));
    }
}

void mSelezioneRapida::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!mostrato_) {
        mostrato_ = true;
        primaAttivazione_ = true;
        // Deferred to the event loop so that the first activation runs after the show event has
        // been handled; primaAttivazione_ stays true until it ends.
        QTimer::singleShot(0, this, [this] { runCommand([this] { primaAttivazione(); }); });
    }
}

// Reads the general data from the job at each call, so a fluid changed there is seen at the next
// click; without a job it answers 0, which optTarvo_Click treats as water.
std::int16_t mSelezioneRapida::fluido() const {
    return lavoro_ ? SelezioneRapida::LeggiDatiGenerali(*lavoro_).fluido : 0;
}

// Enables the series buttons and preselects one from the installation position, the series set for
// wall and ceiling, and the selection choice stored in the job. The flag is cleared last, because
// the click handlers called from here end in cambioSerie, which would otherwise delete the stored
// results.
void mSelezioneRapida::primaAttivazione() {
    if (!primaAttivazione_) {
        return;
    }
    const std::int16_t scelta = lavoro_ ? SelezioneRapida::LeggiDatiGenerali(*lavoro_).sceltaSelezione : 0;
    const SelezioneRapida::PresetSerie preset =
        SelezioneRapida::Preset(posInstallazione_, serieParete_, serieSoffitto_, scelta);
    optTarvo->setEnabled(preset.primaAbilitata);
    optQuilmen->setEnabled(preset.secondaAbilitata);
    // The preset has three outcomes: no value leaves both buttons as they are, false selects the
    // first series and true the second.
    if (preset.secondaSerie) {
        // Set while the first activation is still running, so the stored results stay.
        if (*preset.secondaSerie) {
            optQuilmen->setChecked(true);
            optQuilmen_Click();
        } else {
            optTarvo->setChecked(true);
            optTarvo_Click();
        }
    }
    // The handlers above do this too, but they do not run when the preset names no series.
    abilitaStampa();
    idRigaScelta_ = -1;
    primaAttivazione_ = false;
}

void mSelezioneRapida::optTarvo_Click() {
    Label5->show();
    cmbRanghi->show();
    // Steam units have one coil row.
    const bool acqua = fluido() == 0;
    cmbRanghi->setEnabled(acqua);
    if (!acqua) {
        // Index 0 is the entry "1". The box is disabled but still shown, so SalvaDatiSelezione
        // goes on to store that single row.
        cmbRanghi->setCurrentIndex(0);
    }
    cambioSerie();
}

// The box is hidden but keeps its value, so going back to the other series shows the rows chosen
// before.
void mSelezioneRapida::optQuilmen_Click() {
    Label5->hide();
    cmbRanghi->hide();
    cambioSerie();
}

// Common end of both series handlers. The print state and the clicked row are refreshed even
// during the first activation; only the deletion is skipped.
void mSelezioneRapida::cambioSerie() {
    if (!primaAttivazione_) {
        svuotaRisultati();
    }
    abilitaStampa();
    idRigaScelta_ = -1;
}

// Unlike cambioSerie this has no exception for the first activation, since only user input leads
// here.
void mSelezioneRapida::ingressoCambiato() {
    svuotaRisultati();
    abilitaStampa();
    idRigaScelta_ = -1;
}

// Returns early when the table is already empty, so typing several characters in an input deletes
// and reloads only once.
void mSelezioneRapida::svuotaRisultati() {
    if (!lavoro_ || SelezioneRapida::ContaRisultati(*lavoro_) == 0) {
        return;
    }
    // Holds back the grid's drawing until the end of the function, so the step between deleting
    // the rows and reloading the model is not painted.
    grid::DataGrid::SospendiDisegno sospeso(*SSDBGrid2);
    SelezioneRapida::SvuotaRisultati(*lavoro_);
    aggiornaRisultati();
}

// Runs the query again on the model the grid is already bound to, so no new binding is needed. It
// expects a job to be set, and the callers check for that first.
void mSelezioneRapida::aggiornaRisultati() {
    risultati_->setQuery(SelezioneRapida::SqlRisultati(), lavoro_->connection());
    SSDBGrid2->caricaTutto();
    SSDBGrid2->resizeColumnsToContents();
}

void mSelezioneRapida::abilitaStampa() {
    // Counts the rows in the job database and not in the grid, so the button follows what is
    // stored; without a job it is disabled.
    tlbOpzioni->setBottoneAbilitato(2, lavoro_ && SelezioneRapida::ContaRisultati(*lavoro_) > 0);
}

void mSelezioneRapida::SSDBGrid2_Click(int riga) {
    bool ok = false;
    const qint64 id = SSDBGrid2->valore(riga, QStringLiteral("ID")).toLongLong(&ok);
    // A row whose ID does not convert to a number counts as no choice, for which -1 stands
    // wherever this member is reset.
    idRigaScelta_ = ok ? id : -1;
}

// Collects the inputs as the user sees them, has them checked, and stores them only when they
// pass. True means the inputs are valid, also when there is no job to store them in, so callers
// that need the job test lavoro_ themselves.
bool mSelezioneRapida::SalvaDatiSelezione() {
    SelezioneRapida::Ingressi ingressi;
    ingressi.temperatura = cmbTempAriaIngresso->currentText();
    ingressi.poli = cmbPolMotore->currentText();
    ingressi.ranghi = cmbRanghi->currentText();
    // isHidden reports only an explicit hide of the box itself; isVisible would also be false
    // whenever the window is not on screen.
    ingressi.ranghiMostrati = !cmbRanghi->isHidden();
    ingressi.secondaSerie = optQuilmen->isChecked();
    // The check answers the number of the message to show, and 0 when the inputs are acceptable.
    if (const int testo = SelezioneRapida::ControllaIngressi(ingressi)) {
        messageBox(Testo(testo), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return false;
    }
    if (lavoro_) {
        SelezioneRapida::SalvaIngressi(*lavoro_, ingressi);
    }
    return true;
}

// Saving comes first because the calculation is handed the job database and the series, not the
// inputs on screen. If the check fails, the earlier results stay as they are.
void mSelezioneRapida::CalcolaSelezioneRapida() {
    if (!SalvaDatiSelezione() || !lavoro_) {
        return;
    }
    SelezioneRapida::Elenco elenco;
    {
        // The block ends the suspension before the message boxes below, so the new list is already
        // drawn behind them.
        grid::DataGrid::SospendiDisegno sospeso(*SSDBGrid2);
        // The catalogue is read at the path of the settings for this calculation.
        catalogo::Catalogo archivio;
        elenco = SelezioneRapida::CalcolaSelezioneRapida(*lavoro_, archivio, optTarvo->isChecked());
        aggiornaRisultati();
    }
    abilitaStampa();
    // The ids of the former list no longer apply after a calculation, so the report must not be
    // given one of them.
    idRigaScelta_ = -1;
    // The two messages are independent and are shown one after the other when both apply; the
    // results are already in the grid by then.
    if (elenco.fluidoNonPiuCaldo) {
        modCalcoli::MostraMessaggi({modCalcoli::Messaggi::FluidoNonPiuCaldoDellAria()});
    }
    if (!elenco.senzaPortataAria.isEmpty()) {
        modCalcoli::MostraMessaggi({SelezioneRapida::MessaggioSenzaPortataAria(elenco.senzaPortataAria)});
    }
}

void mSelezioneRapida::tlbOpzioni_BtnClick(qint16 indice) {
    switch (indice) {
    case 0:
        reject();
        break;
    case 1:
        CalcolaSelezioneRapida();
        break;
    case 2:
        StampaSelezioneRapida();
        break;
    default:
        break;
    }
}

// The exit button, Esc and the window's close box all pass here, so the inputs are saved on each
// of these ways out. salvato stays false when the check or the save fails, and the window then
// remains open for the user to correct the inputs.
void mSelezioneRapida::reject() {
    bool salvato = false;
    runCommand([&] { salvato = SalvaDatiSelezione(); });
    if (salvato) {
        QDialog::reject();
    }
}

// Proposes the job's folder and a name built from the project window's title, or no name when
// there is no such window. The answer is cut at a null character and cleaned before use; the
// caller takes an empty result as nothing to write.
QString mSelezioneRapida::ChiediNomeFileRtf() {
    FileDialogRequest richiesta;
    richiesta.title = Testo(509);
    richiesta.filter = Testo(510);
    richiesta.defaultSuffix = QStringLiteral("rtf");
    // The job folder is the folder of the job database; the job's name is the project window's title.
    richiesta.directory = QFileInfo(nomeProgetto_).absolutePath();
    if (progetto_) {
        richiesta.fileName = StampaSelezioneRapida::NomeProposto(progetto_->windowTitle());
    }
    CursoreAttesa attesa;
    return modGenerale::PulisciStringaIni(modGenerale::TroncaANull(ui().saveFileName(richiesta)));
}

// Works in two steps, asking for the name and then writing, so an attempt to write again uses the
// name already given. An empty name ends the operation before a writer is created.
void mSelezioneRapida::StampaSelezioneRapida() {
    if (!lavoro_) {
        return;
    }
    TrappedOperation operazione(QStringLiteral("Salva file RTF"));
    QString nome;
    operazione.step([&] { nome = ChiediNomeFileRtf(); });
    if (nome.isEmpty()) {
        return;
    }
    operazione.step([&] {
        // A new writer for every report (and every retry), so nothing of a failed attempt is carried over.
        rtf_ = std::make_unique<cRTF>();
        rtf_->OverWrite = true;
        rtf_->HwndParent = this;
        // StampaSelezioneRapida before the :: means the namespace and not this method, because the
        // lookup of a name in that place ignores functions. idRigaScelta_ is -1 when no row has
        // been clicked since the list last changed.
        const StampaSelezioneRapida::DatiStampa dati =
            StampaSelezioneRapida::LeggiDati(*lavoro_, idRigaScelta_, optQuilmen->isChecked());
        // Keeps the grid from drawing until the report is closed or an error leaves this step.
        grid::DataGrid::SospendiDisegno sospeso(*SSDBGrid2);
        rtf_->setFileName(nome);
        StampaSelezioneRapida::ScriviDocumento(*rtf_, dati, localeNumeri_);
        // Ends the document after its whole content has been written; rtf_ itself lives on until
        // the next report replaces it.
        rtf_->CloseRTF();
    });
}
