/*
 * Runs the job commands of modLavori (open, new and save as) on real job folders in a temporary
 * directory, while the project window, the file dialog and the message boxes are replaced by
 * scripted ones. A command describes the window it wants in a FinestraNuova and hands it to the
 * factory set by the fixture, which keeps a FinestraProva whose data the tests read. The settings,
 * the installed functions and TabellaProgetti are shared state, so SetUp puts them into a known
 * state before each test. Closing a window frees its slot for the next job.
 */
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "core/SafeFile.h"
#include "core/TestiFissi.h"
#include "core/modConversione.h"
#include "core/modLingua.h"
#include "jobbrowser/Dossiva.h"
#include "shell/ComandiLavoro.h"
#include "shell/TabellaProgetti.h"
#include "shell/mGestioneProgetti.h"
#include "shell/modLavori.h"
#include "support/JobFixture.h"
#include "support/OtherProgram.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolders.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace modLavori;

namespace {

// Stands for the project window: it keeps what it was given and frees its slot when it closes, as the
// project window's unload does.
class FinestraProva : public QWidget {
public:
    explicit FinestraProva(const FinestraNuova& d) : dati(d) {}
    // Kept as a copy, because the tests read it after the command that passed it has returned.
    FinestraNuova dati;
    // Can still be read after the close, since the fixture goes on owning the window object.
    bool chiusa = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        chiusa = true;
        // Closing and destroying are separate steps here: the slot becomes free at the close,
        // although the object lives on. Without this call the next job would get a new slot.
        TabellaProgetti::instance().Libera(dati.slot);
        e->accept();
    }
};

struct CommandsFixture : ::testing::Test {
    QTemporaryDir root;
    // Initialised from root, so it must stay declared after it.
    QString lavori = root.filePath(QStringLiteral("Lavori"));
    ScriptedUiScope ui;
    // Owns the windows; the table and the commands only see raw pointers. Declared after root, so
    // the windows are destroyed before the temporary folder is removed.
    std::vector<std::unique_ptr<FinestraProva>> finestre;
    // Makes the factory throw before it adds a window, as when a window cannot bind to its
    // database.
    bool fabbricaFallisce = false;
    // What the next dialog does: the name typed, then OK (and Annulla when OK left it open).
    QString nomeDialogo;

    void SetUp() override {
        QDir().mkpath(lavori);
        auto& s = modGenerale::impostazioniModificabili();
        // The setting ends in a slash while the member lavori does not, so the tests add their own
        // separator when they build paths from the member.
        s.PercorsoLavori = lavori + QLatin1Char('/');
        s.PercorsoMaster = buildDir() + QStringLiteral("/Master/");
        s.LavoriRecenti = {};
        TabellaProgetti::instance().Azzera();
        // This function and the next capture the fixture itself, so they must not stay installed
        // after the test.
        ImpostaFabbricaFinestra([this](const FinestraNuova& d) -> QWidget* {
            if (fabbricaFallisce) {
                throw AppError(ErrorCodes::DatabaseOpen, QStringLiteral("binding failed"));
            }
            finestre.push_back(std::make_unique<FinestraProva>(d));
            return finestre.back().get();
        });
        // Takes the place of the user at the file dialog. When OK is turned down, for instance
        // after a No to the overwrite question, Cancel ends the dialog so that the command can
        // return.
        ImpostaMostraDialogo([this](mGestioneProgetti& d) {
            d.GestLav()->setFileName(nomeDialogo);
            d.OK_Click();
            if (!d.ChiusoConOK()) {
                d.Cancel_Click();
            }
        });
    }
    void TearDown() override {
        // Passing an empty function removes the ones that point into this fixture. The table is
        // emptied as well, because its window pointers end with the fixture.
        ImpostaFabbricaFinestra({});
        ImpostaMostraDialogo({});
        TabellaProgetti::instance().Azzera();
    }

    // Makes a complete job folder and returns its path without a final slash. The database comes
    // from the schema, not from the master file, so a test can tell when a new job has replaced
    // it.
    QString nuovoLavoro(const QString& nome) {
        const QString folder = lavori + QLatin1Char('/') + nome;
        QDir().mkpath(folder);
        JobDatabase::createFromSchema(JobFiles::jobDatabasePath(folder));
        for (const QString& f : JobFiles::jobFileNames()) {
            // Only the DBC files are written by hand; opening the database in this way would
            // truncate it.
            if (f.startsWith(QStringLiteral("DBC"))) {
                QFile file(folder + QLatin1Char('/') + f);
                file.open(QIODevice::WriteOnly);
                // Each file holds its own name, for example "DBCMain.dbf", so a copy that was
                // mixed up or left empty shows in a byte comparison.
                file.write(f.toUtf8());
            }
        }
        return folder;
    }
};

} // namespace

TEST_F(CommandsFixture, OpeningAJobGivesAWindowWithItsPathsAndPutsItFirstAmongTheRecentJobs) {
    const QString job = nuovoLavoro(QStringLiteral("Job1"));
    ApriLavoro(job);
    ASSERT_EQ(finestre.size(), 1u);
    const FinestraNuova& d = finestre[0]->dati;
    // Slots count from 1, and SetUp has just emptied the table.
    EXPECT_EQ(d.slot, 1);
    EXPECT_EQ(d.nomeFileLavoro, job + QStringLiteral("/PrjVentilari.dat"));
    // The window's folder ends in a slash, while the recent jobs list keeps the path without one.
    EXPECT_EQ(d.nomeDirLavoro, job + QStringLiteral("/"));
    EXPECT_EQ(d.caption, QStringLiteral("Job1"));
    EXPECT_TRUE(d.esistente);
    EXPECT_EQ(modGenerale::impostazioni().LavoriRecenti[0], job);
    EXPECT_EQ(TabellaProgetti::instance().Progetto(1), finestre[0].get());

    // The same job again brings its window forward instead of opening a second one.
    ApriLavoro(job + QStringLiteral("/"));
    EXPECT_EQ(finestre.size(), 1u);
}

// Two programs on one job would each write their drawings over the other's: the second is refused, told
// in the lock's own words who holds the job (no error number), and opens no window; the job is held
// while its window lives.
TEST_F(CommandsFixture, AJobOpenInAnotherProgramIsRefused) {
    const QString job = nuovoLavoro(QStringLiteral("Job1"));
    {
        // Holds the job until the end of this block, so the second ApriLavoro below finds it free.
        OtherProgram other(job);
        ASSERT_TRUE(other.holding());
        ui->answer(MsgBox::Ok);
        // The refusal is told in a box and ends there; it does not reach the caller as an
        // exception, unlike a failed binding.
        EXPECT_NO_THROW(ApriLavoro(job));
        ASSERT_EQ(ui->boxes().size(), 1u);
        const MessageBoxRequest& box = ui->boxes()[0];
        EXPECT_TRUE(box.text.contains(QString::number(other.pid()))) << qPrintable(box.text);
        EXPECT_FALSE(box.text.contains(QStringLiteral("Errore"))) << qPrintable(box.text);
        EXPECT_EQ(box.icon, MsgBox::Exclamation);
        EXPECT_TRUE(finestre.empty());
        // The refused attempt must not leave a slot behind either.
        EXPECT_TRUE(TabellaProgetti::instance().CartelleAperte().empty());
    }
    ApriLavoro(job);
    ASSERT_EQ(finestre.size(), 1u);
    EXPECT_TRUE(QFile::exists(JobFiles::lockPath(job)));
    finestre.clear(); // the window goes, and with it the hold
    EXPECT_FALSE(QFile::exists(JobFiles::lockPath(job)));
}

// A disk too full to save an edit (half a megabyte left, less than a step of even a small job needs):
// the job opens read-only after a box that says so and how much room is left; with room again it opens
// as usual.
TEST_F(CommandsFixture, AJobOnAFullDiskOpensReadOnlyAfterSayingSo) {
    const QString job = nuovoLavoro(QStringLiteral("Job1"));
    // Reports 512 << 10 = 524288 free bytes while it lives. The destructor restores the normal
    // function, so the second opening sees the real disk.
    struct DiscoPieno {
        DiscoPieno() {
            SafeFile::setFreeBytesFunction([](const QString&) { return std::optional<qint64>(512 << 10); });
        }
        ~DiscoPieno() { SafeFile::setFreeBytesFunction({}); }
    };
    {
        const DiscoPieno pieno;
        ui->answer(MsgBox::Ok);
        ApriLavoro(job);
    }
    ASSERT_EQ(ui->boxes().size(), 1u);
    // The last argument is the room left; half a megabyte is expected to appear as 0.
    EXPECT_EQ(ui->boxes()[0].text, TestiFissi::LavoroSolaLettura.arg(QDir::toNativeSeparators(job)).arg(0));
    ASSERT_EQ(finestre.size(), 1u);
    EXPECT_TRUE(finestre[0]->dati.solaLettura);
    // The window must be gone before the job is opened again. While it is open, ApriLavoro would
    // only bring it forward, and the read-only state would not be worked out anew.
    finestre[0]->close();
    finestre.clear();

    ApriLavoro(job);
    ASSERT_EQ(finestre.size(), 1u);
    EXPECT_FALSE(finestre[0]->dati.solaLettura);
    // Still the one box from the first opening.
    EXPECT_EQ(ui->boxes().size(), 1u);
}

TEST_F(CommandsFixture, AClosedWindowsSlotIsReusedByTheNextJob) {
    for (const char* n : {"A", "B", "C"}) {
        ApriLavoro(nuovoLavoro(QString::fromLatin1(n)));
    }
    // A, B and C hold slots 1, 2 and 3. Closing B frees slot 2, so D gets 2 instead of 4 and the
    // upper bound stays at 3.
    finestre[1]->close();
    ApriLavoro(nuovoLavoro(QStringLiteral("D")));
    EXPECT_EQ(finestre.back()->dati.slot, 2);
    EXPECT_EQ(TabellaProgetti::instance().UBound(), 3);
    for (auto& f : finestre) {
        f->close();
    }
    // Uses the installed command if there is one and asks the table directly otherwise, because
    // this fixture does not install the commands itself.
    EXPECT_FALSE(comandiLavoro().CiSonoProgettiAperti ? comandiLavoro().CiSonoProgettiAperti()
                                                      : TabellaProgetti::instance().CiSonoProgettiAperti());
}

TEST_F(CommandsFixture, AFailedBindingGivesItsSlotBack) {
    const QString job = nuovoLavoro(QStringLiteral("Job1"));
    fabbricaFallisce = true;
    // The slot is already in the data given to the factory, so it was taken before the failure and
    // has to be freed while the exception passes through.
    EXPECT_THROW(ApriLavoro(job), AppError);
    EXPECT_TRUE(TabellaProgetti::instance().Libero(1));
    fabbricaFallisce = false;
    ApriLavoro(job);
    EXPECT_EQ(finestre.back()->dati.slot, 1);
}

TEST_F(CommandsFixture, OpenThroughTheDialog) {
    const QString job = nuovoLavoro(QStringLiteral("Job1"));
    // Only the name is typed; the dialog completes it with the jobs folder from the settings.
    nomeDialogo = QStringLiteral("Job1");
    ApriLavoro2();
    ASSERT_EQ(finestre.size(), 1u);
    EXPECT_EQ(finestre[0]->dati.nomeDirLavoro, job + QStringLiteral("/"));
}

TEST_F(CommandsFixture, ANewJobInAFolderThatDoesNotExist) {
    nomeDialogo = QStringLiteral("Nuovo");
    NuovoLavoro2();
    const QString folder = lavori + QStringLiteral("/Nuovo");
    ASSERT_EQ(finestre.size(), 1u);
    // Tells the window that the job was just created; opening a job gives true here.
    EXPECT_FALSE(finestre[0]->dati.esistente);
    EXPECT_EQ(finestre[0]->dati.caption, QStringLiteral("Nuovo"));
    // A new job's database is a byte-for-byte copy of the master file.
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/PrjVentilari.dat")),
              fileBytes(buildDir() + QStringLiteral("/Master/Master.dat")));
    EXPECT_EQ(modGenerale::impostazioni().LavoriRecenti[0], folder);
}

TEST_F(CommandsFixture, ANewJobOverAnExistingJobEmptiesItOnlyAfterYes) {
    const QString job = nuovoLavoro(QStringLiteral("Job1"));
    // The folder, the note and the link are not job files, so they have to survive when the old
    // job is emptied.
    QDir().mkpath(job + QStringLiteral("/Sfondi"));
    QFile note(job + QStringLiteral("/appunti.txt"));
    note.open(QIODevice::WriteOnly);
    note.write("mine");
    note.close();
    QFile::link(job + QStringLiteral("/appunti.txt"), job + QStringLiteral("/link.txt"));
    const QByteArray before = fileBytes(JobFiles::jobDatabasePath(job));

    nomeDialogo = QStringLiteral("Job1");
    ui->answer(MsgBox::No);
    // No keeps the dialog open, the scripted user then presses Cancel, and the command ends
    // without a window.
    NuovoLavoro2();
    EXPECT_TRUE(finestre.empty());
    // Enter never overwrites a job: No is the default button.
    ASSERT_FALSE(ui->boxes().empty());
    EXPECT_EQ(ui->boxes().back().defaultButton, 2);
    EXPECT_EQ(fileBytes(JobFiles::jobDatabasePath(job)), before);
    EXPECT_TRUE(QFile::exists(job + QStringLiteral("/DBCMain.dbf")));

    ui->answer(MsgBox::Yes);
    NuovoLavoro2();
    ASSERT_EQ(finestre.size(), 1u);
    // After Yes the old job's own files are gone, and its database is replaced by the master's
    // bytes.
    EXPECT_FALSE(QFile::exists(job + QStringLiteral("/DBCMain.dbf")));
    EXPECT_EQ(fileBytes(JobFiles::jobDatabasePath(job)),
              fileBytes(buildDir() + QStringLiteral("/Master/Master.dat")));
    EXPECT_TRUE(QFileInfo(job + QStringLiteral("/Sfondi")).isDir());
    EXPECT_EQ(fileBytes(job + QStringLiteral("/appunti.txt")), "mine");
    EXPECT_TRUE(QFileInfo(job + QStringLiteral("/link.txt")).isSymLink());
}

TEST_F(CommandsFixture, AMissingMasterShowsTheNewJobBox) {
    modGenerale::impostazioniModificabili().PercorsoMaster = root.filePath(QStringLiteral("manca/"));
    nomeDialogo = QStringLiteral("Nuovo");
    ui->answer(MsgBox::Ignore); // the master cannot be copied
    ui->answer(MsgBox::Ignore); // the window cannot bind to a missing database
    // Without the master there is no database to bind to, so the factory fails as the real window
    // would.
    fabbricaFallisce = true;
    NuovoLavoro2();
    // Only the first box is pinned down, the one about the copy; ASSERT_GE leaves the number of
    // later boxes open.
    ASSERT_GE(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes()[0].text.contains(QStringLiteral("NUOVO LAVORO 2")));
    EXPECT_EQ(ui->boxes()[0].title, QStringLiteral("Errore n°53"));
    // Going on with Ignore must not leave the slot taken when no window came of it.
    EXPECT_TRUE(TabellaProgetti::instance().Libero(1));
}

TEST_F(CommandsFixture, SaveAsCopiesTheJobAndOpensTheCopy) {
    const QString job = nuovoLavoro(QStringLiteral("Job1"));
    ApriLavoro(job);
    FinestraProva* source = finestre[0].get();
    const QString target = lavori + QStringLiteral("/Copia");
    InternalCopyLavoroAs(source, job + QStringLiteral("/"), target);
    // The source closes before the copy opens, which is how the copy can take over slot 1.
    EXPECT_TRUE(source->chiusa);
    for (const QString& f : JobFiles::jobFileNames()) {
        EXPECT_EQ(fileBytes(target + QLatin1Char('/') + f), fileBytes(job + QLatin1Char('/') + f))
            << f.toStdString();
        // Two files that both came out empty would also compare equal, so the copy must have
        // content as well.
        EXPECT_FALSE(fileBytes(target + QLatin1Char('/') + f).isEmpty());
    }
    // The closed source is still in the list, because the fixture keeps every window it made; the
    // copy is the second entry.
    ASSERT_EQ(finestre.size(), 2u);
    EXPECT_EQ(finestre[1]->dati.nomeDirLavoro, target + QStringLiteral("/"));
    EXPECT_EQ(finestre[1]->dati.slot, 1); // the source's slot, freed by its close
    EXPECT_EQ(modGenerale::impostazioni().LavoriRecenti[0], target);
    EXPECT_EQ(modGenerale::impostazioni().LavoriRecenti[1], job);
}

TEST_F(CommandsFixture, SaveAsIntoTheJobsOwnTreeIsRefusedAndTheJobStaysOpen) {
    const QString job = nuovoLavoro(QStringLiteral("Job1"));
    ApriLavoro(job);
    FinestraProva* source = finestre[0].get();
    const QByteArray before = fileBytes(JobFiles::jobDatabasePath(job));
    // The job folder itself, a folder inside it, and the folder that contains it are all refused.
    for (const QString& target : {job, job + QStringLiteral("/Sub"), lavori}) {
        ui->answer(MsgBox::Ok);
        InternalCopyLavoroAs(source, job + QStringLiteral("/"), target);
        EXPECT_EQ(ui->boxes().back().text, modLingua::Testo(850));
        // The check has to come before the source is closed, or a refused copy would cost the user
        // the open job.
        EXPECT_FALSE(source->chiusa);
    }
    EXPECT_EQ(fileBytes(JobFiles::jobDatabasePath(job)), before);
    EXPECT_TRUE(QFile::exists(job + QStringLiteral("/DBCTermo.ndx")));
    EXPECT_EQ(finestre.size(), 1u);
}

TEST_F(CommandsFixture, TheMainWindowsCommandsAreInstalled) {
    InstallaComandi();
    EXPECT_TRUE(static_cast<bool>(comandiLavoro().ApriLavoro));
    EXPECT_TRUE(static_cast<bool>(comandiLavoro().NuovoLavoro2));
    EXPECT_TRUE(static_cast<bool>(comandiLavoro().ApriLavoro2));
    EXPECT_TRUE(static_cast<bool>(comandiLavoro().CiSonoProgettiAperti));
    // TearDown does not touch these two, so the test removes them itself, or later tests would run
    // with the commands installed.
    comandiLavoro() = {};
    modConversione::ImpostaPassiGrafici({});
}

TEST_F(CommandsFixture, ANewJobInAnExistingFolderWithoutJobReportsTheFolderAndGoesOnAfterIgnore) {
    // The folder exists but holds no job. That alone raises a box, whereas a folder that does not
    // exist yet is simply made. After Ignore the database is still created inside it.
    QDir().mkpath(lavori + QStringLiteral("/Vuota"));
    nomeDialogo = QStringLiteral("Vuota");
    ui->answer(MsgBox::Ignore);
    NuovoLavoro2();
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes()[0].text.contains(QStringLiteral("NUOVO LAVORO 2")));
    ASSERT_EQ(finestre.size(), 1u);
    EXPECT_TRUE(QFile::exists(lavori + QStringLiteral("/Vuota/PrjVentilari.dat")));
}
