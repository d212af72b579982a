#include "core/Impostazioni.h"
#include "core/modLingua.h"
#include "project/FrameDatiGenerali.h"
#include "support/JobFixture.h"
#include "support/ScriptedUserInterface.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The last state the frame announced for the pipe-calculation button (-1: none announced).
struct Calcolo {
    int stato = -1;
    explicit Calcolo(FrameDatiGenerali& f) {
        QObject::connect(&f, &FrameDatiGenerali::pulsanteCalcoloAbilitato,
                         [this](bool a) { stato = a ? 1 : 0; });
    }
};

void premiInvio(QWidget* w) {
    QKeyEvent tasto(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &tasto);
}

struct Pagina {
    JobFixture job;
    std::shared_ptr<Database> db = job.open();
    FrameDatiGenerali frame;
    Pagina() { frame.setDatabase(db); }
    QVariant campo(const char* nome) {
        return db->scalar(QStringLiteral("SELECT [%1] FROM DatiGenerali").arg(QLatin1String(nome)));
    }
};

} // namespace

TEST(FrameDatiGenerali, NewJobLoadsWithTheFirstSeriesAndWater) {
    Pagina p;
    Calcolo calcolo(p.frame);
    p.frame.CaricaDallaRiga();
    EXPECT_EQ(p.frame.cmbFluido()->currentIndex(), 0);
    EXPECT_FALSE(p.frame.frmAcqua()->isHidden());
    EXPECT_TRUE(p.frame.frmVapore()->isHidden());
    EXPECT_EQ(p.frame.cmbParete()->currentIndex(), 0);
    EXPECT_EQ(p.frame.cmbSoffitto()->currentIndex(), 0);
    EXPECT_EQ(p.campo("SerieParete").toString(), PaginaDatiGenerali::SerieTarvo);
    EXPECT_EQ(p.campo("ComboParete").toString(), PaginaDatiGenerali::ComboAcciaio);
    EXPECT_EQ(p.campo("ComboSoffitto").toString(), PaginaDatiGenerali::ComboAcciaio);
    EXPECT_EQ(p.frame.cmbTMandata()->currentText(), QStringLiteral("80"));
    EXPECT_TRUE(p.frame.opzione(1)->isChecked());
    EXPECT_EQ(calcolo.stato, 1);
}

TEST(FrameDatiGenerali, SteamJobShowsItsFrameAndLocksThePipeCalculation) {
    Pagina p;
    p.db->exec(
        QStringLiteral("UPDATE DatiGenerali SET Fluido = 1, PressioneVapore = 2, TSaturazione = 120.2, "
                       "PosizioneInstallazione = 3, SerieParete = 'Tarvo', SerieSoffitto = 'Quilmen', "
                       "ComboParete = 'x', ComboSoffitto = 'Quilmen', TipoDiffusore = 3"));
    Calcolo calcolo(p.frame);
    p.frame.CaricaDallaRiga();
    EXPECT_TRUE(p.frame.frmAcqua()->isHidden());
    EXPECT_FALSE(p.frame.frmVapore()->isHidden());
    EXPECT_EQ(calcolo.stato, 0);
    EXPECT_EQ(p.frame.lblTSat()->text(), QStringLiteral("120.2"));
    EXPECT_EQ(p.frame.cmbParete()->currentIndex(), -1); // an unknown stored text selects nothing
    EXPECT_EQ(p.frame.cmbSoffitto()->currentIndex(), 2);
    EXPECT_FALSE(p.frame.cmbTipoDiffusore()->isHidden());
    EXPECT_EQ(p.frame.cmbTipoDiffusore()->currentIndex(), 3);
    EXPECT_TRUE(p.frame.opzione(3)->isChecked());
    EXPECT_TRUE(p.frame.frmParete()->isHidden());

    ScriptedUiScope ui;
    ui->answer(MsgBox::Ok); // 60 - 40 < 35 on the stored water data
    p.frame.cmbTMandata()->setEditText(QStringLiteral("60"));
    p.frame.cmbSaltoTermico()->setEditText(QStringLiteral("40"));
    EXPECT_TRUE(p.frame.AggiornaDatiGenerali());
    EXPECT_EQ(p.campo("TipoTubiPerTarvo_P").toInt(), -1);
    EXPECT_EQ(p.campo("TipoTubiPerTarvo_S").toInt(), 2);
    EXPECT_EQ(p.campo("TipoDiffusore").toInt(), 3);
    EXPECT_EQ(p.campo("Fluido").toInt(), 1);
}

TEST(FrameDatiGenerali, PressureEnterAndListChoice) {
    Pagina p;
    p.frame.CaricaDallaRiga();
    ScriptedUiScope ui;
    QLineEdit* edit = p.frame.cmbPressioneVapore()->lineEdit();
    edit->setText(QStringLiteral("221"));
    ui->answer(MsgBox::Ok);
    premiInvio(edit);
    EXPECT_EQ(p.frame.lblTSat()->text(), QString());
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, modLingua::Testo(603));

    edit->setText(QStringLiteral("220"));
    premiInvio(edit);
    EXPECT_EQ(p.frame.lblTSat()->text(), QStringLiteral("373.7"));
    // Typing without Enter computes nothing; choosing from the list computes at once.
    edit->setText(QStringLiteral("3"));
    EXPECT_EQ(p.frame.lblTSat()->text(), QStringLiteral("373.7"));
    p.frame.cmbPressioneVapore()->setCurrentIndex(0);
    p.frame.cmbPressioneVapore_Click();
    EXPECT_EQ(p.frame.lblTSat()->text(), QStringLiteral("81.3"));
    EXPECT_EQ(ui->boxes().size(), 1u);
}

TEST(FrameDatiGenerali, SeriesAndOptionsWriteAtOnce) {
    Pagina p;
    p.frame.CaricaDallaRiga();
    p.frame.cmbSoffitto()->setCurrentIndex(2);
    p.frame.cmbSoffitto_Click();
    EXPECT_EQ(p.campo("SerieSoffitto").toString(), PaginaDatiGenerali::SerieQuilmen);
    EXPECT_FALSE(p.frame.Label14()->isHidden());
    p.frame.cmbSoffitto()->setCurrentIndex(0);
    p.frame.cmbSoffitto_Click();
    EXPECT_TRUE(p.frame.Label14()->isHidden());

    // An option writes the bound controls at once.
    p.frame.txtEdificio()->setText(QStringLiteral("Deposito"));
    p.frame.opzione(2)->setChecked(true);
    p.frame.opzione_Click(2);
    EXPECT_EQ(p.campo("Edificio1").toString(), QStringLiteral("Deposito"));
    EXPECT_TRUE(p.frame.frmSoffitto()->isHidden());
    EXPECT_FALSE(p.frame.Label2()->isHidden());
    EXPECT_TRUE(p.frame.Label3()->isHidden());
    EXPECT_EQ(p.frame.Label2()->text(), modLingua::Testo(630));
    p.frame.opzione_Click(3);
    EXPECT_EQ(p.frame.Label2()->text(), modLingua::Testo(631));
    EXPECT_TRUE(p.frame.frmParete()->isHidden());
    EXPECT_FALSE(p.frame.frmSoffitto()->isHidden());
}

TEST(FrameDatiGenerali, RelabellingKeepsTheChoices) {
    Pagina p;
    p.frame.CaricaDallaRiga();
    p.frame.cmbTipoDiffusore()->setCurrentIndex(3);
    auto& s = modGenerale::impostazioniModificabili();
    const auto prima = s.OffsetLinguaCorrente;
    s.OffsetLinguaCorrente = 9000;
    p.frame.RiempiListe();
    EXPECT_EQ(p.frame.cmbTipoDiffusore()->currentIndex(), 3);
    EXPECT_EQ(p.frame.cmbTipoDiffusore()->currentText(), modLingua::Voce(9757));
    EXPECT_EQ(p.frame.cmbFluido()->itemText(1), modLingua::Voce(9222));
    s.OffsetLinguaCorrente = prima;
    p.frame.cmbFluido()->setCurrentIndex(-1);
    p.frame.RiempiListe();
    EXPECT_EQ(p.frame.cmbFluido()->currentIndex(), -1);
}
