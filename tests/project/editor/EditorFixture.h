#pragma once

#include "RecordingHost.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingTableCache.h"
#include "drawing/DatabaseGrafici.h"
#include "project/editor/PlanEditor.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A job as a new one starts: the build's master job database and the four drawing databases the
// window makes, in a temporary folder; an editor on a control without a canvas, its host a recording
// double with the job's paths.
class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        const QString folder = dir.path();
        host.paths.NomeDirLavoro = folder + QLatin1Char('/');
        host.paths.NomeFileLavoro = JobFiles::jobDatabasePath(folder);
        EXPECT_TRUE(
            QFile::copy(buildDir() + QStringLiteral("/Master/Master.dat"), host.paths.NomeFileLavoro));
        QFile(host.paths.NomeFileLavoro).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        host.paths.NomeDBGraficoMAIN = JobFiles::drawingBasePath(folder, QStringLiteral("DBCMain"));
        host.paths.NomeDBGraficoAPP = JobFiles::drawingBasePath(folder, QStringLiteral("DBCAppoggio"));
        host.paths.NomeDBGraficoGRID = JobFiles::drawingBasePath(folder, QStringLiteral("DBCGrid"));
        host.paths.NomeDBGraficoTERMO = JobFiles::drawingBasePath(folder, QStringLiteral("DBCTermo"));
        blocchiMain = DatabaseGrafici::CreaDatabaseMain(dbc, host.paths.NomeDBGraficoMAIN);
        DatabaseGrafici::CreaDatabaseAppoggio(dbc, host.paths.NomeDBGraficoAPP);
        blocchiTermo = DatabaseGrafici::CreaDatabaseTermo(dbc, host.paths.NomeDBGraficoTERMO);
        host.db = JobDatabase::open(host.paths.NomeFileLavoro);
    }
    ~EditorTest() override {
        // Nothing of one test's tables may reach the next through the process's loaded tables.
        for (const QString& p : {host.paths.NomeDBGraficoMAIN, host.paths.NomeDBGraficoAPP,
                                 host.paths.NomeDBGraficoGRID, host.paths.NomeDBGraficoTERMO}) {
            DrawingTableCache::instance().setWriteDeferred(p, false);
            DrawingTableCache::instance().discard(p);
        }
    }

    QTemporaryDir dir;
    DrawingControl dbc;
    RecordingHost host;
    PlanEditor editor{dbc, host};
    DatabaseGrafici::BlocchiMain blocchiMain;
    DatabaseGrafici::BlocchiTermo blocchiTermo;
};
