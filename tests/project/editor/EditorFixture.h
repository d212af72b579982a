#pragma once

#include "RecordingHost.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "drawing/DatabaseGrafici.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingTableCache.h"
#include "project/editor/PlanEditor.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A job as a new one starts: the build's master job database and the four drawing databases the
// window makes, in a temporary folder; the plan bound to it on a control without a canvas, telling a
// recording double; the editor on that plan, the same double its host.
class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        const QString folder = dir.path();
        const QString lavoro = JobFiles::jobDatabasePath(folder);
        EXPECT_TRUE(QFile::copy(buildDir() + QStringLiteral("/Master/Master.dat"), lavoro));
        QFile(lavoro).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        piano.Lega(JobDatabase::open(lavoro), lavoro, folder + QLatin1Char('/'));
        piano.setAscoltatore(&host);
        blocchiMain = DatabaseGrafici::CreaDatabaseMain(dbc, piano.percorsi().NomeDBGraficoMAIN);
        DatabaseGrafici::CreaDatabaseAppoggio(dbc, piano.percorsi().NomeDBGraficoAPP);
        blocchiTermo = DatabaseGrafici::CreaDatabaseTermo(dbc, piano.percorsi().NomeDBGraficoTERMO);
    }
    ~EditorTest() override {
        // Nothing of one test's tables may reach the next through the process's loaded tables.
        const PianoLavoro::Percorsi& p = piano.percorsi();
        for (const QString& path :
             {p.NomeDBGraficoMAIN, p.NomeDBGraficoAPP, p.NomeDBGraficoGRID, p.NomeDBGraficoTERMO}) {
            DrawingTableCache::instance().setWriteDeferred(path, false);
            DrawingTableCache::instance().discard(path);
        }
    }

    QTemporaryDir dir;
    DrawingControl dbc;
    RecordingHost host;
    PianoLavoro piano{dbc};
    PlanEditor editor{piano, host};
    DatabaseGrafici::BlocchiMain blocchiMain;
    DatabaseGrafici::BlocchiTermo blocchiTermo;
};
