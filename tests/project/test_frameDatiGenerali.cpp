#include "core/Impostazioni.h"
#include "core/modLingua.h"
#include "project/FrameDatiGenerali.h"
#include "support/JobFixture.h"
#include "support/ScriptedUserInterface.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>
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

// Shows the page as a window of its own and makes it the active one, so keys and focus behave as on
// the desktop.
bool mostraAttiva(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Selects the whole text of an editable combo and types over it, key by key, into the combo.
void digita(QComboBox* combo, const char* testo) {
    QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(combo, QString::fromUtf8(testo));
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
    // 60 - 40 < 35 on the water data, but a steam job has no return temperature to warn about.
    p.frame.cmbTMandata()->setEditText(QStringLiteral("60"));
    p.frame.cmbSaltoTermico()->setEditText(QStringLiteral("40"));
    EXPECT_FALSE(p.frame.AggiornaDatiGenerali());
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_EQ(p.campo("TipoTubiPerTarvo_P").toInt(), -1);
    EXPECT_EQ(p.campo("TipoTubiPerTarvo_S").toInt(), 2);
    EXPECT_EQ(p.campo("TipoDiffusore").toInt(), 3);
    EXPECT_EQ(p.campo("Fluido").toInt(), 1);
}

// The user types into the combo itself, which holds the focus, and presses Enter or leaves it with
// Tab: what is typed goes through the same path as on the desktop.
TEST(FrameDatiGenerali, TypedSteamPressureStoresItsSaturationTemperatureOrIsRefused) {
    Pagina p;
    p.db->exec(QStringLiteral("UPDATE DatiGenerali SET Fluido = 1"));
    p.frame.CaricaDallaRiga();
    ASSERT_TRUE(mostraAttiva(p.frame));
    QComboBox* pressione = p.frame.cmbPressioneVapore();
    ScriptedUiScope ui;

    // Picking an entry of the list with the keyboard computes and stores at once.
    pressione->setFocus();
    pressione->setCurrentIndex(-1);
    QTest::keyClick(pressione, Qt::Key_Down);
    EXPECT_EQ(pressione->currentText(), QStringLiteral("0,5"));
    EXPECT_EQ(p.frame.lblTSat()->text(), QStringLiteral("81.3"));
    EXPECT_DOUBLE_EQ(p.campo("TSaturazione").toDouble(), 81.3);

    digita(pressione, "5");
    QTest::keyClick(pressione, Qt::Key_Return);
    EXPECT_EQ(p.frame.lblTSat()->text(), QStringLiteral("151.8"));
    EXPECT_DOUBLE_EQ(p.campo("PressioneVapore").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(p.campo("TSaturazione").toDouble(), 151.8);
    EXPECT_TRUE(ui->boxes().empty());

    const struct {
        const char* testo;
        QString messaggio;
        bool conTab; // leaves the box instead of pressing Enter
    } rifiutati[] = {
        {"300", modLingua::Testo(603), false},
        {"abc", modLingua::Testo(223) + QLatin1Char('\n') + modLingua::Testo(855), true},
        {"-2", modLingua::Testo(856), false},
        {"220,5", modLingua::Testo(603), true},
    };
    for (const auto& r : rifiutati) {
        SCOPED_TRACE(r.testo);
        pressione->setFocus();
        digita(pressione, r.testo);
        ui->answer(MsgBox::Ok);
        QTest::keyClick(pressione, r.conTab ? Qt::Key_Tab : Qt::Key_Return);
        ASSERT_FALSE(ui->boxes().empty());
        EXPECT_EQ(ui->boxes().back().text, r.messaggio);
        EXPECT_EQ(ui->boxes().back().icon, MsgBox::Exclamation);
        EXPECT_EQ(pressione->currentText(), QStringLiteral("5")); // the stored value again
        EXPECT_EQ(p.frame.lblTSat()->text(), QStringLiteral("151.8"));
        EXPECT_DOUBLE_EQ(p.campo("PressioneVapore").toDouble(), 5.0);
        EXPECT_DOUBLE_EQ(p.campo("TSaturazione").toDouble(), 151.8);
    }
    EXPECT_EQ(ui->boxes().size(), std::size(rifiutati));

    // Leaving the box with a good pressure stores it too, and writing the page keeps it.
    pressione->setFocus();
    digita(pressione, "2");
    QTest::keyClick(pressione, Qt::Key_Tab);
    EXPECT_EQ(p.frame.lblTSat()->text(), QStringLiteral("120.2"));
    p.frame.AggiornaDatiGenerali();
    EXPECT_DOUBLE_EQ(p.campo("PressioneVapore").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(p.campo("TSaturazione").toDouble(), 120.2);
    EXPECT_EQ(ui->boxes().size(), std::size(rifiutati));
}

TEST(FrameDatiGenerali, ASupplyTemperatureThatIsNoNumberIsNotStored) {
    Pagina p;
    p.frame.CaricaDallaRiga();
    ASSERT_TRUE(mostraAttiva(p.frame));
    ScriptedUiScope ui;
    QComboBox* mandata = p.frame.cmbTMandata();
    mandata->setFocus();
    digita(mandata, "abc");
    ui->answer(MsgBox::Ok);
    QTest::keyClick(mandata, Qt::Key_Return);
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, modLingua::Testo(226) + QLatin1Char('\n') + modLingua::Testo(855));
    EXPECT_EQ(mandata->currentText(), QStringLiteral("80"));
    EXPECT_DOUBLE_EQ(p.campo("TMandata").toDouble(), 80.0);

    // Typed and the page left at once (a side-bar button, closing the window): the same message, and
    // the page is written without it.
    QComboBox* salto = p.frame.cmbSaltoTermico();
    salto->setFocus();
    digita(salto, "-5");
    ui->answer(MsgBox::Ok);
    p.frame.AggiornaDatiGenerali();
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(ui->boxes()[1].text, modLingua::Testo(227) + QLatin1Char('\n') + modLingua::Testo(857));
    EXPECT_EQ(salto->currentText(), p.campo("DT").toString());

    // A good number is stored when the box is left.
    mandata->setFocus();
    digita(mandata, "85,5");
    QTest::keyClick(mandata, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(p.campo("TMandata").toDouble(), 85.5);
    EXPECT_EQ(ui->boxes().size(), 2u);
}

TEST(FrameDatiGenerali, ABlankDesignerShowsEmptyAndNothingIsKeptInFrontOfATypedName) {
    Pagina p;
    p.db->exec(QStringLiteral("UPDATE DatiGenerali SET Progettista1 = ' '"));
    p.frame.CaricaDallaRiga();
    ASSERT_TRUE(mostraAttiva(p.frame));
    ScriptedUiScope ui;
    EXPECT_EQ(p.frame.txtProg()->text(), QString());

    // Leaving the page keeps the blank designer as a space in the job, not in the box.
    p.frame.AggiornaDatiGenerali();
    EXPECT_EQ(p.campo("Progettista1").toString(), QStringLiteral(" "));
    EXPECT_EQ(p.frame.txtProg()->text(), QString());
    p.frame.opzione_Click(2); // refreshes the bound boxes from the row
    EXPECT_EQ(p.frame.txtProg()->text(), QString());

    p.frame.txtProg()->setFocus();
    QTest::keyClick(p.frame.txtProg(), Qt::Key_End);
    QTest::keyClicks(p.frame.txtProg(), QStringLiteral("Rossi"));
    p.frame.AggiornaDatiGenerali();
    EXPECT_EQ(p.campo("Progettista1").toString(), QStringLiteral("Rossi"));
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
