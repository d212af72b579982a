#include "core/JobFiles.h"
#include "project/ComprimiLavoro.h"
#include "support/EnvScope.h"
#include "support/JobFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <zip.h>

using namespace ComprimiLavoro;

namespace {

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
