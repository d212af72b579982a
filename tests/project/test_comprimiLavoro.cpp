#include "core/JobFiles.h"
#include "project/ComprimiLavoro.h"
#include "support/JobFixture.h"
#include "support/ScriptedUserInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <zip.h>

using namespace ComprimiLavoro;

namespace {

// Sets an environment variable for the life of the scope.
class EnvScope {
public:
    EnvScope(const char* name, const QByteArray& value) : name_(name), previous_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvScope() { qputenv(name_, previous_); }

private:
    const char* name_;
    QByteArray previous_;
};

// A job folder: the job database and the eight drawing files with recognisable contents.
struct CartellaLavoro {
    QTemporaryDir base;
    QString cartella = base.filePath(QStringLiteral("Capannone Nord"));
    CartellaLavoro() {
        QDir().mkpath(cartella);
        JobDatabase::createFromSchema(JobFiles::jobDatabasePath(cartella));
        for (const QString& nome : JobFiles::jobFileNames()) {
            if (nome != QLatin1String(JobFiles::JobDatabaseName)) {
                QFile f(QDir(cartella).filePath(nome));
                f.open(QIODevice::WriteOnly);
                f.write(nome.toUtf8() + " contents");
            }
        }
    }
};

// The entries of a zip with their contents.
std::map<QString, QByteArray> vociZip(const QString& percorso) {
    std::map<QString, QByteArray> voci;
    int errore = 0;
    zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &errore);
    if (!z) {
        return voci;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, i, 0, &st);
        QByteArray dati(static_cast<int>(st.size), '\0');
        if (zip_file_t* f = zip_fopen_index(z, i, 0)) {
            zip_fread(f, dati.data(), st.size);
            zip_fclose(f);
        }
        voci[QString::fromUtf8(st.name)] = dati;
    }
    zip_close(z);
    return voci;
}

} // namespace

TEST(ComprimiLavoro, ZipsTheJobFolderUnderItsNameInAFolderOfItsOwn) {
    QTemporaryDir tmp;
    EnvScope tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    CartellaLavoro lavoro;
    {
        auto db = JobDatabase::open(JobFiles::jobDatabasePath(lavoro.cartella));
        db->exec(QStringLiteral("UPDATE DatiGenerali SET Edificio1 = 'Magazzino'"));
        // A change still in progress on the window's connection is not part of the copy.
        Transaction aperta(*db);
        db->exec(QStringLiteral("UPDATE DatiGenerali SET Edificio1 = 'non salvato'"));

        const QString zip = ComprimiCartella(lavoro.cartella, QStringLiteral("Capannone Nord"));
        aperta.rollback();

        EXPECT_EQ(QFileInfo(zip).fileName(), QStringLiteral("Capannone Nord.zip"));
        const QDir cartellaZip = QFileInfo(zip).dir();
        EXPECT_TRUE(cartellaZip.dirName().startsWith(QStringLiteral("ventilari-mail-")));
        EXPECT_EQ(QFileInfo(cartellaZip.path()).dir().canonicalPath(), QDir(tmp.path()).canonicalPath());
        // The copy of the folder is gone at once; only the zip stays.
        EXPECT_EQ(cartellaZip.entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Capannone Nord.zip")});
        EXPECT_TRUE(CartelleTemporanee().contains(cartellaZip.path()));

        const auto voci = vociZip(zip);
        EXPECT_TRUE(voci.count(QStringLiteral("Capannone Nord/")));
        for (const QString& nome : JobFiles::jobFileNames()) {
            SCOPED_TRACE(nome.toStdString());
            ASSERT_TRUE(voci.count(QStringLiteral("Capannone Nord/") + nome));
            if (nome != QLatin1String(JobFiles::JobDatabaseName)) {
                EXPECT_EQ(voci.at(QStringLiteral("Capannone Nord/") + nome), nome.toUtf8() + " contents");
            }
        }
        // Only the folder and the job's files: no journal of the open connection.
        EXPECT_EQ(voci.size(), JobFiles::jobFileNames().size() + 1);

        // The zipped job database opens as a job and holds the committed data only.
        QTemporaryDir estratto;
        const QString copia = estratto.filePath(QStringLiteral("PrjVentilari.dat"));
        QFile f(copia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(voci.at(QStringLiteral("Capannone Nord/PrjVentilari.dat")));
        f.close();
        auto letto = JobDatabase::open(copia);
        EXPECT_EQ(letto->scalar(QStringLiteral("SELECT Edificio1 FROM DatiGenerali")).toString(),
                  QStringLiteral("Magazzino"));

        // A second zip of the same job gets a folder of its own.
        const QString secondo = ComprimiCartella(lavoro.cartella, QStringLiteral("Capannone Nord"));
        EXPECT_NE(QFileInfo(secondo).path(), QFileInfo(zip).path());
    }
}

TEST(ComprimiLavoro, FailureLeavesNothingBehind) {
    QTemporaryDir tmp;
    EnvScope tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    EXPECT_EQ(errorNumber(
                  [&] { ComprimiCartella(tmp.filePath(QStringLiteral("manca")), QStringLiteral("manca")); }),
              76);

    // A job database that is not a database cannot be copied: the error is reported and no zip stays.
    CartellaLavoro lavoro;
    QFile db(JobFiles::jobDatabasePath(lavoro.cartella));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.write(QByteArray(4096, 'x'));
    db.close();
    EXPECT_NE(errorNumber([&] { ComprimiCartella(lavoro.cartella, QStringLiteral("Capannone Nord")); }), 0);
    EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral("ventilari-mail-*")}, QDir::AllEntries).isEmpty());
}

namespace {
// A fake xdg-email on PATH that records its arguments, one a line, and exits with `codice`.
struct FintoXdgEmail {
    QTemporaryDir bin;
    QString registro = bin.filePath(QStringLiteral("argomenti.txt"));
    explicit FintoXdgEmail(int codice = 0) {
        QFile f(bin.filePath(QStringLiteral("xdg-email")));
        f.open(QIODevice::WriteOnly);
        f.write(
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\nexit %2\n")
                .arg(registro)
                .arg(codice)
                .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList argomenti() const {
        QFile f(registro);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

bool attendi(QProcess* p) {
    if (p->state() != QProcess::NotRunning && !p->waitForFinished(10000)) {
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}
} // namespace

TEST(ComprimiLavoro, HandsTheZipToXdgEmailWithoutAShell) {
    FintoXdgEmail finto;
    EnvScope path("PATH", QFile::encodeName(finto.bin.path()) + ":/usr/bin:/bin");
    ScriptedUiScope ui;
    QProcess* p = nullptr;
    // Texts a shell would expand stay as they are.
    const QString oggetto = QStringLiteral("Invio progetto ventilari: Capannone $(rm -rf x) 'Nord'");
    ASSERT_TRUE(InviaConXdgEmail(QStringLiteral("/tmp/a b/Capannone Nord.zip"), oggetto,
                                 QStringLiteral("Progetto ventilari"), &p));
    ASSERT_TRUE(attendi(p));
    EXPECT_EQ(finto.argomenti(), (QStringList{"--subject", oggetto, "--body", "Progetto ventilari",
                                              "--attach", "/tmp/a b/Capannone Nord.zip"}));
    EXPECT_TRUE(ui->boxes().empty());
}

TEST(ComprimiLavoro, ReportsAMissingOrFailingMailProgram) {
    {
        QTemporaryDir vuota;
        EnvScope path("PATH", QFile::encodeName(vuota.path()));
        EXPECT_FALSE(
            InviaConXdgEmail(QStringLiteral("/tmp/x.zip"), QStringLiteral("s"), QStringLiteral("b")));
    }
    FintoXdgEmail finto(3);
    EnvScope path("PATH", QFile::encodeName(finto.bin.path()) + ":/usr/bin:/bin");
    ScriptedUiScope ui;
    ui->answer(MsgBox::Ok);
    QProcess* p = nullptr;
    ASSERT_TRUE(
        InviaConXdgEmail(QStringLiteral("/tmp/job.zip"), QStringLiteral("s"), QStringLiteral("b"), &p));
    ASSERT_TRUE(attendi(p));
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes()[0].text.contains(QStringLiteral("/tmp/job.zip")));
}
