#pragma once

#include "../support/TestFolders.h"
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "project/FabbricaProgetto.h"
#include "project/mProgetto.h"
#include "shell/TabellaProgetti.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A job folder made from the build's Master.dat, and project windows bound to it the way the job
// operations create them: slot, paths, Tag, caption, binding, slot marked open.
class ProgettoTest : public ::testing::Test {
protected:
    ProgettoTest() : settings_(modGenerale::impostazioni()) {
        TabellaProgetti::instance().Azzera();
        cartella = dir.filePath(QStringLiteral("Capannone"));
        QDir().mkpath(cartella);
        EXPECT_TRUE(QFile::copy(buildDir() + QStringLiteral("/Master/Master.dat"),
                                JobFiles::jobDatabasePath(cartella)));
        QFile(JobFiles::jobDatabasePath(cartella)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    ~ProgettoTest() override {
        for (auto& w : finestre) {
            delete w.data();
        }
        TabellaProgetti::instance().Azzera();
        modGenerale::impostazioniModificabili() = settings_;
    }

    // As the job operations do it: a slot, the window from the project window factory, the slot assigned.
    mProgetto* apri(bool esistente, bool solaLettura = false) {
        TabellaProgetti& tabella = TabellaProgetti::instance();
        const std::int16_t slot = tabella.SlotProgettoLibero();
        const QString database = JobFiles::jobDatabasePath(cartella);
        QWidget* finestra =
            FabbricaProgetto::CreaFinestra({slot, database, cartella + QLatin1Char('/'),
                                            QStringLiteral("Capannone"), esistente, ospite, solaLettura});
        tabella.Assegna(slot, finestra, database);
        auto* w = static_cast<mProgetto*>(finestra);
        finestre.append(w);
        return w;
    }

    QString base(const char* name) const { return JobFiles::drawingBasePath(cartella, QLatin1String(name)); }

    // A field of the job's DatiGenerali row as the file holds it now.
    QVariant generale(const char* campo) {
        auto db = JobDatabase::open(JobFiles::jobDatabasePath(cartella));
        return db->scalar(QStringLiteral("SELECT \"%1\" FROM DatiGenerali").arg(QLatin1String(campo)));
    }
    void scriviGenerale(const char* campo, const QVariant& valore) {
        auto db = JobDatabase::open(JobFiles::jobDatabasePath(cartella));
        db->exec(QStringLiteral("UPDATE DatiGenerali SET \"%1\" = ?").arg(QLatin1String(campo)), {valore});
    }

    QTemporaryDir dir;
    QString cartella;
    QList<QPointer<mProgetto>> finestre;
    // The window the next windows are added to (a main window), or none.
    OspiteProgetti* ospite = nullptr;

private:
    Impostazioni settings_;
};
