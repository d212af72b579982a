/*
 * Drives the job selection dialog without a user and checks which folders it accepts, which it
 * refuses and with what text. A test sets the dialog up with ImpostaBrowser and, where it matters,
 * setAperturaProgetto and setProgettoCorrente, then types a name and presses OK through the
 * fixture. The verdict is read from ChiusoConOK, FilePath and the boxes recorded by the scripted
 * interface. The settings and TabellaProgetti are shared by the whole program, so the fixture sets
 * them before a test starts.
 */
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/modLingua.h"
#include "jobbrowser/Dossiva.h"
#include "shell/TabellaProgetti.h"
#include "shell/mGestioneProgetti.h"
#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Lays out a work folder with Job1, which holds a job database and a subfolder Sub, and Vuota, an
// existing folder without a job.
struct DialogFixture : ::testing::Test {
    QTemporaryDir root;
    QString lavori = root.filePath(QStringLiteral("Lavori"));
    QString job = lavori + QStringLiteral("/Job1");
    ScriptedUiScope ui;

    void SetUp() override {
        QDir().mkpath(job + QStringLiteral("/Sub"));
        QDir().mkpath(lavori + QStringLiteral("/Vuota"));
        JobDatabase::createFromSchema(job + QStringLiteral("/PrjVentilari.dat"));
        // The setting ends in a slash while the paths expected from FilePath have a single one
        // between folder and name.
        modGenerale::impostazioniModificabili().PercorsoLavori = lavori + QLatin1Char('/');
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 0;
        // A row left by another test would make a job count as open and change the dialog's
        // answers.
        TabellaProgetti::instance().Azzera();
    }
    // Two tests enter the addresses of their own local widgets in the table; emptying it keeps
    // those from reaching a later test.
    void TearDown() override { TabellaProgetti::instance().Azzera(); }

    // Types a name in the dialog's browser, listed in `folder`, and presses OK.
    static void ok(mGestioneProgetti& d, const QString& name, const QString& folder = {}) {
        // With no folder given the browser stays where ImpostaBrowser put it. Otherwise the folder
        // is changed before the name is typed, since FilePath joins the two.
        if (!folder.isEmpty()) {
            d.GestLav()->SetStartDirectory(folder);
        }
        d.GestLav()->setFileName(name);
        d.OK_Click();
    }
};

} // namespace

// Offsets 0, 1000, 2000 and 4000 pass through unchanged; the other program languages, such as 3000
// or 9000, fall back to 1000 in the control.
TEST(mGestioneProgettiLoad, LanguageOffsetOfTheControl) {
    const std::pair<int, int> cases[] = {{0, 0},       {1000, 1000}, {2000, 2000}, {4000, 4000},
                                         {9000, 1000}, {3000, 1000}, {5000, 1000}, {6000, 1000},
                                         {7000, 1000}, {8000, 1000}};
    for (const auto& [program, control] : cases) {
        EXPECT_EQ(mGestioneProgetti::OffsetLinguaControllo(program), control) << program;
    }
}

TEST_F(DialogFixture, LoadAndBrowserSetUp) {
    // Set before the dialog is built, because the texts and the control's offset are checked
    // straight after construction.
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 9000;
    mGestioneProgetti d;
    EXPECT_FALSE(d.ChiusoConOK());
    EXPECT_EQ(d.windowTitle(), modLingua::Testo(172));
    EXPECT_EQ(d.pulsanteAnnulla()->text(), modLingua::Testo(532));
    EXPECT_EQ(d.GestLav()->LangOffset(), 1000);
    d.ImpostaBrowser(true);
    EXPECT_TRUE(d.GestLav()->SaveMode());
    EXPECT_TRUE(d.GestLav()->LockParentDir());
    EXPECT_TRUE(d.GestLav()->DirectoriesFirst());
    EXPECT_EQ(d.GestLav()->FileToFindExtension(), QStringLiteral("PrjVentilari.dat"));
    d.GestLav()->setFileName(QStringLiteral("X"));
    // X does not exist on disk: FilePath is just the listed folder joined with the typed name.
    EXPECT_EQ(d.GestLav()->FilePath(), lavori + QStringLiteral("/X"));
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 0;
}

TEST_F(DialogFixture, OpenAcceptsAJobFolderAndRefusesAnOrdinaryOne) {
    mGestioneProgetti d;
    d.ImpostaBrowser(false);
    d.setAperturaProgetto(true);
    // The one queued answer is for the refusal of Vuota; the same dialog then accepts Job1 with no
    // further box.
    ui->answer(MsgBox::Ok);
    ok(d, QStringLiteral("Vuota"));
    EXPECT_FALSE(d.ChiusoConOK());
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, modLingua::Testo(175));
    EXPECT_EQ(ui->boxes()[0].title, QString()); // the program's title

    ok(d, QStringLiteral("Job1"));
    EXPECT_TRUE(d.ChiusoConOK());
    EXPECT_EQ(d.FilePath(), job);
}

TEST_F(DialogFixture, ADoubleClickOnAJobIsOK) {
    mGestioneProgetti d;
    d.ImpostaBrowser(false);
    d.setAperturaProgetto(true);
    d.GestLav()->setFileName(QStringLiteral("Job1"));
    // No call to OK_Click follows, so the acceptance has to come from the dialog's own handling of
    // the signal.
    emit d.GestLav()->FileDblClick(QStringLiteral("Job1"), job);
    EXPECT_TRUE(d.ChiusoConOK());
    EXPECT_EQ(d.FilePath(), job);
}

TEST_F(DialogFixture, NewJobNamesAndTheOverwriteQuestion) {
    mGestioneProgetti d;
    d.ImpostaBrowser(true);
    d.setAperturaProgetto(false);
    // Not one folder name: refused with text 176 and the reason.
    const struct {
        QString nome;
        int motivo;
    } rifiutati[] = {
        {QString(), 923},
        {QStringLiteral("   "), 923},
        {QStringLiteral(".."), 925},
        {QStringLiteral("."), 925},
        {QStringLiteral("a/b"), 924},
        {QStringLiteral("../Fuori"), 924},
        {lavori + QStringLiteral("/Nuovo"), 924}, // a full path
        {QStringLiteral("Nuo") + QChar(0) + QStringLiteral("vo"), 926},
    };
    // The box joins text 176 and the reason with a line feed: 923 for a blank name, 925 for one or
    // two dots alone, 924 for a separator, 926 for a null character. "../Fuori" gives 924, so the
    // separator counts before the dots.
    for (const auto& r : rifiutati) {
        ui->answer(MsgBox::Ok);
        ok(d, r.nome);
        EXPECT_FALSE(d.ChiusoConOK()) << r.nome.toStdString();
        EXPECT_EQ(ui->boxes().back().text,
                  modLingua::Testo(176) + QLatin1Char('\n') + modLingua::Testo(r.motivo))
            << r.nome.toStdString();
    }
    // An existing job asks; No keeps the dialog open, with the refused folder readable.
    ui->answer(MsgBox::No);
    ok(d, QStringLiteral("Job1"));
    EXPECT_FALSE(d.ChiusoConOK());
    EXPECT_EQ(ui->boxes().back().text, modLingua::Testo(173) + QLatin1Char('\n') + modLingua::Testo(174));
    EXPECT_EQ(ui->boxes().back().buttons, MsgBox::YesNo);
    d.Cancel_Click();
    EXPECT_FALSE(d.ChiusoConOK());
    // Neither the No nor the cancel clears the path; ChiusoConOK is what tells a caller whether to
    // use it.
    EXPECT_EQ(d.FilePath(), job);

    // A new dialog for each accepted name, so that ChiusoConOK starts out false.
    mGestioneProgetti n;
    n.ImpostaBrowser(true);
    n.setAperturaProgetto(false);
    ok(n, QStringLiteral("Nuovo")); // a folder that does not exist: accepted at once
    EXPECT_TRUE(n.ChiusoConOK());
    EXPECT_EQ(n.FilePath(), lavori + QStringLiteral("/Nuovo"));

    mGestioneProgetti v;
    v.ImpostaBrowser(true);
    ok(v, QStringLiteral("Vuota")); // an existing folder without a job: accepted without a question
    EXPECT_TRUE(v.ChiusoConOK());
    ui->answer(MsgBox::Yes);
    mGestioneProgetti y;
    y.ImpostaBrowser(true);
    ok(y, QStringLiteral("Job1"));
    EXPECT_TRUE(y.ChiusoConOK());
}

TEST_F(DialogFixture, SaveAsRefusesTheJobsOwnTreeAndTheFolderOfAnOpenJob) {
    struct Case {
        QString folder;
        QString name;
        int text;
    };
    QDir().mkpath(lavori + QStringLiteral("/Job2"));
    JobDatabase::createFromSchema(lavori + QStringLiteral("/Job2/PrjVentilari.dat"));
    QWidget other;
    const int slot = TabellaProgetti::instance().SlotProgettoLibero();
    // Job2 counts as open through its row in the table, which holds the path of the job file,
    // while the dialog is given the folder.
    TabellaProgetti::instance().Assegna(slot, &other, lavori + QStringLiteral("/Job2/PrjVentilari.dat"));

    const Case cases[] = {
        {lavori, QStringLiteral("Job1"), 850},        // its own folder
        {job, QStringLiteral("Sub"), 850},            // a folder inside it
        {root.path(), QStringLiteral("Lavori"), 850}, // a folder that contains it
        {lavori, QStringLiteral("Job2"), 851},        // the folder of another open job
    };
    // The current job is Job1, so the first three folders are the job itself, one below it and one
    // above it. Only the fourth reaches the check against other open jobs.
    for (const Case& c : cases) {
        mGestioneProgetti d;
        d.ImpostaBrowser(true);
        d.setAperturaProgetto(false);
        d.setProgettoCorrente(job);
        ui->answer(MsgBox::Ok);
        ok(d, c.name, c.folder);
        EXPECT_FALSE(d.ChiusoConOK()) << c.name.toStdString();
        EXPECT_EQ(ui->boxes().back().text, modLingua::Testo(c.text)) << c.name.toStdString();
    }
    // Beside the job is fine.
    mGestioneProgetti d;
    d.ImpostaBrowser(true);
    d.setProgettoCorrente(job);
    // "Job1 copia" begins with the same characters as Job1's path, so a plain prefix comparison
    // would wrongly take it for a folder inside the job.
    ok(d, QStringLiteral("Job1 copia"));
    EXPECT_TRUE(d.ChiusoConOK());
}

TEST_F(DialogFixture, AJobOpenInTheProgramIsNeverDeletedFromTheDialog) {
    QWidget window;
    const int slot = TabellaProgetti::instance().SlotProgettoLibero();
    TabellaProgetti::instance().Assegna(slot, &window, job + QStringLiteral("/PrjVentilari.dat"));
    mGestioneProgetti d;
    d.ImpostaBrowser(false);
    // Starts as true, so a false afterwards can only have been written through the pointer by the
    // dialog's handler.
    bool allowed = true;
    ui->answer(MsgBox::Ok);
    emit d.GestLav()->deleteRequested(job, &allowed);
    EXPECT_FALSE(allowed);
    EXPECT_EQ(ui->boxes().back().text, modLingua::Testo(852));

    allowed = true;
    // Vuota is not in the table: the flag stays true, and no answer is queued because no box is
    // expected.
    emit d.GestLav()->deleteRequested(lavori + QStringLiteral("/Vuota"), &allowed);
    EXPECT_TRUE(allowed);
    EXPECT_TRUE(QFile::exists(job + QStringLiteral("/PrjVentilari.dat")));
}
