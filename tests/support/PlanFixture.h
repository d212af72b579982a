#pragma once

#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "drawing/DatabaseGrafici.h"
#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingTableCache.h"

#include <QFile>
#include <QTemporaryDir>

// The plan of a job as a new one starts, for the tests and benchmarks of the plan: a temporary folder
// holding the job database (a copy of the build's master, or one made from the job schema) and the
// drawing databases the window makes (main, working, unit-heater), and the plan bound to them on a
// control without a canvas. Nothing of its drawing tables outlives it in the process's loaded tables.
struct PlanFixture {
    enum class Lavoro { Master, Schema };

    explicit PlanFixture(Lavoro lavoro = Lavoro::Master) {
        const QString folder = dir.path();
        const QString file = JobFiles::jobDatabasePath(folder);
        if (lavoro == Lavoro::Master) {
            QFile::copy(QStringLiteral(VENTILARI_BUILD_DIR "/Master/Master.dat"), file);
            QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        } else {
            JobDatabase::createFromSchema(file);
        }
        piano.Lega(JobDatabase::open(file), file, folder + QLatin1Char('/'));
        blocchiMain = DatabaseGrafici::CreaDatabaseMain(dbc, piano.percorsi().NomeDBGraficoMAIN);
        DatabaseGrafici::CreaDatabaseAppoggio(dbc, piano.percorsi().NomeDBGraficoAPP);
        blocchiTermo = DatabaseGrafici::CreaDatabaseTermo(dbc, piano.percorsi().NomeDBGraficoTERMO);
    }
    ~PlanFixture() {
        const PianoLavoro::Percorsi& p = piano.percorsi();
        for (const QString& path :
             {p.NomeDBGraficoMAIN, p.NomeDBGraficoAPP, p.NomeDBGraficoGRID, p.NomeDBGraficoTERMO}) {
            DrawingTableCache::instance().setWriteDeferred(path, false);
            DrawingTableCache::instance().discard(path);
        }
    }
    PlanFixture(const PlanFixture&) = delete;
    PlanFixture& operator=(const PlanFixture&) = delete;

    QTemporaryDir dir;
    DrawingControl dbc;
    PianoLavoro piano{dbc};
    DatabaseGrafici::BlocchiMain blocchiMain;
    DatabaseGrafici::BlocchiTermo blocchiTermo;
};
