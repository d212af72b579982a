/*
 * Shows three preformatted pump values in a small modal dialog. Mostra is the whole round trip: it
 * constructs the dialog, which builds a grid of caption, value and unit and translates it, then
 * writes the caller's strings into the value labels and blocks until the dialog closes. No value
 * is computed or checked here.
 */
#include "network/ui/mDatiPompa.h"

#include "core/modLingua.h"
#include "network/ui/PulsanteChiudi.h"
#include "shell/kit/FixedDialog.h"
#include "shell/kit/TraduciForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the label a text number but no words, so such labels must exist before Form_Load calls
// TraduciForm.
QLabel* etichetta(QWidget* parent, int testo) {
    auto* l = new QLabel(parent);
    modLingua::impostaNumeroTesto(l, testo);
    return l;
}

// A value: bordered, on yellow, right-aligned.
QLabel* valore(QWidget* parent, const char* nome) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    l->setFrameShape(QFrame::Box);
    // A plain QLabel does not paint its Window colour; without this the yellow set below would not
    // show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 128));
    // The text colour is fixed too, so a theme with light text stays readable on the yellow.
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

mDatiPompa::mDatiPompa(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mDatiPompa"));
    auto* layout = new QVBoxLayout(this);
    QLabel* titolo = etichetta(this, 21);
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);
    layout->addWidget(titolo);
    auto* griglia = new QGridLayout;
    lblPortata = valore(this, "lblPortata");
    lblPrevalenza = valore(this, "lblPrevalenza");
    lblContH2O = valore(this, "lblContH2O");
    // Array order is grid order: the first entry puts caption 22, lblPortata and unit text 23 in
    // row 0.
    struct Riga {
        int didascalia;
        QLabel* valore;
        QLabel* unita;
    } righe[] = {{22, lblPortata, etichetta(this, 23)},
                 {24, lblPrevalenza, etichetta(this, 25)},
                 // The content's unit is the same in every language.
                 {835, lblContH2O, new QLabel(QStringLiteral("dm³"), this)}};
    int r = 0;
    for (const Riga& riga : righe) {
        griglia->addWidget(etichetta(this, riga.didascalia), r, 0);
        griglia->addWidget(riga.valore, r, 1);
        griglia->addWidget(riga.unita, r, 2);
        ++r;
    }
    layout->addLayout(griglia);
    cmdOK = PulsanteChiudi(*this, *layout, 26, QString(), [this] { cmdOK_Click(); });
    setUpFixedDialog(*this, *layout);
    Form_Load();
}

void mDatiPompa::Form_Load() {
    modLingua::TraduciForm(this);
    setWindowTitle(modLingua::Testo(20));
}

void mDatiPompa::cmdOK_Click() {
    accept();
}

void mDatiPompa::Mostra(QWidget* parent, const QString& portata, const QString& prevalenza,
                        const QString& contenuto) {
    // Lives on the stack, so the dialog and its child labels are gone when exec has returned and
    // the function ends.
    mDatiPompa dialogo(parent);
    dialogo.lblPortata->setText(portata);
    dialogo.lblPrevalenza->setText(prevalenza);
    dialogo.lblContH2O->setText(contenuto);
    dialogo.exec();
}
