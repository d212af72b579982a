#include "drawing/ui/mDisegnaVentilari.h"

#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/SceltaFile.h"
#include "shell/kit/TraduciForm.h"

#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

using modLingua::Testo;

namespace {

enum Opzione { OptDestra = 0, OptSinistra = 1, OptBasso = 2, OptAlto = 3 };
// Side codes of the options, in the order OK tests them.
constexpr std::int16_t CodiceLato[4] = {1, 2, 4, 3};

constexpr int TestoVerticale = 59;
constexpr int TestoOrizzontale = 60;

// A read-only value field: a sunken yellow box, as the other data windows show computed values.
QLabel* campoGiallo(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 128));
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setMinimumWidth(90);
    return label;
}

QLabel* etichetta(int numero, QWidget* parent) {
    auto* label = new QLabel(parent);
    modLingua::impostaNumeroTesto(label, numero);
    return label;
}

// Tells its owner when the watched control loses the keyboard focus.
class FiltroFuoco : public QObject {
public:
    FiltroFuoco(QObject* parent, std::function<void()> perso) : QObject(parent), perso_(std::move(perso)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            perso_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> perso_;
};

} // namespace

void DisegnaVentilari::costruisci(QDialog& finestra) {
    QDialog* f = &finestra;
    auto* layout = new QVBoxLayout(f);

    auto* campi = new QGridLayout;
    campi->addWidget(etichetta(parete_ ? 149 : 161, f), 0, 0);
    lblAllineamento = campoGiallo(f);
    campi->addWidget(lblAllineamento, 0, 1, 1, 3);
    campi->addWidget(etichetta(parete_ ? 150 : 162, f), 1, 0);
    lblNFile = campoGiallo(f);
    campi->addWidget(lblNFile, 1, 1, 1, 3);
    campi->addWidget(etichetta(parete_ ? 151 : 163, f), 2, 0);
    cmdM = new QPushButton(QStringLiteral("-"), f);
    txtNFile = new QLineEdit(QStringLiteral("1"), f);
    txtNFile->setAlignment(Qt::AlignCenter);
    txtNFile->setMaximumWidth(60);
    cmdP = new QPushButton(QStringLiteral("+"), f);
    cmdM->setFixedWidth(28);
    cmdP->setFixedWidth(28);
    campi->addWidget(cmdM, 2, 1);
    campi->addWidget(txtNFile, 2, 2);
    campi->addWidget(cmdP, 2, 3);
    layout->addLayout(campi);

    if (parete_) {
        frmVerticale = new QGroupBox(f);
        modLingua::impostaNumeroTesto(frmVerticale, 152);
        auto* opzioni = new QHBoxLayout(frmVerticale);
        const int testi[4] = {153, 155, 154, 156};
        for (int i = 0; i < 4; ++i) {
            optPos[i] = new QRadioButton(frmVerticale);
            modLingua::impostaNumeroTesto(optPos[i], testi[i]);
        }
        // Bottom and top share the places of right and left: whichever pair shows stands in the same two
        // places, right or bottom first.
        for (int i : {OptDestra, OptBasso, OptSinistra, OptAlto}) {
            opzioni->addWidget(optPos[i]);
        }
        // The side question keeps its place while hidden: shown by the count losing the focus to a
        // click on OK, it would otherwise push OK from under the mouse before the click ends, and the
        // click would be lost without a word.
        QSizePolicy politica = frmVerticale->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        frmVerticale->setSizePolicy(politica);
        layout->addWidget(frmVerticale);
    }

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    cmdOk = new QPushButton(f);
    modLingua::impostaNumeroTesto(cmdOk, 6);
    cmdAnnulla = new QPushButton(f);
    modLingua::impostaNumeroTesto(cmdAnnulla, 532);
    // Enter in the count updates the side question; it does not press a button.
    for (QPushButton* b : {cmdM.data(), cmdP.data(), cmdOk.data(), cmdAnnulla.data()}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    pulsanti->addWidget(cmdOk);
    pulsanti->addWidget(cmdAnnulla);
    layout->addLayout(pulsanti);

    QObject::connect(cmdM, &QPushButton::clicked, f, guarded([this](bool) { cmdM_Click(); }));
    QObject::connect(cmdP, &QPushButton::clicked, f, guarded([this](bool) { cmdP_Click(); }));
    QObject::connect(cmdOk, &QPushButton::clicked, f, guarded([this](bool) { cmdOk_Click(); }));
    QObject::connect(cmdAnnulla, &QPushButton::clicked, f, guarded([this](bool) { cmdAnnulla_Click(); }));
    if (parete_) {
        QObject::connect(txtNFile, &QLineEdit::returnPressed, f, guarded([this] { txtNFile_Aggiornato(); }));
        txtNFile->installEventFilter(
            new FiltroFuoco(f, [this] { runCommand([this] { txtNFile_Aggiornato(); }); }));
    }
}

std::optional<DisegnaVentilari::Risposta> DisegnaVentilari::Chiedi(std::int16_t proposte,
                                                                   std::int16_t numeroVentilari,
                                                                   std::int16_t allineamento,
                                                                   QWidget* parent) {
    teoriche_ = proposte;
    proposte_ = SceltaFile::Proposta(proposte, numeroVentilari);
    numeroVentilari_ = numeroVentilari;
    allineamento_ = allineamento;
    risposta_.reset();
    Show(parent);
    return risposta_;
}

void DisegnaVentilari::Form_Load() {
    risposta_.reset();
    const bool verticali = allineamento_ == 1;
    if (parete_) {
        optPos[OptDestra]->setVisible(verticali);
        optPos[OptSinistra]->setVisible(verticali);
        optPos[OptBasso]->setVisible(!verticali);
        optPos[OptAlto]->setVisible(!verticali);
    }
    // The ceiling dialog takes every value but 0 for vertical rows; the wall dialog only 1.
    const bool testoVerticale = parete_ ? verticali : allineamento_ != 0;
    lblAllineamento->setText(Testo(testoVerticale ? TestoVerticale : TestoOrizzontale));
    // The theoretical rows as the unit-heater form shows them; the count proposed is kept within the
    // units there are.
    lblNFile->setText(QString::number(teoriche_));
    txtNFile->setText(QString::number(proposte_));
    // Hidden, the side question keeps the height of the pair of options it will show.
    if (parete_ && proposte_ > 1) {
        frmVerticale->setVisible(false);
    }
    modLingua::TraduciForm(finestra());
    finestra()->setWindowTitle(Testo(parete_ ? 148 : 160));
}

void DisegnaVentilari::txtNFile_Aggiornato() {
    if (parete_) {
        aggiornaLato();
    }
}

// The side of a single row is asked only while the count stands for one row; the pair of sides is the
// one that suits the alignment shown.
void DisegnaVentilari::aggiornaLato() {
    if (!SceltaFile::FilaUnica(txtNFile->text())) {
        frmVerticale->setVisible(false);
        return;
    }
    frmVerticale->setVisible(true);
    const QString allineamento = lblAllineamento->text();
    if (allineamento == Testo(TestoOrizzontale) || allineamento == Testo(TestoVerticale)) {
        const bool verticali = allineamento == Testo(TestoVerticale);
        optPos[OptDestra]->setVisible(verticali);
        optPos[OptSinistra]->setVisible(verticali);
        optPos[OptBasso]->setVisible(!verticali);
        optPos[OptAlto]->setVisible(!verticali);
    }
}

void DisegnaVentilari::cmdM_Click() {
    txtNFile->setText(SceltaFile::Meno(txtNFile->text()));
    txtNFile_Aggiornato();
}

void DisegnaVentilari::cmdP_Click() {
    txtNFile->setText(SceltaFile::Piu(txtNFile->text(), numeroVentilari_));
    txtNFile_Aggiornato();
}

void DisegnaVentilari::cmdOk_Click() {
    int scelta = -1;
    if (parete_) {
        for (int i = 0; i < 4 && scelta < 0; ++i) {
            // A side chosen and then hidden by a higher count still counts.
            if (optPos[i]->isChecked()) {
                scelta = i;
            }
        }
    }
    const SceltaFile::Esito esito =
        SceltaFile::ControllaOK(txtNFile->text(), numeroVentilari_, parete_, scelta >= 0);
    if (esito.messaggio != 0) {
        messageBox(Testo(esito.messaggio), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    risposta_ = Risposta{esito.nFile, scelta >= 0 ? CodiceLato[scelta] : std::int16_t(0)};
    finestra()->accept();
}

// The close box and Esc end the window as Annulla does: no answer, as from loading.
void DisegnaVentilari::cmdAnnulla_Click() {
    risposta_.reset();
    finestra()->reject();
}
