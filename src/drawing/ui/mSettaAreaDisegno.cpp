/*
 * Lets the user choose the drawing unit, the two sides of the area and its background, keeping the
 * answers in members. Form_Load puts the given members into the controls with caricamento_ set,
 * which stops the option handlers from overwriting them or opening a file dialog. After that, a
 * click on a file option picks a file through apriFile, and leggiEstensioni also measures a vector
 * drawing. A cancelled choice or a refused drawing ends in tornaANessunoSfondo, which resets
 * option, file name and origin together. cmdOK_Click checks the values and only then sets
 * chiusoConOK_.
 */
#include "drawing/ui/mSettaAreaDisegno.h"

#include "core/Impostazioni.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/AreaDisegno.h"
#include "platform/cad/DrawingControl.h"
#include "shell/kit/TraduciForm.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

using modLingua::impostaNumeroTesto;
using modLingua::Testo;

namespace {

const QStringList ElencoUnita{QStringLiteral("m"), QStringLiteral("dm"), QStringLiteral("cm"),
                              QStringLiteral("mm")};

} // namespace

void mSettaAreaDisegno::costruisci(QDialog& finestra) {
    auto* layout = new QVBoxLayout(&finestra);

    Frame1 = new QGroupBox(&finestra);
    impostaNumeroTesto(Frame1, 347);
    auto* opzioni = new QVBoxLayout(Frame1);
    optAreaLibera = new QRadioButton(Frame1);
    impostaNumeroTesto(optAreaLibera, 349);
    optRaster = new QRadioButton(Frame1);
    impostaNumeroTesto(optRaster, 350);
    optVett = new QRadioButton(Frame1);
    impostaNumeroTesto(optVett, 351);
    // The three buttons share Frame1 as parent, so Qt keeps them exclusive: checking one unchecks
    // the others, which seleziona relies on.
    for (QRadioButton* o : {optAreaLibera.data(), optRaster.data(), optVett.data()}) {
        opzioni->addWidget(o);
    }
    optAreaLibera->setChecked(true);
    layout->addWidget(Frame1);

    auto* frame2 = new QGroupBox(&finestra);
    auto* griglia = new QGridLayout(frame2);
    auto didascalia = [&](int numero) {
        auto* l = new QLabel(frame2);
        impostaNumeroTesto(l, numero);
        return l;
    };
    griglia->addWidget(didascalia(352), 0, 0);
    cmbUnita = new QComboBox(frame2);
    cmbUnita->addItems(ElencoUnita);
    griglia->addWidget(cmbUnita, 0, 1);
    griglia->addWidget(didascalia(353), 1, 0);
    txtLatoX = new QLineEdit(frame2);
    txtLatoX->setAlignment(Qt::AlignRight);
    txtLatoX->setFixedWidth(90);
    griglia->addWidget(txtLatoX, 1, 1);
    Label1 = new QLabel(QStringLiteral("[m]"), frame2);
    griglia->addWidget(Label1, 1, 2);
    griglia->addWidget(didascalia(354), 2, 0);
    txtLatoY = new QLineEdit(frame2);
    txtLatoY->setAlignment(Qt::AlignRight);
    txtLatoY->setFixedWidth(90);
    griglia->addWidget(txtLatoY, 2, 1);
    Label3 = new QLabel(QStringLiteral("[m]"), frame2);
    griglia->addWidget(Label3, 2, 2);
    griglia->setColumnStretch(3, 1);
    layout->addWidget(frame2);

    layout->addLayout(pulsantiOKAnnulla(
        finestra, cmdOK, cmdAnnulla, [this] { cmdOK_Click(); }, [this] { cmdAnnulla_Click(); }));

    // setChecked does not emit clicked, nor setCurrentIndex activated, so code that changes one of
    // these controls has to call the handler itself, as seleziona and Form_Load do.
    QObject::connect(optAreaLibera, &QRadioButton::clicked, &finestra,
                     guarded([this](bool) { optAreaLibera_Click(); }));
    QObject::connect(optRaster, &QRadioButton::clicked, &finestra,
                     guarded([this](bool) { optRaster_Click(); }));
    QObject::connect(optVett, &QRadioButton::clicked, &finestra, guarded([this](bool) { optVett_Click(); }));
    QObject::connect(cmbUnita, &QComboBox::activated, &finestra,
                     guarded([this](int i) { cmbUnita_Click(i); }));
}

void mSettaAreaDisegno::Form_Load() {
    caricamento_ = true;
    // Any value other than 2 or 3 shows as no background; opzione_ itself keeps the given value,
    // because the handlers return early while loading.
    seleziona(opzione_ == 3 ? optVett.data() : opzione_ == 2 ? optRaster.data() : optAreaLibera.data());
    txtLatoX->setText(formatNumber(areaX_, 1));
    txtLatoY->setText(formatNumber(areaY_, 1));
    txtLatoX->setEnabled(true);
    txtLatoY->setEnabled(true);
    // Cleared at each load, so a window closed by other means than OK reports false even after an
    // earlier OK.
    chiusoConOK_ = false;
    caricamento_ = false;
    // Only a value of the list selects a unit; another one is kept as given until the user chooses.
    cmbUnita->setCurrentIndex(-1);
    for (int i = 0; i < ElencoUnita.size(); ++i) {
        // The exact comparison works because a double holds 1, 10, 100 and 1000 exactly: 100
        // matches i = 2 and selects cm.
        if (std::pow(10.0, i) == unita_) {
            cmbUnita->setCurrentIndex(i);
            cmbUnita_Click(i);
        }
    }
    modLingua::TraduciForm(finestra());
    finestra()->setWindowTitle(Testo(561));
}

void mSettaAreaDisegno::seleziona(QRadioButton* opzione) {
    opzione->setChecked(true);
    if (opzione == optVett) {
        optVett_Click();
    } else if (opzione == optRaster) {
        optRaster_Click();
    } else {
        optAreaLibera_Click();
    }
}

void mSettaAreaDisegno::cmbUnita_Click(int indice) {
    if (indice < 0 || indice >= ElencoUnita.size()) {
        return;
    }
    // The index is the power of ten: 3 gives 1000 for mm. The sides in the boxes are not
    // converted, so 10 typed under [m] stays 10 under [mm].
    unita_ = std::pow(10.0, indice);
    const QString etichetta = QLatin1Char('[') + ElencoUnita[indice] + QLatin1Char(']');
    Label1->setText(etichetta);
    Label3->setText(etichetta);
}

void mSettaAreaDisegno::optAreaLibera_Click() {
    txtLatoX->setEnabled(true);
    txtLatoY->setEnabled(true);
    if (caricamento_) {
        return;
    }
    nomeFile_.clear();
    startX_ = 0;
    startY_ = 0;
    opzione_ = 1;
}

void mSettaAreaDisegno::optRaster_Click() {
    txtLatoX->setEnabled(true);
    txtLatoY->setEnabled(true);
    if (caricamento_) {
        return;
    }
    // Set before the file dialog: a cancel runs optAreaLibera_Click from within apriFile, which
    // puts opzione_ back to 1, and setting 2 afterwards would undo that.
    opzione_ = 2;
    ApriFileRaster();
    startX_ = 0;
    startY_ = 0;
}

void mSettaAreaDisegno::optVett_Click() {
    // The drawing gives the sides, so they cannot be typed.
    txtLatoX->setEnabled(false);
    txtLatoY->setEnabled(false);
    if (caricamento_) {
        return;
    }
    opzione_ = 3;
    ApriFileVector();
    // A cancel has already emptied nomeFile_; without this return leggiEstensioni would go on to
    // open an empty path and show its message.
    if (nomeFile_.isEmpty()) {
        tornaANessunoSfondo();
        return;
    }
    leggiEstensioni();
}

// Leaves estensioni_ as it is; cmdOK_Click looks at it only while optVett is checked.
void mSettaAreaDisegno::tornaANessunoSfondo() {
    seleziona(optAreaLibera);
    optAreaLibera->setFocus();
}

void mSettaAreaDisegno::leggiEstensioni() {
    // Emptied first, so a drawing that is refused below cannot leave the extents of the one before
    // it.
    estensioni_.reset();
    // A control of its own, never shown, reads the drawing's extents.
    DrawingControl appoggio;
    appoggio.SelectWorkArea(1);
    const bool driver = modGenerale::DriverOpenDwgPresente();
    if (driver) {
        appoggio.LoadDrawingDriver(modGenerale::DriverOpenDwg(false));
    }
    const int h = appoggio.OpenExternalDrawing(nomeFile_);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    // With a negative handle there is nothing to read or close; the corners stay 0 and the test
    // below refuses the drawing.
    if (h >= 0) {
        appoggio.GetExternalExtMin(h, xmin, ymin);
        appoggio.GetExternalExtMax(h, xmax, ymax);
        appoggio.CloseExternalDrawing(h);
    }
    if (driver) {
        appoggio.LoadDrawingDriver(QString());
    }
    // A drawing without an area (nothing drawn, or everything on one line) cannot become the area.
    if (h < 0 || !(xmax - xmin > 0) || !(ymax - ymin > 0)) {
        messageBox(Testo(571) + QLatin1Char('\n') + Testo(572), QString(), MsgBox::OkOnly, MsgBox::NoIcon);
        tornaANessunoSfondo();
        return;
    }
    const AreaDisegno::Estensioni estensioni{xmin, ymin, xmax, ymax};
    if (const QString rifiuto = AreaDisegno::ControllaEstensioni(estensioni, unita_); !rifiuto.isEmpty()) {
        messageBox(rifiuto, QString(), MsgBox::OkOnly, MsgBox::Exclamation);
        tornaANessunoSfondo();
        return;
    }
    // Kept only after both checks. Corners (10, 20) and (110, 70) show sides of 100 and 50 and put
    // the origin at 10, 20.
    estensioni_ = estensioni;
    txtLatoX->setText(formatNumber(xmax - xmin, 1));
    txtLatoY->setText(formatNumber(ymax - ymin, 1));
    startX_ = xmin;
    startY_ = ymin;
}

void mSettaAreaDisegno::ApriFileRaster() {
    apriFile(false);
}

void mSettaAreaDisegno::ApriFileVector() {
    apriFile(true);
}

void mSettaAreaDisegno::apriFile(bool vettoriale) {
    QString scelto;
    TrappedOperation op(vettoriale ? QStringLiteral("Apri vettoriale") : QStringLiteral("Apri Raster"));
    // A cancel leaves scelto empty, and trimming makes a path of blanks count as a cancel too.
    op.step([&] { scelto = ui().openFileName(AreaDisegno::RichiestaFileSfondo(vettoriale)).trimmed(); });
    if (!scelto.isEmpty()) {
        nomeFile_ = scelto;
        return;
    }
    // Without a window there are no option buttons to reset, so a cancel leaves the members
    // unchanged.
    if (finestra() != nullptr) {
        tornaANessunoSfondo();
    }
}

void mSettaAreaDisegno::cmdOK_Click() {
    // estensioni_ is empty when the vector background came from the caller and no drawing was
    // accepted here; there is nothing to check then.
    if (optVett->isChecked() && estensioni_) {
        // The unit may have changed since the drawing was chosen.
        if (const QString rifiuto = AreaDisegno::ControllaEstensioni(*estensioni_, unita_);
            !rifiuto.isEmpty()) {
            messageBox(rifiuto, QString(), MsgBox::OkOnly, MsgBox::Exclamation);
            return;
        }
    }
    if (!optVett->isChecked()) {
        // Message 355 stops before the sides are stored. Any other non-zero message stores them
        // first and then keeps the window open; 0 lets the dialog close.
        const AreaDisegno::Lati lati = AreaDisegno::ControllaLati(txtLatoX->text(), txtLatoY->text(), unita_);
        if (lati.messaggio == 355) {
            messageBox(Testo(355), QString(), MsgBox::OkOnly, MsgBox::Exclamation);
            return;
        }
        areaX_ = lati.x;
        areaY_ = lati.y;
        if (lati.messaggio != 0) {
            messageBox(Testo(lati.messaggio), QString(), MsgBox::OkOnly, MsgBox::Exclamation);
            return;
        }
    }
    chiusoConOK_ = true;
    finestra()->accept();
}

void mSettaAreaDisegno::cmdAnnulla_Click() {
    // Members changed before the cancel are not put back; the false flag tells the caller to leave
    // them alone.
    chiusoConOK_ = false;
    finestra()->reject();
}
