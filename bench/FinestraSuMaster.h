#pragma once

#include "BenchApplication.h"
#include "core/JobFiles.h"
#include "project/FabbricaProgetto.h"
#include "project/mProgetto.h"
#include "shell/TabellaProgetti.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A project window on a copy of the build's master job in the folder "Capannone", opened as the job
// operations open it (a free slot, the window factory, the slot assigned); closed and the slots freed
// at the end.
struct FinestraSuMaster {
    QTemporaryDir dir;
    QString cartella = dir.filePath(QStringLiteral("Capannone"));
    std::unique_ptr<mProgetto> finestra;

    FinestraSuMaster() {
        application();
        QDir().mkpath(cartella);
        const QString database = JobFiles::jobDatabasePath(cartella);
        QFile::copy(QStringLiteral(VENTILARI_BUILD_DIR "/Master/Master.dat"), database);
        QFile(database).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        apri(database);
    }
    // A window on a copy of every file of the job folder `lavoro`.
    explicit FinestraSuMaster(const QString& lavoro) {
        application();
        QDir().mkpath(cartella);
        for (const QString& f : QDir(lavoro).entryList(QDir::Files)) {
            QFile::copy(lavoro + QLatin1Char('/') + f, cartella + QLatin1Char('/') + f);
            QFile(cartella + QLatin1Char('/') + f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        apri(JobFiles::jobDatabasePath(cartella));
    }
    void apri(const QString& database) {
        TabellaProgetti& tabella = TabellaProgetti::instance();
        const std::int16_t slot = tabella.SlotProgettoLibero();
        QWidget* w = FabbricaProgetto::CreaFinestra(
            {slot, database, cartella + QLatin1Char('/'), QStringLiteral("Capannone"), false, nullptr});
        tabella.Assegna(slot, w, database);
        finestra.reset(static_cast<mProgetto*>(w));
    }
    ~FinestraSuMaster() {
        finestra.reset();
        TabellaProgetti::instance().Azzera();
    }
    FinestraSuMaster(const FinestraSuMaster&) = delete;
    FinestraSuMaster& operator=(const FinestraSuMaster&) = delete;
};
