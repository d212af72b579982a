#pragma once

#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "drawing/DatabaseGrafici.h"
#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingTableCache.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

// The plan of a job as a new one starts, for the tests and benchmarks of the plan: a temporary folder
// holding the job database (a copy of the build's master, or one made from the job schema) and the
// drawing databases the window makes (main, working, unit-heater), and the plan bound to them on a
// control without a canvas. Nothing of its drawing tables outlives it in the process's loaded tables.
struct PlanFixture {
    enum class Lavoro { Master, Schema };

    explicit PlanFixture(Lavoro lavoro = Lavoro::Master) : lavoro_(lavoro) { crea(); }
    ~PlanFixture() { scarta(); }
    PlanFixture(const PlanFixture&) = delete;
    PlanFixture& operator=(const PlanFixture&) = delete;

    // A new job of the same kind in a new folder, in place of the one before (the cases of a table
    // each start afresh). The plan is bound to it and keeps its drawing settings; the context the
    // plan gives takes the new paths.
    void nuovoLavoro() {
        dbc.OpenDrawingDb(QString());
        scarta();
        dir = std::make_unique<QTemporaryDir>();
        crea();
        piano.contesto();
    }

    // The job folder.
    QString cartella() const { return dir->path(); }

    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    DrawingControl dbc;
    PianoLavoro piano{dbc};
    DatabaseGrafici::BlocchiMain blocchiMain;
    DatabaseGrafici::BlocchiTermo blocchiTermo;

private:
    void crea() {
        const QString folder = dir->path();
        const QString file = JobFiles::jobDatabasePath(folder);
        if (lavoro_ == Lavoro::Master) {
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
    void scarta() {
        const PianoLavoro::Percorsi& p = piano.percorsi();
        for (const QString& path :
             {p.NomeDBGraficoMAIN, p.NomeDBGraficoAPP, p.NomeDBGraficoGRID, p.NomeDBGraficoTERMO}) {
            DrawingTableCache::instance().setWriteDeferred(path, false);
            DrawingTableCache::instance().discard(path);
        }
    }

    Lavoro lavoro_;
};
