// The unit-heater form's Calcola command: the input checks, the arguments each mode hands the rating
// engine, the automatic choice with its results picker, the engine writing the group, the result
// signals and the draw button.
#include "CopyDialogDriver.h"
#include "UnitHeaterFormFixture.h"
#include "core/Database.h"
#include "core/modLingua.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/DataGrid.h"
#include "selection/ui/mRisultatiProponiModello.h"
#include "shell/kit/sdBar.h"
#include "support/CaptionCheck.h"
#include "zonedata/CampiNumerici.h"
#include "zonedata/FileDisegno.h"
#include "zonedata/RowBinding.h"

#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

using modLingua::Testo;

namespace {

// The two position texts these tests use: Soffitto is written into a group's Posizione to make it
// a ceiling group, and Parete is what the engine must be handed for a group stored without a
// position of its own.
const QString Parete = QStringLiteral("a parete");
const QString Soffitto = QStringLiteral("a soffitto");

// One call of the engine as the form made it.
struct Chiamata {
    // Index of the engine slot that was called, 0 to 3, the same number as the optCalcoli button
    // that selects the mode.
    int modo;
    // Stays 0 for mode 0, whose slot is given no group id because it lists candidates instead of
    // writing a group.
    qint64 id;
    modCalcoli::IngressiGruppo ingressi;
};

// A candidate of the automatic choice, as the engine lists it.
struct Candidato {
    QString serie;
    QString modello;
    int nVentilari;
    double resaTotale;
    int grandezza;
    int velocitaInt;
    int nFileTeorico;
    // The last two fields have defaults so that a test can list a candidate with seven values. A
    // new field without a default placed before them would shift the positional initialisers.
    int ranghi = 1;
    int nPoli = 6;
};

// The form with the engine replaced by a recorder: mode 0 lists the candidates a test gives (none:
// the engine refused and opens no picker), modes 1 to 3 write nothing.
struct LanciForm : UnitHeaterForm {
    // Calls in the order they were made. A test that launches more than once on one form clears
    // the list in between, so that its count stands for a single launch.
    std::vector<Chiamata> chiamate;
    // Three states: no value makes the engine refuse, an empty vector makes it accept with no
    // candidates, and a filled one gives the picker its rows. The first opens no picker, while the
    // second lets the picker report the empty list itself.
    std::optional<std::vector<Candidato>> candidati;
    bool nessunModello = false;

    explicit LanciForm(int posizioneInstallazione = 1, int fluido = 0)
        : UnitHeaterForm(posizioneInstallazione, fluido) {
        // The slots stand in mode order. The first answers whether there is a list to pick from;
        // the other three also receive the group id. Each captures this, so the form object has to
        // stay where it was built for as long as the engine can be called.
        motore = LanciCalcolo::Motore(
            {[this](Database& db, const modCalcoli::IngressiGruppo& i) {
                 // Recorded before the refusal below, so a test can tell a launch that reached the
                 // engine and was refused from one that an input check stopped earlier.
                 chiamate.push_back({0, 0, i});
                 if (!candidati) {
                     return false;
                 }
                 // Candidates of an earlier launch go first, so an empty vector really leaves the
                 // table empty and the picker sees exactly the rows given here.
                 db.exec(QStringLiteral("DELETE FROM RisultatiProponiModello"));
                 for (const Candidato& c : *candidati) {
                     // Values are bound in column order, which is not the field order of
                     // Candidato: NPoli comes third here but last in the struct. NRicircoli is
                     // fixed at 2 in the statement and takes no value.
                     db.exec(QStringLiteral("INSERT INTO RisultatiProponiModello (Serie, Modello, NPoli, "
                                            "NVentilari, ResaTotale, Grandezza, VelocitaInt, NFileTeorico, "
                                            "Ranghi, NRicircoli) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 2)"),
                             {c.serie, c.modello, c.nPoli, c.nVentilari, c.resaTotale, c.grandezza,
                              c.velocitaInt, c.nFileTeorico, c.ranghi});
                 }
                 return true;
             },
             [this](Database&, qint64 id, const modCalcoli::IngressiGruppo& i) {
                 chiamate.push_back({1, id, i});
                 return nessunModello;
             },
             [this](Database&, qint64 id, const modCalcoli::IngressiGruppo& i) {
                 chiamate.push_back({2, id, i});
                 return false;
             },
             [this](Database&, qint64 id, const modCalcoli::IngressiGruppo& i) {
                 chiamate.push_back({3, id, i});
                 return false;
             }});
    }

    // Goes through a real click so that the form's own handler runs. Changing the mode empties the
    // group's results, so a test that needs stored results loads the group with TipoCalcolo set
    // instead of calling this.
    void modo(int indice) {
        form().optCalcoli[indice]->click();
        QApplication::processEvents();
    }
    // Button 4 of the toolbar is Calcola; the tests also use 3 for the group copy and 5 for the
    // drawing.
    void calcola() { form().tlbOpzioni_BtnClick(4); }
    // Runs Calcola and acts on the results picker once it is up; `mentreAperto` ends it.
    void calcolaConRisultati(const std::function<void(mRisultatiProponiModello&)>& mentreAperto) {
        bool visto = false;
        // Calcola does not return while the picker is up, so the action has to be queued before
        // the launch. The zero timer then fires inside the picker's own event loop.
        QTimer::singleShot(0, &form(), [&] {
            // Lets the picker finish showing itself; the visibility test below would otherwise
            // depend on how far its opening had got.
            QApplication::processEvents();
            auto* picker = form().findChild<mRisultatiProponiModello*>();
            if (picker == nullptr || !picker->isVisible()) {
                return;
            }
            // Set before the action runs, so a failing action is not reported a second time as a
            // picker that never opened.
            visto = true;
            mentreAperto(*picker);
            // A picker left open would keep Calcola waiting and hang the whole run. It is reported
            // as a failure and then closed so that the test can end.
            if (picker->isVisible()) {
                ADD_FAILURE() << "the results picker was still open";
                picker->reject();
            }
        });
        calcola();
        EXPECT_TRUE(visto) << "the results picker did not open";
    }
    // The form keeps a red and a green reference picture, and a signal's state is read by
    // comparing its image with them. A cleared signal equals neither, so verde is not simply the
    // opposite of rosso.
    bool rosso(const QLabel* segnale) const {
        return segnale->pixmap().toImage() == form().imgRosso->pixmap().toImage();
    }
    bool verde(const QLabel* segnale) const {
        return segnale->pixmap().toImage() == form().imgVerde->pixmap().toImage();
    }
};

// A pick in a list: the entry with that text becomes current and the list reports it.
void scegli(QComboBox* c, const QString& testo) {
    // findText gives -1 for a text the list lacks. The assertion then leaves this helper only, and
    // the calling test carries on with its own checks.
    const int i = c->findText(testo);
    ASSERT_GE(i, 0) << testo.toStdString();
    c->setCurrentIndex(i);
    // Changing the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is sent by hand to reach the handlers of a real pick.
    emit c->activated(i);
}

} // namespace

// Each case loads a group with a stored output of 15000, spoils one input and launches. Exactly
// one warning must appear, the engine must not be called and the stored output must survive, which
// shows that the checks come before any writing.
TEST(UnitHeaterFormLaunch, ARefusedLaunchShowsItsCheckAndCallsNothing) {
    struct Caso {
        const char* caso;
        int modo;
        // Goes into the job's settings before the form opens; an empty QVariant is stored as NULL
        // and stands for a job with no position.
        QVariant posizioneInstallazione;
        // Runs after the form has loaded the group, so it alters what the controls show and not
        // the stored row.
        std::function<void(mDatiVentilari&)> cambia;
        // A positive value is the number of the expected text. The value -1 means the refusal text
        // for the typed count and -2 the one for the mounting height, both built by
        // CampiNumerici::Rifiuto.
        int testo;
    };
    const auto nessuno = [](mDatiVentilari&) {};
    // The same missing position is reported with text 88 in mode 1 and 84 in mode 2, so the check
    // has to know the mode. Heights, poles, air changes and the model are each spoiled in a mode
    // that needs them.
    const std::vector<Caso> casi = {
        {"no position, mode 1", 1, QVariant(), nessuno, 88},
        {"no position, mode 2", 2, QVariant(), nessuno, 84},
        {"no height", 0, 1, [](mDatiVentilari& f) { f.cmbAltezzaPosa->setCurrentText(QString()); }, 85},
        {"height 0, mode 1", 1, 1, [](mDatiVentilari& f) { f.cmbAltezzaPosa->setCurrentText("0"); }, -2},
        {"no poles", 2, 1, [](mDatiVentilari& f) { f.cmbPolMotore->setCurrentText(QString()); }, 86},
        {"no air changes", 3, 1, [](mDatiVentilari& f) { f.cmbRicircoli->setCurrentText(QString()); }, 87},
        // A count out of range is refused as typed, before the launch's own check.
        {"count 0.4", 1, 1, [](mDatiVentilari& f) { f.txtNVentilari->setText("0,4"); }, -1},
        {"count 40000", 3, 1, [](mDatiVentilari& f) { f.txtNVentilari->setText("40000"); }, -1},
        {"no model, mode 2", 2, 1, [](mDatiVentilari& f) { f.lblModello1->setText(QString()); }, 91},
        {"no model, mode 3", 3, 1, [](mDatiVentilari& f) { f.lblModello1->setText(QString()); }, 91},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        LanciForm f;
        f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET PosizioneInstallazione = ?"),
                       {c.posizioneInstallazione});
        const qint64 id = f.gruppo(1, {{QStringLiteral("Serie"), QStringLiteral("Tarvo")},
                                       {QStringLiteral("NumeroRicircoli"), 1.0},
                                       {QStringLiteral("NumeroVentilari"), 2},
                                       {QStringLiteral("DescrizioneModello"), QStringLiteral("TV5-1R 6P")},
                                       {QStringLiteral("ResaTotale"), 15000.0},
                                       {QStringLiteral("TipoCalcolo"), c.modo}});
        // Loaded in its mode: a switch of mode would empty the results.
        f.apri();
        // Stops the case if the stored TipoCalcolo was not taken over, since the expected text
        // depends on the mode.
        ASSERT_TRUE(f.form().optCalcoli[c.modo]->isChecked());
        c.cambia(f.form());
        // Hidden beforehand because a launch that goes through shows this label again; finding it
        // still hidden at the end proves that the refused one stopped before that step.
        f.form().lblModello->hide();
        // The answer is queued before the launch because the message box is asked for during the
        // call.
        f.ui->answer(MsgBox::Ok);
        f.calcola();
        ASSERT_EQ(f.ui->boxes().size(), 1u);
        // For a refused count the typed text is chosen by the name of the case, so renaming "count
        // 0.4" would silently turn the expectation into the one for 40000. If Rifiuto accepted the
        // value, value_or would give an empty text and the comparison below would fail.
        const QString atteso =
            c.testo == -1 ? CampiNumerici::Rifiuto(QLatin1String(c.caso) == "count 0.4" ? "0,4" : "40000", 48,
                                                   CampiNumerici::NumeroApparecchi)
                                .value_or(QString())
            : c.testo == -2 ? CampiNumerici::Rifiuto(QStringLiteral("0"), 34, CampiNumerici::AltezzaPosa)
                                  .value_or(QString())
                            : Testo(c.testo);
        EXPECT_EQ(f.ui->boxes()[0].text, atteso);
        EXPECT_EQ(f.ui->boxes()[0].title, Testo(67));
        EXPECT_EQ(f.ui->boxes()[0].icon, MsgBox::Exclamation);
        EXPECT_EQ(f.ui->boxes()[0].buttons, MsgBox::OkOnly);
        EXPECT_TRUE(f.chiamate.empty());
        EXPECT_DOUBLE_EQ(f.campo(id, QStringLiteral("ResaTotale")).toDouble(), 15000);
        EXPECT_TRUE(f.form().lblModello->isHidden());
        // Closing a group that is not marked calculated brings up a question; setting the mark
        // lets the form close without an answer.
        f.form().impostaCalcolato(true);
        f.chiudi();
    }
}

// One form is launched in all four modes with the same controls, and the recorded arguments show
// which values come from the form, which from the saved row, and which are left empty because the
// mode works them out. The run is repeated for water and steam, which differ in the temperature
// handed over.
TEST(UnitHeaterFormLaunch, EachModeHandsTheEngineTheControlsOrTheSavedFields) {
    for (int fluido : {0, 1}) {
        SCOPED_TRACE(fluido == 0 ? "water" : "steam");
        LanciForm f(1, fluido);
        // The saturation temperature of 120 differs from the 90 expected for water, so passing the
        // wrong one of the two would show in either run.
        f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET TSaturazione = 120, TipoDiffusore = 2"));
        const qint64 id = f.gruppo(1, {{QStringLiteral("NumeroRicircoli"), 1.5},
                                       {QStringLiteral("Ranghi"), 1},
                                       {QStringLiteral("DescrizioneModello"), QStringLiteral("TV5-1R 6P")}});
        // A group id beyond 16 bits reaches the engine whole.
        const qint64 grande = 40000;
        // Renumbered before the form opens, so that the form loads the group under its new id.
        // 40000 is above 32767, the largest signed 16-bit value.
        f.job.db->exec(QStringLiteral("UPDATE DatiVentilari SET ID = ? WHERE ID = ?"), {grande, id});
        f.job.db->exec(QStringLiteral("UPDATE DatiZone SET LatoX = 10, LatoY = 20"));
        f.apri();
        for (int modo = 0; modo < 4; ++modo) {
            SCOPED_TRACE(modo);
            // The mode is switched first and the controls are filled afterwards, so that the
            // arguments do not depend on what the switch did to the controls.
            f.modo(modo);
            f.form().cmbAltezzaPosa->setCurrentText(QStringLiteral("4,5"));
            // A count with decimals reaches the engine as a whole number: 3,5 is expected as 4 in
            // the modes that pass it. The comma is the decimal sign here, as in the height 4,5.
            f.form().txtNVentilari->setText(QStringLiteral("3,5"));
            f.form().lblModello1->setText(QStringLiteral("TX 1"));
            // What the form shows apart from the stored zone and alignment: read by mode 0 only.
            f.form().lblLatoXZona->setText(QStringLiteral("12,5"));
            f.form().impostaAllineamento(1);
            // Drops the call of the previous mode, so that the size check below speaks of this
            // launch alone.
            f.chiamate.clear();
            f.calcola();
            ASSERT_EQ(f.chiamate.size(), 1u);
            const Chiamata& c = f.chiamate[0];
            const modCalcoli::IngressiGruppo& i = c.ingressi;
            EXPECT_EQ(c.modo, modo);
            EXPECT_EQ(c.id, modo == 0 ? 0 : grande);
            EXPECT_EQ(i.fluido, fluido);
            EXPECT_EQ(i.posizione, Parete);
            // Water is rated on its supply temperature and steam on the saturation temperature set
            // above, through the same field.
            EXPECT_DOUBLE_EQ(i.tMandataOSaturazione, fluido == 0 ? 90 : 120);
            EXPECT_DOUBLE_EQ(i.dt, 20);
            EXPECT_DOUBLE_EQ(i.volume, 600);
            EXPECT_DOUBLE_EQ(i.ta, 18);
            EXPECT_DOUBLE_EQ(i.fabbisogno, 20000);
            EXPECT_DOUBLE_EQ(i.altezza, 4.5);
            EXPECT_EQ(i.serie, QStringLiteral("Tarvo"));
            EXPECT_EQ(i.poli, 6);
            EXPECT_DOUBLE_EQ(i.nMin, 1.5);
            EXPECT_EQ(i.diffusore, QStringLiteral("2"));
            // Mode 0 takes the side as the label shows it, 12.5, while modes 1 to 3 take the
            // stored 10. The alignment splits the same way, text 59 from the form against the
            // stored text 60.
            EXPECT_DOUBLE_EQ(i.lx, modo == 0 ? 12.5 : 10);
            EXPECT_DOUBLE_EQ(i.ly, 20);
            EXPECT_EQ(i.allineamento, modo == 0 ? Testo(59) : Testo(60));
            // A mode hands over only what it takes as given. Modes 2 and 3 pass the model and
            // modes 1 and 3 the count, while the rows of the coil go with modes 0 and 1, where the
            // model is still to be chosen. What is not given arrives empty or as 0.
            EXPECT_EQ(i.modello, modo >= 2 ? QStringLiteral("TX 1") : QString());
            EXPECT_EQ(i.numero, modo == 1 || modo == 3 ? 4 : 0);
            EXPECT_EQ(i.ranghi, modo <= 1 ? 1 : 0);
        }
        f.chiudi();
    }
}

// Follows a pick from the candidate list through to the saved row, the labels, the speed list and
// the toolbar. On a ceiling group the rows of units are worked out again from the zone's sides
// after the pick, so they replace the candidate's own figure.
TEST(UnitHeaterFormLaunch, AutomaticChoiceOnACeilingGroupSelectsTheSpeedAndLaysOutTheRows) {
    LanciForm f;
    f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET SerieSoffitto = 'Tarvo'"));
    const qint64 id = f.gruppo(1, {{QStringLiteral("Posizione"), Soffitto},
                                   {QStringLiteral("NumeroRicircoli"), 1.0},
                                   {QStringLiteral("Grandezza"), 3},
                                   {QStringLiteral("Ranghi"), 2}});
    f.job.db->exec(QStringLiteral("UPDATE DatiZone SET LatoX = 10, LatoY = 30"));
    // Read in field order: 6 units, 20000 W in total, size 8, speed code 4 and one row. The size
    // differs from the 3 stored in the group, so a speed list built from the old size would give
    // itself away, and the output equals the demand exactly.
    f.candidati = {{QStringLiteral("Tarvo"), QStringLiteral("TV8-1R 6-8P/6"), 6, 20000, 8, 4, 1}};
    f.apri();
    f.modo(0);
    // Cleared on purpose, so that the mark found at the end can only have been set by the command.
    f.form().impostaCalcolato(false);
    f.calcolaConRisultati([](mRisultatiProponiModello& p) {
        // The picker hides its wall part for a ceiling group, whose rows are not chosen there.
        EXPECT_FALSE(p.muroVisibile());
        p.cmdSeleziona->click();
    });
    // The model's speed code 4 is the second entry of a size-8 list with 6 poles.
    EXPECT_EQ(f.form().cmbVelocita->count(), 2);
    EXPECT_EQ(f.form().cmbVelocita->currentIndex(), 1);
    // A speed is saved twice, as the text the list shows and as the code the model carries, and
    // the two have to agree.
    EXPECT_EQ(f.campo(id, QStringLiteral("Velocita")).toString(), Testo(709));
    EXPECT_EQ(f.campo(id, QStringLiteral("VelocitaInt")).toInt(), 4);
    // Six units in rows of the zone's sides, not the one row the picker proposed.
    const std::int16_t file = FileDisegno::CalcolaFileDisegno(10, 30, 6, 0);
    // The candidate proposed one row. If the layout also gave one, the checks below could not tell
    // which of the two figures was saved.
    ASSERT_NE(file, 1);
    EXPECT_EQ(f.campo(id, QStringLiteral("NumeroFile")).toInt(), file);
    EXPECT_EQ(f.campo(id, QStringLiteral("NumeroFileTeorico")).toInt(), file);
    EXPECT_EQ(f.form().lblFile->text(), QString::number(file));
    EXPECT_EQ(f.form().lblFileImp->text(), QString::number(file));
    EXPECT_EQ(f.campo(id, QStringLiteral("DescrizioneModello")).toString(), QStringLiteral("TV8-1R 6-8P/6"));
    // In the automatic mode the count is a result, so it appears in the label and the box for
    // typing it is hidden.
    EXPECT_EQ(f.form().lblNVentilari->text(), QStringLiteral("6"));
    EXPECT_FALSE(f.form().lblNVentilari->isHidden());
    EXPECT_TRUE(f.form().txtNVentilari->isHidden());
    EXPECT_FALSE(f.form().lblModello->isHidden());
    EXPECT_FALSE(f.form().Label5->isHidden());
    // The output of 20000 equals the demand, which is enough for green.
    EXPECT_TRUE(f.verde(f.form().imgFabbisogno));
    // The command marks the group calculated after the speed click cleared it, and may draw.
    EXPECT_TRUE(f.form().Calcolato());
    EXPECT_TRUE(f.form().tlbOpzioni->BottoneAbilitato(5));
    f.chiudi();
}

// Without a pick the group keeps its stored count of 6, and the row layout still runs on it. The
// rest of the pick's work must not happen: no model is saved and the speed list is left as it was.
TEST(UnitHeaterFormLaunch, AutomaticChoiceLeftWithoutAModelStillLaysOutACeilingGroup) {
    // Annulla, and a picker that closes by itself on an empty list.
    for (bool vuoto : {false, true}) {
        SCOPED_TRACE(vuoto ? "empty list" : "Annulla");
        LanciForm f;
        f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET SerieSoffitto = 'Tarvo'"));
        const qint64 id = f.gruppo(1, {{QStringLiteral("Posizione"), Soffitto},
                                       {QStringLiteral("NumeroRicircoli"), 1.0},
                                       {QStringLiteral("NumeroVentilari"), 6},
                                       {QStringLiteral("NumeroFile"), 1},
                                       {QStringLiteral("NumeroFileTeorico"), 1},
                                       {QStringLiteral("ResaTotale"), 100.0}});
        f.job.db->exec(QStringLiteral("UPDATE DatiZone SET LatoX = 10, LatoY = 30"));
        // An engaged but empty list, so the engine accepts; leaving candidati without a value
        // would make it refuse and no picker would be created.
        f.candidati = std::vector<Candidato>();
        if (!vuoto) {
            // This candidate has 2 units against the 6 stored, so a cancelled pick that leaked
            // into the row would change the layout expected below.
            f.candidati->push_back(
                {QStringLiteral("Tarvo"), QStringLiteral("TV8-1R 6-8P/6"), 2, 9000, 8, 4, 1});
        }
        f.apri();
        f.modo(0);
        // A mark in the speed list shows whether it was rebuilt.
        f.form().cmbVelocita->addItem(QStringLiteral("segno"));
        // Blanked so that the red found at the end must have been drawn by this launch.
        f.form().imgFabbisogno->clear();
        // On an empty list the picker reports and closes by itself, so Calcola returns unaided and
        // calcolaConRisultati, which insists on a visible picker, would fail.
        if (vuoto) {
            f.ui->answer(MsgBox::Ok);
            f.calcola();
            ASSERT_EQ(f.ui->boxes().size(), 1u);
            EXPECT_EQ(f.ui->boxes()[0].text, Testo(569) + QLatin1Char('\n') + Testo(570));
        } else {
            f.calcolaConRisultati([](mRisultatiProponiModello& p) { p.cmdAnnulla->click(); });
        }
        EXPECT_NE(f.form().cmbVelocita->findText(QStringLiteral("segno")), -1);
        const std::int16_t file = FileDisegno::CalcolaFileDisegno(10, 30, 6, 0);
        EXPECT_EQ(f.campo(id, QStringLiteral("NumeroFile")).toInt(), file);
        EXPECT_EQ(f.campo(id, QStringLiteral("NumeroFileTeorico")).toInt(), file);
        EXPECT_EQ(f.form().lblFileImp->text(), QString::number(file));
        EXPECT_TRUE(f.campo(id, QStringLiteral("DescrizioneModello")).isNull());
        // No output covering the demand of 20000 is left, so the signal is red after a launch
        // without a pick too.
        EXPECT_TRUE(f.rosso(f.form().imgFabbisogno));
        f.chiudi();
    }
}

// The counterpart of the ceiling case: on a wall group the rows come from the chosen candidate and
// no layout from the zone's sides replaces them.
TEST(UnitHeaterFormLaunch, AutomaticChoiceOnAWallGroupKeepsThePickersRows) {
    LanciForm f;
    const qint64 id =
        f.gruppo(1, {{QStringLiteral("NumeroRicircoli"), 1.0}, {QStringLiteral("NumeroVentilari"), 6}});
    // Three rows for 6 units, and an output of 19999, one watt under the demand, so the signal has
    // to turn red although a model was picked.
    f.candidati = {{QStringLiteral("Tarvo"), QStringLiteral("TV5-1R 6P"), 6, 19999, 5, 1, 3}};
    f.apri();
    f.modo(0);
    f.calcolaConRisultati([](mRisultatiProponiModello& p) {
        EXPECT_TRUE(p.muroVisibile());
        p.cmdSeleziona->click();
    });
    EXPECT_EQ(f.campo(id, QStringLiteral("NumeroFile")).toInt(), 3);
    EXPECT_EQ(f.campo(id, QStringLiteral("NumeroFileTeorico")).toInt(), 3);
    EXPECT_EQ(f.form().lblFile->text(), QStringLiteral("3"));
    // Speed code 1 of the candidate has become the current entry of the speed list.
    EXPECT_EQ(f.form().cmbVelocita->currentText(), Testo(706));
    EXPECT_TRUE(f.rosso(f.form().imgFabbisogno));
    f.chiudi();
}

// The job stores position and alignment in its own language, reached by adding an offset of 1000
// to the text numbers. The picker must still recognise a wall group, which a comparison with the
// default-language text would miss.
TEST(UnitHeaterFormLaunch, ThePickerShowsWallUnitsOfAJobInAnotherLanguage) {
    LanciForm f;
    f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = 1000"));
    f.gruppo(1, {{QStringLiteral("NumeroRicircoli"), 1.0},
                 {QStringLiteral("Posizione"), modLingua::TestoInLingua(104, 1000)},
                 {QStringLiteral("Allineamento"), modLingua::TestoInLingua(60, 1000)}});
    f.candidati = {{QStringLiteral("Tarvo"), QStringLiteral("TV5-1R 6P"), 2, 20000, 5, 1, 2}};
    f.apri();
    f.modo(0);
    f.calcolaConRisultati([](mRisultatiProponiModello& p) {
        EXPECT_TRUE(p.muroVisibile());
        EXPECT_TRUE(p.SSDBGrid1->isVisible());
        p.cmdAnnulla->click();
    });
    // Mode 0's alignment flag goes to the engine as the job's own text.
    ASSERT_EQ(f.chiamate.size(), 1u);
    EXPECT_EQ(f.chiamate[0].ingressi.allineamento, modLingua::TestoInLingua(60, 1000));
    f.chiudi();
}

// candidati keeps no value, so the engine refuses. The launch then goes on as after a cancelled
// pick: the speed list stays and the rows are laid out for the stored 6 units.
TEST(UnitHeaterFormLaunch, ARefusingEngineOpensNoPickerAndTheRowsAreStillLaidOut) {
    LanciForm f;
    f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET SerieSoffitto = 'Tarvo'"));
    const qint64 id = f.gruppo(1, {{QStringLiteral("Posizione"), Soffitto},
                                   {QStringLiteral("NumeroRicircoli"), 1.0},
                                   {QStringLiteral("NumeroVentilari"), 6}});
    f.job.db->exec(QStringLiteral("UPDATE DatiZone SET LatoX = 10, LatoY = 30"));
    f.apri();
    f.modo(0);
    f.form().cmbVelocita->addItem(QStringLiteral("segno"));
    f.calcola();
    // A picker on the empty results would have reported them.
    EXPECT_TRUE(f.ui->boxes().empty());
    // The engine was reached, so the missing picker is due to its refusal and not to an input
    // check.
    ASSERT_EQ(f.chiamate.size(), 1u);
    EXPECT_NE(f.form().cmbVelocita->findText(QStringLiteral("segno")), -1);
    EXPECT_EQ(f.campo(id, QStringLiteral("NumeroFile")).toInt(),
              FileDisegno::CalcolaFileDisegno(10, 30, 6, 0));
    f.chiudi();
}

// Uses the plain fixture and not the recorder, so the real engine runs and finds nothing. The user
// gets one message, the stored model and output stay, and the form refreshes its labels and
// signals from them.
TEST(UnitHeaterFormLaunch, ModeOneWithoutAFittingModelLeavesTheRowAndCountsAsAnnulla) {
    // The engine itself, on a catalogue without models.
    UnitHeaterForm f;
    const qint64 id = f.gruppo(1, {{QStringLiteral("NumeroRicircoli"), 1.0},
                                   {QStringLiteral("NumeroVentilari"), 2},
                                   {QStringLiteral("Ranghi"), 1},
                                   {QStringLiteral("DescrizioneModello"), QStringLiteral("TV5-1R 6P")},
                                   {QStringLiteral("ResaTotale"), 100.0},
                                   {QStringLiteral("NumeroRicircoliCalc"), 0.5},
                                   {QStringLiteral("TipoCalcolo"), 1}});
    f.apri();
    ASSERT_TRUE(f.form().optCalcoli[1]->isChecked());
    // Text set from code is not a user's edit, so it does not empty the stored results; the output
    // of 100 checked below relies on that.
    f.form().txtNVentilari->setText(QStringLiteral("2"));
    f.form().lblModello->hide();
    // Both signals start blank, so the red pictures compared below prove a redraw.
    f.form().imgFabbisogno->clear();
    f.form().imgRicircoli->clear();
    f.ui->answer(MsgBox::Ok);
    f.form().tlbOpzioni_BtnClick(4);
    ASSERT_EQ(f.ui->boxes().size(), 1u);
    EXPECT_EQ(f.ui->boxes()[0].text,
              QStringLiteral(
                  "Non esistono modelli compatibili: variare il numero di apparecchi e ripetere il calcolo"));
    EXPECT_EQ(f.campo(id, QStringLiteral("DescrizioneModello")).toString(), QStringLiteral("TV5-1R 6P"));
    EXPECT_DOUBLE_EQ(f.campo(id, QStringLiteral("ResaTotale")).toDouble(), 100);
    EXPECT_FALSE(f.form().lblModello->isHidden());
    const QImage rosso = f.form().imgRosso->pixmap().toImage();
    // The kept results fall short on both counts: 100 against a demand of 20000, and 0.5 air
    // changes against a minimum of 1.
    EXPECT_EQ(f.form().imgFabbisogno->pixmap().toImage(), rosso);
    EXPECT_EQ(f.form().imgRicircoli->pixmap().toImage(), rosso);
    f.chiudi();
}

// Both signals use the same rule, green at or above the minimum and red below it. The draw button
// ignores the minimums and asks only whether there is an output above zero.
TEST(UnitHeaterFormSignals, OutputAndAirChangesAgainstTheirMinimumsAndTheDrawButton) {
    struct Caso {
        const char* caso;
        QVariant resaTotale;
        QVariant ricircoliCalc;
        QVariant ricircoli;
        bool fabbisognoRosso;
        bool ricircoliRosso;
        bool disegno;
    };
    // Around the demand of 20000 the exact value is green and 19999 is red, yet both may be drawn.
    // An output of 0 or NULL disables drawing, while 0.5 allows it. For air changes, a missing
    // calculated value or a missing minimum counts as green.
    const std::vector<Caso> casi = {
        {"output equal to the demand", 20000.0, 1.5, 1.5, false, false, true},
        {"one watt less", 19999.0, 1.5, 1.5, true, false, true},
        {"air changes short", 25000.0, 1.4, 1.5, false, true, true},
        // Uncalculated: red, as the unit-heater grid shows the demand of a group with no output.
        {"no output", QVariant(), 1.5, 1.5, true, false, false},
        {"output 0", 0.0, QVariant(), 1.5, true, false, false},
        {"no minimum", 0.5, 0.0, QVariant(), true, false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        LanciForm f;
        f.gruppo(1, {{QStringLiteral("ResaTotale"), c.resaTotale},
                     {QStringLiteral("NumeroRicircoliCalc"), c.ricircoliCalc},
                     {QStringLiteral("NumeroRicircoli"), c.ricircoli}});
        f.apri();
        // Red and green are checked separately because a blank signal would pass a test for "not
        // red".
        EXPECT_EQ(f.rosso(f.form().imgFabbisogno), c.fabbisognoRosso);
        EXPECT_EQ(f.verde(f.form().imgFabbisogno), !c.fabbisognoRosso);
        EXPECT_EQ(f.rosso(f.form().imgRicircoli), c.ricircoliRosso);
        EXPECT_EQ(f.verde(f.form().imgRicircoli), !c.ricircoliRosso);
        EXPECT_EQ(f.form().tlbOpzioni->BottoneAbilitato(5), c.disegno);
        f.chiudi();
    }
    // A minimum picked in the combo is compared as it shows, before it is saved.
    LanciForm f;
    // Stored values of 1.5 calculated against a minimum of 1 start the signal green; the 2 picked
    // below puts the minimum above the calculated figure and turns it red.
    f.gruppo(1, {{QStringLiteral("NumeroRicircoliCalc"), 1.5}, {QStringLiteral("NumeroRicircoli"), 1.0}});
    f.apri();
    EXPECT_TRUE(f.verde(f.form().imgRicircoli));
    f.form().cmbRicircoli->setCurrentText(QStringLiteral("2"));
    // The handler is called directly because setting the combo's text from code does not report a
    // pick.
    f.form().cmbRicircoli_Click();
    EXPECT_TRUE(f.rosso(f.form().imgRicircoli));
    f.chiudi();
}

namespace {

// The form on a wall group of 6-pole single-row units in a zone of 20 kW, with the rating engine itself
// on the sample catalogue of the build.
struct CampioneForm : UnitHeaterForm {
    CatalogueFixture campione{CatalogueFixture::Tables::Sample};
    qint64 id = 0;

    explicit CampioneForm(int fluido = 0) : UnitHeaterForm(1, fluido) {
        // The catalogue path is a program-wide setting, so it is changed before the form opens and
        // the engine has the sample catalogue from its first launch.
        modGenerale::impostazioniModificabili().PercorsoArchivioComponenti = campione.path;
        // Steam at 2 bar gauge.
        job.db->exec(QStringLiteral("UPDATE DatiGenerali SET PressioneVapore = 3, TSaturazione = 133.5"));
        id = gruppo(1, {{QStringLiteral("NumeroRicircoli"), 1.0},
                        {QStringLiteral("Ranghi"), 1},
                        {QStringLiteral("Grandezza"), 5}});
        // Opened last, once the job settings and the group row are written, since the form shows
        // what it loads here. The row has no results yet, so whatever the tests read back was
        // written by the engine.
        apri();
    }
    // Reads the saved row and not a control, so the tests can compare what was stored with what
    // the form shows.
    QVariant risultato(const QString& nome) { return campo(id, nome); }
};

} // namespace

// The expected model and count are read from the picker's first row just before it is chosen. The
// test therefore holds no catalogue figures and only requires that the pick is saved as listed and
// covers the demand.
TEST(UnitHeaterFormEngine, AutomaticChoiceWritesThePickedCandidate) {
    CampioneForm f;
    f.form().optCalcoli[0]->click();
    QString modello;
    int numero = 0;
    bool visto = false;
    QTimer::singleShot(0, &f.form(), [&] {
        QApplication::processEvents();
        auto* picker = f.form().findChild<mRisultatiProponiModello*>();
        // An assertion inside the lambda ends the lambda alone; visto then stays false and stops
        // the test once the launch has returned.
        ASSERT_NE(picker, nullptr);
        visto = true;
        ASSERT_GT(picker->SSDBGrid1->righe(), 0);
        modello = picker->SSDBGrid1->valore(0, QStringLiteral("Modello")).toString();
        numero = picker->SSDBGrid1->valore(0, QStringLiteral("NVentilari")).toInt();
        picker->cmdSeleziona->click();
    });
    f.form().tlbOpzioni_BtnClick(4);
    ASSERT_TRUE(visto);
    EXPECT_TRUE(f.ui->boxes().empty());
    EXPECT_EQ(f.risultato(QStringLiteral("DescrizioneModello")).toString(), modello);
    EXPECT_EQ(f.risultato(QStringLiteral("NumeroVentilari")).toInt(), numero);
    EXPECT_GE(f.risultato(QStringLiteral("ResaTotale")).toDouble(), 20000);
    EXPECT_EQ(f.form().lblNVentilari->text(), QString::number(numero));
    EXPECT_TRUE(f.form().tlbOpzioni->BottoneAbilitato(5));
    f.chiudi();
}

// Each mode runs on a form and job of its own, so no result of one mode can pass for a result of
// the next.
TEST(UnitHeaterFormEngine, TheOtherModesWriteTheGroupThroughTheEngine) {
    {
        SCOPED_TRACE("mode 1");
        CampioneForm f;
        f.form().optCalcoli[1]->click();
        f.form().txtNVentilari->setText(QStringLiteral("2"));
        f.form().tlbOpzioni_BtnClick(4);
        EXPECT_TRUE(f.ui->boxes().empty());
        // Mode 1 keeps the typed count of 2 and finds the model: the engine must name one whose
        // two units together reach the 20000 demanded.
        EXPECT_FALSE(f.risultato(QStringLiteral("DescrizioneModello")).toString().isEmpty());
        EXPECT_EQ(f.risultato(QStringLiteral("NumeroVentilari")).toInt(), 2);
        EXPECT_GE(f.risultato(QStringLiteral("ResaTotale")).toDouble(), 20000);
        EXPECT_EQ(f.form().lblModello1->text(), f.risultato(QStringLiteral("DescrizioneModello")).toString());
        EXPECT_FALSE(f.form().lblModello->isHidden());
        f.chiudi();
    }
    {
        SCOPED_TRACE("mode 2");
        CampioneForm f;
        f.form().optCalcoli[2]->click();
        const QString modello = f.form().lblModello1->text();
        // The form composes the model from the stored size 5, the single row and the 6 poles,
        // although the row holds no model description yet.
        ASSERT_EQ(modello, QStringLiteral("TV5-1R 6P"));
        f.form().tlbOpzioni_BtnClick(4);
        EXPECT_TRUE(f.ui->boxes().empty());
        EXPECT_EQ(f.risultato(QStringLiteral("DescrizioneModello")).toString(), modello);
        // Mode 2 keeps the model and finds the count. How many units that takes depends on the
        // catalogue, so only a count of at least 1 and a covered demand are required.
        const int n = f.risultato(QStringLiteral("NumeroVentilari")).toInt();
        EXPECT_GE(n, 1);
        EXPECT_GE(f.risultato(QStringLiteral("ResaTotale")).toDouble(), 20000);
        EXPECT_EQ(f.form().lblNVentilari->text(), QString::number(n));
        f.chiudi();
    }
    {
        SCOPED_TRACE("mode 3");
        CampioneForm f;
        f.form().optCalcoli[3]->click();
        f.form().txtNVentilari->setText(QStringLiteral("3"));
        f.form().tlbOpzioni_BtnClick(4);
        const double unita = f.risultato(QStringLiteral("ResaVtl")).toDouble();
        EXPECT_GT(unita, 0);
        // Mode 3 takes model and count as given and only rates them. The margin of 2 leaves room
        // for rounding to whole watts: up to 0.5 on one unit, times 3, plus up to 0.5 on the
        // total.
        EXPECT_NEAR(f.risultato(QStringLiteral("ResaTotale")).toDouble(), 3 * unita, 2);
        EXPECT_EQ(f.risultato(QStringLiteral("DescrizioneModello")).toString(), QStringLiteral("TV5-1R 6P"));
        EXPECT_EQ(f.form().lblResaTot->text(), f.risultato(QStringLiteral("ResaTotale")).toString());
        f.chiudi();
    }
}

// A launch that fails inside the engine must end in one readable message that names the model,
// with neither an error number nor the catalogue's path in it, and must leave the group's results
// empty.
TEST(UnitHeaterFormEngine, AModelTheCatalogueLacksIsNamedInPlainWordsAndNothingIsWritten) {
    CampioneForm f;
    f.form().optCalcoli[2]->click();
    f.form().lblModello1->setText(QStringLiteral("TV99-9R 6P"));
    f.ui->answer(MsgBox::Ok);
    f.form().tlbOpzioni_BtnClick(4);
    ASSERT_EQ(f.ui->boxes().size(), 1u);
    const MessageBoxRequest& box = f.ui->boxes()[0];
    EXPECT_TRUE(box.text.contains(QStringLiteral("TV99-9R 6P"))) << box.text.toStdString();
    EXPECT_FALSE(box.title.contains(QStringLiteral("3021"))) << box.title.toStdString();
    EXPECT_FALSE(box.text.contains(modGenerale::impostazioni().PercorsoArchivioComponenti));
    EXPECT_FALSE(box.text.contains(QLatin1Char('/'))) << "no path";
    // The results were NULL before the launch, so finding them NULL also rules out a partly
    // written group.
    EXPECT_TRUE(f.risultato(QStringLiteral("ResaTotale")).isNull());
    EXPECT_TRUE(f.risultato(QStringLiteral("NumeroVentilari")).isNull());
    // The failure ended the command before it marked the group calculated.
    f.ui->answer(MsgBox::Yes);
    f.chiudi();
}

// Without supply temperature and temperature drop the engine refuses with its own message. The old
// candidate put into the results table shows that this refusal opens no picker and comes before
// the table is emptied.
TEST(UnitHeaterFormEngine, AJobWithoutTemperaturesGetsTheEnginesWordAndNoPicker) {
    CampioneForm f;
    f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET TMandata = NULL, DT = NULL"));
    f.job.db->exec(QStringLiteral("INSERT INTO RisultatiProponiModello (Modello) VALUES ('vecchio')"));
    f.form().optCalcoli[0]->click();
    f.ui->answer(MsgBox::Ok);
    f.form().tlbOpzioni_BtnClick(4);
    // A picker would have shown the old candidate and waited.
    ASSERT_EQ(f.ui->boxes().size(), 1u);
    EXPECT_EQ(f.ui->boxes()[0].text, modCalcoli::Messaggi::FluidoNonPiuCaldoDellAria().testo);
    EXPECT_TRUE(f.risultato(QStringLiteral("DescrizioneModello")).isNull());
    // Still the one old row: the engine neither cleared the table nor added candidates before it
    // refused.
    EXPECT_EQ(f.job.db->scalar(QStringLiteral("SELECT COUNT(*) FROM RisultatiProponiModello")).toInt(), 1);
    f.chiudi();
}

TEST(UnitHeaterFormLook, TheResultsShowWholeAfterACalculation) {
    // Empty when the variable is not set, and then the checks run without saving pictures.
    const QString cartella = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    const auto guarda = [&](CampioneForm& f, const char* nome) {
        // The clipped captions are joined into one text and compared with an empty one, so that a
        // failure prints which captions were cut.
        EXPECT_EQ(captionsClipped(f.form()).join(QStringLiteral(" | ")).toStdString(), "") << nome;
        EXPECT_FALSE(f.form().imgFabbisogno->pixmap().isNull());
        EXPECT_FALSE(f.form().imgRicircoli->pixmap().isNull());
        if (!cartella.isEmpty()) {
            QDir().mkpath(cartella);
            f.form().grab().save(QStringLiteral("%1/calcolo-%2.png").arg(cartella, QLatin1String(nome)));
        }
    };
    {
        CampioneForm f;
        f.form().optCalcoli[0]->click();
        // Picks the candidate the picker opens on, so that the form can be looked at with the
        // results of an automatic choice in it.
        QTimer::singleShot(0, &f.form(), [&] {
            QApplication::processEvents();
            if (auto* picker = f.form().findChild<mRisultatiProponiModello*>()) {
                picker->cmdSeleziona->click();
            }
        });
        f.form().tlbOpzioni_BtnClick(4);
        guarda(f, "modo0");
        f.chiudi();
    }
    for (int fluido : {0, 1}) {
        CampioneForm f(fluido);
        f.form().optCalcoli[3]->click();
        // One water unit falls short of the demand; two steam units cover it.
        f.form().txtNVentilari->setText(fluido == 0 ? QStringLiteral("1") : QStringLiteral("2"));
        f.form().tlbOpzioni_BtnClick(4);
        EXPECT_FALSE(f.form().Label36->text().isEmpty());
        // Ties the picture to the case: the single water unit must show the red signal and the two
        // steam units the green one, so both looks are covered.
        EXPECT_EQ(f.form().imgFabbisogno->pixmap().toImage(),
                  (fluido == 0 ? f.form().imgRosso : f.form().imgVerde)->pixmap().toImage());
        guarda(f, fluido == 0 ? "modo3" : "modo3-vapore");
        f.chiudi();
    }
}

// Results stand only for the inputs they were calculated with: a change of an input empties them (in
// the row, so the grid shows it too) until Calcola runs again, and the form then shows the group as
// uncalculated, in red as the grid does.
TEST(UnitHeaterFormResults, AChangedInputEmptiesTheResultsUntilCalcolaRuns) {
    struct Caso {
        const char* caso;
        // Receives the whole fixture and not just the form, because some changes bring up a
        // message box whose answer has to be queued first.
        std::function<void(UnitHeaterForm&)> cambia;
    };
    const std::vector<Caso> casi = {
        {"a typed count",
         [](UnitHeaterForm& f) {
             f.form().optCalcoli[1]->click();
             // Selects the old count so that the key replaces it and is not added behind it.
             f.form().txtNVentilari->selectAll();
             QTest::keyClicks(f.form().txtNVentilari, QStringLiteral("5"));
         }},
        {"a mounting height picked",
         [](UnitHeaterForm& f) { scegli(f.form().cmbAltezzaPosa, QStringLiteral("4")); }},
        {"the poles picked", [](UnitHeaterForm& f) { scegli(f.form().cmbPolMotore, QStringLiteral("4")); }},
        {"a speed picked", [](UnitHeaterForm& f) { emit f.form().cmbVelocita->activated(0); }},
        {"a size picked", [](UnitHeaterForm& f) { emit f.form().cmbGrandezza->activated(0); }},
        {"the poles typed and left",
         [](UnitHeaterForm& f) {
             QLineEdit* poli = f.form().cmbPolMotore->lineEdit();
             poli->selectAll();
             QTest::keyClicks(poli, QStringLiteral("5"));
             // The loss of focus is sent as an event, so the result does not depend on whether the
             // test window really has the focus.
             QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(f.form().cmbPolMotore, &fuori);
         }},
        {"the poles typed and refused",
         [](UnitHeaterForm& f) {
             // The first key already empties the results, and refusing the value afterwards must
             // not bring them back. The two keys and Enter together may raise only one message.
             f.ui->answer(MsgBox::Ok);
             QLineEdit* poli = f.form().cmbPolMotore->lineEdit();
             poli->selectAll();
             QTest::keyClicks(poli, QStringLiteral("99"));
             QTest::keyClick(poli, Qt::Key_Return);
             EXPECT_EQ(f.ui->boxes().size(), 1u);
         }},
        {"a mounting height typed",
         [](UnitHeaterForm& f) {
             f.form().cmbAltezzaPosa->lineEdit()->selectAll();
             QTest::keyClicks(f.form().cmbAltezzaPosa->lineEdit(), QStringLiteral("4"));
         }},
        {"another mode", [](UnitHeaterForm& f) { f.form().optCalcoli[3]->click(); }},
        {"a group copy",
         [](UnitHeaterForm& f) {
             f.ui->answer(MsgBox::Yes); // the group's own settings are replaced
             conDialogoCopia(
                 f.form(), [&] { f.form().tlbOpzioni_BtnClick(3); },
                 [](mCopiaVentilaro& d) {
                     // Only the other group is offered as a source; the group being edited is not
                     // in its own list.
                     ASSERT_EQ(d.grdElencoTermo->righe(), 1);
                     d.cmdCopia->click();
                 });
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        LanciForm f(2);
        // A consistent finished calculation: 4 units of 6000 give 24000, above the demand of
        // 20000, and 3 air changes exceed the minimum of 1. Both signals start green and the
        // drawing is allowed.
        const qint64 id = f.gruppo(1, {{QStringLiteral("NumeroRicircoli"), 1.0},
                                       {QStringLiteral("Grandezza"), 3},
                                       {QStringLiteral("NumeroVentilari"), 4},
                                       {QStringLiteral("ResaTotale"), 24000.0},
                                       {QStringLiteral("ResaVtl"), 6000.0},
                                       {QStringLiteral("NumeroRicircoliCalc"), 3.0}});
        // The source for the copy case; its minimum of air changes and its poles differ from the
        // first group's.
        f.gruppo(2, {{QStringLiteral("NumeroRicircoli"), 2.0}, {QStringLiteral("PolaritaMotore"), 4}});
        f.apri();
        // Both start conditions are asserted because the red signal and the disabled button
        // expected later would prove nothing if they had been there from the beginning.
        ASSERT_TRUE(f.verde(f.form().imgFabbisogno));
        ASSERT_TRUE(f.form().tlbOpzioni->BottoneAbilitato(5));
        c.cambia(f);
        // Emptied results are NULL, not 0, so the row reads as never calculated.
        EXPECT_TRUE(f.campo(id, QStringLiteral("ResaTotale")).isNull());
        EXPECT_TRUE(f.campo(id, QStringLiteral("ResaVtl")).isNull());
        EXPECT_TRUE(f.campo(id, QStringLiteral("NumeroRicircoliCalc")).isNull());
        EXPECT_EQ(f.form().lblResaTot->text(), QString());
        EXPECT_TRUE(f.rosso(f.form().imgFabbisogno));
        EXPECT_FALSE(f.form().tlbOpzioni->BottoneAbilitato(5));
        EXPECT_FALSE(f.form().Calcolato());
        f.form().impostaCalcolato(true);
        f.chiudi();
    }
}

// A count typed key by key reaches the row whole, and only when the user leaves the box: the first
// key empties the results and nothing else; a refused count shows the value stored before it.
TEST(UnitHeaterFormResults, ATypedCountIsWrittenWholeOnlyOnLeavingTheBox) {
    struct Caso {
        const char* testo;
        bool invio; // Enter, else Tab
        // The count expected in the row after leaving the box: the typed one if accepted,
        // otherwise the 4 stored before.
        double memorizzato;
        bool rifiutato;
    };
    // An accepted count is tried with both ways of leaving the box, since Tab and Enter arrive as
    // different events; the refusals cover one count too large and one too small.
    const std::vector<Caso> casi = {
        {"12", false, 12, false},
        {"12", true, 12, false},
        {"40000", false, 4, true},
        {"0", true, 4, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.testo) + (c.invio ? " Enter" : " Tab"));
        LanciForm f(2);
        // The mode is loaded with the group, as clicking it would empty the results before the
        // first key could.
        const qint64 id = f.gruppo(1, {{QStringLiteral("TipoCalcolo"), 1},
                                       {QStringLiteral("NumeroVentilari"), 4},
                                       {QStringLiteral("ResaTotale"), 24000.0}});
        f.apri();
        QLineEdit* box = f.form().txtNVentilari;
        ASSERT_TRUE(box->isVisibleTo(&f.form()));
        ASSERT_EQ(box->text(), QStringLiteral("4"));
        box->selectAll();
        QString digitato;
        // For "12" the box shows 1 and then 12, while the row keeps 4 throughout. Writing at each
        // key would save the passing value 1, and rewriting the box would disturb the next key.
        for (const QChar tasto : QString::fromLatin1(c.testo)) {
            QTest::keyClicks(box, QString(tasto));
            digitato += tasto;
            EXPECT_EQ(box->text(), digitato) << "the key stays in the box";
            EXPECT_DOUBLE_EQ(f.campo(id, QStringLiteral("NumeroVentilari")).toDouble(), 4)
                << "nothing written";
            EXPECT_TRUE(f.campo(id, QStringLiteral("ResaTotale")).isNull());
        }
        if (c.rifiutato) {
            f.ui->answer(MsgBox::Ok);
        }
        if (c.invio) {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &fuori);
        }
        EXPECT_DOUBLE_EQ(f.campo(id, QStringLiteral("NumeroVentilari")).toDouble(), c.memorizzato);
        EXPECT_EQ(box->text(), QString::number(c.memorizzato));
        // A refusal is reported once; a second message would mean that leaving the box had checked
        // the same text twice.
        EXPECT_EQ(f.ui->boxes().size(), c.rifiutato ? 1u : 0u);
        f.form().impostaCalcolato(true);
        f.chiudi();
    }
}

// Demands and outputs read as the program rounds them, in whole watts, whole in their boxes.
TEST(UnitHeaterFormResults, DemandsAndOutputsShowInWholeWattsNeverCut) {
    LanciForm f(2);
    // One value rounds up, 1234567.89 to 1234568, and the other down, 53333.33 to 53333, so
    // cutting off the decimals would be noticed. The seven digits also try the width of the
    // total's box.
    f.gruppo(1, {{QStringLiteral("ResaTotale"), 1234567.89}, {QStringLiteral("ResaVtl"), 53333.3333333333}});
    f.job.db->exec(QStringLiteral("UPDATE DatiZone SET Fabbisogno = 53333.3333333333"));
    f.apri();
    EXPECT_EQ(f.form().Label14->text(), QStringLiteral("53333"));
    EXPECT_EQ(f.form().lblResaTot->text(), QStringLiteral("1234568"));
    EXPECT_EQ(f.form().lblResaVtl->text(), QStringLiteral("53333"));
    for (QLabel* l : {f.form().Label14, f.form().lblResaTot, f.form().lblResaVtl}) {
        // Measures the text in the label's own font against the room inside its frame, since a
        // label that is too narrow cuts digits off without any error.
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
            << l->text().toStdString();
    }
    f.chiudi();
}
