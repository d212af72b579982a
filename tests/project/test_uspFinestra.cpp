// The door-unit page through the window as a user reaches it: the page's bar, the placement cycle with
// the catalogue's picker, the unit's popup (turns, change of model). VENTILARI_SCREENSHOTS names a
// folder for pictures of the plan and of the picker in its update mode.
#include "ProgettoFixture.h"
#include "core/Database.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingControl.h"
#include "platform/grid/DataGrid.h"
#include "project/BarraTubi.h"
#include "project/BarraUSP.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "project/editor/PlanEditor.h"
#include "selection/ui/mSceltaUSP.h"
#include "shell/kit/sdBarEX.h"
#include "support/CatalogueFixture.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <array>
#include <deque>
#include <functional>

using modLingua::Testo;

namespace {

// Answers the door-unit pickers as they open, one step each; a picker still open after the steps fails
// the test and is closed.
class Scelte {
public:
    explicit Scelte(std::deque<std::function<void(mSceltaUSP&)>> passi) : passi_(std::move(passi)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* picker = qobject_cast<mSceltaUSP*>(QApplication::activeModalWidget());
            if (picker == nullptr || !picker->isVisible() || picker == ultimo_) {
                return;
            }
            ultimo_ = picker;
            if (passi_.empty()) {
                ADD_FAILURE() << "a picker opened with no step left";
                picker->cmdAnnulla->click();
                return;
            }
            auto passo = std::move(passi_.front());
            passi_.pop_front();
            passo(*picker);
        });
        poll_.start(5);
    }
    ~Scelte() { EXPECT_TRUE(passi_.empty()) << passi_.size() << " picker step(s) never ran"; }

private:
    std::deque<std::function<void(mSceltaUSP&)>> passi_;
    QTimer poll_;
    QPointer<mSceltaUSP> ultimo_; // a picker made later may take the same address
};

} // namespace

TEST_F(ProgettoTest, DoorUnitsArePlacedTurnedAndChangedFromTheirPage) {
    ScriptedUiScope ui;
    CatalogueFixture catalogo(CatalogueFixture::Tables::Sample);
    catalogo.select();
    mProgetto* w = apri(false);
    w->resize(1200, 800);
    w->show();
    MenuProgetto& menu = *w->pagineFinestra().menu();
    DrawingControl& dbc = *w->DBC();
    const auto clic = [&](double x, double y) {
        emit dbc.MouseMove(x, y);
        emit dbc.Click(1, x, y);
    };
    // An outline of 40 x 20 m with two zones.
    w->pagineFinestra().sdOptions_BtnClick(1);
    menu.azione(QStringLiteral("mnDisegnaLocale"))->trigger();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 20.0}, {0.0, 20.0}}) {
        clic(x, y);
    }
    ui->answerPopup(QStringLiteral("mnChiudiLocale"));
    emit dbc.Click(2, 0, 20);
    for (const auto& z : {std::array{0.0, 0.0, 20.0, 20.0}, std::array{20.0, 0.0, 40.0, 20.0}}) {
        menu.azione(QStringLiteral("mnCreaZona"))->trigger();
        clic(z[0], z[1]);
        clic(z[2], z[3]);
    }

    // Page 6: its bar with one button, shown on this page only.
    w->pagineFinestra().sdOptions_BtnClick(4);
    BarraUSP& barra = w->pagineFinestra().barraUSP();
    ASSERT_TRUE(barra.frmOpzioniUSP()->isVisible());
    EXPECT_FALSE(w->pagineFinestra().barraTubi().frmOpzioniTubi()->isVisible());
    EXPECT_EQ(barra.tlbFunzioniUSP()->NumBottoni(), 0);
    EXPECT_EQ(barra.tlbFunzioniUSP()->CaptionTitle(), Testo(243));

    // Two passes: the third row with copper tubes in the left zone, the same again in the right one,
    // then the picker closed.
    QString primo;
    {
        Scelte scelte({[&](mSceltaUSP& p) {
                           p.SSDBGrid1->setRigaCorrente(2);
                           primo = p.SSDBGrid1->valore(2, "modello").toString();
                           p.optMateriale[1]->setChecked(true);
                           p.cmdOK->click();
                       },
                       [&](mSceltaUSP& p) {
                           EXPECT_EQ(p.SSDBGrid1->valore(p.SSDBGrid1->rigaCorrente(), "modello").toString(),
                                     primo);
                           EXPECT_TRUE(p.optMateriale[1]->isChecked());
                           p.cmdOK->click();
                       },
                       [](mSceltaUSP& p) { p.cmdAnnulla->click(); }});
        dbc.queueInput(DrawingControl::InputPoint, 10, 10);
        dbc.queueInput(DrawingControl::InputPoint, 30, 10);
        barra.tlbFunzioniUSP_BtnClick(0);
    }
    auto db = JobDatabase::open(JobFiles::jobDatabasePath(cartella));
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiUSP")).toInt(), 2);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT NumeroVentilaroSuDisegno FROM DatiUSP ORDER BY rowid LIMIT 1"))
            .toString(),
        QStringLiteral("1,1S"));
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT NomeVentilaro FROM DatiUSP ORDER BY rowid LIMIT 1")).toString(),
        primo);

    // The right unit turned through every angle by the popup, then to -45.
    const QString destra =
        db->scalar(QStringLiteral("SELECT id_graficoUSP FROM DatiUSP ORDER BY rowid DESC LIMIT 1"))
            .toString();
    PlanEditor& editor = w->editor();
    editor.selezione().IdUSPSelezionata = destra;
    for (int i = 0; i < 8; ++i) {
        editor.EseguiVocePopup(QStringLiteral("mnRuotaP45USP"));
    }
    editor.EseguiVocePopup(QStringLiteral("mnRuotaM45USP"));

    // The left unit changes model in the picker's update mode.
    const QString cartellaImmagini = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    const auto foto = [&](QWidget* finestra, const char* nome) {
        if (!cartellaImmagini.isEmpty()) {
            QDir().mkpath(cartellaImmagini);
            finestra->grab().save(QStringLiteral("%1/%2.png").arg(cartellaImmagini, QLatin1String(nome)));
        }
    };
    QString nuovo;
    {
        Scelte scelte({[&](mSceltaUSP& p) {
            EXPECT_EQ(p.cmdOK->text(), Testo(6));
            EXPECT_EQ(p.SSDBGrid1->valore(p.SSDBGrid1->rigaCorrente(), "modello").toString(), primo);
            foto(&p, "usp-scelta-aggiornamento");
            p.SSDBGrid1->setRigaCorrente(0);
            nuovo = p.SSDBGrid1->valore(0, "modello").toString();
            p.cmdOK->click();
        }});
        editor.selezione().IdUSPSelezionata =
            db->scalar(QStringLiteral("SELECT id_graficoUSP FROM DatiUSP ORDER BY rowid LIMIT 1")).toString();
        editor.EseguiVocePopup(QStringLiteral("mnCambiaTipoVentilaroUSP"));
    }
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT NomeVentilaro FROM DatiUSP ORDER BY rowid LIMIT 1")).toString(),
        nuovo);
    EXPECT_TRUE(ui->boxes().empty());
    // The building filling the view, for the picture.
    dbc.queueInput(DrawingControl::InputPoint, -1, -1);
    dbc.queueInput(DrawingControl::InputPoint, 41, 21);
    dbc.Zoom(2);
    QApplication::processEvents();
    foto(w, "usp-pagina-6");
    // Close up on the two units: symbols, attachments and labels.
    dbc.queueInput(DrawingControl::InputPoint, 7, 7);
    dbc.queueInput(DrawingControl::InputPoint, 33, 13);
    dbc.Zoom(2);
    QApplication::processEvents();
    foto(w, "usp-pagina-6-vicino");
}
