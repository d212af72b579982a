/*
 * Edits the colour of a drawing element plus either its line style or its text, height and
 * rotation. Whether testo_ is empty when the window loads picks the mode: Form_Load shows the
 * matching frame and OK reads only that one. Clicks on the colour labels pass through one shared
 * event filter to lblColore_Click, which stores the colour at once and moves the marking frame.
 * The other values are stored on OK, after their checks. tipoLinea_ packs line type and width into
 * one number, so loading and OK must agree on its coding.
 */
#include "drawing/ui/mProprietaVestizione.h"

#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/cad/PlanPalette.h"
#include "shell/kit/HeadingBand.h"
#include "shell/kit/TraduciForm.h"
#include "shell/kit/Twips.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

using modLingua::impostaNumeroTesto;

namespace {

// Palette geometry in twips: square labels in two rows of seven, with room around each for the frame
// that marks the chosen colour 30 twips outside it.
constexpr int LatoColore = 375;
// The distance from one label's left edge to the next: 495 less the side of 375 leaves a gap of
// 120, enough for the marking frame around a label.
constexpr int PassoColore = 495;
constexpr int MargineColore = 60;
constexpr int Cornice = 30;
constexpr int ColoriPerRiga = 7;

// Passes the clicks and double clicks of the colour labels to the dialog.
class ClicColori : public QObject {
public:
    ClicColori(QObject* parent, std::function<void(int, bool)> clic)
        : QObject(parent), clic_(std::move(clic)) {}

protected:
    // Qt delivers a double click as a press followed by a double-click event, so the first click
    // has already chosen the colour when the second arrives with `doppio` true. Handled clicks
    // return true and go no further; other events take the default path.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool doppio = event->type() == QEvent::MouseButtonDblClick;
        if ((event->type() == QEvent::MouseButtonPress || doppio) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The filter is shared by all the labels, so the index comes from the property set on
            // the label that was clicked.
            const QVariant indice = watched->property("indiceColore");
            if (indice.isValid()) {
                runCommand([&] { clic_(indice.toInt(), doppio); });
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int, bool)> clic_;
};

} // namespace

void mProprietaVestizione::costruisci(QDialog& finestra) {
    const int dpi = finestra.logicalDpiY();
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };

    auto* layout = new QVBoxLayout(&finestra);
    layout->setContentsMargins(0, 0, 0, px(120));
    layout->addWidget(makeHeadingBand(339, &finestra));

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(px(120), 0, px(120), 0);
    layout->addLayout(corpo);

    frmColori = new QGroupBox(&finestra);
    impostaNumeroTesto(frmColori, 340);
    auto* colori = new QVBoxLayout(frmColori);
    auto* tavolozza = new QWidget(frmColori);
    // In twips the palette is 2 * 60 + 6 * 495 + 375 = 3465 wide and 2 * 60 + 495 + 375 = 990
    // high, which is two full rows.
    tavolozza->setFixedSize(px(2 * MargineColore + (ColoriPerRiga - 1) * PassoColore + LatoColore),
                            px(2 * MargineColore + PassoColore + LatoColore));
    colori->addWidget(tavolozza, 0, Qt::AlignHCenter);
    auto* clic = new ClicColori(&finestra, [this](int indice, bool doppio) {
        doppio ? lblColore_DblClick(indice) : lblColore_Click(indice);
    });
    shpHilite = new QFrame(tavolozza);
    shpHilite->setFrameShape(QFrame::Box);
    // At 96 dpi, 30 twips are 2 pixels, giving a line of 1 pixel; the lower bound keeps the line
    // from vanishing at low resolutions.
    shpHilite->setLineWidth(std::max(1, px(Cornice) / 2));
    // The frame is raised above the labels when shown and would otherwise take the clicks meant
    // for them.
    shpHilite->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int i = 0; i < NumeroColori; ++i) {
        auto* etichetta = new QLabel(tavolozza);
        // Label 9 falls in column 9 % 7 = 2 and row 9 / 7 = 1, so its corner is at 60 + 2 * 495 =
        // 1050 and 60 + 495 = 555 twips.
        etichetta->setGeometry(px(MargineColore + (i % ColoriPerRiga) * PassoColore),
                               px(MargineColore + (i / ColoriPerRiga) * PassoColore), px(LatoColore),
                               px(LatoColore));
        etichetta->setFrameShape(QFrame::Panel);
        etichetta->setFrameShadow(QFrame::Sunken);
        etichetta->setAutoFillBackground(true);
        QPalette tinta = etichetta->palette();
        // Labels count from 0 and colour codes from 1, hence the shift.
        tinta.setColor(QPalette::Window, QColor::fromRgb(PlanPalette::defaults()[i + 1]));
        etichetta->setPalette(tinta);
        // The label's tag: its colour code.
        etichetta->setProperty("indiceColore", i);
        etichetta->installEventFilter(clic);
        lblColore[i] = etichetta;
    }
    corpo->addWidget(frmColori);

    frmLinea = new QGroupBox(&finestra);
    impostaNumeroTesto(frmLinea, 341);
    auto* linea = new QGridLayout(frmLinea);
    auto* tipo = new QLabel(frmLinea);
    impostaNumeroTesto(tipo, 342);
    linea->addWidget(tipo, 0, 0);
    cmbTipi = new QComboBox(frmLinea);
    // The position in this list is what tipoLinea_ stores, negated, so the order of the entries
    // must not change.
    for (int numero = 701; numero <= 705; ++numero) {
        cmbTipi->addItem(modLingua::Testo(numero));
    }
    linea->addWidget(cmbTipi, 0, 1);
    auto* spessore = new QLabel(frmLinea);
    impostaNumeroTesto(spessore, 343);
    linea->addWidget(spessore, 1, 0);
    cmbSpessori = new QComboBox(frmLinea);
    // Each width stands at the index equal to itself, which lets the index be stored as the width.
    for (int larghezza = 0; larghezza <= 10; ++larghezza) {
        cmbSpessori->addItem(QString::number(larghezza));
    }
    linea->addWidget(cmbSpessori, 1, 1);
    linea->setColumnStretch(1, 1);
    corpo->addWidget(frmLinea);

    frmTesto = new QGroupBox(&finestra);
    impostaNumeroTesto(frmTesto, 344);
    auto* testo = new QGridLayout(frmTesto);
    txtTesto = new QLineEdit(frmTesto);
    testo->addWidget(txtTesto, 0, 0, 1, 4);
    righeAltezzaERotazione(frmTesto, testo, 1, 345, 346, px(1000));
    corpo->addWidget(frmTesto);

    QHBoxLayout* pulsanti = pulsantiOKAnnulla(
        finestra, cmdOK, cmdAnnulla, [this] { cmdOK_Click(); }, [this] { cmdAnnulla_Click(); });
    pulsanti->setContentsMargins(px(120), 0, px(120), 0);
    layout->addLayout(pulsanti);
}

void mProprietaVestizione::Form_Load() {
    chiusoConOK_ = false;
    modLingua::TraduciForm(finestra());
    finestra()->setWindowTitle(modLingua::Testo(338));

    incorniciaColore();

    // A negative tipoLinea_ is a line type, and 0 or more is a width of type 0: -3 selects type 3
    // with width 0, while 7 selects type 0 with width 7. Values beyond a list stop at its last
    // entry, so -9 shows type 4.
    if (tipoLinea_ < 0) {
        cmbTipi->setCurrentIndex(std::min<int>(-tipoLinea_, cmbTipi->count() - 1));
        cmbSpessori->setCurrentIndex(0);
    } else {
        cmbTipi->setCurrentIndex(0);
        cmbSpessori->setCurrentIndex(std::min<int>(tipoLinea_, cmbSpessori->count() - 1));
    }
    cmbSpessori->setEnabled(cmbTipi->currentIndex() == 0);
    // Connected only now, so that loading the lists keeps the width it was given.
    QObject::connect(cmbTipi, &QComboBox::currentIndexChanged, finestra(),
                     guarded([this](int) { cmbTipi_Click(); }));

    const bool modoTesto = !testo_.isEmpty();
    frmLinea->setVisible(!modoTesto);
    frmTesto->setVisible(modoTesto);
    if (modoTesto) {
        txtTesto->setText(testo_);
        caricaAltezzaERotazione();
    }
}

void mProprietaVestizione::incorniciaColore() {
    const int indice = indiceColore_ - 1;
    // A colour code outside the palette leaves no label marked.
    if (indice < 0 || indice >= NumeroColori) {
        shpHilite->hide();
        return;
    }
    const int cornice = twipsToPixels(Cornice, finestra()->logicalDpiY());
    // The rectangle grows by the gap plus the line width on each side, 2 + 1 = 3 pixels at 96 dpi,
    // so that the line is drawn outside the gap.
    shpHilite->setGeometry(lblColore[indice]->geometry().adjusted(
        -cornice - shpHilite->lineWidth(), -cornice - shpHilite->lineWidth(),
        cornice + shpHilite->lineWidth(), cornice + shpHilite->lineWidth()));
    shpHilite->show();
    // The frame was created before the labels and so starts beneath them.
    shpHilite->raise();
}

void mProprietaVestizione::lblColore_Click(int indice) {
    // Stored at the click, not on OK, so it is chiusoConOK_ that tells an accepted colour from an
    // abandoned one.
    indiceColore_ = static_cast<std::int16_t>(indice + 1);
    incorniciaColore();
}

void mProprietaVestizione::lblColore_DblClick(int indice) {
    lblColore_Click(indice);
    // OK still runs its checks, so a double click may end in a message with the window left open.
    cmdOK_Click();
}

void mProprietaVestizione::cmbTipi_Click() {
    // Only type 0 carries a width, so a change of type starts again from 0.
    cmbSpessori->setCurrentIndex(0);
    cmbSpessori->setEnabled(cmbTipi->currentIndex() == 0);
}

void mProprietaVestizione::cmdOK_Click() {
    // testo_ still holds the value from loading here, so this picks the same mode as the frame on
    // show.
    if (!testo_.isEmpty()) {
        if (txtTesto->text().isEmpty()) {
            messageBox(modLingua::Testo(567), {}, MsgBox::OkOnly, MsgBox::Exclamation);
            return;
        }
        const std::optional<double> altezza = altezzaScritta();
        if (!altezza) {
            messageBox(modLingua::Testo(568), {}, MsgBox::OkOnly, MsgBox::Exclamation);
            return;
        }
        if (!testoEntra(txtTesto->text())) {
            txtTesto->setFocus();
            return;
        }
        testo_ = txtTesto->text();
        dimensione_ = *altezza;
    } else {
        const int tipo = cmbTipi->currentIndex();
        // Type 2 is stored as -2, whereas type 0 with width 5 is stored as 5.
        tipoLinea_ = static_cast<std::int16_t>(tipo > 0 ? -tipo : cmbSpessori->currentIndex());
    }
    chiusoConOK_ = true;
    finestra()->accept();
}

void mProprietaVestizione::cmdAnnulla_Click() {
    finestra()->reject();
}
