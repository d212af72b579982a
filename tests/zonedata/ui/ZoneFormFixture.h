#pragma once

#include "../ZoneFixture.h"
#include "core/Impostazioni.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolders.h"
#include "zonedata/ui/mDatiZona.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <gtest/gtest.h>

// The zone form opened as the project window's zone-detail command opens it: the caller's zone model
// on the job's connection (the table in stored order, edits held until submitted), its current row,
// the building total and the row's ID, then the form is shown. Closing it runs the close request.
struct ZoneForm {
    ScriptedUiScope ui;
    ZoneJob job;
    QSqlTableModel zone{nullptr, job.db->connection()};
    QItemSelectionModel selezione{&zone};
    mDatiZona form;

    ZoneForm() {
        auto& impostazioni = modGenerale::impostazioniModificabili();
        impostazioni.PercorsoArchivioComponenti = buildDir() + QStringLiteral("/archivi/ArchVentilari.dat");
        impostazioni.OffsetLinguaCorrente = 0;
        job.db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = 0"));
    }

    // Opens the form on row `riga` (0-based, stored order) with the building total `totale`.
    void apri(int riga, double totale = 0) {
        zone.setTable(QStringLiteral("DatiZone"));
        zone.setEditStrategy(QSqlTableModel::OnManualSubmit);
        zone.select();
        form.SetDataZone(&zone, riga, &selezione);
        form.setNomeProgetto(job.path);
        form.setFabbisognoTotale(totale);
        if (zone.rowCount() == 1) {
            riga = 0;
        }
        form.setIdZona(zone.record(riga).value(QStringLiteral("ID")).toLongLong());
        form.show();
        QApplication::processEvents();
    }
    void chiudi() {
        form.close();
        QApplication::processEvents();
    }

    // The option selected (-1 none) and the enabled options as a string of 0s and 1s.
    int opzione() const {
        for (int i = 0; i < 4; ++i) {
            if (form.OptCalcOption[i]->isChecked()) {
                return i;
            }
        }
        return -1;
    }
    QString abilitate() const {
        QString s;
        for (int i = 0; i < 4; ++i) {
            s += form.OptCalcOption[i]->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        }
        return s;
    }
    int cornice() const {
        for (int i = 0; i < 4; ++i) {
            if (!form.frmOpzioniCalcolo[i]->isHidden()) {
                return i;
            }
        }
        return -1;
    }
    double numero(qint64 id, const char* campo) {
        return job.campo(id, QString::fromLatin1(campo)).toDouble();
    }
    // The caller's model as its grid shows it.
    QVariant griglia(int riga, const char* campo) const {
        return zone.record(riga).value(QString::fromLatin1(campo));
    }
};
