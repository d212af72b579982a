// The job-folder commands with the real project window: a new job, a save-as copy and the opening of
// an old job that is converted first.
#include "../support/ComandiLavoroDiProva.h"
#include "../support/OldJobFixture.h"
#include "../support/ScriptedUserInterface.h"
#include "../support/TestFolders.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "core/modConversione.h"
#include "jobbrowser/Dossiva.h"
#include "platform/cad/DrawingStore.h"
#include "project/FabbricaProgetto.h"
#include "project/mProgetto.h"
#include "shell/ComandiLavoro.h"
#include "shell/TabellaProgetti.h"
#include "shell/mGestioneProgetti.h"
#include "shell/modLavori.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Members are initialised in the order they are declared: lavori is built from root, and comandi
// takes both lavori and nomeDialogo, so comandi has to stay last. A test sets nomeDialogo before
// each command that asks for a job name.
struct LavoriProgettoTest : ::testing::Test {
    QTemporaryDir root;
    QString lavori = root.filePath(QStringLiteral("Lavori"));
    QString nomeDialogo;
    ComandiLavoroDiProva comandi{lavori, nomeDialogo};

    // The cast is unchecked, so it relies on the table holding only mProgetto windows here.
    // Callers test for null before using the result.
    mProgetto* finestra(int slot) {
        return static_cast<mProgetto*>(TabellaProgetti::instance().Progetto(slot));
    }
};

} // namespace

TEST_F(LavoriProgettoTest, ANewJobThenItsSaveAsCopy) {
    ScriptedUiScope ui;
    nomeDialogo = QStringLiteral("Nuovo");
    modLavori::NuovoLavoro2();
    const QString job = lavori + QStringLiteral("/Nuovo");
    mProgetto* w = finestra(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral("Nuovo"));
    EXPECT_EQ(w->Tag(), QStringLiteral("1"));
    for (const QString& f : JobFiles::jobFileNames()) {
        if (!f.startsWith(QStringLiteral("DBCMain"))) { // the plan is made when the drawing area is set
            EXPECT_TRUE(QFileInfo::exists(job + QLatin1Char('/') + f)) << f.toStdString();
        }
    }

    nomeDialogo = QStringLiteral("Copia");
    // QPointer turns null when its window is destroyed; the plain pointer w would simply dangle.
    QPointer<mProgetto> source(w);
    w->mnSalvaConNome_Click();
    // Closing only schedules the deletion and no event loop runs in the test, so the pending
    // deletions are delivered by hand. w must not be used after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(source.isNull()); // closed
    const QString copy = lavori + QStringLiteral("/Copia");
    for (const QString& f : JobFiles::jobFileNames()) {
        // Presence is compared file by file instead of being required, because the source job has
        // no plan yet and the copy must lack it too.
        EXPECT_EQ(QFileInfo::exists(copy + QLatin1Char('/') + f),
                  QFileInfo::exists(job + QLatin1Char('/') + f))
            << f.toStdString();
    }
    EXPECT_TRUE(JobDatabase::versionInfo(*JobDatabase::open(JobFiles::jobDatabasePath(copy))).isCurrent());
    // The slot is looked up by path, since the copy need not get the slot of the window just
    // closed. A job that is not open gives -1, which the next assertion stops.
    const int slot = TabellaProgetti::instance().TrovaProgettoAperto(JobFiles::jobDatabasePath(copy));
    ASSERT_GT(slot, 0);
    EXPECT_EQ(finestra(slot)->NomeDirLavoro(), copy + QLatin1Char('/'));
    EXPECT_EQ(TabellaProgetti::instance().TrovaProgettoAperto(JobFiles::jobDatabasePath(job)), -1);
    EXPECT_EQ(modGenerale::impostazioni().LavoriRecenti[0], copy);
}

TEST_F(LavoriProgettoTest, AnOldJobIsConvertedThenOpensInItsWindow) {
    const QString job = lavori + QStringLiteral("/Vecchio");
    QDir().mkpath(job);
    OldJob::make(JobFiles::jobDatabasePath(job), OldJob::Kind::NoVersionRecord);
    {
        // The inner block drops this handle before ApriLavoro works on the same file.
        auto d = Database::open(JobFiles::jobDatabasePath(job));
        d->exec(QStringLiteral(
            "UPDATE DatiGenerali SET Unita = 100, DimensioneDisegnoH = 50, DimensioneDisegnoV = 40, "
            "AreaDimensionata = 1, OpzioneSfondo = 0"));
    }
    DrawingStore s;
    for (const QString& name : JobFiles::drawingDatabaseNames()) {
        s.CreateDrawingDb(JobFiles::drawingBasePath(job, name));
    }
    // An empty path closes the last drawing database created by the loop.
    s.OpenDrawingDb(QString());

    ScriptedUiScope ui;
    // The answer is queued beforehand, because the question comes up inside ApriLavoro.
    ui->answer(MsgBox::Yes);
    modLavori::ApriLavoro(job);
    mProgetto* w = finestra(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral("Vecchio"));
    EXPECT_FALSE(w->IDBloccoVentorUSP().isEmpty());
    // The folder stands beside the job, not inside it: Lavori/Vecchio gives Lavori/Vecchio.10.
    EXPECT_TRUE(QFileInfo(job + QStringLiteral(".10")).isDir());
}
